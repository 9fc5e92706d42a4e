// The controller's camera and object updates, fired through the callbacks as the library fires
// them and applied at the next frame: every case of one update as a table, then the cases that
// take several steps (a switched record, two cameras, an actor gone before its update runs or
// destroyed by its own move, the frame an update waits for, the engine's exit).
#include "CoreMinimal.h"

#include "KestovanPluginLog.h"
#include "KestovanRegistration.h"
#include "KestovanSubscriptions.h"
#include "KestovanUpdates.h"
#include "PluginTestSupport.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Async/TaskGraphInterfaces.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	const FVector StartLocation(10.f, 20.f, 30.f);

	enum class ETarget
	{
		CameraActor,
		// A camera actor whose root, its camera, is static: the engine refuses to move it.
		StaticCameraActor,
		MovableMesh,
		// An actor without a root component, which cannot move.
		NoRoot,
	};

	enum class EUpdate
	{
		Camera,
		Model,
	};

	struct FUpdateCase
	{
		const char* Name;
		ETarget Target;
		EUpdate Kind;
		const char* RegisteredId;
		// Null for a null identifier.
		const char* SentId;
		int32 Visible;
		std::array<float, 13> Values;
		bool bPlayer;
		// Expected: the lines; whether a record was found (the update acted on the actor); whether the
		// engine moved it; for a camera actor, its field of view afterwards.
		std::vector<std::string> Lines;
		bool bFound;
		bool bMoved;
		float FieldOfView;
	};

	const std::array<float, 13> Example = {100.f, 200.f, 300.f, 90.f, 10.f, 5.f, 60.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
	const std::array<float, 13> ExampleWithTail = {100.f, 200.f, 300.f, 90.f,	  10.f,	   5.f, 60.f,
												   1e30f, -7.f,	 NaN,	Infinity, 12345.f, -0.f};
	const std::array<float, 13> ModelValues = {1.f, 2.f, 3.f, 45.f, -30.f, 720.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
	const std::array<float, 13> ModelValuesWithTail = {1.f, 2.f,	  3.f,	   45.f, -30.f, 720.f, -1e30f,
													   NaN, Infinity, 99999.f, -0.f, 7.f,	0.f};

	const std::string ExampleLine = "Camera (100.000000,200.000000,300.000000) (90.000000,10.000000,5.000000) "
									"FOV(60.000000)";
	const std::string ModelLine = "Moveable (1.000000,2.000000,3.000000)";

	std::array<float, 13> WithFieldOfView(float FieldOfView)
	{
		std::array<float, 13> Values = Example;
		Values[6] = FieldOfView;
		return Values;
	}

	std::string ExampleLineWithFieldOfView(const char* FieldOfView)
	{
		return "Camera (100.000000,200.000000,300.000000) (90.000000,10.000000,5.000000) FOV(" +
			   std::string(FieldOfView) + ")";
	}

	const FUpdateCase Cases[] = {
		{"the worked camera example",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 Example,
		 true,
		 {ExampleLine},
		 true,
		 true,
		 60.f},
		{"camera values 8 to 13 have no effect",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 ExampleWithTail,
		 true,
		 {ExampleLine},
		 true,
		 true,
		 60.f},
		{"a camera update on an actor that is not a camera actor",
		 ETarget::MovableMesh,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 Example,
		 true,
		 {ExampleLine},
		 true,
		 true,
		 90.f},
		{"a field of view of 0",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 WithFieldOfView(0.f),
		 true,
		 {ExampleLineWithFieldOfView("0.000000")},
		 true,
		 true,
		 0.f},
		{"a negative field of view",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 WithFieldOfView(-35.5f),
		 true,
		 {ExampleLineWithFieldOfView("-35.500000")},
		 true,
		 true,
		 -35.5f},
		{"a field of view above 180",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 WithFieldOfView(270.f),
		 true,
		 {ExampleLineWithFieldOfView("270.000000")},
		 true,
		 true,
		 270.f},
		{"an unknown camera identifier",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C2",
		 0,
		 Example,
		 true,
		 {},
		 false,
		 false,
		 90.f},
		{"an unknown object identifier",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "C1",
		 0,
		 ModelValues,
		 true,
		 {},
		 false,
		 false,
		 90.f},
		{"visibility 0 hides",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 0,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"visibility 1 shows",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 1,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"visibility -1 shows",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 -1,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"visibility 2 shows",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 2,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"visibility 0x100 (no bit of the low byte) shows",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 0x100,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"object values 7 to 12 have no effect",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 1,
		 ModelValuesWithTail,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"an object update on a camera actor moves it and leaves its field of view",
		 ETarget::CameraActor,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 0,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"a camera actor that cannot move still gets the view and its field of view",
		 ETarget::StaticCameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 Example,
		 true,
		 {ExampleLine, "Camera cannot move!"},
		 true,
		 false,
		 60.f},
		{"a camera on an actor without a root still gets the view",
		 ETarget::NoRoot,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 Example,
		 true,
		 {ExampleLine, "Camera cannot move!"},
		 true,
		 false,
		 90.f},
		{"an object without a root is still hidden",
		 ETarget::NoRoot,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 0,
		 ModelValues,
		 true,
		 {ModelLine, "Moveable cannot move!"},
		 true,
		 false,
		 90.f},
		{"an object without a root is still shown",
		 ETarget::NoRoot,
		 EUpdate::Model,
		 "M1",
		 "M1",
		 1,
		 ModelValues,
		 true,
		 {ModelLine, "Moveable cannot move!"},
		 true,
		 false,
		 90.f},
		{"no player controller",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 "C1",
		 0,
		 Example,
		 false,
		 {ExampleLine},
		 true,
		 true,
		 60.f},
		{"high bytes do not find the record of the same bytes",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "Kam\xc3\xa9ra",
		 "Kam\xc3\xa9ra",
		 0,
		 Example,
		 true,
		 {},
		 false,
		 false,
		 90.f},
		{"each high byte is read as \"?\"",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "Kam??ra",
		 "Kam\xc3\xa9ra",
		 0,
		 Example,
		 true,
		 {ExampleLine},
		 true,
		 true,
		 60.f},
		{"high bytes in an object identifier",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "??",
		 "\x80\xff",
		 0,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
		{"a null identifier finds no record",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "C1",
		 nullptr,
		 0,
		 Example,
		 true,
		 {},
		 false,
		 false,
		 90.f},
		{"a null identifier is the empty text",
		 ETarget::CameraActor,
		 EUpdate::Camera,
		 "",
		 nullptr,
		 0,
		 Example,
		 true,
		 {ExampleLine},
		 true,
		 true,
		 60.f},
		{"a null object identifier is the empty text",
		 ETarget::MovableMesh,
		 EUpdate::Model,
		 "",
		 nullptr,
		 0,
		 ModelValues,
		 true,
		 {ModelLine},
		 true,
		 true,
		 90.f},
	};

	void Fire(EUpdate Kind, const char* Id, int32 Visible, const std::array<float, 13>& V)
	{
		if (Kind == EUpdate::Camera)
		{
			OnCameraUpdate(Id, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11], V[12]);
		}
		else
		{
			OnModelUpdate(Id, Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11]);
		}
	}

	bool SameFloat(float A, float B)
	{
		return std::memcmp(&A, &B, sizeof(float)) == 0;
	}

	class UpdateTest : public ::testing::Test
	{
	protected:
		ULevel* Level() const { return World->Level(); }

		AActor* AddTarget(ETarget Target, const TCHAR* Name)
		{
			const FTransform Start(StartLocation);
			switch (Target)
			{
				case ETarget::CameraActor:
					return FStandInScene::AddCameraActor(Level(), Start, 90.f, FName(Name));
				case ETarget::StaticCameraActor:
				{
					ACameraActor* Camera = FStandInScene::AddCameraActor(Level(), Start, 90.f, FName(Name));
					Camera->GetCameraComponent()->SetMobility(EComponentMobility::Static);
					return Camera;
				}
				case ETarget::MovableMesh:
					return FStandInScene::AddStaticMeshActor(
						Level(), Start, FBox(FVector(-1.f, -1.f, -1.f), FVector(1.f, 1.f, 1.f)),
						ECollisionEnabled::QueryAndPhysics, EComponentMobility::Movable, FName(Name));
				case ETarget::NoRoot:
					return FStandInScene::AddActor<AActor>(Level(), FTransform::Identity, FName(Name));
			}
			return nullptr;
		}

		static void Register(EUpdate Kind, AActor* Actor, const char* Id)
		{
			const FString Text = ToFString(std::string(Id));
			ASSERT_TRUE(Kind == EUpdate::Camera ? RegisterCamera(Actor, Text) : RegisterMoveable(Actor, Text));
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }
		TArray<FLogLine> PluginLines() const
		{
			return Log.GetLines().FilterByPredicate([](const FLogLine& Line)
													{ return Line.Category.Equals(TEXT("LogKestovan")); });
		}

		static FRotator RotationOf(AActor* Actor) { return Actor->GetRootComponent()->RelativeRotation; }

		FPluginState State;
		std::optional<FRunningWorld> World{std::in_place};
		FUpdateLinesShown UpdateLines;
		FLogCapture Log;
	};
} // namespace

