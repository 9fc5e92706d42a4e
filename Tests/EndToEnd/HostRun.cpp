/*
 * Starts the host and the staged controller as child processes and gives the tests their exit
 * codes and output. RunHost and RegisterStagedController pass on the same registry file, so
 * registration has to come before a run that is to find the controller. StartController leaves the
 * process with its caller and returns once the port answers or a check fails.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace KestovanTest;

namespace EndToEnd
{
	namespace
	{
		void PassRegistryFile(FProcessOptions& Options)
		{
			// An unset variable gives null, which a std::string can't be built from, so the pair
			// is left out.
			if (const char* Registry = std::getenv("STANDIN_REGISTRY_FILE"))
			{
				Options.Environment.emplace_back("STANDIN_REGISTRY_FILE", Registry);
			}
		}
	} // namespace

	fs::path Host()
	{
		return BinDir() / (std::string("KestovanHost") + ExecutableSuffix());
	}

	FHostRun RunHost(const FTempDir& Folder, const std::vector<std::string>& Arguments, uint16_t Port)
	{
		FProcessOptions Options;
		Options.Arguments = Arguments;
		Options.Environment = {{"KESTOVAN_PORT", std::to_string(Port)}};
		PassRegistryFile(Options);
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
			// The run goes on after the kill, so the output written so far still reaches the
			// caller.
			Process.Kill();
			ADD_FAILURE() << "the host did not exit";
		}
		Run.Code = Process.ExitCode().value_or(-1);
		Run.Output = ReadFile(Options.StdoutFile);
		Run.Errors = ReadFile(Options.StderrFile);
		for (const std::string& Line : LinesContaining(Run.Output, "LogKestovan: "))
		{
			// Cuts what stands before the category: "[x]LogKestovan: KestovanOpen" becomes
			// "LogKestovan: KestovanOpen".
			Run.PluginLines.push_back(Line.substr(Line.find("LogKestovan: ")));
		}
		return Run;
	}

	void RegisterStagedController(const FTempDir& Folder)
	{
		FProcessOptions Options;
		Options.Arguments = {"--register"};
		PassRegistryFile(Options);
		Options.StderrFile = Folder / "register-err.txt";
		FProcess Process;
		// A failed ASSERT leaves only this function; the calling test goes on unless it checks
		// HasFatalFailure().
		ASSERT_TRUE(Process.Start(StagedController(), Options));
		ASSERT_TRUE(Process.WaitForExit(std::chrono::seconds(60)));
		ASSERT_EQ(Process.ExitCode(), 0) << ReadFile(Options.StderrFile);
	}

	void StartController(FProcess& Controller, const FTempDir& Folder, uint16_t Port,
						 const std::vector<std::string>& Arguments)
	{
		FProcessOptions Options;
		Options.Arguments = {"--port", std::to_string(Port)};
		Options.Arguments.insert(Options.Arguments.end(), Arguments.begin(), Arguments.end());
		Options.StdoutFile = Folder / "controller-out.txt";
		Options.StderrFile = Folder / "controller-err.txt";
		ASSERT_TRUE(Controller.Start(StagedController(), Options));
		ASSERT_TRUE(WaitUntil([&] { return CanConnectLoopback(Port); })) << ReadFile(Options.StderrFile);
	}
} // namespace EndToEnd
