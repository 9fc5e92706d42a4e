// The host, the staged installation and the controller, from start-up to exit: the installer's
// registry entry leads the plug-in to the library, which connects to the controller; the
// controller's record shows what arrived, the host's output what the plug-in logged.
#include "KestovanTestSupport.h"
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace KestovanTest;

namespace
{
	fs::path Host()
	{
		return BinDir() / (std::string("KestovanHost") + ExecutableSuffix());
	}

	struct FHostRun
	{
		int Code = -1;
		std::vector<std::string> PluginLines;
		std::string Output;
		std::string Errors;
	};

	FHostRun RunHost(const FTempDir& Folder, const std::vector<std::string>& Arguments, uint16_t Port)
	{
		FProcessOptions Options;
		Options.Arguments = Arguments;
		Options.Environment = {{"KESTOVAN_PORT", std::to_string(Port)}};
		if (const char* Registry = std::getenv("STANDIN_REGISTRY_FILE"))
		{
			Options.Environment.emplace_back("STANDIN_REGISTRY_FILE", Registry);
		}
		Options.StdoutFile = Folder / "host-out.txt";
		Options.StderrFile = Folder / "host-err.txt";
		FProcess Process;
		FHostRun Run;
		std::string Error;
		if (!Process.Start(Host(), Options, &Error))
		{
			ADD_FAILURE() << Error;
			return Run;
		}
		if (!Process.WaitForExit(std::chrono::seconds(120)))
		{
			Process.Kill();
			ADD_FAILURE() << "the host did not exit";
		}
		Run.Code = Process.ExitCode().value_or(-1);
		Run.Output = ReadFile(Options.StdoutFile);
		Run.Errors = ReadFile(Options.StderrFile);
		for (const std::string& Line : LinesContaining(Run.Output, "LogKestovan: "))
		{
			Run.PluginLines.push_back(Line.substr(Line.find("LogKestovan: ")));
		}
		return Run;
	}

	// Registers the staged controller as its installer would.
	void Register(const FTempDir& Folder)
	{
		FProcessOptions Options;
		Options.Arguments = {"--register"};
		if (const char* Registry = std::getenv("STANDIN_REGISTRY_FILE"))
		{
			Options.Environment.emplace_back("STANDIN_REGISTRY_FILE", Registry);
		}
		Options.StderrFile = Folder / "register-err.txt";
		FProcess Process;
		ASSERT_TRUE(Process.Start(StagedController(), Options));
		ASSERT_TRUE(Process.WaitForExit(std::chrono::seconds(60)));
		ASSERT_EQ(Process.ExitCode(), 0) << ReadFile(Options.StderrFile);
	}

	// A controller of the test's own, listening on Port before the host starts.
	void StartController(FProcess& Controller, const FTempDir& Folder, uint16_t Port,
						 std::vector<std::string> Arguments)
	{
		FProcessOptions Options;
		Options.Arguments = {"--port", std::to_string(Port)};
		Options.Arguments.insert(Options.Arguments.end(), Arguments.begin(), Arguments.end());
		Options.StdoutFile = Folder / "controller-out.txt";
		Options.StderrFile = Folder / "controller-err.txt";
		ASSERT_TRUE(Controller.Start(StagedController(), Options));
		ASSERT_TRUE(WaitUntil([&] { return CanConnectLoopback(Port); }));
	}

	// The class default objects of the three components are made when the engine registers the
	// classes, before the module starts, and destroyed at exit before it shuts down.
	const std::vector<std::string> DefaultsCreated(3, "LogKestovan: The actor component is created.");
	const std::vector<std::string> DefaultsDestroyed(3, "LogKestovan: The actor component is destroyed.");
	// The plug-in actor's class default object begins its destruction at exit, before the modules shut
	// down, and closes the connection from there.
	const std::vector<std::string> ActorDefaultCloses = {"LogKestovan: BeginDestroy 1", "LogKestovan: BeginDestroy 2",
														 "LogKestovan: KestovanClose",
														 "LogKestovan: Closing Kestovan..."};

	std::vector<std::string> Joined(std::vector<std::string> First, const std::vector<std::string>& Second)
	{
		First.insert(First.end(), Second.begin(), Second.end());
		return First;
	}

