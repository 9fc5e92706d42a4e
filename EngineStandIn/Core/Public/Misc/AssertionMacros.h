// check() stops the program: it is for programmer errors only. ensure() reports a failed
// condition and lets the program go on, as the engine's non-fatal checks do; tests can count them.
// Messages of checkf/ensureMsgf are TCHAR printf formats, as in the engine.
#pragma once

#include "HAL/Platform.h"
#include "Misc/StandInFormat.h"

struct CORE_API FDebug
{
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line,
										  const TCHAR* Message = nullptr);
	static void EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message = nullptr);

	// Number of failed ensures since the program started.
	static int32 GetEnsureFailureCount();
};

#define check(expr)                                                                                                    \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!(expr))                                                                                                   \
		{                                                                                                              \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__);                                                           \
		}                                                                                                              \
	} while (false)

#define checkf(expr, format, ...)                                                                                      \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!(expr))                                                                                                   \
		{                                                                                                              \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__, StandInFormat::FormatArgs(format, ##__VA_ARGS__).c_str()); \
		}                                                                                                              \
	} while (false)

#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format, ##__VA_ARGS__)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define unimplemented() FDebug::AssertFailed("Unimplemented function called", __FILE__, __LINE__)
#define checkSlow(expr) check(expr)

#define ensure(expr) ((expr) ? true : (FDebug::EnsureFailed(#expr, __FILE__, __LINE__), false))
#define ensureMsgf(expr, format, ...)                                                                                  \
	((expr)                                                                                                            \
		 ? true                                                                                                        \
		 : (FDebug::EnsureFailed(#expr, __FILE__, __LINE__, StandInFormat::FormatArgs(format, ##__VA_ARGS__).c_str()), \
			false))
