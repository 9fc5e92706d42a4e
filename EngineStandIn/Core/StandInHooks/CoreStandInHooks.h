// What StandIn/ (the host's and the tests' side of the stand-in) sets in and asks of Core. Core never
// includes StandIn/: StandIn/ installs these hooks, and only Core and StandIn/ see this folder. Each
// hook may be set from any thread at any time; it runs on the thread that logs, opens a dialog or
// looks up an export, and must not call back into what called it.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Async/TaskGraphInterfaces.h"
#include "Logging/LogVerbosity.h"
#include "Misc/MessageDialog.h"

namespace CoreStandInHooks
{
	// Runs for every line logged, under the log's lock; true keeps the line from the console.
	using FLogLineHook = bool (*)(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Text,
								  bool bGameThread);
	CORE_API void SetLogLineHook(FLogLineHook Hook);

	enum class ELogConsole
	{
		StdErr,
		StdOut,
		None
	};
	CORE_API void SetLogConsole(ELogConsole Console);
	// Opens (truncating) the log file; an empty path closes it. False when it cannot be opened.
	CORE_API bool SetLogFile(const FString& Path);
	CORE_API FString GetLogFile();
	CORE_API void FlushLog();
	CORE_API FString FormatConsoleLine(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Text);

	// Runs for every message dialog opened; true answers it at once as when unattended.
	using FMessageDialogHook = bool (*)(EAppMsgType::Type Type, const FString& Text, const FString& Title,
										bool bDefaultTitle, EAppReturnType::Type Answer);
	CORE_API void SetMessageDialogHook(FMessageDialogHook Hook);

	// Runs for every name looked up with FPlatformProcess::GetDllExport.
	using FDllExportHook = void (*)(const TCHAR* Name);
	CORE_API void SetDllExportHook(FDllExportHook Hook);

	// The game thread's queue: its length, and dropping its work unrun as the engine does with work
	// pending at shut-down. Game thread only.
	CORE_API int32 GetNumQueuedTasks(ENamedThreads::Type Thread);
	CORE_API void DiscardQueuedTasks(ENamedThreads::Type Thread);
} // namespace CoreStandInHooks
