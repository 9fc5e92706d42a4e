// The host's scene loading and report, run in the test's own process the way the host runs them: the
// file read before the engine starts, resolved once the classes register, placed as the world loads,
// and the report taken after the frames.
#include "HostReport.h"
#include "HostTestClasses.h"
#include "KestovanTestSupport.h"
#include "SceneFile.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace KestovanTest;

namespace
{
	// Goes through UTF-8 because a path's own narrow string follows the platform's encoding on
	// Windows, where names beyond ASCII could be lost.
	FString ToFString(const fs::path& Path)
	{
		return FString(UTF8_TO_TCHAR(Path.u8string().c_str()));
	}

	// Gives each test its own folder, scene and log capture. The callbacks handed to the engine in
	// Load hold this fixture's address and work on its Scene, Life and Error, so these have to
	// stay in place while the engine may call them. Load can run several times in one test, but a
	// start that succeeded has to be ended with Exit before the next one.
	class HostSceneTest : public ::testing::Test
	{
	protected:
		void SetUp() override { Capture = std::make_unique<FLogCapture>(); }
		void TearDown() override
		{
			// Stopping the engine here covers tests that a failed ASSERT left early. The check is
			// needed because a refused start leaves nothing running and some tests call Exit
			// themselves.
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
		}

		// Writes the scene, reads it and starts the engine with it as the host does; false with
		// Error set when the file or the start refuses it.
		bool Load(const std::string& Text)
		{
			Path = Folder / "scene.json";
			WriteFile(Path, Text);
			// Both are cleared because a test may call Load in a loop: an old message could
			// satisfy the check of the next case, and old actors could mix with the new ones.
			Error.Empty();
			Scene = FScene();
			if (!ReadSceneFile(ToFString(Path), Scene, Error))
			{
				return false;
			}
			// Has to exist before Start, as LoadContent hands its pointer to PlaceScene. At this
			// point the scene is read, but its classes are not resolved yet.
			Life = std::make_unique<FSceneLife>(Scene);
			FStandInEngineOptions Options;
			Options.NumPlayerControllers = Scene.bPlayerController ? 1 : 0;
			// Classes and properties can only be looked up once the engine has registered them, so
			// this second check runs inside Start. Its false result is what makes Start refuse the
			// scene, with the reason left in Error.
			Options.ClassesRegistered = [this] { return ResolveScene(Scene, Error); };
			Options.LoadContent = [this](UWorld* World) { PlaceScene(Scene, World, Life.get()); };
			return FStandInEngine::Start(Options);
		}

		// Searches the persistent level by object name, which is the "name" of the scene file. The
		// result is null when the name is not there or belongs to an object of another class. It
		// needs a running engine, since the world is dereferenced unchecked.
		template <class T> T* Find(const TCHAR* Name)
		{
			return FindObject<T>(FStandInEngine::GetWorld()->PersistentLevel, Name);
		}

		std::string ErrorText() const { return StandInToUtf8(Error); }

		FTempDir Folder;
		fs::path Path;
		// Filled by ReadSceneFile, completed by ResolveScene and then used by PlaceScene, in that
		// order.
		FScene Scene;
		// The actors that come and go at their frames; BeginFrame is the test's to call.
		std::unique_ptr<FSceneLife> Life;
		FString Error;
		std::unique_ptr<FLogCapture> Capture;
	};

	// Compares a JSON array of three numbers with a vector. The tolerance takes up the rounding of
	// float rotations, where a quarter turn rarely gives exact zeros. The trace names the value,
	// because the failing line is the same for every caller.
	void ExpectNear(const nlohmann::json& Value, const FVector& Expected, const char* What)
	{
		SCOPED_TRACE(What);
		// Leaves the helper before the indexing below, which is undefined for a constant JSON
		// array that is too short.
		ASSERT_TRUE(Value.is_array() && Value.size() == 3) << Value;
		EXPECT_NEAR(Value[0].get<double>(), Expected.X, 1e-3);
		EXPECT_NEAR(Value[1].get<double>(), Expected.Y, 1e-3);
		EXPECT_NEAR(Value[2].get<double>(), Expected.Z, 1e-3);
	}
} // namespace

