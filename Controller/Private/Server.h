// The controller's server, on the main thread: the listener, the one plug-in connection at a time,
// the table of that plug-in's subscriptions (through the shared state) and the record.
#pragma once

#include "Controller.h"
#include "FrameConnection.h"
#include "SharedState.h"

#include <fstream>
#include <optional>

namespace Kestovan::Editor
{
	class FServer
	{
	public:
		FServer(const FOptions& InOptions, FShared& InShared) : Options(InOptions), Shared(InShared) {}

		// Listens and opens the record; false (logged) when either fails.
		bool Open();
		// Serves until the exit rule is met; says goodbye to a connected plug-in and returns the exit code.
		int Serve();

	private:
		std::optional<int> ExitDue();
		// Moves what the move thread queued into the connection; with bAll regardless of what waits
		// unsent there already (before the goodbye).
		void TakeOutgoing(bool bAll = false);
		void AcceptPlugin();
		void LogEnd(const FConnectionEnd& End);
		void DropPlugin();
		EFrameVerdict Handle(const FFrame& Frame, FConnectionEnd& OutEnd);
		void UpdateTable(const FFrame& Frame);
		void WriteRecord(const FFrame& Frame);
		void Finish();

		const FOptions& Options;
		FShared& Shared;
		Platform::FSocket Listener;
		FFrameConnection Connection;
		bool bHello = false;
		bool bSaidGoodbye = false;
		bool bLastSaidGoodbye = false;
		bool bRecordFailed = false;
		// Outgoing was left waiting for room in the connection.
		bool bOutgoingLeft = false;
		std::ofstream Record;
	};
} // namespace Kestovan::Editor
