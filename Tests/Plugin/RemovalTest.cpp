// Removal of subscriptions, for each list alike (typed tests): every case as a few calls in a row,
// each with its result, the exact lines, what the library received and what the list holds after
// it; and after every call, that no removed record outlives it and no reference was left behind.
#include "CoreMinimal.h"

#include "KestovanRemoval.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"

#include "Engine/StaticMeshActor.h"
#include "GameFramework/Actor.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	struct FBoxKind
	{
		typedef FBoundingBoxEntry FRecord;
		static constexpr const char* Unsubscribe = "unSubscribeBoundingBox";
		static TSubscriptionList<FBoundingBoxEntryPtr>& List() { return BoundingBoxEntries; }
		static FBoundingBoxEntryPtr Make(const std::string& Id, AActor* Actor)
		{
			return MakeShareable(
				new FRecord(Id, Id, Actor, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f));
		}
		static bool Unregister(AActor* Actor) { return UnregisterBoundingBox(Actor); }
		static bool Remove(FBoundingBoxEntryPtr Entry) { return RemoveBoundingBoxEntry(Entry); }
		static void DropUnsubscribe() { KestovanSocket::unSubscribeBoundingBox = nullptr; }
	};

	struct FCameraKind
	{
		typedef FCameraEntry FRecord;
		static constexpr const char* Unsubscribe = "unSubscribeCamera";
		static TSubscriptionList<FCameraEntryPtr>& List() { return CameraEntries; }
		static FCameraEntryPtr Make(const std::string& Id, AActor* Actor)
		{
			return MakeShareable(new FRecord(Id, Id, Actor));
		}
		static bool Unregister(AActor* Actor) { return UnregisterCamera(Actor); }
		static bool Remove(FCameraEntryPtr Entry) { return RemoveCameraEntry(Entry); }
		static void DropUnsubscribe() { KestovanSocket::unSubscribeCamera = nullptr; }
	};

	struct FMoveableKind
	{
		typedef FMoveableEntry FRecord;
		static constexpr const char* Unsubscribe = "unSubscribeModel";
		static TSubscriptionList<FMoveableEntryPtr>& List() { return MoveableEntries; }
		static FMoveableEntryPtr Make(const std::string& Id, AActor* Actor)
		{
			return MakeShareable(
				new FRecord(Id, Id, Actor, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f));
		}
		static bool Unregister(AActor* Actor) { return UnregisterMoveable(Actor); }
		static bool Remove(FMoveableEntryPtr Entry) { return RemoveMoveableEntry(Entry); }
		static void DropUnsubscribe() { KestovanSocket::unSubscribeModel = nullptr; }
	};

	enum class ELibraryState
	{
		Loaded,
		NotLoaded,
		// Loaded, but without the kind's unsubscribe function.
		LacksUnsubscribe,
	};

	// One element of the list at the start: a new record with Id bound to Actor (and then switched
	// to SwitchedTo, when given), or, with Actor null, the record listed earlier under Id once more.
	struct FElement
	{
		const char* Id;
		const char* Actor;
		const char* SwitchedTo;
	};
	FElement Record(const char* Id, const char* Actor)
	{
		return {Id, Actor, nullptr};
	}
	FElement Switched(const char* Id, const char* From, const char* To)
	{
		return {Id, From, To};
	}
	FElement Again(const char* Id)
	{
		return {Id, nullptr, nullptr};
	}

	// One call: the actor by name (null for none) and what follows. Unsubscribed lists the
	// identifiers the library's unsubscribe function receives; Listed is the list afterwards, each
	// element as "Id on Actor", with " from Previous" while the record is switched.
	struct FStep
	{
		const char* Actor;
		bool bResult;
		std::vector<std::string> Lines;
		std::vector<std::string> Unsubscribed;
		std::vector<std::string> Listed;
	};

	struct FCase
	{
		const char* Name;
		std::vector<FElement> Elements;
		ELibraryState Library;
		// Destroyed before the first call.
		const char* DestroyedActor;
		std::vector<FStep> Steps;
	};

	const char* const Unswitched = "Actor component unswitched.";
	const char* const NotLoaded = "Library is not loaded.";
	const ELibraryState Loaded = ELibraryState::Loaded;

	const FCase Cases[] = {
		{"a null actor", {Record("R1", "A")}, Loaded, nullptr, {{nullptr, false, {}, {}, {"R1 on A"}}}},
		{"an actor without a record", {Record("R1", "A")}, Loaded, nullptr, {{"B", false, {}, {}, {"R1 on A"}}}},
		{"an empty list", {}, Loaded, nullptr, {{"A", false, {}, {}, {}}}},
		{"a record, not switched", {Record("R1", "A")}, Loaded, nullptr, {{"A", true, {}, {"R1"}, {}}}},
		// Back to the previous actor, then nothing left to do for the current one; the previous
		// actor removes it.
		{"a switched record, three calls in a row",
		 {Switched("R", "A", "B")},
		 Loaded,
		 nullptr,
		 {{"B", true, {Unswitched}, {}, {"R on A"}}, {"B", false, {}, {}, {"R on A"}}, {"A", true, {}, {"R"}, {}}}},
		// The lookup by actor compares only the current actor.
		{"the previous actor of a switched record",
		 {Switched("R", "A", "B")},
		 Loaded,
		 nullptr,
		 {{"A", false, {}, {}, {"R on B from A"}}}},
		{"the previous actor of a switched record, bound to another record",
		 {Switched("R1", "A", "B"), Record("R2", "A")},
		 Loaded,
		 nullptr,
		 {{"A", true, {}, {"R2"}, {"R1 on B from A"}}}},
		// Stale: found by no lookup, so it stays listed and subscribed.
		{"a destroyed actor",
		 {Record("R1", "Gone"), Record("R2", "A")},
		 Loaded,
		 "Gone",
		 {{"Gone", false, {}, {}, {"R1 on Gone", "R2 on A"}}}},
		{"a switched record whose actor was destroyed",
		 {Switched("R1", "A", "Gone")},
		 Loaded,
		 "Gone",
		 {{"Gone", false, {}, {}, {"R1 on Gone from A"}}, {"A", false, {}, {}, {"R1 on Gone from A"}}}},
		{"no library", {Record("R1", "A")}, ELibraryState::NotLoaded, nullptr, {{"A", true, {NotLoaded}, {}, {}}}},
		{"no library, a switched record",
		 {Switched("R1", "A", "B")},
		 ELibraryState::NotLoaded,
		 nullptr,
		 {{"B", true, {Unswitched}, {}, {"R1 on A"}}, {"A", true, {NotLoaded}, {}, {}}}},
		{"a library lacking the unsubscribe function",
		 {Record("R1", "A")},
		 ELibraryState::LacksUnsubscribe,
		 nullptr,
		 {{"A", true, {}, {}, {}}}},
		{"R1 R2 R3 without R2",
		 {Record("R1", "A"), Record("R2", "B"), Record("R3", "C")},
		 Loaded,
		 nullptr,
		 {{"B", true, {}, {"R2"}, {"R1 on A", "R3 on C"}}}},
		// Every element that refers to the record goes, not only the first.
		{"a record listed twice",
		 {Record("R1", "A"), Record("R2", "B"), Record("R3", "C"), Again("R2")},
		 Loaded,
		 nullptr,
		 {{"B", true, {}, {"R2"}, {"R1 on A", "R3 on C"}}}},
		// Each call handles only the first record in list order whose valid actor it is.
		{"two records on one actor",
		 {Record("R1", "A"), Switched("R2", "B", "A")},
		 Loaded,
		 nullptr,
		 {{"A", true, {}, {"R1"}, {"R2 on A from B"}},
		  {"A", true, {Unswitched}, {}, {"R2 on B"}},
		  {"A", false, {}, {}, {"R2 on B"}},
		  {"B", true, {}, {"R2"}, {}}}},
		{"two unswitched records on one actor",
		 {Record("R1", "A"), Record("R2", "A"), Record("R3", "B")},
		 Loaded,
		 nullptr,
		 {{"A", true, {}, {"R1"}, {"R2 on A", "R3 on B"}},
		  {"A", true, {}, {"R2"}, {"R3 on B"}},
		  {"A", false, {}, {}, {"R3 on B"}}}},
	};

	template <typename Kind> class RemovalTest : public ::testing::Test
	{
	protected:
		typedef typename Kind::FRecord FRecord;
		typedef TSharedPtr<FRecord, ESPMode::NotThreadSafe> FPtr;
		typedef TWeakPtr<FRecord, ESPMode::NotThreadSafe> FWeak;

		// A fresh world with the actors A, B, C and Gone, the lists empty, and the library as asked.
		void Arrange(const FCase& Case)
		{
			Records.clear();
			Actors.clear();
			FPluginState::Reset();
			World.reset();
			World.emplace();
			for (const char* Name : {"A", "B", "C", "Gone"})
			{
				Actors[Name] = FStandInScene::AddStaticMeshActor(
					World->Level(), FTransform::Identity, FBox(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f)),
					ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
					FName(*ToFString(std::string(Name))));
			}
			if (Case.Library != ELibraryState::NotLoaded)
			{
				Recorder.Bind();
			}
			if (Case.Library == ELibraryState::LacksUnsubscribe)
			{
				Kind::DropUnsubscribe();
			}
			for (const FElement& Element : Case.Elements)
			{
				if (!Element.Actor)
				{
					Kind::List().Add(Records.at(Element.Id).Pin());
					continue;
				}
				const FPtr Made = Kind::Make(Element.Id, Actors.at(Element.Actor));
				if (Element.SwitchedTo)
				{
					Made->Switch(Actors.at(Element.SwitchedTo));
				}
				Kind::List().Add(Made);
				Records[Element.Id] = Made;
			}
			if (Case.DestroyedActor)
			{
				Actors.at(Case.DestroyedActor)->Destroy();
			}
			Recorder.Reset();
			Log.Clear();
		}

		std::string NameOf(const TWeakObjectPtr<AActor>& Actor) const
		{
			// A destroyed actor is still there until the garbage collector runs, which it does not here.
			const AActor* Object = Actor.Get(true);
			return Object ? ToUtf8(Object->GetName()) : "none";
		}

		std::vector<std::string> Listed() const
		{
			std::vector<std::string> Out;
			for (const FPtr& Element : Kind::List())
			{
				std::string Text = Element->Id + " on " + NameOf(Element->Actor);
				if (Element->bSwitched)
				{
					Text += " from " + NameOf(Element->PreviousActor);
				}
				Out.push_back(Text);
			}
			return Out;
		}

		// A record lives exactly while an element refers to it, and holds no reference beyond those.
		void ExpectOnlyListReferences() const
		{
			for (const auto& Made : Records)
			{
				SCOPED_TRACE(Made.first);
				int32 Elements = 0;
				for (const FPtr& Element : Kind::List())
				{
					Elements += Element == Made.second.Pin() ? 1 : 0;
				}
				const FPtr Record = Made.second.Pin();
				EXPECT_EQ(Record.IsValid(), Elements > 0);
				if (Record.IsValid())
				{
					EXPECT_EQ(Record.GetSharedReferenceCount(), Elements + 1) << "the list's and this one";
				}
			}
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FRecorder Recorder;
		std::optional<FRunningWorld> World;
		FLogCapture Log;
		std::map<std::string, AActor*> Actors;
		std::map<std::string, FWeak> Records;
	};

	typedef ::testing::Types<FBoxKind, FCameraKind, FMoveableKind> FKinds;
	TYPED_TEST_SUITE(RemovalTest, FKinds);
} // namespace

