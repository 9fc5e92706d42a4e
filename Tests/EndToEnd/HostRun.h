// Runs the host and the staged controller as separate processes, for the end-to-end suites: the
// host with the test's registry file and port, the controller registered as its installer would,
// each one's output kept in the test's folder.
#pragma once

#include "KestovanTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EndToEnd
{
	KestovanTest::fs::path Host();

	struct FHostRun
	{
		int Code = -1;
		// The plug-in's lines from the host's output, from "LogKestovan: " on.
		std::vector<std::string> PluginLines;
		std::string Output;
		std::string Errors;
	};

	// Runs the host to its end (at most two minutes), its output in Folder's host-out.txt and
	// host-err.txt.
	FHostRun RunHost(const KestovanTest::FTempDir& Folder, const std::vector<std::string>& Arguments, uint16_t Port);

	// Registers the staged controller as its installer would; a fatal failure of the test otherwise.
	void RegisterStagedController(const KestovanTest::FTempDir& Folder);

	// Starts the staged controller with --port Port and Arguments, its output in Folder's
	// controller-out.txt and controller-err.txt, and waits until it listens.
	void StartController(KestovanTest::FProcess& Controller, const KestovanTest::FTempDir& Folder, uint16_t Port,
						 const std::vector<std::string>& Arguments);
} // namespace EndToEnd
