// The three subscription records: construction, switching between actors, and what Subscribe and
// Unsubscribe send, for each kind alike (typed tests), plus what only moveable records do.
#include "CoreMinimal.h"

#include "KestovanConnection.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"
#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "GameFramework/Actor.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// Numbers that a rounding anywhere on the way would change.
	const FVector BoxPO(0.1f, -0.f, 123456.789f);
	// nextafter(1.f, 2.f) is 1 + 2^-23, about 1.00000012, so a text form with six decimals would
	// already turn it into 1; denorm_min becomes 0 wherever subnormal values are flushed.
	const FVector BoxVX(std::nextafter(1.f, 2.f), std::numeric_limits<float>::denorm_min(), -1e-30f);
	const FVector BoxVY(0.f, 40.f, -7.25f);
	const FVector BoxVZ(3.f, std::numeric_limits<float>::max(), 1e30f);

	// One kind per record type, used by the typed tests as TypeParam. Each kind offers the same
	// static members, so a test body can build a record, name the library calls expected of it and
	// take its subscribe function away without knowing the type.
	struct FBoxKind
	{
		typedef FBoundingBoxEntry FRecord;
		static TSharedPtr<FRecord> Make(const std::string& Id, const std::string& Label, AActor* Actor)
		{
			// The twelve floats go by position: origin, then the X, Y and Z vectors. Swapping two
			// would still compile, but since RecordedBox gets the vectors in this order and no two
			// are equal, the expected text would differ.
			return MakeShareable(new FRecord(Id, Label, Actor, BoxPO.X, BoxPO.Y, BoxPO.Z, BoxVX.X, BoxVX.Y, BoxVX.Z,
											 BoxVY.X, BoxVY.Y, BoxVY.Z, BoxVZ.X, BoxVZ.Y, BoxVZ.Z));
		}
		static std::string Subscription(const std::string& Id, const std::string& Label)
		{
			// A box subscription is expected to end with its numbers; the camera and moveable ones
			// end in "|callback" as well.
			return "subscribeBoundingBox|" + Id + "|" + Label + RecordedBox(BoxPO, BoxVX, BoxVY, BoxVZ);
		}
		static std::string Unsubscription(const std::string& Id) { return "unSubscribeBoundingBox|" + Id; }
		// Clears this one pointer and leaves SocketLibraryHandle alone, so the library still
		// counts as loaded and only the function is lacking.
		static void DropSubscribe() { KestovanSocket::subscribeBoundingBox = nullptr; }
	};

	struct FCameraKind
	{
		typedef FCameraEntry FRecord;
		static TSharedPtr<FRecord> Make(const std::string& Id, const std::string& Label, AActor* Actor)
		{
			return MakeShareable(new FRecord(Id, Label, Actor));
		}
		static std::string Subscription(const std::string& Id, const std::string& Label)
		{
			return "subscribeCameraWithID|" + Id + "|" + Label + "|callback";
		}
		static std::string Unsubscription(const std::string& Id) { return "unSubscribeCamera|" + Id; }
		static void DropSubscribe() { KestovanSocket::subscribeCameraWithID = nullptr; }
	};

	struct FMoveableKind
	{
		typedef FMoveableEntry FRecord;
		static TSharedPtr<FRecord> Make(const std::string& Id, const std::string& Label, AActor* Actor)
		{
			return MakeShareable(new FRecord(Id, Label, Actor, BoxPO.X, BoxPO.Y, BoxPO.Z, BoxVX.X, BoxVX.Y, BoxVX.Z,
											 BoxVY.X, BoxVY.Y, BoxVY.Z, BoxVZ.X, BoxVZ.Y, BoxVZ.Z));
		}
		static std::string Subscription(const std::string& Id, const std::string& Label)
		{
			return "subscribeModelWithID|" + Id + "|" + Label + RecordedBox(BoxPO, BoxVX, BoxVY, BoxVZ) + "|callback";
		}
		static std::string Unsubscription(const std::string& Id) { return "unSubscribeModel|" + Id; }
		static void DropSubscribe() { KestovanSocket::subscribeModelWithID = nullptr; }
	};

	class RecordTestBase : public ::testing::Test
	{
	protected:
		// The mesh starts out Static, which the mobility tests at the end rely on: a record that
		// changes it to Movable can be told from one that leaves it alone.
		AActor* AddActor(const TCHAR* Name)
		{
			return FStandInScene::AddStaticMeshActor(
				World.Level(), FTransform::Identity, FBox(FVector(-1.f, -1.f, -1.f), FVector(1.f, 1.f, 1.f)),
				ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static, FName(Name));
		}
		// Filtered by category, so messages logged under other categories cannot upset the exact
		// comparisons in the tests.
		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		// Members are built in this order and destroyed in reverse: the log capture begins once
		// the world exists and ends before the world is torn down.
		FPluginState State;
		FRunningWorld World;
		FLogCapture Log;
	};

	// Typed test bodies derive from this template through a type parameter, so they must reach
	// inherited members with this->; the TEST_F tests below use the plain base and need no such
	// prefix.
	template <typename Kind> class SubscriptionRecordTest : public RecordTestBase
	{
	};

	// Each TYPED_TEST runs once per type listed here. The typedef is needed because the commas of
	// the list would otherwise split the macro's arguments.
	typedef ::testing::Types<FBoxKind, FCameraKind, FMoveableKind> FKinds;
	TYPED_TEST_SUITE(SubscriptionRecordTest, FKinds);

	// Nothing but the actor's identity: an empty reference names no object, even pending kill.
	AActor* Named(const TWeakObjectPtr<AActor>& Reference)
	{
		return Reference.Get(true);
	}
} // namespace

