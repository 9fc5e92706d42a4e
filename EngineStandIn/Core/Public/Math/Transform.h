// FTransform: scale, then rotation, then translation, applied to a point in that order. A * B is A
// followed by B (A given in B's frame), combined per part as the engine does: rotations multiply,
// scales multiply per axis, and A's translation is scaled and rotated by B before B's is added.
#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FTransform
{
	FQuat Rotation;
	FVector Translation;
	FVector Scale3D;

	static const FTransform Identity;

	FTransform() : Rotation(0.f, 0.f, 0.f, 1.f), Translation(0.f, 0.f, 0.f), Scale3D(1.f, 1.f, 1.f) {}
	explicit FTransform(const FVector& InTranslation)
		: Rotation(0.f, 0.f, 0.f, 1.f), Translation(InTranslation), Scale3D(1.f, 1.f, 1.f)
	{
	}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation,
			   const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	FVector GetLocation() const { return Translation; }
	FVector GetTranslation() const { return Translation; }
	FQuat GetRotation() const { return Rotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& V) { Translation = V; }
	void SetTranslation(const FVector& V) { Translation = V; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }

	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector InverseTransformPosition(const FVector& V) const
	{
		return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
	}
	FVector InverseTransformVector(const FVector& V) const
	{
		return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D);
	}
	// The unit axes of the rotation; scale plays no part.
	FVector GetUnitAxis(EAxis::Type Axis) const
	{
		switch (Axis)
		{
			case EAxis::X:
				return Rotation.GetAxisX();
			case EAxis::Y:
				return Rotation.GetAxisY();
			case EAxis::Z:
				return Rotation.GetAxisZ();
			default:
				return FVector(0.f, 0.f, 0.f);
		}
	}

	FTransform operator*(const FTransform& Other) const
	{
		return FTransform(Other.Rotation * Rotation,
						  Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation,
						  Scale3D * Other.Scale3D);
	}
	// This transform in the frame of Other: this == Result * Other.
	FTransform GetRelativeTransform(const FTransform& Other) const
	{
		const FVector RecipScale = SafeReciprocal(Other.Scale3D);
		const FQuat InverseRotation = Other.Rotation.Inverse();
		return FTransform(InverseRotation * Rotation,
						  InverseRotation.RotateVector(Translation - Other.Translation) * RecipScale,
						  Scale3D * RecipScale);
	}
	FTransform Inverse() const { return FTransform().GetRelativeTransform(*this); }

	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			   Scale3D.Equals(Other.Scale3D, Tolerance);
	}

private:
	static FVector SafeReciprocal(const FVector& S)
	{
		return FVector(FMath::Abs(S.X) <= SMALL_NUMBER ? 0.f : 1.f / S.X,
					   FMath::Abs(S.Y) <= SMALL_NUMBER ? 0.f : 1.f / S.Y,
					   FMath::Abs(S.Z) <= SMALL_NUMBER ? 0.f : 1.f / S.Z);
	}
};
