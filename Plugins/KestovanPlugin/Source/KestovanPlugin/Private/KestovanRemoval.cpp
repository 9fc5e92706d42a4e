#include "KestovanRemoval.h"

#include "CoreGlobals.h"
#include "GameFramework/Actor.h"

namespace KestovanPlugin
{
	namespace
	{
		// Entry is the step's own reference, released here on either path.
		template <typename PtrType> bool RemoveEntry(TSubscriptionList<PtrType>& List, PtrType& Entry)
		{
			if (!Entry.IsValid() || !Entry->Actor.IsValid())
			{
				Entry.Reset();
				return false;
			}
			check(IsInGameThread());
			// The item is a reference held outside the list, so the record outlives its elements'
			// release and is still there to be unsubscribed.
			List.Remove(Entry);
			Entry->Unsubscribe();
			Entry.Reset();
			return true;
		}

		template <typename PtrType>
		bool Unregister(AActor* Actor, PtrType (*FindByActor)(AActor*), bool (*RemoveStep)(PtrType))
		{
			if (!Actor)
			{
				return false;
			}
			PtrType Found = FindByActor(Actor);
			bool bChanged = false;
			if (Found.IsValid() && Found->Actor.IsValid())
			{
				if (Found->bSwitched)
				{
					Found->Unswitch();
					bChanged = true;
				}
				else
				{
					bChanged = RemoveStep(Found);
				}
			}
			// Normally the last reference of a removed record.
			Found.Reset();
			return bChanged;
		}
	} // namespace

	bool UnregisterBoundingBox(AActor* Actor)
	{
		return Unregister(Actor, &FindBoundingBoxByActor, &RemoveBoundingBoxEntry);
	}

	bool UnregisterCamera(AActor* Actor)
	{
		return Unregister(Actor, &FindCameraByActor, &RemoveCameraEntry);
	}

	bool UnregisterMoveable(AActor* Actor)
	{
		return Unregister(Actor, &FindMoveableByActor, &RemoveMoveableEntry);
	}

	bool RemoveBoundingBoxEntry(FBoundingBoxEntryPtr Entry)
	{
		return RemoveEntry(BoundingBoxEntries, Entry);
	}

	bool RemoveCameraEntry(FCameraEntryPtr Entry)
	{
		return RemoveEntry(CameraEntries, Entry);
	}

	bool RemoveMoveableEntry(FMoveableEntryPtr Entry)
	{
		return RemoveEntry(MoveableEntries, Entry);
	}
} // namespace KestovanPlugin
