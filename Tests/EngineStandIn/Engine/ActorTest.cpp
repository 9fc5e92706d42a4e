/*
 * Builds small scenes in a running engine and checks how actors and their components answer:
 * transforms and bounds, moving, component lists, registration, ticking and thread rules. Each
 * test starts the engine through the fixture and adds actors to a level of the world it gets back.
 * Registration is the hinge for much of it, as unregistered components give no bounds and do not
 * tick. Several tests change one actor step by step, so later expectations rest on earlier steps.
 * Misuse is checked either as a reported failure that lets the program go on or as a death test.
 */
#include "StandInEngineTestSupport.h"

#include "Components/ChildActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <thread>

namespace
{
	// Compares with a tolerance, because rotating by 90 degrees in floating point leaves tiny
	// remainders where the exact result is 0. The message prints both vectors, which EXPECT_TRUE
	// alone would not.
	void ExpectVector(const FVector& Actual, const FVector& Expected)
	{
		EXPECT_TRUE(Actual.Equals(Expected, 1e-3f))
			<< "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") expected (" << Expected.X << ", "
			<< Expected.Y << ", " << Expected.Z << ")";
	}
} // namespace

using FActorTest = FStandInEngineTest;

TEST_F(FActorTest, LocalBoxAxesAndScaleFollowTheRootComponent)
{
	// The box has its centre at (0, 0, 40) and half sizes (50, 20, 40). As the centre lies off the
	// pivot and the sizes differ, a wrong rotation or scale shows up in the world bounds.
	const FBox Mesh(FVector(-50.f, -20.f, 0.f), FVector(50.f, 20.f, 80.f));
	struct FCase
	{
		const char* Name;
		FTransform Transform;
		FVector Forward, Right, Up;
		FVector WorldCentre, WorldExtent;
	};
	// Rotators are given as pitch, yaw, roll. Pitch 90 turns up into -X, so the centre (0, 0, 40)
	// moves to (-40, 0, 0) and the X and Z half sizes swap to (40, 20, 50). Scale leaves the axes
	// alone: -1 in X keeps forward at +X, and the extent stays positive. Scale 2 in Z doubles both
	// the centre height and the half height, to 80.
	const FCase Cases[] = {
		{"no rotation", FTransform(FRotator(0.f, 0.f, 0.f), FVector(100.f, 200.f, 300.f)), FVector(1.f, 0.f, 0.f),
		 FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(100.f, 200.f, 340.f), FVector(50.f, 20.f, 40.f)},
		{"yaw 90", FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 0.f)), FVector(0.f, 1.f, 0.f),
		 FVector(-1.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 40.f), FVector(20.f, 50.f, 40.f)},
		{"pitch 90", FTransform(FRotator(90.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)), FVector(0.f, 0.f, 1.f),
		 FVector(0.f, 1.f, 0.f), FVector(-1.f, 0.f, 0.f), FVector(-40.f, 0.f, 0.f), FVector(40.f, 20.f, 50.f)},
		{"scale -1 in X", FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(-1.f, 1.f, 1.f)),
		 FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 40.f),
		 FVector(50.f, 20.f, 40.f)},
		{"scale 2 in Z", FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 2.f)),
		 FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 80.f),
		 FVector(50.f, 20.f, 80.f)},
	};
	UWorld* World = StartEngine();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AStaticMeshActor* Actor = FStandInScene::AddStaticMeshActor(World->PersistentLevel, Case.Transform, Mesh);
		USceneComponent* Root = Actor->GetRootComponent();
		ASSERT_NE(Root, nullptr);
		ExpectVector(Root->GetComponentLocation(), Case.Transform.GetLocation());
		ExpectVector(Actor->GetActorScale3D(), Case.Transform.GetScale3D());
		ExpectVector(Root->GetForwardVector(), Case.Forward);
		ExpectVector(Root->GetRightVector(), Case.Right);
		ExpectVector(Root->GetUpVector(), Case.Up);

		// The actor's own frame takes location, rotation and scale out again; non-colliding included.
		Actor->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		// True here means that components without collision are included. With false, the only
		// component drops out and the box is invalid.
		const FBox Local = Actor->CalculateComponentsBoundingBoxInLocalSpace(true);
		EXPECT_TRUE(Local.IsValid);
		ExpectVector(Local.Min, Mesh.Min);
		ExpectVector(Local.Max, Mesh.Max);
		EXPECT_FALSE(Actor->CalculateComponentsBoundingBoxInLocalSpace(false).IsValid);

		FVector Origin, Extent;
		Actor->GetActorBounds(false, Origin, Extent);
		ExpectVector(Origin, Case.WorldCentre);
		ExpectVector(Extent, Case.WorldExtent);
		// The flag has the opposite sense to the one above: true counts colliding components only.
		// None is left, so both results are zero.
		Actor->GetActorBounds(true, Origin, Extent);
		ExpectVector(Origin, FVector(0.f));
		ExpectVector(Extent, FVector(0.f));
	}
}

