/*
 * Runs an actor and its set of owned components through spawning, play and destruction, and
 * answers questions about place and bounds from the root and the primitive components.
 * PostSpawnInitialize drives a spawned actor: components register, the actor is initialised, then
 * BeginPlay starts its ticks and its components. RouteEndPlay and BeginDestroy undo this, guided
 * by bActorInitialized and ActorHasBegunPlay. Hooks may add or destroy components or the actor
 * itself, so loops walk copies of the owned set and pending kill is tested again between steps.
 * The player controller adds itself to its world's list and holds its view target weakly.
 */
#include "GameFramework/Actor.h"

#include "CoreGlobals.h"
#include "Camera/CameraActor.h"
#include "Components/ChildActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"

DEFINE_LOG_CATEGORY_STATIC(LogActor, Log, All);

STANDIN_IMPLEMENT_CLASS(AActor, UObject, 0x20900080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(AStaticMeshActor, AActor, 0x20900080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(ACameraActor, AActor, 0x20900080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(AController, AActor, 0x20900281u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(APlayerController, AController, 0x20900280u, "/Script/Engine",
						Z_Construct_UPackage__Script_Engine)

// AActor

AActor::AActor(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer), bHidden(false)
{
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// A component owned by another actor is refused and the old root stays. Null is accepted,
	// which is how a destroyed root detaches itself.
	if (NewRootComponent == nullptr || NewRootComponent->GetOwner() == this)
	{
		RootComponent = NewRootComponent;
		return true;
	}
	return false;
}

FTransform AActor::GetTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector(0.f, 0.f, 0.f);
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator(0.f, 0.f, 0.f);
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
}

FVector AActor::GetActorForwardVector() const
{
	// Without a root the three direction getters return the axes of an unrotated actor: X forward,
	// Y right, Z up.
	return RootComponent ? RootComponent->GetForwardVector() : FVector(1.f, 0.f, 0.f);
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector(0.f, 1.f, 0.f);
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector(0.f, 0.f, 1.f);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
							  ETeleportType Teleport)
{
	if (RootComponent)
	{
		// Passing the root's current rotation back in makes this a pure move.
		return RootComponent->SetWorldLocationAndRotation(NewLocation, RootComponent->GetComponentRotation(), bSweep,
														  OutSweepHitResult, Teleport);
	}
	// The caller's result is reset even though nothing moved, so values from an earlier call do
	// not linger in it.
	if (OutSweepHitResult != nullptr)
	{
		*OutSweepHitResult = FHitResult();
	}
	return false;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
										 FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		return RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult,
														  Teleport);
	}
	if (OutSweepHitResult != nullptr)
	{
		*OutSweepHitResult = FHitResult();
	}
	return false;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	checkf(IsInGameThread(), TEXT("Actors are shown and hidden on the game thread only (%s)"), *GetPathName());
	// Just the flag changes; components are not told, so code that shows them has to look at
	// bHidden.
	bHidden = bNewHidden;
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding) const
{
	// The box starts invalid, and adding to an invalid box takes over the other box whole.
	// Starting from a zero box instead would stretch the result to the world origin.
	FBox Box(ForceInit);
	for (UActorComponent* Component : OwnedComponents)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		if (Primitive && Primitive->IsRegistered() && (bNonColliding || Primitive->IsCollisionEnabled()))
		{
			Box += Primitive->CalcBounds(Primitive->GetComponentTransform()).GetBox();
		}
	}
	return Box;
}

FBox AActor::CalculateComponentsBoundingBoxInLocalSpace(bool bNonColliding) const
{
	FBox Box(ForceInit);
	const FTransform ActorToWorld = GetTransform();
	for (UActorComponent* Component : OwnedComponents)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		if (Primitive && Primitive->IsRegistered() && (bNonColliding || Primitive->IsCollisionEnabled()))
		{
			// Each component is measured directly in the actor's frame, because turning the
			// finished world box back would give a looser box for a rotated actor. For an
			// unrotated, unscaled actor at X = 100 and a component at X = 130, the relative
			// transform has X = 30.
			const FTransform ComponentToActor = Primitive->GetComponentTransform().GetRelativeTransform(ActorToWorld);
			Box += Primitive->CalcBounds(ComponentToActor).GetBox();
		}
	}
	return Box;
}

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent) const
{
	// The two flags have opposite senses, hence the negation: asking for colliding components only
	// passes bNonColliding as false. A box from 0 to 10 on an axis gives origin 5 and extent 5.
	const FBox Bounds = GetComponentsBoundingBox(!bOnlyCollidingComponents);
	Bounds.GetCenterAndExtents(Origin, BoxExtent);
}

