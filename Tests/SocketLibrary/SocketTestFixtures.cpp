/*
 * Gives the socket tests a loaded library, a recorder for its callbacks and a controller process
 * to run against. SetUp picks a free port, puts it in KESTOVAN_PORT, loads the library and binds
 * its exports into a table of function pointers. The callbacks have no parameter for user data, so
 * static functions turn the calls into events in one shared recorder, guarded by a mutex. TearDown
 * disconnects and clears the library before unloading it, then drops the port setting and the
 * events.
 */
#include "SocketTestFixtures.h"

#include "KestovanSocketExportNames.h"

#include <algorithm>

namespace KestovanSocketFixtures
{

	std::vector<std::string> FSocketApi::Bind(const FLibrary& Library)
	{
		std::vector<std::string> Missing;
		auto BindOne = [&](auto& Pointer, const char* Name)
		{
			// The type comes from the member itself, with decay removing the reference, so an
			// export is looked up under the signature its member declares.
			Pointer = Library.Function<std::decay_t<decltype(Pointer)>>(Name);
			if (!Pointer)
			{
				// Goes on after a missing export, so that a failure lists all the missing names at
				// once.
				Missing.push_back(Name);
			}
		};
// Uses the name both as the member and as the string to look up, so a member must be spelled
// exactly like its export.
#define KESTOVAN_BIND_EXPORT(Name) BindOne(Name, #Name);
		KESTOVAN_SOCKET_EXPORT_NAMES(KESTOVAN_BIND_EXPORT)
#undef KESTOVAN_BIND_EXPORT
		return Missing;
	}

	void FSocketApi::SubscribeBox(const std::string& Id, const std::string& Label, const std::array<float, 12>& B) const
	{
		subscribeBoundingBox(Id.c_str(), Label.c_str(), B[0], B[1], B[2], B[3], B[4], B[5], B[6], B[7], B[8], B[9],
							 B[10], B[11]);
	}

	void FSocketApi::SubscribeModel(const std::string& Id, const std::string& Label, const std::array<float, 12>& B,
									KestovanModelCallback Callback) const
	{
		subscribeModelWithID(Id.c_str(), Label.c_str(), B[0], B[1], B[2], B[3], B[4], B[5], B[6], B[7], B[8], B[9],
							 B[10], B[11], Callback);
	}

	FSpy& FSpy::Get()
	{
		static FSpy Spy;
		return Spy;
	}

