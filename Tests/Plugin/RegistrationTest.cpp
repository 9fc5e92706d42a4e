// Registration of boxes, cameras and moveable objects with the controller, without a component:
// each case runs for the three kinds, with the exact lines in order, what the library received and
// what the kind's list holds afterwards.
#include "CoreMinimal.h"

#include "KestovanBoundingBox.h"
#include "KestovanRegistration.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"
#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "GameFramework/Actor.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// What a test reads back of a listed record, whatever its kind.
	struct FRecordView
	{
		std::string Id;
		std::string Label;
		AActor* Actor;
		AActor* PreviousActor;
		bool bSwitched;
		bool bHasBox;
		FVector PO, VX, VY, VZ;
	};

	template <typename PtrType> FRecordView ViewOf(const PtrType& Record)
	{
		return {Record->Id,
				Record->Label,
				Record->Actor.Get(true),
				Record->PreviousActor.Get(true),
				Record->bSwitched,
				false,
				FVector(0.f, 0.f, 0.f),
				FVector(0.f, 0.f, 0.f),
				FVector(0.f, 0.f, 0.f),
				FVector(0.f, 0.f, 0.f)};
	}

	template <typename PtrType> FRecordView BoxViewOf(const PtrType& Record)
	{
		FRecordView View = ViewOf(Record);
		View.bHasBox = true;
		View.PO = Record->PO;
		View.VX = Record->VX;
		View.VY = Record->VY;
		View.VZ = Record->VZ;
		return View;
	}

	struct FKind
	{
		const char* Name;
		bool (*Register)(AActor*, FString);
		bool bBox;
		int32 (*Num)();
		FRecordView (*View)(int32 Index);
		bool (*IsFound)(const FString& Id);
		// The subscription the library receives, given the recorded box ("" for cameras).
		std::string (*Subscription)(const std::string& Id, const std::string& Label, const std::string& Box);
	};

	const FKind Kinds[] = {
		{"BBox", &RegisterBoundingBox, true, [] { return BoundingBoxEntries.Num(); },
		 [](int32 Index) { return BoxViewOf(BoundingBoxEntries[Index]); },
		 [](const FString& Id) { return FindBoundingBoxById(Id).IsValid(); },
		 [](const std::string& Id, const std::string& Label, const std::string& Box)
		 { return "subscribeBoundingBox|" + Id + "|" + Label + Box; }},
		{"Camera", &RegisterCamera, false, [] { return CameraEntries.Num(); },
		 [](int32 Index) { return ViewOf(CameraEntries[Index]); },
		 [](const FString& Id) { return FindCameraById(Id).IsValid(); },
		 [](const std::string& Id, const std::string& Label, const std::string&)
		 { return "subscribeCameraWithID|" + Id + "|" + Label + "|callback"; }},
		{"Moveable", &RegisterMoveable, true, [] { return MoveableEntries.Num(); },
		 [](int32 Index) { return BoxViewOf(MoveableEntries[Index]); },
		 [](const FString& Id) { return FindMoveableById(Id).IsValid(); },
		 [](const std::string& Id, const std::string& Label, const std::string& Box)
		 { return "subscribeModelWithID|" + Id + "|" + Label + Box + "|callback"; }},
	};

	// Every actor of these tests stands here, so that all of them log the same box lines.
	const FVector ExampleLocation(100.f, 200.f, 300.f);
	const FBox ExampleMeshBox(FVector(-50.f, -20.f, 0.f), FVector(50.f, 20.f, 80.f));
	const std::vector<std::string> ExampleBoxLines = {
		"BBox Origin(100.000000 200.000000 300.000000)", "BBox Scale3d(1.000000 1.000000 1.000000)",
		"BBox Forward(1.000000 0.000000 0.000000)",		 "BBox Right(0.000000 1.000000 0.000000)",
		"BBox Up(0.000000 0.000000 1.000000)",			 "BBox Local Min(-50.000000 -20.000000 0.000000)",
		"BBox Local Max(50.000000 20.000000 80.000000)", "BBox PO(50.000000 180.000000 260.000000)",
		"BBox VX(100.000000 0.000000 0.000000)",		 "BBox VY(0.000000 40.000000 0.000000)",
		"BBox VZ(0.000000 0.000000 80.000000)",
	};
	const std::string ExampleBox = "|50|180|260|100|0|0|0|40|0|0|0|80";

	bool SameBits(const FVector& A, const FVector& B)
	{
		return std::memcmp(&A.X, &B.X, sizeof(float)) == 0 && std::memcmp(&A.Y, &B.Y, sizeof(float)) == 0 &&
			   std::memcmp(&A.Z, &B.Z, sizeof(float)) == 0;
	}

	class RegistrationTest : public ::testing::Test
	{
	protected:
		AStaticMeshActor* AddActor(const TCHAR* Name)
		{
			return FStandInScene::AddStaticMeshActor(World->Level(), FTransform(ExampleLocation), ExampleMeshBox,
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													 FName(Name));
		}

		// The lines of one registration up to its last step: names and identifier, then the box.
		static std::vector<std::string> Registered(const FKind& Kind, const std::string& Name, const std::string& Id)
		{
			std::vector<std::string> Lines = {std::string(Kind.Name) + " Name: " + Name,
											  std::string(Kind.Name) + " Label: " + Name,
											  std::string(Kind.Name) + " ID: " + Id};
			return Kind.bBox ? Join(Lines, ExampleBoxLines) : Lines;
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		// Back to empty lists and a new scene for the next kind.
		void Restart(FRecorder& Recorder)
		{
			FPluginState::Reset();
			Recorder.Bind();
			Recorder.Reset();
			World.reset();
			World.emplace();
			Log.Clear();
		}

		FPluginState State;
		std::optional<FRunningWorld> World{std::in_place};
		FLogCapture Log;
	};
} // namespace

