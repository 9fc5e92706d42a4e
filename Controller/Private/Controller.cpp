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
		// A script file is read and checked whole before anything listens; what is played is its
		// plan, and its text is never held whole.
		const bool bScript = !Options.ScriptPath.empty();
		FScriptPlan Plan;
		std::string SourceName = "stdin";
		if (bScript)
		{
			FLineSource Script;
			std::string Error;
			if (!Script.OpenFile(Options.ScriptPath, MaxScriptBytes, Error))
			{
				Log::Info("cannot read the script: " + Error);
				return ExitFailure;
			}
			SourceName = Options.ScriptPath;
			if (!PlanScript(Script, SourceName, Plan, Error))
			{
				Log::Info(Error);
				return ExitFailure;
			}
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
			[Shared, bMovesFinished, bScript, Plan = std::move(Plan), SourceName,
			 Timeout = Options.TimeoutSeconds]() mutable
			{
				if (bScript)
				{
					PlayScript(*Shared, std::move(Plan), SourceName, Timeout);
				}
				else
				{
					PlayMoves(*Shared, FLineSource(), SourceName, Timeout);
				}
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