TYPED_TEST(RemovalTest, EachCaseUnswitchesRemovesOrLeavesTheRecord)
{
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		this->Arrange(Case);
		for (size_t Index = 0; Index < Case.Steps.size(); ++Index)
		{
			const FStep& Step = Case.Steps[Index];
			SCOPED_TRACE("call " + std::to_string(Index + 1) + " with " + (Step.Actor ? Step.Actor : "a null actor"));
			this->Recorder.Reset();
			this->Log.Clear();

			EXPECT_EQ(TypeParam::Unregister(Step.Actor ? this->Actors.at(Step.Actor) : nullptr), Step.bResult);

			EXPECT_EQ(this->Lines(), Step.Lines);
			std::vector<std::string> Calls;
			for (const std::string& Id : Step.Unsubscribed)
			{
				Calls.push_back(std::string(TypeParam::Unsubscribe) + "|" + Id);
			}
			EXPECT_EQ(this->Recorder.Calls(), Calls);
			EXPECT_EQ(this->Listed(), Step.Listed);
			this->ExpectOnlyListReferences();
		}
	}
}

// The removal step on its own: it refuses what the lookup would never hand it, and releases the
// reference it was given on every path.
TYPED_TEST(RemovalTest, TheRemovalStepRefusesAnEmptyPointerAndAStaleRecord)
{
	this->Arrange({"stale", {Record("R1", "Gone"), Record("R2", "A")}, Loaded, "Gone", {}});
	const auto Stale = this->Records.at("R1").Pin();
	const int32 References = Stale.GetSharedReferenceCount();

	EXPECT_FALSE(TypeParam::Remove(nullptr));
	EXPECT_FALSE(TypeParam::Remove(Stale));

	EXPECT_EQ(Stale.GetSharedReferenceCount(), References);
	EXPECT_EQ(this->Listed(), (std::vector<std::string>{"R1 on Gone", "R2 on A"}));
	EXPECT_TRUE(this->Recorder.Calls().empty());
	EXPECT_TRUE(this->Lines().empty());
}
