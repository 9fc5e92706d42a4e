// The figures that need the plug-in's update path in the host: the whole road, registration,
// exit and the host's memory. Each runs the host built beside the benchmarks as a program of its
// own (HostRun.h) and observes it from outside: its --verbose lines say when the level's components
// began to register, when play and each frame began, how many actors the frame before changed and
// when the engine's exit began.
//
// The whole road takes two host runs of the same stream. The first, with the plug-in's line per
// applied update turned on (-LogCmds="LogKestovan Verbose"), checks that every update is applied
// once and in order (each line says which update, its first value being a sequence number, and, from
// the frame lines around it, in which frame) and measures the paced hand-off before the stream. The
// second, without those lines, as a user runs the plug-in, times the stream alone: every update
// moves its actor, so the stream ends where the frame after the last frame that changed an actor
// begins, and the host's report must show every actor where its last update put it.

#include "Figures.h"
#include "ControllerRun.h"
#include "HostRun.h"
#include "LibraryReceive.h"
#include "Loopback.h"
#include "RoadSupport.h"
#include "Settings.h"
#include "Wire.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

namespace KestovanBench
{
	namespace
	{
		constexpr double FrameSeconds = 1.0 / 60.0;
		// An update sent at least this long before a frame began has surely reached the library
		// by then (the library's thread reads within microseconds of the send).
		constexpr int64_t ArrivalMarginMicroseconds = 1000;

		std::vector<std::string> RoadIds(size_t Actors)
		{
			std::vector<std::string> Ids;
			for (size_t Index = 0; Index < Actors; ++Index)
			{
				Ids.push_back(KestovanRoad::ActorId(Index));
			}
			return Ids;
		}

		// Update Sequence of the road: a camera update (even) or a model update (odd) for actor
		// (Sequence / 2) % Actors, its first value the sequence number, its second the actor.
		void AppendRoadUpdate(std::vector<uint8_t>& Out, const std::vector<std::string>& Ids, uint64_t Sequence)
		{
			const size_t Actor = size_t((Sequence / 2) % Ids.size());
			const float S = float(Sequence), A = float(Actor);
			if (Sequence % 2 == 0)
			{
				AppendCameraUpdate(Out, Ids[Actor], {S, A, 200.0f, 90.0f, -10.0f, 0.0f, 75.0f, 0, 0, 0, 0, 0, 0});
			}
			else
			{
				AppendModelUpdate(Out, Ids[Actor], 1, {S, A, 0.0f, 0.0f, 45.0f, 0.0f, 0, 0, 0, 0, 0, 0});
			}
		}

		// The stream that follows the paced bursts, numbered on from First, as one cycle sent once,
		// with the subscriptions the library figures' client makes for the same ids.
		FUpdateStream MakeRoadStream(const std::vector<std::string>& Ids, uint64_t First, uint64_t Frames)
		{
			FUpdateStream Stream;
			Stream.Ids = Ids;
			for (uint64_t Sequence = First; Sequence < First + Frames; ++Sequence)
			{
				AppendRoadUpdate(Stream.Cycle, Ids, Sequence);
			}
			Stream.CycleFrames = Frames;
			Stream.Repeats = 1;
			for (const std::string& Id : Ids)
			{
				AppendSubscription(Stream.Subscriptions, EFrameType::SubscribeCamera, Id, "CameraActor", SubscribedBox);
				AppendSubscription(Stream.Subscriptions, EFrameType::SubscribeModel, Id, "StaticMeshActor",
								   SubscribedBox);
				Stream.SubscriptionCount += 2;
			}
			return Stream;
		}

		// The controller's side of the whole road: answers the host's hello, waits for the scene's
		// subscriptions, sends the paced bursts (each one after its moment, noting when it was out),
		// pauses, then sends the stream as fast as the loopback takes it, and reads until the host
		// leaves or Stop is called.
		class FRoadSender
		{
		public:
			FRoadSender(size_t InSubscriptions, std::vector<std::vector<uint8_t>> InBursts,
						std::chrono::microseconds InInterval, const std::vector<uint8_t>& InStream)
				: Subscriptions(InSubscriptions), Bursts(std::move(InBursts)), Interval(InInterval), Stream(InStream)
			{
				Listener = FSocket::Listen(ListenPort, Failure);
				if (Listener.IsValid())
				{
					Thread = std::thread([this] { Serve(); });
				}
			}
			~FRoadSender() { Stop(); }