TEST_F(HostSceneTest, ComponentsGetTheirPropertyValuesBeforeTheyRegister)
{
	ASSERT_TRUE(Load(R"({"actors": [
		{"class": "StaticMeshActor", "name": "Stage", "mesh": {"min": [-1, -1, -1], "max": [1, 1, 1]},
		 "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent", "name": "Tag",
						 "properties": {"ID": "Stage-Ü"}}]},
		{"class": "/Script/Engine.Actor", "name": "Marker", "location": [10, 20, 30], "rotation": [0, 90, 0],
		 "components": [{"class": "/Script/Engine.SceneComponent", "name": "Root"},
						{"class": "/Script/KestovanPlugin.HostTestTaggedComponent"}]}
	]})"))
		<< ErrorText();

	AStaticMeshActor* Stage = Find<AStaticMeshActor>(TEXT("Stage"));
	ASSERT_NE(Stage, nullptr);
	UHostTestTaggedComponent* Tag = FindObject<UHostTestTaggedComponent>(Stage, TEXT("Tag"));
	ASSERT_NE(Tag, nullptr);
	EXPECT_TRUE(Tag->IsRegistered());
	// Looks at the value seen while registering, because a value written afterwards would still
	// leave the final ID right. The letter beyond ASCII also checks the way from the file's UTF-8
	// to the engine's string.
	EXPECT_TRUE(Tag->IDAtRegister.Equals(FString(UTF8_TO_TCHAR("Stage-Ü"))));
	EXPECT_TRUE(Stage->GetInstanceComponents().Contains(Tag));

	// An actor of any registered class, placed through the root its scene component gave it.
	AActor* Marker = Find<AActor>(TEXT("Marker"));
	ASSERT_NE(Marker, nullptr);
	EXPECT_EQ(Marker->GetClass(), AActor::StaticClass());
	ASSERT_NE(Marker->GetRootComponent(), nullptr);
	EXPECT_TRUE(Marker->GetRootComponent()->GetName().Equals(TEXT("Root")));
	EXPECT_EQ(Marker->GetActorLocation(), FVector(10.f, 20.f, 30.f));
	// Found by class, since the scene gives this component no name. It has no properties either,
	// so its ID has to be empty.
	UHostTestTaggedComponent* Unnamed = Marker->FindComponentByClass<UHostTestTaggedComponent>();
	ASSERT_NE(Unnamed, nullptr);
	EXPECT_TRUE(Unnamed->IDAtRegister.IsEmpty());
}

// An actor the scene spawns later is not placed with the level; it appears at the beginning of its
// frame with its components' values written before they register, and goes at its destroy frame.
TEST_F(HostSceneTest, ActorsComeAndGoAtTheirFrames)
{
	// "Placed" names no spawn frame and so comes with the level, then goes at frame 2. "Late"
	// exists from the beginning of frame 2 until the beginning of frame 4, that is during frames 2
	// and 3.
	ASSERT_TRUE(Load(R"({"actors": [
		{"class": "CameraActor", "name": "Placed", "destroyFrame": 2},
		{"class": "CameraActor", "name": "Late", "spawnFrame": 2, "destroyFrame": 4,
		 "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent", "name": "Tag",
						 "properties": {"ID": "Late"}}]}
	]})"))
		<< ErrorText();
	UWorld* World = FStandInEngine::GetWorld();
	// A weak pointer can be asked after the actor is destroyed, when a raw one could no longer be
	// used.
	const TWeakObjectPtr<AActor> Placed(Find<AActor>(TEXT("Placed")));
	ASSERT_TRUE(Placed.IsValid());
	EXPECT_EQ(Find<AActor>(TEXT("Late")), nullptr);
	Life->BeginFrame(World, 1);
	FStandInEngine::Tick();
	EXPECT_TRUE(Placed.IsValid());
	EXPECT_EQ(Find<AActor>(TEXT("Late")), nullptr);

	Life->BeginFrame(World, 2);
	// Checked before the frame's Tick: BeginFrame itself has to remove the one actor and spawn the
	// other.
	EXPECT_FALSE(Placed.IsValid());
	const TWeakObjectPtr<AActor> Late(Find<AActor>(TEXT("Late")));
	ASSERT_TRUE(Late.IsValid());
	UHostTestTaggedComponent* Tag = FindObject<UHostTestTaggedComponent>(Late.Get(), TEXT("Tag"));
	ASSERT_NE(Tag, nullptr);
	EXPECT_TRUE(Tag->IsRegistered());
	EXPECT_TRUE(Tag->IDAtRegister.Equals(TEXT("Late")));
	FStandInEngine::Tick();

	Life->BeginFrame(World, 3);
	EXPECT_TRUE(Late.IsValid());
	// Frame 3 had no Tick, so it is the number passed in that decides when the actor goes.
	Life->BeginFrame(World, 4);
	EXPECT_FALSE(Late.IsValid());
}

