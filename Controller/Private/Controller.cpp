#include "Controller.h"

#include "Log.h"
#include "MovePlayer.h"
#include "Server.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace Kestovan::Editor
{
	namespace
	{
		constexpr size_t MaxScriptBytes = 64u * 1024u * 1024u;
	} // namespace

	int RunController(const FOptions& Options)
	{
		if (!Platform::InitSockets())
		{
			Log::Info("the platform's sockets are not available");
			return ExitFailure;
		}
		// A script file is read and checked whole before anything listens.
		FLineSource Source;
		std::string SourceName = "stdin";
		if (!Options.ScriptPath.empty())
		{
			std::string Text;
			std::string Error;
			if (!Platform::ReadWholeFile(Options.ScriptPath, MaxScriptBytes, Text, Error))
			{
				Log::Info("cannot read the script: " + Error);
				return ExitFailure;
			}
			SourceName = Options.ScriptPath;
			if (!CheckScript(Text, SourceName, Error))
			{
				Log::Info(Error);
				return ExitFailure;
			}
			Source = FLineSource(std::move(Text));
		}

		// Shared state lives on the heap: when the program ends while the move thread is still
		// blocked reading standard input, that thread is left behind and must not see it destroyed.
		auto Shared = std::make_shared<FShared>();
		if (!Shared->Waker.IsValid())
		{
			Log::Info("cannot create the controller's waker");
			return ExitFailure;
		}
		FServer Server(Options, *Shared);
		if (!Server.Open())
		{
			return ExitFailure;
		}
		auto bMovesFinished = std::make_shared<std::atomic<bool>>(false);
		std::thread Moves(
			[Shared, bMovesFinished, Source = std::move(Source), SourceName, Timeout = Options.TimeoutSeconds]() mutable
			{
				PlayMoves(*Shared, std::move(Source), SourceName, Timeout);
				bMovesFinished->store(true);
			});
		const int Code = Server.Serve();
		std::fflush(stdout);
		std::fflush(stderr);
		if (bMovesFinished->load())
		{
			Moves.join();
		}
		else
		{
			// Still blocked on standard input (or in a wait): end the process without it.
			Moves.detach();
			std::_Exit(Code);
		}
		return Code;
	}
} // namespace Kestovan::Editor
