/*
 * Measures how fast the socket library delivers a prepared stream of updates to callbacks that do
 * nothing but count. A sender plays the controller, the library connects to it, and the callback
 * that brings the count to the expected total stamps the time and raises a flag the benchmark
 * thread polls. The counters are shared by the whole process, so one measurement must end before
 * the next resets them.
 */
#include "LibraryReceive.h"

#include "SocketLibraryBinding.h"
#include "UpdateSender.h"

#include <atomic>
#include <thread>

namespace KestovanBench
{
	namespace
	{
		// Written by the delivering thread; read by the benchmark once Done is set or that
		// thread is gone.
		uint64_t DeliveredCount = 0;
		uint64_t Expected = 0;
		FClock::time_point LastDeliveryAt;
		std::atomic<bool> Done{false};

		void Count()
		{
			// Equality lets exactly one delivery stamp the time; later ones only raise the count.
			// The stamp comes before the release store, so a thread that sees Done set also sees
			// the time.
			if (++DeliveredCount == Expected)
			{
				LastDeliveryAt = FClock::now();
				Done.store(true, std::memory_order_release);
			}
		}

		// The 1 ms polling does not blur the rate, as the end time is taken in the callback.
		bool WaitForDone(std::chrono::seconds Patience)
		{
			const auto Until = FClock::now() + Patience;
			while (!IsDeliveryDone())
			{
				if (FClock::now() >= Until)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return true;
		}
	} // namespace

	const std::array<float, 12> SubscribedBox = {-50.0f, -50.0f, 0.0f, 100.0f, 0.0f, 0.0f,
												 0.0f,	 100.0f, 0.0f, 0.0f,   0.0f, 80.5f};

	__attribute__((noinline)) void OnCameraUpdate(const char*, float, float, float, float, float, float, float, float,
												  float, float, float, float, float)
	{
		Count();
	}

	__attribute__((noinline)) void OnModelUpdate(const char*, int32_t, float, float, float, float, float, float, float,
												 float, float, float, float, float)
	{
		Count();
	}

	// Must run before the library connects, or early deliveries would be lost from the count.
	void ResetDeliveries(uint64_t Frames)
	{
		DeliveredCount = 0;
		Expected = Frames;
		Done.store(false);
	}

	bool IsDeliveryDone()
	{
		return Done.load(std::memory_order_acquire);
	}

	uint64_t Delivered()
	{
		return DeliveredCount;
	}

	FClock::time_point LastDelivery()
	{
		return LastDeliveryAt;
	}

	FUpdateStream MakeUpdateStream(std::vector<std::string> Ids, uint64_t TargetFrames)
	{
		FUpdateStream Stream;
		Stream.Ids = std::move(Ids);
		// Long enough that the sender hands the system big writes even for one id.
		while (Stream.Cycle.size() < 256 * 1024)
		{
			for (size_t I = 0; I < Stream.Ids.size(); ++I)
			{
				const float X = float(I) * 1.5f;
				AppendCameraUpdate(Stream.Cycle, Stream.Ids[I],
								   {X, -500.0f, 200.0f, 90.0f, -10.0f, 0.0f, 75.0f, 0, 0, 0, 0, 0, 0});
				AppendModelUpdate(Stream.Cycle, Stream.Ids[I], 1,
								  {X, 20.0f, 0.0f, 0.0f, 45.0f, 0.0f, 0, 0, 0, 0, 0, 0});
				Stream.CycleFrames += 2;
			}
		}
		// Rounds up to whole cycles: a target of 1000 with 300 frames per cycle gives 1299 / 300 =
		// 4 repeats, so 1200 updates are sent.
		Stream.Repeats = (TargetFrames + Stream.CycleFrames - 1) / Stream.CycleFrames;
		for (const std::string& Id : Stream.Ids)
		{
			AppendSubscription(Stream.Subscriptions, EFrameType::SubscribeCamera, Id, "CameraActor", SubscribedBox);
			AppendSubscription(Stream.Subscriptions, EFrameType::SubscribeModel, Id, "StaticMeshActor", SubscribedBox);
			Stream.SubscriptionCount += 2;
		}
		return Stream;
	}

	bool MeasureLibraryReceive(const FUpdateStream& Stream, double& OutRate, std::string& OutError)
	{
		FSocketLibrary& Library = FSocketLibrary::Get();
		if (!Library.Error.empty())
		{
			OutError = Library.Error;
			return false;
		}
		FUpdateSender Sender(Stream.Cycle, Stream.Repeats, Stream.SubscriptionCount);
		if (!Sender.Valid())
		{
			OutError = Sender.Error();
			return false;
		}
		// The port is known only once the sender exists, and has to be in place before the library
		// connects.
		KestovanTest::SetEnvironment("KESTOVAN_PORT", std::to_string(Sender.Port()));
		const auto& Box = SubscribedBox;
		Library.EmptyLists();
		for (const std::string& Id : Stream.Ids)
		{
			Library.SubscribeCamera(Id.c_str(), "CameraActor", &OnCameraUpdate);
			Library.SubscribeModel(Id.c_str(), "StaticMeshActor", Box[0], Box[1], Box[2], Box[3], Box[4], Box[5],
								   Box[6], Box[7], Box[8], Box[9], Box[10], Box[11], &OnModelUpdate);
		}
		ResetDeliveries(Stream.Frames());
		Library.Connect("BENCH", "bench");
		const bool bDone = WaitForDone(std::chrono::seconds(120));
		// Disconnecting on a timeout too lets the sender be finished and the partial count be
		// reported below.
		Library.Disconnect();
		Library.EmptyLists();
		FClock::time_point Start;
		std::string SenderError;
		const bool bStreamed = Sender.Finish(Start, SenderError);
		if (!bDone || !bStreamed)
		{
			OutError = "the library delivered " + std::to_string(Delivered()) + " of " +
					   std::to_string(Stream.Frames()) + " updates" +
					   (SenderError.empty() ? std::string() : " (" + SenderError + ")");
			return false;
		}
		OutRate = Rate(double(Stream.Frames()), Start, LastDelivery());
		return true;
	}
} // namespace KestovanBench
