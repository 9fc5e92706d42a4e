// The socket library against the real controller: every message kind both ways, subscriptions
// kept across connections, the callbacks' thread and order, losses and the end of the connection.

#include "SocketTestFixtures.h"

#include <algorithm>
#include <atomic>

using namespace KestovanSocketFixtures;
using namespace std::chrono_literals;
using EKind = FEvent::EKind;

namespace
{
	// Adds the recording callbacks to the loaded library. The library is given plain function
	// pointers without a context, so what they record is read back through the one object that
	// FSpy::Get() returns.
	class KestovanSocketTest : public FLoadedLibraryTest
	{
	protected:
		// Registers both callbacks before connect(), so that a connection made at once is still
		// reported. It returns without waiting for the connection: a test that needs one waits on
		// Spy. The default project is the one the expected hello lines name.
		void ConnectWithCallbacks(const char* Project = "/Game/Maps/Demo")
		{
			Api.addConnectionCallBack(&FSpy::OnConnect);
			Api.addDisconnectionCallBack(&FSpy::OnDisconnect);
			Api.setUpdateSection("UNREAL");
			Api.connect("UNREAL", Project);
		}

		FSpy& Spy = FSpy::Get();
	};

	// Reduces events to their kinds, so that one comparison of the whole sequence catches an
	// extra, a missing or a swapped event.
	std::vector<EKind> Kinds(const std::vector<FEvent>& Events)
	{
		std::vector<EKind> Out;
		for (const FEvent& Event : Events)
		{
			Out.push_back(Event.Kind);
		}
		return Out;
	}

	// Whole numbers in one box; signs, fractions, a large and a small value in the other, to show
	// how floats are written: 1e-3f must be recorded as 0.001 and 100000 without an exponent.
	const std::array<float, 12> SomeBox = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
	const std::array<float, 12> OtherBox = {-1.5f, 0.25f, 0.1f, 100000, -0.5f, 3, 0, 0, 0, 1e-3f, 2, 4};
} // namespace

