// Subscriptions: 100,000 subscriptions made through the library until the controller's record has
// them all, against our raw writer of the same frames to a controller of its own.

#include "ControllerRun.h"
#include "Figures.h"
#include "Loopback.h"
#include "Settings.h"
#include "SocketLibraryBinding.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace KestovanBench
{
	namespace
	{
		// One subscription in a form both sides use: the library gets Id and Label as C strings,
		// and the raw writer's frames are encoded from the same values.
		struct FSubscription
		{
			EFrameType Type;
			std::string Id;
			std::string Label;
		};

		const std::array<float, 12> Box = {0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 10.0f};

		// Boxes, cameras and models in turn, under ids of 16 bytes.
		std::vector<FSubscription> MakeSubscriptions(size_t Count)
		{
			std::vector<FSubscription> Subscriptions;
			const std::vector<std::string> Ids = MakeIds(Count, 16);
			for (size_t I = 0; I < Count; ++I)
			{
				// Of 100,000 subscriptions, 33,334 are boxes and 33,333 each are cameras and
				// models.
				switch (I % 3)
				{
					case 0:
						Subscriptions.push_back({EFrameType::SubscribeBox, Ids[I], "Entire bounding box"});
						break;
					case 1:
						Subscriptions.push_back({EFrameType::SubscribeCamera, Ids[I], "CameraActor"});
						break;
					default:
						Subscriptions.push_back({EFrameType::SubscribeModel, Ids[I], "StaticMeshActor"});
						break;
				}
			}
			return Subscriptions;
		}

		// Reads the record as it grows until it holds Lines lines.
		bool WaitForRecordLines(const KestovanTest::fs::path& Path, size_t Lines, std::chrono::seconds Patience)
		{
			// The record has to exist by now, since a failed open is not tried again.
			std::unique_ptr<std::FILE, int (*)(std::FILE*)> File(std::fopen(KestovanTest::Utf8(Path).c_str(), "rb"),
																 &std::fclose);
			if (!File)
			{
				return false;
			}
			const auto Until = FClock::now() + Patience;
			size_t Seen = 0;
			char Buffer[64 * 1024];
			while (Seen < Lines)
			{
				const size_t Read = std::fread(Buffer, 1, sizeof(Buffer), File.get());
				for (size_t I = 0; I < Read; ++I)
				{
					// Counts line ends, so a line still being written does not count yet.
					Seen += Buffer[I] == '\n' ? 1 : 0;
				}
				if (Read == 0)
				{
					// Patience is looked at only when nothing new was read, so a backlog is read
					// to its end even past the deadline.
					if (FClock::now() >= Until)
					{
						return false;
					}
					// The end-of-file mark sticks to the stream; without clearing it, fread could
					// go on returning 0 while the record grows.
					std::clearerr(File.get());
					// A short sleep, because it adds to the measured time: the last line may be
					// noticed this much late, or somewhat more.
					std::this_thread::sleep_for(std::chrono::microseconds(200));
				}
			}
			return true;
		}

		bool WaitConnected(FSocketLibrary& Library, std::chrono::seconds Patience)
		{
			const auto Until = FClock::now() + Patience;
			while (Library.IsConnected() == 0)
			{
				if (FClock::now() >= Until)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return true;
		}

		// The library's subscriptions to a fresh controller; OutCallMicros is what the calls took
		// on the caller's thread, each.
		bool MeasureLibrary(const std::vector<FSubscription>& Subscriptions, double& OutRate, double& OutCallMicros,
							std::string& OutError)
		{
			FSocketLibrary& Library = FSocketLibrary::Get();
			if (!Library.Error.empty())
			{
				OutError = Library.Error;
				return false;
			}
			// Declared before Controller, so the folder is destroyed after it on every return.
			KestovanTest::FTempDir Folder;
			FControllerRun Controller;
			if (!Controller.Start(Folder, {"--record", KestovanTest::Utf8(Folder / "record.jsonl")}, OutError))
			{
				return false;
			}
			// Each measurement starts a controller of its own, so the port is set anew before
			// Connect.
			KestovanTest::SetEnvironment("KESTOVAN_PORT", std::to_string(Controller.Port));
			// Every run shares the one library object, so its lists are emptied here and again
			// after Disconnect, to keep one run's subscriptions out of the next.
			Library.EmptyLists();
			Library.Connect("BENCH", "bench");
			if (!WaitConnected(Library, std::chrono::seconds(20)))
			{
				Library.Disconnect();
				OutError = "the library did not connect to the controller";
				return false;
			}
			// The clock starts once the connection stands, so the controller's start and the
			// handshake are not counted.
			const FClock::time_point Start = FClock::now();
			for (const FSubscription& One : Subscriptions)
			{
				const char* Id = One.Id.c_str();
				const char* Label = One.Label.c_str();
				switch (One.Type)
				{
					case EFrameType::SubscribeBox:
						Library.SubscribeBox(Id, Label, Box[0], Box[1], Box[2], Box[3], Box[4], Box[5], Box[6], Box[7],
											 Box[8], Box[9], Box[10], Box[11]);
						break;
					case EFrameType::SubscribeCamera:
						// No callback is passed, as this figure times the subscribing and not any
						// updates.
						Library.SubscribeCamera(Id, Label, nullptr);
						break;
					default:
						Library.SubscribeModel(Id, Label, Box[0], Box[1], Box[2], Box[3], Box[4], Box[5], Box[6],
											   Box[7], Box[8], Box[9], Box[10], Box[11], nullptr);
						break;
				}
			}
			// Splits the time in two: the calls alone, and the whole way into the record. If
			// 100,000 calls take 50 ms and the record is full after 200 ms, that is 0.5
			// microseconds a call and 500,000 subscriptions per second.
			const FClock::time_point Called = FClock::now();
			// The hello's line comes first.
			const bool bRecorded =
				WaitForRecordLines(Folder / "record.jsonl", 1 + Subscriptions.size(), std::chrono::seconds(60));
			const FClock::time_point End = FClock::now();
			Library.Disconnect();
			Library.EmptyLists();
			FChildEnd Exit;
			if (!Controller.Finish(Folder, Exit, OutError))
			{
				return false;
			}
			// Looked at only after Finish, so the controller is ended in this case too, and an
			// error from Finish is reported first.
			if (!bRecorded)
			{
				OutError = "the controller's record never held every subscription";
				return false;
			}
			OutRate = Rate(double(Subscriptions.size()), Start, End);
			OutCallMicros =
				std::chrono::duration<double, std::micro>(Called - Start).count() / double(Subscriptions.size());
			return true;
		}

		// The counterpart of MeasureLibrary: the same wait on the record and the same start after
		// the handshake, but the frames are encoded beforehand and go out in one SendAll.
		bool MeasureRawWriter(const std::vector<uint8_t>& Frames, size_t Count, double& OutRate, std::string& OutError)
		{
			KestovanTest::FTempDir Folder;
			FControllerRun Controller;
			if (!Controller.Start(Folder, {"--record", KestovanTest::Utf8(Folder / "record.jsonl")}, OutError))
			{
				return false;
			}
			FSocket Client = FSocket::Connect(Controller.Port, std::chrono::seconds(20), OutError);
			FFrameInput Input(Client);
			if (!Client.IsValid() || !SayHello(Client, Input, OutError))
			{
				return false;
			}
			const FClock::time_point Start = FClock::now();
			const bool bSent = Client.SendAll(Frames, OutError);
			// After a failed send the record cannot fill, so the wait of up to 60 seconds is
			// skipped.
			const bool bRecorded =
				bSent && WaitForRecordLines(Folder / "record.jsonl", 1 + Count, std::chrono::seconds(60));
			const FClock::time_point End = FClock::now();
			SayGoodbyeAndDrain(Client, std::chrono::seconds(2));
			FChildEnd Exit;
			// Finish stands first in the condition so that it runs even when the send failed.
			if (!Controller.Finish(Folder, Exit, OutError) || !bSent)
			{
				return false;
			}
			if (!bRecorded)
			{
				OutError = "the controller's record never held every subscription";
				return false;
			}
			OutRate = Rate(double(Count), Start, End);
			return true;
		}
	} // namespace

	void RegisterSubscriptionFigures(const FSettings& Settings)
	{
		DescribeReference("raw writer", "our client writes the same subscription frames at once to a controller "
										"of its own; the time runs until the controller's record has them all");
		// With --quick this is 10,000, and the case name then shows the plain number.
		const size_t Count = Settings.Scaled(100000);
		FFigure Figure;
		Figure.Group = "Subscriptions: boxes, cameras and models in turn, until the controller's record has them";
		Figure.Case = (Count == 100000 ? std::string("100,000") : std::to_string(Count)) + " subscriptions";
		Figure.Subject = "library";
		Figure.References.push_back({"raw writer", std::nullopt});
		Figure.Details.push_back(
			{"call_us", "the library's subscribe calls, microseconds each on the caller's thread"});
		// Shared pointers, because the lambda captures by value: its copies and repeated runs all
		// use the same data.
		auto Subscriptions = std::make_shared<std::vector<FSubscription>>();
		auto Frames = std::make_shared<std::vector<uint8_t>>();
		AddFigure(
			"subscriptions", Figure,
			[=](benchmark::State& State)
			{
				// Built on the first run only, and before any clock starts. Appending to Frames
				// again would send more subscriptions than Count.
				if (Subscriptions->empty())
				{
					*Subscriptions = MakeSubscriptions(Count);
					for (const FSubscription& One : *Subscriptions)
					{
						AppendSubscription(*Frames, One.Type, One.Id, One.Label, Box);
					}
				}
				// The raw writer runs before and after the library, and the mean is its figure, so
				// a steady drift of the machine's speed weighs on both sides alike: 400,000 and
				// 500,000 per second give 450,000. The first failure skips the remaining
				// measurements.
				double Writer[2] = {}, Library = 0.0, CallMicros = 0.0;
				std::string Error;
				if (!MeasureRawWriter(*Frames, Count, Writer[0], Error) ||
					!MeasureLibrary(*Subscriptions, Library, CallMicros, Error) ||
					!MeasureRawWriter(*Frames, Count, Writer[1], Error))
				{
					State.SkipWithError(Error.c_str());
					return;
				}
				SetMeasured(State, Library, {(Writer[0] + Writer[1]) / 2.0});
				SetDetail(State, "call_us", CallMicros);
			},
			Settings.Runs);
	}
} // namespace KestovanBench
