// Small builders for scenes, for the tests and the scene loader. Game thread only.
//
// While the engine's content hook runs (FStandInEngine::IsLoadingContent), actors are placed as
// loaded content: no spawn hooks run, and their components register when the engine registers the
// level's components. At any other time they are spawned as UWorld::SpawnActor does.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Math/Transform.h"

class AActor;
class ACameraActor;
class UClass;
class APlayerController;
struct FViewTargetTransitionParams;
class AStaticMeshActor;
class UActorComponent;
class UChildActorComponent;
class UStaticMeshComponent;
class ULevel;
class UWorld;

class FStandInScene
{
public:
	static AActor* AddActor(ULevel* Level, UClass* Class, const FTransform& Transform = FTransform::Identity,
							FName Name = NAME_None);
	template <class T>
	static T* AddActor(ULevel* Level, const FTransform& Transform = FTransform::Identity, FName Name = NAME_None)
	{
		return static_cast<T*>(AddActor(Level, T::StaticClass(), Transform, Name));
	}

	// A static-mesh actor whose mesh has MeshBox in its own frame (an invalid box: no mesh).
	static AStaticMeshActor* AddStaticMeshActor(ULevel* Level, const FTransform& Transform, const FBox& MeshBox,
												ECollisionEnabled::Type Collision = ECollisionEnabled::QueryAndPhysics,
												EComponentMobility::Type Mobility = EComponentMobility::Static,
												FName Name = NAME_None);
	static ACameraActor* AddCameraActor(ULevel* Level, const FTransform& Transform, float FieldOfView = 90.f,
										FName Name = NAME_None);
	static APlayerController* AddPlayerController(UWorld* World);
	// What SetViewTarget was last given, and how often it was called, on this controller.
	static const FViewTargetTransitionParams& GetLastViewTargetTransitionParams(const APlayerController* Controller);
	static int32 GetViewTargetChangeCount(const APlayerController* Controller);

	// A component of Class made in Actor and added to its instance components; registered at once
	// unless the content is loading (then it registers with its level). Set its properties (by name,
	// through its class's UStrProperty) before the engine registers it.
	static UActorComponent* AddComponent(AActor* Actor, UClass* Class, FName Name = NAME_None);
	// A static-mesh component with MeshBox, attached to the actor's root at Relative (or the root
	// itself when the actor has none).
	// Gives the component the box its mesh would have, in the component's own frame (an invalid box:
	// no mesh); the stand-in has no mesh assets.
	static void SetMeshBox(UStaticMeshComponent* Component, const FBox& MeshBox);
	static UStaticMeshComponent*
	AddStaticMeshComponent(AActor* Actor, const FTransform& Relative, const FBox& MeshBox,
						   ECollisionEnabled::Type Collision = ECollisionEnabled::QueryAndPhysics,
						   EComponentMobility::Type Mobility = EComponentMobility::Movable, FName Name = NAME_None);

	// A level in a package of its own ("/Game/Maps/Sub" gives "/Game/Maps/Sub.Sub:PersistentLevel"),
	// owned by World: shown (part of the world) or hidden (loaded only).
	static ULevel* AddLevel(UWorld* World, const FString& PackageName, bool bVisible);
	// Takes a level out of the world and unloads it: its actors end play, their components
	// unregister, and the next garbage collection destroys them.
	static void RemoveLevel(UWorld* World, ULevel* Level);

	// A child actor component on Parent (attached to its root), making a ChildClass actor.
	static UChildActorComponent* AddChildActorComponent(AActor* Parent, UClass* ChildClass, FName Name = NAME_None);
};