// Plays one full session over a live connection and checks both ends: the controller's record for
// what the plug-in sent, the spy's events for what came back.
TEST_F(KestovanSocketTest, RoundTripsEveryMessageKind)
{
	FController Controller(Port, Folder);
	Controller.Start({"expect box B1", "expect camera C1", "expect model M1", "camera C1 1 2 3 4 5 6 7 8 9 10 11 12 13",
					  "model M1 1 -1.5 0.25 3 4 5 6 7 8 9 10 11 12", "model M1 0 7 # trailing values are 0"});
	ASSERT_TRUE(Controller.WaitListening());

	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Connected, 1));
	EXPECT_EQ(Api.isConnectedToKestovan(), 1);
	// Subscribed only after the connection is up, so these go out as they are called; the test
	// after this one covers subscriptions made earlier.
	Api.SubscribeBox("B1", "Entire bounding box", SomeBox);
	Api.subscribeCameraWithID("C1", "Camera \"Main\"", &FSpy::OnCamera);
	Api.SubscribeModel("M1", "Statue caf\xC3\xA9", OtherBox, &FSpy::OnModel);
	// The second model update is the script's last move, so once it is here the other updates are
	// too. Unsubscribing earlier could cost the test some of them.
	ASSERT_TRUE(Spy.WaitFor(EKind::Model, 2));
	Api.unSubscribeBoundingBox("B1");
	Api.unSubscribeCamera("C1");
	Api.unSubscribeModel("M1");
	Api.disconnect();
	EXPECT_EQ(Api.isConnectedToKestovan(), 0);

	// The record is compared only after the controller has exited, when nothing more can be added
	// to it.
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	const std::vector<std::string> Expected = {
		HelloLine("UNREAL", "/Game/Maps/Demo"),
		R"({"type":"subscribe-box","id":"B1","label":"Entire bounding box","box":[1,2,3,4,5,6,7,8,9,10,11,12]})",
		R"({"type":"subscribe-camera","id":"C1","label":"Camera \"Main\""})",
		"{\"type\":\"subscribe-model\",\"id\":\"M1\",\"label\":\"Statue caf\xC3\xA9\","
		"\"box\":[-1.5,0.25,0.1,100000,-0.5,3,0,0,0,0.001,2,4]}",
		R"({"type":"unsubscribe-box","id":"B1"})",
		R"({"type":"unsubscribe-camera","id":"C1"})",
		R"({"type":"unsubscribe-model","id":"M1"})",
		R"({"type":"goodbye"})",
	};
	EXPECT_EQ(Controller.Record(), Expected);
	// What the controller printed is the same, one line per message.
	EXPECT_EQ(LinesContaining(Controller.Output(), "{\"type\":"), Expected);

	const std::vector<FEvent> Events = Spy.Events();
	ASSERT_EQ(Kinds(Events), (std::vector<EKind>{EKind::Connected, EKind::Camera, EKind::Model, EKind::Model}));
	EXPECT_EQ(Events[1].Id, "C1");
	EXPECT_EQ(Events[1].Values, (std::array<float, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
	EXPECT_EQ(Events[2].Id, "M1");
	EXPECT_EQ(Events[2].Visible, 1);
	// The script's first number after the id is the visibility, and the twelve after it fill
	// Values from the front. An event has room for a camera's thirteen, so a model's last one
	// stays 0.
	EXPECT_EQ(Events[2].Values, (std::array<float, 13>{-1.5f, 0.25f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
	EXPECT_EQ(Events[3].Visible, 0);
	// The array's missing initializers are 0, so this also checks that the eleven values the
	// script left out arrived as 0 and not as leftovers of the previous update.
	EXPECT_EQ(Events[3].Values, (std::array<float, 13>{7}));
}

// What is subscribed while there is no connection must be kept and sent after the hello, in its
// final state only: nothing about "Gone" may reach the controller, neither its subscription nor
// its removal.
TEST_F(KestovanSocketTest, SendsSubscriptionsKeptBeforeTheConnectionOnceItIsUp)
{
	Api.SubscribeBox("B1", "old label", SomeBox);
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	Api.SubscribeModel("M1", "Model", OtherBox, &FSpy::OnModel);
	Api.subscribeCameraWithID("Gone", "Taken back", &FSpy::OnCamera);
	Api.unSubscribeCamera("Gone");
	Api.SubscribeBox("B1", "new label", OtherBox); // replaces the kept one
	ConnectWithCallbacks();
	EXPECT_EQ(Api.isConnectedToKestovan(), 0);

	// The library is already retrying when the controller comes up.
	FController Controller(Port, Folder);
	Controller.Start({"expect box B1", "expect camera C1", "expect model M1", "camera C1 42"});
	ASSERT_TRUE(Spy.WaitFor(EKind::Camera, 1));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	// B1 was subscribed first but comes last: replacing it moved it behind C1 and M1, and only its
	// new label and box are sent.
	EXPECT_EQ(
		Controller.Record(),
		(std::vector<std::string>{
			HelloLine("UNREAL", "/Game/Maps/Demo"), R"({"type":"subscribe-camera","id":"C1","label":"Camera"})",
			R"({"type":"subscribe-model","id":"M1","label":"Model","box":[-1.5,0.25,0.1,100000,-0.5,3,0,0,0,0.001,2,4]})",
			R"({"type":"subscribe-box","id":"B1","label":"new label","box":[-1.5,0.25,0.1,100000,-0.5,3,0,0,0,0.001,2,4]})",
			R"({"type":"goodbye"})"}));
}

// Even moves are camera updates and odd ones model updates, each with its index as first value, so
// a lost, doubled or swapped update shows. Move 3 is "model M1 1 3" and must be Events[4], a model
// event whose Values[0] is 3.
TEST_F(KestovanSocketTest, DeliversThousandsOfUpdatesInArrivalOrderOnOneLibraryThread)
{
	constexpr int Updates = 4000;
	std::vector<std::string> Script = {"expect camera C1", "expect model M1"};
	for (int I = 0; I < Updates; ++I)
	{
		Script.push_back(I % 2 == 0 ? "camera C1 " + std::to_string(I) : "model M1 1 " + std::to_string(I));
	}
	FController Controller(Port, Folder);
	Controller.Start(Script);
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	Api.SubscribeModel("M1", "Model", SomeBox, &FSpy::OnModel);
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Camera, Updates / 2, 120s));
	ASSERT_TRUE(Spy.WaitFor(EKind::Model, Updates / 2, 120s));
	Api.disconnect();

	// One Connected event and then the updates, hence the offset of 1 below. The Connected event's
	// thread is the one that all updates are held to.
	const std::vector<FEvent> Events = Spy.Events();
	ASSERT_EQ(Events.size(), size_t(Updates + 1));
	const std::thread::id LibraryThread = Events[0].Thread;
	EXPECT_NE(LibraryThread, std::this_thread::get_id());
	// Counted instead of checked one by one, so that a single shift in the order gives one failure
	// and not thousands.
	int Misplaced = 0;
	for (int I = 0; I < Updates; ++I)
	{
		const FEvent& Event = Events[size_t(I) + 1];
		const EKind Expected = I % 2 == 0 ? EKind::Camera : EKind::Model;
		if (Event.Kind != Expected || Event.Values[0] != float(I) || Event.Thread != LibraryThread)
		{
			++Misplaced;
		}
	}
	EXPECT_EQ(Misplaced, 0);
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
}

// Killing the controller is a loss: it is reported once, and the library then finds the next
// controller on the same port by itself, with no further connect() or subscription call from the
// test.
TEST_F(KestovanSocketTest, ReportsAKilledControllerOnceAndSubscribesAgainOnReconnection)
{
	Api.SubscribeBox("B1", "Box", SomeBox);
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	FController First(Port, Folder, "first");
	First.Start({"expect camera C1"});
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Connected, 1));
	// The hello and two subscriptions make three lines. Killing the controller before they are
	// recorded would leave First's record short of what is compared at the end.
	ASSERT_TRUE(WaitUntil([&] { return First.Record().size() >= 3; }));
	First.Process().Kill();
	ASSERT_TRUE(Spy.WaitFor(EKind::Disconnected, 1));
	EXPECT_EQ(Api.isConnectedToKestovan(), 0);

	FController Second(Port, Folder, "second");
	Second.Start({"expect box B1", "expect camera C1", "camera C1 5"});
	ASSERT_TRUE(Spy.WaitFor(EKind::Camera, 1));
	EXPECT_EQ(Api.isConnectedToKestovan(), 1);
	Api.disconnect();
	ASSERT_TRUE(Second.Process().WaitForExit(30s));
	EXPECT_EQ(Second.Process().ExitCode(), 0) << Second.Errors();

	EXPECT_EQ(Kinds(Spy.Events()),
			  (std::vector<EKind>{EKind::Connected, EKind::Disconnected, EKind::Connected, EKind::Camera}));
	const std::vector<std::string> Subscriptions = {
		R"({"type":"subscribe-box","id":"B1","label":"Box","box":[1,2,3,4,5,6,7,8,9,10,11,12]})",
		R"({"type":"subscribe-camera","id":"C1","label":"Camera"})"};
	std::vector<std::string> Expected = {HelloLine("UNREAL", "/Game/Maps/Demo")};
	Expected.insert(Expected.end(), Subscriptions.begin(), Subscriptions.end());
	EXPECT_EQ(First.Record(), Expected);
	// Only the second controller sees an orderly end; the first was killed while connected and has
	// no goodbye.
	Expected.push_back(R"({"type":"goodbye"})");
	EXPECT_EQ(Second.Record(), Expected);
}

