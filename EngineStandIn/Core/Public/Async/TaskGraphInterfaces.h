// The task graph, as far as the stand-in has one: a queue of work for the game thread. Work may be
// queued from any thread; it runs on the game thread, in the order it was queued, when the engine
// loop (or a test) processes the game thread's queue. Only the game thread can take work.
#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

namespace ENamedThreads
{
	enum Type : int32
	{
		UnusedAnchor = -1,
		StatsThread = 0,
		RHIThread,
		AudioThread,
		GameThread,
		ActualRenderingThread = GameThread + 1,
		AnyThread = 0xff,
		GameThread_Local = GameThread,
	};
}

class CORE_API FTaskGraphInterface
{
public:
	static FTaskGraphInterface& Get();

	void QueueTask(ENamedThreads::Type Thread, TFunction<void()> Task);
	// Runs queued work until the queue is empty, work queued meanwhile included; game thread only.
	void ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread);
};