TEST_F(RegistrationTest, ANullActorChangesNothing)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);

		EXPECT_FALSE(Kind.Register(nullptr, TEXT("Id")));

		EXPECT_TRUE(Lines().empty());
		EXPECT_EQ(Kind.Num(), 0);
		EXPECT_TRUE(Recorder.Calls().empty());
	}
}

TEST_F(RegistrationTest, TheFirstRegistrationMakesListsAndSubscribesOneRecord)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		AStaticMeshActor* Actor = AddActor(TEXT("First"));

		EXPECT_TRUE(Kind.Register(Actor, TEXT("Kam\u00e9ra 1")));

		// The label is the actor's object name, in UTF-8 like the identifier.
		EXPECT_EQ(Lines(), Registered(Kind, "First", "Kam\xc3\xa9ra 1"));
		EXPECT_EQ(Recorder.Calls(),
				  std::vector<std::string>{Kind.Subscription("Kam\xc3\xa9ra 1", "First", ExampleBox)});
		ASSERT_EQ(Kind.Num(), 1);
		const FRecordView Record = Kind.View(0);
		EXPECT_EQ(Record.Id, "Kam\xc3\xa9ra 1");
		EXPECT_EQ(Record.Label, "First");
		EXPECT_EQ(Record.Actor, Actor);
		EXPECT_EQ(Record.PreviousActor, nullptr);
		EXPECT_FALSE(Record.bSwitched);
		EXPECT_TRUE(Kind.IsFound(TEXT("Kam\u00e9ra 1")));
		if (Record.bHasBox)
		{
			// The record holds the box exactly as the geometry computes it.
			FVector PO, VX, VY, VZ;
			ComputeActorBox(Actor, PO, VX, VY, VZ);
			EXPECT_TRUE(SameBits(Record.PO, PO) && SameBits(Record.VX, VX) && SameBits(Record.VY, VY) &&
						SameBits(Record.VZ, VZ));
			EXPECT_EQ(RecordedBox(PO, VX, VY, VZ), ExampleBox);
		}
		const bool bMovable = Actor->GetStaticMeshComponent()->Mobility == EComponentMobility::Movable;
		EXPECT_EQ(bMovable, std::string(Kind.Name) == "Moveable");
	}
}

// Registering again (the same component, or a second one with the same identifier on the actor)
// finds the record and switches it to the same actor: one record, one subscription.
TEST_F(RegistrationTest, TheSameIdentifierOnTheSameActorSwitchesTheRecordToItself)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		AStaticMeshActor* Actor = AddActor(TEXT("Again"));
		ASSERT_TRUE(Kind.Register(Actor, TEXT("Id")));
		Recorder.Reset();
		Log.Clear();

		EXPECT_TRUE(Kind.Register(Actor, TEXT("Id")));

		EXPECT_EQ(Lines(), Join(Registered(Kind, "Again", "Id"), {"Actor component switched."}));
		EXPECT_TRUE(Recorder.Calls().empty());
		ASSERT_EQ(Kind.Num(), 1);
		EXPECT_EQ(Kind.View(0).Actor, Actor);
		EXPECT_EQ(Kind.View(0).PreviousActor, Actor);
		EXPECT_TRUE(Kind.View(0).bSwitched);
	}
}

// A copy of an actor carrying the same identifier takes the record over; the controller is not
// told and keeps what it was sent for the first actor. The record follows whichever actor
// registered last, the first one included.
TEST_F(RegistrationTest, ASecondActorWithTheSameIdentifierTakesTheRecordOver)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		AStaticMeshActor* First = AddActor(TEXT("First"));
		AStaticMeshActor* Copy = AddActor(TEXT("Copy"));
		ASSERT_TRUE(Kind.Register(First, TEXT("Id")));
		Log.Clear();

		EXPECT_TRUE(Kind.Register(Copy, TEXT("Id")));
		EXPECT_EQ(Lines(), Join(Registered(Kind, "Copy", "Id"), {"Actor component switched."}));
		ASSERT_EQ(Kind.Num(), 1);
		EXPECT_EQ(Kind.View(0).Actor, Copy);
		EXPECT_EQ(Kind.View(0).PreviousActor, First);
		EXPECT_EQ(Kind.View(0).Label, "First");
		// A switch makes no component movable.
		EXPECT_EQ(Copy->GetStaticMeshComponent()->Mobility.GetValue(), EComponentMobility::Static);

		EXPECT_TRUE(Kind.Register(First, TEXT("Id")));
		EXPECT_EQ(Kind.View(0).Actor, First);
		EXPECT_EQ(Kind.View(0).PreviousActor, Copy);
		EXPECT_EQ(Kind.Num(), 1);
		EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{Kind.Subscription("Id", "First", ExampleBox)});
	}
}

