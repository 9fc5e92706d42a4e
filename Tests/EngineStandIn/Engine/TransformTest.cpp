/*
 * Checks rotation, transform and bounds arithmetic against results reached another way: the
 * rotation matrix, step-by-step application, or corners worked out by hand. No engine is started
 * and no shared state changes, so the tests can run alone and in any order. Comparisons of
 * computed values allow a tolerance, because float rounding rules out exact equality.
 */
#include "CoreMinimal.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Quat.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
	::testing::AssertionResult Near(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-3f)
	{
		// The tolerance applies to each component by itself, not to the distance between the
		// points.
		if (Actual.Equals(Expected, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
			   << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") expected (" << Expected.X << ", "
			   << Expected.Y << ", " << Expected.Z << ")";
	}

	// Includes a pitch of 90, where yaw and roll turn about the same axis and a rotator has no
	// unique form. The way back from a quaternion is therefore compared as a quaternion and not
	// angle by angle.
	const FRotator Rotations[] = {
		FRotator(0.f, 0.f, 0.f),	FRotator(0.f, 90.f, 0.f),	FRotator(90.f, 0.f, 0.f),
		FRotator(0.f, 0.f, 90.f),	FRotator(10.f, -90.f, 5.f), FRotator(-35.f, 160.f, -120.f),
		FRotator(60.f, 45.f, 30.f),
	};
} // namespace

TEST(TransformTest, QuaternionsRotateAsTheRotationMatrixDoes)
{
	const FVector Points[] = {FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f),
							  FVector(3.f, -2.f, 7.f)};
	for (const FRotator& Rotation : Rotations)
	{
		SCOPED_TRACE(testing::Message() << Rotation.Pitch << " " << Rotation.Yaw << " " << Rotation.Roll);
		const FQuat Quat(Rotation);
		const FRotationMatrix Matrix(Rotation);
		EXPECT_TRUE(Quat.IsNormalized());
		for (const FVector& Point : Points)
		{
			EXPECT_TRUE(Near(Quat.RotateVector(Point), Matrix.TransformVector(Point)));
			EXPECT_TRUE(Near(Quat.UnrotateVector(Quat.RotateVector(Point)), Point));
		}
		EXPECT_TRUE(Near(Quat.GetForwardVector(), Matrix.GetScaledAxis(EAxis::X)));
		EXPECT_TRUE(Near(Quat.GetRightVector(), Matrix.GetScaledAxis(EAxis::Y)));
		EXPECT_TRUE(Near(Quat.GetUpVector(), Matrix.GetScaledAxis(EAxis::Z)));
		// Back to a rotator that is the same rotation.
		EXPECT_TRUE(FQuat(Quat.Rotator()).Equals(Quat, 1e-4f));
	}
}

TEST(TransformTest, CompositionAndTheRelativeTransform)
{
	// Child * Parent applies the child first. It scales the point (1, 1, 1) to (1, 2, 1), turns it
	// to (-2, 1, 1) and moves it to (8, 1, 1); the parent then gives (16, 2, 2), (16, 2, -2) and
	// (16, 2, 98). The parent's scale has to stay uniform: scales are multiplied component by
	// component, and an uneven one over a rotated child would not match these steps.
	const FTransform Child(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(1.f, 2.f, 1.f));
	const FTransform Parent(FRotator(0.f, 0.f, 90.f), FVector(0.f, 0.f, 100.f), FVector(2.f));
	const FTransform World = Child * Parent;
	const FVector Point(1.f, 1.f, 1.f);
	EXPECT_TRUE(Near(World.TransformPosition(Point), Parent.TransformPosition(Child.TransformPosition(Point))));
	EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-4f));
	EXPECT_TRUE(World.GetRelativeTransform(World).Equals(FTransform::Identity, 1e-4f));
	EXPECT_TRUE(Near(World.InverseTransformPosition(World.TransformPosition(Point)), Point));
	// A pure translation leaves the axes alone.
	EXPECT_TRUE(Near(FTransform(FVector(1.f, 2.f, 3.f)).GetUnitAxis(EAxis::Y), FVector(0.f, 1.f, 0.f)));
}

TEST(TransformTest, BoundsOfATransformedBox)
{
	// Held as the centre (0, 0, 40) and the extent (50, 20, 40), not as two corners.
	const FBoxSphereBounds Bounds(FBox(FVector(-50.f, -20.f, 0.f), FVector(50.f, 20.f, 80.f)));
	struct FCase
	{
		const char* Name;
		FTransform Transform;
		FVector Min, Max;
	};
	// In the last row the centre goes to (0, 0, 80) and the extent to (50, 20, 80) with the
	// mirrored sign dropped, so Z runs from 0 to 160. A signed extent would swap Min and Max on X.
	const FCase Cases[] = {
		{"moved", FTransform(FVector(100.f, 200.f, 300.f)), FVector(50.f, 180.f, 300.f), FVector(150.f, 220.f, 380.f)},
		{"yaw 90", FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f)), FVector(-20.f, -50.f, 0.f),
		 FVector(20.f, 50.f, 80.f)},
		{"mirrored and stretched", FTransform(FRotator(0.f), FVector(0.f), FVector(-1.f, 1.f, 2.f)),
		 FVector(-50.f, -20.f, 0.f), FVector(50.f, 20.f, 160.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FBox Box = Bounds.TransformBy(Case.Transform).GetBox();
		EXPECT_TRUE(Near(Box.Min, Case.Min));
		EXPECT_TRUE(Near(Box.Max, Case.Max));
	}
}
