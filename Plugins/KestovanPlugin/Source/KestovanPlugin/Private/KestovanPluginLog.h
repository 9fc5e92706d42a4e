#pragma once

#include "CoreMinimal.h"

// The plug-in's log category. Progress is logged at Log, failures at Warning; the line per applied
// update and extra diagnostics only at Verbose, so that a stream of updates does not flood the log
// (-LogCmds="LogKestovan Verbose" on the command line shows them).
DECLARE_LOG_CATEGORY_EXTERN(LogKestovan, Log, All);