namespace
{
	// Atomic because the test's thread and the library's thread both use them. They outlive a
	// single test run, so the test sets them again before it installs the hook.
	std::atomic<bool> bDisconnectReturned{false};
	std::atomic<int> LateCallbacks{0};

	void CountLateCallbacks(const FEvent&)
	{
		if (bDisconnectReturned.load())
		{
			++LateCallbacks;
		}
	}
} // namespace

// The script is far longer than the 20 updates waited for, so that disconnect() is called in the
// middle of the stream. Callbacks may still run while it is working, but not after it has
// returned.
TEST_F(KestovanSocketTest, NoCallbackRunsOnceDisconnectHasReturned)
{
	std::vector<std::string> Script = {"expect camera C1"};
	for (int I = 0; I < 5000; ++I)
	{
		Script.push_back("camera C1 " + std::to_string(I));
	}
	FController Controller(Port, Folder);
	Controller.Start(Script);
	bDisconnectReturned = false;
	LateCallbacks = 0;
	Spy.SetHook(&CountLateCallbacks);
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Camera, 20));

	Api.disconnect(); // while updates still stream in
	bDisconnectReturned = true;
	// Taken after disconnect() has returned, and compared again once the controller has exited,
	// which leaves a late callback time to show itself.
	const size_t Delivered = Spy.Events().size();

	// The controller plays the rest of its moves into the dropped connection and exits.
	ASSERT_TRUE(Controller.Process().WaitForExit(60s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	EXPECT_EQ(LateCallbacks.load(), 0);
	EXPECT_EQ(Spy.Events().size(), Delivered);
	EXPECT_EQ(Spy.Count(EKind::Disconnected), 0u) << "disconnect() is not a loss";
	EXPECT_EQ(Controller.Record().back(), R"({"type":"goodbye"})");
}

// With nothing listening, connect() must leave the retrying to the library's thread, and
// disconnect() must end that thread without a long wait. The second round shows that the library
// can start over after a disconnect().
TEST_F(KestovanSocketTest, ConnectWithoutAControllerReturnsAtOnceAndDisconnectEndsItPromptly)
{
	for (int Round = 0; Round < 2; ++Round)
	{
		SCOPED_TRACE(Round);
		FStderrCapture Capture;
		Api.showDebug(1);
		const auto BeforeConnect = std::chrono::steady_clock::now();
		ConnectWithCallbacks();
		EXPECT_LT(std::chrono::steady_clock::now() - BeforeConnect, 1s);
		// Retrying: at least two attempts have failed.
		const std::string Retrying = "no controller on 127.0.0.1:" + std::to_string(Port);
		EXPECT_TRUE(WaitUntil([&] { return LinesContaining(Capture.Text(), Retrying).size() >= 2; }));
		const auto BeforeDisconnect = std::chrono::steady_clock::now();
		Api.disconnect();
		EXPECT_LT(std::chrono::steady_clock::now() - BeforeDisconnect, 2s);
		Api.showDebug(0);
		const std::string Log = Capture.Stop();
		EXPECT_GE(LinesContaining(Log, Retrying).size(), 1u) << Log;
		EXPECT_EQ(Api.isConnectedToKestovan(), 0);
	}
	// Failed attempts are not connections, so over both rounds neither the connection nor the
	// disconnection callback may have run.
	EXPECT_TRUE(Spy.Events().empty());
}

TEST_F(KestovanSocketTest, StartsTheControllerOfItsInstallationWhenNoneAnswers)
{
	// Compares the files, not the text, so a path spelled differently still passes if it leads to
	// the same controller.
	EXPECT_TRUE(fs::equivalent(fs::u8path(Api.getExePath()), StagedController())) << Api.getExePath();
	FStderrCapture Capture;
	const auto Before = std::chrono::steady_clock::now();
	Api.startKestovan("--plugin=UNREAL");
	EXPECT_LT(std::chrono::steady_clock::now() - Before, 5s);
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Connected, 1, 60s)) << Capture.Text();
	const std::string Log = Capture.Stop();
	const std::vector<std::string> Started = LinesContaining(Log, "KestovanSocket: started the controller: ");
	ASSERT_EQ(Started.size(), 1u) << Log;
	// The library passes the given arguments on and adds the port itself; without it the
	// controller would not be told where this test's library looks for it.
	EXPECT_NE(Started[0].find(" --plugin=UNREAL --port " + std::to_string(Port)), std::string::npos) << Started[0];

	// The controller it started has no moves of its own: it ends when the plug-in says goodbye.
	Api.disconnect();
	// The test holds no handle on a process that the library started, so a port that no longer
	// answers is the sign that it has ended.
	EXPECT_TRUE(WaitUntil([&] { return !CanConnectLoopback(Port); }, 30s));
}

