// The platform layer on Windows (Winsock 2). The library's export `connect` is a separate name in
// its own DLL; this file reaches the system's with WSAConnect all the same, so that no import of
// the name `connect` ever meets the export at link time.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <shellapi.h>

#include "Platform.h"

#include "KestovanText/Utf.h"

#include <mutex>

namespace Kestovan::Platform
{
	namespace
	{
		// Strings cross the platform layer as UTF-8, while the wide Windows calls take UTF-16;
		// this and Wide convert at the border.
		std::string Utf8(const std::wstring& Wide)
		{
			return Text::Utf16ToUtf8(Wide);
		}

		std::wstring Wide(const std::string& Text)
		{
			return Text::Utf8ToUtf16<wchar_t>(Text);
		}

		// The caller passes the code in, read right after the failing call, because the calls made
		// here can change the thread's last error. The result looks like "bind: error 10048
		// (...)", with the system's text in the brackets if it has one.
		std::string ErrorText(const char* What, int Code)
		{
			wchar_t* Message = nullptr;
			// With ALLOCATE_BUFFER the system allocates the text and stores its address in
			// Message, hence the cast and the LocalFree below. IGNORE_INSERTS leaves placeholders
			// such as %1 alone, as no values are given for them.
			FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
						   nullptr, DWORD(Code), 0, reinterpret_cast<wchar_t*>(&Message), 0, nullptr);
			std::string Text = std::string(What) + ": error " + std::to_string(Code);
			if (Message)
			{
				std::string Detail = Utf8(Message);
				LocalFree(Message);
				// System messages usually end in a line break, which would split the one-line
				// error text.
				while (!Detail.empty() && (Detail.back() == '\n' || Detail.back() == '\r' || Detail.back() == ' '))
				{
					Detail.pop_back();
				}
				Text += " (" + Detail + ")";
			}
			return Text;
		}

		sockaddr_in LoopbackAddress(uint16_t Port)
		{
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(Port);
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			return Address;
		}

		SOCKET NewSocket(std::string& OutError)
		{
			// Called for each socket, so no caller has to remember it; after the first time it
			// costs next to nothing. If the start-up failed, the creation below fails and reports
			// it.
			InitSockets();
			// StartDetachedProcess lets its child inherit handles. Without this flag the child
			// would hold the socket too and keep the connection or port open after this process
			// closes it.
			const SOCKET Handle = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
			if (Handle == INVALID_SOCKET)
			{
				OutError = ErrorText("socket", WSAGetLastError());
				return INVALID_SOCKET;
			}
			u_long NonBlocking = 1;
			if (ioctlsocket(Handle, FIONBIO, &NonBlocking) != 0)
			{
				// The error is read before closesocket, which may replace it.
				OutError = ErrorText("ioctlsocket", WSAGetLastError());
				closesocket(Handle);
				return INVALID_SOCKET;
			}
			return Handle;
		}

