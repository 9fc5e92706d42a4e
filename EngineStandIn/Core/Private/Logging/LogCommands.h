// The command line's -LogCmds="Category Verbosity, ..." switch: the verbosity of named log
// categories, as the engine takes it at start-up. Each pair names a category and one of the
// verbosity names (NoLogging, Fatal, Error, Warning, Display, Log, Verbose, VeryVerbose, All),
// both without regard to letter case; a pair that does not read so is passed over.
#pragma once

#include "CoreTypes.h"

struct FLogCategoryBase;

namespace LogCommands
{
	// Sets Category's verbosity from what CommandLine's -LogCmds names for it, if anything.
	void Apply(const TCHAR* CommandLine, FLogCategoryBase& Category);
	// The same for every log category made so far (the command line was just set).
	void ApplyToAll(const TCHAR* CommandLine);
} // namespace LogCommands
