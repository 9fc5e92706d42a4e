/*
 * Takes the engine through actor iteration, spawning, destruction, level removal, garbage
 * collection, player controllers and globals, and compares what can be seen afterwards with
 * expected results. Scenes are placed by LoadContent during the start or by FStandInScene calls
 * after it. The spy classes write the engine's hooks into the shared event list, which tests empty
 * before a step they want to see alone. Collection happens inside Tick, so a test that requests
 * one has to tick before it sees the effect. Weak pointers follow objects whose raw pointers may
 * no longer be used.
 */
#include "StandInEngineTestSupport.h"

#include "Camera/CameraActor.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "StandIn/ObjectSystem.h"
#include "StandIn/SceneBuilder.h"

#include <set>
#include <string>

namespace
{
	// The set makes the comparisons independent of the order of the walk. A name visited twice
	// shows only once.
	template <class T> std::set<std::string> VisitedNames(UWorld* World, EActorIteratorFlags Flags)
	{
		std::set<std::string> Names;
		for (TActorIterator<T> It(World, T::StaticClass(), Flags); It; ++It)
		{
			Names.insert(StandInToUtf8((*It)->GetName()));
		}
		return Names;
	}

	FName Named(const TCHAR* Name)
	{
		return FName(Name);
	}
} // namespace

using FWorldTest = FStandInEngineTest;

TEST_F(FWorldTest, IterationVisitsActorsOfTheClassInShownLevelsThatAreNotPendingKill)
{
	FStandInEngineOptions Options;
	// A player controller is an actor too and would turn up in the AActor walk below.
	Options.NumPlayerControllers = 0;
	Options.LoadContent = [](UWorld* World)
	{
		const FBox Box(FVector(-1.f), FVector(1.f));
		FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform::Identity, Box,
										  ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
										  Named(TEXT("Shown")));
		FStandInScene::AddActor<AStandInMeshSubclassActor>(World->PersistentLevel, FTransform::Identity,
														   Named(TEXT("Subclass")));
		FStandInScene::AddActor<AActor>(World->PersistentLevel, FTransform::Identity, Named(TEXT("Plain")));
		FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform::Identity, Box,
										  ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
										  Named(TEXT("Doomed")));
		// The last argument decides whether the level is shown, which is what OnlyActiveLevels
		// filters on.
		ULevel* Hidden = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Hidden"), false);
		FStandInScene::AddStaticMeshActor(Hidden, FTransform::Identity, Box, ECollisionEnabled::QueryAndPhysics,
										  EComponentMobility::Static, Named(TEXT("InHidden")));
		ULevel* Sub = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Sub"), true);
		FStandInScene::AddStaticMeshActor(Sub, FTransform::Identity, Box, ECollisionEnabled::QueryAndPhysics,
										  EComponentMobility::Static, Named(TEXT("InSub")));
	};
	UWorld* World = StartEngine(Options);
	// Flags the actor as pending kill without freeing it, so the AllActors walk below still finds
	// it. This test never ticks, so no collection takes it away in between.
	FindObject<AActor>(World->PersistentLevel, TEXT("Doomed"))->Destroy();

	const EActorIteratorFlags Default = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill;
	EXPECT_EQ(VisitedNames<AStaticMeshActor>(World, Default), (std::set<std::string>{"Shown", "Subclass", "InSub"}));
	EXPECT_EQ(VisitedNames<AActor>(World, Default), (std::set<std::string>{"Shown", "Subclass", "Plain", "InSub"}));
	// Without OnlyActiveLevels the hidden level's actor joins, while Doomed stays out until
	// AllActors drops the other filter too.
	EXPECT_EQ(VisitedNames<AStaticMeshActor>(World, EActorIteratorFlags::SkipPendingKill),
			  (std::set<std::string>{"Shown", "Subclass", "InHidden", "InSub"}));
	EXPECT_EQ(VisitedNames<AStaticMeshActor>(World, EActorIteratorFlags::AllActors),
			  (std::set<std::string>{"Shown", "Subclass", "Doomed", "InHidden", "InSub"}));

	// The default iteration of a class is what the plug-in writes.
	int32 Count = 0;
	for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
	{
		CastChecked<AStaticMeshActor>(*It);
		++Count;
	}
	// Shown, Subclass and InSub, the same three as with the flags spelled out.
	EXPECT_EQ(Count, 3);

	// An actor flagged during the walk is not visited any more.
	TActorIterator<AStaticMeshActor> It(World);
	// The iterator already stands on this actor, so the loop below picks a different one to
	// destroy, one that the walk has yet to reach.
	AActor* First = *It;
	for (TActorIterator<AStaticMeshActor> Other(World); Other; ++Other)
	{
		if (*Other != First)
		{
			Other->Destroy();
			break;
		}
	}
	int32 Remaining = 0;
	for (; It; ++It)
	{
		++Remaining;
	}
	// Three actors less the destroyed one. The actor the iterator stood on is counted, because the
	// loop starts without advancing.
	EXPECT_EQ(Remaining, 2);

	// A removed level's actors leave the walk at once.
	FStandInScene::RemoveLevel(World, FindObject<ULevel>(nullptr, TEXT("/Game/Maps/Sub.Sub:PersistentLevel")));
	// Asks for one name and not the whole set, because the step above destroyed whichever actor
	// came second in the walk.
	EXPECT_EQ(VisitedNames<AStaticMeshActor>(World, Default).count("InSub"), 0u);
}

