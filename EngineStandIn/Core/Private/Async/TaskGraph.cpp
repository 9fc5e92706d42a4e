/*
 * Keeps one first-in, first-out queue of work for the game thread. AsyncTask and QueueTask add to
 * it under its mutex, ProcessThreadUntilIdle empties it on the game thread, and the hooks count or
 * drop what waits. A check stops requests for other named threads.
 */
#include "Async/Async.h"
#include "Async/TaskGraphInterfaces.h"

#include "CoreGlobals.h"
#include "CoreStandInHooks.h"

#include <deque>
#include <mutex>

namespace
{
	struct FGameThreadQueue
	{
		mutable std::mutex Mutex;
		std::deque<TFunction<void()>> Tasks;
	};

	FGameThreadQueue& GetQueue()
	{
		static FGameThreadQueue Queue;
		return Queue;
	}

	void CheckGameThreadOnly(ENamedThreads::Type Thread)
	{
		checkf(Thread == ENamedThreads::GameThread,
			   TEXT("The engine stand-in runs work on the game thread only, not on named thread %d"), int32(Thread));
	}
} // namespace

FTaskGraphInterface& FTaskGraphInterface::Get()
{
	static FTaskGraphInterface Instance;
	return Instance;
}

void FTaskGraphInterface::QueueTask(ENamedThreads::Type Thread, TFunction<void()> Task)
{
	CheckGameThreadOnly(Thread);
	FGameThreadQueue& Queue = GetQueue();
	std::lock_guard<std::mutex> Lock(Queue.Mutex);
	Queue.Tasks.push_back(std::move(Task));
}

void FTaskGraphInterface::ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread)
{
	CheckGameThreadOnly(CurrentThread);
	checkf(IsInGameThread(), TEXT("The game thread's work can only be run on the game thread"));
	FGameThreadQueue& Queue = GetQueue();
	for (;;)
	{
		// The task is taken out under the lock but run after its release, so it may queue more
		// work without deadlocking. That work runs in this same call, which returns only once the
		// queue is found empty.
		TFunction<void()> Task;
		{
			std::lock_guard<std::mutex> Lock(Queue.Mutex);
			if (Queue.Tasks.empty())
			{
				return;
			}
			Task = std::move(Queue.Tasks.front());
			Queue.Tasks.pop_front();
		}
		Task();
	}
}

int32 CoreStandInHooks::GetNumQueuedTasks(ENamedThreads::Type Thread)
{
	CheckGameThreadOnly(Thread);
	FGameThreadQueue& Queue = GetQueue();
	std::lock_guard<std::mutex> Lock(Queue.Mutex);
	return int32(Queue.Tasks.size());
}

void CoreStandInHooks::DiscardQueuedTasks(ENamedThreads::Type Thread)
{
	CheckGameThreadOnly(Thread);
	// Declared outside the locked block, so the tasks are destroyed after the mutex is released,
	// and a captured object's destructor may itself use the queue.
	std::deque<TFunction<void()>> Dropped;
	{
		FGameThreadQueue& Queue = GetQueue();
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		Dropped.swap(Queue.Tasks);
	}
}

void AsyncTask(ENamedThreads::Type Thread, TFunction<void()> Function)
{
	FTaskGraphInterface::Get().QueueTask(Thread, std::move(Function));
}
