// Process-wide globals of the engine's core.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"

class FConfigCacheIni;

// Frames run since the engine started; the log prints it.
extern CORE_API uint64 GFrameCounter;
extern CORE_API bool GIsRequestingExit;
// Whether this is an editor session (packages are then marked dirty, editor modules load).
extern CORE_API bool GIsEditor;
extern CORE_API FConfigCacheIni* GConfig;
// The per-project editor settings file (EditorPerProjectUserSettings.ini).
extern CORE_API FString GEditorPerProjectIni;

// True on the thread that started the engine (and before the engine has started).
CORE_API bool IsInGameThread();