// The identifier's only record lost its actor: a new record is made, listed behind the stale one
// and subscribed under the same identifier.
TEST_F(RegistrationTest, AnIdentifierWhoseOnlyRecordIsStaleGetsANewRecord)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		AStaticMeshActor* Gone = AddActor(TEXT("Gone"));
		AStaticMeshActor* Next = AddActor(TEXT("Next"));
		ASSERT_TRUE(Kind.Register(Gone, TEXT("Id")));
		Gone->Destroy();
		Log.Clear();

		EXPECT_TRUE(Kind.Register(Next, TEXT("Id")));

		EXPECT_EQ(Lines(), Registered(Kind, "Next", "Id"));
		EXPECT_EQ(Recorder.Calls(), (std::vector<std::string>{Kind.Subscription("Id", "Gone", ExampleBox),
															  Kind.Subscription("Id", "Next", ExampleBox)}));
		ASSERT_EQ(Kind.Num(), 2);
		EXPECT_EQ(Kind.View(0).Label, "Gone");
		EXPECT_EQ(Kind.View(1).Actor, Next);
		EXPECT_FALSE(Kind.View(1).bSwitched);
	}
}

// A second identifier on an actor that is already listed: its record is subscribed and destroyed
// at once. The controller holds both identifiers; no record answers to the second.
TEST_F(RegistrationTest, ASecondIdentifierOnAListedActorIsSubscribedButNotListed)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		AStaticMeshActor* Actor = AddActor(TEXT("Twice"));
		ASSERT_TRUE(Kind.Register(Actor, TEXT("One")));
		// So that the second record's construction shows whether it made the mesh movable.
		Actor->GetStaticMeshComponent()->SetMobility(EComponentMobility::Static);
		Log.Clear();

		EXPECT_TRUE(Kind.Register(Actor, TEXT("Two")));

		EXPECT_EQ(Lines(), Registered(Kind, "Twice", "Two"));
		EXPECT_EQ(Recorder.Calls(), (std::vector<std::string>{Kind.Subscription("One", "Twice", ExampleBox),
															  Kind.Subscription("Two", "Twice", ExampleBox)}));
		ASSERT_EQ(Kind.Num(), 1);
		EXPECT_EQ(Kind.View(0).Id, "One");
		EXPECT_FALSE(Kind.IsFound(TEXT("Two")));
		const bool bMovable = Actor->GetStaticMeshComponent()->Mobility == EComponentMobility::Movable;
		EXPECT_EQ(bMovable, std::string(Kind.Name) == "Moveable");
	}
}

TEST_F(RegistrationTest, IdentifiersThatDifferOnlyInCaseAreDifferentIdentifiers)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		ASSERT_TRUE(Kind.Register(AddActor(TEXT("Lower")), TEXT("abc")));

		EXPECT_TRUE(Kind.Register(AddActor(TEXT("Upper")), TEXT("ABC")));

		EXPECT_EQ(Kind.Num(), 2);
		EXPECT_EQ(Recorder.Calls(), (std::vector<std::string>{Kind.Subscription("abc", "Lower", ExampleBox),
															  Kind.Subscription("ABC", "Upper", ExampleBox)}));
		EXPECT_FALSE(Kind.View(1).bSwitched);
	}
}

TEST_F(RegistrationTest, AnEmptyIdentifierIsRegisteredAndSentAsAnEmptyText)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);

		EXPECT_TRUE(Kind.Register(AddActor(TEXT("Unnamed")), FString()));

		EXPECT_EQ(Lines(), Registered(Kind, "Unnamed", ""));
		EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{Kind.Subscription("", "Unnamed", ExampleBox)});
		EXPECT_TRUE(Kind.IsFound(FString()));
	}
}

// Without the library the records are made, listed and switched all the same; only the
// subscription is missing, with its line.
TEST_F(RegistrationTest, WithoutTheLibraryRecordsAreStillListedAndSwitched)
{
	FRecorder Recorder;
	for (const FKind& Kind : Kinds)
	{
		SCOPED_TRACE(Kind.Name);
		Restart(Recorder);
		UnloadSocketLibrary();
		AStaticMeshActor* First = AddActor(TEXT("First"));
		AStaticMeshActor* Copy = AddActor(TEXT("Copy"));

		EXPECT_TRUE(Kind.Register(First, TEXT("Id")));
		EXPECT_TRUE(Kind.Register(Copy, TEXT("Id")));

		EXPECT_EQ(Lines(), Join(Join(Registered(Kind, "First", "Id"), {"Library is not loaded."}),
								Join(Registered(Kind, "Copy", "Id"), {"Actor component switched."})));
		ASSERT_EQ(Kind.Num(), 1);
		EXPECT_EQ(Kind.View(0).Actor, Copy);
		EXPECT_TRUE(Recorder.Calls().empty());
	}
}
