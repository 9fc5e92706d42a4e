#include "Client.h"

#include "FrameConnection.h"

#include "Log.h"
#include "Protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <tuple>

namespace Kestovan
{
	namespace
	{
		// Back-off between connection attempts: short while a just-started controller comes up.
		constexpr int FirstRetryMs = 20;
		constexpr int LongestRetryMs = 500;
		// How long a goodbye may take to leave, and how long to wait for the controller to close.
		constexpr int GoodbyeSendMs = 1000;
		constexpr int GoodbyeCloseMs = 500;
		// How long a controller that accepted the connection may take to welcome it.
		constexpr int WelcomeTimeoutMs = 3000;

		uint16_t PortFromEnvironment()
		{
			const std::optional<std::string> Text = Platform::GetEnvironment("KESTOVAN_PORT");
			if (!Text || Text->empty())
			{
				return DefaultPort;
			}
			char* End = nullptr;
			const long Value = std::strtol(Text->c_str(), &End, 10);
			if (End == Text->c_str() || *End != '\0' || Value < 1 || Value > 65535)
			{
				Log::Info("KESTOVAN_PORT \"" + *Text + "\" is not a port number from 1 to 65535; using " +
						  std::to_string(DefaultPort));
				return DefaultPort;
			}
			return uint16_t(Value);
		}

		// Outside text enters here: null, over-long or broken UTF-8 texts are refused with a reason.
		bool AcceptText(const char* Operation, const char* What, const char* Text, std::string& Out)
		{
			if (!Text)
			{
				Log::Info(std::string(Operation) + ": the " + What + " is null; ignored");
				return false;
			}
			Out = Text;
			if (Out.size() > MaxTextBytes)
			{
				Log::Info(std::string(Operation) + ": the " + What + " is longer than " + std::to_string(MaxTextBytes) +
						  " bytes; ignored");
				return false;
			}
			if (!IsValidText(Out))
			{
				Log::Info(std::string(Operation) + ": the " + What + " is not valid UTF-8; ignored");
				return false;
			}
			return true;
		}

		std::string ParentFolder(const std::string& Path)
		{
			const size_t Slash = Path.find_last_of("/\\");
			return Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
		}

		EFrameType UnsubscribeType(ESubscriptionKind Kind)
		{
			switch (Kind)
			{
				case ESubscriptionKind::Box:
					return EFrameType::UnsubscribeBox;
				case ESubscriptionKind::Camera:
					return EFrameType::UnsubscribeCamera;
				case ESubscriptionKind::Model:
					break;
			}
			return EFrameType::UnsubscribeModel;
		}

		const char* UnsubscribeName(ESubscriptionKind Kind)
		{
			switch (Kind)
			{
				case ESubscriptionKind::Box:
					return "unSubscribeBoundingBox";
				case ESubscriptionKind::Camera:
					return "unSubscribeCamera";
				case ESubscriptionKind::Model:
					break;
			}
			return "unSubscribeModel";
		}

		bool ControllerAnswers(uint16_t Port)
		{
			std::string Error;
			Platform::FSocket Probe = Platform::FSocket::StartConnect(Port, Error);
			if (!Probe.IsValid())
			{
				return false;
			}
			const Platform::FWaitResult Ready = Platform::Wait(&Probe, Platform::EWaitFor::Write, nullptr, 250);
			return Ready.bWritable && Probe.FinishConnect(Error);
		}
	} // namespace

	FClient& FClient::Get()
	{
		static FClient Instance;
		return Instance;
	}

	struct FClient::FRunArguments
	{
		FClient* Client;
		uint16_t Port;
		std::string Section;
		std::string Project;
	};

	FClient::~FClient()
	{
		// Runs when the library is unloaded or the process exits, with a library thread still
		// started only when disconnect() did not come first.
		if (!Thread.IsStarted())
		{
			return;
		}
#if defined(_WIN32)
		// The thread holds the library loaded until its last step, so a thread is still started here
		// only at process exit (Windows has ended it, or is ending it, wherever it was) or once its
		// Run has ended (it stopped itself from a callback and its reference was the last). It is
		// never waited for: this runs under the loader's lock, which an ending thread needs.
		if (!bRunEnded.load())
		{
			// Ended somewhere inside Run: what it used is left alone.
			static_cast<void>(Waker.release());
		}
		Thread.Abandon();
#else
		if (Platform::CurrentThreadId() == LibraryThreadId.load())
		{
			// The process exits from one of its callbacks (the thread never returns into Run), or the
			// library is unloaded from one, which is not supported: its code goes with it.
			Thread.Abandon();
			return;
		}
		// Unloaded (or the process exits) while the thread runs: stop and join it as disconnect()
		// does, so that none of the library's code runs once it is unmapped.
		std::lock_guard<std::mutex> Lifecycle(LifecycleMutex);
		StopAndJoinLocked();
#endif
	}

