// Updates for ids that nothing keeps are dropped without building the debug line that would say so
// while debug lines are off: this program replaces the global allocation functions (which the loaded
// library's allocations reach as well, where the platform lets a program replace them) and counts
// the allocations made on the library thread while such updates stream in.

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
	};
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
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.subscribeCameraWithID("Kept", "Camera", &FSpy::OnCamera);
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(Peer.Accept());
	FFrame Frame;
	ASSERT_TRUE(Peer.ReadFrame(Frame));
	std::vector<uint8_t> Welcome;
	EncodeWelcome(Welcome);
	ASSERT_TRUE(Peer.Send(Welcome));
	ASSERT_TRUE(FSpy::Get().WaitFor(EKind::Connected, 1));
	Watched.store(FSpy::Get().Events().front().Thread);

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