TEST_F(UpdateTest, EachCaseOfOneUpdate)
{
	for (const FUpdateCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FPluginState::Reset();
		World.reset();
		World.emplace();
		APlayerController* Player =
			Case.bPlayer ? FStandInScene::AddPlayerController(FStandInEngine::GetWorld()) : nullptr;
		AActor* Actor = AddTarget(Case.Target, TEXT("Target"));
		// No field of view changes anywhere but on the updated camera actor.
		ACameraActor* Bystander =
			FStandInScene::AddCameraActor(Level(), FTransform(StartLocation), 90.f, FName(TEXT("Bystander")));
		Register(Case.Kind, Actor, Case.RegisteredId);
		// The hidden state starts as the opposite of what the update asks for, so both directions show.
		const bool bAskedHidden = Case.Visible == 0;
		Actor->SetActorHiddenInGame(Case.Kind == EUpdate::Model ? !bAskedHidden : false);
		const bool bHiddenBefore = Actor->bHidden;
		const FVector LocationBefore = Actor->GetActorLocation();
		Log.Clear();

		Fire(Case.Kind, Case.SentId, Case.Visible, Case.Values);
		FStandInEngine::Tick();

		EXPECT_EQ(Lines(), Case.Lines);
		const std::array<float, 13>& V = Case.Values;
		if (Case.bMoved)
		{
			EXPECT_EQ(Actor->GetActorLocation(), FVector(V[0], V[1], V[2]));
			// Passed as received: no normalisation, only the yaw's sign flipped.
			const FRotator Rotation = RotationOf(Actor);
			EXPECT_TRUE(SameFloat(Rotation.Pitch, V[4]) && SameFloat(Rotation.Yaw, -V[3]) &&
						SameFloat(Rotation.Roll, V[5]))
				<< Rotation.Pitch << " " << Rotation.Yaw << " " << Rotation.Roll;
		}
		else
		{
			EXPECT_EQ(Actor->GetActorLocation(), LocationBefore);
		}
		ACameraActor* Camera = Cast<ACameraActor>(Actor);
		if (Camera)
		{
			EXPECT_TRUE(SameFloat(Camera->GetCameraComponent()->FieldOfView, Case.FieldOfView))
				<< Camera->GetCameraComponent()->FieldOfView;
		}
		EXPECT_EQ(Bystander->GetCameraComponent()->FieldOfView, 90.f);
		EXPECT_EQ(Bystander->GetActorLocation(), StartLocation);
		if (Player)
		{
			const bool bCut = Case.bFound && Case.Kind == EUpdate::Camera;
			EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(Player), bCut ? 1 : 0);
			EXPECT_EQ(Player->GetViewTarget(), bCut ? Actor : static_cast<AActor*>(Player));
			if (bCut)
			{
				const FViewTargetTransitionParams& Params = FStandInScene::GetLastViewTargetTransitionParams(Player);
				EXPECT_EQ(Params.BlendTime, 0.f);
				EXPECT_EQ(Params.BlendFunction, VTBlend_Cubic);
				EXPECT_EQ(Params.BlendExp, 2.f);
				EXPECT_FALSE(Params.bLockOutgoing);
			}
		}
		if (Case.Kind == EUpdate::Model)
		{
			EXPECT_EQ(Actor->bHidden, Case.bFound ? bAskedHidden : bHiddenBefore);
		}
		else
		{
			EXPECT_EQ(Actor->bHidden, bHiddenBefore);
		}
	}
}

