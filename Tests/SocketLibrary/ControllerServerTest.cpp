// The controller's server and move player run in this process against scripted plug-ins, so that a
// test can order what arrives before a move begins and hold a plug-in that stops reading.

#include "MovePlayer.h"
#include "Protocol.h"
#include "ScriptedPeer.h"
#include "Server.h"

#include "KestovanTestSupport.h"

#include <gtest/gtest.h>

#include <future>

using namespace Kestovan;
using namespace Kestovan::Editor;
using namespace KestovanTest;
using KestovanSocketFixtures::FScriptedPeer;
using namespace std::chrono_literals;

namespace
{
	// A server on a free port with its record, serving on a thread of its own.
	class ControllerServerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Options.Port = FreeLoopbackPort();
			Options.RecordPath = Utf8(Folder / "record.jsonl");
			ASSERT_TRUE(Shared.Waker.IsValid());
			Server = std::make_unique<FServer>(Options, Shared);
			ASSERT_TRUE(Server->Open());
			Served = std::async(std::launch::async, [this] { return Server->Serve(); });
		}

		void TearDown() override
		{
			if (Served.valid())
			{
				Shared.RequestExit(ExitSuccess);
				Served.wait();
			}
		}

		// A plug-in that says hello and waits for the welcome.
		FScriptedPeer Welcomed()
		{
			FScriptedPeer Plugin = FScriptedPeer::Connected(Options.Port);
			std::vector<uint8_t> Hello;
			EncodeHello(Hello, "UNREAL", "Project");
			EXPECT_TRUE(Plugin.Send(Hello));
			FFrame Welcome;
			EXPECT_TRUE(Plugin.ReadFrame(Welcome));
			EXPECT_EQ(Welcome.Type, EFrameType::Welcome);
			return Plugin;
		}

		int ExitCode()
		{
			EXPECT_EQ(Served.wait_for(30s), std::future_status::ready);
			return Served.get();
		}

		FTempDir Folder;
		FOptions Options;
		FShared Shared;
		std::unique_ptr<FServer> Server;
		std::future<int> Served;
	};
} // namespace

TEST_F(ControllerServerTest, AnExpectSeesASubscriptionThatCameAndWentBeforeTheMoveBegan)
{
	FStderrCapture Capture;
	FScriptedPeer Plugin = Welcomed();
	std::vector<uint8_t> Frames;
	EncodeSubscribeCamera(Frames, "Valid", "Camera");
	EncodeUnsubscribe(Frames, EFrameType::UnsubscribeCamera, "Valid");
	ASSERT_TRUE(Plugin.Send(Frames));
	// Both have been handled (and the table is empty again) before the first move is read.
	ASSERT_TRUE(WaitUntil([&] { return ReadLines(Folder / "record.jsonl").size() == 3; }));

	// The first expect is met by what arrived since listening began; after the wait has finished,
	// the second one looks only at what arrives from then on.
	PlayMoves(Shared, FLineSource("expect camera Valid\nwait 0\nexpect camera Valid\n"), "moves", 0.3);
	EXPECT_EQ(ExitCode(), ExitFailure);
	EXPECT_EQ(LinesContaining(Capture.Stop(), "timed out waiting for camera \"Valid\""),
			  std::vector<std::string>{"KestovanSocket: moves:3: timed out waiting for camera \"Valid\""});
}

TEST_F(ControllerServerTest, EndsTheConnectionOfAPlugInThatStopsReadingAndDropsItsMoves)
{
	FStderrCapture Capture;
	FScriptedPeer Silent = Welcomed();
	// Far more than the outbox's bound and the system's buffers together, in long updates.
	const std::string Id(MaxTextBytes, 'C');
	std::string Script;
	for (int I = 0; I < 8000; ++I)
	{
		Script += "camera " + Id + " " + std::to_string(I) + "\n";
	}
	PlayMoves(Shared, FLineSource(std::move(Script)), "moves", 1.0);
	ASSERT_TRUE(WaitUntil(
		[&] { return !LinesContaining(Capture.Text(), "connection lost: the plug-in stopped reading").empty(); }, 30s))
		<< Capture.Text();

	// The controller goes on: the next plug-in is served, and its goodbye after the moves ends the run.
	FScriptedPeer Next = Welcomed();
	std::vector<uint8_t> Goodbye;
	EncodeGoodbye(Goodbye);
	ASSERT_TRUE(Next.Send(Goodbye));
	EXPECT_EQ(ExitCode(), ExitSuccess);
	const std::string Log = Capture.Stop();
	EXPECT_EQ(LinesContaining(Log, "connection lost: ").size(), 1u) << Log;
}

TEST_F(ControllerServerTest, SendsEveryMoveQueuedBeforeQuitAheadOfItsGoodbye)
{
	FScriptedPeer Plugin = Welcomed();
	// More than the system's buffers and the controller's queues hold, and queued faster than this
	// plug-in reads: when `quit` comes, moves still wait for the server.
	const std::string Id(MaxTextBytes, 'C');
	constexpr int Moves = 1500;
	std::string Script;
	for (int I = 0; I < Moves; ++I)
	{
		Script += "camera " + Id + " " + std::to_string(I) + "\n";
	}
	Script += "quit\n";
	auto Played =
		std::async(std::launch::async, [&] { PlayMoves(Shared, FLineSource(std::move(Script)), "moves", 1.0); });

	int Received = 0;
	FFrame Frame;
	while (Plugin.ReadFrame(Frame, 10s) && Frame.Type == EFrameType::CameraUpdate)
	{
		ASSERT_EQ(Frame.Numbers[0], float(Received));
		++Received;
	}
	EXPECT_EQ(Received, Moves);
	EXPECT_EQ(Frame.Type, EFrameType::Goodbye);
	Played.wait();
	EXPECT_EQ(ExitCode(), ExitSuccess);
}
