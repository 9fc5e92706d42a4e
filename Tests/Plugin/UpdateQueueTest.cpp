// The queue between the library's thread and the game thread: every update comes out once, in
// order and whole (taken as a copy or in place), across the chunks' ends, with identifiers of every length taken as
// 7-bit text, when the consumer drains to empty at a chunk's end and then more comes, and from a producer thread while
// the consumer drains. What is still queued when the queue goes is freed (the sanitizer leg's leak check sees it).
#include "CoreMinimal.h"

#include "KestovanUpdateQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace KestovanPlugin;

namespace
{
	std::unique_ptr<FQueuedUpdate> MakeUpdate(uint32 Sequence, const char* Id)
	{
		std::unique_ptr<FQueuedUpdate> Made(new FQueuedUpdate());
		FQueuedUpdate& Update = *Made;
		Update.Kind = Sequence % 2 == 0 ? EUpdateKind::Camera : EUpdateKind::Model;
		Update.Visible = int32(Sequence % 3);
		for (int32 Index = 0; Index < 13; ++Index)
		{
			Update.Values[Index] = float(Sequence) + float(Index) / 16.f;
		}
		Update.SetId(Id);
		return Made;
	}

	// Whether Update is the one MakeUpdate made for Sequence with an identifier of Expected bytes.
	::testing::AssertionResult IsUpdate(const FQueuedUpdate& Update, uint32 Sequence, const std::string& Expected)
	{
		const std::unique_ptr<FQueuedUpdate> Made = MakeUpdate(Sequence, nullptr);
		bool bSame = Update.Kind == Made->Kind && Update.Visible == Made->Visible;
		for (int32 Index = 0; Index < 13; ++Index)
		{
			bSame = bSame && Update.Values[Index] == Made->Values[Index];
		}
		const std::string Id(Update.GetId(), size_t(Update.GetIdLength()));
		if (bSame && Id == Expected)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "not update " << Sequence << " (its first value is " << Update.Values[0]
											 << ", its identifier \"" << Id << "\")";
	}

	struct FIdCase
	{
		const char* Name;
		std::string Sent; // as the library hands it, null-terminated
		bool bNull;
		std::string Expected;
	};

	std::vector<FIdCase> IdCases()
	{
		const std::string Inline(FQueuedUpdate::InlineCapacity, 'x');
		return {
			{"a null identifier is the empty text", "", true, ""},
			{"an empty identifier", "", false, ""},
			{"a short identifier", "A7", false, "A7"},
			{"as long as a slot holds", Inline, false, Inline},
			{"one byte longer", Inline + "y", false, Inline + "y"},
			{"much longer", std::string(1000, 'z'), false, std::string(1000, 'z')},
			{"bytes from 0x80 up read as ?", "a\xc3\xa9\x7f\x80\xff", false, "a??\x7f??"},
			{"a long identifier with such bytes", Inline + "\xe2\x82\xac", false, Inline + "???"},
		};
	}
} // namespace

TEST(UpdateQueueTest, KeepsEveryUpdateWholeAndInOrderAcrossChunks)
{
	const std::vector<FIdCase> Cases = IdCases();
	FUpdateQueue Queue;
	FQueuedUpdate Out;
	EXPECT_FALSE(Queue.Dequeue(Out));
	// Several chunks' worth, each identifier case again and again.
	const uint32 Count = 2000;
	for (uint32 Sequence = 0; Sequence < Count; ++Sequence)
	{
		const FIdCase& Case = Cases[Sequence % Cases.size()];
		Queue.Enqueue(*MakeUpdate(Sequence, Case.bNull ? nullptr : Case.Sent.c_str()));
	}
	for (uint32 Sequence = 0; Sequence < Count; ++Sequence)
	{
		const FIdCase& Case = Cases[Sequence % Cases.size()];
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Queue.Dequeue(Out)) << "update " << Sequence;
		ASSERT_TRUE(IsUpdate(Out, Sequence, Case.Expected));
	}
	EXPECT_FALSE(Queue.Dequeue(Out));
}

// Drained to empty at every count from 1 to a few chunks' worth, then filled again: the consumer
// stands at a chunk's end as often as not, and emptied chunks come back to the producer.
TEST(UpdateQueueTest, DrainsToEmptyAtAnyPointAndTakesMoreAfter)
{
	FUpdateQueue Queue;
	FQueuedUpdate Out;
	uint32 Sent = 0, Received = 0;
	for (uint32 Batch = 1; Batch < 700; Batch += 37)
	{
		for (uint32 Index = 0; Index < Batch; ++Index, ++Sent)
		{
			Queue.Enqueue(
				*MakeUpdate(Sent, Sent % 5 == 0 ? "a long identifier that no slot holds inline, by far" : "id"));
		}
		while (Queue.Dequeue(Out))
		{
			ASSERT_TRUE(IsUpdate(Out, Received,
								 Received % 5 == 0 ? "a long identifier that no slot holds inline, by far" : "id"));
			++Received;
		}
		ASSERT_EQ(Received, Sent);
	}
	// Left queued when the queue goes: freed with it.
	for (uint32 Index = 0; Index < 600; ++Index)
	{
		Queue.Enqueue(*MakeUpdate(Index, std::string(100, 'q').c_str()));
	}
}

TEST(UpdateQueueTest, KeepsOrderFromAProducerThreadWhileTheConsumerDrains)
{
	FUpdateQueue Queue;
	const uint32 Count = 300000;
	const std::string Long(80, 'L');
	std::thread Producer(
		[&]
		{
			for (uint32 Sequence = 0; Sequence < Count; ++Sequence)
			{
				Queue.Enqueue(*MakeUpdate(Sequence, Sequence % 7 == 0 ? Long.c_str() : "A1"));
			}
		});
	FQueuedUpdate Out;
	uint32 Received = 0;
	bool bInOrder = true;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
	while (Received < Count && bInOrder && std::chrono::steady_clock::now() < Deadline)
	{
		// Taken in turn as a copy and in place, as the game thread takes them.
		const auto InPlace = [&](const FUpdateSlot& Slot)
		{
			FQueuedUpdate Copy;
			Copy.Kind = Slot.Kind;
			Copy.Visible = Slot.Visible;
			std::copy(Slot.Values, Slot.Values + 13, Copy.Values);
			const std::string Id(Slot.GetId(), size_t(Slot.GetIdLength()));
			Copy.SetId(Id.c_str());
			bInOrder = bInOrder && IsUpdate(Copy, Received, Received % 7 == 0 ? Long : "A1");
		};
		while (Received % 2 == 0 ? Queue.Dequeue(Out) : Queue.DequeueInPlace(InPlace))
		{
			if (Received % 2 == 0)
			{
				bInOrder = bInOrder && IsUpdate(Out, Received, Received % 7 == 0 ? Long : "A1");
			}
			++Received;
		}
		std::this_thread::yield();
	}
	Producer.join();
	EXPECT_TRUE(bInOrder) << "update " << Received - 1 << " out of order";
	EXPECT_EQ(Received, Count);
	EXPECT_FALSE(Queue.Dequeue(Out));
}
