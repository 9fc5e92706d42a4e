// Faults on the whole road, from outside: the host runs a scene of tagged actors (RoadSupport.h)
// against the staged controller, or against a peer of the test's own on the port, while the
// controller dies and comes back, a peer breaks the protocol, or actors come and go under a steady
// stream. The host's output says what the plug-in applied and in which frame; the library's lines
// on the host's standard error say why it dropped a connection.
#include "KestovanTestSupport.h"
#include "PluginTestSupport.h"
#include "Protocol.h"
#include "RoadSupport.h"
#include "ScriptedPeer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace KestovanTest;
using KestovanRoad::ActorId;

namespace
{
	using namespace std::chrono_literals;

	fs::path Host()
	{
		return BinDir() / (std::string("KestovanHost") + ExecutableSuffix());
	}

	// A camera update (Camera) or a model update for Id whose first value is Sequence, as a
	// controller's script line.
	std::string Move(bool bCamera, const std::string& Id, size_t Sequence, size_t Actor)
	{
		return (bCamera ? "camera " + Id + " " : "model " + Id + " 1 ") + std::to_string(Sequence) + " " +
			   std::to_string(Actor) + " 10\n";
	}

	class RoadFaultTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Registry.SetLocation(Utf8(StagedController()));
			Port = FreeLoopbackPort();
		}

		// Runs the host on Scene for Seconds, with --verbose and a report.
		void StartHost(const std::string& Scene, double Seconds)
		{
			WriteFile(Folder / "scene.json", Scene);
			FProcessOptions Options;
			Options.Arguments = {"--project", Project.Path().u8string(),
								 "--scene",	  Utf8(Folder / "scene.json"),
								 "--seconds", std::to_string(Seconds),
								 "--report",  Utf8(Folder / "report.json"),
								 "--verbose", "-unattended"};
			Options.Environment = {{"KESTOVAN_PORT", std::to_string(Port)}};
			if (const std::optional<std::string> Registry = GetEnvironment("STANDIN_REGISTRY_FILE"))
			{
				Options.Environment.emplace_back("STANDIN_REGISTRY_FILE", *Registry);
			}
			Options.StdoutFile = Folder / "host-out.txt";
			Options.StderrFile = Folder / "host-err.txt";
			std::string Error;
			ASSERT_TRUE(HostProcess.Start(Host(), Options, &Error)) << Error;
		}

		void StartController(FProcess& Controller, const std::string& Name, const std::string& Script)
		{
			WriteFile(Folder / (Name + ".script"), Script);
			FProcessOptions Options;
			Options.Arguments = {"--port",	  std::to_string(Port),
								 "--script",  Utf8(Folder / (Name + ".script")),
								 "--record",  Utf8(Folder / (Name + ".jsonl")),
								 "--timeout", "120"};
			Options.StdoutFile = Folder / (Name + "-out.txt");
			Options.StderrFile = Folder / (Name + "-err.txt");
			ASSERT_TRUE(Controller.Start(StagedController(), Options));
			ASSERT_TRUE(WaitUntil([&] { return CanConnectLoopback(Port); }, 60s));
		}

		std::string HostOutput() const { return ReadFile(Folder / "host-out.txt"); }
		std::string HostErrors() const { return ReadFile(Folder / "host-err.txt"); }

		// Waits for the host's end; its exit status must be 0.
		void FinishHost(std::chrono::seconds Bound = 300s)
		{
			ASSERT_TRUE(HostProcess.WaitForExit(Bound)) << "the host did not end";
			ASSERT_EQ(HostProcess.ExitCode(), 0) << HostErrors();
		}

		size_t Applied() const { return KestovanRoad::CountUpdateLines(HostOutput()); }

		// The plug-in's lines from the first one holding Text on, or none.
		std::vector<std::string> PluginLinesFrom(const std::string& Text) const
		{
			const std::vector<std::string> Lines = LinesContaining(HostOutput(), "LogKestovan: ");
			const auto First =
				std::find_if(Lines.begin(), Lines.end(),
							 [&](const std::string& Line) { return Line.find(Text) != std::string::npos; });
			return std::vector<std::string>(First, Lines.end());
		}

		FTempDir Folder;
		PluginTest::FTestProject Project;
		PluginTest::FScopedControllerEntry Registry;
		uint16_t Port = 0;
		FProcess HostProcess;
	};

	// The subscription lines of a controller's record, in order.
	std::vector<std::string> Subscriptions(const fs::path& Record)
	{
		std::vector<std::string> Out;
		for (const std::string& Line : ReadLines(Record))
		{
			if (Line.rfind(R"({"type":"subscribe-)", 0) == 0)
			{
				Out.push_back(Line);
			}
		}
		return Out;
	}
} // namespace