TEST_F(FWorldTest, SpawningAndLoadingRunTheEngineHooksInOrder)
{
	FStandInEngineOptions Options;
	// Content placed here exists before play begins, so the actor takes the loading path and not
	// the spawning one.
	Options.LoadContent = [](UWorld* World)
	{ FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, Named(TEXT("Loaded"))); };
	UWorld* World = StartEngine(Options);
	// There is no PostActorCreated line, which the list for the spawned actor below does have. The
	// component's line precedes BeginPlay because the spy actor records after calling the base.
	const TArray<FString> Loaded = {TEXT("OnRegister Spy"), TEXT("PostInitializeComponents Loaded"),
									TEXT("ComponentBeginPlay Spy"), TEXT("BeginPlay Loaded")};
	EXPECT_EQ(StandInEvents(), Loaded);

	// Drops the lines from loading, so the next comparison holds the spawn alone.
	StandInEvents().Empty();
	FActorSpawnParameters Params;
	Params.Name = Named(TEXT("Spawned"));
	AStandInSpyActor* Spawned = World->SpawnActor<AStandInSpyActor>(FVector(1.f, 2.f, 3.f), FRotator(0.f), Params);
	ASSERT_NE(Spawned, nullptr);
	const TArray<FString> Expected = {TEXT("OnRegister Spy"), TEXT("PostActorCreated Spawned"),
									  TEXT("PostInitializeComponents Spawned"), TEXT("ComponentBeginPlay Spy"),
									  TEXT("BeginPlay Spawned")};
	EXPECT_EQ(StandInEvents(), Expected);
	EXPECT_TRUE(Spawned->HasActorBegunPlay());
	EXPECT_TRUE(World->PersistentLevel->Actors.Contains(Spawned));

	// A name taken in the level makes the spawn fail.
	EXPECT_EQ(World->SpawnActor<AStandInSpyActor>(FVector(0.f), FRotator(0.f), Params), nullptr);
	// Params still carries the name Spawned, so the second spawn collides. The message is read
	// from the fixture's log capture.
	EXPECT_TRUE(Capture->Contains(TEXT("An actor of name 'Spawned' already exists in level "
									   "'Level /Game/Maps/Untitled.Untitled:PersistentLevel'.")));
}

