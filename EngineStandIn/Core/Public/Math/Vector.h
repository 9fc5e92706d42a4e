// FVector: three single-precision numbers (engine units). As in the engine, the default
// constructor sets no value; this stand-in fills it with NaN so that a forgotten value shows.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

struct FVector
{
	float X, Y, Z;

	static CORE_API const FVector ZeroVector;
	static CORE_API const FVector OneVector;
	static CORE_API const FVector UpVector;
	static CORE_API const FVector ForwardVector;
	static CORE_API const FVector RightVector;

	FVector()
		: X(std::numeric_limits<float>::quiet_NaN()), Y(std::numeric_limits<float>::quiet_NaN()),
		  Z(std::numeric_limits<float>::quiet_NaN())
	{
	}
	explicit FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	explicit FVector(EForceInit) : X(0.f), Y(0.f), Z(0.f) {}

	void Set(float InX, float InY, float InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}

	FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	FVector operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	FVector operator-() const { return FVector(-X, -Y, -Z); }
	FVector& operator+=(const FVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	FVector& operator-=(const FVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	FVector& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	FVector& operator*=(const FVector& V)
	{
		X *= V.X;
		Y *= V.Y;
		Z *= V.Z;
		return *this;
	}
	// Cross product.
	FVector operator^(const FVector& V) const
	{
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	// Dot product.
	float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	bool operator!=(const FVector& V) const { return !(*this == V); }
	bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float Square = SizeSquared();
		return Square <= Tolerance ? FVector(0.f, 0.f, 0.f) : *this * FMath::InvSqrt(Square);
	}
	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	float GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	float GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	FVector ComponentMin(const FVector& V) const
	{
		return FVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z));
	}
	FVector ComponentMax(const FVector& V) const
	{
		return FVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z));
	}
	struct FRotator Rotation() const;
};

inline FVector operator*(float Scale, const FVector& V)
{
	return V * Scale;
}