	std::vector<std::string> ExpectedPluginLines(const std::string& ProjectFile)
	{
		return Joined(Joined(DefaultsCreated,
							 {
								 // The folder as the installer registered it, in the platform's own spelling.
								 "LogKestovan: Library path: " + fs::path(StageDir()).make_preferred().u8string() +
									 "/app/bin/x64/KestovanSocket.dll",
								 "LogKestovan: KestovanOpen",
								 "LogKestovan: Warning: The world is missing.",
								 "LogKestovan: Open Kestovan: --plugin=UNREAL",
								 "LogKestovan: Kestovan is running. Connecting Kestovan...",
								 "LogKestovan: Kestovan project name: " + ProjectFile,
								 "LogKestovan: Kestovan is connected.",
								 "LogKestovan: Warning: The world is missing.",
								 "LogKestovan: Global BBox: (0.000000 0.000000 0.000000) (0.000000 0.000000 0.000000)",
								 "LogKestovan: BBox Label: Entire bounding box",
								 "LogKestovan: BBox ID: 0",
								 "LogKestovan: BBox PO(0.000000 0.000000 0.000000)",
								 "LogKestovan: BBox VX(0.000000 0.000000 0.000000)",
								 "LogKestovan: BBox VY(0.000000 0.000000 0.000000)",
								 "LogKestovan: BBox VZ(0.000000 0.000000 0.000000)",
								 "LogKestovan: Kestovan event: OnConnect",
							 }),
					  Joined(Joined(ActorDefaultCloses, {"LogKestovan: Disconnecting Kestovan...",
														 "LogKestovan: Kestovan is disconnected and closed."}),
							 Joined(DefaultsDestroyed,
									// The module's shut-down finds the connection closed.
									{"LogKestovan: KestovanClose", "LogKestovan: Closing Kestovan..."})));
	}

	class HostTest : public ::testing::Test
	{
	protected:
		FTempDir Folder;
		PluginTest::FScopedControllerEntry Entry;
	};
} // namespace

TEST_F(HostTest, RunsFromStartUpToExitAgainstTheRegisteredController)
{
	const PluginTest::FTestProject Project;
	Register(Folder);
	const uint16_t Port = FreeLoopbackPort();
	FProcess Controller;
	StartController(Controller, Folder, Port, {"--record", (Folder / "record.jsonl").u8string()});

	const FHostRun Run =
		RunHost(Folder, {"--project", Project.Path().u8string(), "--seconds", "3", "-unattended"}, Port);

	ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(30)));
	EXPECT_EQ(Controller.ExitCode(), 0);
	const std::string ProjectFile = PluginTest::ToUtf8(Project.File());
	// The connection callback runs on the library's thread, so its line may come anywhere after the
	// connect; every other line keeps its place.
	std::vector<std::string> Lines = Run.PluginLines;
	const auto Event = std::find(Lines.begin(), Lines.end(), "LogKestovan: Kestovan event: OnConnect");
	ASSERT_NE(Event, Lines.end()) << Run.Output;
	EXPECT_GT(Event - Lines.begin(), 5);
	Lines.erase(Event);
	std::vector<std::string> Expected = ExpectedPluginLines(ProjectFile);
	Expected.erase(std::find(Expected.begin(), Expected.end(), "LogKestovan: Kestovan event: OnConnect"));
	EXPECT_EQ(Lines, Expected);
	EXPECT_EQ(ReadLines(Folder / "record.jsonl"),
			  (std::vector<std::string>{
				  R"({"type":"hello","section":"UNREAL","project":")" + ProjectFile + R"("})",
				  R"({"type":"subscribe-box","id":"0","label":"Entire bounding box","box":[0,0,0,0,0,0,0,0,0,0,0,0]})",
				  R"({"type":"goodbye"})",
			  }));
	// The engine's log file holds the same lines, time-stamped.
	const std::string LogFile = ReadFile(Project.Path().parent_path() / "Saved" / "Logs" / "KestovanHost.log");
	EXPECT_NE(LogFile.find("]LogKestovan: Kestovan is disconnected and closed."), std::string::npos);
}

