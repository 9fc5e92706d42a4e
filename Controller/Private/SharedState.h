// What the controller's two threads share: the current plug-in's table of subscriptions, the
// subscriptions that arrived since the last move finished, the moves waiting to be sent and the
// exit request, all under one mutex.
//
// Threads: the main thread (the server) fills the table and the arrivals and takes the outgoing
// frames; the move thread queues frames, waits on Changed for `expect` and for room in Outgoing, and
// clears the arrivals after each move. Either may request the exit. The waker wakes the main thread.
#pragma once

#include "Controller.h"
#include "Platform.h"
#include "Script.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kestovan::Editor
{
	// What may wait in Outgoing: past it the move thread waits for the server to take it, and the
	// server takes it only while less than this waits unsent in the connection. So the moves wait for
	// a plug-in that reads slower than they come, and one that stops reading is still found by the
	// connection's stall bound.
	constexpr size_t MaxOutgoingBytes = 1024 * 1024;

	struct FShared
	{
		using FKey = std::pair<EExpectKind, std::string>;

		std::mutex Mutex;
		std::condition_variable Changed;
		std::set<FKey> Table;
		// Every subscription that arrived since the previous move finished (or since the controller
		// began listening), kept or not: an expect is met by one that came and went again before the
		// move thread looked.
		std::set<FKey> ArrivedSinceLastMove;
		bool bPluginAccepted = false;
		std::vector<uint8_t> Outgoing;
		bool bMovesDone = false;
		bool bExitRequested = false;
		int ExitCode = ExitSuccess;
		Platform::FWaker Waker;

		void RequestExit(int Code)
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				if (!bExitRequested)
				{
					bExitRequested = true;
					ExitCode = Code;
				}
			}
			Changed.notify_all();
			Waker.Signal();
		}
	};
} // namespace Kestovan::Editor