TEST_F(KestovanSocketTest, StartsNoSecondControllerWhenOneAnswers)
{
	FController Controller(Port, Folder);
	Controller.Start({});
	ASSERT_TRUE(Controller.WaitListening());
	// Captured only once the controller is listening; startKestovan() called any sooner might find
	// nobody and start a second one.
	FStderrCapture Capture;
	Api.showDebug(1);
	Api.startKestovan("--plugin=UNREAL");
	Api.showDebug(0);
	const std::string Log = Capture.Stop();
	EXPECT_EQ(LinesContaining(Log, "started the controller").size(), 0u) << Log;
	EXPECT_EQ(LinesContaining(Log, "KestovanSocket: startKestovan: a controller already answers on 127.0.0.1:" +
									   std::to_string(Port) + "; not starting another")
				  .size(),
			  1u)
		<< Log;

	// The check made by startKestovan() must not have used up the controller: it still takes the
	// plug-in's connection, and its record still begins with the hello.
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Connected, 1));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	EXPECT_EQ(Controller.Record().front(), HelloLine("UNREAL", "/Game/Maps/Demo"));
}

namespace
{
	// The hook is a plain function without a context, so it reaches the library through this
	// pointer, which has to be set before the hook is installed.
	FSocketApi* HookApi = nullptr;

