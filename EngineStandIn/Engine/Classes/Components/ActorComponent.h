// UActorComponent: a part of an actor, registered with its owner's world.
//
// RegisterComponent registers with the owner's world; an owner without a world is a failed check
// that is reported and survived, and the component stays unregistered. Registration calls
// OnRegister, whose base sets the registered state (an override that does not call it stops the
// program: "Failed to route OnRegister (%s)"); likewise OnUnregister. Once its owner has begun play,
// a registered component registers its tick function (when bCanEverTick) and begins play.
// DestroyComponent ends play, unregisters, leaves the owner's lists and flags the component for
// destruction; the next garbage collection frees it. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "ComponentInstanceDataCache.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/StandInClassMacros.h"

class AActor;
class UWorld;

UCLASS()
class ENGINE_API UActorComponent : public UObject
{
	STANDIN_CLASS_BODY(UActorComponent, UObject, "/Script/Engine", ENGINE_API)

	UActorComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FActorComponentTickFunction PrimaryComponentTick;
	EComponentCreationMethod CreationMethod;

	// The actor on the component's outer chain, or null.
	AActor* GetOwner() const { return OwnerPrivate; }
	// The world registered with, else the owner's.
	UWorld* GetWorld() const override;

	bool IsRegistered() const { return bRegistered; }
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }
	bool IsCreatedByConstructionScript() const
	{
		return CreationMethod == EComponentCreationMethod::SimpleConstructionScript ||
			   CreationMethod == EComponentCreationMethod::UserConstructionScript;
	}

	// No effect unless the component can ever tick and is not a template.
	virtual void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	void RegisterAllComponentTickFunctions(bool bRegister);

	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void OnComponentCreated();
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

	void PostInitProperties() override;
	void BeginDestroy() override;

	// The package holding the change is the owner's; see UObject::MarkPackageDirty.

protected:
	virtual void OnRegister();
	virtual void OnUnregister();
	virtual void RegisterComponentTickFunctions(bool bRegister);

	// OnRegister / OnUnregister with the engine's routing checks.
	void ExecuteRegisterEvents();
	void ExecuteUnregisterEvents();

private:
	friend class AActor;

	AActor* OwnerPrivate = nullptr;
	UWorld* WorldPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bHasBeenCreated = false;
	bool bIsBeingDestroyed = false;
};

ENGINE_API UClass* Z_Construct_UClass_UActorComponent();
ENGINE_API UClass* Z_Construct_UClass_UActorComponent_NoRegister();
