// The socket core's frame connection on its own: the bound on what waits unsent.

#include "FrameConnection.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Kestovan;
using namespace std::chrono_literals;

namespace
{
	// A connected pair on loopback: Near is under test, Far never reads.
	struct FPair
	{
		Platform::FSocket Listener;
		Platform::FSocket Far;
		FFrameConnection Near;

		bool Open()
		{
			std::string Error;
			Listener = Platform::FSocket::Listen(0, Error);
			Platform::FSocket Socket = Platform::FSocket::StartConnect(Listener.LocalPort(), Error);
			if (!Socket.IsValid() || !Platform::Wait(&Socket, Platform::EWaitFor::Write, nullptr, 10000).bWritable ||
				!Socket.FinishConnect(Error))
			{
				return false;
			}
			for (int Try = 0; Try < 200 && !Far.IsValid(); ++Try)
			{
				Platform::Wait(&Listener, Platform::EWaitFor::Read, nullptr, 50);
				Far = Listener.Accept(Error);
			}
			Near = FFrameConnection(std::move(Socket));
			return Far.IsValid();
		}
	};

	const FFrameConnection::FHandler Ignore = [](const FFrameView&, FConnectionEnd&)
	{ return EFrameVerdict::Continue; };
} // namespace

TEST(FrameConnectionTest, EndsAsStoppedReadingWhenWhatWaitsNeverDrains)
{
	ASSERT_TRUE(Platform::InitSockets());
	FPair Pair;
	ASSERT_TRUE(Pair.Open());
	// Keep some waiting, below the byte bound, until the system's buffers are full and nothing moves:
	// only the time bound can end this.
	std::vector<uint8_t> Chunk;
	while (Chunk.size() < 256 * 1024)
	{
		EncodeCameraUpdate(Chunk, std::string(MaxTextBytes, 'C'), {});
	}
	std::optional<FConnectionEnd> End;
	const auto GiveUp = std::chrono::steady_clock::now() + 120s;
	while (!End && std::chrono::steady_clock::now() < GiveUp)
	{
		if (Pair.Near.UnsentBytes() < 1024 * 1024)
		{
			Pair.Near.Queue(Chunk);
		}
		ASSERT_LE(Pair.Near.UnsentBytes(), FFrameConnection::MaxUnsentBytes);
		bool bWoken = false;
		End = Pair.Near.Pump(nullptr, 100, Ignore, bWoken);
	}
	ASSERT_TRUE(End.has_value());
	EXPECT_EQ(End->Kind, EConnectionEnd::StoppedReading);
	EXPECT_FALSE(Pair.Near.IsOpen());
}

TEST(FrameConnectionTest, EndsAsStoppedReadingAtOnceWhenTooMuchWaits)
{
	ASSERT_TRUE(Platform::InitSockets());
	FPair Pair;
	ASSERT_TRUE(Pair.Open());
	Pair.Near.Queue(std::vector<uint8_t>(FFrameConnection::MaxUnsentBytes + 1, 0));
	bool bWoken = false;
	const std::optional<FConnectionEnd> End = Pair.Near.Pump(nullptr, -1, Ignore, bWoken);
	ASSERT_TRUE(End.has_value());
	EXPECT_EQ(End->Kind, EConnectionEnd::StoppedReading);
}