TEST_F(FWorldTest, DestroyEndsPlayFlagsPendingKillAndTheRequestedCollectionPurgesAtTheNextTick)
{
	UWorld* World = StartEngine();
	AStandInSpyActor* Actor =
		FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, Named(TEXT("Victim")));
	UStandInSpyComponent* Component = Actor->GetSpyComponent();
	// Weak pointers tell two stages apart: a plain IsValid fails once the object is pending kill,
	// while IsValid(true, true) accepts that state and fails when the object is gone.
	TWeakObjectPtr<AActor> ActorWeak(Actor);
	TWeakObjectPtr<UStandInSpyComponent> ComponentWeak(Component);
	StandInEvents().Empty();

	EXPECT_TRUE(Actor->Destroy());
	// The spies record teardown before calling the base, so the actor's lines precede those of its
	// component.
	const TArray<FString> Expected = {TEXT("Destroyed Victim"), TEXT("EndPlay(Destroyed) Victim"),
									  TEXT("ComponentEndPlay(Destroyed) Spy"), TEXT("OnUnregister Spy")};
	EXPECT_EQ(StandInEvents(), Expected);
	// Both raw pointers can still be read here, because nothing has been collected. After the tick
	// below they dangle, so the later checks use the weak pointers and the event list.
	EXPECT_TRUE(Actor->IsPendingKill());
	EXPECT_TRUE(Component->IsPendingKill());
	EXPECT_FALSE(ActorWeak.IsValid());
	EXPECT_FALSE(ComponentWeak.IsValid());
	EXPECT_FALSE(World->PersistentLevel->Actors.Contains(Actor));

	const int32 CollectionsBefore = FStandInObjects::GetNumGarbageCollections();
	// This only requests a collection; true asks for a full purge.
	World->ForceGarbageCollection(true);
	EXPECT_EQ(IndexOfEvent(TEXT("BeginDestroy Victim")), INDEX_NONE) << "collected only at the next tick";
	FStandInEngine::Tick();
	// Exactly one more, so the request led to a single collection.
	EXPECT_EQ(FStandInObjects::GetNumGarbageCollections(), CollectionsBefore + 1);
	EXPECT_TRUE(FStandInObjects::WasLastGarbageCollectionFullPurge());
	EXPECT_NE(IndexOfEvent(TEXT("BeginDestroy Victim")), INDEX_NONE);
	EXPECT_NE(IndexOfEvent(TEXT("BeginDestroy Spy")), INDEX_NONE);
	EXPECT_FALSE(ActorWeak.IsValid(true, true));
	EXPECT_FALSE(ComponentWeak.IsValid(true, true));
}

TEST_F(FWorldTest, RemovingALevelEndsPlayThereAndItsActorsGoAtTheNextCollection)
{
	UWorld* World = StartEngine();
	ULevel* Sub = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Sub"), true);
	AStandInSpyActor* Actor =
		FStandInScene::AddActor<AStandInSpyActor>(Sub, FTransform::Identity, Named(TEXT("InSub")));
	EXPECT_EQ(Actor->GetWorld(), World);
	EXPECT_TRUE(Actor->GetSpyComponent()->IsRegistered());
	TWeakObjectPtr<AActor> Weak(Actor);
	StandInEvents().Empty();

	FStandInScene::RemoveLevel(World, Sub);
	// No Destroyed line appears, unlike after Destroy: the actor leaves with its level and is not
	// flagged as pending kill, so the weak pointer stays valid below.
	const TArray<FString> Expected = {TEXT("EndPlay(RemovedFromWorld) InSub"),
									  TEXT("ComponentEndPlay(RemovedFromWorld) Spy"), TEXT("OnUnregister Spy")};
	EXPECT_EQ(StandInEvents(), Expected);
	EXPECT_FALSE(World->ContainsLevel(Sub));
	EXPECT_TRUE(Weak.IsValid()) << "valid until the collection";

	World->ForceGarbageCollection();
	FStandInEngine::Tick();
	EXPECT_NE(IndexOfEvent(TEXT("BeginDestroy InSub")), INDEX_NONE);
	EXPECT_FALSE(FStandInObjects::WasLastGarbageCollectionFullPurge()) << "no full purge asked for";
	EXPECT_FALSE(Weak.IsValid(true, true));
}

TEST_F(FWorldTest, RegularCollectionRunsEveryIntervalOfFrames)
{
	FStandInEngineOptions Options;
	// With 3, two ticks leave the destroyed actor in place and the third collects it. The test
	// requests no collection, so the interval alone is at work.
	Options.GarbageCollectionIntervalFrames = 3;
	UWorld* World = StartEngine(Options);
	AActor* Actor =
		FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, Named(TEXT("Old")));
	Actor->Destroy();
	FStandInEngine::TickFrames(2);
	EXPECT_EQ(IndexOfEvent(TEXT("BeginDestroy Old")), INDEX_NONE);
	FStandInEngine::Tick();
	EXPECT_NE(IndexOfEvent(TEXT("BeginDestroy Old")), INDEX_NONE);
}