			bool Valid() const { return Listener.IsValid(); }
			uint16_t Port() const { return ListenPort; }
			bool IsStreamed() const { return bStreamed.load(); }
			void Stop()
			{
				bStop = true;
				if (Thread.joinable())
				{
					Thread.join();
				}
			}

			std::vector<int64_t> BurstSent; // monotonic microseconds, one per burst
			int64_t StreamStart = 0;
			std::string Failure;

		private:
			void Serve()
			{
				std::string Error;
				FSocket Client;
				std::optional<FFrameInput> Input;
				FFrameView Frame;
				// The plug-in's start first probes whether a controller answers, then closes: the
				// connection that says hello is the library's.
				for (int Attempt = 0; Attempt < 3; ++Attempt)
				{
					Client = Listener.Accept(std::chrono::seconds(60), Error);
					Input.emplace(Client);
					if (Client.IsValid() && Input->Next(Frame, std::chrono::seconds(30), Error) &&
						Frame.Type == EFrameType::Hello)
					{
						break;
					}
					Input.reset();
				}
				if (!Input)
				{
					Failure = "sender: no hello (" + Error + ")";
					return;
				}
				std::vector<uint8_t> Welcome;
				AppendWelcome(Welcome);
				Client.SendAll(Welcome, Error);
				for (size_t Seen = 0; Seen < Subscriptions;)
				{
					if (!Input->Next(Frame, std::chrono::seconds(60), Error))
					{
						Failure = "sender: " + std::to_string(Seen) + " of " + std::to_string(Subscriptions) +
								  " subscriptions arrived (" + Error + ")";
						return;
					}
					Seen += Frame.Type == EFrameType::SubscribeBox || Frame.Type == EFrameType::SubscribeCamera ||
							Frame.Type == EFrameType::SubscribeModel;
				}
				const auto Begin = FClock::now() + std::chrono::milliseconds(100);
				for (size_t Index = 0; Index < Bursts.size(); ++Index)
				{
					std::this_thread::sleep_until(Begin + Interval * int64_t(Index));
					if (!Client.SendAll(Bursts[Index], Error))
					{
						Failure = "sender: " + Error;
						return;
					}
					BurstSent.push_back(KestovanRoad::MonotonicMicroseconds());
				}
				// The host paces its frames from the moment play began, right after the subscriptions
				// came, so a pause of whole frames would start the stream just after a frame began,
				// every time: the longest wait for the first frame. Half a frame more starts it in the
				// middle of one, the wait of a stream that comes at any moment, on average.
				std::this_thread::sleep_until(Begin + Interval * int64_t(Bursts.size()) +
											  std::chrono::microseconds(300000 + 8333));
				StreamStart = KestovanRoad::MonotonicMicroseconds();
				if (!Client.SendAll(Stream, Error))
				{
					Failure = "sender: the stream broke off (" + Error + ")";
					return;
				}
				bStreamed = true;
				uint8_t Discard[16384];
				while (!bStop)
				{
					if (Client.WaitReadable(std::chrono::milliseconds(50)) &&
						Client.Receive(Discard, sizeof(Discard), Error) <= 0)
					{
						break;
					}
				}
			}

			const size_t Subscriptions;
			const std::vector<std::vector<uint8_t>> Bursts;
			const std::chrono::microseconds Interval;
			const std::vector<uint8_t>& Stream;
			FSocket Listener;
			uint16_t ListenPort = 0;
			std::thread Thread;
			std::atomic<bool> bStop{false};
			std::atomic<bool> bStreamed{false};
		};

		// Frames in a row that change nothing, after one that did, before the stream counts as applied.
		constexpr int64_t QuietFrames = 30;

		struct FRoadResult
		{
			double AppliedRate = 0.0;
			double InFrameShare = 0.0;
			double WorstDelayFrames = 0.0;
			double LongestFrameSeconds = 0.0;
		};