// A scene with each component kind, one of them without an identifier and two moveable objects
// saved with the same one: the controller's record holds one subscription per identifier, in the
// order the level registers its components, labelled with the actors' object names and carrying
// their boxes; the copy takes the record over and sends nothing.
TEST_F(HostTest, SubscribesTheScenesComponentsWithTheController)
{
	const PluginTest::FTestProject Project;
	Register(Folder);
	const uint16_t Port = FreeLoopbackPort();
	WriteFile(Folder / "components.json", R"({
		"map": "/Game/Maps/Components",
		"actors": [
			{"class": "StaticMeshActor", "name": "Stage", "mesh": {"min": [-100, -50, 0], "max": [100, 50, 20]},
			 "components": [{"class": "/Script/KestovanPlugin.KestovanActorBBoxComponent", "properties": {"ID": "Stage"}}]},
			{"class": "StaticMeshActor", "name": "Crate", "location": [0, 300, 0],
			 "mesh": {"min": [-25, -25, 0], "max": [25, 25, 50]},
			 "components": [{"class": "/Script/KestovanPlugin.KestovanActorBBoxComponent"}]},
			{"class": "CameraActor", "name": "Presenter", "location": [-600, 0, 250],
			 "components": [{"class": "/Script/KestovanPlugin.KestovanActorCameraComponent", "properties": {"ID": "Cam 1"}}]},
			{"class": "StaticMeshActor", "name": "Statue", "location": [300, 0, 0],
			 "mesh": {"min": [-10, -10, 0], "max": [10, 10, 40]},
			 "components": [{"class": "/Script/KestovanPlugin.KestovanActorMoveableComponent", "properties": {"ID": "Statue"}}]},
			{"class": "StaticMeshActor", "name": "StatueCopy", "location": [500, 0, 0],
			 "mesh": {"min": [-10, -10, 0], "max": [10, 10, 40]},
			 "components": [{"class": "/Script/KestovanPlugin.KestovanActorMoveableComponent", "properties": {"ID": "Statue"}}]},
			{"class": "/Script/KestovanPlugin.KestovanPluginActor", "name": "Kestovan"}
		]
	})");
	FProcess Controller;
	StartController(Controller, Folder, Port, {"--record", (Folder / "record.jsonl").u8string()});

	const FHostRun Run = RunHost(Folder,
								 {"--project", Project.Path().u8string(), "--scene",
								  (Folder / "components.json").u8string(), "--frames", "3", "-unattended"},
								 Port);

	ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(30)));
	EXPECT_EQ(Controller.ExitCode(), 0);
	std::vector<std::string> Record = ReadLines(Folder / "record.jsonl");
	// The crate's component gave itself an identifier: 32 upper-case hexadecimal digits.
	ASSERT_EQ(Record.size(), 7u) << Run.Output;
	const std::string CratePrefix = R"({"type":"subscribe-box","id":")";
	ASSERT_EQ(Record[3].rfind(CratePrefix, 0), 0u) << Record[3];
	const std::string CrateId = Record[3].substr(CratePrefix.size(), 32);
	EXPECT_EQ(CrateId.find_first_not_of("0123456789ABCDEF"), std::string::npos) << CrateId;
	EXPECT_EQ(CrateId.size(), 32u);
	const std::string ProjectFile = PluginTest::ToUtf8(Project.File());
	EXPECT_EQ(
		Record,
		(std::vector<std::string>{
			R"({"type":"hello","section":"UNREAL","project":")" + ProjectFile + R"("})",
			R"({"type":"subscribe-box","id":"0","label":"Entire bounding box","box":[0,0,0,0,0,0,0,0,0,0,0,0]})",
			R"({"type":"subscribe-box","id":"Stage","label":"Stage","box":[-100,-50,-10,200,0,0,0,100,0,0,0,20]})",
			CratePrefix + CrateId + R"(","label":"Crate","box":[-25,275,-25,50,0,0,0,50,0,0,0,50]})",
			R"({"type":"subscribe-camera","id":"Cam 1","label":"Presenter"})",
			R"({"type":"subscribe-model","id":"Statue","label":"Statue","box":[290,-10,-20,20,0,0,0,20,0,0,0,40]})",
			R"({"type":"goodbye"})",
		}));
	EXPECT_EQ(LinesContaining(Run.Output, "LogKestovan: Actor component switched.").size(), 1u) << Run.Output;
	// The placed actor and the class default object each close; only the first finds a connection.
	EXPECT_EQ(LinesContaining(Run.Output, "LogKestovan: BeginDestroy 2").size(), 2u);
	EXPECT_EQ(LinesContaining(Run.Output, "LogKestovan: Disconnecting Kestovan...").size(), 1u);
}