TEST_F(HostSceneTest, RefusesWhatTheRegisteredClassesDoNotHaveAndStartsAgainAfterwards)
{
	// Actor is the JSON of a single actor, which the loop wraps into a scene, so the messages
	// speak of actors[0]. Error is a part of the expected message, not the whole of it.
	struct FCase
	{
		const char* Name;
		const char* Actor;
		const char* Error;
	};
	const FCase Cases[] = {
		{"an unknown component class",
		 R"({"class": "StaticMeshActor", "components": [{"class": "/Script/KestovanPlugin.KestovanActorBoxComponent"}]})",
		 ".actors[0].components[0].class: expected the path of a registered component class; "
		 "\"/Script/KestovanPlugin.KestovanActorBoxComponent\" is not registered"},
		{"an actor class as a component",
		 R"({"class": "StaticMeshActor", "components": [{"class": "/Script/Engine.CameraActor"}]})",
		 ".actors[0].components[0].class: expected the path of a component class; \"/Script/Engine.CameraActor\" is "
		 "not one"},
		{"an abstract component class",
		 R"({"class": "StaticMeshActor", "components": [{"class": "/Script/Engine.PrimitiveComponent"}]})",
		 "\"/Script/Engine.PrimitiveComponent\" is abstract"},
		{"an unknown property",
		 R"({"class": "StaticMeshActor", "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent",
			 "properties": {"Label": "x"}}]})",
		 ".actors[0].components[0].properties.Label: expected a property of HostTestTaggedComponent (it has ID)"},
		{"a number for a text property",
		 R"({"class": "StaticMeshActor", "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent",
			 "properties": {"ID": 7}}]})",
		 ".actors[0].components[0].properties.ID: expected a text for the StrProperty ID, not a number"},
		{"an unknown actor class", R"({"class": "/Script/KestovanPlugin.KestovanPluginActor"})",
		 ".actors[0].class: expected the path of a registered actor class; "
		 "\"/Script/KestovanPlugin.KestovanPluginActor\" is not registered"},
		{"a component class as an actor", R"({"class": "/Script/KestovanPlugin.HostTestTaggedComponent"})",
		 "expected the path of an actor class; \"/Script/KestovanPlugin.HostTestTaggedComponent\" is not one"},
		{"a mesh on a camera", R"({"class": "CameraActor", "mesh": {"min": [0, 0, 0], "max": [1, 1, 1]}})",
		 ".actors[0].mesh: only static-mesh actors take this key; CameraActor is not one"},
		{"a place for an actor without a root", R"({"class": "/Script/Engine.Actor", "location": [1, 2, 3]})",
		 ".actors[0]: Actor has no root component to place"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_FALSE(Load(std::string(R"({"actors": [)") + Case.Actor + "]}"));
		EXPECT_FALSE(FStandInEngine::IsRunning());
		// Searching backwards from position 0 can match only at the start, so the message has to
		// begin with the scene file's path.
		EXPECT_EQ(ErrorText().rfind(Path.u8string(), 0), 0u) << ErrorText();
		EXPECT_NE(ErrorText().find(Case.Error), std::string::npos) << ErrorText();
	}
	// Nothing of the refused starts stays behind.
	ASSERT_TRUE(Load(R"({"actors": [{"class": "StaticMeshActor", "name": "Again"}]})")) << ErrorText();
	// A start after all the refusals shows that they left the engine able to run and load a level.
	EXPECT_NE(Find<AStaticMeshActor>(TEXT("Again")), nullptr);
}