TEST_F(UpdateTest, ASwitchedRecordMovesTheActorItIsSwitchedTo)
{
	AActor* First = AddTarget(ETarget::CameraActor, TEXT("First"));
	AActor* Second = AddTarget(ETarget::CameraActor, TEXT("Second"));
	Register(EUpdate::Camera, First, "C1");
	Register(EUpdate::Camera, Second, "C1");
	ASSERT_EQ(CameraEntries.Num(), 1);
	ASSERT_TRUE(CameraEntries[0]->bSwitched);
	Log.Clear();

	Fire(EUpdate::Camera, "C1", 0, Example);
	FStandInEngine::Tick();

	EXPECT_EQ(Lines(), std::vector<std::string>{ExampleLine});
	EXPECT_EQ(Second->GetActorLocation(), FVector(100.f, 200.f, 300.f));
	EXPECT_EQ(First->GetActorLocation(), StartLocation);
	EXPECT_EQ(Cast<ACameraActor>(First)->GetCameraComponent()->FieldOfView, 90.f);
	// The update changes no field of the record.
	EXPECT_EQ(CameraEntries[0]->Actor.Get(), Second);
	EXPECT_EQ(CameraEntries[0]->PreviousActor.Get(), First);
	EXPECT_TRUE(CameraEntries[0]->bSwitched);
}

