// Adding the plug-in's components to an actor and removing them, one kind at a time. Nothing in
// the plug-in calls these; they are what an editor tool or a game's own code would call.
//
// An add makes one component of its kind inside the actor under the kind's fixed object name
// ("KestovanBoundingBox", "KestovanCamera", "KestovanMoveableObject"), makes it an instance
// component and registers it, so that it takes an identifier and subscribes its actor (see the
// components' headers); then it flags the component's package as modified. When the actor still
// holds a live component of the kind under that name, the add returns it and makes nothing: a new
// object built in its place would leave the actor's lists and the subscription record pointing at a
// destroyed one. When the name is held by anything else (a destroyed component not yet purged), the
// new component takes a unique name made from the fixed one.
//
// A remove destroys every component of its kind that the actor owns (derived classes included,
// child actors' components not), asks the current world for a full garbage collection at its next
// tick and flags the actor's package as modified. It unsubscribes nothing: the records hold the
// actor, so the controller's updates for their identifiers still reach it.
//
// Game thread only: an add changes the subscription lists through the component's registration.
#pragma once

#include "CoreMinimal.h"

class AActor;
class UKestovanActorBBoxComponent;
class UKestovanActorCameraComponent;
class UKestovanActorMoveableComponent;

namespace KestovanPlugin
{
	// Each logs "The actor component instance will be created." first. Null for a null actor or
	// one that fails the engine's low-level validity test, and when the engine makes no object. An
	// actor in no world gets the component unregistered (the engine reports its failed check): no
	// identifier, no subscription.
	UKestovanActorBBoxComponent* AddBoundingBoxComponent(AActor* Actor);
	UKestovanActorCameraComponent* AddCameraComponent(AActor* Actor);
	UKestovanActorMoveableComponent* AddMoveableComponent(AActor* Actor);

	// Each logs "The actor component instance will be destroyed." first. False for a null actor or
	// one that fails the validity test, and then nothing else is done; true otherwise, also when
	// the actor had no component of the kind or there is no current world to collect.
	bool RemoveBoundingBoxComponents(AActor* Actor);
	bool RemoveCameraComponents(AActor* Actor);
	bool RemoveMoveableComponents(AActor* Actor);
} // namespace KestovanPlugin
