/*
 * Checks how FBox grows by points and by other boxes, above all that an empty box adds nothing to
 * a join. Each join works on a copy of the left box and is compared by validity and both corners.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(BoxTest, JoinsPointsAndBoxesAndKnowsWhetherItHoldsAnything)
{
	FBox Box(ForceInit);
	EXPECT_FALSE(Box.IsValid);
	// The first point sets both corners; joined with a zero corner instead, Min would be (0, -2,
	// 0).
	Box += FVector(1.f, -2.f, 3.f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(1.f, -2.f, 3.f));
	EXPECT_EQ(Box.Max, FVector(1.f, -2.f, 3.f));
	EXPECT_EQ(Box.GetCenter(), FVector(1.f, -2.f, 3.f));
	EXPECT_EQ(Box.GetExtent(), FVector(0.f, 0.f, 0.f));

	Box += FVector(-1.f, 4.f, 3.f);
	EXPECT_EQ(Box.Min, FVector(-1.f, -2.f, 3.f));
	EXPECT_EQ(Box.Max, FVector(1.f, 4.f, 3.f));

	struct FCase
	{
		const char* Name;
		FBox Left;
		FBox Right;
		bool bValid;
		FBox Joined;
	};
	const FBox Unit(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));
	const FBox Far(FVector(5.f, -5.f, 2.f), FVector(6.f, -4.f, 8.f));
	const FCase Cases[] = {
		{"invalid joins valid", FBox(ForceInit), Unit, true, Unit},
		{"valid joins invalid", Unit, FBox(ForceInit), true, Unit},
		{"both invalid", FBox(ForceInit), FBox(ForceInit), false, FBox(ForceInit)},
		{"two valid", Unit, Far, true, FBox(FVector(0.f, -5.f, 0.f), FVector(6.f, 1.f, 8.f))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBox Joined = Case.Left;
		Joined += Case.Right;
		EXPECT_EQ(bool(Joined.IsValid), Case.bValid);
		EXPECT_EQ(Joined.Min, Case.Joined.Min);
		EXPECT_EQ(Joined.Max, Case.Joined.Max);
	}
	// The second argument is half the size: the corners are (0.5, 1, 1) and (1.5, 3, 5).
	const FBox Centred = FBox::BuildAABB(FVector(1.f, 2.f, 3.f), FVector(0.5f, 1.f, 2.f));
	EXPECT_EQ(Centred.GetCenter(), FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Centred.GetExtent(), FVector(0.5f, 1.f, 2.f));
}
