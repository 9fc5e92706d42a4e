// Queries about the running world: the plug-in's single rule for which world is the running one,
// and what follows from it. They run on the game thread and keep no state.
#pragma once

#include "CoreMinimal.h"

class UWorld;

namespace KestovanPlugin
{
	// The running world: the engine's current world, else the engine's own, else none (logged).
	UWorld* GetCurrentWorld();
	// The running world's type as a number, or that of the editor world type when there is none.
	int32 GetCurrentWorldType();
	// The plug-in runs without the engine's editor.
	bool IsEditorAvailable();
} // namespace KestovanPlugin
