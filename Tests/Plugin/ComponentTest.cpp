// The three components: construction, registration with an empty or a given identifier, the
// registration's hand-over to the core, unregistration, destruction and ticking. Every case runs
// for the three kinds, with the lines in order and what the library received.
#include "CoreMinimal.h"

#include "ComponentKinds.h"
#include "KestovanActorBBoxComponent.h"
#include "KestovanActorCameraComponent.h"
#include "KestovanActorMoveableComponent.h"
#include "KestovanSocketLibrary.h"
#include "PluginTestSupport.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/ObjectSystem.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <optional>

using namespace PluginTest;

namespace
{
	class ComponentTest : public ::testing::Test
	{
	protected:
		AStaticMeshActor* AddActor(const TCHAR* Name)
		{
			return FStandInScene::AddStaticMeshActor(World->Level(), FTransform(FVector(10.f, 20.f, 30.f)),
													 FBox(FVector(-5.f, -5.f, 0.f), FVector(5.f, 5.f, 40.f)),
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													 FName(Name));
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		void Restart()
		{
			World.reset();
			FPluginState::Reset();
			Recorder.Bind();
			Recorder.Reset();
			World.emplace();
			Log.Clear();
		}

		FPluginState State;
		FRecorder Recorder;
		// Outlives the world, so that the exit's lines are silenced too.
		FLogCapture Log;
		std::optional<FRunningWorld> World;
	};

	// The subscription the recorder shows for a component registered on its own.
	std::string SubscriptionOf(const FComponentKind& Kind, const std::string& Id, const std::string& Label)
	{
		return std::string(Kind.Subscribe) + "|" + Id + "|" + Label;
	}
} // namespace

TEST_F(ComponentTest, AnEmptyIdentifierIsFilledAfterTheBaseRegistrationAndHandedToTheCore)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		AStaticMeshActor* Actor = AddActor(TEXT("Stage"));
		UActorComponent* Component = NewObject<UActorComponent>(Actor, Kind.Class());
		EXPECT_EQ(Lines(), std::vector<std::string>{"The actor component is created."});
		EXPECT_TRUE(IdOf(Component).IsEmpty());
		Log.Clear();

		Component->RegisterComponent();

		const std::string Id = ToUtf8(IdOf(Component));
		EXPECT_TRUE(IsNewIdentifier(Id)) << Id;
		EXPECT_TRUE(Component->IsRegistered());
		const std::vector<std::string> Logged = Lines();
		Log.Clear();
		EXPECT_EQ(Logged,
				  Join({"Actor component registered.", std::string(Kind.Name) + " ID: ", "Actor component id reset."},
					   RegistrationLines(Kind, Actor, Id)));
		ASSERT_EQ(Kind.NumRecords(), 1);
		EXPECT_EQ(Kind.RecordId(0), Id);
		EXPECT_EQ(Kind.RecordActor(0), Actor);
		const std::vector<std::string> Calls = Recorder.Calls();
		ASSERT_EQ(Calls.size(), 1u);
		EXPECT_EQ(Calls[0].rfind(SubscriptionOf(Kind, Id, "Stage") + "|", 0), 0u) << Calls[0];

		// Each component draws its own.
		UActorComponent* Second = NewObject<UActorComponent>(AddActor(TEXT("Other")), Kind.Class());
		Second->RegisterComponent();
		EXPECT_TRUE(IsNewIdentifier(ToUtf8(IdOf(Second))));
		EXPECT_FALSE(IdOf(Second).Equals(IdOf(Component), ESearchCase::CaseSensitive));
	}
}

// Whatever its form, a given identifier is used as it stands: no reset, and exactly that text reaches
// the core and the library.
TEST_F(ComponentTest, AGivenIdentifierIsKeptUnchanged)
{
	const char* const Ids[] = {"lower-case id", "x", "   ", "0123456789abcdef0123456789ABCDEF0"};
	for (const FComponentKind& Kind : ComponentKinds)
	{
		for (const char* Id : Ids)
		{
			SCOPED_TRACE(std::string(Kind.Name) + " '" + Id + "'");
			Restart();
			AStaticMeshActor* Actor = AddActor(TEXT("Given"));
			const std::vector<std::string> Registration = RegistrationLines(Kind, Actor, Id);
			Log.Clear();

			UActorComponent* Component = AddRegisteredComponent(Actor, Kind.Class(), ToFString(std::string(Id)));

			EXPECT_EQ(ToUtf8(IdOf(Component)), Id);
			EXPECT_EQ(Lines(), Join({"The actor component is created.", "Actor component registered.",
									 std::string(Kind.Name) + " ID: " + Id},
									Registration));
			ASSERT_EQ(Kind.NumRecords(), 1);
			EXPECT_EQ(Kind.RecordId(0), Id);
			ASSERT_EQ(Recorder.Calls().size(), 1u);
			EXPECT_EQ(Recorder.Calls()[0].rfind(SubscriptionOf(Kind, Id, "Given") + "|", 0), 0u);
		}
	}
}

// Unregistering leaves the record and the subscription; registering again passes the same
// identifier, which switches the record to the same actor and sends nothing.
TEST_F(ComponentTest, ReregistrationPassesTheSameIdentifierAndSendsNothing)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		AStaticMeshActor* Actor = AddActor(TEXT("Again"));
		UActorComponent* Component = AddRegisteredComponent(Actor, Kind.Class(), FString());
		const std::string Id = ToUtf8(IdOf(Component));
		const std::vector<std::string> Registration = RegistrationLines(Kind, Actor, Id);
		Recorder.Reset();
		Log.Clear();

		Component->UnregisterComponent();
		EXPECT_EQ(Lines(), std::vector<std::string>{"Actor component unregistered."});
		EXPECT_EQ(ToUtf8(IdOf(Component)), Id);
		Component->RegisterComponent();

		EXPECT_EQ(Lines(), Join(Join({"Actor component unregistered.", "Actor component registered.",
									  std::string(Kind.Name) + " ID: " + Id},
									 Registration),
								{"Actor component switched."}));
		EXPECT_TRUE(Recorder.Calls().empty());
		ASSERT_EQ(Kind.NumRecords(), 1);
		EXPECT_EQ(Kind.RecordActor(0), Actor);
	}
}

