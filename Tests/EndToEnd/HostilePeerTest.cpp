// A hostile peer on the controller's port against a running host with tagged actors: garbage,
// frames above the limit, frames cut short, and a peer that stops reading. The host neither crashes
// nor hangs; the library logs why it dropped each connection and connects again, and a well-behaved
// controller after them is served as any other.
#include "Protocol.h"
#include "RoadHostFixture.h"
#include "ScriptedPeer.h"

#include <cstring>

using namespace KestovanRoadTest;
using KestovanRoad::ActorId;
using KestovanSocketFixtures::FScriptedPeer;

namespace
{
	std::vector<uint8_t> Welcome()
	{
		std::vector<uint8_t> Bytes;
		Kestovan::EncodeWelcome(Bytes);
		return Bytes;
	}

	// A frame's header as the wire has it: its length, then its type.
	std::vector<uint8_t> Header(uint32_t Length, uint8_t Type)
	{
		std::vector<uint8_t> Bytes(5);
		std::memcpy(Bytes.data(), &Length, 4);
		Bytes[4] = Type;
		return Bytes;
	}

	std::vector<uint8_t> Join(std::vector<uint8_t> First, const std::vector<uint8_t>& Second)
	{
		First.insert(First.end(), Second.begin(), Second.end());
		return First;
	}

	// Takes the library's next connection: the one that says hello (the plug-in's start first probes
	// whether a controller answers and closes at once).
	bool AcceptHello(FScriptedPeer& Peer)
	{
		for (int Attempt = 0; Attempt < 5; ++Attempt)
		{
			Kestovan::FFrame Frame;
			if (Peer.Accept(60s) && Peer.ReadFrame(Frame, 30s) && Frame.Type == Kestovan::EFrameType::Hello)
			{
				return true;
			}
		}
		return false;
	}
} // namespace

class HostilePeerTest : public FRoadHostTest
{
};

TEST_F(HostilePeerTest, HostilePeersAreDroppedWithAReasonAndTheHostGoesOn)
{
	constexpr size_t Actors = 100;
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	StartHost(KestovanRoad::TaggedScene(Actors), 12);

	std::vector<uint8_t> Camera;
	Kestovan::EncodeCameraUpdate(Camera, ActorId(5), {5, 6, 7, 0, 0, 0, 60});
	struct FCase
	{
		const char* Name;
		std::vector<uint8_t> Bytes; // sent after the hello; then the peer closes
		const char* Reason;			// what the library logs
	};
	const FCase Cases[] = {
		{"garbage before the welcome",
		 {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '\r', '\n'},
		 "protocol error: frame of 542393671 bytes exceeds the limit of 16384"},
		{"an unknown frame type", Join(Welcome(), Header(1, 0x7F)), "protocol error: unknown frame type 127"},
		{"a frame above the limit", Join(Welcome(), Header(1000000, 0x30)),
		 "protocol error: frame of 1000000 bytes exceeds the limit of 16384"},
		{"a field longer than its frame", Join(Welcome(), Join(Header(5, 0x30), {0xFF, 0x00, 'A', '5'})),
		 "protocol error: camera frame: id cut short"},
		{"a frame cut short by the end of the stream",
		 Join(Welcome(), std::vector<uint8_t>(Camera.begin(), Camera.begin() + long(Camera.size() / 2))),
		 "the controller closed the connection inside a frame"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(AcceptHello(Peer));
		ASSERT_TRUE(Peer.Send(Case.Bytes));
		Peer.HalfClose();
		EXPECT_TRUE(Peer.WaitClosed(30s));
		Peer.Close();
		EXPECT_TRUE(WaitUntil([&] { return HostErrors().find(Case.Reason) != std::string::npos; }, 30s))
			<< HostErrors();
	}

	// A controller after them: it gets every subscription, and its update moves the actor.
	ASSERT_TRUE(AcceptHello(Peer));
	ASSERT_TRUE(Peer.Send(Welcome()));
	size_t Subscribed = 0;
	Kestovan::FFrame Frame;
	while (Subscribed < 1 + 2 * Actors && Peer.ReadFrame(Frame, 30s))
	{
		Subscribed += Frame.Type != Kestovan::EFrameType::Goodbye;
	}
	ASSERT_EQ(Subscribed, 1 + 2 * Actors);
	ASSERT_TRUE(Peer.Send(Camera));
	ASSERT_TRUE(WaitUntil([&] { return Applied() == 1; }, 30s)) << HostOutput();
	Peer.Close();
	EXPECT_TRUE(WaitUntil(
		[&] { return HostErrors().find("connection lost: the controller closed the connection") != std::string::npos; },
		30s));

	// A peer that welcomes the library and then reads nothing more, until the host ends: the exit
	// does not wait on it beyond its bounds.
	ASSERT_TRUE(AcceptHello(Peer));
	ASSERT_TRUE(Peer.Send(Welcome()));
	FinishHost();
	const int64_t Ended = KestovanRoad::MonotonicMicroseconds();
	const KestovanRoad::FHostTrace Trace = KestovanRoad::ReadHostTrace(HostOutput());
	ASSERT_GT(Trace.ExitBegins, 0);
	// Goodbye (at most 1 s), the wait for the peer's close (0.5 s) and the plug-in's pause (0.5 s).
	EXPECT_LT(Ended - Trace.ExitBegins, 10 * 1000 * 1000);
	// Every frame ran: the faults cost the game thread nothing it noticed.
	EXPECT_EQ(Trace.FrameBegins.size(), size_t(12 * 60));
	EXPECT_FALSE(PluginLinesFrom("Disconnecting Kestovan...").empty());
}
