// The host as the host figures run it: a project of its own in a temporary folder (so that its log
// goes there), the staged controller's registry entry, a scene of tagged actors (RoadSupport.h) and
// a controller side on KESTOVAN_PORT. The host runs with --verbose, its standard output in a file;
// the plug-in's line per applied update only when asked for (KestovanRoad::UpdateLinesSwitch).
#pragma once

#include "ChildProcess.h"
#include "Figures.h"
#include "KestovanTestSupport.h"
#include "RoadSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KestovanBench
{
	class FHostRun
	{
	public:
		FHostRun();
		FHostRun(const FHostRun&) = delete;
		FHostRun& operator=(const FHostRun&) = delete;

		const KestovanTest::FTempDir& Folder() const { return Temp; }

		// Writes the scene and starts the host for at most Frames frames, its controller on Port,
		// with Extra after the usual arguments.
		bool Start(size_t Actors, bool bTagged, uint16_t Port, int64_t Frames, std::string& OutError,
				   const std::vector<std::string>& Extra = {});
		// Updates the plug-in has applied so far (its lines in the host's output), read on from
		// where the last call stopped.
		size_t CountApplied();
		// Asks the host to end its run (its exit follows as after the last frame).
		void Interrupt() { Process.Interrupt(); }
		// Waits for the host's end; false unless it exited 0. OutEnded: when the wait saw it end.
		bool Finish(FChildEnd& OutEnd, FClock::time_point& OutEnded, std::string& OutError);
		// Its standard output, read.
		KestovanRoad::FHostTrace Trace() const;
		// Where a --report of the run goes.
		KestovanTest::fs::path ReportFile() const { return Temp / "report.json"; }

	private:
		KestovanTest::FTempDir Temp;
		KestovanTest::FScopedControllerEntry Entry;
		FChildProcess Process;
		uint64_t ReadOffset = 0;
		size_t Applied = 0;
		std::string Carry;
	};

	// The host built beside the benchmarks.
	std::string HostProgram();
} // namespace KestovanBench
