// The controller program's life: listens on 127.0.0.1, serves one plug-in at a time, keeps the table
// of its subscriptions, records and prints what it receives, and plays the presenter's moves.
//
// Threads: the main thread runs the server (Server.h), which owns the sockets and the record; one
// move thread (MovePlayer.h) reads and plays the moves. They share the state of SharedState.h.
#pragma once

#include "CommandLine.h"

namespace Kestovan::Editor
{
	// Runs until the exit rule is met and returns the exit code.
	int RunController(const FOptions& Options);
} // namespace Kestovan::Editor
