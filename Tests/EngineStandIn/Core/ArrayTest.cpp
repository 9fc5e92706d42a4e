/*
 * These tests pin down what TArray does on removal, iteration, moving, inline storage and misuse.
 * Contents are mostly copied into a std::vector and compared whole, so a wrong order fails as
 * surely as a wrong value. Where the moment of destruction matters, a probe element writes its tag
 * to a log outside the array. The checks that stop the program run last, as death tests in child
 * processes.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	std::vector<int32> Items(const TArray<int32>& Array)
	{
		std::vector<int32> Result;
		for (int32 Item : Array)
		{
			Result.push_back(Item);
		}
		return Result;
	}
} // namespace

TEST(ArrayTest, RemoveTakesEveryEqualElementAndKeepsTheOrderOfTheRest)
{
	struct FCase
	{
		const char* Name;
		TArray<int32> Before;
		int32 Item;
		int32 Removed;
		std::vector<int32> After;
	};
	const FCase Cases[] = {
		{"absent", {1, 2, 3}, 9, 0, {1, 2, 3}},
		{"once", {1, 2, 3}, 2, 1, {1, 3}},
		{"three times, spread", {7, 1, 7, 2, 7, 3}, 7, 3, {1, 2, 3}},
		{"all of them", {5, 5, 5}, 5, 3, {}},
		{"empty array", {}, 5, 0, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<int32> Array = Case.Before;
		EXPECT_EQ(Array.Remove(Case.Item), Case.Removed);
		EXPECT_EQ(Items(Array), Case.After);
		EXPECT_EQ(Array.Num(), int32(Case.After.size()));
	}

	// Shared elements released by Remove are gone once it returns.
	TSharedPtr<int32> Kept = MakeShareable(new int32(1));
	TSharedPtr<int32> Dropped = MakeShareable(new int32(2));
	TArray<TSharedPtr<int32>> Shared = {Kept, Dropped, Kept, Dropped};
	const TSharedPtr<int32> Probe = Dropped;
	// Probe and two array slots now hold the object, a count of 3. Removing both slots must bring
	// it to 1; a slot merely shifted past the end but still alive would keep it higher.
	Dropped.Reset();
	EXPECT_EQ(Shared.Remove(Probe), 2);
	EXPECT_EQ(Probe.GetSharedReferenceCount(), 1);
	EXPECT_EQ(Shared.Num(), 2);
	EXPECT_EQ(Shared[0], Kept);
	EXPECT_EQ(Shared[1], Kept);
}

namespace
{
	// An element that compares by Key and notes its Tag when its value is destroyed; a moved-from
	// probe notes nothing.
	struct FProbe
	{
		FProbe(int32 InKey, int32 InTag, std::vector<int32>* InDestroyed)
			: Key(InKey), Tag(InTag), Destroyed(InDestroyed)
		{
		}
		// The log pointer moves along with the value, so one holder at a time can report it.
		// Declaring the moves also rules out copies, so the array has to move its elements.
		FProbe(FProbe&& Other) noexcept : Key(Other.Key), Tag(Other.Tag), Destroyed(Other.Destroyed)
		{
			Other.Destroyed = nullptr;
		}
		// The old value is noted before it is overwritten, so a removal that shifts elements by
		// assigning over live ones shows up in the log at that moment.
		FProbe& operator=(FProbe&& Other) noexcept
		{
			Note();
			Key = Other.Key;
			Tag = Other.Tag;
			Destroyed = Other.Destroyed;
			Other.Destroyed = nullptr;
			return *this;
		}
		~FProbe() { Note(); }
		bool operator==(const FProbe& Other) const { return Key == Other.Key; }
		void Note()
		{
			if (Destroyed)
			{
				Destroyed->push_back(Tag);
			}
		}

		int32 Key;
		int32 Tag;
		std::vector<int32>* Destroyed;
	};
} // namespace

// The engine destroys the removed elements themselves, front to back, and keeps its storage; an
// element is not released by overwriting it with a default value.
TEST(ArrayTest, RemoveDestroysTheRemovedElementsInListOrderAndKeepsTheStorage)
{
	std::vector<int32> Destroyed;
	TArray<FProbe> Array;
	// Room for all seven elements up front, so that adding them needs no growth.
	Array.Reserve(16);
	const int32 Keys[] = {7, 1, 7, 7, 2, 7, 3};
	for (int32 Index = 0; Index < 7; ++Index)
	{
		// Tags are positions counted from 1, which puts key 7 at tags 1, 3, 4 and 6.
		Array.Emplace(Keys[Index], Index + 1, &Destroyed);
	}
	const int32 Room = Array.Max();

	// The temporary has no log, so its own destruction adds no tag.
	EXPECT_EQ(Array.Remove(FProbe(7, 0, nullptr)), 4);

	EXPECT_EQ(Destroyed, (std::vector<int32>{1, 3, 4, 6}));
	ASSERT_EQ(Array.Num(), 3);
	EXPECT_EQ(Array[0].Tag, 2);
	EXPECT_EQ(Array[1].Tag, 5);
	EXPECT_EQ(Array[2].Tag, 7);
	EXPECT_EQ(Array.Max(), Room);
	// Emptying destroys the survivors, whose tags 2, 5 and 7 follow the four already logged.
	Array.Empty();
	EXPECT_EQ(Destroyed, (std::vector<int32>{1, 3, 4, 6, 2, 5, 7})) << "each value destroyed once";
}

TEST(ArrayTest, AddsRemovesAtAndIteratesInOrder)
{
	TArray<FString> Names;
	EXPECT_EQ(Names.Add(TEXT("a")), 0);
	EXPECT_EQ(Names.Add(TEXT("b")), 1);
	EXPECT_EQ(Names.Add(TEXT("c")), 2);
	EXPECT_EQ(Names.Add(TEXT("d")), 3);
	EXPECT_EQ(Names.AddUnique(TEXT("B")), 1) << "FString compares without case";
	// This leaves a, c, d, and the next call takes c and d. Had "B" been added as a fifth element,
	// two would remain.
	Names.RemoveAt(1);
	Names.RemoveAt(1, 2);
	ASSERT_EQ(Names.Num(), 1);
	EXPECT_TRUE(Names[0].Equals(TEXT("a")));
	EXPECT_EQ(Names.RemoveSingle(TEXT("x")), 0);

	TArray<int32> Numbers = {4, 5, 6};
	std::vector<int32> Seen;
	for (int32& Number : Numbers)
	{
		// The value is noted before it changes; the loop variable is a reference, so the
		// multiplication lands in the array itself.
		Seen.push_back(Number);
		Number *= 10;
	}
	EXPECT_EQ(Seen, (std::vector<int32>{4, 5, 6}));
	EXPECT_EQ(Items(Numbers), (std::vector<int32>{40, 50, 60}));
	EXPECT_EQ(Numbers.Find(50), 1);
	EXPECT_EQ(Numbers.Find(7), INDEX_NONE);

	TArray<int32> Moved = std::move(Numbers);
	EXPECT_EQ(Numbers.Num(), 0);
	// Alias names the same array, so an assignment that released its target first would lose the
	// elements it is about to take.
	TArray<int32>& Alias = Moved;
	Moved = std::move(Alias);
	EXPECT_EQ(Items(Moved), (std::vector<int32>{40, 50, 60})) << "moved onto itself, an array keeps its elements";
}

TEST(ArrayTest, AnInlineAllocatorGivesRoomFromTheStartAndCopiesToAnyArray)
{
	TArray<int32, TInlineAllocator<4>> Inline;
	EXPECT_EQ(Inline.Num(), 0);
	EXPECT_EQ(Inline.Max(), 4) << "the inline elements are there before the first add";
	// Six items outgrow the four inline places. The capacity afterwards is only bounded from
	// below, which leaves the growth step open.
	for (int32 Item = 1; Item <= 6; ++Item)
	{
		Inline.Add(Item);
	}
	EXPECT_GE(Inline.Max(), 6);
	Inline.Empty();
	EXPECT_EQ(Inline.Max(), 4) << "emptied, it keeps its inline room";
	EXPECT_EQ(TArray<int32>().Max(), 0);

	Inline.Add(7);
	Inline.Add(8);
	const TArray<int32> Copy(Inline);
	EXPECT_EQ(Items(Copy), (std::vector<int32>{7, 8}));
	const TArray<int32, TInlineAllocator<2>> Back(Copy);
	EXPECT_EQ(Back.Num(), 2);
	EXPECT_EQ(Back[1], 8);
}

TEST(ArrayTest, StopsOnABadIndexOrAChangeDuringIteration)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	TArray<int32> Numbers = {1, 2};
	EXPECT_DEATH(Numbers[2], "Array index out of bounds: 2 from an array of size 2");
	// Index 1 is valid, but 1 + 2 goes past the size of 2. The plus sign is escaped because the
	// expected text is a regular expression.
	EXPECT_DEATH(Numbers.RemoveAt(1, 2), "Index \\+ Count <= Num");
	// The array changes only in the child process, so the next check still starts from two
	// elements.
	EXPECT_DEATH(
		{
			for (int32 Number : Numbers)
			{
				Numbers.Add(Number);
			}
		},
		"Array has changed during ranged-for iteration");
	// The argument refers into the array's own storage, which growing could move away before the
	// value is read.
	EXPECT_DEATH(Numbers.Add(Numbers[0]), "comes from the container being modified");
}
