// What StandIn/ asks of the object system: the engine's exit purge, a count of the live objects and of
// the garbage collections.
// Only CoreUObject and StandIn/ see this folder; game thread only.
#pragma once

#include "CoreTypes.h"

namespace CoreUObjectStandInHooks
{
	// BeginDestroy, then FinishDestroy, then destruction for every object but the reflection
	// objects and the transient package; the object system stops until the next
	// ProcessNewlyLoadedUObjects.
	COREUOBJECT_API void PurgeAllObjects();
	COREUOBJECT_API int32 GetNumLiveObjects();
	// Collections run since start, and whether the last one was a full purge.
	COREUOBJECT_API int32 GetNumGarbageCollections();
	COREUOBJECT_API bool WasLastGarbageCollectionFullPurge();
} // namespace CoreUObjectStandInHooks
