// Helpers shared by the test suites (plain C++17, no engine types): the build's folders found from
// the test executable, temporary folders, free loopback ports, child processes, loading a library
// by path, capturing standard error, waiting on a condition with a bound and the controller's
// registry entry.
//
// This header includes no platform header, so a test may include the socket library's public
// header (whose `connect` clashes with the system's socket headers) beside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KestovanTest
{
	namespace fs = std::filesystem;

	// The folder of the running test executable (the build's bin/).
	fs::path ExecutableDir();
	// The build folder: the parent of bin/.
	fs::path BuildDir();
	fs::path BinDir();
	// The staged controller installation and the installations of the library's variants.
	fs::path StageDir();
	fs::path StageVariantsDir();
	// ".exe" on Windows, "" elsewhere.
	const char* ExecutableSuffix();
	// stage/KestovanEditor[.exe] and stage/app/bin/x64/KestovanSocket.dll.
	fs::path StagedController();
	fs::path StagedLibrary();
	// stage-variants/without-<Export>/app/bin/x64/KestovanSocket.dll.
	fs::path VariantLibrary(const std::string& MissingExport);

	// A fresh, empty folder, removed with everything in it when this goes.
	class FTempDir
	{
	public:
		FTempDir();
		~FTempDir();
		FTempDir(const FTempDir&) = delete;
		FTempDir& operator=(const FTempDir&) = delete;
		const fs::path& Path() const { return Root; }
		fs::path operator/(const std::string& Name) const { return Root / Name; }

	private:
		fs::path Root;
	};

	// A loopback TCP port that was free a moment ago (bound to 127.0.0.1:0 and released).
	uint16_t FreeLoopbackPort();
	// Connects a plain socket of the caller's own to 127.0.0.1:Port and closes it; true on success.
	bool CanConnectLoopback(uint16_t Port);

	struct FProcessOptions
	{
		std::vector<std::string> Arguments;							  // UTF-8, passed as they are (no shell)
		std::vector<std::pair<std::string, std::string>> Environment; // added to (or replacing) ours
		fs::path StdinFile;											  // empty: the null device
		fs::path StdoutFile;										  // empty: ours
		fs::path StderrFile;										  // empty: ours
	};

	// One child process. Killed (and reaped) when this goes if it still runs.
	class FProcess
	{
	public:
		FProcess() = default;
		~FProcess();
		FProcess(const FProcess&) = delete;
		FProcess& operator=(const FProcess&) = delete;

		bool Start(const fs::path& Program, const FProcessOptions& Options, std::string* OutError = nullptr);
		// True once the process has exited, waiting at most Timeout.
		bool WaitForExit(std::chrono::milliseconds Timeout);
		// The exit code once it has exited (128 + signal number for a signal on POSIX).
		std::optional<int> ExitCode() const { return Code; }
		bool IsRunning();
		// Ends it at once and reaps it.
		void Kill();

	private:
		bool Poll(int TimeoutMs);
		intptr_t Handle = -1; // pid on POSIX, process handle on Windows
		std::optional<int> Code;
	};

	// The library loaded by path with local symbol scope; released when this goes.
	class FLibrary
	{
	public:
		explicit FLibrary(const fs::path& Path);
		~FLibrary();
		FLibrary(const FLibrary&) = delete;
		FLibrary& operator=(const FLibrary&) = delete;

		bool IsLoaded() const { return Handle != nullptr; }
		const std::string& Error() const { return LoadError; }
		// The library's own definition of Name, or null: never one of its dependencies' (on Linux,
		// a library that lacks `connect` does not offer the C library's).
		void* Symbol(const char* Name) const;
		template <typename T> T Function(const char* Name) const { return reinterpret_cast<T>(Symbol(Name)); }
		// Releases it now (the destructor then does nothing).
		void Release();

	private:
		void* Handle = nullptr;
		std::string LoadError;
	};

	// Whether the library file at Path is loaded into this process now, by anyone.
	bool IsLibraryLoaded(const fs::path& Path);
	// The ids of this process's threads now, in no particular order.
	std::vector<uint64_t> ThreadIds();

	// Sends this process's standard error into a file until Stop (or destruction), for tests that
	// check the exact lines a library logs.
	class FStderrCapture
	{
	public:
		FStderrCapture();
		~FStderrCapture();
		FStderrCapture(const FStderrCapture&) = delete;
		FStderrCapture& operator=(const FStderrCapture&) = delete;
		// What has been written so far (the capture goes on).
		std::string Text() const;
		// Restores standard error and returns what was written meanwhile.
		std::string Stop();

	private:
		FTempDir Folder;
		int SavedFd = -1;
		bool bActive = false;
	};

	// Polls Condition until it holds or Bound has passed; returns its last value.
	bool WaitUntil(const std::function<bool()>& Condition,
				   std::chrono::milliseconds Bound = std::chrono::milliseconds(20000));

	// The socket library's twenty exports, in the order in which the plug-in looks them up.
	const std::vector<std::string>& ExportNames();

	std::string ReadFile(const fs::path& Path);
	std::vector<std::string> ReadLines(const fs::path& Path);
	// Creates the folders it needs.
	void WriteFile(const fs::path& Path, const std::string& Text);
	// Lines of Text that contain Needle.
	std::vector<std::string> LinesContaining(const std::string& Text, const std::string& Needle);

	// This process's environment (seen by libraries it loads and by children).
	void SetEnvironment(const std::string& Name, const std::string& Value);
	void UnsetEnvironment(const std::string& Name);
	// Sets a variable for one scope and restores its earlier state afterwards.
	class FScopedEnvironment
	{
	public:
		FScopedEnvironment(std::string InName, const std::string& Value);
		~FScopedEnvironment();
		FScopedEnvironment(const FScopedEnvironment&) = delete;
		FScopedEnvironment& operator=(const FScopedEnvironment&) = delete;

	private:
		std::string Name;
		std::optional<std::string> Previous;
	};
	std::optional<std::string> GetEnvironment(const std::string& Name);

	// The path as UTF-8 text (what a child gets as an argument).
	std::string Utf8(const fs::path& Path);

	// UTF-8 text as UTF-16LE bytes (registry string data), with a terminating null unit when
	// bTerminated. A broken sequence becomes U+FFFD.
	std::vector<uint8_t> Utf16Data(const std::string& Utf8, bool bTerminated);

	// The registry type of string values (REG_SZ).
	constexpr uint32_t RegistryStringType = 1;

	// The controller's registry entry, HKLM "Software\kestovan\editor" value "location", for one
	// scope. Off Windows the registry is a file of its own: STANDIN_REGISTRY_FILE points at a file in
	// a temporary folder (for this process and the children it starts) until this goes. On Windows
	// it is the real key: whether the key existed and the value's type and data are saved first and
	// put back when this goes. Tests that use it run under the CTest resource lock
	// kestovan-registry. The setters throw std::runtime_error when the registry refuses.
	class FScopedControllerEntry
	{
	public:
		FScopedControllerEntry();
		~FScopedControllerEntry();
		FScopedControllerEntry(const FScopedControllerEntry&) = delete;
		FScopedControllerEntry& operator=(const FScopedControllerEntry&) = delete;

		// A REG_SZ value: the text as UTF-16LE with its terminating null.
		void SetLocation(const std::string& Utf8);
		// A value of this registry type holding exactly these bytes (the key is made when missing).
		void SetLocationData(uint32_t Type, const std::vector<uint8_t>& Data);
		// Removes the value; the key stays.
		void RemoveLocation();
		// Removes the key with everything in it.
		void RemoveKey();
		// The value's bytes as stored, whatever its type (given in OutType), or nothing when there is
		// no such value.
		std::optional<std::vector<uint8_t>> ReadLocation(uint32_t* OutType = nullptr) const;
		bool HasKey() const;

	private:
		FTempDir Folder;
		std::optional<FScopedEnvironment> RegistryFile;
		bool bHadKey = false;
		std::optional<std::vector<uint8_t>> PreviousData;
		uint32_t PreviousType = 0;
	};
} // namespace KestovanTest
