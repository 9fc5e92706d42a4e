/*
 * Adds and removes the plug-in's components through two templates; the public functions only
 * choose the component type and, for an add, its object name. An add goes from a lookup by name to
 * construction, then to instance listing and registration. A remove gathers the components first,
 * destroys them and then asks for a collection. Nothing is kept here between calls: the actor
 * itself holds the result.
 */
#include "KestovanComponentActions.h"

#include "KestovanActorBBoxComponent.h"
#include "KestovanActorCameraComponent.h"
#include "KestovanActorMoveableComponent.h"
#include "KestovanPluginLog.h"
#include "KestovanWorld.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/UObjectGlobals.h"

namespace KestovanPlugin
{
	namespace
	{
		template <typename ComponentType> ComponentType* AddComponent(AActor* Actor, const TCHAR* FixedName)
		{
			UE_LOG(LogKestovan, Log, TEXT("The actor component instance will be created."));
			if (!Actor || !Actor->IsValidLowLevel())
			{
				return nullptr;
			}
			UClass* Class = ComponentType::StaticClass();
			FName Name(FixedName);
			// The null class matches an object of any type, so a name held by something else is
			// noticed before NewObject is given it.
			if (UObject* Existing = StaticFindObjectFast(nullptr, Actor, Name))
			{
				ComponentType* Live = Cast<ComponentType>(Existing);
				if (Live && !Live->IsPendingKill())
				{
					return Live;
				}
				// Keeps the fixed name as the base and adds a number that is free inside this
				// actor.
				Name = MakeUniqueObjectName(Actor, Class, Name);
			}
			ComponentType* Component =
				NewObject<ComponentType>(Actor, Class, Name, RF_NoFlags, nullptr, false, nullptr);
			if (!Component)
			{
				return nullptr;
			}
			// Listing comes before registration, so the component already counts as an instance
			// component of the actor when its registration hook runs.
			Actor->AddInstanceComponent(Component);
			Component->RegisterComponent();
			Component->MarkPackageDirty();
			return Component;
		}

		template <typename ComponentType> bool RemoveComponents(AActor* Actor)
		{
			UE_LOG(LogKestovan, Log, TEXT("The actor component instance will be destroyed."));
			if (!Actor || !Actor->IsValidLowLevel())
			{
				return false;
			}
			// Complete before the first destruction, which takes the component out of the actor's set.
			TArray<ComponentType*> Components;
			Actor->GetComponents(Components, false);
			for (ComponentType* Component : Components)
			{
				Component->DestroyComponent(false);
			}
			// The running world need not be the actor's; the purge it brings forward is global.
			if (UWorld* World = GetCurrentWorld())
			{
				// True asks for a full purge. Until it has run, a destroyed component still holds
				// its object name, so an add in the same tick takes the unique-name path.
				World->ForceGarbageCollection(true);
			}
			Actor->MarkPackageDirty();
			return true;
		}
	} // namespace

	UKestovanActorBBoxComponent* AddBoundingBoxComponent(AActor* Actor)
	{
		return AddComponent<UKestovanActorBBoxComponent>(Actor, TEXT("KestovanBoundingBox"));
	}

	UKestovanActorCameraComponent* AddCameraComponent(AActor* Actor)
	{
		return AddComponent<UKestovanActorCameraComponent>(Actor, TEXT("KestovanCamera"));
	}

	UKestovanActorMoveableComponent* AddMoveableComponent(AActor* Actor)
	{
		return AddComponent<UKestovanActorMoveableComponent>(Actor, TEXT("KestovanMoveableObject"));
	}

	bool RemoveBoundingBoxComponents(AActor* Actor)
	{
		return RemoveComponents<UKestovanActorBBoxComponent>(Actor);
	}

	bool RemoveCameraComponents(AActor* Actor)
	{
		return RemoveComponents<UKestovanActorCameraComponent>(Actor);
	}

	bool RemoveMoveableComponents(AActor* Actor)
	{
		return RemoveComponents<UKestovanActorMoveableComponent>(Actor);
	}
} // namespace KestovanPlugin