TEST_F(UpdateTest, TwoCamerasOneAfterTheOtherCutTheViewToTheLast)
{
	APlayerController* Player = FStandInScene::AddPlayerController(FStandInEngine::GetWorld());
	AActor* First = AddTarget(ETarget::CameraActor, TEXT("First"));
	AActor* Second = AddTarget(ETarget::CameraActor, TEXT("Second"));
	Register(EUpdate::Camera, First, "C1");
	Register(EUpdate::Camera, Second, "C2");
	Log.Clear();

	std::array<float, 13> Other = Example;
	Other[0] = -1.f;
	Other[6] = 30.f;
	Fire(EUpdate::Camera, "C1", 0, Example);
	Fire(EUpdate::Camera, "C2", 0, Other);
	FStandInEngine::Tick();

	EXPECT_EQ(Lines(), (std::vector<std::string>{ExampleLine, "Camera (-1.000000,200.000000,300.000000) "
															  "(90.000000,10.000000,5.000000) FOV(30.000000)"}));
	EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(Player), 2);
	EXPECT_EQ(Player->GetViewTarget(), Second);
	EXPECT_EQ(First->GetActorLocation(), FVector(100.f, 200.f, 300.f));
	EXPECT_EQ(Second->GetActorLocation(), FVector(-1.f, 200.f, 300.f));
	EXPECT_EQ(Cast<ACameraActor>(First)->GetCameraComponent()->FieldOfView, 60.f);
	EXPECT_EQ(Cast<ACameraActor>(Second)->GetCameraComponent()->FieldOfView, 30.f);
}

// An update queued for an actor that is destroyed before the frame applies it finds no record;
// Update itself, on a record whose actor is gone, writes only its first line.
TEST_F(UpdateTest, AnActorThatStopsBeingValidBeforeItsUpdateRunsIsLeftAlone)
{
	APlayerController* Player = FStandInScene::AddPlayerController(FStandInEngine::GetWorld());
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	AActor* Object = AddTarget(ETarget::MovableMesh, TEXT("Object"));
	Register(EUpdate::Camera, Camera, "C1");
	Register(EUpdate::Model, Object, "M1");
	const FCameraEntryPtr CameraRecord = CameraEntries[0];
	const FMoveableEntryPtr ObjectRecord = MoveableEntries[0];
	Log.Clear();

	Fire(EUpdate::Camera, "C1", 0, Example);
	Fire(EUpdate::Model, "M1", 0, ModelValues);
	Camera->Destroy();
	Object->Destroy();
	FStandInEngine::Tick();

	EXPECT_TRUE(Lines().empty());
	EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(Player), 0);

	CameraRecord->Update(100.f, 200.f, 300.f, 90.f, 10.f, 5.f, 60.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
	ObjectRecord->Update(0, 1.f, 2.f, 3.f, 45.f, -30.f, 720.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
	EXPECT_EQ(Lines(), (std::vector<std::string>{ExampleLine, ModelLine}));
	EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(Player), 0);
}