		void SetNoDelay(SOCKET Handle)
		{
			// Small frames must leave at once.
			const BOOL On = TRUE;
			setsockopt(Handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&On), sizeof(On));
		}

		// Codes that mean "not now" rather than "broken"; the caller waits and tries again.
		bool WouldBlock(int Code)
		{
			return Code == WSAEWOULDBLOCK || Code == WSAEINPROGRESS || Code == WSAEINTR;
		}

		// Quotes one argument so that the C runtime's command-line parser gives it back unchanged.
		void AppendQuoted(std::wstring& CommandLine, const std::wstring& Argument)
		{
			if (!CommandLine.empty())
			{
				CommandLine += L' ';
			}
			// An argument without blanks or quotes is passed as it is, since backslashes are
			// literal when no quote follows. An empty one must be quoted, or it would vanish from
			// the command line.
			if (!Argument.empty() && Argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
			{
				CommandLine += Argument;
				return;
			}
			CommandLine += L'"';
			size_t Backslashes = 0;
			for (const wchar_t C : Argument)
			{
				if (C == L'\\')
				{
					// Backslashes are only counted at first, because how they are written depends
					// on the character that follows them.
					++Backslashes;
					continue;
				}
				if (C == L'"')
				{
					// Before a quote each backslash is doubled and one more escapes the quote
					// itself: one backslash and a quote become three backslashes and a quote.
					CommandLine.append(Backslashes * 2 + 1, L'\\');
				}
				else
				{
					// Before any other character backslashes stand for themselves, so the count is
					// written out unchanged.
					CommandLine.append(Backslashes, L'\\');
				}
				Backslashes = 0;
				CommandLine += C;
			}
			CommandLine.append(Backslashes * 2, L'\\');
			CommandLine += L'"';
		}

		// Returns a duplicate that a child process can inherit, whatever the setting of the
		// original. The caller closes it. Null means that there was no usable handle or the copy
		// failed.
		HANDLE InheritableCopy(HANDLE Handle)
		{
			HANDLE Copy = nullptr;
			if (Handle && Handle != INVALID_HANDLE_VALUE &&
				DuplicateHandle(GetCurrentProcess(), Handle, GetCurrentProcess(), &Copy, 0, TRUE,
								DUPLICATE_SAME_ACCESS))
			{
				return Copy;
			}
			return nullptr;
		}
	} // namespace

	bool InitSockets()
	{
		// Started once and never cleaned up: WSACleanup is not allowed while the DLL unloads, and
		// the count is the process's anyway.
		static const bool bReady = []
		{
			WSADATA Data;
			return WSAStartup(MAKEWORD(2, 2), &Data) == 0;
		}();
		// The static is initialized once even when several threads arrive together. A failed
		// start-up is remembered as well and not tried again.
		return bReady;
	}

	FSocket::~FSocket()
	{
		Close();
	}

	// The source is left empty, so only the new object closes the socket.
	FSocket::FSocket(FSocket&& Other) noexcept : Handle(Other.Handle)
	{
		Other.Handle = InvalidHandle;
	}

	FSocket& FSocket::operator=(FSocket&& Other) noexcept
	{
		if (this != &Other)
		{
			// Frees the socket held so far before taking over the other; the self-check above
			// keeps a self-move from closing its own handle.
			Close();
			Handle = Other.Handle;
			Other.Handle = InvalidHandle;
		}
		return *this;
	}

	void FSocket::Close()
	{
		if (Handle != InvalidHandle)
		{
			closesocket(SOCKET(Handle));
			// Marks the object empty, so that the destructor after an explicit Close does not
			// close a handle value that may be in use again.
			Handle = InvalidHandle;
		}
	}

	// Port 0 asks the system for a free port, as the FWaker constructor does; LocalPort then tells
	// which one it was.
	FSocket FSocket::Listen(uint16_t Port, std::string& OutError)
	{
		const SOCKET Handle = NewSocket(OutError);
		if (Handle == INVALID_SOCKET)
		{
			return FSocket();
		}
		// Result owns the handle from here, so each early return closes it. The error text is made
		// before that happens.
		FSocket Result{intptr_t(Handle)};
		// No other program may take over the port while this one listens on it.
		const BOOL On = TRUE;
		setsockopt(Handle, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&On), sizeof(On));
		const sockaddr_in Address = LoopbackAddress(Port);
		if (bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
		{
			OutError = ErrorText("bind", WSAGetLastError());
			return FSocket();
		}
		if (listen(Handle, 16) != 0)
		{
			OutError = ErrorText("listen", WSAGetLastError());
			return FSocket();
		}
		return Result;
	}

	// Only starts the connection. Wait for the socket to become writable, then call FinishConnect
	// for the outcome.
	FSocket FSocket::StartConnect(uint16_t Port, std::string& OutError)
	{
		const SOCKET Handle = NewSocket(OutError);
		if (Handle == INVALID_SOCKET)
		{
			return FSocket();
		}
		FSocket Result{intptr_t(Handle)};
		SetNoDelay(Handle);
		const sockaddr_in Address = LoopbackAddress(Port);
		if (WSAConnect(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address), nullptr, nullptr, nullptr,
					   nullptr) != 0)
		{
			// A non-blocking connect that is under way is reported as an error with the code
			// WSAEWOULDBLOCK, so only other codes are failures.
			const int Code = WSAGetLastError();
			if (!WouldBlock(Code))
			{
				OutError = ErrorText("connect", Code);
				return FSocket();
			}
		}
		return Result;
	}

	// Reads the socket's pending error, which is 0 after a successful connect, but also while it
	// is still running. Call it once Wait has reported the socket writable, which it does for a
	// failed connect too.
	bool FSocket::FinishConnect(std::string& OutError)
	{
		int Error = 0;
		int Length = sizeof(Error);
		if (getsockopt(SOCKET(Handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&Error), &Length) != 0)
		{
			Error = WSAGetLastError();
		}
		if (Error != 0)
		{
			OutError = ErrorText("connect", Error);
			return false;
		}
		return true;
	}

	// The caller tells "nobody is waiting" from a failure by OutError: it is empty in the first
	// case and filled in the second, while the returned socket is empty in both.
	FSocket FSocket::Accept(std::string& OutError)
	{
		OutError.clear();
		const SOCKET Accepted = accept(SOCKET(Handle), nullptr, nullptr);
		if (Accepted == INVALID_SOCKET)
		{
			const int Code = WSAGetLastError();
			// WSAECONNRESET means that a client connected and left again before it was accepted;
			// the listener can go on.
			if (!WouldBlock(Code) && Code != WSAECONNRESET)
			{
				OutError = ErrorText("accept", Code);
			}
			return FSocket();
		}
		u_long NonBlocking = 1;
		ioctlsocket(Accepted, FIONBIO, &NonBlocking);
		// accept has no option for this, so inheritance is switched off afterwards, to keep the
		// connection out of child processes.
		SetHandleInformation(reinterpret_cast<HANDLE>(Accepted), HANDLE_FLAG_INHERIT, 0);
		SetNoDelay(Accepted);
		return FSocket(intptr_t(Accepted));
	}

	// May send less than asked; the caller continues at Data + OutCount.
	EIoResult FSocket::Send(const uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError)
	{
		OutCount = 0;
		// Winsock takes the size as an int, so one call handles at most 1 MiB. Of 3 MiB, the first
		// call sends no more than 1,048,576 bytes, and OutCount says how many.
		const int Chunk = int(Size > 1u << 20 ? 1u << 20 : Size);
		const int Sent = send(SOCKET(Handle), reinterpret_cast<const char*>(Data), Chunk, 0);
		if (Sent > 0)
		{
			OutCount = size_t(Sent);
			return EIoResult::Done;
		}
		const int Code = WSAGetLastError();
		if (Sent == 0 || WouldBlock(Code))
		{
			return EIoResult::WouldBlock;
		}
		OutError = ErrorText("send", Code);
		return EIoResult::Failed;
	}

	EIoResult FSocket::Receive(uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError)
	{
		OutCount = 0;
		const int Chunk = int(Size > 1u << 20 ? 1u << 20 : Size);
		const int Received = recv(SOCKET(Handle), reinterpret_cast<char*>(Data), Chunk, 0);
		if (Received > 0)
		{
			OutCount = size_t(Received);
			return EIoResult::Done;
		}
		// The peer has shut down its sending side and everything it sent has been read.
		if (Received == 0)
		{
			return EIoResult::Closed;
		}
		const int Code = WSAGetLastError();
		if (WouldBlock(Code))
		{
			return EIoResult::WouldBlock;
		}
		OutError = ErrorText("recv", Code);
		return EIoResult::Failed;
	}

	// Mainly of use after listening on port 0. Returns 0 when the address cannot be read.
	uint16_t FSocket::LocalPort() const
	{
		sockaddr_in Address{};
		int Length = sizeof(Address);
		if (getsockname(SOCKET(Handle), reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
		{
			return 0;
		}
		return ntohs(Address.sin_port);
	}

	void FSocket::ShutdownSend()
	{
		// Only sending ends here; data from the peer can still be received until the socket is
		// closed.
		shutdown(SOCKET(Handle), SD_SEND);
	}

	// Windows can wait on sockets only, so the waker is a connected loopback pair: Signal writes a
	// byte into one end and the waiting thread watches the other.
	FWaker::FWaker()
	{
		std::string Error;
		// The listener is needed only to make the pair. It closes when the constructor ends, and
		// the connected ends stay open.
		FSocket Listener = FSocket::Listen(0, Error);
		if (!Listener.IsValid())
		{
			return;
		}
		FSocket Writer = FSocket::StartConnect(Listener.LocalPort(), Error);
		if (!Writer.IsValid())
		{
			return;
		}
		fd_set Readable;
		FD_ZERO(&Readable);
		FD_SET(SOCKET(Listener.NativeHandle()), &Readable);
		// The listener is non-blocking, so Accept would come back empty if it ran before the
		// connection arrived. The wait is limited to five seconds so that the constructor cannot
		// hang; on each early return the local sockets close themselves.
		timeval Limit{5, 0};
		if (select(0, &Readable, nullptr, nullptr, &Limit) != 1)
		{
			return;
		}
		FSocket Reader = Listener.Accept(Error);
		if (!Reader.IsValid())
		{
			return;
		}
		// Ownership of the two handles moves to this waker.
		ReadEnd = Reader.Release();
		WriteEnd = Writer.Release();
	}

	FWaker::~FWaker()
	{
		// Release took both handles away from their FSocket objects, so this is the only place
		// that closes them.
		if (ReadEnd != -1)
		{
			closesocket(SOCKET(ReadEnd));
		}
		if (WriteEnd != -1)
		{
			closesocket(SOCKET(WriteEnd));
		}
	}

	bool FWaker::IsValid() const
	{
		return ReadEnd != -1 && WriteEnd != -1;
	}

	void FWaker::Signal()
	{
		if (WriteEnd != -1)
		{
			// A full buffer already wakes the reader; nothing is lost when this send fails.
			const char Byte = 1;
			send(SOCKET(WriteEnd), &Byte, 1, 0);
		}
	}

	void FWaker::Drain()
	{
		char Bytes[64];
		// The read end is non-blocking, so the loop ends once it is empty. Many signals thus count
		// as one wake-up, and a signal sent after the last read wakes the next Wait.
		while (ReadEnd != -1 && recv(SOCKET(ReadEnd), Bytes, sizeof(Bytes), 0) > 0)
		{
		}
	}

	intptr_t FWaker::NativeHandle() const
	{
		return ReadEnd;
	}

	// Waits for the socket, the waker or the timeout. select overwrites the sets with what is
	// ready, so they are built anew on each call.
	FWaitResult Wait(FSocket* Socket, EWaitFor Events, FWaker* Waker, int TimeoutMs)
	{
		const bool bWantRead = Watches(Events, EWaitFor::Read);
		const bool bWantWrite = Watches(Events, EWaitFor::Write);
		fd_set Readable;
		fd_set Writable;
		fd_set Failed;
		FD_ZERO(&Readable);
		FD_ZERO(&Writable);
		FD_ZERO(&Failed);
		const bool bHasWaker = Waker && Waker->IsValid();
		if (bHasWaker)
		{
			FD_SET(SOCKET(Waker->NativeHandle()), &Readable);
		}
		const bool bHasSocket = Socket && Socket->IsValid();
		if (bHasSocket)
		{
			const SOCKET Handle = SOCKET(Socket->NativeHandle());
			if (bWantRead)
			{
				FD_SET(Handle, &Readable);
			}
			if (bWantWrite)
			{
				FD_SET(Handle, &Writable);
			}
			// Windows reports a failed non-blocking connect in this set and not as writable, so
			// the socket is always put in it.
			FD_SET(Handle, &Failed);
		}
		FWaitResult Result;
		// select fails at once on Windows when it has nothing to watch, so the time is slept away
		// instead. A negative timeout sleeps only 10 ms here, so the caller must be ready for an
		// early return with nothing set.
		if (Readable.fd_count == 0 && Writable.fd_count == 0)
		{
			Sleep(TimeoutMs < 0 ? 10 : DWORD(TimeoutMs));
			return Result;
		}
		// Splits the milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. For a
		// negative timeout Limit is not used, and the null pointer makes select wait without end.
		timeval Limit{TimeoutMs / 1000, (TimeoutMs % 1000) * 1000};
		const int Ready = select(0, &Readable, &Writable, &Failed, TimeoutMs < 0 ? nullptr : &Limit);
		if (Ready <= 0)
		{
			return Result;
		}
		Result.bWoken = bHasWaker && FD_ISSET(SOCKET(Waker->NativeHandle()), &Readable);
		if (bHasSocket)
		{
			const SOCKET Handle = SOCKET(Socket->NativeHandle());
			// A failure counts as ready in the wanted directions, so that the caller's next
			// operation on the socket meets the error and reports it.
			const bool bBroken = FD_ISSET(Handle, &Failed) != 0;
			Result.bReadable = bWantRead && (FD_ISSET(Handle, &Readable) || bBroken);
			Result.bWritable = bWantWrite && (FD_ISSET(Handle, &Writable) || bBroken);
		}
		return Result;
	}

	// Returns as soon as the process is created and does not wait for it. The child gets an empty
	// standard input and shares this process's output and error streams, where it has them.
	bool StartDetachedProcess(const std::string& Program, const std::vector<std::string>& Arguments,
							  std::string& OutError)
	{
		const std::wstring WideProgram = Wide(Program);
		std::wstring CommandLine;
		// The program comes first on the command line as well, because the child takes its first
		// argument to be its own name.
		AppendQuoted(CommandLine, WideProgram);
		for (const std::string& Argument : Arguments)
		{
			AppendQuoted(CommandLine, Wide(Argument));
		}
		// The TRUE makes the NUL handle inheritable, without which the child could not use it as
		// its input.
		SECURITY_ATTRIBUTES Inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
		HANDLE NullInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit,
									   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
		HANDLE Output = InheritableCopy(GetStdHandle(STD_OUTPUT_HANDLE));
		HANDLE Error = InheritableCopy(GetStdHandle(STD_ERROR_HANDLE));
		STARTUPINFOW Startup{};
		Startup.cb = sizeof(Startup);
		Startup.dwFlags = STARTF_USESTDHANDLES;
		Startup.hStdInput = NullInput == INVALID_HANDLE_VALUE ? nullptr : NullInput;
		Startup.hStdOutput = Output;
		Startup.hStdError = Error;
		PROCESS_INFORMATION Process{};
		// CreateProcessW may write into the command line, so it gets the string's own buffer.
		// Handle inheritance must be on for the three standard handles to reach the child. The new
		// process group keeps a Ctrl+C meant for this program from reaching it.
		const BOOL bStarted = CreateProcessW(WideProgram.c_str(), CommandLine.data(), nullptr, nullptr, TRUE,
											 CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &Startup, &Process);
		// Saved at once, since the CloseHandle calls below can change the last error. It means
		// something only when bStarted is false.
		const DWORD Code = GetLastError();
		// These are this process's own copies, which the child does not need once it has started
		// or failed to.
		for (HANDLE Handle : {Startup.hStdInput, Output, Error})
		{
			if (Handle)
			{
				CloseHandle(Handle);
			}
		}
		if (!bStarted)
		{
			OutError = ErrorText("CreateProcess", int(Code));
			return false;
		}
		// Closing these handles does not end the process; it only gives up the means to watch it.
		CloseHandle(Process.hThread);
		CloseHandle(Process.hProcess);
		return true;
	}

	std::vector<std::string> ProgramArguments(int Count, char** Values)
	{
		// The narrow arguments are in the ANSI code page; the wide command line has them all.
		int WideCount = 0;
		LPWSTR* Wides = CommandLineToArgvW(GetCommandLineW(), &WideCount);
		// If the wide command line cannot be split, the narrow arguments serve instead, again
		// without the program's name.
		if (!Wides)
		{
			return std::vector<std::string>(Values + (Count > 0 ? 1 : 0), Values + Count);
		}
		std::vector<std::string> Arguments;
		for (int I = 1; I < WideCount; ++I)
		{
			Arguments.push_back(Utf8(Wides[I]));
		}
		// The array and its strings are one allocation, so a single LocalFree releases them all.
		LocalFree(Wides);
		return Arguments;
	}

	namespace
	{
		struct FThreadStart
		{
			FThread::FBody Body;
			void* Context;
			// A counted reference to the module holding ThreadMain, which the thread gives back as
			// its last act.
			HMODULE Module;
		};

		DWORD WINAPI ThreadMain(LPVOID Parameter)
		{
			// Copied to the stack and freed first, because the thread never returns from this
			// function by the normal way.
			const FThreadStart Start = *static_cast<FThreadStart*>(Parameter);
			delete static_cast<FThreadStart*>(Parameter);
			Start.Body(Start.Context);
			// Drops the thread's reference without returning into the module, which this may unmap.
			FreeLibraryAndExitThread(Start.Module, 0);
		}
	} // namespace

	FThread::~FThread()
	{
		// Does not wait: the thread may outlive this object, so Context must stay valid until the
		// body ends.
		Abandon();
	}

	bool FThread::Start(FBody Body, void* Context, std::string& OutError)
	{
		// Taken here, before the thread exists, so that no release can come in between.
		HMODULE Module = nullptr;
		// Without the UNCHANGED_REFCOUNT flag this call adds a reference, so the code stays loaded
		// while the thread runs, even if the host unloads the library.
		if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThreadMain),
								&Module))
		{
			OutError = ErrorText("GetModuleHandleExW", int(GetLastError()));
			return false;
		}
		auto* Parameter = new FThreadStart{Body, Context, Module};
		const HANDLE Thread = CreateThread(nullptr, 0, &ThreadMain, Parameter, 0, nullptr);
		if (!Thread)
		{
			OutError = ErrorText("CreateThread", int(GetLastError()));
			delete Parameter;
			// No thread exists to give the reference back, so it is released here; otherwise the
			// module could never be unloaded.
			FreeLibrary(Module);
			return false;
		}
		Handle = reinterpret_cast<intptr_t>(Thread);
		bStarted = true;
		return true;
	}

	// Waits without limit until the thread has ended. Clearing the flag then keeps Abandon and the
	// destructor from closing the handle again.
	void FThread::Join()
	{
		if (bStarted)
		{
			WaitForSingleObject(reinterpret_cast<HANDLE>(Handle), INFINITE);
			CloseHandle(reinterpret_cast<HANDLE>(Handle));
			bStarted = false;
		}
	}

	void FThread::Abandon()
	{
		if (bStarted)
		{
			// Closing the handle does not stop the thread; it runs on and can no longer be joined.
			CloseHandle(reinterpret_cast<HANDLE>(Handle));
			bStarted = false;
		}
	}

	uint64_t CurrentThreadId()
	{
		return GetCurrentThreadId();
	}

	std::string ThisModulePath()
	{
		HMODULE Module = nullptr;
		// Finds the module by an address within it, so a DLL gets its own path and not that of the
		// host program. UNCHANGED_REFCOUNT means there is no reference to release.
		if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
								reinterpret_cast<LPCWSTR>(&ThisModulePath), &Module))
		{
			return std::string();
		}
		// Sized for long paths, well past the classic MAX_PATH of 260. On failure Length is 0 and
		// the result is an empty string.
		std::wstring Path(32768, L'\0');
		const DWORD Length = GetModuleFileNameW(Module, Path.data(), DWORD(Path.size()));
		Path.resize(Length);
		return Utf8(Path);
	}

	std::string ExecutablePath()
	{
		std::wstring Path(32768, L'\0');
		// A null module stands for the executable that started the process, even when this code
		// runs in a DLL.
		const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
		Path.resize(Length);
		return Utf8(Path);
	}

	const char* ControllerFileName()
	{
		return "KestovanEditor.exe";
	}

	bool FileExists(const std::string& Path)
	{
		const DWORD Attributes = GetFileAttributesW(Wide(Path).c_str());
		// Anything that exists and is not a directory counts as a file.
		return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
	}

	std::optional<std::string> GetEnvironment(const char* Name)
	{
		const std::wstring WideName = Wide(Name);
		// This first call only measures, and its size includes the null terminator, while the
		// second returns the length without it: for "abc" 4, then 3. A variable set to an empty
		// text gives 1, then 0, and so an empty string rather than nullopt.
		const DWORD Size = GetEnvironmentVariableW(WideName.c_str(), nullptr, 0);
		if (Size == 0)
		{
			return std::nullopt;
		}
		std::wstring Value(Size, L'\0');
		const DWORD Length = GetEnvironmentVariableW(WideName.c_str(), Value.data(), Size);
		Value.resize(Length);
		return Utf8(Value);
	}

	ptrdiff_t ReadStandardInput(char* Data, size_t Size)
	{
		HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
		// A program without a console or redirected input may have no such handle; that counts as
		// the end of input.
		if (!Input || Input == INVALID_HANDLE_VALUE)
		{
			return 0;
		}
		DWORD Read = 0;
		// One call reads at most 65536 bytes, so the size always fits a DWORD; the caller reads
		// again until it gets 0.
		if (!ReadFile(Input, Data, DWORD(Size > 65536 ? 65536 : Size), &Read, nullptr))
		{
			const DWORD Code = GetLastError();
			// A closed pipe or an unusable handle is the end of the input.
			return (Code == ERROR_BROKEN_PIPE || Code == ERROR_INVALID_HANDLE) ? 0 : -1;
		}
		return ptrdiff_t(Read);
	}

	bool ReadWholeFile(const std::string& Path, size_t MaxBytes, std::string& OutData, std::string& OutError)
	{
		// The sharing flags let the file be opened while another program has it open for reading
		// or writing.
		HANDLE File = CreateFileW(Wide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
								  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
		if (File == INVALID_HANDLE_VALUE)
		{
			OutError = ErrorText(Path.c_str(), int(GetLastError()));
			return false;
		}
		OutData.clear();
		char Buffer[65536];
		// Errors inside the loop break out instead of returning, so that the one CloseHandle below
		// serves every outcome.
		bool bOk = true;
		for (;;)
		{
			DWORD Read = 0;
			if (!ReadFile(File, Buffer, sizeof(Buffer), &Read, nullptr))
			{
				OutError = ErrorText(Path.c_str(), int(GetLastError()));
				bOk = false;
				break;
			}
			if (Read == 0)
			{
				break;
			}
			// Tested before the append, so OutData stays within MaxBytes. With a limit of 100, a
			// file of 100 bytes passes and one of 101 is refused.
			if (OutData.size() + Read > MaxBytes)
			{
				OutError = Path + ": larger than " + std::to_string(MaxBytes) + " bytes";
				bOk = false;
				break;
			}
			OutData.append(Buffer, Read);
		}
		CloseHandle(File);
		return bOk;
	}
} // namespace Kestovan::Platform
