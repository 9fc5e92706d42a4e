// The six component actions as one table: each case builds a scene in an editor world, runs one add
// or remove on one actor and checks the result, the lines in order, the actor's components, the
// package flag, the garbage-collection request and what the library received.
#include "CoreMinimal.h"

#include "ComponentKinds.h"
#include "KestovanActorBBoxComponent.h"
#include "KestovanActorCameraComponent.h"
#include "KestovanActorMoveableComponent.h"
#include "KestovanComponentActions.h"
#include "KestovanSocketLibrary.h"
#include "PluginTestSupport.h"

#include "Components/ChildActorComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Misc/AssertionMacros.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/ObjectSystem.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/Package.h"
#include "UObject/StandInClassMacros.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// A camera component of a class of its own, derived from the plug-in's.
class UTestDerivedCameraComponent : public UKestovanActorCameraComponent
{
	STANDIN_CLASS_BODY(UTestDerivedCameraComponent, UKestovanActorCameraComponent, "/Script/KestovanPluginTests",
					   NO_API)

	UTestDerivedCameraComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get())
	{
		(void)ObjectInitializer;
	}
};

PRAGMA_DISABLE_DEPRECATION_WARNINGS
STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_KestovanPluginTests, "/Script/KestovanPluginTests")
STANDIN_IMPLEMENT_CLASS(UTestDerivedCameraComponent, UKestovanActorCameraComponent, 0x20B00080u,
						"/Script/KestovanPluginTests", Z_Construct_UPackage__Script_KestovanPluginTests)
