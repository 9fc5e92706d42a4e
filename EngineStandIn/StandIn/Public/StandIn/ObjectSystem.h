// The stand-in's switches and queries on the object system, for the engine's life and the tests.
// Game thread only.
#pragma once

#include "CoreMinimal.h"

class FStandInObjects
{
public:
	// The engine's exit purge: BeginDestroy, then FinishDestroy, then destruction for every object
	// but the reflection objects (classes, properties, "/Script" packages) and the transient
	// package, class default objects and rooted objects included, each pass in object-array order.
	// Afterwards the classes have no default object and count their object names from 0 again; the
	// object system stops until the next ProcessNewlyLoadedUObjects.
	static void PurgeAllObjects();

	// An editor session marks packages dirty (MarkPackageDirty); a game does not.
	static void SetEditorSession(bool bInEditorSession);
	static bool IsEditorSession();

	static int32 GetNumLiveObjects();

	// The garbage collections run in this process (the exit purge is not one), and whether the last
	// was asked for a full purge (the stand-in always purges completely).
	static int32 GetNumGarbageCollections();
	static bool WasLastGarbageCollectionFullPurge();
};
