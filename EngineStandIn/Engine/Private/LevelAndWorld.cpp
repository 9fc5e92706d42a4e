/*
 * Keeps the actors, levels and tick functions of a world and drives them through their life:
 * creation, initialization, begin play, ticking, end play and cleanup. A world holds a list of
 * levels, and each level holds its actors and tick functions; spawning adds to a level and
 * destroying removes from it. InitializeActorsForPlay and BeginPlay each leave a flag that
 * AddToWorld reads, so that a level added late is brought to the same stage. Loops that call into
 * actors run over copies of the lists, since those calls can change them. Garbage is collected
 * only at the end of Tick.
 */
#include "CoreGlobals.h"
#include "Engine/Level.h"
#include "Engine/World.h"

#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogSpawn, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All);

STANDIN_IMPLEMENT_CLASS(ULevel, UObject, 0x20100080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UWorld, UObject, 0x20100080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)

// ULevel

ULevel::ULevel(const FObjectInitializer& ObjectInitializer)
	: UObject(ObjectInitializer), bIsVisible(false), bIsBeingRemoved(false)
{
}

bool ULevel::IsPersistentLevel() const
{
	return OwningWorld != nullptr && OwningWorld->PersistentLevel == this;
}

void ULevel::UpdateLevelComponents(bool bRerunConstructionScripts)
{
	(void)bRerunConstructionScripts;
	// The copy matters: registering a child actor component can spawn an actor into this same
	// level, which appends to Actors during the loop.
	for (AActor* Actor : TArray<AActor*>(Actors))
	{
		if (Actor != nullptr && !Actor->IsPendingKill())
		{
			Actor->RegisterAllComponents();
		}
	}
}

void ULevel::ClearLevelComponents()
{
	for (AActor* Actor : TArray<AActor*>(Actors))
	{
		if (Actor != nullptr)
		{
			Actor->UnregisterAllComponents();
		}
	}
}

void ULevel::AddTickFunction(FTickFunction* TickFunction)
{
	TickFunctions.Add(TickFunction);
}

void ULevel::RemoveTickFunction(FTickFunction* TickFunction)
{
	TickFunctions.Remove(TickFunction);
}

void ULevel::RunTickFunctions(float DeltaSeconds, ELevelTick TickType)
{
	// Functions registered during the frame run from the next one; removed ones no more.
	const TArray<FTickFunction*> Snapshot = TickFunctions;
	for (FTickFunction* TickFunction : Snapshot)
	{
		// Membership is tested before the pointer is used, so a function that an earlier one
		// removed during this frame is not dereferenced, even if its owner is gone.
		if (TickFunctions.Contains(TickFunction) && TickFunction->IsTickFunctionEnabled())
		{
			TickFunction->ExecuteTick(DeltaSeconds, TickType);
		}
	}
}

void ULevel::BeginDestroy()
{
	// Clears the back pointers so that no registered tick function is left pointing at a level
	// that is being destroyed.
	for (FTickFunction* TickFunction : TickFunctions)
	{
		TickFunction->RegisteredLevel = nullptr;
	}
	TickFunctions.Empty();
	Super::BeginDestroy();
}

// UWorld

UWorld::UWorld(const FObjectInitializer& ObjectInitializer)
	: UObject(ObjectInitializer), WorldType(EWorldType::None), bIsWorldInitialized(false)
{
}