// These mistakes show in the file alone, without knowing the registered classes: wrong JSON types,
// a missing key, a name used twice, frames that contradict each other.
TEST_F(HostSceneTest, RefusesBadComponentsAndPlayersWhileReading)
{
	struct FCase
	{
		const char* Name;
		const char* Scene;
		const char* Error;
	};
	// Frames count from 1, so 0 is refused. An actor that appears in frame 3 can go in frame 4 at
	// the earliest; 3 for both would leave it no frame at all. Of two components with one name,
	// the later is blamed, hence components[1].
	const FCase Cases[] = {
		{"a player that is not a flag", R"({"playerController": "yes"})", ".playerController: expected true or false"},
		{"a component without a class", R"({"actors": [{"class": "StaticMeshActor", "components": [{}]}]})",
		 ".actors[0].components[0].class: expected a component class path"},
		{"a class that is no path",
		 R"({"actors": [{"class": "StaticMeshActor", "components": [{"class": "SceneComponent"}]}]})",
		 "not \"SceneComponent\""},
		{"two components of one name",
		 R"({"actors": [{"class": "StaticMeshActor", "components": [
			{"class": "/Script/Engine.SceneComponent", "name": "A"},
			{"class": "/Script/Engine.SceneComponent", "name": "A"}]}]})",
		 ".actors[0].components[1].name: \"A\" is the name of another component of the actor"},
		{"properties that are not an object",
		 R"({"actors": [{"class": "StaticMeshActor", "components": [
			{"class": "/Script/Engine.SceneComponent", "properties": ["ID"]}]}]})",
		 ".actors[0].components[0].properties: expected an object of property values by name"},
		{"a spawn frame before the first", R"({"actors": [{"class": "CameraActor", "spawnFrame": 0}]})",
		 ".actors[0].spawnFrame: expected a frame's number, from 1 to a day's frames"},
		{"a destroy frame that is no whole number", R"({"actors": [{"class": "CameraActor", "destroyFrame": 2.5}]})",
		 ".actors[0].destroyFrame: expected a frame's number"},
		{"destroyed in the frame it appears in",
		 R"({"actors": [{"class": "CameraActor", "spawnFrame": 3, "destroyFrame": 3}]})",
		 ".actors[0].destroyFrame: expected a frame after the one the actor appears in"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The case holds the whole document here, because the player's flag stands beside "actors"
		// and not inside an actor.
		EXPECT_FALSE(Load(Case.Scene));
		EXPECT_NE(ErrorText().find(Case.Error), std::string::npos) << ErrorText();
	}
}

TEST_F(HostSceneTest, TheGameGivesTheWorldAPlayerBeforeItsActorsBeginPlayUnlessTheSceneSaysNone)
{
	const char* Actor = R"({"class": "StaticMeshActor", "name": "Stage",
		"components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent", "name": "Tag"}]})";
	struct FCase
	{
		const char* Setting;
		int32 Players;
	};
	// Each setting ends with its comma so that it can be put straight before "actors". The empty
	// one shows that a scene which says nothing gets a player.
	for (const FCase& Case :
		 {FCase{"", 1}, FCase{R"("playerController": true,)", 1}, FCase{R"("playerController": false,)", 0}})
	{
		SCOPED_TRACE(Case.Setting);
		ASSERT_TRUE(Load(std::string("{") + Case.Setting + R"("actors": [)" + Actor + "]}")) << ErrorText();
		UWorld* World = FStandInEngine::GetWorld();
		EXPECT_EQ(World->GetNumPlayerControllers(), Case.Players);
		UHostTestTaggedComponent* Tag =
			FindObject<UHostTestTaggedComponent>(Find<AStaticMeshActor>(TEXT("Stage")), TEXT("Tag"));
		ASSERT_NE(Tag, nullptr);
		// The component noted at its BeginPlay whether a player was there; a player added later
		// would satisfy the count above but not this.
		EXPECT_EQ(Tag->bPlayerAtBeginPlay, Case.Players > 0);
		// The next round starts the engine anew, so it has to be stopped inside the loop; TearDown
		// comes only after the last round.
		FStandInEngine::Exit();
	}
}