UActorComponent* AActor::GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass;
	if (Class == nullptr)
	{
		return nullptr;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component != nullptr && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::CollectComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors) const
{
	// Child actors are set aside and visited after the loop, so this actor's own components all
	// come before theirs. The recursion passes true, so children of children follow in the same
	// way.
	TArray<AActor*> ChildActors;
	for (UActorComponent* Component : OwnedComponents)
	{
		OutComponents.Add(Component);
		if (bIncludeFromChildActors)
		{
			if (UChildActorComponent* ChildActorComponent = Cast<UChildActorComponent>(Component))
			{
				if (AActor* ChildActor = ChildActorComponent->GetChildActor())
				{
					ChildActors.Add(ChildActor);
				}
			}
		}
	}
	for (AActor* ChildActor : ChildActors)
	{
		ChildActor->CollectComponents(OutComponents, true);
	}
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Add(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	Component->CreationMethod = EComponentCreationMethod::Instance;
	// Adding the same component twice leaves one entry.
	InstanceComponents.AddUnique(Component);
}

void AActor::RemoveInstanceComponent(UActorComponent* Component)
{
	InstanceComponents.Remove(Component);
}

void AActor::ClearInstanceComponents(bool bDestroyComponents)
{
	// DestroyComponent calls RemoveInstanceComponent on its owner, which would change the array
	// during the walk; the loop therefore uses a copy and the member is emptied first.
	const TArray<UActorComponent*> Components = InstanceComponents;
	InstanceComponents.Empty();
	if (bDestroyComponents)
	{
		for (UActorComponent* Component : Components)
		{
			Component->DestroyComponent();
		}
	}
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		return;
	}
	// The root first, so that attached components find it registered.
	if (RootComponent && !RootComponent->IsRegistered() && !RootComponent->IsPendingKill())
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	// Registering runs OnRegister, which may add or remove components, so the loop walks a copy of
	// the set. Contains is tested before the pointer is used, to pass over a component that an
	// earlier one removed.
	for (UActorComponent* Component : OwnedComponents.Array())
	{
		if (OwnedComponents.Contains(Component) && !Component->IsRegistered() && !Component->IsPendingKill())
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents(bool bForReregister)
{
	(void)bForReregister;
	for (UActorComponent* Component : OwnedComponents.Array())
	{
		if (Component->IsRegistered())
		{
			Component->UnregisterComponent();
		}
	}
}

// Flags the components without ending their play or unregistering them, so both must have happened
// before. They also stay in the owned set, unlike after DestroyComponent.
void AActor::MarkComponentsAsPendingKill()
{
	for (UActorComponent* Component : OwnedComponents.Array())
	{
		if (!Component->IsPendingKill())
		{
			Component->OnComponentDestroyed(true);
			Component->MarkPendingKill();
		}
	}
}

void AActor::PostActorCreated() {}

void AActor::PreInitializeComponents() {}

void AActor::PostInitializeComponents()
{
	// RouteEndPlay skips EndPlay while this flag is down, and PostSpawnInitialize checks it, so
	// overrides must call Super.
	bActorInitialized = true;
}

void AActor::PostSpawnInitialize(const FVector& Location, const FRotator& Rotation, const FVector* Scale,
								 AActor* InOwner)
{
	UWorld* World = GetWorld();
	checkf(World != nullptr, TEXT("%s is spawned outside a world"), *GetFullName());
	if (RootComponent)
	{
		// Written before the components register, so that they register at the spawn place and not
		// at the class's default one. A null Scale keeps the root's own scale.
		RootComponent->RelativeLocation = Location;
		RootComponent->RelativeRotation = Rotation;
		if (Scale != nullptr)
		{
			RootComponent->RelativeScale3D = *Scale;
		}
	}
	SetOwner(InOwner);
	RegisterAllComponents();
	PostActorCreated();
	// PostActorCreated may have destroyed the actor, so pending kill is tested here and once more
	// before play begins. In a world whose actors are not initialised yet, this step is left for
	// later.
	if (World->AreActorsInitialized() && !IsPendingKill())
	{
		PreInitializeComponents();
		PostInitializeComponents();
		// An actor destroyed during initialisation passes, because RouteEndPlay has lowered
		// bActorInitialized again.
		checkf(bActorInitialized || IsPendingKill(),
			   TEXT("%s failed to route PostInitializeComponents. Call Super::PostInitializeComponents() in %s."),
			   *GetFullName(), *GetClass()->GetName());
	}
	if (World->HasBegunPlay() && !IsPendingKill())
	{
		DispatchBeginPlay();
	}
}

void AActor::DispatchBeginPlay()
{
	UWorld* World = (!HasActorBegunPlay() && !IsPendingKill()) ? GetWorld() : nullptr;
	if (World != nullptr)
	{
		BeginPlay();
	}
}

void AActor::BeginPlay()
{
	ensureMsgf(ActorHasBegunPlay == EActorBeginPlayState::HasNotBegunPlay, TEXT("%s begins play twice"),
			   *GetPathName());
	// The actor's function registers ahead of its components' and so runs before them within a
	// frame. Components are left out here because the loop registers each one just before its
	// BeginPlay.
	RegisterAllActorTickFunctions(true, false);
	// HasActorBegunPlay stays false until the loop is done, so a component asking its owner from
	// BeginPlay sees an actor not yet in play.
	ActorHasBegunPlay = EActorBeginPlayState::BeginningPlay;
	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		// UActorComponent::BeginPlay stops the program for a component that is unregistered or has
		// begun already, so both are passed over. One that registers after this actor has begun
		// play starts in RegisterComponentWithWorld.
		if (Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->RegisterAllComponentTickFunctions(true);
			Component->BeginPlay();
		}
	}
	ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
}

// Ends play for the actor and its components but leaves tick functions registered. Those go with
// UnregisterComponent and RegisterActorTickFunctions(false).
void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (ActorHasBegunPlay != EActorBeginPlayState::HasBegunPlay)
	{
		return;
	}
	// Lowered before the components are told, so a nested EndPlay returns at once, and the actor
	// can begin play again later.
	ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		if (Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (bActorInitialized)
	{
		UWorld* World = GetWorld();
		if (World != nullptr && World->HasBegunPlay())
		{
			EndPlay(EndPlayReason);
		}
	}
	// Cleared even when play had not begun, so a second call does nothing.
	bActorInitialized = false;
}

void AActor::Destroyed()
{
	// An override that leaves out Super would skip the end of play.
	RouteEndPlay(EEndPlayReason::Destroyed);
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (!IsPendingKill())
	{
		if (UWorld* World = GetWorld())
		{
			World->DestroyActor(this, bNetForce, bShouldModifyLevel);
		}
		else
		{
			UE_LOG(LogActor, Warning, TEXT("Destroying %s, which is in no world."), *GetFullName());
			// Without a world the actor is just flagged: Destroyed is not called here, and its
			// components unregister in BeginDestroy.
			MarkPendingKill();
		}
	}
	// Also true for an actor that was flagged before the call; false means that the world left it
	// alive.
	return IsPendingKill();
}

void AActor::Tick(float DeltaSeconds)
{
	(void)DeltaSeconds;
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	Tick(DeltaTime);
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	if (PrimaryActorTick.bCanEverTick && !IsTemplate())
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

void AActor::RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents)
{
	RegisterActorTickFunctions(bRegister);
	if (bDoComponents)
	{
		// A copy, since the virtual registration call may change the owned set.
		for (UActorComponent* Component : OwnedComponents.Array())
		{
			Component->RegisterAllComponentTickFunctions(bRegister);
		}
	}
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
	if (!bRegister)
	{
		PrimaryActorTick.UnRegisterTickFunction();
		return;
	}
	ULevel* Level = GetLevel();
	if (PrimaryActorTick.bCanEverTick && !IsTemplate() && !PrimaryActorTick.IsTickFunctionRegistered() && Level)
	{
		PrimaryActorTick.Target = this;
		// bStartWithTickEnabled wins over an earlier SetActorTickEnabled(false): true || false
		// enables the function. An actor that should start without ticking needs
		// bStartWithTickEnabled false.
		PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled ||
											   PrimaryActorTick.IsTickFunctionEnabled());
		PrimaryActorTick.RegisterTickFunction(Level);
	}
}