TEST_F(FActorTest, BoundsWithoutComponentsOrRoot)
{
	FStandInEngineOptions Options;
	Options.LoadContent = [](UWorld* World)
	{
		// A hidden level's content stays unregistered.
		ULevel* Hidden = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Hidden"), false);
		// Given a fixed name so that the actor can be looked up by its path once the engine has
		// started.
		FStandInScene::AddStaticMeshActor(Hidden, FTransform(FVector(100.f, 100.f, 100.f)),
										  FBox(FVector(-1.f), FVector(1.f)), ECollisionEnabled::QueryAndPhysics,
										  EComponentMobility::Static, FName(TEXT("Unregistered")));
	};
	UWorld* World = StartEngine(Options);
	struct FCase
	{
		const char* Name;
		AActor* Actor;
		FVector ExpectedOrigin;
		FVector ExpectedExtent;
	};
	AStaticMeshActor* Offset = FStandInScene::AddStaticMeshActor(
		World->PersistentLevel, FTransform(FVector(10.f, 0.f, 0.f)), FBox(FVector(-5.f), FVector(5.f)));
	// The box is initialised as invalid, which yields a component without a mesh. It still counts
	// in the bounds, as a point without size.
	AStaticMeshActor* NoMesh =
		FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform(FVector(7.f, 8.f, 9.f)), FBox(ForceInit));
	AActor* NoRoot = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	// The path reads package, world, level, then actor name. Finding the object shows that it
	// exists although its components are unregistered.
	AStaticMeshActor* Unregistered =
		FindObject<AStaticMeshActor>(nullptr, TEXT("/Game/Maps/Hidden.Hidden:PersistentLevel.Unregistered"));
	ASSERT_NE(Unregistered, nullptr);
	EXPECT_FALSE(Unregistered->GetStaticMeshComponent()->IsRegistered());
	const FCase Cases[] = {
		{"mesh at (10, 0, 0)", Offset, FVector(10.f, 0.f, 0.f), FVector(5.f, 5.f, 5.f)},
		{"component without a mesh: a point at its location", NoMesh, FVector(7.f, 8.f, 9.f), FVector(0.f)},
		{"no root component", NoRoot, FVector(0.f), FVector(0.f)},
		{"components not registered", Unregistered, FVector(0.f), FVector(0.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Both start at 1 so that a call that left them untouched would fail the cases that expect
		// zero.
		FVector Origin(1.f), Extent(1.f);
		Case.Actor->GetActorBounds(false, Origin, Extent);
		ExpectVector(Origin, Case.ExpectedOrigin);
		ExpectVector(Extent, Case.ExpectedExtent);
	}
	EXPECT_EQ(NoRoot->GetRootComponent(), nullptr);
	ExpectVector(NoRoot->GetActorLocation(), FVector(0.f));
	// Without a root the actor reports a neutral transform: location zero, but scale one.
	ExpectVector(NoRoot->GetActorScale3D(), FVector(1.f));
	const FBox Empty = NoRoot->CalculateComponentsBoundingBoxInLocalSpace(true);
	// The corners of an invalid box are zero as well, so only IsValid tells it from a real box at
	// the origin.
	EXPECT_FALSE(Empty.IsValid);
	ExpectVector(Empty.Min, FVector(0.f));
	ExpectVector(Empty.Max, FVector(0.f));
}

TEST_F(FActorTest, ALocalBoxKeepsAComponentsOffsetFromTheRoot)
{
	UWorld* World = StartEngine();
	const FBox Unit(FVector(-1.f), FVector(1.f));
	AStaticMeshActor* Actor = FStandInScene::AddStaticMeshActor(
		World->PersistentLevel, FTransform(FRotator(0.f, 90.f, 0.f), FVector(1000.f, 0.f, 0.f), FVector(2.f)), Unit);
	UStaticMeshComponent* Extra =
		FStandInScene::AddStaticMeshComponent(Actor, FTransform(FVector(10.f, 0.f, 0.f)), Unit);
	EXPECT_EQ(Extra->GetAttachParent(), Actor->GetRootComponent());
	// The offset of 10 along X is doubled by the root's scale and turned to +Y by its yaw, which
	// gives 20 in Y on top of the root's X of 1000.
	ExpectVector(Extra->GetComponentLocation(), FVector(1000.f, 20.f, 0.f));
	const FBox Local = Actor->CalculateComponentsBoundingBoxInLocalSpace(true);
	// In the actor's own frame that scale and yaw are gone. The root's box spans -1 to 1 and the
	// extra one 9 to 11 along X, so together they reach from -1 to 11.
	ExpectVector(Local.Min, FVector(-1.f, -1.f, -1.f));
	ExpectVector(Local.Max, FVector(11.f, 1.f, 1.f));

	// On an actor without a root, the first scene component becomes the root.
	AActor* Bare = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	// With no parent to be relative to, the transform given here becomes the actor's location.
	UStaticMeshComponent* Root = FStandInScene::AddStaticMeshComponent(Bare, FTransform(FVector(5.f, 0.f, 0.f)), Unit);
	EXPECT_EQ(Bare->GetRootComponent(), Root);
	EXPECT_TRUE(Root->IsRegistered());
	ExpectVector(Bare->GetActorLocation(), FVector(5.f, 0.f, 0.f));
}

TEST_F(FActorTest, MovingAnActorNeedsAMovableRootInAGameWorld)
{
	struct FCase
	{
		const char* Name;
		EWorldType::Type WorldType;
		bool bHasRoot;
		EComponentMobility::Type Mobility;
		bool bExpectedMoved;
		bool bExpectedWarning;
	};
	// The mobility check applies in game and play-in-editor worlds, where stationary is refused
	// just like static. An editor world moves even static actors. A missing root also makes the
	// move fail, but without a warning, so a caller learns of it only from the return value.
	const FCase Cases[] = {
		{"movable", EWorldType::Game, true, EComponentMobility::Movable, true, false},
		{"static in a game", EWorldType::Game, true, EComponentMobility::Static, false, true},
		{"stationary in a game", EWorldType::Game, true, EComponentMobility::Stationary, false, true},
		{"static in play-in-editor", EWorldType::PIE, true, EComponentMobility::Static, false, true},
		{"static in the editor", EWorldType::Editor, true, EComponentMobility::Static, true, false},
		{"no root", EWorldType::Game, false, EComponentMobility::Movable, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FStandInEngineOptions Options;
		Options.WorldType = Case.WorldType;
		UWorld* World = StartEngine(Options);
		// Both kinds of actor are named "Mover" because the expected warning quotes the actor's
		// name.
		AActor* Actor =
			Case.bHasRoot
				? static_cast<AActor*>(FStandInScene::AddStaticMeshActor(
					  World->PersistentLevel, FTransform::Identity, FBox(FVector(-1.f), FVector(1.f)),
					  ECollisionEnabled::QueryAndPhysics, Case.Mobility, FName(TEXT("Mover"))))
				: FStandInScene::AddActor<AActor>(World->PersistentLevel, FTransform::Identity, FName(TEXT("Mover")));
		// Drops what was logged during start-up, so that the check below sees only messages from
		// the move.
		Capture->Clear();
		FHitResult Hit;
		// The first false turns off sweeping, so the move tests no obstacles and Hit must come
		// back without a blocking hit.
		const bool bMoved = Actor->SetActorLocationAndRotation(FVector(100.f, 200.f, 300.f), FRotator(10.f, -90.f, 5.f),
															   false, &Hit, ETeleportType::None);
		EXPECT_EQ(bMoved, Case.bExpectedMoved);
		EXPECT_FALSE(Hit.bBlockingHit);
		EXPECT_EQ(Capture->Contains(
					  TEXT("Mobility of Mover : StaticMeshComponent0 has to be 'Movable' if you'd like to move.")),
				  Case.bExpectedWarning);
		if (Case.bExpectedMoved)
		{
			EXPECT_EQ(Actor->GetActorLocation(), FVector(100.f, 200.f, 300.f));
			EXPECT_EQ(Actor->GetActorRotation(), FRotator(10.f, -90.f, 5.f));
		}
		else if (Case.bHasRoot)
		{
			// A refused move leaves the actor where it was made, at the origin.
			EXPECT_EQ(Actor->GetActorLocation(), FVector(0.f));
		}
		// Ends the engine inside the loop, because the next case starts it again with its own
		// world type.
		FStandInEngine::Exit();
	}
}

TEST_F(FActorTest, ComponentListsFindAddAndLoseComponents)
{
	UWorld* World = StartEngine();
	AStandInSpyActor* Actor = FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel);
	UStandInSpyComponent* Native = Actor->GetSpyComponent();
	UStandInSpyComponent* Added = NewObject<UStandInSpyComponent>(Actor, FName(TEXT("Added")));
	// Added twice on purpose: the list must still hold the component only once.
	Actor->AddInstanceComponent(Added);
	Actor->AddInstanceComponent(Added);
	Added->RegisterComponent();
	EXPECT_EQ(Added->CreationMethod, EComponentCreationMethod::Instance);
	EXPECT_EQ(Native->CreationMethod, EComponentCreationMethod::Native);
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 1);
	// The lookup returns the first match in collection order. Native was there before Added, so it
	// wins even when asked for by base class.
	EXPECT_EQ(Actor->GetComponentByClass(UStandInSpyComponent::StaticClass()), Native);
	EXPECT_EQ(Actor->GetComponentByClass(UActorComponent::StaticClass()), Native) << "subclasses count";
	EXPECT_EQ(Actor->GetComponentByClass(UStaticMeshComponent::StaticClass()), nullptr);
	EXPECT_EQ(Actor->FindComponentByClass<UStandInSpyComponent>(), Native);

	// A child actor's components are collected only when asked for.
	UChildActorComponent* ChildComponent =
		FStandInScene::AddChildActorComponent(Actor, AStandInSpyActor::StaticClass());
	ASSERT_NE(ChildComponent->GetChildActor(), nullptr);
	UStandInSpyComponent* ChildSpy = CastChecked<AStandInSpyActor>(ChildComponent->GetChildActor())->GetSpyComponent();
	TArray<UStandInSpyComponent*> Spies;
	// GetComponents replaces the array's contents, which is why the same array can be passed again
	// without Native and Added turning up twice.
	Actor->GetComponents(Spies);
	EXPECT_EQ(Spies, (TArray<UStandInSpyComponent*>{Native, Added}));
	Actor->GetComponents(Spies, true);
	EXPECT_EQ(Spies, (TArray<UStandInSpyComponent*>{Native, Added, ChildSpy}));

	// A destroyed component leaves every list of its actor at once.
	TWeakObjectPtr<UStandInSpyComponent> AddedWeak(Added);
	// The weak pointer turns invalid at once, without waiting for a garbage collection. The raw
	// pointer is still read below, which works only while the object is merely marked and not yet
	// collected.
	Added->DestroyComponent();
	EXPECT_FALSE(Added->IsRegistered());
	EXPECT_TRUE(Added->IsPendingKill());
	EXPECT_FALSE(AddedWeak.IsValid());
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 1) << "the child actor component is left";
	EXPECT_FALSE(Actor->GetComponents().Contains(Added));
	Actor->GetComponents(Spies);
	EXPECT_EQ(Spies, (TArray<UStandInSpyComponent*>{Native}));

	// The root component leaves the root slot as well.
	AStaticMeshActor* Mesh =
		FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform::Identity, FBox(ForceInit));
	Mesh->GetStaticMeshComponent()->DestroyComponent();
	// The actor outlives its root component, so code that holds an actor cannot take a root for
	// granted.
	EXPECT_EQ(Mesh->GetRootComponent(), nullptr);
	EXPECT_EQ(Mesh->GetComponentByClass(UStaticMeshComponent::StaticClass()), nullptr);
}

