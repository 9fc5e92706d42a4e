// Registration of a component's actor with the controller: the only place where subscription
// records are made and where the three lists grow (KestovanSubscriptions.h). The components call
// their kind's operation from their registration hook with their owning actor and a copy of
// their identifier, which they have filled beforehand when it was empty.
//
// An operation either switches the record that already serves the identifier (first listed record
// with a valid actor and that Id) to the actor, sending nothing; or it makes a new record, appends
// it unless a record of the list already has the actor as its valid actor, and subscribes it. A
// new record that was not appended is destroyed right after its subscription: the controller keeps
// the identifier, and no record answers to it.
//
// Runs on the game thread only (checked where a list grows); registration does not depend on the
// connection, and Subscribe sends whenever the library is loaded.
#pragma once

#include "CoreMinimal.h"

class AActor;

namespace KestovanPlugin
{
	// Each returns false for a null actor, which changes nothing and logs nothing, and true
	// otherwise. Lines, in order: "<Kind> Name: %s", "<Kind> Label: %s", "<Kind> ID: %s" (Kind
	// "BBox", "Camera", "Moveable"), then, for boxes and moveable objects, the lines of
	// ComputeActorBox, then "Actor component switched." or what Subscribe logs.
	bool RegisterBoundingBox(AActor* Actor, FString Id);
	bool RegisterCamera(AActor* Actor, FString Id);
	// A new moveable record also makes the actor's first static-mesh component movable.
	bool RegisterMoveable(AActor* Actor, FString Id);
} // namespace KestovanPlugin
