// FBoxSphereBounds: a box (origin and half extent) and a sphere around the same origin.
#pragma once

#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

struct FBoxSphereBounds
{
	FVector Origin;
	FVector BoxExtent;
	float SphereRadius;

	FBoxSphereBounds() : SphereRadius(0.f) {}
	explicit FBoxSphereBounds(EForceInit) : Origin(ForceInit), BoxExtent(ForceInit), SphereRadius(0.f) {}
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, float InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	explicit FBoxSphereBounds(const FBox& Box)
	{
		Box.GetCenterAndExtents(Origin, BoxExtent);
		SphereRadius = BoxExtent.Size();
	}

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }

	// The bounds of this box after the transform: the axis-aligned box around its eight corners.
	FBoxSphereBounds TransformBy(const FTransform& M) const
	{
		FBox Result(ForceInit);
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			const FVector Point(Origin.X + ((Corner & 1) ? BoxExtent.X : -BoxExtent.X),
								Origin.Y + ((Corner & 2) ? BoxExtent.Y : -BoxExtent.Y),
								Origin.Z + ((Corner & 4) ? BoxExtent.Z : -BoxExtent.Z));
			Result += M.TransformPosition(Point);
		}
		return FBoxSphereBounds(Result);
	}
};