// What the move itself sets off may destroy the actor (here, a binding of its root's transform
// event, as gameplay code may have): the update does nothing more to it, neither the view, nor the
// field of view, nor the hidden state, and warns of no refused move.
TEST_F(UpdateTest, AnActorDestroyedByItsOwnMoveIsLeftAlone)
{
	APlayerController* Player = FStandInScene::AddPlayerController(FStandInEngine::GetWorld());
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	AActor* Object = AddTarget(ETarget::MovableMesh, TEXT("Object"));
	Register(EUpdate::Camera, Camera, "C1");
	Register(EUpdate::Model, Object, "M1");
	for (AActor* Actor : {Camera, Object})
	{
		Actor->GetRootComponent()->TransformUpdated.AddLambda(
			[Actor](USceneComponent*, EUpdateTransformFlags, ETeleportType) { Actor->Destroy(); });
	}
	Log.Clear();

	Fire(EUpdate::Camera, "C1", 0, Example);
	Fire(EUpdate::Model, "M1", 0, ModelValues);
	FStandInEngine::Tick();

	EXPECT_EQ(Lines(), (std::vector<std::string>{ExampleLine, ModelLine}));
	EXPECT_TRUE(Camera->IsPendingKill());
	EXPECT_TRUE(Object->IsPendingKill());
	EXPECT_EQ(FStandInScene::GetViewTargetChangeCount(Player), 0);
	EXPECT_EQ(Cast<ACameraActor>(Camera)->GetCameraComponent()->FieldOfView, 90.f);
	EXPECT_FALSE(Object->bHidden);
}

// The callback only queues: the frame that begins next applies every update, in the order they
// came, none coalesced, with the identifier copied during the call.
TEST_F(UpdateTest, UpdatesWaitForTheNextFrameAndKeepTheirOrder)
{
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	AActor* Object = AddTarget(ETarget::MovableMesh, TEXT("Object"));
	Register(EUpdate::Camera, Camera, "C1");
	Register(EUpdate::Model, Object, "M1");
	Log.Clear();

	char Id[] = "C1";
	std::array<float, 13> Values = Example;
	for (int32 Index = 1; Index <= 3; ++Index)
	{
		Values[0] = float(Index);
		Fire(EUpdate::Camera, Id, 0, Values);
		Fire(EUpdate::Model, "M1", Index % 2, Values);
	}
	// The library's text is its own again once the call returns.
	std::strcpy(Id, "XX");

	EXPECT_TRUE(Lines().empty());
	EXPECT_EQ(Camera->GetActorLocation(), StartLocation);

	FStandInEngine::Tick();

	const std::string Rest = ",200.000000,300.000000)";
	EXPECT_EQ(Lines(), (std::vector<std::string>{
						   "Camera (1.000000" + Rest + " (90.000000,10.000000,5.000000) FOV(60.000000)",
						   "Moveable (1.000000" + Rest,
						   "Camera (2.000000" + Rest + " (90.000000,10.000000,5.000000) FOV(60.000000)",
						   "Moveable (2.000000" + Rest,
						   "Camera (3.000000" + Rest + " (90.000000,10.000000,5.000000) FOV(60.000000)",
						   "Moveable (3.000000" + Rest,
					   }));
	EXPECT_EQ(Camera->GetActorLocation(), FVector(3.f, 200.f, 300.f));
	EXPECT_EQ(Object->GetActorLocation(), FVector(3.f, 200.f, 300.f));
	EXPECT_FALSE(Object->bHidden);

	// Nothing is left for a later frame, and a later update is applied in its own.
	Log.Clear();
	FStandInEngine::Tick();
	EXPECT_TRUE(Lines().empty());
	Fire(EUpdate::Model, "M1", 0, ModelValues);
	FStandInEngine::Tick();
	EXPECT_EQ(Lines(), std::vector<std::string>{ModelLine});
	EXPECT_TRUE(Object->bHidden);
}