UWorld* UWorld::CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName,
							UPackage* InWorldPackage, bool bAddToRoot)
{
	(void)bInformEngineOfWorld;
	UPackage* WorldPackage = InWorldPackage;
	if (WorldPackage == nullptr)
	{
		// Worlds created without a package get numbered ones, /Temp/Untitled_0 and then
		// /Temp/Untitled_1, so that they do not share a package.
		static int32 UntitledCount = 0;
		WorldPackage = CreatePackage(nullptr, *FString::Printf(TEXT("/Temp/Untitled_%d"), UntitledCount++));
	}
	UWorld* NewWorld = NewObject<UWorld>(WorldPackage, WorldName.IsNone() ? FName(TEXT("Untitled")) : WorldName);
	NewWorld->WorldType = InWorldType;
	ULevel* Level = NewObject<ULevel>(NewWorld, FName(TEXT("PersistentLevel")));
	Level->OwningWorld = NewWorld;
	Level->bIsVisible = true;
	NewWorld->PersistentLevel = Level;
	NewWorld->CurrentLevel = Level;
	NewWorld->Levels.Add(Level);
	NewWorld->InitWorld();
	// A world that is not rooted must be referenced in some other way, or the next garbage
	// collection may take it.
	if (bAddToRoot)
	{
		NewWorld->AddToRoot();
	}
	return NewWorld;
}

void UWorld::InitWorld()
{
	bIsWorldInitialized = true;
}

bool UWorld::SetCurrentLevel(ULevel* InLevel)
{
	if (CurrentLevel == InLevel)
	{
		return false;
	}
	CurrentLevel = InLevel;
	return true;
}

// Adding a level that is already in the list changes nothing. Otherwise its components are
// registered first, and only then are its actors initialized and started.
void UWorld::AddToWorld(ULevel* Level, const FTransform& LevelTransform, bool bConsiderTimeLimit)
{
	(void)LevelTransform;
	(void)bConsiderTimeLimit;
	checkf(Level != nullptr, TEXT("AddToWorld needs a level"));
	if (Levels.Contains(Level))
	{
		return;
	}
	Level->OwningWorld = this;
	Level->bIsVisible = true;
	Level->bIsBeingRemoved = false;
	Levels.Add(Level);
	Level->UpdateLevelComponents(false);
	for (AActor* Actor : TArray<AActor*>(Level->Actors))
	{
		if (Actor == nullptr || Actor->IsPendingKill())
		{
			continue;
		}
		// Actors catch up with the stages the world has already passed. Before
		// InitializeActorsForPlay and BeginPlay have run, both steps are left to those methods.
		if (bActorsInitialized && !Actor->IsActorInitialized())
		{
			Actor->PreInitializeComponents();
			Actor->PostInitializeComponents();
		}
		if (bBegunPlay)
		{
			Actor->DispatchBeginPlay();
		}
	}
}

void UWorld::RemoveFromWorld(ULevel* Level, bool bAllowIncrementalRemoval)
{
	(void)bAllowIncrementalRemoval;
	checkf(Level != nullptr && Level != PersistentLevel,
		   TEXT("Only a level other than the persistent one leaves the world"));
	if (!Levels.Contains(Level))
	{
		return;
	}
	// While this flag is up, Tick and actor iterators limited to active levels pass over the
	// level, even though it is still in the list when the end-play handlers run.
	Level->bIsBeingRemoved = true;
	for (AActor* Actor : TArray<AActor*>(Level->Actors))
	{
		if (Actor != nullptr)
		{
			Actor->RouteEndPlay(EEndPlayReason::RemovedFromWorld);
		}
	}
	Level->ClearLevelComponents();
	Levels.Remove(Level);
	Level->bIsVisible = false;
	Level->bIsBeingRemoved = false;
	// SpawnActor uses CurrentLevel by default, so it must not keep naming a level that has left
	// the world.
	if (CurrentLevel == Level)
	{
		CurrentLevel = PersistentLevel;
	}
}

bool UWorld::IsGameWorld() const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview;
}

void UWorld::ForceGarbageCollection(bool bFullPurge)
{
	// Only records the request, and Tick does the collecting once the levels have ticked. The
	// purge flag is combined with its old value, so a later call with false cannot weaken an
	// earlier request for a full purge.
	bGarbageCollectionRequested = true;
	bFullPurgeRequested = bFullPurgeRequested || bFullPurge;
}

