// Opening and closing the connection with the controller, and the connection callbacks: through
// the recording library where the calls themselves matter, and through the real library and
// controller, whose record shows what reached it.
#include "CoreMinimal.h"

#include "KestovanConnection.h"
#include "KestovanSocketLibrary.h"
#include "KestovanWorld.h"
#include "PluginTestSupport.h"
#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// Absolute on every platform, with characters above 0x7F.
	const FString ProjectFile = TEXT("C:/Projects/D\u00e9mo \u8868/Demo.uproject");

	// Fixture for tests that begin with a project file set but no engine running; those that need
	// a world call StartWorld. Log is declared after State and is therefore destroyed before it.
	// Recorders are locals of the test bodies, so they are gone by the time TearDown runs.
	class ConnectionTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FPaths::SetProjectFilePath(ProjectFile); }

		void TearDown() override
		{
			// Some tests start no engine and others have already exited it, so the exit depends on
			// what is still running.
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
			// The path is static state that would otherwise carry over into the next test.
			FPaths::SetProjectFilePath(FString());
		}

		void StartWorld(const TCHAR* MapPackage)
		{
			FStandInEngineOptions Options;
			Options.ProjectFile = ProjectFile;
			Options.MapPackageName = MapPackage;
			Options.NumPlayerControllers = 0;
			FStandInEngine::Start(Options);
			// The start's own lines (the components' class default objects) are not the open's.
			Log.Clear();
		}

		// Lines of other log categories are left out, so the comparisons see the plug-in's lines
		// alone, in order.
		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FLogCapture Log;
	};

	// No world: the scene's box is the zero box.
	const std::vector<std::string> ZeroBoxLines =
		SceneBoxLines(FBox(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)), ELibrary::Loaded);
} // namespace

TEST_F(ConnectionTest, OpenWithoutAWorldConnectsUnderTheProjectFile)
{
	FRecorder Recorder;
	Recorder.Bind();

	KestovanOpen();

	EXPECT_TRUE(bConnected);
	EXPECT_TRUE(LevelPath.IsEmpty());
	EXPECT_EQ(Recorder.Calls(), (std::vector<std::string>{
									"setUpdateSection|UNREAL",
									"startKestovan|--plugin=UNREAL",
									"addDisconnectionCallBack|callback",
									"addConnectionCallBack|callback",
									"connect|UNREAL|C:/Projects/D?mo ?/Demo.uproject",
									"subscribeBoundingBox|0|Entire bounding box|0|0|0|0|0|0|0|0|0|0|0|0",
								}));
	// The missing world is reported twice, once before the open and once before the scene's box.
	// The log keeps the project name's characters that the library's text loses.
	EXPECT_EQ(Lines(), Join({"KestovanOpen", "The world is missing.", "Open Kestovan: --plugin=UNREAL",
							 "Kestovan is running. Connecting Kestovan...",
							 ToUtf8(TEXT("Kestovan project name: ") + ProjectFile), "Kestovan is connected.",
							 "The world is missing."},
							ZeroBoxLines));
}

TEST_F(ConnectionTest, OpenWithAWorldConnectsUnderTheCurrentLevelsPath)
{
	FRecorder Recorder;
	Recorder.Bind();
	StartWorld(TEXT("/Game/Maps/Pr\u00e9sentation"));

	KestovanOpen();

	// The bytes c3 a9 are the UTF-8 form of the accented letter. A hex escape runs on through
	// every hex digit after it, so this literal works because an "s" follows.
	const std::string Level = "/Game/Maps/Pr\xc3\xa9sentation.Pr\xc3\xa9sentation:PersistentLevel";
	EXPECT_EQ(ToUtf8(LevelPath), Level);
	EXPECT_EQ(ToUtf8(ProjectName), Level);
	EXPECT_EQ(Recorder.CallsOf("connect"),
			  std::vector<std::string>{"connect|UNREAL|/Game/Maps/Pr?sentation.Pr?sentation:PersistentLevel"});
	// The project name is the fourth line here, after "KestovanOpen", "Open Kestovan" and
	// "Kestovan is running". Without a world it would be the fifth, because "The world is
	// missing." comes second.
	EXPECT_EQ(Lines()[3], "Kestovan project name: " + Level);
}