TEST_F(HostTest, PlugInStartsTheControllerWhichLeavesAfterTheGoodbye)
{
	const PluginTest::FTestProject Project;
	Register(Folder);
	const uint16_t Port = FreeLoopbackPort();

	// Long enough for a controller that starts slowly to come up and be reached.
	const FHostRun Run =
		RunHost(Folder, {"--project", Project.Path().u8string(), "--seconds", "6", "-unattended"}, Port);

	ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	// The controller shares the host's output and prints each message it receives.
	EXPECT_EQ(LinesContaining(Run.Output, R"({"type":"hello","section":"UNREAL")").size(), 1u) << Run.Output;
	EXPECT_EQ(LinesContaining(Run.Output, R"({"type":"subscribe-box","id":"0")").size(), 1u);
	EXPECT_TRUE(WaitUntil(
		[&] { return LinesContaining(ReadFile(Folder / "host-out.txt"), R"({"type":"goodbye"})").size() == 1; }));
	EXPECT_NE(Run.Errors.find("KestovanSocket: started the controller"), std::string::npos) << Run.Errors;
	// Once it has left, nothing answers on the port any more.
	EXPECT_TRUE(WaitUntil([&] { return !CanConnectLoopback(Port); }));
}

TEST_F(HostTest, WithoutTheControllerTheSceneRunsOnAndExitsSilently)
{
	const PluginTest::FTestProject Project;
	Entry.RemoveKey();

	const FHostRun Run = RunHost(Folder, {"--project", Project.Path().u8string(), "--frames", "5", "-unattended"}, 1);

	ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	EXPECT_EQ(Run.PluginLines,
			  Joined(Joined(DefaultsCreated, {"LogKestovan: Library path: "}),
					 Joined(Joined(ActorDefaultCloses, {"LogKestovan: Warning: Library is not loaded."}),
							DefaultsDestroyed)));
	EXPECT_EQ(LinesContaining(Run.Output, "Kestovan Socket DLL is missing!").size(), 1u) << Run.Output;
}

TEST_F(HostTest, RefusesABadCommandLineOrSceneBeforeStarting)
{
	const PluginTest::FTestProject Project;
	WriteFile(Folder / "bad-scene.json",
			  R"({"actors": [{"class": "StaticMeshActor", "mesh": {"min": [0, 0, 0], "max": [1, -1, 1]}}]})");
	WriteFile(Folder / "unknown-component.json",
			  R"({"actors": [{"class": "StaticMeshActor",
				  "components": [{"class": "/Script/KestovanPlugin.NoSuchComponent", "properties": {"ID": "A"}}]}]})");
	struct FCase
	{
		const char* Name;
		std::vector<std::string> Arguments;
		int Code;
		const char* Error;
	};
	const FCase Cases[] = {
		{"unknown argument", {"--fast"}, 2, "unknown argument \"--fast\""},
		{"frames that are not a number", {"--frames", "many"}, 2, "--frames: \"many\""},
		{"a missing value", {"--seconds"}, 2, "--seconds needs a value"},
		{"a scene that does not exist", {"--scene", (Folder / "none.json").u8string()}, 1, "cannot be read"},
		{"a box upside down",
		 {"--scene", (Folder / "bad-scene.json").u8string()},
		 1,
		 "actors[0].mesh: \"min\" lies above \"max\""},
		// Refused once the classes are known, before the plug-in's module starts.
		{"an unknown component class",
		 {"--scene", (Folder / "unknown-component.json").u8string()},
		 1,
		 "actors[0].components[0].class: expected the path of a registered component class; "
		 "\"/Script/KestovanPlugin.NoSuchComponent\" is not registered"},
		{"a report in a folder that does not exist",
		 {"--report", (Folder / "none" / "report.json").u8string()},
		 2,
		 "--report: the folder of"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::vector<std::string> Arguments = {"--project", Project.Path().u8string()};
		Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
		const FHostRun Run = RunHost(Folder, Arguments, 1);
		EXPECT_EQ(Run.Code, Case.Code);
		EXPECT_NE(Run.Errors.find(Case.Error), std::string::npos) << Run.Errors;
		// The module never started (the class default objects may have come and gone).
		for (const std::string& Line : Run.PluginLines)
		{
			EXPECT_EQ(Line.find("Library path"), std::string::npos) << Line;
		}
	}
}

