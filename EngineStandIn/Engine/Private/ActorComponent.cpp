/*
 * Takes an actor component from creation to collection. The owning actor adopts it when its
 * properties are initialised; registering ties it to a world through WorldPrivate and bRegistered,
 * and play and ticking build on that. bHasBeenCreated, bRegistered and bHasBegunPlay record how
 * far it has come, and the base hooks set and clear them, so overrides must call Super.
 * DestroyComponent and BeginDestroy go back through the same steps: play ends, the component
 * unregisters, then the owner lets go.
 */
#include "Components/ActorComponent.h"

#include "CoreGlobals.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogActorComponent, Log, All);

STANDIN_IMPLEMENT_CLASS(UActorComponent, UObject, 0x20B00081u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer)
{
	CreationMethod = EComponentCreationMethod::Native;
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// The owner is the nearest actor in the outer chain, so making a component inside an actor is
	// enough to put it in that actor's owned set.
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate != nullptr)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate != nullptr)
	{
		return WorldPrivate;
	}
	if (AActor* Owner = GetOwner())
	{
		return Owner->HasAnyFlags(RF_ClassDefaultObject) ? nullptr : Owner->GetWorld();
	}
	return Super::GetWorld();
}

void UActorComponent::RegisterComponent()
{
	AActor* MyOwner = GetOwner();
	UWorld* MyOwnerWorld = MyOwner ? MyOwner->GetWorld() : nullptr;
	if (ensureMsgf(MyOwnerWorld != nullptr, TEXT("Component %s has no owner with a world to register with"),
				   *GetPathName()))
	{
		RegisterComponentWithWorld(MyOwnerWorld);
	}
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	checkf(IsInGameThread(), TEXT("Components are registered on the game thread only (%s)"), *GetPathName());
	checkf(!IsUnreachable(), TEXT("Registering the unreachable component %s"), *GetFullName());
	if (IsPendingKill())
	{
		UE_LOG(LogActorComponent, Log, TEXT("RegisterComponentWithWorld: (%s) is flagged for destruction. Aborting."),
			   *GetPathName());
		return;
	}
	if (IsRegistered())
	{
		UE_LOG(LogActorComponent, Log, TEXT("RegisterComponentWithWorld: (%s) Already registered. Aborting."),
			   *GetPathName());
		return;
	}
	if (InWorld == nullptr)
	{
		return;
	}
	// Unregistering leaves bHasBeenCreated set, so a component that registers again does not
	// repeat OnComponentCreated.
	if (!bHasBeenCreated)
	{
		OnComponentCreated();
	}
	// Set before OnRegister runs, so that an override asking GetWorld gets the world being joined.
	WorldPrivate = InWorld;
	ExecuteRegisterEvents();
	AActor* MyOwner = GetOwner();
	// An owner already in play has finished the loop in AActor::BeginPlay, so a component arriving
	// late starts its ticks and play here.
	if (MyOwner != nullptr && MyOwner->HasActorBegunPlay() && !bHasBegunPlay)
	{
		RegisterAllComponentTickFunctions(true);
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!IsRegistered())
	{
		UE_LOG(LogActorComponent, Log, TEXT("UnregisterComponent: (%s) Not registered. Aborting."), *GetPathName());
		return;
	}
	// Ticking stops first and WorldPrivate is cleared last, so OnUnregister overrides can still
	// reach the world.
	RegisterAllComponentTickFunctions(false);
	ExecuteUnregisterEvents();
	WorldPrivate = nullptr;
}

void UActorComponent::ExecuteRegisterEvents()
{
	if (!bRegistered)
	{
		// The base OnRegister sets bRegistered; an override that leaves out Super stops at the
		// check below.
		OnRegister();
		checkf(bRegistered, TEXT("Failed to route OnRegister (%s)"), *GetFullName());
	}
}