TEST_F(ConnectionTest, LevelPathKeepsItsValueWhenNoLevelIsFound)
{
	FRecorder Recorder;
	Recorder.Bind();
	StartWorld(TEXT("/Game/Maps/First"));
	KestovanOpen();
	// The close clears the connected flag, without which the second open would skip its connect.
	// The exit then takes the world away, so that open finds no level.
	CloseKestovan();
	FStandInEngine::Exit();
	Recorder.Reset();

	KestovanOpen();

	// The path of the first world is still there and is used for the connect, ahead of the project
	// file that an empty LevelPath leads to.
	EXPECT_EQ(ToUtf8(LevelPath), "/Game/Maps/First.First:PersistentLevel");
	EXPECT_EQ(Recorder.CallsOf("connect"),
			  std::vector<std::string>{"connect|UNREAL|/Game/Maps/First.First:PersistentLevel"});
}

TEST_F(ConnectionTest, ConnectionCallbacksDuringConnectLeaveTheConnectionOpen)
{
	struct FCase
	{
		const char* Name;
		int32 Behaviour;
		const char* Event;
	};
	// A null Event marks the case in which connect raises no callback and no event line is
	// expected.
	const FCase Cases[] = {
		{"connection callback", RecorderConnectCallsConnection, "Kestovan event: OnConnect"},
		{"disconnection callback", RecorderConnectCallsDisconnection, "Kestovan event: OnDisconnect"},
		{"no callback", RecorderConnectRecordOnly, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without this the flag left by the previous case would end the next open at "already
		// established".
		FPluginState::Reset();
		FRecorder Recorder;
		Recorder.Bind();
		Recorder.SetConnectBehaviour(Case.Behaviour);
		Log.Clear();

		// OpenKestovan is called directly, so neither the "KestovanOpen" line nor the scene's box
		// appears in the log.
		OpenKestovan(TEXT("/Game/Maps/Demo.Demo:PersistentLevel"));

		// A disconnection callback clears the flag at other times, but one that arrives inside
		// connect does not outlast the open.
		EXPECT_TRUE(bConnected);
		std::vector<std::string> Expected = {"Open Kestovan: --plugin=UNREAL",
											 "Kestovan is running. Connecting Kestovan...",
											 "Kestovan project name: /Game/Maps/Demo.Demo:PersistentLevel"};
		if (Case.Event)
		{
			Expected.push_back(Case.Event);
		}
		// The event line stands before this one because the callback runs while connect is still
		// in progress.
		Expected.push_back("Kestovan is connected.");
		EXPECT_EQ(Lines(), Expected);
	}
}

TEST_F(ConnectionTest, CloseDisconnectsOnceAndWaitsHalfASecond)
{
	FRecorder Recorder;
	Recorder.Bind();
	OpenKestovan(FString());
	Log.Clear();

	const auto Before = std::chrono::steady_clock::now();
	CloseKestovan();
	// Taken before the second close, so the time covers only the close that disconnects.
	const auto Elapsed = std::chrono::steady_clock::now() - Before;
	CloseKestovan();

	EXPECT_FALSE(bConnected);
	EXPECT_EQ(Recorder.CallsOf("disconnect"), std::vector<std::string>{"disconnect"});
	// The limit lies 50 ms under the half second to allow for a wait that ends slightly early.
	// There is no upper limit, so a slow machine cannot fail the test.
	EXPECT_GE(Elapsed, std::chrono::milliseconds(450));
	EXPECT_EQ(Lines(), (std::vector<std::string>{"Closing Kestovan...", "Disconnecting Kestovan...",
												 "Kestovan is disconnected and closed.", "Closing Kestovan..."}));
}

TEST_F(ConnectionTest, AfterTheDisconnectionCallbackCloseCallsNothing)
{
	FRecorder Recorder;
	Recorder.Bind();
	OpenKestovan(FString());
	Recorder.FireConnection();
	// This clears the flag, so the close below stops after its first line, with no disconnect and
	// no wait.
	Recorder.FireDisconnection();
	EXPECT_FALSE(bConnected);
	Recorder.Reset();
	Log.Clear();

	CloseKestovan();

	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_EQ(Lines(), std::vector<std::string>{"Closing Kestovan..."});
}

TEST_F(ConnectionTest, SecondOpenWhileConnectedSendsOnlyTheSceneBoxAgain)
{
	FRecorder Recorder;
	Recorder.Bind();
	KestovanOpen();
	Recorder.Reset();
	Log.Clear();

	KestovanOpen();

	// The library set-up, the callbacks and the connect are all skipped; the scene's box does not
	// depend on a new connection.
	EXPECT_EQ(Recorder.Calls(),
			  std::vector<std::string>{"subscribeBoundingBox|0|Entire bounding box|0|0|0|0|0|0|0|0|0|0|0|0"});
	EXPECT_EQ(Lines(), Join({"KestovanOpen", "The world is missing.", "Open Kestovan: --plugin=UNREAL",
							 "Connection to Kestovan is already established.", "The world is missing."},
							ZeroBoxLines));
}

TEST_F(ConnectionTest, WithoutTheLibraryOpenAndCloseOnlyLog)
{
	// No recorder is bound here, so the open stops before it stores a project name, yet the
	// scene's box is still computed and logged.
	KestovanOpen();
	CloseKestovan();

	EXPECT_FALSE(bConnected);
	EXPECT_TRUE(ProjectName.IsEmpty());
	std::vector<std::string> Expected =
		Join({"KestovanOpen", "The world is missing.", "Open Kestovan: --plugin=UNREAL", "Library is not loaded.",
			  "The world is missing."},
			 SceneBoxLines(FBox(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)), ELibrary::NotLoaded));
	Expected.push_back("Closing Kestovan...");
	Expected.push_back("Library is not loaded.");
	EXPECT_EQ(Lines(), Expected);
}

