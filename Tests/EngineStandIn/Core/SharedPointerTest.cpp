#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
	std::vector<std::string> Destroyed;

	// No virtual destructor: a pointer of the base type must still destroy the made type.
	struct FBase
	{
		int32 Value = 1;
		~FBase() { Destroyed.push_back("Base"); }
	};
	struct FDerived : FBase
	{
		explicit FDerived(std::string InName) : Name(std::move(InName)) {}
		~FDerived() { Destroyed.push_back("Derived " + Name); }
		std::string Name;
	};
} // namespace

TEST(SharedPointerTest, CountsReferencesAndDestroysOnTheLastRelease)
{
	Destroyed.clear();
	{
		TSharedPtr<FDerived> First = MakeShareable(new FDerived("a"));
		EXPECT_EQ(First.GetSharedReferenceCount(), 1);
		{
			TSharedPtr<FDerived> Second = First;
			TSharedRef<FDerived> Ref = First.ToSharedRef();
			EXPECT_EQ(First.GetSharedReferenceCount(), 3);
			EXPECT_FALSE(First.IsUnique());
		}
		EXPECT_EQ(First.GetSharedReferenceCount(), 1);
		TSharedPtr<FDerived> Moved = std::move(First);
		EXPECT_FALSE(First.IsValid());
		EXPECT_EQ(Moved.GetSharedReferenceCount(), 1);
		EXPECT_TRUE(Destroyed.empty());
		Moved.Reset();
		EXPECT_EQ(Destroyed, (std::vector<std::string>{"Derived a", "Base"}));
	}
	EXPECT_EQ(Destroyed.size(), 2u) << "destroyed exactly once";
	EXPECT_EQ(TSharedPtr<FBase>().GetSharedReferenceCount(), 0);
}

TEST(SharedPointerTest, DestroysThroughTheTypeItWasMadeWith)
{
	Destroyed.clear();
	{
		TSharedPtr<FBase> Shareable = MakeShareable(new FDerived("shareable"));
		TSharedRef<FBase> Made = MakeShared<FDerived>("made");
		TSharedPtr<FBase> FromRef = Made;
		EXPECT_EQ(Made.GetSharedReferenceCount(), 2);
		EXPECT_EQ(Made->Value, 1);
	}
	ASSERT_EQ(Destroyed.size(), 4u);
	EXPECT_NE(std::find(Destroyed.begin(), Destroyed.end(), "Derived made"), Destroyed.end());
	EXPECT_NE(std::find(Destroyed.begin(), Destroyed.end(), "Derived shareable"), Destroyed.end());
}

TEST(SharedPointerTest, WeakPointersPinOnlyWhileTheObjectLives)
{
	Destroyed.clear();
	TSharedPtr<FDerived> Strong = MakeShareable(new FDerived("w"));
	const TWeakPtr<FDerived> Weak = Strong;
	EXPECT_EQ(Strong.GetSharedReferenceCount(), 1) << "a weak pointer adds no shared reference";
	{
		const TSharedPtr<FDerived> Pinned = Weak.Pin();
		ASSERT_TRUE(Pinned.IsValid());
		EXPECT_EQ(Pinned->Name, "w");
		EXPECT_EQ(Strong.GetSharedReferenceCount(), 2);
	}
	Strong.Reset();
	EXPECT_EQ(Destroyed.size(), 2u) << "the weak pointer kept nothing alive";
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	const TWeakPtr<FDerived> Copy = Weak;
	EXPECT_FALSE(Copy.Pin().IsValid());
}

TEST(SharedPointerTest, ThreadSafeModeCountsFromManyThreads)
{
	Destroyed.clear();
	TSharedPtr<FDerived, ESPMode::ThreadSafe> Shared = MakeShareable(new FDerived("t"));
	std::atomic<int32> FailedPins{0};
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < 4; ++Thread)
	{
		Threads.emplace_back(
			[Shared, &FailedPins]
			{
				for (int32 Round = 0; Round < 10000; ++Round)
				{
					TSharedPtr<FDerived, ESPMode::ThreadSafe> Copy = Shared;
					TWeakPtr<FDerived, ESPMode::ThreadSafe> Weak = Copy;
					FailedPins += Weak.Pin().IsValid() ? 0 : 1;
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(FailedPins.load(), 0);
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 1);
	Shared.Reset();
	EXPECT_EQ(Destroyed.size(), 2u);
}
