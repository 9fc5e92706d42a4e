// The library facing a misbehaving controller: whatever the peer sends, the library ends that
// connection with one logged reason, never crashes, and goes on connecting.

#include "ScriptedPeer.h"
#include "SocketTestFixtures.h"

#include "Platform.h"
#include "Protocol.h"

#include <cstring>

using namespace KestovanSocketFixtures;
using namespace std::chrono_literals;
using namespace Kestovan;
using EKind = FEvent::EKind;

namespace
{
	// Takes ints so that a list can mix hex literals with computed values such as Version >> 8,
	// which a braced list of uint8_t would refuse as narrowing. The cast keeps the low eight bits
	// of each.
	std::vector<uint8_t> Bytes(std::initializer_list<int> Values)
	{
		std::vector<uint8_t> Out;
		for (const int Value : Values)
		{
			Out.push_back(uint8_t(Value));
		}
		return Out;
	}

	// The length field is 3: the type byte and the two version bytes, low byte first. Welcome(9)
	// therefore ends in 9, 0.
	std::vector<uint8_t> Welcome(uint16_t Version = ProtocolVersion)
	{
		return Bytes({3, 0, 0, 0, 0x02, Version & 0xFF, Version >> 8});
	}

	// A camera update frame whose id has the given bytes (and a declared length, when it differs).
	std::vector<uint8_t> CameraUpdateWithId(const std::string& Id, int DeclaredLength = -1, size_t Numbers = 13)
	{
		// A negative DeclaredLength means the id's true size. Passing 100 with the id "C1" writes
		// a length that points past the end of the frame, while the frame's own length field stays
		// right.
		const size_t Length = DeclaredLength < 0 ? Id.size() : size_t(DeclaredLength);
		// The length field first (filled in at the end), then the type and the payload.
		std::vector<uint8_t> Frame(4, 0);
		Frame.push_back(0x30);
		Frame.push_back(uint8_t(Length & 0xFF));
		Frame.push_back(uint8_t(Length >> 8));
		for (const char C : Id)
		{
			Frame.push_back(uint8_t(C));
		}
		// The numbers are all zero and take four bytes each, so 13 of them make 52 bytes and the
		// short case with 5 makes 20.
		Frame.resize(Frame.size() + Numbers * 4, 0);
		// The length field does not count itself. For the id "C1" with 13 numbers it is 1 + 2 + 2
		// + 52 = 57.
		const uint32_t Size = uint32_t(Frame.size() - 4);
		for (int I = 0; I < 4; ++I)
		{
			Frame[size_t(I)] = uint8_t(Size >> (8 * I));
		}
		return Frame;
	}

	std::vector<uint8_t> Concat(std::vector<uint8_t> A, const std::vector<uint8_t>& B)
	{
		A.insert(A.end(), B.begin(), B.end());
		return A;
	}

	class PeerFaultTest : public FLoadedLibraryTest
	{
	};
} // namespace

