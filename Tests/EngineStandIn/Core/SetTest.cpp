#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	std::vector<int32> Walk(const TSet<int32>& Set)
	{
		std::vector<int32> Result;
		for (int32 Element : Set)
		{
			Result.push_back(Element);
		}
		return Result;
	}
} // namespace

// The engine's set reuses freed slots, the last freed first, and is walked in slot order; callers
// see it in the order of an actor's components after one is destroyed and another added.
TEST(SetTest, AnAddedElementTakesTheMostRecentlyFreedSlot)
{
	struct FCase
	{
		const char* Name;
		std::vector<int32> Added;
		std::vector<int32> Removed;
		std::vector<int32> AddedAfter;
		std::vector<int32> Walked;
	};
	const FCase Cases[] = {
		{"nothing removed: insertion order", {1, 2, 3}, {}, {4}, {1, 2, 3, 4}},
		{"one removed: its slot is taken", {1, 2, 3}, {2}, {4}, {1, 4, 3}},
		{"two removed: the last freed is taken first", {1, 2, 3, 4}, {1, 3}, {5, 6}, {6, 2, 5, 4}},
		{"more added than freed: the rest go to the end", {1, 2, 3}, {1}, {4, 5}, {4, 2, 3, 5}},
		{"the last slot freed and taken again", {1, 2, 3}, {3}, {4}, {1, 2, 4}},
		{"an absent element frees nothing", {1, 2}, {9}, {3}, {1, 2, 3}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSet<int32> Set;
		for (int32 Element : Case.Added)
		{
			Set.Add(Element);
		}
		for (int32 Element : Case.Removed)
		{
			Set.Remove(Element);
		}
		for (int32 Element : Case.AddedAfter)
		{
			Set.Add(Element);
		}
		EXPECT_EQ(Walk(Set), Case.Walked);
		EXPECT_EQ(Set.Num(), int32(Case.Walked.size()));
		TArray<int32> Expected;
		for (int32 Element : Case.Walked)
		{
			Expected.Add(Element);
		}
		EXPECT_EQ(Set.Array(), Expected);
	}
}

TEST(SetTest, KeepsOneOfEachAndForgetsItsSlotsWhenEmptied)
{
	TSet<int32> Set = {5, 6, 5};
	EXPECT_EQ(Walk(Set), (std::vector<int32>{5, 6}));
	EXPECT_EQ(Set.Remove(5), 1);
	EXPECT_EQ(Set.Remove(5), 0);
	EXPECT_FALSE(Set.Contains(5));
	EXPECT_EQ(Set.Find(5), nullptr);
	ASSERT_NE(Set.Find(6), nullptr);
	EXPECT_EQ(*Set.Find(6), 6);
	Set.Add(6);
	EXPECT_EQ(Set.Num(), 1) << "an equal element is not added again, and takes no freed slot";

	// A freed slot does not outlive Empty or Reset.
	Set.Empty();
	Set.Add(7);
	Set.Add(8);
	EXPECT_EQ(Walk(Set), (std::vector<int32>{7, 8}));
	Set.Remove(7);
	Set.Reset();
	EXPECT_EQ(Set.Num(), 0);
	Set.Add(9);
	Set.Add(10);
	EXPECT_EQ(Walk(Set), (std::vector<int32>{9, 10}));
}