		// What the trace of the run with the update lines says of the road: every update applied once
		// and in order, and the hand-off of the paced part.
		bool JudgeRoad(const KestovanRoad::FHostTrace& Trace, const std::vector<int64_t>& BurstSent, size_t BurstSize,
					   uint64_t Total, FRoadResult& Out, std::string& OutError)
		{
			if (Trace.Updates.size() != Total)
			{
				OutError = "the host applied " + std::to_string(Trace.Updates.size()) + " of " + std::to_string(Total) +
						   " updates";
				return false;
			}
			for (uint64_t Sequence = 0; Sequence < Total; ++Sequence)
			{
				const KestovanRoad::FAppliedUpdate& Update = Trace.Updates[Sequence];
				if (Update.V1 != double(float(Sequence)) || Update.bCamera != (Sequence % 2 == 0))
				{
					OutError = "update " + std::to_string(Sequence) + " was not the one applied in its place (" +
							   std::to_string(Update.V1) + ")";
					return false;
				}
			}
			// The first frame that began surely after each paced update reached the library.
			size_t InFrame = 0;
			int64_t Worst = 0;
			const uint64_t Paced = uint64_t(BurstSent.size()) * BurstSize;
			for (uint64_t Sequence = 0; Sequence < Paced; ++Sequence)
			{
				const int64_t Sent = BurstSent[size_t(Sequence / BurstSize)];
				const auto Due = std::lower_bound(Trace.FrameBegins.begin(), Trace.FrameBegins.end(),
												  Sent + ArrivalMarginMicroseconds);
				const int64_t DueFrame = int64_t(Due - Trace.FrameBegins.begin()) + 1;
				const int64_t Delay = Trace.Updates[Sequence].Frame - DueFrame;
				InFrame += Delay <= 0;
				Worst = std::max(Worst, Delay);
			}
			Out.InFrameShare = Paced > 0 ? double(InFrame) / double(Paced) : 1.0;
			Out.WorstDelayFrames = double(Worst);
			return true;
		}

		// What the timed run's trace and report say of the stream: its rate, the longest frame while
		// it was applied, and every actor where the last update of the stream for it put it.
		bool JudgeTimedStream(const KestovanRoad::FHostTrace& Trace, const std::string& Report, size_t Actors,
							  uint64_t First, uint64_t Count, int64_t StreamStart, FRoadResult& Out,
							  std::string& OutError)
		{
			const int64_t LastFrame = KestovanRoad::LastChangingFrame(Trace);
			if (LastFrame < 1 || size_t(LastFrame) >= Trace.FrameBegins.size())
			{
				OutError = "the host's trace shows no frame that changed an actor, or none after it";
				return false;
			}
			// The stream ends with the frame that applied its last update: when the next one began.
			const int64_t End = Trace.FrameBegins[size_t(LastFrame)];
			Out.AppliedRate = double(Count) / (double(End - StreamStart) / 1e6);
			const auto FirstAfterStart =
				std::upper_bound(Trace.FrameBegins.begin(), Trace.FrameBegins.end(), StreamStart);
			for (int64_t Frame = std::max<int64_t>(int64_t(FirstAfterStart - Trace.FrameBegins.begin()), 1);
				 Frame <= LastFrame; ++Frame)
			{
				Out.LongestFrameSeconds =
					std::max(Out.LongestFrameSeconds,
							 double(Trace.FrameBegins[size_t(Frame)] - Trace.FrameBegins[size_t(Frame - 1)]) / 1e6);
			}
			std::map<std::string, std::array<double, 3>> Locations;
			if (!KestovanRoad::ReadReportedLocations(Report, Locations, OutError))
			{
				return false;
			}
			// Walked from the stream's end: the first update met for an actor is its last.
			std::vector<bool> Met(Actors, false);
			for (uint64_t Sequence = First + Count; Sequence-- > First;)
			{
				const size_t Actor = size_t((Sequence / 2) % Actors);
				if (Met[Actor])
				{
					continue;
				}
				Met[Actor] = true;
				const std::string Name = KestovanRoad::ActorId(Actor);
				const std::array<double, 3> Expected = {double(float(Sequence)), double(Actor),
														Sequence % 2 == 0 ? 200.0 : 0.0};
				const auto Found = Locations.find(Name);
				if (Found == Locations.end() || Found->second != Expected)
				{
					OutError = "actor " + Name + " is not where update " + std::to_string(Sequence) + " put it";
					return false;
				}
			}
			return true;
		}

