// What the library thread allocates while updates stream in: nothing per update delivered, even
// under a long id, and no debug line built for an update that nothing keeps while debug lines are
// off. This program replaces the global allocation functions (which the loaded library's
// allocations reach as well, where the platform lets a program replace them) and counts the
// allocations made on the library thread. Also here: kept subscriptions far above the outbox's
// bound all reach a controller that reads them.

#include "ScriptedPeer.h"
#include "SocketTestFixtures.h"

#include "Protocol.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free; GCC, seeing them inlined next to a new expression, would
// call that a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

using namespace KestovanSocketFixtures;
using namespace Kestovan;
using EKind = FEvent::EKind;

namespace
{
	std::atomic<std::thread::id> Watched{};
	std::atomic<size_t> Allocations{0};

	class DroppedUpdateTest : public FLoadedLibraryTest
	{
	protected:
		// Connects the library to Peer, which takes its hello and welcomes it; true once the library
		// has called back connected.
		bool ConnectWelcomed(FScriptedPeer& Peer)
		{
			Api.addConnectionCallBack(&FSpy::OnConnect);
			Api.connect("UNREAL", "Project");
			FFrame Hello;
			std::vector<uint8_t> Welcome;
			EncodeWelcome(Welcome);
			return Peer.Accept() && Peer.ReadFrame(Hello) && Peer.Send(Welcome) &&
				   FSpy::Get().WaitFor(EKind::Connected, 1);
		}

		// The library's thread, which makes the callbacks.
		static std::thread::id LibraryThread() { return FSpy::Get().Events().front().Thread; }
	};

	// Counts without allocating, unlike the spy, whose record of each call allocates.
	std::atomic<size_t> Delivered{0};
	void CountCamera(const char*, float, float, float, float, float, float, float, float, float, float, float, float,
					 float)
	{
		++Delivered;
	}
} // namespace

void* operator new(size_t Size)
{
	if (std::this_thread::get_id() == Watched.load())
	{
		++Allocations;
	}
	if (void* Block = std::malloc(Size == 0 ? 1 : Size))
	{
		return Block;
	}
	throw std::bad_alloc();
}

void operator delete(void* Block) noexcept
{
	std::free(Block);
}

void operator delete(void* Block, size_t) noexcept
{
	std::free(Block);
}

TEST_F(DroppedUpdateTest, BuildsNoDebugTextForAnUpdateNothingKeepsWhileDebugLinesAreOff)
{
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	Api.subscribeCameraWithID("Kept", "Camera", &FSpy::OnCamera);
	ASSERT_TRUE(ConnectWelcomed(Peer));
	Watched.store(LibraryThread());

	constexpr size_t Dropped = 2000;
	std::vector<uint8_t> Updates;
	for (size_t I = 0; I < Dropped; ++I)
	{
		EncodeCameraUpdate(Updates, "Nobody", {});
	}
	// The kept camera's update comes last and tells when the others have been handled.
	EncodeCameraUpdate(Updates, "Kept", {});
	Allocations.store(0);
	ASSERT_TRUE(Peer.Send(Updates));
	ASSERT_TRUE(FSpy::Get().WaitFor(EKind::Camera, 1));
	const size_t Made = Allocations.load();
	Watched.store(std::thread::id());
	// A few for the last callback's record; one or more per dropped update would be the debug text.
	EXPECT_LT(Made, Dropped / 10);
	EXPECT_EQ(FSpy::Get().Count(EKind::Camera), 1u);
	Api.disconnect();
}

TEST_F(DroppedUpdateTest, AllocatesNothingPerUpdateDeliveredUnderALongId)
{
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	// Longer than any string keeps without allocating.
	const std::string Id = "CameraActor-0123456789-abcdefghijklm";
	Api.subscribeCameraWithID(Id.c_str(), "Camera", &CountCamera);
	ASSERT_TRUE(ConnectWelcomed(Peer));
	Watched.store(LibraryThread());

	constexpr size_t Updates = 5000;
	std::vector<uint8_t> Stream;
	for (size_t I = 0; I < Updates; ++I)
	{
		EncodeCameraUpdate(Stream, Id, {float(I)});
	}
	Delivered.store(0);
	Allocations.store(0);
	ASSERT_TRUE(Peer.Send(Stream));
	ASSERT_TRUE(KestovanTest::WaitUntil([] { return Delivered.load() == Updates; }));
	const size_t Made = Allocations.load();
	Watched.store(std::thread::id());
	EXPECT_LT(Made, Updates / 100);
	Api.disconnect();
}

TEST_F(DroppedUpdateTest, SendsKeptSubscriptionsFarAboveTheOutboxBoundToAControllerThatReadsThem)
{
	// About 8 KiB each: together twice what may wait unsent at once.
	const std::string Label(MaxTextBytes, 'L');
	constexpr int Kept = 1000;
	for (int I = 0; I < Kept; ++I)
	{
		const std::string Id = std::to_string(I) + std::string(MaxTextBytes - 8, 'C');
		Api.subscribeCameraWithID(Id.c_str(), Label.c_str(), &CountCamera);
	}
	FScriptedPeer Peer = FScriptedPeer::Listening(Port);
	ASSERT_TRUE(Peer.IsListening());
	// A subscription made while they go out comes after them all.
	ASSERT_TRUE(ConnectWelcomed(Peer));
	Api.subscribeCameraWithID("Last", "Camera", &CountCamera);
	FFrame Frame;
	for (int I = 0; I < Kept; ++I)
	{
		ASSERT_TRUE(Peer.ReadFrame(Frame)) << I;
		ASSERT_EQ(Frame.Type, EFrameType::SubscribeCamera);
		ASSERT_EQ(Frame.Text1.substr(0, std::to_string(I).size()), std::to_string(I));
	}
	ASSERT_TRUE(Peer.ReadFrame(Frame));
	EXPECT_EQ(Frame.Text1, "Last");
	EXPECT_TRUE(Api.isConnectedToKestovan());
	Api.disconnect();
}