TEST_F(PeerFaultTest, EndsTheConnectionWithOneReasonWhateverThePeerSends)
{
	std::vector<uint8_t> BoxFrame;
	EncodeSubscribeBox(BoxFrame, "B1", "Box", {});
	// Declares 4 bytes where type and version need 3, so one byte is left over after the version.
	std::vector<uint8_t> TrailingWelcome = Bytes({4, 0, 0, 0, 0x02, 1, 0, 0});
	struct FCase
	{
		const char* Name;
		std::vector<uint8_t> Sent;
		bool bCloseAfter; // the peer closes its end after sending
		std::string Reason;
	};
	// One byte over the text limit, yet the whole frame is 1 + 2 + 4097 + 52 = 4152 bytes, well
	// under 16384, so it is the id check that trips and not the frame size check.
	const std::string TooLong(MaxTextBytes + 1, 'x');
	const FCase Cases[] = {
		{"oversized frame", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x30}), false,
		 "frame of 2147483647 bytes exceeds the limit of 16384"},
		{"just over the limit", Bytes({0x01, 0x40, 0, 0}), false, "frame of 16385 bytes exceeds the limit of 16384"},
		{"empty frame", Bytes({0, 0, 0, 0}), false, "empty frame"},
		{"unknown type", Bytes({1, 0, 0, 0, 0x7F}), false, "unknown frame type 127"},
		{"welcome with trailing bytes", TrailingWelcome, false, "welcome frame: 1 bytes after the last field"},
		{"wrong protocol version", Welcome(9), false, "the controller speaks protocol version 9, not 1"},
		{"second welcome", Concat(Welcome(), Welcome()), false, "a second welcome frame"},
		{"update before the welcome", CameraUpdateWithId("C1"), false, "a camera update before the welcome"},
		{"frame only the library sends", Concat(Welcome(), BoxFrame), false,
		 "a subscribe-box frame, which only the library sends"},
		{"id longer than its frame", Concat(Welcome(), CameraUpdateWithId("C1", 100)), false,
		 "camera frame: id cut short"},
		{"too few numbers", Concat(Welcome(), CameraUpdateWithId("C1", -1, 5)), false, "camera frame: cut short"},
		{"id over the text limit", Concat(Welcome(), CameraUpdateWithId(TooLong)), false,
		 "camera frame: id longer than 4096 bytes"},
		{"broken UTF-8 id", Concat(Welcome(), CameraUpdateWithId("\xC3(")), false,
		 "camera frame: id is not valid UTF-8 text"},
		{"null byte in the id", Concat(Welcome(), CameraUpdateWithId(std::string("a\0b", 3))), false,
		 "camera frame: id is not valid UTF-8 text"},
		{"cut short by the peer", Concat(Welcome(), Bytes({20, 0, 0, 0, 0x30, 1, 0})), true,
		 "the controller closed the connection inside a frame"},
	};

	// The peer listens before connect() is called, on the port the fixture has put in
	// KESTOVAN_PORT, so the first attempt already finds a listener.
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.addDisconnectionCallBack(&FSpy::OnDisconnect);
	// Gives the id used by several cases a callback, so that a faulty update that got through
	// would show up in the camera count at the end.
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	FStderrCapture Capture;
	Api.connect("UNREAL", "Project");
	// Counts the connections that got a good welcome. It is the expected number of both connect
	// and disconnect callbacks, 8 of the 15 cases by the end.
	size_t Accepted = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Peer.Accept());
		FFrame Hello;
		ASSERT_TRUE(Peer.ReadFrame(Hello));
		ASSERT_EQ(Hello.Type, EFrameType::Hello);
		ASSERT_TRUE(Peer.Send(Case.Sent));
		// In this case 20 bytes are announced and 3 arrive, so nothing but the end of the stream
		// can tell the library that the rest will not come.
		if (Case.bCloseAfter)
		{
			Peer.HalfClose();
		}
		EXPECT_TRUE(Peer.WaitClosed());
		// A connection counts as accepted when the bytes sent begin with a complete, correct
		// welcome, whatever follows it. Welcome(9) differs in its version byte and the trailing
		// welcome in its length byte, so neither counts. The size test keeps memcmp inside short
		// cases such as the four-byte empty frame.
		const bool bWelcomed = Case.Sent.size() >= 7 && std::memcmp(Case.Sent.data(), Welcome().data(), 7) == 0;
		Accepted += bWelcomed ? 1 : 0;
		// A lost connection that had been accepted is reported once; one that never was, not at all.
		EXPECT_TRUE(FSpy::Get().WaitFor(EKind::Disconnected, Accepted));
		// WaitFor is satisfied by Accepted or more, and at once when Accepted is 0, so the exact
		// count is compared as well to catch a surplus callback.
		EXPECT_EQ(FSpy::Get().Count(EKind::Disconnected), Accepted);
		const std::string Expected = "KestovanSocket: protocol error: " + Case.Reason + "; closing the connection";
		// Polls the captured text, because the test does not assume that the line is there by the
		// time the peer sees the close.
		EXPECT_TRUE(WaitUntil([&] { return !LinesContaining(Capture.Text(), Expected).empty(); })) << Capture.Text();
	}
	// And it keeps trying: one more connection arrives.
	ASSERT_TRUE(Peer.Accept());
	Api.disconnect();
	// Stopped after disconnect(), so the counts below also cover anything logged while
	// disconnecting.
	const std::string Log = Capture.Stop();

	// Exactly one reason per broken connection, no other loss reported.
	EXPECT_EQ(LinesContaining(Log, "protocol error: ").size(), std::size(Cases)) << Log;
	EXPECT_EQ(LinesContaining(Log, "connection lost: ").size(), 0u) << Log;
	EXPECT_EQ(FSpy::Get().Count(EKind::Connected), Accepted);
	EXPECT_EQ(FSpy::Get().Count(EKind::Camera), 0u);
}

TEST_F(PeerFaultTest, ReportsAControllerThatClosesOrSaysGoodbyeAsALoss)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8_t> Sent;
		std::string Reason;
	};
	const FCase Cases[] = {
		{"goodbye", Concat(Welcome(), Bytes({1, 0, 0, 0, 0x03})), "the controller said goodbye"},
		{"closed", Welcome(), "the controller closed the connection"},
	};
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	Api.addDisconnectionCallBack(&FSpy::OnDisconnect);
	FStderrCapture Capture;
	Api.connect("UNREAL", "Project");
	size_t Losses = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Peer.Accept());
		FFrame Hello;
		ASSERT_TRUE(Peer.ReadFrame(Hello));
		ASSERT_TRUE(Peer.Send(Case.Sent));
		// Both cases end the stream at a frame boundary, which makes this a loss and not a
		// protocol error. In the goodbye case the goodbye frame comes before the end of the
		// stream, so its reason is the one expected in the log.
		Peer.HalfClose();
		EXPECT_TRUE(Peer.WaitClosed());
		EXPECT_TRUE(FSpy::Get().WaitFor(EKind::Disconnected, ++Losses));
		const std::string Expected = "KestovanSocket: connection lost: " + Case.Reason;
		EXPECT_TRUE(WaitUntil([&] { return !LinesContaining(Capture.Text(), Expected).empty(); })) << Capture.Text();
	}
	// This third connection gets no welcome, and the count below shows that ending it with
	// disconnect() adds no callback.
	ASSERT_TRUE(Peer.Accept());
	Api.disconnect();
	EXPECT_EQ(FSpy::Get().Count(EKind::Disconnected), std::size(Cases));
}

