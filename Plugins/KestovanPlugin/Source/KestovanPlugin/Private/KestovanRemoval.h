// Removal of subscriptions, the counterpart of registration (KestovanRegistration.h): given an
// actor, the first record of the kind whose valid actor it is either goes back to its previous
// actor (a switched record: it stays listed and subscribed) or leaves its list and is unsubscribed.
// Nothing in the plug-in calls these; a component's unregistration leaves its record listed and
// its subscription in place.
//
// A stale record (its actor destroyed) is found by no lookup by actor, so removal cannot reach it.
// The only lines are those of Unswitch and Unsubscribe; the connection, the actor and its
// components are never touched.
//
// Runs on the game thread only (checked where a list shrinks), never during a walk of the lists.
#pragma once

#include "CoreMinimal.h"
#include "KestovanSubscriptions.h"

class AActor;

namespace KestovanPlugin
{
	// True when a record was unswitched or removed; false for a null actor or when no listed record
	// has the actor as its valid actor, which changes nothing.
	bool UnregisterBoundingBox(AActor* Actor);
	bool UnregisterCamera(AActor* Actor);
	bool UnregisterMoveable(AActor* Actor);

	// Take every element that refers to the record out of its list (the rest keep their order), then
	// unsubscribe it; true when done, false for an empty pointer or a stale record. The step owns
	// the reference it is given and releases it before it returns; the record dies with its last
	// reference, without a further call to the library. Only the matching Unregister calls them.
	bool RemoveBoundingBoxEntry(FBoundingBoxEntryPtr Entry);
	bool RemoveCameraEntry(FCameraEntryPtr Entry);
	bool RemoveMoveableEntry(FMoveableEntryPtr Entry);
} // namespace KestovanPlugin