	// Runs on the library's own thread, where disconnect() cannot join the thread it is called
	// from. Other events are passed over, so the connection first comes up normally.
	void DisconnectFromCallback(const FEvent& Event)
	{
		if (Event.Kind == EKind::Camera)
		{
			HookApi->disconnect();
		}
	}
} // namespace

TEST_F(KestovanSocketTest, DisconnectFromACallbackEndsTheConnectionAfterThatCallback)
{
	FController Controller(Port, Folder);
	Controller.Start({"expect camera C1", "camera C1 1", "camera C1 2", "camera C1 3"});
	HookApi = &Api;
	Spy.SetHook(&DisconnectFromCallback);
	Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
	ConnectWithCallbacks();
	ASSERT_TRUE(Spy.WaitFor(EKind::Camera, 1));
	// The controller ends before the test makes its own call to disconnect(), so the goodbye was
	// brought about by the one in the callback. Updates 2 and 3 of the script must not be
	// delivered.
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	Api.disconnect(); // joins the thread that ended itself
	EXPECT_EQ(Kinds(Spy.Events()), (std::vector<EKind>{EKind::Connected, EKind::Camera}));
	EXPECT_EQ(Controller.Record().back(), R"({"type":"goodbye"})");

	// And the library connects again afterwards.
	Spy.Reset();
	FController Again(Port, Folder, "again");
	Again.Start({});
	ConnectWithCallbacks();
	EXPECT_TRUE(Spy.WaitFor(EKind::Connected, 1));
}

namespace
{
	// The ids of threads that run now but were not in Before. This is how the test learns the
	// library's thread, so no unrelated thread may start between the two lists.
	std::vector<uint64_t> ThreadsSince(const std::vector<uint64_t>& Before)
	{
		std::vector<uint64_t> New;
		for (uint64_t Id : ThreadIds())
		{
			if (std::find(Before.begin(), Before.end(), Id) == Before.end())
			{
				New.push_back(Id);
			}
		}
		return New;
	}

	// Takes a new list at each call, so it can be polled until the threads are gone.
	bool AnyAlive(const std::vector<uint64_t>& Threads)
	{
		const std::vector<uint64_t> Now = ThreadIds();
		return std::any_of(Threads.begin(), Threads.end(),
						   [&](uint64_t Id) { return std::find(Now.begin(), Now.end(), Id) != Now.end(); });
	}
} // namespace

