// The staged controller KestovanEditor as the benchmarks run it: on a free port, its standard
// output (one JSON line per message) into the null device and its log into a file in Folder.
#pragma once

#include "ChildProcess.h"
#include "KestovanTestSupport.h"

#include <string>
#include <vector>

namespace KestovanBench
{
	struct FControllerRun
	{
		uint16_t Port = 0;
		FChildProcess Process;

		// Starts it with `--port Port` and Arguments.
		bool Start(const KestovanTest::FTempDir& Folder, const std::vector<std::string>& Arguments,
				   std::string& OutError);
		// Waits for its exit; false unless it exited 0 (OutError then quotes its log's last line).
		bool Finish(const KestovanTest::FTempDir& Folder, FChildEnd& OutEnd, std::string& OutError);
	};
} // namespace KestovanBench