PRAGMA_ENABLE_DEPRECATION_WARNINGS

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	const FComponentKind& BoxKind = ComponentKinds[0];
	const FComponentKind& CameraKind = ComponentKinds[1];

	const std::string Created = "The actor component instance will be created.";
	const std::string Destroyed = "The actor component instance will be destroyed.";
	const std::string Unregistered = "Actor component unregistered.";

	// One case's world: an editor session (so that packages take the modified flag) without regular
	// garbage collections, and the recording library bound unless the case unloads it.
	struct FScene
	{
		UWorld* World = nullptr;
		AActor* Actor = nullptr;
		// Components the case expects to survive the action, and those it expects destroyed.
		TArray<TWeakObjectPtr<UActorComponent>> Kept;
		TArray<TWeakObjectPtr<UActorComponent>> Doomed;
		// Lines the case's setup expects between the first line and the rest (its registrations).
		std::vector<std::string> Lines;

		AStaticMeshActor* AddActor(const TCHAR* Name) const
		{
			return FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform(FVector(1.f, 2.f, 3.f)),
													 FBox(FVector(-1.f, -1.f, 0.f), FVector(1.f, 1.f, 2.f)),
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													 FName(Name));
		}
	};

	struct FResult
	{
		UActorComponent* Added = nullptr;
		bool bRemoved = false;
	};

	enum class EAction
	{
		Add,
		Remove,
	};

	struct FCase
	{
		std::string Name;
		const FComponentKind* Kind;
		EAction Action;
		// Builds the case's scene and picks its actor (null for none).
		std::function<void(FScene&)> Setup;
		// The result: a component returned (add) or true (remove).
		bool bSucceeds;
		// What the action logs; given the scene and the result, since a new identifier is random.
		std::function<std::vector<std::string>(const FScene&, const FResult&)> Lines;
		// Whether a full garbage collection runs at the next frame, and whether the package of the
		// actor (remove) or of the new component (add) is flagged.
		bool bCollects;
		bool bFlagsPackage;
		// The case's own checks, after the action and before the next frame.
		std::function<void(const FScene&, const FResult&, FRecorder&)> Check;
	};

	// The lines of an add that creates and registers a component with an empty identifier.
	std::vector<std::string> AddLines(const FScene& Scene, const FResult& Result, const FComponentKind& Kind,
									  bool bLibrary)
	{
		const std::string Id = ToUtf8(IdOf(Result.Added));
		return Join(Join({Created, "The actor component is created.", "Actor component registered.",
						  std::string(Kind.Name) + " ID: ", "Actor component id reset."},
						 Scene.Lines),
					bLibrary ? std::vector<std::string>{} : std::vector<std::string>{"Library is not loaded."});
	}

	std::vector<FCase> Cases()
	{
		std::vector<FCase> Out;
		for (const FComponentKind& Kind : ComponentKinds)
		{
			Out.push_back({std::string("null actor, add ") + Kind.Name, &Kind, EAction::Add, [](FScene&) {}, false,
						   [](const FScene&, const FResult&) { return std::vector<std::string>{Created}; }, false,
						   false, nullptr});
			Out.push_back({std::string("null actor, remove ") + Kind.Name, &Kind, EAction::Remove, [](FScene&) {},
						   false, [](const FScene&, const FResult&) { return std::vector<std::string>{Destroyed}; },
						   false, false, nullptr});
			for (const bool bLibrary : {true, false})
			{
				Out.push_back(
					{std::string("add ") + Kind.Name + (bLibrary ? " with the library" : " without the library"), &Kind,
					 EAction::Add,
					 [bLibrary](FScene& Scene)
					 {
						 Scene.Actor = Scene.AddActor(TEXT("Target"));
						 if (!bLibrary)
						 {
							 UnloadSocketLibrary();
						 }
					 },
					 true,
					 [&Kind, bLibrary](const FScene& Scene, const FResult& Result)
					 {
						 FScene WithRegistration = Scene;
						 WithRegistration.Lines = RegistrationLines(Kind, Scene.Actor, ToUtf8(IdOf(Result.Added)));
						 return AddLines(WithRegistration, Result, Kind, bLibrary);
					 },
					 false, true,
					 [&Kind, bLibrary](const FScene& Scene, const FResult& Result, FRecorder& Recorder)
					 {
						 UActorComponent* Added = Result.Added;
						 EXPECT_EQ(Added->GetClass(), Kind.Class());
						 EXPECT_TRUE(Added->GetName().Equals(UTF8_TO_TCHAR(Kind.FixedName)));
						 EXPECT_EQ(Added->GetOuter(), Scene.Actor);
						 EXPECT_EQ(Added->CreationMethod, EComponentCreationMethod::Instance);
						 EXPECT_EQ(Scene.Actor->GetInstanceComponents(), TArray<UActorComponent*>{Added});
						 EXPECT_TRUE(Added->IsRegistered());
						 const std::string Id = ToUtf8(IdOf(Added));
						 EXPECT_TRUE(IsNewIdentifier(Id)) << Id;
						 ASSERT_EQ(Kind.NumRecords(), 1);
						 EXPECT_EQ(Kind.RecordId(0), Id);
						 EXPECT_EQ(Recorder.Calls().size(), bLibrary ? 1u : 0u);
					 }});
			}
		}

		// Removal takes only its own kind, however the components were made, derived classes included,
		// and leaves child actors' components alone. It unsubscribes nothing.
		Out.push_back({"no component of the kind", &BoxKind, EAction::Remove,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   Scene.Kept.Add(AddRegisteredComponent(Scene.Actor, CameraKind.Class(), TEXT("C")));
					   },
					   true, [](const FScene&, const FResult&) { return std::vector<std::string>{Destroyed}; }, true,
					   true, nullptr});
		Out.push_back({"two camera components", &CameraKind, EAction::Remove,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   Scene.Doomed.Add(AddRegisteredComponent(Scene.Actor, CameraKind.Class(), TEXT("Loaded")));
						   Scene.Kept.Add(AddRegisteredComponent(Scene.Actor, BoxKind.Class(), TEXT("Box")));
						   Scene.Doomed.Add(AddCameraComponent(Scene.Actor));
						   Scene.Kept.Add(AddMoveableComponent(Scene.Actor));
					   },
					   true,
					   [](const FScene&, const FResult&) {
						   return std::vector<std::string>{Destroyed, Unregistered, Unregistered};
					   },
					   true, true,
					   [](const FScene& Scene, const FResult&, FRecorder& Recorder)
					   {
						   EXPECT_TRUE(Recorder.Calls().empty());
						   // The camera record stays with the actor, which keeps its updates.
						   ASSERT_EQ(CameraKind.NumRecords(), 1);
						   EXPECT_EQ(CameraKind.RecordActor(0), Scene.Actor);
						   EXPECT_EQ(Scene.Actor->GetInstanceComponents().Num(), 2);
					   }});
		Out.push_back({"a derived component class", &CameraKind, EAction::Remove,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   Scene.Doomed.Add(AddRegisteredComponent(
							   Scene.Actor, UTestDerivedCameraComponent::StaticClass(), TEXT("Derived")));
					   },
					   true,
					   [](const FScene&, const FResult&) {
						   return std::vector<std::string>{Destroyed, Unregistered};
					   },
					   true, true, nullptr});
		Out.push_back({"a child actor's component", &CameraKind, EAction::Remove,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Parent"));
						   UChildActorComponent* Child =
							   FStandInScene::AddChildActorComponent(Scene.Actor, AActor::StaticClass());
						   ASSERT_NE(Child->GetChildActor(), nullptr);
						   Scene.Kept.Add(
							   AddRegisteredComponent(Child->GetChildActor(), CameraKind.Class(), TEXT("ChildCamera")));
						   Scene.Doomed.Add(AddRegisteredComponent(Scene.Actor, CameraKind.Class(), TEXT("Own")));
					   },
					   true,
					   [](const FScene&, const FResult&) {
						   return std::vector<std::string>{Destroyed, Unregistered};
					   },
					   true, true, nullptr});
		Out.push_back({"no current world", &CameraKind, EAction::Remove,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   Scene.Doomed.Add(AddRegisteredComponent(Scene.Actor, CameraKind.Class(), TEXT("C")));
						   // The running world is the engine's global one; without it there is none.
						   GWorld = nullptr;
					   },
					   true,
					   [](const FScene&, const FResult&) {
						   return std::vector<std::string>{Destroyed, Unregistered, "The world is missing."};
					   },
					   false, true, nullptr});

		// A second add finds the live component under the fixed name and makes nothing; once that one
		// is destroyed, an add before the purge makes a new one under a name of its own.
		Out.push_back({"a second add of the same kind", &CameraKind, EAction::Add,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   Scene.Kept.Add(AddCameraComponent(Scene.Actor));
					   },
					   true, [](const FScene&, const FResult&) { return std::vector<std::string>{Created}; }, false,
					   false,
					   [](const FScene& Scene, const FResult& Result, FRecorder& Recorder)
					   {
						   EXPECT_EQ(Result.Added, Scene.Kept[0].Get());
						   EXPECT_EQ(Scene.Actor->GetInstanceComponents().Num(), 1);
						   EXPECT_TRUE(Recorder.Calls().empty());
					   }});
		Out.push_back({"an add while a destroyed one is not yet purged", &CameraKind, EAction::Add,
					   [](FScene& Scene)
					   {
						   Scene.Actor = Scene.AddActor(TEXT("Target"));
						   UActorComponent* First = AddCameraComponent(Scene.Actor);
						   Scene.Doomed.Add(First);
						   First->DestroyComponent();
					   },
					   true,
					   [](const FScene& Scene, const FResult& Result)
					   {
						   FScene WithRegistration = Scene;
						   WithRegistration.Lines =
							   RegistrationLines(CameraKind, Scene.Actor, ToUtf8(IdOf(Result.Added)));
						   return AddLines(WithRegistration, Result, CameraKind, true);
					   },
					   false, true,
					   [](const FScene& Scene, const FResult& Result, FRecorder&)
					   {
						   UActorComponent* Old = Scene.Doomed[0].Get(true);
						   ASSERT_NE(Old, nullptr);
						   EXPECT_TRUE(Old->IsPendingKill());
						   EXPECT_NE(Result.Added, Old);
						   EXPECT_TRUE(Result.Added->GetName().StartsWith(TEXT("KestovanCamera_")))
							   << ToUtf8(Result.Added->GetName());
						   EXPECT_TRUE(Result.Added->IsRegistered());
						   EXPECT_FALSE(IdOf(Result.Added).Equals(IdOf(Old)));
						   EXPECT_EQ(Scene.Actor->GetInstanceComponents(), TArray<UActorComponent*>{Result.Added});
					   }});

		// An actor outside any world gets its component, unregistered: the engine reports the failed
		// check, and the component has no identifier and subscribes nothing.
		Out.push_back({"an actor in no world", &CameraKind, EAction::Add,
					   [](FScene& Scene)
					   { Scene.Actor = NewObject<AActor>(CreatePackage(nullptr, TEXT("/Game/Loose")), NAME_None); },
					   true,
					   [](const FScene&, const FResult&) {
						   return std::vector<std::string>{Created, "The actor component is created."};
					   },
					   false, true,
					   [](const FScene& Scene, const FResult& Result, FRecorder& Recorder)
					   {
						   EXPECT_EQ(Scene.Actor->GetWorld(), nullptr);
						   EXPECT_FALSE(Result.Added->IsRegistered());
						   EXPECT_TRUE(IdOf(Result.Added).IsEmpty());
						   EXPECT_EQ(Scene.Actor->GetInstanceComponents(), TArray<UActorComponent*>{Result.Added});
						   EXPECT_EQ(CameraKind.NumRecords(), 0);
						   EXPECT_TRUE(Recorder.Calls().empty());
					   }});
		return Out;
	}
} // namespace

