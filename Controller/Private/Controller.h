// The controller program: listens on 127.0.0.1, serves one plug-in at a time, keeps the table of
// its subscriptions, records and prints what it receives, and plays the presenter's moves.
//
// Threads: the main thread owns the sockets and the record; one move thread reads and plays the
// moves. They share the table, the outgoing frames and the exit request under one mutex; the move
// thread wakes the main thread through a waker and waits on a condition for `expect`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestovan::Editor
{
	struct FOptions
	{
		std::string PluginName;
		uint16_t Port = 0;
		std::string ScriptPath; // empty: moves come from standard input
		std::string RecordPath; // empty: no record
		double TimeoutSeconds = 10.0;
		bool bRegister = false;
		bool bHelp = false;
	};

	// Exit codes of the program.
	constexpr int ExitSuccess = 0;
	constexpr int ExitFailure = 1; // a bad move, an expect that timed out, no port, an unwritable record
	constexpr int ExitUsage = 2;   // a bad command line

	// Arguments without the program name. The port defaults to KESTOVAN_PORT, then to the
	// library's default.
	bool ParseCommandLine(const std::vector<std::string>& Arguments, FOptions& OutOptions, std::string& OutError);
	const char* UsageText();

	// Runs until the exit rule is met and returns the exit code.
	int RunController(const FOptions& Options);
} // namespace Kestovan::Editor