// The owned-component set reuses the slot of a destroyed component for the next one made, the most
// recently freed first, so the new component is collected where the destroyed one stood.
TEST_F(FActorTest, ComponentsAreCollectedInTheOwnedSetsSlotOrder)
{
	UWorld* World = StartEngine();
	AStandInSpyActor* Actor = FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel);
	UStandInSpyComponent* Native = Actor->GetSpyComponent();
	// Makes a registered-by-helper spy component under the given name and returns it with its own
	// type, so that the order checks can compare pointers.
	auto Add = [Actor](const TCHAR* Name)
	{
		return CastChecked<UStandInSpyComponent>(
			FStandInScene::AddComponent(Actor, UStandInSpyComponent::StaticClass(), FName(Name)));
	};
	UStandInSpyComponent* A = Add(TEXT("A"));
	UStandInSpyComponent* B = Add(TEXT("B"));
	UStandInSpyComponent* C = Add(TEXT("C"));

	B->DestroyComponent();
	// The slots were Native, A, B, C. D takes the third one, freed by B, and so is collected
	// before C although it was made later.
	UStandInSpyComponent* D = Add(TEXT("D"));
	TArray<UStandInSpyComponent*> Spies;
	Actor->GetComponents(Spies);
	EXPECT_EQ(Spies, (TArray<UStandInSpyComponent*>{Native, A, D, C}));

	// Two freed slots: the one freed last is taken first, and a collection in between changes
	// nothing.
	A->DestroyComponent();
	// A has freed the second slot and C now frees the fourth. E therefore takes the fourth and F
	// the second, while G finds none free and goes to the end: Native, F, D, E, G.
	C->DestroyComponent();
	World->ForceGarbageCollection(true);
	// Gives the requested collection a frame to run in. A, B and C must not be used from here on.
	FStandInEngine::Tick();
	UStandInSpyComponent* E = Add(TEXT("E"));
	UStandInSpyComponent* F = Add(TEXT("F"));
	UStandInSpyComponent* G = Add(TEXT("G"));
	Actor->GetComponents(Spies);
	EXPECT_EQ(Spies, (TArray<UStandInSpyComponent*>{Native, F, D, E, G}));

	// The inline array collects the same, from the actor it is made with.
	const TInlineComponentArray<UStandInSpyComponent*> Inline(Actor);
	EXPECT_EQ(TArray<UStandInSpyComponent*>(Inline), Spies);
	// Room for this many components is part of the array itself, so an actor with few of them
	// needs no separate allocation.
	EXPECT_GE(Inline.Max(), NumInlinedActorComponents);
	const TInlineComponentArray<UActorComponent*> All(Actor);
	EXPECT_EQ(All.Num(), Actor->GetComponents().Num());
	// A null actor is allowed and gives an empty array.
	const TInlineComponentArray<UActorComponent*> None(nullptr);
	EXPECT_EQ(None.Num(), 0);
}

