// The whole road from outside: scenes of tagged actors for the host, and what the host's output
// says happened in which frame. Shared by the end-to-end fault tests and the benchmarks.
//
// A tagged actor is a camera actor carrying a camera and a moveable component of the plug-in, both
// under the identifier ActorId(Index), so that both kinds of update reach it. The host run with
// --verbose logs when each frame begins and how many actors the frame before changed; with
// -LogCmds="LogKestovan Verbose" (UpdateLinesSwitch) the plug-in logs one line for every update it
// applies ("Camera (v1,v2,v3) ..." or "Moveable (v1,v2,v3)", at Verbose), so an update whose first
// values are unique can be followed from the controller to the frame that applied it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace KestovanRoad
{
	namespace fs = std::filesystem;

	// The host's argument that turns the plug-in's line per applied update on.
	constexpr const char* UpdateLinesSwitch = "-LogCmds=LogKestovan Verbose";

	// "A0", "A1", ...
	std::string ActorId(size_t Index);

	// Actors that come and go while the scene runs: Count of them, identifiers ChurnId(0..Count-1),
	// each spawned at the beginning of a frame and destroyed Lifetime frames later, again and again
	// from FirstFrame to LastFrame, the next one Interval frames after the previous one.
	struct FChurn
	{
		size_t Count = 0;
		int64_t FirstFrame = 1;
		int64_t LastFrame = 0;
		int64_t Lifetime = 30;
		int64_t Interval = 1;
	};
	// "C0", "C1", ...
	std::string ChurnId(size_t Index);

	// A scene of Actors camera actors named like their identifiers, tagged (both components) or
	// untagged (none), and the churn's actors, each tagged.
	std::string TaggedScene(size_t Actors, bool bTagged = true, const FChurn& Churn = FChurn());
	void WriteTaggedScene(const fs::path& File, size_t Actors, bool bTagged = true, const FChurn& Churn = FChurn());

	struct FAppliedUpdate
	{
		int64_t Frame = 0; // the frame whose lines it came among; 0 before the first frame
		bool bCamera = false;
		double V1 = 0.0, V2 = 0.0, V3 = 0.0;
	};

	// The host's standard output, read.
	struct FHostTrace
	{
		// When frame N began (FrameBegins[N - 1]), in microseconds of the monotonic clock.
		std::vector<int64_t> FrameBegins;
		// The actors that frame N changed, as frame N + 1's line counts them (poses, visibilities and
		// views added up; an actor counts once per kind): FrameChanges[N - 1], the last frame's unknown.
		std::vector<int64_t> FrameChanges;
		int64_t RegistrationBegins = -1;
		int64_t PlayBegins = -1;
		int64_t ExitBegins = -1;
		std::vector<FAppliedUpdate> Updates;
		// Lines of the plug-in and the engine, in order (for a test's messages).
		size_t Lines = 0;
	};
	FHostTrace ReadHostTrace(const std::string& Output);

	// The last frame whose line after it counts a change, or 0.
	int64_t LastChangingFrame(const FHostTrace& Trace);

	// The location of every actor of a host report (its JSON text), by actor name; false, with
	// OutError set, when the text is not a report.
	bool ReadReportedLocations(const std::string& Report, std::map<std::string, std::array<double, 3>>& OutLocations,
							   std::string& OutError);

	// The number of update lines in Output (a quick count while the host still writes it).
	size_t CountUpdateLines(const std::string& Output);

	// The monotonic clock the host's --verbose lines use, in microseconds.
	int64_t MonotonicMicroseconds();
} // namespace KestovanRoad
