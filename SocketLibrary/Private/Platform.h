// The platform layer of the socket library and the controller: loopback TCP sockets, a waker for
// threads blocked on a socket, the library thread, starting a detached process and a few paths. Implemented once per
// platform (posix_platform.cpp, win_platform.cpp).
//
// Every socket is non-blocking and bound or connected to 127.0.0.1 only; no other address is ever
// used. Wait() is the single place that blocks. A socket is used by one thread at a time; the
// waker may be signalled from any thread.
//
// This header includes no system socket header, so it may sit beside the public header (whose
// `connect` clashes with them). Only the platform sources include those, and none of them defines
// an export: the library's socket calls always reach the system's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kestovan::Platform
{
	// Prepares the socket layer (WSAStartup on Windows); cheap after the first call.
	bool InitSockets();

	// What one Send or Receive did.
	enum class EIoResult
	{
		Done,		// OutCount bytes went (at least one)
		WouldBlock, // nothing can move now; wait for the socket
		Closed,		// Receive only: the peer ended the stream
		Failed,		// an error; OutError says which
	};

	class FSocket
	{
	public:
		FSocket() = default;
		~FSocket();
		FSocket(FSocket&& Other) noexcept;
		FSocket& operator=(FSocket&& Other) noexcept;
		FSocket(const FSocket&) = delete;
		FSocket& operator=(const FSocket&) = delete;

		// A listening socket on 127.0.0.1:Port (0 picks a free port).
		static FSocket Listen(uint16_t Port, std::string& OutError);
		// Starts connecting to 127.0.0.1:Port; finish with FinishConnect once Wait reports writable.
		static FSocket StartConnect(uint16_t Port, std::string& OutError);

		bool FinishConnect(std::string& OutError);
		// An accepted connection, or an invalid socket when none is waiting (OutError empty) or on error.
		FSocket Accept(std::string& OutError);
		// Sends part or all of Data; OutCount is what went (0 unless Done).
		EIoResult Send(const uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError);
		// Receives at most Size bytes; OutCount is what arrived (0 unless Done).
		EIoResult Receive(uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError);
		uint16_t LocalPort() const;
		// Ends the sending direction: the peer reads the end of the stream after what was sent.
		void ShutdownSend();

		bool IsValid() const { return Handle != InvalidHandle; }
		void Close();
		intptr_t NativeHandle() const { return Handle; }
		// Gives up ownership of the native handle.
		intptr_t Release()
		{
			const intptr_t Released = Handle;
			Handle = InvalidHandle;
			return Released;
		}

	private:
		explicit FSocket(intptr_t InHandle) : Handle(InHandle) {}
		static constexpr intptr_t InvalidHandle = -1;
		intptr_t Handle = InvalidHandle;
	};

	// Wakes a thread blocked in Wait. Signal may be called from any thread, any number of times.
	class FWaker
	{
	public:
		FWaker();
		~FWaker();
		FWaker(const FWaker&) = delete;
		FWaker& operator=(const FWaker&) = delete;

		bool IsValid() const;
		void Signal();
		void Drain();
		intptr_t NativeHandle() const;

	private:
		intptr_t ReadEnd = -1;
		intptr_t WriteEnd = -1;
	};

	// What Wait watches the socket for.
	enum class EWaitFor : uint8_t
	{
		Nothing = 0,
		Read = 1,
		Write = 2,
		ReadWrite = Read | Write,
	};
	constexpr EWaitFor operator|(EWaitFor A, EWaitFor B)
	{
		return EWaitFor(uint8_t(A) | uint8_t(B));
	}
	constexpr bool Watches(EWaitFor Flags, EWaitFor Which)
	{
		return (uint8_t(Flags) & uint8_t(Which)) != 0;
	}

	struct FWaitResult
	{
		bool bReadable = false;
		bool bWritable = false;
		bool bWoken = false;
	};

	// Blocks until the socket is readable or writable (as Events asks), the waker is signalled (when
	// given) or TimeoutMs passes (-1: no limit). A socket with an error or a hang-up counts as
	// readable and writable so that the next call reports it. Socket may be null to wait on the waker
	// alone.
	FWaitResult Wait(FSocket* Socket, EWaitFor Events, FWaker* Waker, int TimeoutMs);

	// The library thread. On Windows it holds a reference to the module that holds this code (the
	// library) from before it exists until its very last step, FreeLibraryAndExitThread: releasing
	// the library while the thread runs leaves the module mapped until the thread has ended, and the
	// thread never returns into a module that its own release unmapped. Elsewhere a plain thread.
	// Start, Join and Abandon are serialised by the owner; a started thread is joined or abandoned
	// once (the destructor abandons one that is neither).
	class FThread
	{
	public:
		using FBody = void (*)(void* Context);

		FThread() = default;
		~FThread();
		FThread(const FThread&) = delete;
		FThread& operator=(const FThread&) = delete;

		bool Start(FBody Body, void* Context, std::string& OutError);
		bool IsStarted() const { return bStarted; }
		// Waits until the thread has ended and forgets it. Never from the thread itself.
		void Join();
		// Forgets the thread without waiting; it goes on and ends by itself.
		void Abandon();

	private:
		intptr_t Handle = 0; // the thread's HANDLE on Windows, its pthread_t elsewhere
		bool bStarted = false;
	};

	// The calling thread's id; never 0.
	uint64_t CurrentThreadId();

	// Starts Program with Arguments, detached (it outlives this process and leaves no zombie), with
	// standard input from the null device and standard output and error inherited. No shell.
	bool StartDetachedProcess(const std::string& Program, const std::vector<std::string>& Arguments,
							  std::string& OutError);

	// The program's arguments (without its name) as UTF-8, whatever the system's code page.
	std::vector<std::string> ProgramArguments(int Count, char** Values);

	// Full path (UTF-8) of the module that holds this code: the library file or the program.
	std::string ThisModulePath();
	// Full path (UTF-8) of the running program.
	std::string ExecutablePath();
	// The controller program's file name on this platform.
	const char* ControllerFileName();
	bool FileExists(const std::string& Path);
	std::optional<std::string> GetEnvironment(const char* Name);

	// Reads raw bytes from standard input: count, 0 at its end (or when there is none), -1 on error.
	ptrdiff_t ReadStandardInput(char* Data, size_t Size);
	// Reads a whole file of at most MaxBytes; false with OutError when it cannot.
	bool ReadWholeFile(const std::string& Path, size_t MaxBytes, std::string& OutData, std::string& OutError);
} // namespace Kestovan::Platform