	const std::string& FClient::LibraryPath()
	{
		static const std::string Path = Platform::ThisModulePath();
		return Path;
	}

	const std::string& FClient::ControllerPath()
	{
		// The library lies in <installation>/app/bin/x64/; the controller at the installation's top.
		static const std::string Path = []
		{
			const std::string Installation = ParentFolder(ParentFolder(ParentFolder(ParentFolder(LibraryPath()))));
			return Installation + "/" + Platform::ControllerFileName();
		}();
		return Path;
	}

	void FClient::JoinFinishedThreadLocked()
	{
		// A thread asked to stop (from its own callback) is joined before anything new starts.
		if (Thread.IsStarted() && bStopRequested.load())
		{
			Thread.Join();
			LibraryThreadId.store(0);
			ReleaseWakerLocked();
		}
	}

	void FClient::StopAndJoinLocked()
	{
		bStopRequested.store(true);
		Waker->Signal();
		Thread.Join();
		LibraryThreadId.store(0);
		ReleaseWakerLocked();
	}

	void FClient::ReleaseWakerLocked()
	{
		// Nothing of the connection outlives it, so releasing the library afterwards closes no
		// socket while it unloads. Exports signal the waker only under Mutex.
		std::lock_guard<std::mutex> Lock(Mutex);
		Waker.reset();
	}