TYPED_TEST(SubscriptionRecordTest, ConstructionKeepsTheTextsAndBindsTheActor)
{
	AActor* Actor = this->AddActor(TEXT("Bound"));
	// Drops whatever adding the actor logged, so that the empty log expected at the end speaks for
	// the constructor alone.
	this->Log.Clear();

	// The texts hold a two-byte and a three-byte UTF-8 sequence, so a record that cut or
	// re-encoded them would fail the byte comparison below.
	const auto Record = TypeParam::Make("Id \xc3\xa9", "Label \xe8\xa1\xa8", Actor);

	EXPECT_EQ(Record->Id, "Id \xc3\xa9");
	EXPECT_EQ(Record->Label, "Label \xe8\xa1\xa8");
	EXPECT_EQ(Named(Record->Actor), Actor);
	EXPECT_TRUE(Record->Actor.IsValid());
	EXPECT_EQ(Named(Record->PreviousActor), nullptr);
	EXPECT_FALSE(Record->bSwitched);
	EXPECT_TRUE(this->Lines().empty());
}

TYPED_TEST(SubscriptionRecordTest, NullActorLogsOnceAndLeavesTheRecordStale)
{
	const auto Record = TypeParam::Make("Id", "Label", nullptr);

	// A null actor does not stop construction: the record exists with its reference empty, and the
	// message is the only sign given.
	EXPECT_EQ(this->Lines(), std::vector<std::string>{"Actor missing!"});
	EXPECT_FALSE(Record->Actor.IsValid());
	EXPECT_EQ(Named(Record->Actor), nullptr);
	EXPECT_FALSE(Record->bSwitched);
}

TYPED_TEST(SubscriptionRecordTest, SwitchesKeepOnlyTheLastPreviousActorAndNeverCallTheLibrary)
{
	FRecorder Recorder;
	Recorder.Bind();
	AActor* First = this->AddActor(TEXT("First"));
	AActor* A = this->AddActor(TEXT("A"));
	AActor* B = this->AddActor(TEXT("B"));
	const auto Record = TypeParam::Make("Id", "Label", First);
	this->Log.Clear();

	// Traced as (Actor, PreviousActor): (First, none) becomes (A, First), then (B, A), then (A,
	// none) after Unswitch. One step back is all a record can take.
	Record->Switch(A);
	EXPECT_EQ(Named(Record->Actor), A);
	EXPECT_EQ(Named(Record->PreviousActor), First);
	EXPECT_TRUE(Record->bSwitched);

	Record->Switch(B);
	EXPECT_EQ(Named(Record->Actor), B);
	EXPECT_EQ(Named(Record->PreviousActor), A);

	// Back to A, not to the first actor; the previous actor is forgotten.
	Record->Unswitch();
	EXPECT_EQ(Named(Record->Actor), A);
	EXPECT_EQ(Named(Record->PreviousActor), nullptr);
	EXPECT_FALSE(Record->bSwitched);

	EXPECT_EQ(this->Lines(), (std::vector<std::string>{"Actor component switched.", "Actor component switched.",
													   "Actor component unswitched."}));
	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_EQ(Record->Id, "Id");
	EXPECT_EQ(Record->Label, "Label");
}

TYPED_TEST(SubscriptionRecordTest, SwitchToTheCurrentActorNamesItTwice)
{
	AActor* Actor = this->AddActor(TEXT("Same"));
	const auto Record = TypeParam::Make("Id", "Label", Actor);

	// There is no shortcut for an unchanged actor: the current one moves to PreviousActor as in
	// any switch, and the flag is set.
	Record->Switch(Actor);

	EXPECT_EQ(Named(Record->Actor), Actor);
	EXPECT_EQ(Named(Record->PreviousActor), Actor);
	EXPECT_TRUE(Record->bSwitched);
}

