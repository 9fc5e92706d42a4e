// The fixture of the whole road's fault tests: a project and the staged controller's registry
// entry of the test's own, a free port, and the host run on a scene with --verbose and a report.
#pragma once

#include "KestovanTestSupport.h"
#include "PluginTestSupport.h"
#include "RoadSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace KestovanRoadTest
{
	using namespace KestovanTest;
	using namespace std::chrono_literals;
	inline fs::path Host()
	{
		return BinDir() / (std::string("KestovanHost") + ExecutableSuffix());
	}

	// A camera update (Camera) or a model update for Id whose first value is Sequence, as a
	// controller's script line.
	inline std::string Move(bool bCamera, const std::string& Id, size_t Sequence, size_t Actor)
	{
		return (bCamera ? "camera " + Id + " " : "model " + Id + " 1 ") + std::to_string(Sequence) + " " +
			   std::to_string(Actor) + " 10\n";
	}

	class FRoadHostTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Registry.SetLocation(Utf8(StagedController()));
			Port = FreeLoopbackPort();
		}

		// Runs the host on Scene for Seconds, with --verbose, a report and the plug-in's update lines.
		void StartHost(const std::string& Scene, double Seconds)
		{
			WriteFile(Folder / "scene.json", Scene);
			FProcessOptions Options;
			Options.Arguments = {
				"--project", Project.Path().u8string(),		  "--scene",	Utf8(Folder / "scene.json"),
				"--seconds", std::to_string(Seconds),		  "--report",	Utf8(Folder / "report.json"),
				"--verbose", KestovanRoad::UpdateLinesSwitch, "-unattended"};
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
	inline std::vector<std::string> Subscriptions(const fs::path& Record)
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
} // namespace KestovanRoadTest