TEST_F(FActorTest, RegisteringWithoutAWorldIsAReportedFailure)
{
	StartEngine();
	// Made directly in the transient package instead of a level, so the actor has no world that
	// its component could be registered with.
	AActor* Homeless = NewObject<AActor>(GetTransientPackage());
	UStandInSpyComponent* Component = NewObject<UStandInSpyComponent>(Homeless);
	EXPECT_EQ(Component->GetOwner(), Homeless);
	// The counter runs on across tests, so only the difference is meaningful.
	const int32 EnsuresBefore = FDebug::GetEnsureFailureCount();
	Component->RegisterComponent();
	EXPECT_EQ(FDebug::GetEnsureFailureCount(), EnsuresBefore + 1);
	EXPECT_FALSE(Component->IsRegistered());
	// No spy event was recorded: registration gave up before it reached the component's own
	// callbacks.
	EXPECT_EQ(StandInEvents().Num(), 0);
	EXPECT_TRUE(Capture->GetTexts().ContainsByPredicate([](const FString& Line)
														{ return Line.StartsWith(TEXT("Ensure condition failed")); }));
}

TEST_F(FActorTest, AnOnRegisterThatSkipsTheBaseStopsTheProgram)
{
	UWorld* World = StartEngine();
	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	UStandInUnroutedComponent* Component = NewObject<UStandInUnroutedComponent>(Actor, FName(TEXT("Unrouted")));
	// The expected text is a regular expression, in which a dot matches any one character, so the
	// punctuation around the names is not pinned down. Death tests run the statement in a child
	// process, so this one survives the fatal error.
	EXPECT_DEATH(Component->RegisterComponent(), "Failed to route OnRegister .StandInUnroutedComponent "
												 "/Game/Maps/Untitled.Untitled:PersistentLevel.Actor_0.Unrouted.");
}

