#include "StandIn/ObjectSystem.h"

#include "CoreGlobals.h"
#include "CoreUObjectStandInHooks.h"

void FStandInObjects::PurgeAllObjects()
{
	CoreUObjectStandInHooks::PurgeAllObjects();
}

void FStandInObjects::SetEditorSession(bool bInEditorSession)
{
	GIsEditor = bInEditorSession;
}

bool FStandInObjects::IsEditorSession()
{
	return GIsEditor;
}

int32 FStandInObjects::GetNumLiveObjects()
{
	return CoreUObjectStandInHooks::GetNumLiveObjects();
}

int32 FStandInObjects::GetNumGarbageCollections()
{
	return CoreUObjectStandInHooks::GetNumGarbageCollections();
}

bool FStandInObjects::WasLastGarbageCollectionFullPurge()
{
	return CoreUObjectStandInHooks::WasLastGarbageCollectionFullPurge();
}