TEST_F(PeerFaultTest, EndsTheConnectionOfAControllerThatStopsReadingAndSendsWhatIsKeptOnTheNext)
{
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	Api.addDisconnectionCallBack(&FSpy::OnDisconnect);
	FStderrCapture Capture;
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(Peer.Accept());
	FFrame Frame;
	ASSERT_TRUE(Peer.ReadFrame(Frame));
	ASSERT_TRUE(Peer.Send(Welcome()));
	ASSERT_TRUE(WaitUntil([&] { return Api.isConnectedToKestovan() == 1; }));

	// The peer reads nothing more; the library's queue must not grow without bound.
	Api.subscribeCameraWithID("Kept", "Camera", &FSpy::OnCamera);
	// The longest label allowed makes a subscribe frame of about 4 KB, so a peer that has stopped
	// reading backs the library up in fewer rounds.
	const std::string Label(MaxTextBytes, 'L');
	const std::string Lost = "KestovanSocket: connection lost: the controller stopped reading";
	bool bLost = false;
	// The bound keeps the test from running forever if the library never gives up. Running out of
	// rounds is not judged here but by the assertion after the loop.
	for (int Round = 0; Round < 100000 && !bLost; ++Round)
	{
		Api.subscribeCameraWithID("Churn", Label.c_str(), &FSpy::OnCamera);
		// Each round takes its subscription back, so "Kept" is the one subscription left when the
		// connection is lost.
		Api.unSubscribeCamera("Churn");
		// Searching the whole captured log is slow, so it is done in every 64th round. In the
		// other rounds bLost stays false without a search.
		bLost = Round % 64 == 0 && !LinesContaining(Capture.Text(), Lost).empty();
	}
	ASSERT_TRUE(WaitUntil([&] { return !LinesContaining(Capture.Text(), Lost).empty(); })) << Capture.Text();
	EXPECT_TRUE(FSpy::Get().WaitFor(EKind::Disconnected, 1));

	// It connects again as after any loss and sends what is kept, and only that.
	ASSERT_TRUE(Peer.Accept());
	// Accept() has dropped the frames of the old connection, so what is read from here on belongs
	// to the new one.
	ASSERT_TRUE(Peer.ReadFrame(Frame));
	EXPECT_EQ(Frame.Type, EFrameType::Hello);
	ASSERT_TRUE(Peer.Send(Welcome()));
	ASSERT_TRUE(Peer.ReadFrame(Frame));
	EXPECT_EQ(Frame.Type, EFrameType::SubscribeCamera);
	EXPECT_EQ(Frame.Text1, "Kept");
	// Silence for 200 ms stands for "nothing more": no "Churn" frame left over from the lost
	// connection is sent again.
	EXPECT_FALSE(Peer.ReadFrame(Frame, 200ms));
	Api.disconnect();
	const std::string Log = Capture.Stop();
	EXPECT_EQ(LinesContaining(Log, "connection lost: ").size(), 1u) << Log;
}

TEST_F(PeerFaultTest, GivesUpOnAListenerThatNeverWelcomesAndTriesAgain)
{
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	Api.addDisconnectionCallBack(&FSpy::OnDisconnect);
	FStderrCapture Capture;
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(Peer.Accept());
	FFrame Hello;
	ASSERT_TRUE(Peer.ReadFrame(Hello));
	// No answer: after the welcome's time the library closes and connects again.
	EXPECT_TRUE(Peer.WaitClosed());
	ASSERT_TRUE(Peer.Accept());
	ASSERT_TRUE(Peer.ReadFrame(Hello));
	// A second hello proves a fresh attempt. disconnect() follows at once, before the 3 s for a
	// welcome can run out again.
	EXPECT_EQ(Hello.Type, EFrameType::Hello);
	Api.disconnect();
	const std::string Log = Capture.Stop();
	// Compares the whole list, so the second connection, which was not welcomed either, must add
	// no loss line when disconnect() ends it.
	EXPECT_EQ(LinesContaining(Log, "connection lost: "),
			  std::vector<std::string>{"KestovanSocket: connection lost: the controller sent no welcome within 3 s"})
		<< Log;
	// A connection that was never accepted is not reported as lost to the client.
	EXPECT_EQ(FSpy::Get().Count(EKind::Disconnected), 0u);
}