TEST_F(HostTest, LoadsTheDemoScene)
{
	const PluginTest::FTestProject Project;
	Entry.RemoveKey();
	const std::string Scene = (fs::path(KESTOVAN_SOURCE_DIR) / "Scenes" / "Demo.json").u8string();

	const FHostRun Run =
		RunHost(Folder, {"--project", Project.Path().u8string(), "--scene", Scene, "--frames", "3", "-unattended"}, 1);

	EXPECT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
}

TEST_F(HostTest, WritesTheReportAtTheEndOfTheRun)
{
	const PluginTest::FTestProject Project;
	Entry.RemoveKey();
	WriteFile(Folder / "alone.json", R"({"playerController": false, "actors": [{"class": "CameraActor"}]})");
	struct FCase
	{
		const char* Name;
		std::vector<std::string> Scene;
		const char* ViewTarget;
	};
	const FCase Cases[] = {
		// The game's player looks through itself until a camera update gives it a view target.
		{"a player", {}, "\"PlayerController_0\""},
		{"no player", {"--scene", (Folder / "alone.json").u8string()}, "null"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A name beyond ASCII, as a user's folder may have.
		const fs::path Report = Folder.Path() / fs::u8path("r\xC3\xA9sultat.json");
		std::vector<std::string> Arguments = {"--project", Project.Path().u8string(), "--frames",	"3",
											  "--report",  Report.u8string(),		  "-unattended"};
		Arguments.insert(Arguments.end(), Case.Scene.begin(), Case.Scene.end());
		const FHostRun Run = RunHost(Folder, Arguments, 1);
		ASSERT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
		// The stand-in's classes carry no component of the plug-in's package, so no actor is listed.
		EXPECT_EQ(ReadFile(Report), std::string("{\n  \"viewTarget\": ") + Case.ViewTarget +
										",\n  \"changesSeen\": 0,\n  \"actors\": []\n}\n");
	}
}

// The presenter closes the controller while the scene runs: the plug-in hears of it, and its
// shut-down then has nothing to disconnect and releases the library, whose thread still tries to
// reach a controller, without a fault.
TEST_F(HostTest, ControllerLeavingBeforeTheSceneEndsLetsTheHostExitCleanly)
{
	const PluginTest::FTestProject Project;
	Register(Folder);
	const uint16_t Port = FreeLoopbackPort();
	WriteFile(Folder / "leave.script", "expect box 0\nquit\n");
	FProcess Controller;
	StartController(Controller, Folder, Port, {"--script", (Folder / "leave.script").u8string(), "--timeout", "60"});

	const FHostRun Run =
		RunHost(Folder, {"--project", Project.Path().u8string(), "--seconds", "3", "-unattended"}, Port);

	EXPECT_EQ(Run.Code, 0) << Run.Output << Run.Errors;
	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(30)));
	EXPECT_EQ(Controller.ExitCode(), 0) << ReadFile(Folder / "controller-err.txt");
	// Neither the actor's class default object nor the module's shut-down has anything to disconnect.
	const std::vector<std::string> Tail =
		Joined(Joined({"LogKestovan: Kestovan event: OnDisconnect"}, ActorDefaultCloses),
			   Joined(DefaultsDestroyed, {"LogKestovan: KestovanClose", "LogKestovan: Closing Kestovan..."}));
	ASSERT_GE(Run.PluginLines.size(), Tail.size()) << Run.Output;
	EXPECT_EQ(std::vector<std::string>(Run.PluginLines.end() - Tail.size(), Run.PluginLines.end()), Tail);
}
