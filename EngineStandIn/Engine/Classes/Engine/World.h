// UWorld: the running scene: its levels, its actors and its players.
//
// The persistent level is always part of the world; other levels join with AddToWorld and leave
// with RemoveFromWorld (their actors end play with EEndPlayReason::RemovedFromWorld and their
// components unregister). Tick runs the tick functions of the world's visible levels and then a
// requested garbage collection (ForceGarbageCollection), or the regular one every
// GarbageCollectionIntervalFrames frames. GWorld is the running world. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Math/Transform.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "UObject/StandInClassMacros.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class AController;
class APlayerController;
class ULevel;

struct FActorSpawnParameters
{
	// NAME_None makes "<ClassName>_<N>"; a name in use in the level makes the spawn fail.
	FName Name;
	// Only null: templates are not part of the stand-in.
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	// The level to spawn in instead of the current level.
	ULevel* OverrideLevel = nullptr;
	// Only false: deferred construction is not part of the stand-in.
	bool bDeferConstruction = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

// Walks a world's player controllers in the order they joined; stale entries stay in the walk.
class ENGINE_API FConstPlayerControllerIterator
{
public:
	FConstPlayerControllerIterator(const TArray<TWeakObjectPtr<APlayerController>>& InList) : List(&InList) {}
	explicit operator bool() const { return Index < List->Num(); }
	FConstPlayerControllerIterator& operator++()
	{
		++Index;
		return *this;
	}
	const TWeakObjectPtr<APlayerController>& operator*() const { return (*List)[Index]; }
	const TWeakObjectPtr<APlayerController>* operator->() const { return &(*List)[Index]; }

private:
	const TArray<TWeakObjectPtr<APlayerController>>* List;
	int32 Index = 0;
};

UCLASS()
class ENGINE_API UWorld : public UObject
{
	STANDIN_CLASS_BODY(UWorld, UObject, "/Script/Engine", ENGINE_API)

	UWorld(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	TEnumAsByte<EWorldType::Type> WorldType;
	ULevel* PersistentLevel = nullptr;
	uint8 bIsWorldInitialized : 1;

	// A world of the type in a package of its own ("/Temp/Untitled_<N>" without one), with its
	// persistent level "PersistentLevel".
	static UWorld* CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld,
							   FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr, bool bAddToRoot = true);
	void InitWorld();

	ULevel* GetCurrentLevel() const { return CurrentLevel; }
	bool SetCurrentLevel(ULevel* InLevel);
	const TArray<ULevel*>& GetLevels() const { return Levels; }
	int32 GetNumLevels() const { return Levels.Num(); }
	bool ContainsLevel(ULevel* InLevel) const { return Levels.Contains(InLevel); }
	// A level joins the world: visible, its components registered and, once the world plays, its
	// actors begun.
	void AddToWorld(ULevel* Level, const FTransform& LevelTransform = FTransform::Identity,
					bool bConsiderTimeLimit = true);
	void RemoveFromWorld(ULevel* Level, bool bAllowIncrementalRemoval = false);

	// Game, PIE and GamePreview worlds.
	bool IsGameWorld() const;
	bool HasBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return bActorsInitialized; }
	float GetTimeSeconds() const { return TimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }

	// Purges the objects flagged for destruction at the end of the next Tick.
	void ForceGarbageCollection(bool bFullPurge = false);

	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T> T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters),
							  ECastCheckedType::NullAllowed);
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters),
							  ECastCheckedType::NullAllowed);
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform,
				  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(Class, &Transform, SpawnParameters), ECastCheckedType::NullAllowed);
	}
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	APlayerController* GetFirstPlayerController() const;
	FConstPlayerControllerIterator GetPlayerControllerIterator() const
	{
		return FConstPlayerControllerIterator(PlayerControllerList);
	}
	int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);

	// The engine's steps of starting play: register the components of the world's levels,
	// initialise their actors, then begin play.
	void UpdateWorldComponents(bool bRerunConstructionScripts, bool bCurrentLevelOnly);
	void InitializeActorsForPlay();
	void BeginPlay();
	// One frame: the tick functions of the shown levels, then a requested garbage collection.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Ends play for every actor (EEndPlayReason::Quit at exit) and unregisters every component.
	void CleanupWorld(EEndPlayReason::Type EndPlayReason = EEndPlayReason::Quit);

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Stand-in: frames between the regular garbage collections (0: none).
	int32 GarbageCollectionIntervalFrames = 0;

private:
	ULevel* CurrentLevel = nullptr;
	TArray<ULevel*> Levels;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	bool bBegunPlay = false;
	bool bActorsInitialized = false;
	bool bGarbageCollectionRequested = false;
	bool bFullPurgeRequested = false;
	int32 FramesSinceGarbageCollection = 0;
	float TimeSeconds = 0.f;
	float DeltaTimeSeconds = 0.f;
};

ENGINE_API UClass* Z_Construct_UClass_UWorld();

// The running world; converts to UWorld*.
class ENGINE_API UWorldProxy
{
public:
	UWorldProxy() = default;
	UWorldProxy& operator=(UWorld* InWorld)
	{
		World = InWorld;
		return *this;
	}
	UWorld* operator->() const
	{
		check(World != nullptr);
		return World;
	}
	UWorld& operator*() const
	{
		check(World != nullptr);
		return *World;
	}
	operator UWorld*() const { return World; }
	UWorld* GetReference() const { return World; }

private:
	UWorld* World = nullptr;
};

extern ENGINE_API UWorldProxy GWorld;