// Bad arguments such as a missing, non-actor or abstract class are logged and give null, as does a
// name already taken in the target level. Callers must therefore test the result.
AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation,
						   const FActorSpawnParameters& SpawnParameters)
{
	checkf(IsInGameThread(), TEXT("Actors are spawned on the game thread"));
	checkf(SpawnParameters.Template == nullptr, TEXT("Spawning from a template is not part of the engine stand-in"));
	checkf(!SpawnParameters.bDeferConstruction, TEXT("Deferred construction is not part of the engine stand-in"));
	if (Class == nullptr)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because no class was specified"));
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because %s is not an actor class"), *Class->GetName());
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because class %s is abstract"), *Class->GetName());
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : CurrentLevel;
	if (Level == nullptr)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because the world %s has no current level"), *GetName());
		return nullptr;
	}
	if (!SpawnParameters.Name.IsNone() && StaticFindObjectFast(nullptr, Level, SpawnParameters.Name) != nullptr)
	{
		UE_LOG(LogSpawn, Error, TEXT("An actor of name '%s' already exists in level '%s'."),
			   *SpawnParameters.Name.ToString(), *Level->GetFullName());
		return nullptr;
	}
	AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
	// The actor joins the level before it is initialized, so if its own startup code destroys it,
	// DestroyActor finds the entry to remove. In that case the final test returns null instead of
	// a dead actor.
	Level->Actors.Add(Actor);
	const FVector SpawnLocation = Location ? *Location : FVector(0.f, 0.f, 0.f);
	const FRotator SpawnRotation = Rotation ? *Rotation : FRotator(0.f, 0.f, 0.f);
	Actor->PostSpawnInitialize(SpawnLocation, SpawnRotation, nullptr, SpawnParameters.Owner);
	return Actor->IsPendingKill() ? nullptr : Actor;
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	const FTransform SpawnTransform = Transform ? *Transform : FTransform::Identity;
	const FVector Location = SpawnTransform.GetLocation();
	const FRotator Rotation = SpawnTransform.Rotator();
	AActor* Actor = SpawnActor(Class, &Location, &Rotation, SpawnParameters);
	if (Actor != nullptr && Actor->GetRootComponent() != nullptr)
	{
		// The overload called above takes only a location and a rotation, so the scale is written
		// to the root component afterwards. A null Transform means identity, which sets the scale
		// to 1 on each axis.
		Actor->GetRootComponent()->RelativeScale3D = SpawnTransform.GetScale3D();
	}
	return Actor;
}

bool UWorld::DestroyActor(AActor* ThisActor, bool bNetForce, bool bShouldModifyLevel)
{
	(void)bNetForce;
	(void)bShouldModifyLevel;
	checkf(ThisActor != nullptr && ThisActor->IsValidLowLevel(), TEXT("DestroyActor needs a live actor"));
	// Repeated calls count as success. Because bActorIsBeingDestroyed is raised before Destroyed
	// runs, a handler that destroys the same actor again returns here instead of recursing.
	if (ThisActor->IsPendingKill() || ThisActor->IsActorBeingDestroyed())
	{
		return true;
	}
	ThisActor->bActorIsBeingDestroyed = true;
	ThisActor->Destroyed();
	if (ULevel* Level = ThisActor->GetLevel())
	{
		Level->Actors.Remove(ThisActor);
	}
	ThisActor->UnregisterAllComponents();
	ThisActor->MarkPendingKill();
	ThisActor->MarkPackageDirty();
	ThisActor->MarkComponentsAsPendingKill();
	ThisActor->RegisterAllActorTickFunctions(false, true);
	return true;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	// The list holds weak pointers, so an entry whose controller is gone yields null and is passed
	// over.
	for (const TWeakObjectPtr<APlayerController>& PlayerController : PlayerControllerList)
	{
		if (APlayerController* Found = PlayerController.Get())
		{
			return Found;
		}
	}
	return nullptr;
}

