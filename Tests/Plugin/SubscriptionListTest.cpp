// The three subscription lists: the lookups by actor and by identifier and the listed tests for
// each list alike (typed tests), ResubscribeAll, and the lists' end at process exit.
#include "CoreMinimal.h"

#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"
#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Engine/StaticMeshActor.h"
#include "GameFramework/Actor.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	const FVector Zero(0.f, 0.f, 0.f);

	// The three kinds offer the same static members under the same names, which lets one typed
	// test run against each list through TypeParam. A member added for a test has to be added to
	// all three.
	struct FBoxList
	{
		typedef FBoundingBoxEntry FRecord;
		static TSubscriptionList<FBoundingBoxEntryPtr>& List() { return BoundingBoxEntries; }
		// Puts the record straight into the list instead of going through registration, so a test
		// decides the identifier, actor and position itself. The returned pointer is a second
		// reference besides the list's.
		static FBoundingBoxEntryPtr Add(const std::string& Id, AActor* Actor)
		{
			const FBoundingBoxEntryPtr Record = MakeShareable(
				new FRecord(Id, "Label", Actor, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
			List().Add(Record);
			return Record;
		}
		static FBoundingBoxEntryPtr ByActor(AActor* Actor) { return FindBoundingBoxByActor(Actor); }
		static FBoundingBoxEntryPtr ById(const FString& Id) { return FindBoundingBoxById(Id); }
		static bool IsListed(AActor* Actor) { return IsBoundingBoxActorListed(Actor); }
	};

	struct FCameraList
	{
		typedef FCameraEntry FRecord;
		static TSubscriptionList<FCameraEntryPtr>& List() { return CameraEntries; }
		static FCameraEntryPtr Add(const std::string& Id, AActor* Actor)
		{
			const FCameraEntryPtr Record = MakeShareable(new FRecord(Id, "Label", Actor));
			List().Add(Record);
			return Record;
		}
		static FCameraEntryPtr ByActor(AActor* Actor) { return FindCameraByActor(Actor); }
		static FCameraEntryPtr ById(const FString& Id) { return FindCameraById(Id); }
		static bool IsListed(AActor* Actor) { return IsCameraActorListed(Actor); }
	};

	struct FMoveableList
	{
		typedef FMoveableEntry FRecord;
		static TSubscriptionList<FMoveableEntryPtr>& List() { return MoveableEntries; }
		static FMoveableEntryPtr Add(const std::string& Id, AActor* Actor)
		{
			const FMoveableEntryPtr Record = MakeShareable(
				new FRecord(Id, "Label", Actor, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
			List().Add(Record);
			return Record;
		}
		static FMoveableEntryPtr ByActor(AActor* Actor) { return FindMoveableByActor(Actor); }
		static FMoveableEntryPtr ById(const FString& Id) { return FindMoveableById(Id); }
		static bool IsListed(AActor* Actor) { return IsMoveableActorListed(Actor); }
	};

	// Shared by the typed tests and, through an alias, by the tests that involve all three lists
	// at once.
	class ListTestBase : public ::testing::Test
	{
	protected:
		AActor* AddActor(const TCHAR* Name)
		{
			return FStandInScene::AddStaticMeshActor(World.Level(), FTransform::Identity, FBox(Zero, Zero),
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													 FName(Name));
		}
		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FRunningWorld World;
		FLogCapture Log;
	};

	// The typed tests derive from this template, so their bodies reach the inherited members only
	// through this->.
	template <typename Kind> class SubscriptionListTest : public ListTestBase
	{
	};

	typedef ::testing::Types<FBoxList, FCameraList, FMoveableList> FLists;
	TYPED_TEST_SUITE(SubscriptionListTest, FLists);
} // namespace

TYPED_TEST(SubscriptionListTest, AnEmptyListFindsNothing)
{
	AActor* Actor = this->AddActor(TEXT("Unlisted"));
	EXPECT_FALSE(TypeParam::ByActor(Actor).IsValid());
	// The empty identifier is a key like any other and can be found when a record has it, so here
	// it must fail because nothing is listed.
	EXPECT_FALSE(TypeParam::ById(TEXT("")).IsValid());
	EXPECT_FALSE(TypeParam::ById(TEXT("Id")).IsValid());
	EXPECT_FALSE(TypeParam::IsListed(Actor));
}

TYPED_TEST(SubscriptionListTest, StaleRecordsArePassedOverEvenWithTheSameIdentifier)
{
	AActor* Gone = this->AddActor(TEXT("Gone"));
	AActor* Kept = this->AddActor(TEXT("Kept"));
	// The stale "X" stands in front of the valid one, so a lookup that stopped at the first equal
	// identifier would miss the valid record. "Y" has only a stale record and must find nothing.
	const auto Stale = TypeParam::Add("X", Gone);
	const auto OnlyStale = TypeParam::Add("Y", Gone);
	const auto Valid = TypeParam::Add("X", Kept);
	Gone->Destroy();

	EXPECT_EQ(TypeParam::ById(TEXT("X")), Valid);
	EXPECT_FALSE(TypeParam::ById(TEXT("Y")).IsValid());
	EXPECT_FALSE(TypeParam::ByActor(Gone).IsValid());
	EXPECT_FALSE(TypeParam::IsListed(Gone));
	// A lookup hands out a further reference; the list keeps its own.
	EXPECT_EQ(TypeParam::List().Num(), 3);
	// Passing over a stale record does not remove it: it keeps its place at the front.
	EXPECT_EQ(TypeParam::List()[0], Stale);
	EXPECT_TRUE(this->Lines().empty());
}

// The lists keep an index by identifier: after every kind of change the lookup by identifier finds
// the record that a walk of the list from the front finds (the first with that identifier and a
// valid actor).
TYPED_TEST(SubscriptionListTest, TheIndexFindsWhatAWalkOfTheListFinds)
{
	enum class EOp
	{
		Add,
		AddNull,
		RemoveAt,
		RemoveRecordAt,
		Empty,
		Destroy,
		AddMany,
	};
	struct FStep
	{
		const char* Name;
		EOp Op;
		const char* Id;
		int32 Number; // an actor, a position, or a count
	};
	// The steps build on one another, and positions refer to the list as it then stands. After
	// step six it holds A (stale), B, A, an empty element and AB, so position 1 takes out B. Once
	// a new B is added, position 0 takes out the stale A. An inserted or moved step shifts these
	// positions.
	const FStep Steps[] = {
		{"one record", EOp::Add, "A", 0},
		{"another identifier", EOp::Add, "B", 1},
		{"the same identifier again, behind the first", EOp::Add, "A", 2},
		{"the first record goes stale", EOp::Destroy, nullptr, 0},
		{"an empty element", EOp::AddNull, nullptr, 0},
		{"an identifier that the first one begins", EOp::Add, "AB", 3},
		{"taken out by position", EOp::RemoveAt, nullptr, 1},
		{"added after a removal", EOp::Add, "B", 4},
		{"taken out as a record", EOp::RemoveRecordAt, nullptr, 0},
		{"enough to grow the index", EOp::AddMany, "K", 40},
		{"the empty identifier", EOp::Add, "", 5},
		{"a stale record behind valid ones", EOp::Destroy, nullptr, 4},
		{"emptied", EOp::Empty, nullptr, 0},
		{"added after emptying", EOp::Add, "A", 6},
	};
	// Actors 0 to 6 serve one added record each, so destroying one makes just that record stale.
	// Actor 7 carries all the records of the bulk step.
	AActor* Actors[8];
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Actors[Index] = this->AddActor(*FString::Printf(TEXT("Actor%d"), Index));
	}
	// Each probe is looked up after every step, so misses are checked as well: "a" differs from
	// "A" only in case, "K40" lies one past the last bulk record, "K39", and "Z" is never added.
	const std::vector<std::string> Probes = {"", "A", "B", "AB", "a", "K0", "K7", "K39", "K40", "Z"};
	auto& List = TypeParam::List();
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		switch (Step.Op)
		{
			case EOp::Add:
				TypeParam::Add(Step.Id, Actors[Step.Number]);
				break;
			case EOp::AddNull:
				// A default-made element is a pointer without a record.
				List.Add(typename std::decay_t<decltype(List)>::ElementType());
				break;
			case EOp::RemoveAt:
				List.RemoveAt(Step.Number);
				break;
			case EOp::RemoveRecordAt:
			{
				// A copy, not a reference into the list: the element it came from is the one that
				// Remove takes out.
				const auto Record = List[Step.Number];
				List.Remove(Record);
				break;
			}
			case EOp::Empty:
				List.Empty();
				break;
			case EOp::Destroy:
				// This goes through the actor and not through the list, so an index updated only
				// on list changes would still name the record. The actor's validity has to be
				// checked at the lookup.
				Actors[Step.Number]->Destroy();
				break;
			case EOp::AddMany:
				for (int32 Index = 0; Index < Step.Number; ++Index)
				{
					TypeParam::Add(Step.Id + std::to_string(Index), Actors[7]);
				}
				break;
		}
		for (const std::string& Probe : Probes)
		{
			// Stays empty when the walk finds nothing, and then equals the empty result expected
			// of the lookup.
			typename std::decay_t<decltype(List)>::ElementType Walked;
			for (const auto& Element : List)
			{
				// The check for a record comes first, since one step adds an element without one.
				if (Element.IsValid() && Element->Id == Probe && Element->Actor.IsValid())
				{
					Walked = Element;
					break;
				}
			}
			EXPECT_EQ(TypeParam::ById(ToFString(Probe)), Walked) << "\"" << Probe << "\"";
		}
	}
}

TYPED_TEST(SubscriptionListTest, AnActorFlaggedForDestructionIsFoundNoMore)
{
	AActor* Actor = this->AddActor(TEXT("Flagged"));
	TypeParam::Add("Id", Actor);
	// Found before the destruction, so the failures below can only come from it.
	ASSERT_TRUE(TypeParam::IsListed(Actor));
	ASSERT_TRUE(TypeParam::ById(TEXT("Id")).IsValid());

	// Before any garbage collection runs.
	Actor->Destroy();

	EXPECT_FALSE(TypeParam::ByActor(Actor).IsValid());
	EXPECT_FALSE(TypeParam::ById(TEXT("Id")).IsValid());
	EXPECT_FALSE(TypeParam::IsListed(Actor));
}

TYPED_TEST(SubscriptionListTest, TwoRecordsOnOneActorFindTheOneNearerTheFront)
{
	AActor* Other = this->AddActor(TEXT("Other"));
	AActor* Shared = this->AddActor(TEXT("Shared"));
	TypeParam::Add("Other", Other);
	const auto Front = TypeParam::Add("Front", Shared);
	const auto Back = TypeParam::Add("Back", Other);
	// Switching changes the record's actor but not its position, so Back now shares the actor and
	// still stands behind Front.
	Back->Switch(Shared);

	EXPECT_EQ(TypeParam::ByActor(Shared), Front);
	EXPECT_TRUE(TypeParam::IsListed(Shared));
	// Hidden behind Front in the lookup by actor, the record can still be reached by its
	// identifier.
	EXPECT_EQ(TypeParam::ById(TEXT("Back")), Back);
}

TYPED_TEST(SubscriptionListTest, IdentifiersMatchOnlyByteForByteInUtf8)
{
	AActor* Actor = this->AddActor(TEXT("Named"));
	const auto Camera = TypeParam::Add("Kam\xc3\xa9ra-1", Actor);
	const auto Empty = TypeParam::Add("", Actor);

	struct FCase
	{
		const TCHAR* Id;
		bool bFindsCamera;
		bool bFindsEmpty;
	};
	// The near misses differ in the case of a plain letter, the case of the accented letter too, a
	// missing ending, a trailing space and a missing accent. FString's == ignores case, so a
	// lookup comparing with it would wrongly accept the second entry.
	const FCase Cases[] = {
		{TEXT("Kam\u00e9ra-1"), true, false},
		{TEXT("kam\u00e9ra-1"), false, false},
		{TEXT("KAM\u00c9RA-1"), false, false},
		{TEXT("Kam\u00e9ra"), false, false},
		{TEXT("Kam\u00e9ra-1 "), false, false},
		{TEXT("Kamera-1"), false, false},
		{TEXT(""), false, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(Case.Id));
		const auto Found = TypeParam::ById(Case.Id);
		EXPECT_EQ(Found == Camera, Case.bFindsCamera);
		EXPECT_EQ(Found == Empty, Case.bFindsEmpty);
		// Catches a result that is neither of the two records, which the two comparisons above
		// would let through.
		EXPECT_EQ(Found.IsValid(), Case.bFindsCamera || Case.bFindsEmpty);
	}
}

// A record made with a null actor (or one that lost its actor) never answers a null argument.
TYPED_TEST(SubscriptionListTest, ANullActorFindsNothingNotEvenARecordWithoutActor)
{
	TypeParam::Add("Missing", nullptr);
	AActor* Actor = this->AddActor(TEXT("Unswitched"));
	// The record was never switched, so Unswitch has no previous actor to return to and leaves it
	// without one, although the actor itself lives on.
	TypeParam::Add("Unswitched", Actor)->Unswitch();
	TypeParam::List().Add(nullptr);

	// Comparing the argument with the stored actors alone would match null with null here.
	EXPECT_FALSE(TypeParam::ByActor(nullptr).IsValid());
	EXPECT_FALSE(TypeParam::IsListed(nullptr));
	EXPECT_FALSE(TypeParam::ById(TEXT("Missing")).IsValid());
	EXPECT_FALSE(TypeParam::ById(TEXT("Unswitched")).IsValid());
}

TYPED_TEST(SubscriptionListTest, AnElementWithoutARecordIsPassedOver)
{
	AActor* Actor = this->AddActor(TEXT("Behind"));
	// The empty element comes first, so a lookup that ended at it or read through it would not
	// reach the record behind.
	TypeParam::List().Add(nullptr);
	const auto Record = TypeParam::Add("Id", Actor);

	EXPECT_EQ(TypeParam::ByActor(Actor), Record);
	EXPECT_EQ(TypeParam::ById(TEXT("Id")), Record);
	EXPECT_TRUE(TypeParam::IsListed(Actor));
}

using SubscriptionListsTest = ListTestBase;

// Cameras, then boxes, then moveable objects, each in list order and with what it holds (a switched
// record included); stale records and empty elements are passed over; then the scene's box.
TEST_F(SubscriptionListsTest, ResubscribeAllSendsEveryValidRecordThenTheSceneBox)
{
	FRecorder Recorder;
	Recorder.Bind();
	AActor* A = AddActor(TEXT("A"));
	// Not a static-mesh actor: no part of the scene's box.
	AActor* B = FStandInScene::AddActor<AActor>(World.Level(), FTransform::Identity, FName(TEXT("B")));
	AActor* Gone = AddActor(TEXT("Gone"));
	// Added first but expected last among the records: the order sent goes by kind, not by when a
	// record was listed.
	MoveableEntries.Add(MakeShareable(
		new FMoveableEntry("m1", "Moveable", A, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f)));
	// The nines occur in no other record, so one of them in the calls would give away that the
	// stale box was sent.
	BoundingBoxEntries.Add(MakeShareable(
		new FBoundingBoxEntry("b1", "Box", Gone, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f, 9.f)));
	BoundingBoxEntries.Add(nullptr);
	BoundingBoxEntries.Add(MakeShareable(
		new FBoundingBoxEntry("b2", "Box 2", A, 0.5f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f)));
	CameraEntries.Add(MakeShareable(new FCameraEntry("c1", "Camera", B)));
	CameraEntries.Add(MakeShareable(new FCameraEntry("c2", "Switched", Gone)));
	// Made on Gone and moved to A, so the record stays valid when Gone is destroyed below. It must
	// be sent with its current actor in mind, not its previous one.
	CameraEntries.Last()->Switch(A);
	Gone->Destroy();
	Log.Clear();

	ResubscribeAll();

	EXPECT_EQ(Recorder.Calls(), (std::vector<std::string>{
									"subscribeCameraWithID|c1|Camera|callback",
									"subscribeCameraWithID|c2|Switched|callback",
									"subscribeBoundingBox|b2|Box 2|0.5|0|0|1|0|0|0|1|0|0|0|1",
									"subscribeModelWithID|m1|Moveable|1|2|3|4|5|6|7|8|9|10|11|12|callback",
									// The scene's box: A and B, both at the origin with an empty mesh box.
									"subscribeBoundingBox|0|Entire bounding box|0|0|0|0|0|0|0|0|0|0|0|0",
								}));
	// Only A has an actor line, since B is no static-mesh actor and Gone is destroyed. The records
	// sent add no lines while the library is loaded.
	EXPECT_EQ(Lines(), Join({"Actor A BBox: (0.000000 0.000000 0.000000) (0.000000 0.000000 0.000000)"},
							SceneBoxLines(FBox(Zero, Zero), ELibrary::Loaded)));
	// Nothing was taken out or added.
	EXPECT_EQ(BoundingBoxEntries.Num(), 3);
	EXPECT_EQ(CameraEntries.Num(), 2);
	EXPECT_EQ(MoveableEntries.Num(), 1);
}

TEST_F(SubscriptionListsTest, ResubscribeAllWithoutTheLibraryLogsOnceForEachValidRecord)
{
	AActor* A = AddActor(TEXT("A"));
	AActor* Gone = AddActor(TEXT("Gone"));
	CameraEntries.Add(MakeShareable(new FCameraEntry("c1", "Camera", A)));
	CameraEntries.Add(MakeShareable(new FCameraEntry("c2", "Stale", Gone)));
	MoveableEntries.Add(MakeShareable(
		new FMoveableEntry("m1", "Moveable", A, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f)));
	Gone->Destroy();
	Log.Clear();

	ResubscribeAll();

	// Two lines for the two valid records, c1 and m1; the stale c2 adds none. The scene's box is
	// still worked out without the library.
	EXPECT_EQ(Lines(), Join({"Library is not loaded.", "Library is not loaded.",
							 "Actor A BBox: (0.000000 0.000000 0.000000) (0.000000 0.000000 0.000000)"},
							SceneBoxLines(FBox(Zero, Zero), ELibrary::NotLoaded)));
}

TEST_F(SubscriptionListsTest, ResubscribeAllWithEmptyListsSendsOnlyTheSceneBox)
{
	FRecorder Recorder;
	Recorder.Bind();
	Log.Clear();

	ResubscribeAll();

	// The scene's box is sent even with no static-mesh actor in the level, and all twelve of its
	// numbers are then zero.
	EXPECT_EQ(Recorder.Calls(),
			  std::vector<std::string>{"subscribeBoundingBox|0|Entire bounding box|0|0|0|0|0|0|0|0|0|0|0|0"});
	EXPECT_EQ(Lines(), SceneBoxLines(FBox(Zero, Zero), ELibrary::Loaded));
}

// At process exit the lists go with the records still in them, after the engine has stopped and
// with the library still loaded: nothing reaches the library and nothing is logged.
TEST_F(SubscriptionListsTest, ProcessExitDestroysTheRecordsWithoutUnsubscribing)
{
	// The lists are destroyed only after main returns, which a test inside this process could not
	// observe. A child program therefore goes through the exit and leaves its traces in files.
	KestovanTest::FTempDir Folder;
	KestovanTest::FProcessOptions Options;
	Options.Arguments = {RecordingLibrary().u8string()};
	Options.Environment = {{"KESTOVAN_RECORDER_FILE", (Folder / "calls.txt").u8string()}};
	Options.StdoutFile = Folder / "out.txt";
	Options.StderrFile = Folder / "err.txt";
	KestovanTest::FProcess Child;
	ASSERT_TRUE(Child.Start(
		KestovanTest::BinDir() / (std::string("SubscriptionExitChild") + KestovanTest::ExecutableSuffix()), Options));
	// The time limit turns a child that hangs during its exit into a failure of this test.
	ASSERT_TRUE(Child.WaitForExit(std::chrono::seconds(60)));

	// The child returns 2 and writes the reason to its error output when the library cannot be
	// loaded, so that text is shown with the failure.
	EXPECT_EQ(Child.ExitCode(), 0) << KestovanTest::ReadFile(Folder / "err.txt");
	// The whole file is compared, so an unsubscribe call sent during the exit would appear as an
	// extra line.
	EXPECT_EQ(KestovanTest::ReadLines(Folder / "calls.txt"),
			  (std::vector<std::string>{"subscribeBoundingBox|box|Listed|0|0|0|0|0|0|0|0|0|0|0|0",
										"subscribeCameraWithID|camera|Listed|callback",
										"subscribeModelWithID|moveable|Listed|0|0|0|0|0|0|0|0|0|0|0|0|callback"}));
	const std::vector<std::string> Output = KestovanTest::ReadLines(Folder / "out.txt");
	ASSERT_FALSE(Output.empty());
	// The child logs to its standard output, so a line logged while the lists are destroyed would
	// come after this one and take its place as the last. The 3 is one record of each kind.
	EXPECT_EQ(Output.back(), "engine stopped, records listed: 3");
}