ULevel* AActor::GetLevel() const
{
	// The level is found through the outer chain, so an actor must be created inside its level to
	// have a level or a world.
	return GetTypedOuter<ULevel>();
}

UWorld* AActor::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return nullptr;
	}
	UObject* Outer = GetOuter();
	// A level may be collected together with its actors; its world is not asked for once the outer
	// is on its way out.
	if (Outer == nullptr || Outer->HasAnyFlags(RF_BeginDestroyed) || Outer->IsUnreachable())
	{
		return nullptr;
	}
	ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld : nullptr;
}

void AActor::BeginDestroy()
{
	// Unregisters whatever is still registered, for actors collected without Destroy.
	ULevel* OwnerLevel = GetLevel();
	UnregisterAllComponents();
	RegisterActorTickFunctions(false);
	// A level that survives must drop its pointer before the actor is freed; one being collected
	// too is left alone.
	if (OwnerLevel != nullptr && !OwnerLevel->IsUnreachable())
	{
		OwnerLevel->Actors.Remove(this);
	}
	Super::BeginDestroy();
}

// The engine's actor classes

AStaticMeshActor::AStaticMeshActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
	StaticMeshComponent->Mobility = EComponentMobility::Static;
	// Assigned directly: the component was created inside this actor, so the ownership test of
	// SetRootComponent would hold anyway.
	RootComponent = StaticMeshComponent;
}