		// Asks the host to end its run, waits for it, then stops the sender; false, with the reason,
		// when either failed.
		bool EndRoadRun(FHostRun& Host, FRoadSender& Sender, std::string& OutError)
		{
			Host.Interrupt();
			FChildEnd End;
			FClock::time_point Ended;
			const bool bExited = Host.Finish(End, Ended, OutError);
			Sender.Stop();
			if (!Sender.Failure.empty())
			{
				OutError = Sender.Failure;
				return false;
			}
			return bExited;
		}

		bool RunRoad(size_t Actors, const FUpdateStream& Stream, uint64_t Paced, size_t BurstSize, FRoadResult& Out,
					 std::string& OutError)
		{
			std::vector<std::vector<uint8_t>> Bursts(size_t(Paced / BurstSize));
			for (uint64_t Sequence = 0; Sequence < Paced; ++Sequence)
			{
				AppendRoadUpdate(Bursts[size_t(Sequence / BurstSize)], Stream.Ids, Sequence);
			}
			// The scene's box "0" comes first; then each actor's camera and moveable subscription.
			FRoadSender Sender(1 + 2 * Actors, std::move(Bursts), std::chrono::microseconds(7000), Stream.Cycle);
			if (!Sender.Valid())
			{
				OutError = Sender.Failure;
				return false;
			}
			FHostRun Host;
			if (!Host.Start(Actors, true, Sender.Port(), 60 * 600, OutError, {KestovanRoad::UpdateLinesSwitch}))
			{
				return false;
			}
			const uint64_t Total = Paced + Stream.Frames();
			// Done once every update is applied, or when none has been for a long while.
			size_t Seen = 0;
			auto LastProgress = FClock::now();
			while (Host.CountApplied() < Total && FClock::now() - LastProgress < std::chrono::seconds(60))
			{
				if (Host.CountApplied() != Seen)
				{
					Seen = Host.CountApplied();
					LastProgress = FClock::now();
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			// A few frames more, so that the trace has the frame after the last update.
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
			return EndRoadRun(Host, Sender, OutError) &&
				   JudgeRoad(Host.Trace(), Sender.BurstSent, BurstSize, Total, Out, OutError);
		}

		// The stream alone, numbered on from First, against a host that logs no line per update.
		bool RunTimedStream(size_t Actors, const FUpdateStream& Stream, uint64_t First, FRoadResult& Out,
							std::string& OutError)
		{
			FRoadSender Sender(1 + 2 * Actors, {}, std::chrono::microseconds(7000), Stream.Cycle);
			if (!Sender.Valid())
			{
				OutError = Sender.Failure;
				return false;
			}
			FHostRun Host;
			if (!Host.Start(Actors, true, Sender.Port(), 60 * 600, OutError,
							{"--report", KestovanTest::Utf8(Host.ReportFile())}))
			{
				return false;
			}
			// Done once the stream is out and QuietFrames frames in a row after one that changed an
			// actor changed nothing, or after a long while.
			const auto Begin = FClock::now();
			while (FClock::now() - Begin < std::chrono::seconds(300))
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(50));
				if (!Sender.IsStreamed())
				{
					continue;
				}
				const KestovanRoad::FHostTrace Trace = Host.Trace();
				const int64_t Last = KestovanRoad::LastChangingFrame(Trace);
				if (Last > 0 && int64_t(Trace.FrameChanges.size()) >= Last + QuietFrames)
				{
					break;
				}
			}
			return EndRoadRun(Host, Sender, OutError) &&
				   JudgeTimedStream(Host.Trace(), KestovanTest::ReadFile(Host.ReportFile()), Actors, First,
									Stream.Frames(), Sender.StreamStart, Out, OutError);
		}

