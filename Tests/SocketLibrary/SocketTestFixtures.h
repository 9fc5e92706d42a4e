// Fixtures of the socket library's tests: the twenty exports bound by name from a library loaded
// with local scope, a recording spy for the four callbacks, and a controller run.
#pragma once

#include "KestovanSocket.h"
#include "KestovanTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KestovanSocketFixtures
{
	using namespace KestovanTest;

	// The exports' shapes, as a client binds them.
	struct FSocketApi
	{
		const char* (*getVersion)(void) = nullptr;
		void (*connect)(const char*, const char*) = nullptr;
		void (*disconnect)(void) = nullptr;
		void (*setUpdateSection)(const char*) = nullptr;
		int32_t (*initSystem)(void) = nullptr;
		void (*startKestovan)(const char*) = nullptr;
		void (*showDebug)(int32_t) = nullptr;
		void (*emptyLists)(void) = nullptr;
		int32_t (*isConnectedToKestovan)(void) = nullptr;
		void (*addDisconnectionCallBack)(KestovanDisconnectionCallback) = nullptr;
		void (*addConnectionCallBack)(KestovanConnectionCallback) = nullptr;
		const char* (*getExePath)(void) = nullptr;
		const char* (*getDllPath)(void) = nullptr;
		int32_t (*subscribeChannel)(const char*) = nullptr;
		void (*subscribeCameraWithID)(const char*, const char*, KestovanCameraCallback) = nullptr;
		void (*unSubscribeCamera)(const char*) = nullptr;
		void (*subscribeBoundingBox)(const char*, const char*, float, float, float, float, float, float, float, float,
									 float, float, float, float) = nullptr;
		void (*unSubscribeBoundingBox)(const char*) = nullptr;
		void (*subscribeModelWithID)(const char*, const char*, float, float, float, float, float, float, float, float,
									 float, float, float, float, KestovanModelCallback) = nullptr;
		void (*unSubscribeModel)(const char*) = nullptr;

		// Binds every export found; returns the names of those missing.
		std::vector<std::string> Bind(const FLibrary& Library);

		// Convenience: a box of twelve numbers as one array.
		void SubscribeBox(const std::string& Id, const std::string& Label, const std::array<float, 12>& Box) const;
		void SubscribeModel(const std::string& Id, const std::string& Label, const std::array<float, 12>& Box,
							KestovanModelCallback Callback) const;
	};

	using KestovanTest::ExportNames;

	struct FEvent
	{
		enum class EKind
		{
			Connected,
			Disconnected,
			Camera,
			Model,
		};
		EKind Kind = EKind::Connected;
		std::string Id;
		int32_t Visible = 0;
		std::array<float, 13> Values{};
		std::thread::id Thread;
	};

	// Records every callback; the callbacks are plain functions, so there is one spy per process.
	class FSpy
	{
	public:
		static FSpy& Get();
		void Reset();
		std::vector<FEvent> Events();
		size_t Count(FEvent::EKind Kind);
		// Waits until at least Count events of Kind have arrived.
		bool WaitFor(FEvent::EKind Kind, size_t Count, std::chrono::milliseconds Bound = std::chrono::seconds(30));

		// A hook that runs inside every callback, on the library's thread (null: none).
		void SetHook(void (*InHook)(const FEvent&));

		static void OnConnect();
		static void OnDisconnect();
		static void OnCamera(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7,
							 float V8, float V9, float V10, float V11, float V12, float V13);
		static void OnModel(const char* Id, int32_t Visible, float V1, float V2, float V3, float V4, float V5, float V6,
							float V7, float V8, float V9, float V10, float V11, float V12);

	private:
		void Add(FEvent Event);
		std::mutex Mutex;
		std::condition_variable Changed;
		std::vector<FEvent> Recorded;
		void (*Hook)(const FEvent&) = nullptr;
	};

	// The staged controller on a port of its own, with its record, output and error in a folder.
	class FController
	{
	public:
		FController(uint16_t InPort, const FTempDir& InFolder, const std::string& Name = "controller");
		// Starts it with these script lines (none: an empty script) and extra arguments.
		void Start(const std::vector<std::string>& ScriptLines, const std::vector<std::string>& Extra = {});
		// Until the controller answers on its port.
		bool WaitListening(std::chrono::milliseconds Bound = std::chrono::seconds(30));
		FProcess& Process() { return Child; }
		std::vector<std::string> Record() const { return ReadLines(RecordPath); }
		std::string Output() const { return ReadFile(StdoutPath); }
		std::string Errors() const { return ReadFile(StderrPath); }

	private:
		uint16_t Port;
		fs::path ScriptPath;
		fs::path RecordPath;
		fs::path StdoutPath;
		fs::path StderrPath;
		FProcess Child;
	};

	// Loads the staged library and binds it; between tests it disconnects and forgets everything.
	class FLoadedLibraryTest : public ::testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		std::unique_ptr<FLibrary> Library;
		FSocketApi Api;
		uint16_t Port = 0;
		std::unique_ptr<FScopedEnvironment> PortSetting;
		FTempDir Folder;
	};

	// Record lines as the controller writes them.
	std::string HelloLine(const std::string& Section, const std::string& Project);
} // namespace KestovanSocketFixtures