TEST(ComponentActionsTest, AddsAndRemovesComponentsOfOneKind)
{
	FPluginState State;
	FRecorder Recorder;
	FLogCapture Log;
	for (const FCase& Case : Cases())
	{
		SCOPED_TRACE(Case.Name);
		FPluginState::Reset();
		Recorder.Bind();
		FStandInEngineOptions Options;
		Options.WorldType = EWorldType::Editor;
		Options.NumPlayerControllers = 0;
		Options.GarbageCollectionIntervalFrames = 0;
		ASSERT_TRUE(FStandInEngine::Start(Options));
		UWorld* World = FStandInEngine::GetWorld();
		FScene Scene;
		Scene.World = World;
		Case.Setup(Scene);
		Recorder.Reset();
		UPackage* ActorPackage = Scene.Actor ? Scene.Actor->GetOutermost() : nullptr;
		if (ActorPackage)
		{
			ActorPackage->SetDirtyFlag(false);
		}
		const int32 EnsuresBefore = FDebug::GetEnsureFailureCount();
		const int32 CollectionsBefore = FStandInObjects::GetNumGarbageCollections();
		Log.Clear();

		FResult Result;
		if (Case.Action == EAction::Add)
		{
			Result.Added = Case.Kind->Add(Scene.Actor);
			EXPECT_EQ(Result.Added != nullptr, Case.bSucceeds);
		}
		else
		{
			Result.bRemoved = Case.Kind->Remove(Scene.Actor);
			EXPECT_EQ(Result.bRemoved, Case.bSucceeds);
		}
		const std::vector<std::string> Logged = ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan")));
		// Computed after the action: the expected lines of a registration log lines of their own.
		EXPECT_EQ(Logged, Case.Lines(Scene, Result));
		EXPECT_EQ(FDebug::GetEnsureFailureCount() - EnsuresBefore, Case.Name == "an actor in no world" ? 1 : 0);
		if (ActorPackage)
		{
			EXPECT_EQ(ActorPackage->IsDirty(), Case.bFlagsPackage);
		}
		if (Case.Check)
		{
			Case.Check(Scene, Result, Recorder);
		}
		for (const TWeakObjectPtr<UActorComponent>& Component : Scene.Doomed)
		{
			UActorComponent* Alive = Component.Get(true);
			ASSERT_NE(Alive, nullptr);
			EXPECT_TRUE(Alive->IsPendingKill());
			EXPECT_FALSE(Alive->IsRegistered());
			EXPECT_FALSE(Scene.Actor->OwnsComponent(Alive));
		}
		for (const TWeakObjectPtr<UActorComponent>& Component : Scene.Kept)
		{
			ASSERT_TRUE(Component.IsValid());
			EXPECT_TRUE(Component->IsRegistered());
		}

		// The request brings the purge forward to the next frame.
		GWorld = World;
		Log.Clear();
		FStandInEngine::Tick();
		EXPECT_EQ(FStandInObjects::GetNumGarbageCollections() - CollectionsBefore, Case.bCollects ? 1 : 0);
		if (Case.bCollects)
		{
			EXPECT_TRUE(FStandInObjects::WasLastGarbageCollectionFullPurge());
			for (const TWeakObjectPtr<UActorComponent>& Component : Scene.Doomed)
			{
				EXPECT_EQ(Component.Get(true), nullptr);
			}
			EXPECT_EQ(Log.GetTexts(TEXT("LogKestovan")).Num(), Scene.Doomed.Num());
		}
		FStandInEngine::Exit();
	}
}