// The line per applied update is logged at Verbose, so by default it reaches no output while the
// update is applied all the same; a refused move still logs its warning.
TEST_F(UpdateTest, TheLinePerUpdateIsVerboseAndHiddenByDefault)
{
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	AActor* Frozen = AddTarget(ETarget::StaticCameraActor, TEXT("Frozen"));
	AActor* Object = AddTarget(ETarget::MovableMesh, TEXT("Object"));
	Register(EUpdate::Camera, Camera, "C1");
	Register(EUpdate::Camera, Frozen, "C2");
	Register(EUpdate::Model, Object, "M1");
	Log.Clear();
	Fire(EUpdate::Camera, "C1", 0, Example);
	Fire(EUpdate::Model, "M1", 0, ModelValues);
	FStandInEngine::Tick();
	const FString Category(TEXT("LogKestovan"));
	EXPECT_EQ(PluginLines(), (TArray<FLogLine>{{Category, ELogVerbosity::Verbose, ToFString(ExampleLine)},
											   {Category, ELogVerbosity::Verbose, ToFString(ModelLine)}}));

	LogKestovan.SetVerbosity(ELogVerbosity::Log);
	Log.Clear();
	Fire(EUpdate::Camera, "C1", 0, WithFieldOfView(30.f));
	Fire(EUpdate::Camera, "C2", 0, Example);
	Fire(EUpdate::Model, "M1", 0, ModelValues);
	FStandInEngine::Tick();
	EXPECT_EQ(PluginLines(), (TArray<FLogLine>{{Category, ELogVerbosity::Warning, TEXT("Camera cannot move!")}}));
	EXPECT_EQ(Cast<ACameraActor>(Camera)->GetCameraComponent()->FieldOfView, 30.f);
	EXPECT_EQ(Object->GetActorLocation(), FVector(1.f, 2.f, 3.f));
	EXPECT_TRUE(Object->bHidden);
}

// From the engine's exit event on nothing is applied, even by a drain that still runs while the
// objects are destroyed.
TEST_F(UpdateTest, TheEngineExitDiscardsQueuedUpdates)
{
	BeginAcceptingUpdates();
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	Register(EUpdate::Camera, Camera, "C1");
	Log.Clear();
	Fire(EUpdate::Camera, "C1", 0, Example);
	const FDelegateHandle Late = FCoreDelegates::OnExit.AddLambda(
		[]
		{
			Fire(EUpdate::Camera, "C1", 0, Example);
			ApplyQueuedUpdates();
		});
	World.reset();
	FCoreDelegates::OnExit.Remove(Late);
	// The exit itself logs (the plug-in actor's default object closes, components go); no update does.
	for (const std::string& Line : Lines())
	{
		EXPECT_NE(Line.rfind("Camera (", 0), 0u) << Line;
	}
}

// The exit drops the task that would have applied the last updates; the next start-up, as the
// module's, takes updates again all the same.
TEST_F(UpdateTest, UpdatesFlowAgainAfterTheEngineStartsAgain)
{
	BeginAcceptingUpdates();
	AActor* Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	Register(EUpdate::Camera, Camera, "C1");
	Fire(EUpdate::Camera, "C1", 0, Example);
	World.reset();

	World.emplace();
	BeginAcceptingUpdates();
	Camera = AddTarget(ETarget::CameraActor, TEXT("Camera"));
	Register(EUpdate::Camera, Camera, "C2");
	Log.Clear();
	Fire(EUpdate::Camera, "C2", 0, Example);
	FStandInEngine::Tick();
	EXPECT_EQ(Lines(), std::vector<std::string>{ExampleLine});
	EXPECT_EQ(Camera->GetActorLocation(), FVector(100.f, 200.f, 300.f));
	StopAcceptingUpdates();
}

// The queue takes one library thread at a time, as the library promises; two threads inside the
// callbacks at once stop the program rather than corrupt it.
TEST(UpdateHandOverDeathTest, TwoThreadsCallingBackAtOnceStopTheProgram)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
		{
			std::atomic<bool> bStop{false};
			const auto CallBack = [&bStop]
			{
				while (!bStop.load())
				{
					OnCameraUpdate("C1", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
				}
			};
			std::thread First(CallBack);
			std::thread Second(CallBack);
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			while (std::chrono::steady_clock::now() < Deadline)
			{
				FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			}
			bStop.store(true);
			First.join();
			Second.join();
		},
		"CallbacksAlreadyInside == 0");
}
