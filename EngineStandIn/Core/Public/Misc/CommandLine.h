// FCommandLine: the process's command line, as one text without the program's name. The engine's
// start sets it once; it may be read from any thread. Setting it again (tests do) replaces it and
// invalidates pointers that Get returned before.
#pragma once

#include "CoreTypes.h"

struct CORE_API FCommandLine
{
	// The command line; "" before it has been set.
	static const TCHAR* Get();
	// Replaces the command line, takes FApp's unattended state from its -unattended switch and the
	// log categories' verbosity from its -LogCmds="Category Verbosity, ..." switch (the categories
	// made later take it as they are made; a category it does not name keeps its verbosity).
	// Always succeeds (the engine's bool result is kept for its callers).
	static bool Set(const TCHAR* NewCommandLine);
	// Appends text as it stands (include the leading space yourself, as with the engine).
	static void Append(const TCHAR* AppendString);
	static bool IsInitialized();
};
