// The library's one connection to the controller and its kept subscriptions.
//
// Threads: the exports run on their callers' threads and only change the kept state (under one
// mutex) and queue frames for the library thread; the library thread owns the connection (a
// FFrameConnection), does every read and write, and runs every callback with no lock held, in the
// order the frames arrive. What waits unsent is bounded by the connection: a controller that stops
// reading loses its connection, and the next one is sent the kept subscriptions again.
// Disconnect(): the library thread says goodbye and ends; Disconnect joins it, so once it returns
// no callback runs any more. A Disconnect called on the library thread itself (from a callback)
// cannot wait: the thread ends after that callback, and the next Connect or Disconnect from another
// thread joins it.
//
// Release of the library without Disconnect: on Windows the library thread holds the library
// loaded (see Platform::FThread), so the one FClient outlives every release until Disconnect ends
// the thread or the process exits; the destructor then never waits. Elsewhere unloading runs the
// destructor, which stops and joins the thread as Disconnect does. Either way no thread touches
// the client's state once it is destroyed (a release from inside a callback is not supported).
#pragma once

#include "FrameConnection.h"
#include "IdTable.h"
#include "KestovanSocket.h"
#include "Platform.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kestovan
{
	enum class ESubscriptionKind
	{
		Box,
		Camera,
		Model,
	};

	class FClient
	{
	public:
		static FClient& Get();

		FClient() = default;
		~FClient();
		FClient(const FClient&) = delete;
		FClient& operator=(const FClient&) = delete;

		void Connect(const char* Section, const char* Project);
		void Disconnect();
		void SetUpdateSection(const char* Section);
		void StartController(const char* Argument);
		bool IsConnected() const { return bAccepted.load(); }

		void SetConnectionCallback(KestovanConnectionCallback Callback) { OnConnect.store(Callback); }
		void SetDisconnectionCallback(KestovanDisconnectionCallback Callback) { OnDisconnect.store(Callback); }

		void SubscribeBox(const char* Id, const char* Label, const std::array<float, 12>& Box);
		void SubscribeCamera(const char* Id, const char* Label, KestovanCameraCallback Callback);
		void SubscribeModel(const char* Id, const char* Label, const std::array<float, 12>& Box,
							KestovanModelCallback Callback);
		void Unsubscribe(ESubscriptionKind Kind, const char* Id);
		void EmptyLists();

		// The controller program beside this library's installation, and the library's own path.
		static const std::string& ControllerPath();
		static const std::string& LibraryPath();

	private:
		struct FKept
		{
			std::string Label;
			std::array<float, 12> Box{};
			KestovanCameraCallback Camera = nullptr;
			KestovanModelCallback Model = nullptr;
			uint64_t Order = 0;
		};
		using FKeptMap = std::unordered_map<std::string, FKept>;

		enum class ESessionEnd
		{
			Stopped,
			Lost,
		};

		struct FRunArguments;
		static void RunThread(void* Context);
		void Run(uint16_t Port, const std::string& Section, const std::string& Project);
		void StopAndJoinLocked();
		bool WaitConnected(Platform::FSocket& Socket, std::string& OutError);
		// What one connection's frames are handled against.
		struct FSession
		{
			uint16_t Port = 0;
			const std::string& Section;
			const std::string& Project;
			bool bAccepted = false;
		};
		ESessionEnd RunSession(Platform::FSocket& Socket, uint16_t Port, const std::string& Section,
							   const std::string& Project, bool& bOutWasAccepted);
		// Delivers an update of the stream's bulk straight from the reader's buffer, on the library
		// thread, or declines it (then Dispatch gets it decoded with every check). Inlined into the
		// connection's loop over a read's frames: it runs for every update.
#if defined(__GNUC__)
		__attribute__((always_inline))
#endif
		inline EUpdateVerdict
		Deliver(const FUpdateView& Update, const FSession& Session);
		// Handles one frame from the controller on the library thread, every kind but an update that
		// Deliver took; runs the callbacks. Kept apart, so that the frequent case stays light.
#if defined(__GNUC__)
		__attribute__((noinline))
#endif
		EFrameVerdict
		Dispatch(const FFrameView& Frame, FSession& Session, FConnectionEnd& OutEnd);
		// Brings the library thread's table of callbacks up to date with the kept subscriptions.
		void RefreshCallbacks()
		{
			if (bCallbacksChanged.load(std::memory_order_acquire))
			{
				ApplyCallbackChanges();
			}
		}
		void ApplyCallbackChanges();
		void NoteCallbackLocked(ESubscriptionKind Kind, const std::string& Id, FKept* Entry);
		// Moves what the exports queued into the connection's outbox.
		void TakePending(FFrameConnection& Connection);
		// Moves the backlog into the connection: a piece while little waits unsent, or all of it.
		void FeedBacklog(FFrameConnection& Connection, bool bAll);
		void SayGoodbye(FFrameConnection& Connection, bool bAcceptedSession);
		void AppendKeptFrames(std::vector<uint8_t>& Out) const;
		FKeptMap& Map(ESubscriptionKind Kind);
		void Keep(ESubscriptionKind Kind, const char* Operation, const char* Id, const char* Label, FKept Entry);
		// Queues frames for the library thread, waking it when nothing was waiting yet (it takes all
		// that waits at each wake-up).
		void QueueLocked(const std::vector<uint8_t>& Frame);
		void JoinFinishedThreadLocked();
		void ReleaseWakerLocked();

		// Lifecycle: the thread object, its start and its join. Never taken on the library thread.
		std::mutex LifecycleMutex;
		Platform::FThread Thread;
		// Set by the library thread first thing (0 when there is none), so that a callback's calls
		// are known as the library thread's own.
		std::atomic<uint64_t> LibraryThreadId{0};
		std::atomic<bool> bStopRequested{false};
		// Set by the library thread as its last touch of this object.
		std::atomic<bool> bRunEnded{true};
		// Made by Connect and released once its thread is joined; written under both mutexes.
		std::unique_ptr<Platform::FWaker> Waker;

		// Kept state, shared by the exports and the library thread.
		mutable std::mutex Mutex;
		std::string UpdateSection;
		FKeptMap Boxes;
		FKeptMap Cameras;
		FKeptMap Models;
		uint64_t NextOrder = 0;
		// Frames for the library thread to move into its connection; only while accepted, and taken
		// at each wake-up, so the connection's bound holds for it too.
		std::vector<uint8_t> Pending;
		std::atomic<bool> bAccepted{false};
		// The library thread's: every kept subscription as sent after a welcome, and what was queued
		// behind it, fed into the connection in pieces (BacklogFed bytes so far). Written under Mutex
		// by the welcome and TakePending, so that a subscription made meanwhile lands behind it.
		std::vector<uint8_t> Backlog;
		size_t BacklogFed = 0;

		// The callbacks by id, as the library thread looks them up for each update: its own copy of
		// the kept subscriptions' callbacks, read without a lock. The exports note each change under
		// Mutex and raise bCallbacksChanged; the library thread looks at that flag before each
		// update and takes the changes, so an update is delivered under an id only while its
		// subscription is kept, as with a lookup under the lock. Past a bound, noted changes give way
		// to one rebuild from the kept tables, so they never outgrow them.
		struct FCallbackChange
		{
			ESubscriptionKind Kind = ESubscriptionKind::Camera;
			std::string Id;
			KestovanCameraCallback Camera = nullptr;
			KestovanModelCallback Model = nullptr;
		};
		std::vector<FCallbackChange> CallbackChanges;
		bool bRebuildCallbacks = true;
		std::atomic<bool> bCallbacksChanged{true};
		// One entry for both kinds: a camera's and a model's update under one id come together.
		struct FCallbacks
		{
			KestovanCameraCallback Camera = nullptr;
			KestovanModelCallback Model = nullptr;
		};
		// Every id in it came through the exports, which take only valid text: an update's id found
		// here needs no check of its own.
		TIdTable<FCallbacks> Callbacks;
		// Where Callbacks is looked at first for the next update's id (see TIdTable::FindNear).
		size_t NextGuess = 0;

		std::atomic<KestovanConnectionCallback> OnConnect{nullptr};
		std::atomic<KestovanDisconnectionCallback> OnDisconnect{nullptr};
	};
} // namespace Kestovan
