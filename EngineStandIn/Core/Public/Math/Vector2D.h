#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

struct FVector2D
{
	float X = 0.f;
	float Y = 0.f;

	FVector2D() = default;
	FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	explicit FVector2D(EForceInit) {}

	bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	bool operator!=(const FVector2D& V) const { return !(*this == V); }
};