// A component outside any actor still fills its identifier; the core gets no actor and does nothing.
TEST_F(ComponentTest, AComponentWithoutAnOwnerGetsAnIdentifierAndRegistersNothing)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		UWorld* RunningWorld = World->Level()->GetWorld();
		UActorComponent* Component = AddRegisteredComponent(RunningWorld, Kind.Class(), FString());

		EXPECT_EQ(Component->GetOwner(), nullptr);
		EXPECT_TRUE(Component->IsRegistered());
		EXPECT_TRUE(IsNewIdentifier(ToUtf8(IdOf(Component))));
		EXPECT_EQ(Lines(), (std::vector<std::string>{"The actor component is created.", "Actor component registered.",
													 std::string(Kind.Name) + " ID: ", "Actor component id reset."}));
		EXPECT_EQ(Kind.NumRecords(), 0);
		EXPECT_TRUE(Recorder.Calls().empty());
	}
}

// A duplicated actor carries the same ID: both components keep it, the record follows the second
// actor, and the controller holds one subscription, sent for the first.
TEST_F(ComponentTest, TwoComponentsSavedWithTheSameIdentifierKeepIt)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		AStaticMeshActor* First = AddActor(TEXT("First"));
		AStaticMeshActor* Copy = AddActor(TEXT("Copy"));

		UActorComponent* A = AddRegisteredComponent(First, Kind.Class(), TEXT("Shared"));
		UActorComponent* B = AddRegisteredComponent(Copy, Kind.Class(), TEXT("Shared"));

		EXPECT_TRUE(IdOf(A).Equals(TEXT("Shared")));
		EXPECT_TRUE(IdOf(B).Equals(TEXT("Shared")));
		EXPECT_TRUE(Log.Contains(TEXT("Actor component switched.")));
		EXPECT_FALSE(Log.Contains(TEXT("Actor component id reset.")));
		ASSERT_EQ(Kind.NumRecords(), 1);
		EXPECT_EQ(Kind.RecordActor(0), Copy);
		ASSERT_EQ(Recorder.Calls().size(), 1u);
		EXPECT_EQ(Recorder.Calls()[0].rfind(SubscriptionOf(Kind, "Shared", "First") + "|", 0), 0u);
	}
}

// A component destroyed while its actor lives: its unregistration only logs, the record stays bound
// to the actor, and its destructor logs when the garbage collection frees it.
TEST_F(ComponentTest, DestructionLeavesTheRecordWithTheActor)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		AStaticMeshActor* Actor = AddActor(TEXT("Kept"));
		UActorComponent* Component = AddRegisteredComponent(Actor, Kind.Class(), TEXT("Kept"));
		Recorder.Reset();
		Log.Clear();

		Component->DestroyComponent();
		EXPECT_EQ(Lines(), std::vector<std::string>{"Actor component unregistered."});
		CollectGarbage(RF_NoFlags, true);

		EXPECT_EQ(Lines(),
				  (std::vector<std::string>{"Actor component unregistered.", "The actor component is destroyed."}));
		EXPECT_TRUE(Recorder.Calls().empty());
		ASSERT_EQ(Kind.NumRecords(), 1);
		EXPECT_EQ(Kind.RecordActor(0), Actor);
	}
}

// Only the box component can ever tick: it starts ticking with play and follows the switch; the
// others ignore it.
TEST_F(ComponentTest, OnlyTheBoxComponentTicks)
{
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart();
		UActorComponent* Component = AddRegisteredComponent(AddActor(TEXT("Ticking")), Kind.Class(), TEXT("T"));
		EXPECT_EQ(Component->PrimaryComponentTick.bCanEverTick, Kind.bCanEverTick);
		// The engine's default, untouched.
		EXPECT_TRUE(Component->PrimaryComponentTick.bStartWithTickEnabled);
		EXPECT_EQ(Component->IsComponentTickEnabled(), Kind.bCanEverTick);
		EXPECT_EQ(Component->PrimaryComponentTick.IsTickFunctionRegistered(), Kind.bCanEverTick);

		Component->SetComponentTickEnabled(false);
		EXPECT_FALSE(Component->IsComponentTickEnabled());
		Component->SetComponentTickEnabled(true);
		EXPECT_EQ(Component->IsComponentTickEnabled(), Kind.bCanEverTick);
		// The tick adds nothing of its own.
		Log.Clear();
		FStandInEngine::TickFrames(2);
		EXPECT_TRUE(Lines().empty());
	}
}

TEST_F(ComponentTest, GetOwnerActorIsTheEnginesOwner)
{
	Restart();
	AStaticMeshActor* Actor = AddActor(TEXT("Owner"));
	auto* Box = NewObject<UKestovanActorBBoxComponent>(Actor);
	auto* Camera = NewObject<UKestovanActorCameraComponent>(Actor);
	auto* Moveable = NewObject<UKestovanActorMoveableComponent>(World->Level()->GetWorld());
	EXPECT_EQ(Box->GetOwnerActor(), Actor);
	EXPECT_EQ(Camera->GetOwnerActor(), Actor);
	EXPECT_EQ(Moveable->GetOwnerActor(), nullptr);
}