	void FClient::Connect(const char* Section, const char* Project)
	{
		std::string SectionText;
		std::string ProjectText;
		if ((Section && !AcceptText("connect", "section", Section, SectionText)) ||
			(Project && !AcceptText("connect", "project name", Project, ProjectText)))
		{
			return;
		}
		if (Platform::CurrentThreadId() == LibraryThreadId.load())
		{
			if (bStopRequested.load())
			{
				Log::Info("connect: called from a callback after disconnect; ignored");
			}
			else
			{
				Log::Debug("connect: already connecting; ignored");
			}
			return;
		}
		std::lock_guard<std::mutex> Lifecycle(LifecycleMutex);
		JoinFinishedThreadLocked();
		if (Thread.IsStarted())
		{
			Log::Debug("connect: already connecting; ignored");
			return;
		}
		if (!Platform::InitSockets())
		{
			Log::Info("connect: the platform's sockets are not available");
			return;
		}
		auto NewWaker = std::make_unique<Platform::FWaker>();
		if (!NewWaker->IsValid())
		{
			Log::Info("connect: could not create the library thread's waker");
			return;
		}
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Waker = std::move(NewWaker);
			if (!SectionText.empty())
			{
				UpdateSection = SectionText;
			}
			SectionText = UpdateSection;
		}
		const uint16_t Port = PortFromEnvironment();
		bStopRequested.store(false);
		bRunEnded.store(false);
		Log::Debug("connecting to 127.0.0.1:" + std::to_string(Port));
		auto Arguments =
			std::make_unique<FRunArguments>(FRunArguments{this, Port, std::move(SectionText), std::move(ProjectText)});
		std::string Error;
		if (!Thread.Start(&FClient::RunThread, Arguments.get(), Error))
		{
			bRunEnded.store(true);
			ReleaseWakerLocked();
			Log::Info("connect: could not start the library thread: " + Error);
			return;
		}
		// The thread owns its arguments now.
		static_cast<void>(Arguments.release());
	}

	void FClient::Disconnect()
	{
		if (Platform::CurrentThreadId() == LibraryThreadId.load())
		{
			// From a callback: the thread ends once the callback returns; someone else joins it.
			bStopRequested.store(true);
			return;
		}
		std::lock_guard<std::mutex> Lifecycle(LifecycleMutex);
		if (!Thread.IsStarted())
		{
			Log::Debug("disconnect: not connected");
			return;
		}
		StopAndJoinLocked();
	}

	void FClient::SetUpdateSection(const char* Section)
	{
		std::string Text;
		if (!AcceptText("setUpdateSection", "section", Section, Text))
		{
			return;
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		UpdateSection = std::move(Text);
	}

	void FClient::StartController(const char* Argument)
	{
		std::string ArgumentText;
		if (Argument && !AcceptText("startKestovan", "argument", Argument, ArgumentText))
		{
			return;
		}
		if (!Platform::InitSockets())
		{
			Log::Info("startKestovan: the platform's sockets are not available");
			return;
		}
		const uint16_t Port = PortFromEnvironment();
		if (ControllerAnswers(Port))
		{
			Log::Debug("startKestovan: a controller already answers on 127.0.0.1:" + std::to_string(Port) +
					   "; not starting another");
			return;
		}
		const std::string& Program = ControllerPath();
		if (!Platform::FileExists(Program))
		{
			Log::Info("startKestovan: there is no controller at " + Program);
			return;
		}
		std::vector<std::string> Arguments;
		if (!ArgumentText.empty())
		{
			Arguments.push_back(ArgumentText);
		}
		Arguments.push_back("--port");
		Arguments.push_back(std::to_string(Port));
		std::string Error;
		if (!Platform::StartDetachedProcess(Program, Arguments, Error))
		{
			Log::Info("startKestovan: could not start " + Program + ": " + Error);
			return;
		}
		std::string CommandLine = Program;
		for (const std::string& Each : Arguments)
		{
			CommandLine += " " + Each;
		}
		Log::Info("started the controller: " + CommandLine);
	}

	FClient::FKeptMap& FClient::Map(ESubscriptionKind Kind)
	{
		switch (Kind)
		{
			case ESubscriptionKind::Box:
				return Boxes;
			case ESubscriptionKind::Camera:
				return Cameras;
			case ESubscriptionKind::Model:
				break;
		}
		return Models;
	}

	void FClient::QueueLocked(const std::vector<uint8_t>& Frame)
	{
		if (Frame.empty())
		{
			return;
		}
		const bool bWasEmpty = Pending.empty();
		Pending.insert(Pending.end(), Frame.begin(), Frame.end());
		if (bWasEmpty)
		{
			Waker->Signal();
		}
	}

	void FClient::NoteCallbackLocked(ESubscriptionKind Kind, const std::string& Id, FKept* Entry)
	{
		if (Kind == ESubscriptionKind::Box)
		{
			return;
		}
		if (!bRebuildCallbacks)
		{
			if (CallbackChanges.size() >= 1024 + Cameras.size() + Models.size())
			{
				CallbackChanges.clear();
				CallbackChanges.shrink_to_fit();
				bRebuildCallbacks = true;
			}
			else
			{
				CallbackChanges.push_back(
					FCallbackChange{Kind, Id, Entry ? Entry->Camera : nullptr, Entry ? Entry->Model : nullptr});
			}
		}
		bCallbacksChanged.store(true, std::memory_order_release);
	}

	void FClient::ApplyCallbackChanges()
	{
		std::vector<FCallbackChange> Changes;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bCallbacksChanged.store(false, std::memory_order_relaxed);
			if (bRebuildCallbacks)
			{
				bRebuildCallbacks = false;
				CallbackChanges.clear();
				Callbacks.Clear();
				// In the order the subscriptions were made, as updates tend to come (see FindNear).
				std::vector<std::pair<uint64_t, std::pair<const std::string*, const FKept*>>> Kept;
				Kept.reserve(Cameras.size() + Models.size());
				for (const FKeptMap* Kind : {&Cameras, &Models})
				{
					for (const auto& [Id, Entry] : *Kind)
					{
						if (Entry.Camera || Entry.Model)
						{
							Kept.push_back({Entry.Order, {&Id, &Entry}});
						}
					}
				}
				std::sort(Kept.begin(), Kept.end(),
						  [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
				for (const auto& [Order, Subscription] : Kept)
				{
					FCallbacks& Entry = Callbacks.FindOrAdd(*Subscription.first);
					if (Subscription.second->Camera)
					{
						Entry.Camera = Subscription.second->Camera;
					}
					if (Subscription.second->Model)
					{
						Entry.Model = Subscription.second->Model;
					}
				}
				return;
			}
			Changes.swap(CallbackChanges);
		}
		for (const FCallbackChange& Change : Changes)
		{
			FCallbacks& Entry = Callbacks.FindOrAdd(Change.Id);
			if (Change.Kind == ESubscriptionKind::Camera)
			{
				Entry.Camera = Change.Camera;
			}
			else
			{
				Entry.Model = Change.Model;
			}
			if (!Entry.Camera && !Entry.Model)
			{
				Callbacks.Erase(Change.Id);
			}
		}
	}

	void FClient::Keep(ESubscriptionKind Kind, const char* Operation, const char* Id, const char* Label, FKept Entry)
	{
		std::string IdText;
		if (!AcceptText(Operation, "id", Id, IdText) || !AcceptText(Operation, "label", Label, Entry.Label))
		{
			return;
		}
		std::vector<uint8_t> Frame;
		switch (Kind)
		{
			case ESubscriptionKind::Box:
				EncodeSubscribeBox(Frame, IdText, Entry.Label, Entry.Box);
				break;
			case ESubscriptionKind::Camera:
				EncodeSubscribeCamera(Frame, IdText, Entry.Label);
				break;
			case ESubscriptionKind::Model:
				EncodeSubscribeModel(Frame, IdText, Entry.Label, Entry.Box);
				break;
		}
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Entry.Order = ++NextOrder;
			FKept& Kept = Map(Kind)[IdText];
			Kept = std::move(Entry);
			NoteCallbackLocked(Kind, IdText, &Kept);
			if (bAccepted.load())
			{
				QueueLocked(Frame);
			}
		}
	}

	void FClient::SubscribeBox(const char* Id, const char* Label, const std::array<float, 12>& Box)
	{
		FKept Entry;
		Entry.Box = Box;
		Keep(ESubscriptionKind::Box, "subscribeBoundingBox", Id, Label, std::move(Entry));
	}

	void FClient::SubscribeCamera(const char* Id, const char* Label, KestovanCameraCallback Callback)
	{
		FKept Entry;
		Entry.Camera = Callback;
		Keep(ESubscriptionKind::Camera, "subscribeCameraWithID", Id, Label, std::move(Entry));
	}

	void FClient::SubscribeModel(const char* Id, const char* Label, const std::array<float, 12>& Box,
								 KestovanModelCallback Callback)
	{
		FKept Entry;
		Entry.Box = Box;
		Entry.Model = Callback;
		Keep(ESubscriptionKind::Model, "subscribeModelWithID", Id, Label, std::move(Entry));
	}

	void FClient::Unsubscribe(ESubscriptionKind Kind, const char* Id)
	{
		std::string IdText;
		if (!AcceptText(UnsubscribeName(Kind), "id", Id, IdText))
		{
			return;
		}
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (Map(Kind).erase(IdText) == 0)
			{
				if (Log::IsDebug())
				{
					Log::Debug(std::string(UnsubscribeName(Kind)) + ": no subscription under \"" + IdText + "\"");
				}
				return;
			}
			NoteCallbackLocked(Kind, IdText, nullptr);
			if (bAccepted.load())
			{
				std::vector<uint8_t> Frame;
				EncodeUnsubscribe(Frame, UnsubscribeType(Kind), IdText);
				QueueLocked(Frame);
			}
		}
	}

	void FClient::EmptyLists()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (bAccepted.load())
			{
				std::vector<uint8_t> Frames;
				for (ESubscriptionKind Kind :
					 {ESubscriptionKind::Box, ESubscriptionKind::Camera, ESubscriptionKind::Model})
				{
					for (const auto& Each : Map(Kind))
					{
						EncodeUnsubscribe(Frames, UnsubscribeType(Kind), Each.first);
					}
				}
				QueueLocked(Frames);
			}
			Boxes.clear();
			Cameras.clear();
			Models.clear();
			CallbackChanges.clear();
			bRebuildCallbacks = true;
			bCallbacksChanged.store(true, std::memory_order_release);
		}
	}

	void FClient::AppendKeptFrames(std::vector<uint8_t>& Out) const
	{
		// In the order they were made (a replacement counts as new), across the three kinds.
		std::vector<std::tuple<uint64_t, ESubscriptionKind, const std::string*, const FKept*>> All;
		for (const auto& [Id, Entry] : Boxes)
		{
			All.emplace_back(Entry.Order, ESubscriptionKind::Box, &Id, &Entry);
		}
		for (const auto& [Id, Entry] : Cameras)
		{
			All.emplace_back(Entry.Order, ESubscriptionKind::Camera, &Id, &Entry);
		}
		for (const auto& [Id, Entry] : Models)
		{
			All.emplace_back(Entry.Order, ESubscriptionKind::Model, &Id, &Entry);
		}
		std::sort(All.begin(), All.end(), [](const auto& A, const auto& B) { return std::get<0>(A) < std::get<0>(B); });
		for (const auto& [Order, Kind, Id, Entry] : All)
		{
			switch (Kind)
			{
				case ESubscriptionKind::Box:
					EncodeSubscribeBox(Out, *Id, Entry->Label, Entry->Box);
					break;
				case ESubscriptionKind::Camera:
					EncodeSubscribeCamera(Out, *Id, Entry->Label);
					break;
				case ESubscriptionKind::Model:
					EncodeSubscribeModel(Out, *Id, Entry->Label, Entry->Box);
					break;
			}
		}
	}

	bool FClient::WaitConnected(Platform::FSocket& Socket, std::string& OutError)
	{
		for (;;)
		{
			const Platform::FWaitResult Ready = Platform::Wait(&Socket, Platform::EWaitFor::Write, Waker.get(), -1);
			if (Ready.bWoken)
			{
				Waker->Drain();
			}
			if (bStopRequested.load())
			{
				OutError = "stopped";
				return false;
			}
			if (Ready.bWritable)
			{
				return Socket.FinishConnect(OutError);
			}
		}
	}

	void FClient::RunThread(void* Context)
	{
		const std::unique_ptr<FRunArguments> Arguments(static_cast<FRunArguments*>(Context));
		FClient& Client = *Arguments->Client;
		Client.LibraryThreadId.store(Platform::CurrentThreadId());
		Client.Run(Arguments->Port, Arguments->Section, Arguments->Project);
		// The last touch of the client: the thread only ends after this.
		Client.bRunEnded.store(true);
	}

	void FClient::Run(uint16_t Port, const std::string& Section, const std::string& Project)
	{
		int RetryMs = FirstRetryMs;
		while (!bStopRequested.load())
		{
			std::string Error;
			Platform::FSocket Socket = Platform::FSocket::StartConnect(Port, Error);
			if (!Socket.IsValid() || !WaitConnected(Socket, Error))
			{
				if (bStopRequested.load())
				{
					break;
				}
				Log::Debug("no controller on 127.0.0.1:" + std::to_string(Port) + " (" + Error + "); retrying in " +
						   std::to_string(RetryMs) + " ms");
				Platform::Wait(nullptr, Platform::EWaitFor::Nothing, Waker.get(), RetryMs);
				Waker->Drain();
				RetryMs = std::min(RetryMs * 2, LongestRetryMs);
				continue;
			}
			bool bWasAccepted = false;
			const ESessionEnd End = RunSession(Socket, Port, Section, Project, bWasAccepted);
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				bAccepted.store(false);
				Pending.clear();
			}
			if (End == ESessionEnd::Stopped)
			{
				break;
			}
			if (bWasAccepted)
			{
				RetryMs = FirstRetryMs;
				if (KestovanDisconnectionCallback Callback = OnDisconnect.load())
				{
					Callback();
				}
			}
			if (!bStopRequested.load())
			{
				Platform::Wait(nullptr, Platform::EWaitFor::Nothing, Waker.get(), RetryMs);
				Waker->Drain();
				RetryMs = std::min(RetryMs * 2, LongestRetryMs);
			}
		}
	}

	FClient::ESessionEnd FClient::RunSession(Platform::FSocket& Socket, uint16_t Port, const std::string& Section,
											 const std::string& Project, bool& bOutWasAccepted)
	{
		FFrameConnection Connection(std::move(Socket));
		std::vector<uint8_t> Hello;
		EncodeHello(Hello, Section, Project);
		Connection.Queue(Hello);
		Log::Debug("connected to 127.0.0.1:" + std::to_string(Port) + "; hello sent");
		FSession Session{Port, Section, Project};
		// A listener that accepts and never answers must not hold the thread: without a welcome in
		// time the attempt counts as refused.
		const auto WelcomeBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(WelcomeTimeoutMs);
		// Not a std::function: the connection's loop over a read's frames calls it straight, updates
		// straight from its buffer.
		struct FHandler
		{
			FClient& Client;
			FSession& Session;
			EUpdateVerdict operator()(const FUpdateView& Update) const { return Client.Deliver(Update, Session); }
			EFrameVerdict operator()(const FFrameView& Frame, FConnectionEnd& OutEnd) const
			{
				return Client.Dispatch(Frame, Session, OutEnd);
			}
		};
		const FHandler Handler{*this, Session};

		for (;;)
		{
			if (bStopRequested.load())
			{
				TakePending(Connection);
				FeedBacklog(Connection, true);
				SayGoodbye(Connection, Session.bAccepted);
				bOutWasAccepted = Session.bAccepted;
				return ESessionEnd::Stopped;
			}
			bool bWoken = false;
			std::optional<FConnectionEnd> End = Connection.Pump(
				Waker.get(), -1, Handler, bWoken, Session.bAccepted ? std::nullopt : std::make_optional(WelcomeBy));
			if (bWoken)
			{
				TakePending(Connection);
			}
			if (End)
			{
				Backlog.clear();
				BacklogFed = 0;
			}
			else
			{
				FeedBacklog(Connection, false);
			}
			if (!End)
			{
				continue;
			}
			bOutWasAccepted = Session.bAccepted;
			switch (End->Kind)
			{
				case EConnectionEnd::Closed:
					Log::Info("connection lost: the controller closed the connection");
					break;
				case EConnectionEnd::ClosedInsideFrame:
					Log::Info("protocol error: the controller closed the connection inside a frame; closing the "
							  "connection");
					break;
				case EConnectionEnd::Failed:
					Log::Info("connection lost: " + End->Reason);
					break;
				case EConnectionEnd::BadFrame:
					Log::Info("protocol error: " + End->Reason + "; closing the connection");
					break;
				case EConnectionEnd::StoppedReading:
					Log::Info("connection lost: the controller stopped reading");
					break;
				case EConnectionEnd::TimedOut:
					Log::Info("connection lost: the controller sent no welcome within " +
							  std::to_string(WelcomeTimeoutMs / 1000) + " s");
					break;
				case EConnectionEnd::Handler:
					Log::Info(End->Reason);
					break;
			}
			return ESessionEnd::Lost;
		}
	}

	void FClient::TakePending(FFrameConnection& Connection)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (BacklogFed < Backlog.size())
		{
			// Behind what still waits to go, in order.
			Backlog.insert(Backlog.end(), Pending.begin(), Pending.end());
		}
		else
		{
			Connection.Queue(Pending);
		}
		Pending.clear();
	}

	void FClient::FeedBacklog(FFrameConnection& Connection, bool bAll)
	{
		// A piece at a time while little waits unsent, so that kept subscriptions of any number fit
		// the outbox's bound; the stall bound still ends a controller that takes none of them.
		constexpr size_t FeedBytes = 256 * 1024;
		while (BacklogFed < Backlog.size() && (bAll || Connection.UnsentBytes() < FeedBytes))
		{
			const size_t Count = bAll ? Backlog.size() - BacklogFed : std::min(FeedBytes, Backlog.size() - BacklogFed);
			Connection.Queue(std::vector<uint8_t>(Backlog.begin() + ptrdiff_t(BacklogFed),
												  Backlog.begin() + ptrdiff_t(BacklogFed + Count)));
			BacklogFed += Count;
		}
		if (BacklogFed == Backlog.size() && !Backlog.empty())
		{
			std::vector<uint8_t>().swap(Backlog);
			BacklogFed = 0;
		}
	}

	inline EUpdateVerdict FClient::Deliver(const FUpdateView& Update, const FSession& Session)
	{
		// The stream's bulk, with nothing built or logged: an update under a kept id with a callback
		// of its kind. Anything else (before the welcome, an id without one) Dispatch handles and logs.
		if (!Session.bAccepted)
		{
			return EUpdateVerdict::Decline;
		}
		RefreshCallbacks();
		// Found, the id is the bytes of a kept one, which is valid text: its check is done.
		const FCallbacks* Found = Callbacks.FindNear(Update.Id, Update.IdHead, NextGuess);
		if (!Found)
		{
			return EUpdateVerdict::Decline;
		}
		const char* Id = Update.Id.data();
		if (Update.Type == EFrameType::CameraUpdate)
		{
			const KestovanCameraCallback Callback = Found->Camera;
			if (!Callback)
			{
				return EUpdateVerdict::Decline;
			}
			float V[13];
			Update.TakeCamera(V);
			Callback(Id, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11], V[12]);
		}
		else
		{
			const KestovanModelCallback Callback = Found->Model;
			if (!Callback)
			{
				return EUpdateVerdict::Decline;
			}
			int32_t Visible = 0;
			float V[12];
			Update.TakeModel(Visible, V);
			Callback(Id, Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11]);
		}
		// Asked to stop from a callback: nothing more of this connection is delivered.
		return bStopRequested.load() ? EUpdateVerdict::Pause : EUpdateVerdict::Continue;
	}

	EFrameVerdict FClient::Dispatch(const FFrameView& Frame, FSession& Session, FConnectionEnd& OutEnd)
	{
		auto Violation = [&](const std::string& Reason)
		{
			OutEnd.Reason = "protocol error: " + Reason + "; closing the connection";
			return EFrameVerdict::End;
		};
		switch (Frame.Type)
		{
			case EFrameType::Welcome:
			{
				if (Session.bAccepted)
				{
					return Violation("a second welcome frame");
				}
				if (Frame.Version != ProtocolVersion)
				{
					return Violation("the controller speaks protocol version " + std::to_string(Frame.Version) +
									 ", not " + std::to_string(ProtocolVersion));
				}
				{
					// The snapshot and the switch to accepted are one step, so a subscription made
					// meanwhile is either in it or queued after it.
					std::lock_guard<std::mutex> Lock(Mutex);
					Backlog.clear();
					BacklogFed = 0;
					AppendKeptFrames(Backlog);
					bAccepted.store(true);
				}
				Session.bAccepted = true;
				Log::Info("connected to the controller on 127.0.0.1:" + std::to_string(Session.Port) + " (section \"" +
						  Session.Section + "\", project \"" + Session.Project + "\")");
				if (KestovanConnectionCallback Callback = OnConnect.load())
				{
					Callback();
				}
				break;
			}
			case EFrameType::Goodbye:
				OutEnd.Reason = "connection lost: the controller said goodbye";
				return EFrameVerdict::End;
			case EFrameType::CameraUpdate:
			{
				if (!Session.bAccepted)
				{
					return Violation("a camera update before the welcome");
				}
				RefreshCallbacks();
				const FCallbacks* Found = Callbacks.Find(Frame.Text1);
				const KestovanCameraCallback Callback = Found ? Found->Camera : nullptr;
				if (!Callback)
				{
					if (Log::IsDebug())
					{
						Log::Debug("camera update for \"" + std::string(Frame.Text1) +
								   "\", which has no callback; dropped");
					}
					break;
				}
				const auto& V = Frame.Numbers;
				// The reader ended the id in place (see FFrameView).
				Callback(Frame.Text1.data(), V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11],
						 V[12]);
				break;
			}
			case EFrameType::ModelUpdate:
			{
				if (!Session.bAccepted)
				{
					return Violation("a model update before the welcome");
				}
				RefreshCallbacks();
				const FCallbacks* Found = Callbacks.Find(Frame.Text1);
				const KestovanModelCallback Callback = Found ? Found->Model : nullptr;
				if (!Callback)
				{
					if (Log::IsDebug())
					{
						Log::Debug("model update for \"" + std::string(Frame.Text1) +
								   "\", which has no callback; dropped");
					}
					break;
				}
				const auto& V = Frame.Numbers;
				Callback(Frame.Text1.data(), Frame.Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9],
						 V[10], V[11]);
				break;
			}
			default:
				return Violation(std::string("a ") + FrameTypeName(Frame.Type) +
								 " frame, which only the library sends");
		}
		// Asked to stop from a callback: nothing more of this connection is delivered.
		return bStopRequested.load() ? EFrameVerdict::Pause : EFrameVerdict::Continue;
	}

	void FClient::SayGoodbye(FFrameConnection& Connection, bool bAcceptedSession)
	{
		std::vector<uint8_t> Goodbye;
		EncodeGoodbye(Goodbye);
		Connection.Queue(Goodbye);
		// Half-close and wait briefly for the controller to close its end, so that the goodbye is
		// read before the connection goes (closing with unread data would reset it).
		std::string Error;
		if (!Connection.Drain(GoodbyeSendMs, false, 0, Error))
		{
			if (Error == "timed out")
			{
				Log::Info("disconnect: the goodbye could not be sent in time");
			}
			else
			{
				Log::Debug("disconnect: the goodbye could not be sent: " + Error);
			}
			return;
		}
		Log::Info("disconnected from the controller");
		if (bAcceptedSession)
		{
			Connection.Drain(0, true, GoodbyeCloseMs, Error);
		}
	}
} // namespace Kestovan
