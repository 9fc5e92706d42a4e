/*
 * Places components in a tree of transforms, moves them, tells listeners about the moves, and lets
 * a component own a spawned actor. Only the relative location, rotation and scale are stored;
 * world transforms are worked out on demand through AttachParent, so moving a parent needs no
 * writes to its children. AttachParent and the parent's AttachChildren describe the same link and
 * must change together. A child actor component spawns its actor on registration and destroys it
 * when it is replaced or the component goes.
 */
#include "Camera/CameraComponent.h"
#include "CoreGlobals.h"
#include "Components/ChildActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogSceneComponent, Log, All);

STANDIN_IMPLEMENT_CLASS(USceneComponent, UActorComponent, 0x20B00080u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UPrimitiveComponent, USceneComponent, 0x20B00081u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UStaticMeshComponent, UPrimitiveComponent, 0x20B00080u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UCameraComponent, USceneComponent, 0x20B00080u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UChildActorComponent, USceneComponent, 0x20B00080u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)

// USceneComponent

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer)
	: UActorComponent(ObjectInitializer), RelativeLocation(0.f, 0.f, 0.f), RelativeRotation(0.f, 0.f, 0.f),
	  RelativeScale3D(1.f, 1.f, 1.f), Mobility(EComponentMobility::Movable)
{
}

// Recurses up the parent chain to the root, applying the relative transform first and the parent's
// after it. Under an unrotated, unscaled parent at (100, 0, 0), a child at (10, 0, 0) ends up at
// (110, 0, 0).
FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative = GetRelativeTransform();
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

FRotator USceneComponent::GetComponentRotation() const
{
	// A root keeps the rotator it was given.
	return AttachParent ? GetComponentTransform().Rotator() : RelativeRotation;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	(void)InSocketName;
	checkf(!IsRegistered(), TEXT("SetupAttachment of %s after registration"), *GetFullName());
	// The old link goes first, so the component is never listed under two parents. A null InParent
	// just detaches. The relative values stay as they are and are read against the new parent.
	DetachFromParent();
	if (InParent != nullptr)
	{
		AttachParent = InParent;
		InParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
										FName SocketName)
{
	(void)SocketName;
	checkf(Parent != nullptr, TEXT("AttachToComponent of %s to no parent"), *GetFullName());
	// The walk starts at Parent itself, so attaching a component to itself is refused too. A loop
	// in the chain would make GetComponentTransform recurse without end.
	for (const USceneComponent* Ancestor = Parent; Ancestor; Ancestor = Ancestor->AttachParent)
	{
		if (Ancestor == this)
		{
			UE_LOG(LogSceneComponent, Warning, TEXT("Cannot attach %s to its own descendant %s."), *GetName(),
				   *Parent->GetName());
			return false;
		}
	}
	// Read before detaching, because it depends on the old parent.
	const FTransform World = GetComponentTransform();
	DetachFromParent();
	AttachParent = Parent;
	Parent->AttachChildren.AddUnique(this);
	// The relative values are recomputed so that the component stays where it is: at world X 110
	// under a plain parent at X 100, relative X becomes 10. Without the flag they are kept, and
	// the component moves along with its new parent.
	if (AttachmentRules.bKeepWorldTransform)
	{
		const FTransform Relative = World.GetRelativeTransform(Parent->GetComponentTransform());
		RelativeLocation = Relative.GetLocation();
		RelativeRotation = Relative.Rotator();
		RelativeScale3D = Relative.GetScale3D();
	}
	return true;
}

void USceneComponent::DetachFromParent()
{
	if (AttachParent != nullptr)
	{
		AttachParent->AttachChildren.Remove(this);
		AttachParent = nullptr;
	}
}

bool USceneComponent::CheckStaticMobilityAndWarn() const
{
	// A move is refused only for a registered, non-movable component in an initialized game world.
	// Before registration, or in other kinds of world, such a component can still be placed.
	if (Mobility != EComponentMobility::Movable && IsRegistered())
	{
		UWorld* World = GetWorld();
		if (World != nullptr && World->IsGameWorld() && World->bIsWorldInitialized)
		{
			AActor* Owner = GetOwner();
			UE_LOG(LogSceneComponent, Warning, TEXT("Mobility of %s : %s has to be 'Movable' if you'd like to move."),
				   Owner ? *Owner->GetName() : TEXT("None"), *GetName());
			return false;
		}
	}
	return true;
}

bool USceneComponent::InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	if (AttachParent == nullptr)
	{
		RelativeLocation = NewLocation;
		RelativeRotation = NewRotation;
		return true;
	}
	// The current world scale goes in so that the conversion to the parent's space is complete,
	// but only location and rotation are written back and RelativeScale3D stays untouched.
	const FTransform World(NewRotation, NewLocation, GetComponentScale());
	const FTransform Relative = World.GetRelativeTransform(AttachParent->GetComponentTransform());
	RelativeLocation = Relative.GetLocation();
	RelativeRotation = Relative.Rotator();
	return true;
}

bool USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
												  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	checkf(IsInGameThread(), TEXT("Components are moved on the game thread only (%s)"), *GetPathName());
	checkf(!bSweep, TEXT("Sweeping moves are not part of the engine stand-in"));
	if (OutSweepHitResult != nullptr)
	{
		*OutSweepHitResult = FHitResult();
	}
	if (!CheckStaticMobilityAndWarn())
	{
		return false;
	}
	InternalSetWorldLocationAndRotation(NewLocation, NewRotation);
	BroadcastTransformUpdated(EUpdateTransformFlags::None, Teleport);
	return true;
}