// The controller dies in the middle of a stream whose updates the game thread is still applying:
// the host runs on, the plug-in hears of the loss, and every update that reached the library is
// applied, once and in order. A controller started again gets every kept subscription in the order
// they were made, and its updates move the same actors.
TEST_F(RoadFaultTest, ControllerKilledMidStreamAndStartedAgain)
{
	// Updates for the last actors make every lookup walk the whole list, so the game thread falls
	// far behind the controller, and updates wait in the plug-in when the controller dies.
	constexpr size_t Actors = 1000, Targets = 10, Burst = 6000;
	std::string First = "expect model " + ActorId(Actors - 1) + "\n";
	for (size_t Sequence = 0; Sequence < Burst; ++Sequence)
	{
		const size_t Actor = Actors - Targets + (Sequence / 2) % Targets;
		First += Move(Sequence % 2 == 0, ActorId(Actor), Sequence, Actor);
	}
	First += "wait 600000\n";
	FProcess FirstController;
	StartController(FirstController, "first", First);
	StartHost(KestovanRoad::TaggedScene(Actors), 20);

	// A quarter applied: the controller, far faster than the game thread, has long written the rest.
	ASSERT_TRUE(WaitUntil([&] { return Applied() >= Burst / 4; }, 200s)) << HostErrors();
	FirstController.Kill();
	ASSERT_TRUE(WaitUntil([&] { return !PluginLinesFrom("Kestovan event: OnDisconnect").empty(); }, 60s))
		<< HostErrors();
	ASSERT_TRUE(WaitUntil([&] { return Applied() == Burst; }, 200s)) << "applied " << Applied() << " of " << Burst;

	// Started again, it waits for the subscriptions, then moves every actor once more.
	std::string Second = "expect model " + ActorId(Actors - 1) + "\n";
	for (size_t Actor = 0; Actor < Actors; ++Actor)
	{
		Second += Move(true, ActorId(Actor), Burst + 2 * Actor, Actor);
		Second += Move(false, ActorId(Actor), Burst + 2 * Actor + 1, Actor);
	}
	FProcess SecondController;
	StartController(SecondController, "second", Second);
	ASSERT_TRUE(WaitUntil([&] { return Applied() == Burst + 2 * Actors; }, 200s))
		<< "applied " << Applied() << " of " << Burst + 2 * Actors << "\n"
		<< HostErrors();

	FinishHost();
	ASSERT_TRUE(SecondController.WaitForExit(60s));
	EXPECT_EQ(SecondController.ExitCode(), 0) << ReadFile(Folder / "second-err.txt");
	const KestovanRoad::FHostTrace Trace = KestovanRoad::ReadHostTrace(HostOutput());
	ASSERT_EQ(Trace.Updates.size(), Burst + 2 * Actors);
	for (size_t Sequence = 0; Sequence < Trace.Updates.size(); ++Sequence)
	{
		ASSERT_EQ(Trace.Updates[Sequence].V1, double(Sequence)) << "update " << Sequence;
		ASSERT_EQ(Trace.Updates[Sequence].bCamera, Sequence % 2 == 0) << "update " << Sequence;
	}
	// The loss found updates still waiting in the plug-in, and they were applied after it.
	const std::string Output = HostOutput();
	const size_t Loss = Output.find("LogKestovan: Kestovan event: OnDisconnect");
	ASSERT_NE(Loss, std::string::npos);
	EXPECT_NE(Output.find("LogKestovan: Camera (", Loss), std::string::npos);
	// Frames went on after the loss.
	EXPECT_NE(Output.find("LogHost: Verbose: Frame ", Loss), std::string::npos);
	EXPECT_EQ(LinesContaining(Output, "Kestovan event: OnDisconnect").size(), 1u);
	EXPECT_EQ(LinesContaining(Output, "Kestovan event: OnConnect").size(), 2u);
	// The same subscriptions, in the order they were made, on both connections.
	const std::vector<std::string> Made = Subscriptions(Folder / "first.jsonl");
	EXPECT_EQ(Made.size(), 1 + 2 * Actors);
	EXPECT_EQ(Subscriptions(Folder / "second.jsonl"), Made);
	// The second controller's last moves stand on the same actors.
	const nlohmann::json Report = nlohmann::json::parse(ReadFile(Folder / "report.json"));
	size_t Checked = 0;
	for (const nlohmann::json& Actor : Report["actors"])
	{
		const std::string Name = Actor["name"].get<std::string>();
		const size_t Index = std::stoul(Name.substr(1));
		SCOPED_TRACE(Name);
		EXPECT_EQ(Actor["location"][0].get<double>(), double(Burst + 2 * Index + 1));
		EXPECT_EQ(Actor["location"][1].get<double>(), double(Index));
		++Checked;
	}
	EXPECT_EQ(Checked, Actors);
	// The connection was live at exit: the close had one to end.
	EXPECT_FALSE(PluginLinesFrom("Disconnecting Kestovan...").empty());
}
