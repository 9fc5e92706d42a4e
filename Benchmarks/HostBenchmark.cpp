// The figures that need the plug-in's update path in the host: the whole road, registration,
// exit and the host's memory. Their rows are in the table already; each body below says what it
// measures and, until it does, leaves its row as "not measured yet".
//
// To fill one in, replace its body. The pieces to build on:
//  - FUpdateSender (UpdateSender.h): our controller side on a port of its own; hand the port to
//    the host through KESTOVAN_PORT. For the real controller, FControllerRun (ControllerRun.h).
//  - FChildProcess (ChildProcess.h): runs the host and reports its peak resident size.
//  - LibraryReceive.h: MakeUpdateStream(Ids, Frames) builds the stream for the host's actors'
//    ids, and MeasureLibraryReceive(Stream, Rate, Error) gives the library's callback rate for it,
//    the whole road's reference.
//  - SetMeasured (Figures.h): the subject's value and each reference's, for one run; SetDetail for
//    a figure's notes (the hand-off share and the worst delay in frames). Add KestovanHost to the
//    dependencies in CMakeLists.txt.

#include "Figures.h"
#include "Settings.h"

namespace KestovanBench
{
	namespace
	{
		constexpr const char* NeedsPlugin = "needs the plug-in's update path in the host";

		// Updates applied on the game thread per second for Actors tagged actors, against the
		// library's callback rate for the same stream. Details: the share of updates that reached
		// the library before a frame began and were applied in that frame, the worst delay in frames.
		void MeasureWholeRoad(benchmark::State& State, size_t /*Actors*/)
		{
			SkipAsPending(State, NeedsPlugin);
		}

		// The time for Components tagged components to register as a level loads (their lists'
		// linear walks included), against the time at the smaller count (how it grows) and a frame.
		void MeasureRegistration(benchmark::State& State, size_t /*Components*/)
		{
			SkipAsPending(State, NeedsPlugin);
		}

		// From the start of the engine's exit to the process's end with a live connection, against
		// the 0.5 s pause the plug-in takes by design.
		void MeasureExit(benchmark::State& State)
		{
			SkipAsPending(State, NeedsPlugin);
		}

		// The host's peak resident size with 10,000 tagged actors, against the same scene without
		// the plug-in's subscriptions.
		void MeasureHostMemory(benchmark::State& State)
		{
			SkipAsPending(State, NeedsPlugin);
		}
	} // namespace

	void RegisterHostFigures(const FSettings& Settings)
	{
		for (const size_t Actors : {size_t(1), size_t(100), size_t(10000)})
		{
			FFigure Figure;
			Figure.Group = "The whole road: updates applied on the game thread per second";
			Figure.Case = (Actors == 10000 ? std::string("10,000") : std::to_string(Actors)) +
						  (Actors == 1 ? " tagged actor" : " tagged actors");
			Figure.Subject = "host";
			Figure.References.push_back(
				{"library", Actors == 100 ? std::optional<FGoal>(FGoal{0.5, true}) : std::nullopt});
			AddFigure(
				"road/actors:" + std::to_string(Actors), Figure,
				[Actors](benchmark::State& State) { MeasureWholeRoad(State, Actors); }, Settings.Runs);
		}
		for (const size_t Components : {size_t(1000), size_t(10000)})
		{
			FFigure Figure;
			Figure.Group = "Registration: tagged components registering as a level loads";
			Figure.Case = (Components == 10000 ? std::string("10,000") : std::string("1,000")) + " components";
			Figure.Subject = "plug-in";
			Figure.References.push_back({"one frame", std::nullopt});
			AddFigure(
				"registration/components:" + std::to_string(Components), Figure,
				[Components](benchmark::State& State) { MeasureRegistration(State, Components); }, Settings.Runs);
		}
		FFigure Exit;
		Exit.Group = "Exit: from the engine's exit to the process's end, connected";
		Exit.Case = "live connection";
		Exit.Subject = "host";
		Exit.References.push_back({"0.5 s pause", std::nullopt});
		AddFigure("exit", Exit, MeasureExit, Settings.Runs);

		FFigure Memory;
		Memory.Group = "Host memory: peak resident size";
		Memory.Case = "10,000 tagged actors";
		Memory.Subject = "host";
		Memory.Unit = EUnit::Bytes;
		Memory.References.push_back({"without the plug-in", std::nullopt});
		AddFigure("host/memory", Memory, MeasureHostMemory, Settings.Runs);
	}
} // namespace KestovanBench
