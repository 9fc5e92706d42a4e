#include "FrameConnection.h"

#include <algorithm>

namespace Kestovan
{
	namespace
	{
		using FClock = std::chrono::steady_clock;

		int MillisecondsUntil(FClock::time_point When)
		{
			const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(When - FClock::now()).count();
			return Left <= 0 ? 0 : int(std::min<long long>(Left, 1 << 30));
		}
	} // namespace

	FFrameConnection::FFrameConnection(Platform::FSocket InSocket) : Socket(std::move(InSocket)) {}

	void FFrameConnection::Queue(const std::vector<uint8_t>& Frames)
	{
		if (Frames.empty())
		{
			return;
		}
		if (Sent == Out.size())
		{
			// Nothing was waiting: the stall bound starts now.
			LastProgress = FClock::now();
		}
		Out.insert(Out.end(), Frames.begin(), Frames.end());
	}

	void FFrameConnection::Close()
	{
		Socket.Close();
		Out.clear();
		Sent = 0;
		Reader = FFrameReader();
	}

	std::optional<FConnectionEnd> FFrameConnection::WaitAndSend(Platform::FWaker* Waker, int TimeoutMs, bool& bOutWoken,
																std::optional<FClock::time_point> Deadline,
																bool& bOutReadable)
	{
		bOutWoken = false;
		bOutReadable = false;
		auto End = [this](FConnectionEnd Result)
		{
			Close();
			return std::optional<FConnectionEnd>(std::move(Result));
		};
		if (UnsentBytes() > MaxUnsentBytes)
		{
			return End({EConnectionEnd::StoppedReading, {}});
		}
		// Judged before waiting, never after a read: a frame that arrives with the deadline is handled
		// and its owner decides whether the next pump still has one.
		if (Deadline && FClock::now() >= *Deadline)
		{
			return End({EConnectionEnd::TimedOut, {}});
		}
		int Timeout = TimeoutMs;
		const bool bWaiting = UnsentBytes() > 0;
		if (bWaiting)
		{
			const int StallLeft = MillisecondsUntil(LastProgress + std::chrono::milliseconds(StallMs));
			Timeout = Timeout < 0 ? StallLeft : std::min(Timeout, StallLeft);
		}
		if (Deadline)
		{
			const int DeadlineLeft = MillisecondsUntil(*Deadline);
			Timeout = Timeout < 0 ? DeadlineLeft : std::min(Timeout, DeadlineLeft);
		}
		const Platform::EWaitFor Events = bWaiting ? Platform::EWaitFor::ReadWrite : Platform::EWaitFor::Read;
		const Platform::FWaitResult Ready = Platform::Wait(&Socket, Events, Waker, Timeout);
		if (Ready.bWoken)
		{
			Waker->Drain();
			bOutWoken = true;
		}
		if (Ready.bWritable && UnsentBytes() > 0)
		{
			if (std::optional<FConnectionEnd> Ended = SendSome())
			{
				return End(std::move(*Ended));
			}
		}
		if (UnsentBytes() > 0 && FClock::now() - LastProgress >= std::chrono::milliseconds(StallMs))
		{
			return End({EConnectionEnd::StoppedReading, {}});
		}
		bOutReadable = Ready.bReadable;
		return std::nullopt;
	}

	std::optional<FConnectionEnd> FFrameConnection::SendSome()
	{
		size_t Count = 0;
		std::string Error;
		const Platform::EIoResult Result = Socket.Send(Out.data() + Sent, Out.size() - Sent, Count, Error);
		if (Result == Platform::EIoResult::Failed)
		{
			return FConnectionEnd{EConnectionEnd::Failed, Error};
		}
		if (Count > 0)
		{
			Sent += Count;
			LastProgress = FClock::now();
			if (Sent == Out.size())
			{
				Out.clear();
				Sent = 0;
			}
		}
		return std::nullopt;
	}

	std::optional<FConnectionEnd> FFrameConnection::ReceiveSome(size_t& OutCount)
	{
		OutCount = 0;
		size_t Room = 0;
		uint8_t* Space = Reader.WritableSpace(Room);
		std::string Error;
		switch (Socket.Receive(Space, Room, OutCount, Error))
		{
			case Platform::EIoResult::WouldBlock:
				OutCount = 0;
				return std::nullopt;
			case Platform::EIoResult::Failed:
				return FConnectionEnd{EConnectionEnd::Failed, Error};
			case Platform::EIoResult::Closed:
				if (Reader.HasPartialFrame())
				{
					return FConnectionEnd{EConnectionEnd::ClosedInsideFrame, {}};
				}
				return FConnectionEnd{EConnectionEnd::Closed, {}};
			case Platform::EIoResult::Done:
				break;
		}
		Reader.Commit(OutCount);
		return std::nullopt;
	}

	bool FFrameConnection::Drain(int SendMs, bool bHalfClose, int CloseMs, std::string& OutError)
	{
		const auto SendBy = FClock::now() + std::chrono::milliseconds(SendMs);
		while (UnsentBytes() > 0)
		{
			const int Left = MillisecondsUntil(SendBy);
			if (Left <= 0)
			{
				OutError = "timed out";
				return false;
			}
			if (!Platform::Wait(&Socket, Platform::EWaitFor::Write, nullptr, Left).bWritable)
			{
				continue;
			}
			if (std::optional<FConnectionEnd> Ended = SendSome())
			{
				OutError = Ended->Reason;
				return false;
			}
		}
		if (!bHalfClose)
		{
			return true;
		}
		Socket.ShutdownSend();
		const auto CloseBy = FClock::now() + std::chrono::milliseconds(CloseMs);
		uint8_t Discard[4096];
		for (;;)
		{
			const int Left = MillisecondsUntil(CloseBy);
			if (Left <= 0)
			{
				return true;
			}
			if (!Platform::Wait(&Socket, Platform::EWaitFor::Read, nullptr, Left).bReadable)
			{
				continue;
			}
			size_t Count = 0;
			std::string Error;
			const Platform::EIoResult Result = Socket.Receive(Discard, sizeof(Discard), Count, Error);
			if (Result == Platform::EIoResult::Closed || Result == Platform::EIoResult::Failed)
			{
				return true;
			}
		}
	}
} // namespace Kestovan