void USceneComponent::BroadcastTransformUpdated(EUpdateTransformFlags Flags, ETeleportType Teleport)
{
	// Listeners run after the new values are stored, so they can read the new transform. This
	// component's listeners come first, then the children's, which receive PropagateFromParent to
	// tell an inherited move from a direct one.
	TransformUpdated.Broadcast(this, Flags, Teleport);
	if (AttachChildren.Num() == 0)
	{
		return;
	}
	// A copy: a binding may detach or destroy what hangs below.
	const TArray<USceneComponent*> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		if (Child != nullptr && !Child->IsPendingKill())
		{
			Child->BroadcastTransformUpdated(EUpdateTransformFlags::PropagateFromParent, Teleport);
		}
	}
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit,
									EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
	(void)MoveFlags;
	// Delta is an offset in world space, while NewRotation replaces the world rotation instead of
	// being added to it.
	return SetWorldLocationAndRotation(GetComponentLocation() + Delta, NewRotation, bSweep, OutHit, Teleport);
}

void USceneComponent::SetMobility(EComponentMobility::Type NewMobility)
{
	if (NewMobility == Mobility)
	{
		return;
	}
	// Registered components are registered again around the change, as the engine does.
	const bool bWasRegistered = IsRegistered();
	if (bWasRegistered)
	{
		ExecuteUnregisterEvents();
	}
	Mobility = NewMobility;
	// Only Movable spreads to the children. The spread stops at a child that is already movable,
	// since its call returns early.
	if (NewMobility == EComponentMobility::Movable)
	{
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->SetMobility(EComponentMobility::Movable);
		}
	}
	if (bWasRegistered)
	{
		ExecuteRegisterEvents();
	}
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// A plain scene component has no size, so its bounds are a single point at its location.
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(0.f, 0.f, 0.f), 0.f);
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	DetachFromParent();
	// Uses a copy because each DetachFromParent removes an entry from AttachChildren. The children
	// become roots and keep their relative values, which then count as world values.
	for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
	{
		Child->DetachFromParent();
	}
	Super::OnComponentDestroyed(bDestroyingHierarchy);
}

// UPrimitiveComponent and UStaticMeshComponent

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer)
	: USceneComponent(ObjectInitializer), CollisionEnabled(ECollisionEnabled::QueryAndPhysics)
{
}

UStaticMeshComponent::UStaticMeshComponent(const FObjectInitializer& ObjectInitializer)
	: UPrimitiveComponent(ObjectInitializer), MeshBox(ForceInit)
{
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Until a valid box is set, the mesh falls back to the point bounds of its base class.
	return MeshBox.IsValid ? FBoxSphereBounds(MeshBox).TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}

// UCameraComponent

UCameraComponent::UCameraComponent(const FObjectInitializer& ObjectInitializer)
	: USceneComponent(ObjectInitializer), FieldOfView(90.f)
{
}

void UCameraComponent::SetFieldOfView(float InFieldOfView)
{
	checkf(IsInGameThread(), TEXT("Cameras are changed on the game thread only (%s)"), *GetPathName());
	FieldOfView = InFieldOfView;
}

// UChildActorComponent

UChildActorComponent::UChildActorComponent(const FObjectInitializer& ObjectInitializer)
	: USceneComponent(ObjectInitializer)
{
}

void UChildActorComponent::SetChildActorClass(TSubclassOf<AActor> InClass)
{
	ChildActorClass = InClass;
	// Before registration the class is only stored, and OnRegister does the spawning.
	if (IsRegistered())
	{
		CreateChildActor();
	}
}

void UChildActorComponent::OnRegister()
{
	Super::OnRegister();
	// Registration can happen more than once, for example around SetMobility, so an existing child
	// actor is kept instead of being spawned anew.
	if (ChildActor == nullptr && *ChildActorClass != nullptr)
	{
		CreateChildActor();
	}
}

void UChildActorComponent::CreateChildActor()
{
	// The previous actor goes first, even if nothing can be spawned afterwards, so setting a null
	// class on a registered component simply removes its actor.
	DestroyChildActor();
	UClass* Class = *ChildActorClass;
	AActor* MyOwner = GetOwner();
	UWorld* World = GetWorld();
	if (Class == nullptr || MyOwner == nullptr || World == nullptr || IsTemplate())
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Owner = MyOwner;
	// The child goes into its owner's level, not the world's current one, so both leave the world
	// together when that level is removed.
	Params.OverrideLevel = MyOwner->GetLevel();
	const FTransform Transform = GetComponentTransform();
	ChildActor = World->SpawnActor(Class, &Transform, Params);
	if (ChildActor != nullptr && ChildActor->GetRootComponent() != nullptr)
	{
		// The actor was spawned at this component's world transform, so that must be kept. Keeping
		// the relative values would apply the offset twice: with a plain component at X 50, the
		// child would land at X 100.
		ChildActor->GetRootComponent()->AttachToComponent(this, FAttachmentTransformRules::KeepWorldTransform);
	}
}

void UChildActorComponent::DestroyChildActor()
{
	// At a purge the child actor may be going already.
	if (ChildActor != nullptr && !ChildActor->IsPendingKillOrUnreachable() &&
		!ChildActor->HasAnyFlags(RF_BeginDestroyed))
	{
		ChildActor->Destroy();
	}
	ChildActor = nullptr;
}

void UChildActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// The base call detaches everything attached here, including the child actor's root, before
	// the actor itself is destroyed.
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	DestroyChildActor();
}