TYPED_TEST(SubscriptionRecordTest, UnswitchOfARecordNeverSwitchedLeavesItStale)
{
	AActor* Actor = this->AddActor(TEXT("Alone"));
	const auto Record = TypeParam::Make("Id", "Label", Actor);
	this->Log.Clear();

	// The previous actor replaces the current one whether or not a switch came before. Here it is
	// empty, so the record loses an actor that is still alive.
	Record->Unswitch();

	EXPECT_EQ(this->Lines(), std::vector<std::string>{"Actor component unswitched."});
	EXPECT_EQ(Named(Record->Actor), nullptr);
	EXPECT_FALSE(Record->Actor.IsValid());
	EXPECT_FALSE(Record->bSwitched);
}

// Only the library's handle counts as loaded: functions still bound without it are not called.
TYPED_TEST(SubscriptionRecordTest, WithoutTheLibraryEachOperationLogsOnceAndCallsNothing)
{
	FRecorder Recorder;
	Recorder.Bind();
	// Put back on the last line. The checks in between are EXPECTs, which do not return on
	// failure, so that line is reached even when one of them fails.
	void* const Handle = SocketLibraryHandle;
	SocketLibraryHandle = nullptr;
	const auto Record = TypeParam::Make("Id", "Label", this->AddActor(TEXT("Unloaded")));
	this->Log.Clear();

	Record->Subscribe();
	EXPECT_EQ(this->Lines(), std::vector<std::string>{"Library is not loaded."});
	Record->Unsubscribe();
	EXPECT_EQ(this->Lines(), (std::vector<std::string>{"Library is not loaded.", "Library is not loaded."}));

	EXPECT_TRUE(Recorder.Calls().empty());
	SocketLibraryHandle = Handle;
}

// Neither the connection nor the actor is asked: a record goes to the library before the
// connection is up, after its actor is gone, and with empty texts as empty (not null) texts.
TYPED_TEST(SubscriptionRecordTest, WithTheLibraryLoadedTheSubscriptionGoesOutWhateverTheConnection)
{
	FRecorder Recorder;
	Recorder.Bind();
	// The premise of the first half: both Subscribe calls run while unconnected. The flag is
	// raised before the Unsubscribe calls, so both states are covered.
	ASSERT_FALSE(bConnected);
	AActor* Actor = this->AddActor(TEXT("Gone"));
	const auto Record = TypeParam::Make("Id", "Label", Actor);
	const auto Empty = TypeParam::Make("", "", Actor);
	// Both records were bound while the actor lived; destroying it afterwards makes their weak
	// references invalid without touching the records.
	Actor->Destroy();
	ASSERT_FALSE(Record->Actor.IsValid());
	this->Log.Clear();

	Record->Subscribe();
	Empty->Subscribe();
	bConnected = true;
	Record->Unsubscribe();
	Empty->Unsubscribe();

	EXPECT_EQ(Recorder.Calls(),
			  (std::vector<std::string>{TypeParam::Subscription("Id", "Label"), TypeParam::Subscription("", ""),
										TypeParam::Unsubscription("Id"), TypeParam::Unsubscription("")}));
	EXPECT_TRUE(this->Lines().empty());
}

TYPED_TEST(SubscriptionRecordTest, ALibraryLackingTheFunctionIsNotCalledAndNothingIsLogged)
{
	FRecorder Recorder;
	Recorder.Bind();
	TypeParam::DropSubscribe();
	const auto Record = TypeParam::Make("Id", "Label", this->AddActor(TEXT("Lacking")));
	this->Log.Clear();

	Record->Subscribe();

	// Unlike a missing handle, which logs a line for each operation, a missing function is passed
	// over in silence.
	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_TRUE(this->Lines().empty());
}

TYPED_TEST(SubscriptionRecordTest, ReleasingTheLastReferenceSendsNothing)
{
	FRecorder Recorder;
	Recorder.Bind();
	AActor* Actor = this->AddActor(TEXT("Released"));
	auto Record = TypeParam::Make("Id", "Label", Actor);
	Record->Subscribe();
	// Forgets the call made by Subscribe, so anything recorded from here on could only come from
	// the record's destruction.
	Recorder.Reset();
	this->Log.Clear();

	// Dropping a record does not unsubscribe it; code that wants the library told has to call
	// Unsubscribe first. The actor is unaffected, as the check below shows.
	Record.Reset();

	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_TRUE(this->Lines().empty());
	EXPECT_TRUE(IsValid(Actor));
}