// The plug-in may release the library with its thread still retrying: after the controller quit,
// its close does not call disconnect(). On Linux unloading stops and joins the thread; on Windows
// the thread holds the library loaded until disconnect().
TEST_F(KestovanSocketTest, ReleasingTheLibraryWithoutDisconnectLeavesNothingRunningItsCode)
{
	struct FCase
	{
		const char* Name;
		bool bController;
	};
	// The first case never had a connection, the second had one and lost it; in both the thread is
	// retrying when the library is released.
	const FCase Cases[] = {{"retrying with no controller", false}, {"after the controller quit", true}};
	const std::string Retrying = "no controller on 127.0.0.1:" + std::to_string(Port);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Spy.Reset();
		// A thread of the test's own first: a runtime that starts a helper with the first thread
		// (ThreadSanitizer) has done so before the count.
		std::thread([] {}).join();
		const std::vector<uint64_t> Before = ThreadIds();
		FStderrCapture Capture;
		std::unique_ptr<FController> Controller;
		if (Case.bController)
		{
			Controller = std::make_unique<FController>(Port, Folder, "quits");
			Controller->Start({"expect camera C1", "quit"});
			Api.subscribeCameraWithID("C1", "Camera", &FSpy::OnCamera);
		}
		Api.showDebug(1);
		ConnectWithCallbacks();
		if (Case.bController)
		{
			ASSERT_TRUE(Spy.WaitFor(EKind::Disconnected, 1)) << Capture.Text();
			ASSERT_TRUE(Controller->Process().WaitForExit(30s));
		}
		// Two logged failures show that the thread is in its retry loop by now. In the second case
		// they can come only after the controller has quit.
		ASSERT_TRUE(WaitUntil([&] { return LinesContaining(Capture.Text(), Retrying).size() >= 2; }));
		const std::vector<uint64_t> LibraryThread = ThreadsSince(Before);
		EXPECT_EQ(LibraryThread.size(), 1u);

		// From here until Bind() runs on a newly loaded library, Api must not be called: the code
		// behind it may be gone.
		Library->Release();
		const bool bLoadedAfterRelease = IsLibraryLoaded(StagedLibrary());
#if defined(_WIN32)
		EXPECT_TRUE(bLoadedAfterRelease);
		// The thread goes on retrying in the library that it holds loaded.
		const size_t Seen = LinesContaining(Capture.Text(), Retrying).size();
		// Two more failures and not one, since an attempt may already have been under way when
		// Seen was counted.
		EXPECT_TRUE(WaitUntil([&] { return LinesContaining(Capture.Text(), Retrying).size() >= Seen + 2; }));
		EXPECT_TRUE(AnyAlive(LibraryThread));
		// Loading it again gives the same library; its disconnect() ends the thread, which lets go of
		// the library, so the next release unloads it.
		Library = std::make_unique<FLibrary>(StagedLibrary());
		ASSERT_TRUE(Library->IsLoaded()) << Library->Error();
		ASSERT_EQ(Api.Bind(*Library), std::vector<std::string>());
		Api.disconnect();
		EXPECT_FALSE(AnyAlive(LibraryThread));
		Library->Release();
		EXPECT_FALSE(IsLibraryLoaded(StagedLibrary()));
#else
		// Unloading ran the library's destructor, which stopped and joined the thread.
		EXPECT_FALSE(bLoadedAfterRelease);
		// Polled, because the system may go on listing a thread for a moment after it was joined.
		EXPECT_TRUE(WaitUntil([&] { return !AnyAlive(LibraryThread); }));
#endif
		const std::string Log = Capture.Stop();
		// Neither the failed attempts nor the release may add an event; the only loss reported is
		// the controller's quitting in the second case.
		EXPECT_EQ(Kinds(Spy.Events()),
				  Case.bController ? (std::vector<EKind>{EKind::Connected, EKind::Disconnected}) : std::vector<EKind>{})
			<< Log;

		// The process goes on, and the library loads afresh.
		Library = std::make_unique<FLibrary>(StagedLibrary());
		ASSERT_TRUE(Library->IsLoaded()) << Library->Error();
		ASSERT_EQ(Api.Bind(*Library), std::vector<std::string>());
		EXPECT_EQ(Api.isConnectedToKestovan(), 0);
	}

	// And it still connects.
	Spy.Reset();
	// The library was loaded afresh, so it knows nothing of the earlier callbacks;
	// ConnectWithCallbacks() registers them again.
	FController Controller(Port, Folder);
	Controller.Start({});
	ConnectWithCallbacks();
	EXPECT_TRUE(Spy.WaitFor(EKind::Connected, 1));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
}

// Runs a child process that ends without calling disconnect(), once for each mode, and looks at
// its exit code and at what its controller recorded.
TEST_F(KestovanSocketTest, AProcessEndsCleanlyWithTheLibraryThreadStillRunning)
{
	for (const char* Mode : {"release", "keep"})
	{
		SCOPED_TRACE(Mode);
		FController Controller(Port, Folder, Mode);
		Controller.Start({});
		ASSERT_TRUE(Controller.WaitListening());
		FProcessOptions Options;
		Options.Arguments = {Mode};
		Options.StderrFile = Folder / (std::string(Mode) + "-child.err");
		FProcess Child;
		ASSERT_TRUE(Child.Start(BinDir() / (std::string("LibraryExitChild") + ExecutableSuffix()), Options));
		// A child that hangs on its way out fails here, and one that crashes fails the exit code
		// check below.
		ASSERT_TRUE(Child.WaitForExit(60s));
		EXPECT_EQ(Child.ExitCode(), 0) << ReadFile(Options.StderrFile);
#if defined(_WIN32)
		// The process's end cut the connection: the controller waits for the next plug-in.
		EXPECT_EQ(Controller.Record(), std::vector<std::string>{HelloLine("UNREAL", "LibraryExitChild")});
		// No goodbye came, so this controller would go on waiting and hold the port that the next
		// round's controller needs.
		Controller.Process().Kill();
#else
		// Unloading, or the process's exit, stopped the thread as disconnect() does.
		ASSERT_TRUE(Controller.Process().WaitForExit(30s));
		EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
		EXPECT_EQ(Controller.Record(),
				  (std::vector<std::string>{HelloLine("UNREAL", "LibraryExitChild"), R"({"type":"goodbye"})"}));
#endif
	}
}