		// Updates applied on the game thread per second for Actors tagged actors, against the
		// library's callback rate for the same stream, timed without the plug-in's update lines.
		// Details, from the run with them: the share of updates that reached the library before a
		// frame began and were applied in that frame, the worst delay in frames; from the timed run,
		// the longest frame while the stream was applied.
		void MeasureWholeRoad(benchmark::State& State, size_t Actors, uint64_t StreamFrames)
		{
			const std::vector<std::string> Ids = RoadIds(Actors);
			const size_t BurstSize = std::min<size_t>(2 * Actors, 200);
			const uint64_t Paced = uint64_t(BurstSize) * 100;
			const FUpdateStream Stream = MakeRoadStream(Ids, Paced, StreamFrames);
			double Library[2] = {};
			FRoadResult Checked, Timed;
			std::string Error;
			if (!MeasureLibraryReceive(Stream, Library[0], Error) ||
				!RunRoad(Actors, Stream, Paced, BurstSize, Checked, Error) ||
				!RunTimedStream(Actors, Stream, Paced, Timed, Error) ||
				!MeasureLibraryReceive(Stream, Library[1], Error))
			{
				State.SkipWithError(Error.c_str());
				return;
			}
			SetMeasured(State, Timed.AppliedRate, {(Library[0] + Library[1]) / 2.0});
			SetDetail(State, "share", Checked.InFrameShare);
			SetDetail(State, "delay", Checked.WorstDelayFrames);
			SetDetail(State, "longest", Timed.LongestFrameSeconds * 1e3);
		}

		// A host run against the staged controller, which plays no moves and leaves after the
		// plug-in's goodbye: the scene's trace, the host's end and when it was seen.
		struct FQuietRun
		{
			KestovanRoad::FHostTrace Trace;
			FChildEnd End;
			FClock::time_point Ended;
		};

		bool RunQuiet(size_t Actors, bool bTagged, int64_t Frames, FQuietRun& Out, std::string& OutError)
		{
			FHostRun Host;
			FControllerRun Controller;
			if (!Controller.Start(Host.Folder(), {"--timeout", "600"}, OutError))
			{
				return false;
			}
			FSocket Probe = FSocket::Connect(Controller.Port, std::chrono::seconds(10), OutError);
			if (!Probe.IsValid())
			{
				return false;
			}
			Probe.Close();
			if (!Host.Start(Actors, bTagged, Controller.Port, Frames, OutError) ||
				!Host.Finish(Out.End, Out.Ended, OutError))
			{
				return false;
			}
			FChildEnd ControllerEnd;
			Out.Trace = Host.Trace();
			return Controller.Finish(Host.Folder(), ControllerEnd, OutError);
		}

		double RegistrationSeconds(const FQuietRun& Run)
		{
			return double(Run.Trace.PlayBegins - Run.Trace.RegistrationBegins) / 1e6;
		}

		// The time for Components tagged components (half of them camera, half moveable, two on
		// each actor) to register as a level loads, their lists' walks included, against a frame and
		// the time for a tenth as many (how it grows: 10 is linear, 100 quadratic). Detail: the same
		// span for the same actors untagged, the engine's own share.
		void MeasureRegistration(benchmark::State& State, size_t Components)
		{
			FQuietRun Tagged, Tenth, Untagged;
			std::string Error;
			if (!RunQuiet(Components / 2, true, 1, Tagged, Error) ||
				!RunQuiet(Components / 20, true, 1, Tenth, Error) ||
				!RunQuiet(Components / 2, false, 1, Untagged, Error))
			{
				State.SkipWithError(Error.c_str());
				return;
			}
			SetMeasured(State, RegistrationSeconds(Tagged), {FrameSeconds, RegistrationSeconds(Tenth)});
			SetDetail(State, "untagged", RegistrationSeconds(Untagged) * 1e3);
		}

		// From the start of the engine's exit to the process's end with a live connection, against
		// the 0.5 s pause the plug-in takes by design.
		void MeasureExit(benchmark::State& State)
		{
			FQuietRun Run;
			std::string Error;
			if (!RunQuiet(100, true, 30, Run, Error))
			{
				State.SkipWithError(Error.c_str());
				return;
			}
			const int64_t Ended =
				std::chrono::duration_cast<std::chrono::microseconds>(Run.Ended.time_since_epoch()).count();
			SetMeasured(State, double(Ended - Run.Trace.ExitBegins) / 1e6, {0.5});
		}