TEST_F(ConnectionTest, FunctionsTheLibraryLacksAreSkipped)
{
	FRecorder Recorder;
	Recorder.Bind();
	// Bind fills the function pointers, so they can be cleared only after it.
	KestovanSocket::startKestovan = nullptr;
	KestovanSocket::connect = nullptr;
	KestovanSocket::disconnect = nullptr;

	OpenKestovan(FString());
	CloseKestovan();

	EXPECT_EQ(Recorder.Calls(),
			  (std::vector<std::string>{"setUpdateSection|UNREAL", "addDisconnectionCallBack|callback",
										"addConnectionCallBack|callback"}));
	EXPECT_FALSE(bConnected);
	// A close that finds no connection logs only "Closing Kestovan...", so this line shows that
	// the open had set the flag even though connect was null.
	EXPECT_EQ(Lines().back(), "Kestovan is disconnected and closed.");
}

TEST_F(ConnectionTest, SmallQueriesReportTheConnectionAndTheWorld)
{
	// Without a world the query logs that fact and answers 2.
	EXPECT_EQ(GetCurrentWorldType(), 2);
	EXPECT_EQ(Lines(), std::vector<std::string>{"The world is missing."});
	EXPECT_FALSE(IsEditorAvailable());
	for (const EWorldType::Type Type : {EWorldType::Game, EWorldType::PIE, EWorldType::Editor, EWorldType::Inactive})
	{
		SCOPED_TRACE(int32(Type));
		FStandInEngineOptions Options;
		Options.WorldType = Type;
		Options.NumPlayerControllers = 0;
		FStandInEngine::Start(Options);
		EXPECT_EQ(GetCurrentWorldType(), int32(Type));
		// Each world type needs an engine of its own, so this one ends before the next starts.
		FStandInEngine::Exit();
	}

	// The query follows the flag, whoever writes it.
	FRecorder Recorder;
	Recorder.Bind();
	EXPECT_FALSE(IsKestovanConnected());
	OpenKestovan(FString());
	EXPECT_TRUE(IsKestovanConnected());
	Recorder.FireDisconnection();
	EXPECT_FALSE(IsKestovanConnected());
	// The callback alone sets the flag again, with no new open, and the close below then
	// disconnects as usual.
	Recorder.FireConnection();
	EXPECT_TRUE(IsKestovanConnected());
	Log.Clear();
	KestovanClose();
	EXPECT_FALSE(IsKestovanConnected());
	EXPECT_EQ(Lines(), (std::vector<std::string>{"KestovanClose", "Closing Kestovan...", "Disconnecting Kestovan...",
												 "Kestovan is disconnected and closed."}));
}