void UWorld::AddController(AController* Controller)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		const TWeakObjectPtr<APlayerController> Entry(PlayerController);
		// Adding the same controller twice keeps one entry, so player indices do not shift.
		// Controllers that are not player controllers are ignored.
		if (!PlayerControllerList.Contains(Entry))
		{
			PlayerControllerList.Add(Entry);
		}
	}
}

void UWorld::RemoveController(AController* Controller)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Remove(TWeakObjectPtr<APlayerController>(PlayerController));
	}
}

void UWorld::UpdateWorldComponents(bool bRerunConstructionScripts, bool bCurrentLevelOnly)
{
	if (bCurrentLevelOnly)
	{
		if (CurrentLevel != nullptr)
		{
			CurrentLevel->UpdateLevelComponents(bRerunConstructionScripts);
		}
		return;
	}
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		Level->UpdateLevelComponents(bRerunConstructionScripts);
	}
}

void UWorld::InitializeActorsForPlay()
{
	if (bActorsInitialized)
	{
		return;
	}
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		for (AActor* Actor : TArray<AActor*>(Level->Actors))
		{
			// Actors that are already initialized are skipped, so none goes through the two
			// initialization calls twice.
			if (Actor != nullptr && !Actor->IsPendingKill() && !Actor->IsActorInitialized())
			{
				Actor->PreInitializeComponents();
				Actor->PostInitializeComponents();
				checkf(Actor->IsActorInitialized() || Actor->IsPendingKill(),
					   TEXT("%s failed to route PostInitializeComponents."), *Actor->GetFullName());
			}
		}
	}
	bActorsInitialized = true;
}

void UWorld::BeginPlay()
{
	// Raised before the loop, so a level added by a begin-play handler has its actors started by
	// AddToWorld; the copied level list below does not contain it.
	bBegunPlay = true;
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		for (AActor* Actor : TArray<AActor*>(Level->Actors))
		{
			if (Actor != nullptr)
			{
				Actor->DispatchBeginPlay();
			}
		}
	}
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	// The clock moves before the levels tick, so tick functions read the time of the current
	// frame.
	DeltaTimeSeconds = DeltaSeconds;
	TimeSeconds += DeltaSeconds;
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		// A level removed by an earlier level's tick is still in the copy, but RemoveFromWorld has
		// cleared bIsVisible, so it no longer ticks.
		if (Level->bIsVisible && !Level->bIsBeingRemoved)
		{
			Level->RunTickFunctions(DeltaSeconds, TickType);
		}
	}
	++FramesSinceGarbageCollection;
	// With an interval of 3, the third tick after the last collection collects again. An interval
	// of zero or less turns regular collection off and leaves only requested ones. Regular
	// collections are full purges.
	const bool bRegularCollection =
		GarbageCollectionIntervalFrames > 0 && FramesSinceGarbageCollection >= GarbageCollectionIntervalFrames;
	if (bGarbageCollectionRequested || bRegularCollection)
	{
		const bool bFullPurge = bFullPurgeRequested || bRegularCollection;
		// The requests are cleared before collecting, so one raised during the collection is kept
		// for the next tick. Any collection also restarts the frame count.
		bGarbageCollectionRequested = false;
		bFullPurgeRequested = false;
		FramesSinceGarbageCollection = 0;
		UE_LOG(LogWorld, Verbose, TEXT("Collecting garbage (%s)."),
			   bFullPurge ? TEXT("full purge") : TEXT("requested"));
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS, bFullPurge);
	}
}

void UWorld::CleanupWorld(EEndPlayReason::Type EndPlayReason)
{
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		for (AActor* Actor : TArray<AActor*>(Level->Actors))
		{
			if (Actor != nullptr)
			{
				Actor->RouteEndPlay(EndPlayReason);
			}
		}
	}
	// A second pass, so that every end-play handler has run before components are unregistered in
	// any level. A handler can still reach registered components of actors in other levels.
	for (ULevel* Level : TArray<ULevel*>(Levels))
	{
		Level->ClearLevelComponents();
	}
	bBegunPlay = false;
}