TEST_F(FWorldTest, PlayerControllersAndTheirViewTargets)
{
	UWorld* World = StartEngine();
	ACameraActor* Camera = FStandInScene::AddCameraActor(World->PersistentLevel, FTransform::Identity, 60.f);
	// Camera serves as the world context, so the lookup finds the world through it. The default
	// options give one controller, hence null at index 1 until a second is added.
	APlayerController* First = UGameplayStatics::GetPlayerController(Camera, 0);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(World->GetFirstPlayerController(), First);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Camera, 1), nullptr);
	APlayerController* Second = FStandInScene::AddPlayerController(World);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Camera, 1), Second);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(nullptr, 0), nullptr);

	// A controller with no other target views itself, and this starting state does not count as a
	// change below.
	EXPECT_EQ(First->GetViewTarget(), First);
	FViewTargetTransitionParams Cut;
	EXPECT_EQ(Cut.BlendTime, 0.f);
	EXPECT_EQ(Cut.BlendFunction, VTBlend_Cubic);
	EXPECT_EQ(Cut.BlendExp, 2.f);
	EXPECT_FALSE(Cut.bLockOutgoing);
	// A blend time of 0 makes this a cut, so the new target is in force as soon as the call
	// returns.
	First->SetViewTarget(Camera, Cut);
	EXPECT_EQ(First->GetViewTarget(), Camera);
	EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(First), 1);
	Camera->Destroy();
	EXPECT_EQ(First->GetViewTarget(), First) << "a destroyed target gives the view back to the controller";

	FViewTargetTransitionParams Blend;
	Blend.BlendTime = 1.f;
	// A blend time above 0 is refused by aborting, which happens in the death test's child process
	// and leaves this one running.
	EXPECT_DEATH(First->SetViewTarget(Second, Blend), "Blending between view targets");
}

TEST_F(FWorldTest, AWorldWithoutPlayersHasNoPlayerController)
{
	FStandInEngineOptions Options;
	Options.NumPlayerControllers = 0;
	UWorld* World = StartEngine(Options);
	// An actor in the world serves as context, so null means that there is no controller and not
	// that no world was found.
	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Actor, 0), nullptr);
}

TEST_F(FWorldTest, GlobalsAndTheCurrentLevel)
{
	struct FCase
	{
		EWorldType::Type WorldType;
		bool bGameWorld;
		// Follows from the world type alone: the loop leaves NumPlayerControllers at its default,
		// yet the two editor types get no controller.
		int32 ExpectedPlayers;
	};
	const FCase Cases[] = {
		{EWorldType::Game, true, 1},		   {EWorldType::PIE, true, 1},
		{EWorldType::Editor, false, 0},		   {EWorldType::GamePreview, true, 1},
		{EWorldType::EditorPreview, false, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.WorldType));
		FStandInEngineOptions Options;
		Options.WorldType = Case.WorldType;
		Options.MapPackageName = TEXT("/Game/Maps/Demo");
		UWorld* World = StartEngine(Options);
		// GWorld is a proxy object and not a bare pointer, so the cast gets at the world it holds.
		EXPECT_EQ(static_cast<UWorld*>(GWorld), World);
		EXPECT_TRUE(GWorld->IsValidLowLevel());
		ASSERT_NE(GEngine, nullptr);
		EXPECT_TRUE(GEngine->IsValidLowLevel());
		// The engine object belongs to no world, so it cannot serve as a context for finding one.
		EXPECT_EQ(GEngine->GetWorld(), nullptr);
		EXPECT_EQ(int32(World->WorldType), int32(Case.WorldType));
		EXPECT_EQ(World->IsGameWorld(), Case.bGameWorld);
		EXPECT_EQ(World->GetNumPlayerControllers(), Case.ExpectedPlayers);
		ASSERT_NE(World->GetCurrentLevel(), nullptr);
		EXPECT_TRUE(World->GetCurrentLevel()->GetPathName().Equals(TEXT("/Game/Maps/Demo.Demo:PersistentLevel")));
		// Stops the engine before the next row starts it again. TearDown asks IsRunning first, so
		// it does not exit a second time, and after a failed ASSERT it does the stopping instead.
		FStandInEngine::Exit();
		EXPECT_EQ(static_cast<UWorld*>(GWorld), nullptr);
		EXPECT_EQ(GEngine, nullptr);
	}
}
