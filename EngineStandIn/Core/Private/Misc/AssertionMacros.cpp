/*
 * Reports failed assertions and ensures. Both paths build their text with Describe, but
 * AssertFailed ends the process while EnsureFailed counts the failure, logs an error and returns.
 */
#include "Misc/AssertionMacros.h"

#include "Containers/StringConv.h"
#include "CoreStandInHooks.h"
#include "Logging/LogMacros.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	std::atomic<int32> EnsureFailures{0};

	std::string Describe(const char* Kind, const char* Expr, const char* File, int32 Line, const TCHAR* Message)
	{
		std::string Text =
			std::string(Kind) + ": " + Expr + " [File:" + File + "] [Line: " + std::to_string(Line) + "]";
		if (Message && *Message)
		{
			Text += std::string(" ") + FTCHARToUTF8(Message).Get();
		}
		return Text;
	}
} // namespace

DEFINE_LOG_CATEGORY_STATIC(LogOutputDevice, Log, All);

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
	const std::string Text = Describe("Assertion failed", Expr, File, Line, Message);
	// Written straight to stderr, not through the log, so the message does not depend on log
	// settings.
	std::fprintf(stderr, "%s\n", Text.c_str());
	std::fflush(stderr);
	// abort need not flush open streams, so the log file is flushed first.
	CoreStandInHooks::FlushLog();
	std::abort();
}

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
	++EnsureFailures;
	const std::string Text = Describe("Ensure condition failed", Expr, File, Line, Message);
	// Passed as an argument, since a % in the expression would otherwise be read as a format.
	UE_LOG(LogOutputDevice, Error, TEXT("%s"), FUTF8ToTCHAR(Text.c_str()).Get());
}

int32 FDebug::GetEnsureFailureCount()
{
	return EnsureFailures.load();
}
