// The plug-in actor: its construction, the hooks that add nothing, and the destruction that closes
// the connection, above all at engine exit, where its class default object closes a live
// connection before the module shuts down and releases the library.
#include "CoreMinimal.h"

#include "KestovanConnection.h"
#include "KestovanPluginActor.h"
#include "KestovanSocketLibrary.h"
#include "PluginTestSupport.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "Misc/Paths.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/MessageDialogSpy.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	const std::vector<std::string> ActorCloses = {"BeginDestroy 1", "BeginDestroy 2", "KestovanClose",
												  "Closing Kestovan..."};
	const std::vector<std::string> Disconnects = {"Disconnecting Kestovan...", "Kestovan is disconnected and closed."};
	const std::vector<std::string> DefaultsDestroyed(3, "The actor component is destroyed.");
	const std::vector<std::string> ModuleCloses = {"KestovanClose", "Closing Kestovan..."};

	class PluginActorTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
			FPaths::SetProjectFilePath(FString());
		}

		enum class EController
		{
			Stays,
			// Leaves right after the start: the library's disconnection callback runs.
			Leaves,
		};

		// Starts the engine on the test's project, so that the plug-in's module starts as in a game.
		void Start(bool bWithLibrary, EController Controller = EController::Stays)
		{
			if (bWithLibrary)
			{
				Entry.SetLocation(ToFString(RecordingInstallation() / "KestovanEditor"));
			}
			else
			{
				Entry.RemoveKey();
			}
			FStandInEngineOptions Options;
			Options.ProjectFile = Project.File();
			Options.NumPlayerControllers = 0;
			ASSERT_TRUE(FStandInEngine::Start(Options));
			ASSERT_EQ(IsSocketLibraryLoaded(), bWithLibrary);
			if (Controller == EController::Leaves)
			{
				Recorder.FireDisconnection();
			}
			Recorder.Reset();
			Log.Clear();
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FScopedControllerEntry Entry;
		FMessageDialogSpy Dialogs;
		FTestProject Project;
		FRecorder Recorder;
		FLogCapture Log;
	};
} // namespace

// With no instance anywhere, the class default object closes the connection once, with the library
// still loaded; the module's shut-down then finds it closed and releases the library.
TEST_F(PluginActorTest, ExitClosesALiveConnectionFromTheClassDefaultObjectBeforeTheModuleShutsDown)
{
	Start(true);
	ASSERT_TRUE(bConnected);

	const auto Before = std::chrono::steady_clock::now();
	FStandInEngine::Exit();
	const auto Elapsed = std::chrono::steady_clock::now() - Before;

	EXPECT_EQ(Lines(), Join(Join(ActorCloses, Disconnects), Join(DefaultsDestroyed, ModuleCloses)));
	// The disconnect reached the library, so it was still loaded; nothing else was called.
	EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{"disconnect"});
	EXPECT_GE(Elapsed, std::chrono::milliseconds(450));
	EXPECT_FALSE(bConnected);
	EXPECT_FALSE(IsSocketLibraryLoaded());
}

TEST_F(PluginActorTest, ExitWithoutTheLibraryOnlyLogs)
{
	Start(false);

	FStandInEngine::Exit();

	// The module's shut-down says nothing without the library.
	EXPECT_EQ(Lines(), Join(Join(ActorCloses, {"Library is not loaded."}), DefaultsDestroyed));
	EXPECT_TRUE(Recorder.Calls().empty());
}

TEST_F(PluginActorTest, ExitWithTheLibraryAndNoConnectionDisconnectsNothing)
{
	Start(true, EController::Leaves);
	ASSERT_FALSE(bConnected);

	FStandInEngine::Exit();

	EXPECT_EQ(Lines(), Join(Join(ActorCloses, DefaultsDestroyed), ModuleCloses));
	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_FALSE(IsSocketLibraryLoaded());
}

// Two instances in a level that is removed during play: the first one purged disconnects, the second
// finds the connection closed.
TEST_F(PluginActorTest, ALevelWithTwoInstancesRemovedDuringPlayDisconnectsOnce)
{
	Start(true);
	UWorld* World = FStandInEngine::GetWorld();
	ULevel* Level = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Presenter"), true);
	FStandInScene::AddActor<AKestovanPluginActor>(Level, FTransform::Identity, FName(TEXT("First")));
	FStandInScene::AddActor<AKestovanPluginActor>(Level, FTransform::Identity, FName(TEXT("Second")));
	FStandInEngine::TickFrames(2);
	EXPECT_TRUE(Lines().empty());

	FStandInScene::RemoveLevel(World, Level);
	CollectGarbage(RF_NoFlags, true);

	EXPECT_EQ(Lines(), Join(Join(ActorCloses, Disconnects), ActorCloses));
	EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{"disconnect"});
	EXPECT_FALSE(bConnected);
	// The library stays loaded for the module's shut-down.
	EXPECT_TRUE(IsSocketLibraryLoaded());
}

// Spawning, play, ticking, the end of play and the destruction itself add nothing of the actor's own;
// it never ticks, and only the purge's BeginDestroy speaks.
TEST_F(PluginActorTest, SpawnPlayAndEndOfPlayDoNothingOfTheirOwn)
{
	Start(true);
	UWorld* World = FStandInEngine::GetWorld();
	AKestovanPluginActor* Actor = FStandInScene::AddActor<AKestovanPluginActor>(World->PersistentLevel);
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_TRUE(Actor->bCloseOnDestroy);
	EXPECT_FALSE(Actor->PrimaryActorTick.bCanEverTick);
	EXPECT_FALSE(Actor->PrimaryActorTick.IsTickFunctionRegistered());
	FStandInEngine::TickFrames(3);
	EXPECT_TRUE(Actor->Destroy());
	EXPECT_FALSE(Actor->HasActorBegunPlay());

	EXPECT_TRUE(Lines().empty());
	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_TRUE(bConnected);

	CollectGarbage(RF_NoFlags, true);
	EXPECT_EQ(Lines(), Join(ActorCloses, Disconnects));
}