// Observe is called once a frame and counts an actor's change against the frame before. The
// crate's frame gives 1, the camera's frame 2, and hiding the hidden crate again adds nothing, so
// the total is 2.
TEST_F(HostSceneTest, ReportsThePlugInsActorsAsTheyStandAtTheEnd)
{
	ASSERT_TRUE(Load(R"({"actors": [
		{"class": "StaticMeshActor", "name": "Crate", "location": [100, 0, 0], "rotation": [0, 90, 0],
		 "scale": [2, 1, 1], "mesh": {"min": [-50, -50, -50], "max": [50, 50, 50]}, "mobility": "Movable",
		 "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent"}]},
		{"class": "CameraActor", "name": "Camera", "location": [-500, 0, 100], "fieldOfView": 60,
		 "components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent"}]},
		{"class": "StaticMeshActor", "name": "Floor", "mesh": {"min": [-1, -1, -1], "max": [1, 1, 1]},
		 "components": [{"class": "/Script/Engine.SceneComponent"}]}
	]})"))
		<< ErrorText();
	UWorld* World = FStandInEngine::GetWorld();
	FHostReport Report;
	// The first look has nothing to compare with and must not count the placed actors as changes;
	// the second follows a frame in which nothing moved.
	Report.Observe(World);
	FStandInEngine::Tick();
	Report.Observe(World);
	EXPECT_EQ(Report.GetChangesSeen(), 0);

	// What the controller's updates would do, two in one frame to the crate (seen once), then a
	// camera cut with a new field of view, and one update that changes nothing (not seen).
	AStaticMeshActor* Crate = Find<AStaticMeshActor>(TEXT("Crate"));
	ACameraActor* Camera = Find<ACameraActor>(TEXT("Camera"));
	APlayerController* Player = UGameplayStatics::GetPlayerController(World, 0);
	ASSERT_TRUE(Crate && Camera && Player);
	// Succeeds only because the scene makes the crate "Movable"; the engine refuses to move a
	// static component during play. The rotation is the one it already has, so only the location
	// changes.
	ASSERT_TRUE(Crate->SetActorLocationAndRotation(FVector(0.f, 300.f, 0.f), FRotator(0.f, 90.f, 0.f)));
	Crate->SetActorHiddenInGame(true);
	FStandInEngine::Tick();
	Report.Observe(World);
	// Without transition parameters the view switches at once, with no blend to wait for.
	Player->SetViewTarget(Camera);
	Camera->GetCameraComponent()->SetFieldOfView(75.f);
	FStandInEngine::Tick();
	Report.Observe(World);
	Crate->SetActorHiddenInGame(true);
	FStandInEngine::Tick();
	Report.Observe(World);
	EXPECT_EQ(Report.GetChangesSeen(), 2);

	// Written to a name beyond ASCII, and read back.
	const fs::path File = Folder.Path() / fs::u8path("r\xC3\xA9port.json");
	FString WriteError;
	ASSERT_TRUE(Report.Write(World, ToFString(File), WriteError)) << StandInToUtf8(WriteError);
	const nlohmann::json Document = nlohmann::json::parse(ReadFile(File));
	EXPECT_EQ(Document["viewTarget"], "Camera");
	EXPECT_EQ(Document["changesSeen"], 2);
	const nlohmann::json& Actors = Document["actors"];
	// The floor has only an engine component and none of the plug-in's package, so it is left out.
	ASSERT_EQ(Actors.size(), 2u) << Document.dump(2);

	const nlohmann::json& CrateEntry = Actors[0];
	EXPECT_EQ(CrateEntry["name"], "Crate");
	EXPECT_EQ(CrateEntry["class"], "/Script/Engine.StaticMeshActor");
	ExpectNear(CrateEntry["location"], FVector(0.f, 300.f, 0.f), "location");
	// The three numbers are pitch, yaw and roll, compared here as a plain vector.
	ExpectNear(CrateEntry["rotation"], FVector(0.f, 90.f, 0.f), "rotation");
	EXPECT_EQ(CrateEntry["hidden"], true);
	EXPECT_FALSE(CrateEntry.contains("fieldOfView"));
	// Turned a quarter to the right, the crate's forward is world Y and its right world -X; its
	// length of 200 (100 scaled by 2) lies along world Y.
	ExpectNear(CrateEntry["box"]["edges"][0], FVector(0.f, 200.f, 0.f), "VX");
	ExpectNear(CrateEntry["box"]["edges"][1], FVector(-100.f, 0.f, 0.f), "VY");
	ExpectNear(CrateEntry["box"]["edges"][2], FVector(0.f, 0.f, 100.f), "VZ");
	// The mesh's lowest corner (-50, -50, -50) becomes (-100, -50, -50) by the scale. The quarter
	// turn takes (x, y) to (-y, x), giving (50, -100, -50), and the location adds 300 to Y: (50,
	// 200, -50).
	ExpectNear(CrateEntry["box"]["corner"], FVector(50.f, 200.f, -50.f), "PO");
	// The bounds lie along the world's axes, unlike the box. From the corner (50, 200, -50), the
	// edges reach X 50 - 100 = -50, Y 200 + 200 = 400 and Z -50 + 100 = 50.
	ExpectNear(CrateEntry["bounds"]["min"], FVector(-50.f, 200.f, -50.f), "min");
	ExpectNear(CrateEntry["bounds"]["max"], FVector(50.f, 400.f, 50.f), "max");

	const nlohmann::json& CameraEntry = Actors[1];
	EXPECT_EQ(CameraEntry["name"], "Camera");
	EXPECT_EQ(CameraEntry["class"], "/Script/Engine.CameraActor");
	// The JSON library compares whole and floating-point numbers by value, so 75.0 in the file
	// would match too.
	EXPECT_EQ(CameraEntry["fieldOfView"], 75);
	EXPECT_EQ(CameraEntry["hidden"], false);
	// No primitive: the zero box at the camera, and no bounds.
	ExpectNear(CameraEntry["box"]["corner"], FVector(-500.f, 0.f, 100.f), "camera PO");
	EXPECT_TRUE(CameraEntry["bounds"].is_null());
}

TEST_F(HostSceneTest, ReportsNoViewTargetWithoutAPlayer)
{
	ASSERT_TRUE(Load(R"({"playerController": false, "actors": [{"class": "CameraActor", "name": "Camera",
		"components": [{"class": "/Script/KestovanPlugin.HostTestTaggedComponent"}]}]})"))
		<< ErrorText();
	// A report that has observed no frame can still describe the world, as the actors are read
	// from it at the time of the call.
	const nlohmann::json Document = nlohmann::json::parse(FHostReport().Describe(FStandInEngine::GetWorld()));
	// The key is present with the value null, so a reader can tell "no player" from an actor's
	// name.
	EXPECT_TRUE(Document["viewTarget"].is_null());
	EXPECT_EQ(Document["actors"].size(), 1u);
	FString WriteError;
	EXPECT_FALSE(
		FHostReport().Write(FStandInEngine::GetWorld(), ToFString(Folder / "missing" / "report.json"), WriteError));
	EXPECT_NE(StandInToUtf8(WriteError).find("cannot be written"), std::string::npos);
}