// The real library and controller: the controller's record shows the hello with the section and
// the project, the scene's box, and the goodbye of the close; the connection callback arrives on
// the library's thread.
TEST_F(ConnectionTest, RealControllerRecordsTheOpenAndTheClose)
{
	KestovanTest::FStderrCapture LibraryLines;
	KestovanTest::FTempDir Folder;
	const uint16 Port = KestovanTest::FreeLoopbackPort();
	// The library takes the port from the environment and the controller from its arguments, so
	// both get the same number.
	KestovanTest::FScopedEnvironment PortSetting("KESTOVAN_PORT", std::to_string(Port));
	KestovanTest::FProcessOptions Options;
	Options.Arguments = {"--port", std::to_string(Port), "--record", (Folder / "record.jsonl").u8string()};
	Options.StdoutFile = Folder / "controller-out.txt";
	Options.StderrFile = Folder / "controller-err.txt";
	KestovanTest::FProcess Controller;
	ASSERT_TRUE(Controller.Start(KestovanTest::StagedController(), Options));
	// The process may be running before it listens, so the open waits until the port accepts a
	// connection.
	ASSERT_TRUE(KestovanTest::WaitUntil([&] { return KestovanTest::CanConnectLoopback(Port); }));

	FScopedControllerEntry Entry;
	Entry.SetLocation(ToFString(KestovanTest::StagedController()));
	LoadSocketLibrary();
	ASSERT_TRUE(IsSocketLibraryLoaded());
	StartWorld(TEXT("/Game/Maps/R\u00e9el"));

	KestovanOpen();
	ASSERT_TRUE(KestovanTest::WaitUntil([&] { return Log.Contains(TEXT("Kestovan event: OnConnect")); }));
	for (const FLogLine& Line : Log.GetLines())
	{
		if (Line.Text.Equals(TEXT("Kestovan event: OnConnect")))
		{
			EXPECT_FALSE(Line.bGameThread) << "the connection callback runs on the library's thread";
		}
	}
	// Sending is asynchronous. Waiting for two records, the hello and the box, keeps the close
	// from coming before the box has been recorded.
	ASSERT_TRUE(KestovanTest::WaitUntil([&] { return KestovanTest::ReadLines(Folder / "record.jsonl").size() >= 2; }));
	CloseKestovan();
	UnloadSocketLibrary();

	// The controller ends by itself after the goodbye, and its record is compared only once it has
	// exited and the file is complete.
	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(30)));
	EXPECT_EQ(Controller.ExitCode(), 0);
	EXPECT_EQ(KestovanTest::ReadLines(Folder / "record.jsonl"),
			  (std::vector<std::string>{
				  R"({"type":"hello","section":"UNREAL","project":"/Game/Maps/R?el.R?el:PersistentLevel"})",
				  R"({"type":"subscribe-box","id":"0","label":"Entire bounding box","box":[0,0,0,0,0,0,0,0,0,0,0,0]})",
				  R"({"type":"goodbye"})",
			  }));
	EXPECT_FALSE(bConnected);
	const std::string Logged = LibraryLines.Stop();
	EXPECT_NE(Logged.find("KestovanSocket: connected to the controller"), std::string::npos) << Logged;
}