		// The host's peak resident size with 10,000 tagged actors, connected, against the same
		// actors untagged.
		void MeasureHostMemory(benchmark::State& State, size_t Actors)
		{
			FQuietRun Tagged, Untagged;
			std::string Error;
			if (!RunQuiet(Actors, true, 30, Tagged, Error) || !RunQuiet(Actors, false, 30, Untagged, Error))
			{
				State.SkipWithError(Error.c_str());
				return;
			}
			SetMeasured(State, double(Tagged.End.PeakResidentBytes), {double(Untagged.End.PeakResidentBytes)});
		}
	} // namespace

	void RegisterHostFigures(const FSettings& Settings)
	{
		DescribeReference("host", "KestovanHost running a scene of tagged camera actors (each with a camera and a "
								  "moveable component under one id), observed from outside through its --verbose "
								  "lines; the stream is timed in a run without the plug-in's update lines (it ends "
								  "where the frame after the last one that changed an actor begins, and the report "
								  "must show each actor where its last update put it), and a run with "
								  "-LogCmds=\"LogKestovan Verbose\" checks that every update is applied once, in "
								  "order, and measures the paced hand-off");
		DescribeReference("one frame", "1/60 s");
		DescribeReference("0.5 s pause", "the wait after disconnecting that the plug-in's close takes by design");
		DescribeReference("a tenth as many", "the same span for a tenth of the components in the same run: 10 means "
											 "linear growth, 100 quadratic");
		DescribeReference("untagged", "the same actors without the plug-in's components, connected");
		for (const size_t Actors : {size_t(1), size_t(100), size_t(10000)})
		{
			FFigure Figure;
			Figure.Group = "The whole road: updates applied on the game thread per second";
			Figure.Case = (Actors == 10000 ? std::string("10,000") : std::to_string(Actors)) +
						  (Actors == 1 ? " tagged actor" : " tagged actors");
			Figure.Subject = "host";
			Figure.References.push_back(
				{"library", Actors == 100 ? std::optional<FGoal>(FGoal{0.5, true}) : std::nullopt});
			Figure.Details = {{"share",
							   "share of paced updates sent >= 1 ms before a frame began and applied in it (goal 1), "
							   "from the run with the update lines"},
							  {"delay", "worst delay of a paced update, frames, from the run with the update lines"},
							  {"longest", "longest frame while the timed stream was applied, ms"}};
			// Long enough that the wait for the first frame after the stream began (up to one frame)
			// and the frame that ends it weigh little against the stream's own time.
			const uint64_t Frames = Settings.Scaled(Actors >= 10000 ? 100000 : 2000000);
			AddFigure(
				"road/actors:" + std::to_string(Actors), Figure,
				[Actors, Frames](benchmark::State& State) { MeasureWholeRoad(State, Actors, Frames); }, Settings.Runs);
		}
		for (const size_t Components : {size_t(1000), size_t(10000)})
		{
			FFigure Figure;
			Figure.Group = "Registration: tagged components registering as a level loads";
			Figure.Case = (Components == 10000 ? std::string("10,000") : std::string("1,000")) + " components";
			Figure.Subject = "plug-in";
			Figure.Unit = EUnit::Seconds;
			Figure.References.push_back({"one frame", std::nullopt});
			Figure.References.push_back({"a tenth as many", std::nullopt});
			Figure.Details = {{"untagged", "the same span with the actors untagged, ms"}};
			AddFigure(
				"registration/components:" + std::to_string(Components), Figure,
				[Components](benchmark::State& State) { MeasureRegistration(State, Components); }, Settings.Runs);
		}
		FFigure Exit;
		Exit.Group = "Exit: from the engine's exit to the process's end, connected";
		Exit.Case = "live connection, 100 actors";
		Exit.Subject = "host";
		Exit.Unit = EUnit::Seconds;
		Exit.References.push_back({"0.5 s pause", std::nullopt});
		AddFigure("exit", Exit, MeasureExit, Settings.Runs);

		FFigure Memory;
		Memory.Group = "Host memory: peak resident size";
		Memory.Case = "10,000 tagged actors";
		Memory.Subject = "host";
		Memory.Unit = EUnit::Bytes;
		Memory.References.push_back({"untagged", std::nullopt});
		const size_t MemoryActors = size_t(Settings.Scaled(10000));
		AddFigure(
			"host/memory", Memory, [MemoryActors](benchmark::State& State) { MeasureHostMemory(State, MemoryActors); },
			Settings.Runs);
	}
} // namespace KestovanBench
