/*
 * Defines the shared vector, rotation and colour constants and converts between rotators, matrices
 * and direction vectors. FRotator's methods build a temporary FRotationMatrix and let it do the
 * work. The matrix rows are the rotated X, Y and Z axes, and the angles in FRotator are in
 * degrees.
 */
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::UpVector(0.f, 0.f, 1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FVector FVector::RightVector(0.f, 1.f, 0.f);
const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);
// Relies on FTransform's default constructor giving the identity.
const FTransform FTransform::Identity;
const FLinearColor FLinearColor::White(1.f, 1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
	float SP, SY, SR, CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	// Row 0 is the forward axis, and roll has no part in it. Yaw 90 with no pitch gives (0, 1, 0),
	// and a positive pitch raises its Z.
	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
}

FVector FRotationMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
		case EAxis::X:
			return FVector(M[0][0], M[0][1], M[0][2]);
		case EAxis::Y:
			return FVector(M[1][0], M[1][1], M[1][2]);
		case EAxis::Z:
			return FVector(M[2][0], M[2][1], M[2][2]);
		default:
			return FVector::ZeroVector;
	}
}

FVector FRotationMatrix::TransformVector(const FVector& V) const
{
	// Row vector times matrix: V.X along the X axis, V.Y along Y, V.Z along Z.
	return FVector(V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0], V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
				   V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
}

// Holds only while the rows are of unit length and at right angles, so no scale may enter M.
FVector FRotationMatrix::InverseTransformVector(const FVector& V) const
{
	// A rotation's inverse is its transpose.
	return FVector(V.X * M[0][0] + V.Y * M[0][1] + V.Z * M[0][2], V.X * M[1][0] + V.Y * M[1][1] + V.Z * M[1][2],
				   V.X * M[2][0] + V.Y * M[2][1] + V.Z * M[2][2]);
}

FVector FRotator::Vector() const
{
	return FRotationMatrix(*this).GetScaledAxis(EAxis::X);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).InverseTransformVector(V);
}

FRotator FVector::Rotation() const
{
	const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	// Measured against the horizontal length, so pitch stays within -90 to 90: (1, 0, 1) gives 45.
	// Roll cannot be known from a direction and is set to zero.
	const float Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
	return FRotator(Pitch, Yaw, 0.f);
}
