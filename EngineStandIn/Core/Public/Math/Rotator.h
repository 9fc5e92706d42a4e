// FRotator: pitch (about Y), yaw (about Z) and roll (about X), in degrees, single precision.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRotator
{
	float Pitch, Yaw, Roll;

	static CORE_API const FRotator ZeroRotator;

	FRotator()
		: Pitch(std::numeric_limits<float>::quiet_NaN()), Yaw(std::numeric_limits<float>::quiet_NaN()),
		  Roll(std::numeric_limits<float>::quiet_NaN())
	{
	}
	explicit FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit FRotator(EForceInit) : Pitch(0.f), Yaw(0.f), Roll(0.f) {}

	bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	bool operator!=(const FRotator& R) const { return !(*this == R); }
	FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(Pitch - R.Pitch) <= Tolerance && FMath::Abs(Yaw - R.Yaw) <= Tolerance &&
			   FMath::Abs(Roll - R.Roll) <= Tolerance;
	}
	bool IsZero() const { return Pitch == 0.f && Yaw == 0.f && Roll == 0.f; }

	// The unit forward (X) axis of this rotation.
	CORE_API FVector Vector() const;
	// Rotates V by this rotation, and back.
	CORE_API FVector RotateVector(const FVector& V) const;
	CORE_API FVector UnrotateVector(const FVector& V) const;
};

namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}

// The rotation's axes as the rows of a 3x3 matrix: X forward, Y right, Z up.
struct CORE_API FRotationMatrix
{
	float M[3][3];

	explicit FRotationMatrix(const FRotator& Rot);
	FVector GetScaledAxis(EAxis::Type Axis) const;
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	FVector TransformVector(const FVector& V) const;
	FVector InverseTransformVector(const FVector& V) const;
};