TEST_F(FActorTest, TickingFollowsCanEverTickAndTheEnabledState)
{
	UWorld* World = StartEngine();
	AStandInSpyActor* Actor = FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel);
	UStandInSpyComponent* Never = Actor->GetSpyComponent();
	UStandInSpyComponent* Ticking = NewObject<UStandInSpyComponent>(Actor, FName(TEXT("Ticking")));
	// Set before registering, since registration with a playing actor is what switches the tick
	// on, as the two checks around it show.
	Ticking->PrimaryComponentTick.bCanEverTick = true;
	EXPECT_FALSE(Ticking->IsComponentTickEnabled()) << "not before it is registered with a playing actor";
	Ticking->RegisterComponent();
	EXPECT_TRUE(Ticking->IsComponentTickEnabled());

	struct FStep
	{
		const char* Name;
		bool bEnable;
		int32 ExpectedTicks;
		int32 ExpectedNeverTicks;
	};
	// The steps share one component and build on each other. Each runs two frames, hence 2 ticks
	// or none. The component that cannot tick ignores being enabled and stays at 0 throughout.
	const FStep Steps[] = {
		{"enabled", true, 2, 0},
		{"switched off", false, 0, 0},
		{"switched on again", true, 2, 0},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Ticking->SetComponentTickEnabled(Step.bEnable);
		Never->SetComponentTickEnabled(Step.bEnable);
		EXPECT_EQ(Ticking->IsComponentTickEnabled(), Step.bEnable);
		EXPECT_FALSE(Never->IsComponentTickEnabled());
		// Reset for each step, so the count covers just the two frames that follow.
		Ticking->TickCount = 0;
		FStandInEngine::TickFrames(2);
		EXPECT_EQ(Ticking->TickCount, Step.ExpectedTicks);
		EXPECT_EQ(Never->TickCount, Step.ExpectedNeverTicks);
	}

	// An unregistered component does not tick; a class default object never does.
	Ticking->UnregisterComponent();
	Ticking->TickCount = 0;
	FStandInEngine::Tick();
	EXPECT_EQ(Ticking->TickCount, 0);
	// This object belongs to the class and not to any world, so asking it to tick must have no
	// effect.
	UStandInSpyComponent* Default = GetMutableDefault<UStandInSpyComponent>();
	Default->SetComponentTickEnabled(true);
	EXPECT_FALSE(Default->IsComponentTickEnabled());
}

TEST_F(FActorTest, ActorsAreChangedOnTheGameThreadOnly)
{
	UWorld* World = StartEngine();
	// Movable, so that the move below cannot be turned down for its mobility and only the thread
	// check is left to stop it.
	AActor* Actor = FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform::Identity, FBox(ForceInit),
													  ECollisionEnabled::QueryAndPhysics, EComponentMobility::Movable);
	// Generic so that it takes either closure. It joins before returning, which keeps the thread
	// from outliving the statement under test.
	auto OnAnotherThread = [](auto Work) { std::thread(Work).join(); };
	EXPECT_DEATH(OnAnotherThread([Actor]() { Actor->SetActorHiddenInGame(true); }), "on the game thread only");
	EXPECT_DEATH(OnAnotherThread([Actor]() { Actor->SetActorLocationAndRotation(FVector(1.f), FRotator(0.f)); }),
				 "on the game thread only");
	// The attempts happened in child processes, so the actor in this process is unchanged.
	EXPECT_FALSE(Actor->bHidden);
}