void UActorComponent::ExecuteUnregisterEvents()
{
	if (bRegistered)
	{
		OnUnregister();
		checkf(!bRegistered, TEXT("Failed to route OnUnregister (%s)"), *GetFullName());
	}
}

void UActorComponent::OnRegister()
{
	checkf(!bRegistered, TEXT("%s is registered already"), *GetFullName());
	checkf(!IsUnreachable(), TEXT("Registering the unreachable component %s"), *GetFullName());
	bRegistered = true;
}

void UActorComponent::OnUnregister()
{
	checkf(bRegistered, TEXT("%s is not registered"), *GetFullName());
	bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	checkf(!bPromoteChildren,
		   TEXT("Promoting the children of a destroyed component is not part of the engine stand-in"));
	if (bIsBeingDestroyed || IsPendingKill())
	{
		return;
	}
	// Raised before any hook runs, so a DestroyComponent call made from EndPlay or OnUnregister
	// returns at once.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	if (IsRegistered())
	{
		UnregisterComponent();
	}
	if (AActor* MyOwner = GetOwner())
	{
		MyOwner->RemoveInstanceComponent(this);
		MyOwner->RemoveOwnedComponent(this);
		// The root pointer goes too, or the actor would keep reading its transform from a
		// component due to be freed.
		if (MyOwner->GetRootComponent() == this)
		{
			MyOwner->SetRootComponent(nullptr);
		}
	}
	OnComponentDestroyed(false);
	MarkPendingKill();
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	if (PrimaryComponentTick.bCanEverTick && !IsTemplate())
	{
		PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	}
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)DeltaTime;
	(void)TickType;
	(void)ThisTickFunction;
}

void UActorComponent::RegisterAllComponentTickFunctions(bool bRegister)
{
	RegisterComponentTickFunctions(bRegister);
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
	if (!bRegister)
	{
		PrimaryComponentTick.UnRegisterTickFunction();
		return;
	}
	if (!PrimaryComponentTick.bCanEverTick || IsTemplate() || PrimaryComponentTick.IsTickFunctionRegistered())
	{
		return;
	}
	AActor* Owner = GetOwner();
	if (Owner != nullptr && Owner->IsTemplate())
	{
		return;
	}
	UWorld* World = GetWorld();
	// The owner's level runs the function, so the component stops ticking when that level is no
	// longer shown.
	ULevel* Level = Owner ? Owner->GetLevel() : (World ? World->PersistentLevel : nullptr);
	if (Level != nullptr)
	{
		PrimaryComponentTick.Target = this;
		// With bStartWithTickEnabled false, an earlier SetComponentTickEnabled(true) gives false
		// || true, so the request survives registration.
		PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled ||
												   PrimaryComponentTick.IsTickFunctionEnabled());
		PrimaryComponentTick.RegisterTickFunction(Level);
	}
}

void UActorComponent::BeginPlay()
{
	checkf(bRegistered, TEXT("%s begins play without being registered"), *GetFullName());
	checkf(!bHasBegunPlay, TEXT("%s begins play twice"), *GetFullName());
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
	checkf(bHasBegunPlay, TEXT("%s ends play without having begun"), *GetFullName());
	bHasBegunPlay = false;
}

void UActorComponent::OnComponentCreated()
{
	bHasBeenCreated = true;
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	(void)bDestroyingHierarchy;
	bHasBeenCreated = false;
}

// The collector may reach a component that DestroyComponent was not called on, so the teardown is
// done here as well. After DestroyComponent the flags are already down and the guarded steps are
// skipped.
void UActorComponent::BeginDestroy()
{
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	RegisterAllComponentTickFunctions(false);
	ExecuteUnregisterEvents();
	if (bHasBeenCreated)
	{
		OnComponentDestroyed(true);
	}
	WorldPrivate = nullptr;
	if (AActor* MyOwner = GetOwner())
	{
		MyOwner->RemoveOwnedComponent(this);
		MyOwner->RemoveInstanceComponent(this);
	}
	Super::BeginDestroy();
}
