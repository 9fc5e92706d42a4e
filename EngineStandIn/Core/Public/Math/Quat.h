// FQuat: a rotation as a unit quaternion, single precision. A * B rotates by B first, then by A.
#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat
{
	float X, Y, Z, W;

	static const FQuat Identity;

	// As in the engine, no value is set (NaN here, so that a forgotten one shows).
	FQuat()
		: X(std::numeric_limits<float>::quiet_NaN()), Y(std::numeric_limits<float>::quiet_NaN()),
		  Z(std::numeric_limits<float>::quiet_NaN()), W(std::numeric_limits<float>::quiet_NaN())
	{
	}
	explicit FQuat(EForceInit) : X(0.f), Y(0.f), Z(0.f), W(1.f) {}
	FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit FQuat(const FRotator& R)
	{
		float SP, SY, SR, CP, CY, CR;
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(R.Pitch) * 0.5f);
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(R.Yaw) * 0.5f);
		FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(R.Roll) * 0.5f);
		X = CR * SP * SY - SR * CP * CY;
		Y = -CR * SP * CY - SR * CP * SY;
		Z = CR * CP * SY - SR * SP * CY;
		W = CR * CP * CY + SR * SP * SY;
	}

	FQuat operator*(const FQuat& Q) const
	{
		return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
					 W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// q and -q are the same rotation.
		const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
						   FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
		const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
							  FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
		return bSame || bNegated;
	}

	float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < 0.01f; }
	void Normalize()
	{
		const float Square = SizeSquared();
		if (Square >= SMALL_NUMBER)
		{
			const float Scale = FMath::InvSqrt(Square);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = FQuat(ForceInit);
		}
	}
	FQuat GetNormalized() const
	{
		FQuat Result(*this);
		Result.Normalize();
		return Result;
	}
	FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	FVector RotateVector(const FVector& V) const
	{
		const FVector Q(X, Y, Z);
		const FVector T = (Q ^ V) * 2.f;
		return V + (T * W) + (Q ^ T);
	}
	FVector UnrotateVector(const FVector& V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = (Q ^ V) * 2.f;
		return V + (T * W) + (Q ^ T);
	}
	FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }

	FRotator Rotator() const
	{
		const float SingularityTest = Z * X - W * Y;
		const float YawY = 2.f * (W * Z + X * Y);
		const float YawX = 1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z));
		const float Threshold = 0.4999995f;
		FRotator Result(ForceInit);
		Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
		if (SingularityTest < -Threshold)
		{
			Result.Pitch = -90.f;
			Result.Roll = NormalizeAxis(-Result.Yaw - 2.f * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
		}
		else if (SingularityTest > Threshold)
		{
			Result.Pitch = 90.f;
			Result.Roll = NormalizeAxis(Result.Yaw - 2.f * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
		}
		else
		{
			Result.Pitch = FMath::RadiansToDegrees(std::asin(2.f * SingularityTest));
			Result.Roll = FMath::RadiansToDegrees(
				FMath::Atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (FMath::Square(X) + FMath::Square(Y))));
		}
		return Result;
	}

private:
	// Into (-180, 180].
	static float NormalizeAxis(float Angle)
	{
		Angle = FMath::Fmod(Angle, 360.f);
		if (Angle < 0.f)
		{
			Angle += 360.f;
		}
		return Angle > 180.f ? Angle - 360.f : Angle;
	}
};