	void FSpy::Reset()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Recorded.clear();
		Hook = nullptr;
	}

	std::vector<FEvent> FSpy::Events()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Recorded;
	}

	size_t FSpy::Count(FEvent::EKind Kind)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return size_t(std::count_if(Recorded.begin(), Recorded.end(), [&](const FEvent& E) { return E.Kind == Kind; }));
	}

	bool FSpy::WaitFor(FEvent::EKind Kind, size_t Count, std::chrono::milliseconds Bound)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// The condition is tested before any waiting, so events already recorded count. Count is a
		// lower limit: a caller that needs an exact number must compare it separately.
		return Changed.wait_for(Lock, Bound,
								[&]
								{
									return size_t(std::count_if(Recorded.begin(), Recorded.end(),
																[&](const FEvent& E) { return E.Kind == Kind; })) >=
										   Count;
								});
	}

	void FSpy::SetHook(void (*InHook)(const FEvent&))
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Hook = InHook;
	}

	void FSpy::Add(FEvent Event)
	{
		// Add runs on the thread that made the callback, so this records where the library called
		// from.
		Event.Thread = std::this_thread::get_id();
		void (*RunHook)(const FEvent&) = nullptr;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Recorded.push_back(Event);
			// The hook is copied under the lock but run after it is released, so a hook may itself
			// call Count or Events, which take the same mutex. Waiters are notified before the
			// hook runs and may go on before it has finished.
			RunHook = Hook;
		}
		Changed.notify_all();
		if (RunHook)
		{
			RunHook(Event);
		}
	}

	void FSpy::OnConnect()
	{
		FEvent Event;
		Event.Kind = FEvent::EKind::Connected;
		Get().Add(std::move(Event));
	}

	void FSpy::OnDisconnect()
	{
		FEvent Event;
		Event.Kind = FEvent::EKind::Disconnected;
		Get().Add(std::move(Event));
	}

	void FSpy::OnCamera(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8,
						float V9, float V10, float V11, float V12, float V13)
	{
		FEvent Event;
		Event.Kind = FEvent::EKind::Camera;
		Event.Id = Id;
		Event.Values = {V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13};
		Get().Add(std::move(Event));
	}

	void FSpy::OnModel(const char* Id, int32_t Visible, float V1, float V2, float V3, float V4, float V5, float V6,
					   float V7, float V8, float V9, float V10, float V11, float V12)
	{
		FEvent Event;
		Event.Kind = FEvent::EKind::Model;
		Event.Id = Id;
		Event.Visible = Visible;
		// A model has twelve values; the zero fills the thirteenth place, which cameras use.
		Event.Values = {V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, 0.0f};
		Get().Add(std::move(Event));
	}

	FController::FController(uint16_t InPort, const FTempDir& InFolder, const std::string& Name)
		: Port(InPort), ScriptPath(InFolder / (Name + ".script")), RecordPath(InFolder / (Name + ".jsonl")),
		  StdoutPath(InFolder / (Name + ".out")), StderrPath(InFolder / (Name + ".err"))
	{
	}

	void FController::Start(const std::vector<std::string>& ScriptLines, const std::vector<std::string>& Extra)
	{
		std::string Script;
		for (const std::string& Line : ScriptLines)
		{
			Script += Line + "\n";
		}
		// The script must be on disk before the child starts, since the child is given its path.
		WriteFile(ScriptPath, Script);
		FProcessOptions Options;
		Options.Arguments = {"--port",		   std::to_string(Port), "--script",
							 Utf8(ScriptPath), "--record",			 Utf8(RecordPath)};
		Options.Arguments.insert(Options.Arguments.end(), Extra.begin(), Extra.end());
		Options.StdoutFile = StdoutPath;
		Options.StderrFile = StderrPath;
		std::string Error;
		ASSERT_TRUE(Child.Start(StagedController(), Options, &Error)) << Error;
	}

	// Stops early if the child exits. The last check makes the result false in that case, even if
	// something else answers on the port.
	bool FController::WaitListening(std::chrono::milliseconds Bound)
	{
		// A probe connection: the controller drops a connection that closes before its hello.
		return WaitUntil([&] { return CanConnectLoopback(Port) || !Child.IsRunning(); }, Bound) && Child.IsRunning();
	}

	void FLoadedLibraryTest::SetUp()
	{
		FSpy::Get().Reset();
		Port = FreeLoopbackPort();
		ASSERT_NE(Port, 0);
		// Set before the library is loaded, so the library cannot read the variable too early.
		PortSetting = std::make_unique<FScopedEnvironment>("KESTOVAN_PORT", std::to_string(Port));
		Library = std::make_unique<FLibrary>(StagedLibrary());
		ASSERT_TRUE(Library->IsLoaded()) << Library->Error();
		ASSERT_EQ(Api.Bind(*Library), std::vector<std::string>());
	}

	void FLoadedLibraryTest::TearDown()
	{
		// TearDown also runs after a failed SetUp, when the library may be absent or its functions
		// unbound.
		if (Library && Library->IsLoaded() && Api.disconnect)
		{
			Api.disconnect();
			Api.emptyLists();
			Api.addConnectionCallBack(nullptr);
			Api.addDisconnectionCallBack(nullptr);
			Api.showDebug(0);
		}
		// From here on the pointers in Api lead nowhere, so the calls above have to come first.
		Library.reset();
		PortSetting.reset();
		FSpy::Get().Reset();
	}

	// Builds the line by plain joining, without escaping, so the arguments must hold no quotes or
	// backslashes. The key order and the lack of spaces are part of the text being compared.
	std::string HelloLine(const std::string& Section, const std::string& Project)
	{
		return "{\"type\":\"hello\",\"section\":\"" + Section + "\",\"project\":\"" + Project + "\"}";
	}
} // namespace KestovanSocketFixtures