ACameraActor::ACameraActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	RootComponent = CameraComponent;
}

AController::AController(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : AController(ObjectInitializer) {}

void APlayerController::PostInitializeComponents()
{
	// Super comes first, so the controller already counts as initialised when the world lists it.
	// The pending kill test keeps a destroyed one off the list.
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		if (!IsPendingKill())
		{
			World->AddController(this);
		}
	}
}

void APlayerController::Destroyed()
{
	// Leaves the list before Super ends play, so code run from EndPlay no longer finds this
	// controller among the world's players.
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::Destroyed();
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	checkf(IsInGameThread(), TEXT("View targets are set on the game thread only"));
	checkf(TransitionParams.BlendTime <= 0.f,
		   TEXT("Blending between view targets is not part of the engine stand-in (blend time %f)"),
		   TransitionParams.BlendTime);
	LastTransitionParams = TransitionParams;
	// Counts calls, not changes: setting the same target twice adds 2.
	++ViewTargetChangeCount;
	ViewTarget = NewViewTarget ? NewViewTarget : this;
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime,
											   EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
	FViewTargetTransitionParams TransitionParams;
	TransitionParams.BlendTime = BlendTime;
	TransitionParams.BlendFunction = BlendFunc;
	TransitionParams.BlendExp = BlendExp;
	TransitionParams.bLockOutgoing = bLockOutgoing;
	// Both ways of setting a target meet in SetViewTarget, so its blend check applies here as
	// well: the default time of 0 passes, 0.5 stops the program.
	SetViewTarget(NewViewTarget, TransitionParams);
}

AActor* APlayerController::GetViewTarget() const
{
	// The weak pointer gives null before the first SetViewTarget and once the target is flagged
	// for destruction, and the controller then stands in for it.
	AActor* Target = ViewTarget.Get();
	return Target ? Target : const_cast<APlayerController*>(this);
}