using SubscriptionRecordKindsTest = RecordTestBase;

TEST_F(SubscriptionRecordKindsTest, BoxAndMoveableRecordsSendTheSameTwelveNumbers)
{
	FRecorder Recorder;
	Recorder.Bind();
	AActor* Actor = AddActor(TEXT("Both"));
	// Each record is a temporary that dies at the end of its statement. Destruction sends nothing,
	// so exactly two calls are expected.
	FBoxKind::Make("Id", "Label", Actor)->Subscribe();
	FMoveableKind::Make("Id", "Label", Actor)->Subscribe();

	const std::vector<std::string> Calls = Recorder.Calls();
	ASSERT_EQ(Calls.size(), 2u);
	const std::string Numbers = RecordedBox(BoxPO, BoxVX, BoxVY, BoxVZ);
	const std::string Box = "subscribeBoundingBox|Id|Label";
	const std::string Model = "subscribeModelWithID|Id|Label";
	EXPECT_EQ(Calls[0], Box + Numbers);
	EXPECT_EQ(Calls[1], Model + Numbers + "|callback");
}

TEST_F(SubscriptionRecordKindsTest, MoveableRecordMakesOnlyTheFirstStaticMeshComponentMovable)
{
	// Two sibling meshes under a plain scene root, so that neither follows the other's mobility.
	AActor* Actor = FStandInScene::AddActor<AActor>(World.Level(), FTransform::Identity, FName(TEXT("TwoMeshes")));
	FStandInScene::AddComponent(Actor, USceneComponent::StaticClass());
	const FBox MeshBox(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));
	UStaticMeshComponent* Meshes[2];
	for (UStaticMeshComponent*& Mesh : Meshes)
	{
		Mesh = FStandInScene::AddStaticMeshComponent(Actor, FTransform::Identity, MeshBox,
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static);
	}
	// Asks the actor which mesh it finds first instead of relying on the order of creation; the
	// other one is then the mesh that must stay Static.
	UStaticMeshComponent* First =
		Cast<UStaticMeshComponent>(Actor->GetComponentByClass(UStaticMeshComponent::StaticClass()));
	ASSERT_NE(First, nullptr);
	UStaticMeshComponent* Second = First == Meshes[0] ? Meshes[1] : Meshes[0];
	AActor* Bare = FStandInScene::AddActor<AActor>(World.Level(), FTransform::Identity, FName(TEXT("Bare")));
	AActor* Box = AddActor(TEXT("Box"));
	AActor* Camera = AddActor(TEXT("Camera"));

	// No record is kept: mobility is changed during construction and stays with the component. The
	// bare and null actors check that a missing mesh or actor is tolerated.
	FMoveableKind::Make("Id", "Label", Actor);
	FMoveableKind::Make("Bare", "Bare", Bare);
	FMoveableKind::Make("Null", "Null", nullptr);
	FBoxKind::Make("Id", "Label", Box);
	FCameraKind::Make("Id", "Label", Camera);

	EXPECT_EQ(First->Mobility.GetValue(), EComponentMobility::Movable);
	EXPECT_EQ(Second->Mobility.GetValue(), EComponentMobility::Static);
	EXPECT_EQ(Bare->GetRootComponent(), nullptr);
	// Box and camera records leave their actors as they were.
	for (AActor* Other : {Box, Camera})
	{
		const auto* Mesh = Cast<UStaticMeshComponent>(Other->GetComponentByClass(UStaticMeshComponent::StaticClass()));
		EXPECT_EQ(Mesh->Mobility.GetValue(), EComponentMobility::Static) << ToUtf8(Other->GetName());
	}
}

TEST_F(SubscriptionRecordKindsTest, MoveableRecordOfAnActorPendingKillTouchesNoComponent)
{
	AActor* Actor = AddActor(TEXT("Dying"));
	// Looked up before Destroy, while the actor still has its components, so the mesh can be
	// examined afterwards.
	const auto* Mesh = Cast<UStaticMeshComponent>(Actor->GetComponentByClass(UStaticMeshComponent::StaticClass()));
	Actor->Destroy();

	// The pointer is not null although the actor is pending kill, so a null check alone would not
	// keep the constructor from its mesh.
	const auto Record = FMoveableKind::Make("Id", "Label", Actor);

	EXPECT_FALSE(Record->Actor.IsValid());
	EXPECT_EQ(Mesh->Mobility.GetValue(), EComponentMobility::Static);
}
