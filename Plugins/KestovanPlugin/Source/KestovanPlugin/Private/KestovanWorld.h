// Queries about the running world: the plug-in's single rule for which world is the running one,
// and what follows from it. They run on the game thread and keep no state.
#pragma once

#include "CoreMinimal.h"

class AActor;
class UWorld;

namespace KestovanPlugin
{
	// The running world: the engine's current world, else the engine's own, else none (logged).
	UWorld* GetCurrentWorld();
	// The running world's type as a number, or that of the editor world type when there is none.
	int32 GetCurrentWorldType();
	// The plug-in runs without the engine's editor.
	bool IsEditorAvailable();

	// The finders search the running world's actors (subclasses included, in the engine's order,
	// skipping those flagged for destruction and those of levels not shown) and return the first
	// that matches, or null; without a world they examine nothing. By unique number: the engine's
	// index of the object, logged as "Found actor: %d" on a match. By name: the same name entry
	// (letter case aside) and, when bCompareNumber is set, the same number part; nothing is logged.
	AActor* FindActorByUniqueId(uint32 UniqueId);
	// Unused is not read; it keeps the operation's shape.
	AActor* FindActorByName(FName Name, uint8 Unused, bool bCompareNumber);
	// Logs "World type: %s" with the type's name ("Editor" when there is no world, "Unknown" for a
	// type without one), then "Is not with editor." and "Is not using editor."; returns false.
	bool LogWorldType();
} // namespace KestovanPlugin
