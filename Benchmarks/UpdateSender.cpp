/*
 * Plays the sending end of a receive measurement against one client, on a thread the constructor
 * starts. Serve takes its steps in a fixed order, the welcome after the hello and the stream after
 * the last subscription, and leaves its outcome in StreamStart, bStreamed and Failure. Finish
 * joins the thread before it reads these three, so it needs no lock.
 */
#include "UpdateSender.h"

namespace KestovanBench
{
	// InCycle is kept by reference and read by the thread, so the caller's vector must outlive the
	// sender and stay unchanged meanwhile.
	FUpdateSender::FUpdateSender(const std::vector<uint8_t>& InCycle, uint64_t InRepeats, size_t InSubscriptions)
		: Cycle(InCycle), Repeats(InRepeats), Subscriptions(InSubscriptions)
	{
		Listener = FSocket::Listen(ListenPort, Failure);
		if (Listener.IsValid())
		{
			Thread = std::thread([this] { Serve(); });
		}
	}

	FUpdateSender::~FUpdateSender()
	{
		if (Thread.joinable())
		{
			Thread.join();
		}
	}

	bool FUpdateSender::Finish(FClock::time_point& OutStreamStart, std::string& OutError)
	{
		if (Thread.joinable())
		{
			Thread.join();
		}
		OutStreamStart = StreamStart;
		OutError = Failure;
		return bStreamed;
	}

	void FUpdateSender::Serve()
	{
		std::string Error;
		FSocket Client = Listener.Accept(std::chrono::seconds(30), Error);
		if (!Client.IsValid())
		{
			Failure = "sender: " + Error;
			return;
		}
		FFrameInput Input(Client);
		FFrameView Frame;
		if (!Input.Next(Frame, std::chrono::seconds(20), Error) || Frame.Type != EFrameType::Hello)
		{
			Failure = "sender: no hello (" + Error + ")";
			return;
		}
		std::vector<uint8_t> Welcome;
		AppendWelcome(Welcome);
		if (!Client.SendAll(Welcome, Error))
		{
			Failure = "sender: " + Error;
			return;
		}
		for (size_t Seen = 0; Seen < Subscriptions;)
		{
			if (!Input.Next(Frame, std::chrono::seconds(20), Error))
			{
				Failure = "sender: " + std::to_string(Seen) + " of " + std::to_string(Subscriptions) +
						  " subscriptions arrived (" + Error + ")";
				return;
			}
			if (Frame.Type == EFrameType::SubscribeBox || Frame.Type == EFrameType::SubscribeCamera ||
				Frame.Type == EFrameType::SubscribeModel)
			{
				++Seen;
			}
		}
		StreamStart = FClock::now();
		for (uint64_t Round = 0; Round < Repeats; ++Round)
		{
			if (!Client.SendAll(Cycle, Error))
			{
				Failure = "sender: the stream broke off (" + Error + ")";
				return;
			}
		}
		// Set before the drain below, so a client that closes late does not turn a complete stream
		// into a failure.
		bStreamed = true;
		// The client says goodbye and half-closes; the library waits for our close before its own.
		uint8_t Discard[16384];
		while (Client.WaitReadable(std::chrono::seconds(20)) && Client.Receive(Discard, sizeof(Discard), Error) > 0)
		{
		}
	}
} // namespace KestovanBench
