#pragma once

#include "CoreMinimal.h"

// The plug-in's log category. Progress is logged at Log, failures at Warning; extra diagnostics
// only at Verbose, so that they never change what the plug-in logs by default.
DECLARE_LOG_CATEGORY_EXTERN(LogKestovan, Log, All);
