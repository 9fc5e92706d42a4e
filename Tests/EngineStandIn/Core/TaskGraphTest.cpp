/*
 * Queues work for the game thread and checks when, where and in which order it runs. AsyncTask
 * only adds to the queue; the tasks run when the test, acting as the game thread, processes it.
 * The tests cover many producers at once, tasks that queue further tasks, discarding the queue,
 * and the fatal checks on wrong threads.
 */
#include "CoreMinimal.h"

#include "Async/Async.h"
#include "Async/TaskGraphInterfaces.h"
#include "CoreGlobals.h"
#include "StandIn/EngineLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	// Returns only once the queue is empty, so tasks queued by running tasks are run in the same
	// call.
	void ProcessGameThread()
	{
		FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	}
} // namespace

TEST(TaskGraphTest, RunsWorkFromSeveralThreadsInTheOrderItWasQueued)
{
	constexpr int32 Threads = 8;
	constexpr int32 TasksPerThread = 500;
	constexpr int32 Total = Threads * TasksPerThread;

	// Tickets are taken under the same lock as the queueing, so ticket order is queue order.
	std::mutex QueueOrder;
	int32 NextTicket = 0;
	std::vector<int32> Ran; // touched on the game thread only
	// Sized before the producers start, so no task ever finds the outer vector growing.
	std::vector<std::vector<int32>> RanPerThread(Threads);
	// Atomic because a task that ran on a wrong thread would count itself from there.
	std::atomic<int32> OffGameThread{0};

	std::vector<std::thread> Producers;
	for (int32 Thread = 0; Thread < Threads; ++Thread)
	{
		Producers.emplace_back(
			[&, Thread]
			{
				for (int32 Index = 0; Index < TasksPerThread; ++Index)
				{
					// Held over both taking the ticket and queueing. Otherwise another producer
					// could slip in between, and the order check would fail with a correct queue.
					std::lock_guard<std::mutex> Lock(QueueOrder);
					const int32 Ticket = NextTicket++;
					AsyncTask(ENamedThreads::GameThread,
							  [&, Ticket, Thread, Index]
							  {
								  OffGameThread += IsInGameThread() ? 0 : 1;
								  Ran.push_back(Ticket);
								  RanPerThread[Thread].push_back(Index);
							  });
				}
			});
	}
	// The game thread runs the queue meanwhile, as the engine loop does once per frame.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	// Ran can be read without a lock because its tasks run inside ProcessGameThread on this same
	// thread. The deadline keeps a lost task from hanging the test.
	while (int32(Ran.size()) < Total && std::chrono::steady_clock::now() < Deadline)
	{
		ProcessGameThread();
		std::this_thread::yield();
	}
	for (std::thread& Producer : Producers)
	{
		Producer.join();
	}
	// With the producers joined nothing more can arrive, so this empties what is left before the
	// counts are compared.
	ProcessGameThread();

	ASSERT_EQ(int32(Ran.size()), Total);
	for (int32 Index = 0; Index < Total; ++Index)
	{
		ASSERT_EQ(Ran[Index], Index) << "out of order at " << Index;
	}
	for (int32 Thread = 0; Thread < Threads; ++Thread)
	{
		ASSERT_EQ(int32(RanPerThread[Thread].size()), TasksPerThread);
		for (int32 Index = 0; Index < TasksPerThread; ++Index)
		{
			ASSERT_EQ(RanPerThread[Thread][Index], Index);
		}
	}
	EXPECT_EQ(OffGameThread.load(), 0);
	EXPECT_EQ(FStandInEngine::GetNumQueuedGameThreadTasks(), 0);
}

TEST(TaskGraphTest, QueuesEvenOnTheGameThreadAndRunsWorkQueuedByWork)
{
	ASSERT_TRUE(IsInGameThread());
	bool bOtherThreadIsGameThread = true;
	std::thread([&] { bOtherThreadIsGameThread = IsInGameThread(); }).join();
	EXPECT_FALSE(bOtherThreadIsGameThread);

	std::vector<int32> Ran;
	AsyncTask(ENamedThreads::GameThread,
			  [&]
			  {
				  Ran.push_back(1);
				  // Queued while task 1 runs, when task 2 is already waiting, so it goes behind
				  // it: 1, 2, 3.
				  AsyncTask(ENamedThreads::GameThread, [&] { Ran.push_back(3); });
			  });
	AsyncTask(ENamedThreads::GameThread, [&] { Ran.push_back(2); });
	EXPECT_TRUE(Ran.empty()) << "queued, not run, on the game thread too";
	EXPECT_EQ(FStandInEngine::GetNumQueuedGameThreadTasks(), 2);
	ProcessGameThread();
	EXPECT_EQ(Ran, (std::vector<int32>{1, 2, 3}));
}

TEST(TaskGraphTest, DiscardsPendingWorkUnrunAndReleasesWhatItHolds)
{
	const TSharedPtr<int32> Held = MakeShareable(new int32(7));
	bool bRan = false;
	AsyncTask(ENamedThreads::GameThread, [Held, &bRan] { bRan = *Held == 7; });
	// One reference is Held itself, the other the copy captured by the queued task.
	EXPECT_EQ(Held.GetSharedReferenceCount(), 2);
	FStandInEngine::DiscardQueuedGameThreadTasks();
	EXPECT_EQ(Held.GetSharedReferenceCount(), 1);
	ProcessGameThread();
	EXPECT_FALSE(bRan);
}

TEST(TaskGraphTest, RefusesToRunTheGameThreadsWorkElsewhere)
{
	// This style starts the test program afresh for the child process instead of only forking,
	// which matters when threads are involved.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(std::thread(ProcessGameThread).join(), "can only be run on the game thread");
	EXPECT_DEATH(AsyncTask(ENamedThreads::AnyThread, [] {}), "on the game thread only");
}
