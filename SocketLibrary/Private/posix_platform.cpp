// The platform layer on POSIX systems. This file does not define the library's export `connect`,
// so its call of connect() below reaches the C library's (the library is loaded with local scope
// and is never bound to its own exports).

#include "Platform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kestovan::Platform
{
	namespace
	{
		// The code is a parameter because it does not always come from errno: FinishConnect passes
		// the socket's own error and FThread::Start the value pthread_create returned.
		std::string ErrorText(const char* What, int Code)
		{
			return std::string(What) + ": " + std::strerror(Code);
		}

		// The flags are read first so that O_NONBLOCK is added to them and replaces none.
		// Close-on-exec keeps the descriptor out of programs started by StartDetachedProcess. On
		// false, errno still holds the reason for the caller's message.
		bool MakeNonBlocking(int Fd)
		{
			const int Flags = fcntl(Fd, F_GETFL, 0);
			return Flags >= 0 && fcntl(Fd, F_SETFL, Flags | O_NONBLOCK) == 0 && fcntl(Fd, F_SETFD, FD_CLOEXEC) == 0;
		}

		// Port and address go in network byte order. The fixed loopback address means a listener
		// is reachable from this machine only.
		sockaddr_in LoopbackAddress(uint16_t Port)
		{
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(Port);
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			return Address;
		}

		void SetNoDelay(int Fd)
		{
			// Small frames must leave at once.
			const int On = 1;
			setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &On, sizeof(On));
		}

		// Returns a descriptor the caller must close, or -1 with OutError set.
		int NewSocket(std::string& OutError)
		{
			const int Fd = ::socket(AF_INET, SOCK_STREAM, 0);
			if (Fd < 0)
			{
				OutError = ErrorText("socket", errno);
				return -1;
			}
			if (!MakeNonBlocking(Fd))
			{
				// The text is made before the close, which may overwrite errno.
				OutError = ErrorText("fcntl", errno);
				::close(Fd);
				return -1;
			}
			return Fd;
		}
	} // namespace

	// POSIX sockets need no start-up; the call exists so that shared code can make it on both
	// platforms.
	bool InitSockets()
	{
		return true;
	}

	FSocket::~FSocket()
	{
		Close();
	}

	// The source gives up its handle, so exactly one of the two objects closes it.
	FSocket::FSocket(FSocket&& Other) noexcept : Handle(Other.Handle)
	{
		Other.Handle = InvalidHandle;
	}

	FSocket& FSocket::operator=(FSocket&& Other) noexcept
	{
		if (this != &Other)
		{
			// The socket held so far is closed first, or its descriptor would leak. The self-check
			// above keeps a self-move from closing the handle it should keep.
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
			::close(int(Handle));
			// Resetting the handle makes a second Close do nothing. Otherwise it could close an
			// unrelated descriptor that was given the same number since.
			Handle = InvalidHandle;
		}
	}

	// Port 0 lets the system choose a free port, which LocalPort then reports. On failure the
	// result is an empty socket and OutError is set.
	FSocket FSocket::Listen(uint16_t Port, std::string& OutError)
	{
		const int Fd = NewSocket(OutError);
		if (Fd < 0)
		{
			return FSocket();
		}
		// Result owns the descriptor from here on, so the early returns below close it.
		FSocket Result(Fd);
		// A controller restarted on its port must not wait for the old connections' TIME_WAIT.
		const int On = 1;
		setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &On, sizeof(On));
		const sockaddr_in Address = LoopbackAddress(Port);
		if (::bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
		{
			OutError = ErrorText("bind", errno);
			return FSocket();
		}
		if (::listen(Fd, 16) != 0)
		{
			OutError = ErrorText("listen", errno);
			return FSocket();
		}
		return Result;
	}

	// Returns while the connection may still be in progress. The caller waits until the socket is
	// writable and then asks FinishConnect how it ended.
	FSocket FSocket::StartConnect(uint16_t Port, std::string& OutError)
	{
		const int Fd = NewSocket(OutError);
		if (Fd < 0)
		{
			return FSocket();
		}
		FSocket Result(Fd);
		SetNoDelay(Fd);
		const sockaddr_in Address = LoopbackAddress(Port);
		// A non-blocking connect normally fails with EINPROGRESS, which means it has started.
		if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0 && errno != EINPROGRESS)
		{
			OutError = ErrorText("connect", errno);
			return FSocket();
		}
		return Result;
	}

	// SO_ERROR holds the outcome of a connect that finished in the background. Reading it also
	// clears it, so a failure is reported once. It is 0 as well while the connect is still
	// running, so wait for writability first.
	bool FSocket::FinishConnect(std::string& OutError)
	{
		int Error = 0;
		socklen_t Length = sizeof(Error);
		if (getsockopt(int(Handle), SOL_SOCKET, SO_ERROR, &Error, &Length) != 0)
		{
			Error = errno;
		}
		if (Error != 0)
		{
			OutError = ErrorText("connect", Error);
			return false;
		}
		return true;
	}

	// An empty socket with an empty OutError means there is nothing to accept right now; with a
	// text in OutError the accept really failed. That is why OutError is cleared first.
	FSocket FSocket::Accept(std::string& OutError)
	{
		OutError.clear();
		const int Fd = ::accept(int(Handle), nullptr, nullptr);
		if (Fd < 0)
		{
			// ECONNABORTED means a client left before it was accepted, and the listener itself
			// still works.
			if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
			{
				OutError = ErrorText("accept", errno);
			}
			return FSocket();
		}
		// Linux does not pass the listener's O_NONBLOCK on to accepted sockets, so it is set here
		// again.
		if (!MakeNonBlocking(Fd))
		{
			OutError = ErrorText("fcntl", errno);
			::close(Fd);
			return FSocket();
		}
		SetNoDelay(Fd);
		return FSocket(Fd);
	}

	// Done may cover only part of the data: if OutCount is 300 of 1000 bytes, the caller must send
	// the other 700 later, starting at Data + 300.
	EIoResult FSocket::Send(const uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError)
	{
		OutCount = 0;
		// MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
		// SIGPIPE would by default end the whole host process.
		const ssize_t Sent = ::send(int(Handle), Data, Size, MSG_NOSIGNAL);
		if (Sent > 0)
		{
			OutCount = size_t(Sent);
			return EIoResult::Done;
		}
		if (Sent == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
		{
			return EIoResult::WouldBlock;
		}
		OutError = ErrorText("send", errno);
		return EIoResult::Failed;
	}

	EIoResult FSocket::Receive(uint8_t* Data, size_t Size, size_t& OutCount, std::string& OutError)
	{
		OutCount = 0;
		const ssize_t Received = ::recv(int(Handle), Data, Size, 0);
		if (Received > 0)
		{
			OutCount = size_t(Received);
			return EIoResult::Done;
		}
		// Zero bytes mean that the peer has finished sending. A request for zero bytes can return
		// the same, so Size must not be 0.
		if (Received == 0)
		{
			return EIoResult::Closed;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
		{
			return EIoResult::WouldBlock;
		}
		OutError = ErrorText("recv", errno);
		return EIoResult::Failed;
	}

	uint16_t FSocket::LocalPort() const
	{
		sockaddr_in Address{};
		socklen_t Length = sizeof(Address);
		if (getsockname(int(Handle), reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
		{
			return 0;
		}
		return ntohs(Address.sin_port);
	}

	// Closes the sending direction only: the peer reads what is left and then sees the end, while
	// this side can still receive.
	void FSocket::ShutdownSend()
	{
		::shutdown(int(Handle), SHUT_WR);
	}

	FWaker::FWaker()
	{
		int Ends[2];
		if (::pipe(Ends) == 0)
		{
			// Both ends must be non-blocking: Drain reads until the pipe is empty, and Signal must
			// not hang on a full one. The ends are stored only when both succeed, so the
			// destructor and IsValid need to test just one.
			if (MakeNonBlocking(Ends[0]) && MakeNonBlocking(Ends[1]))
			{
				ReadEnd = Ends[0];
				WriteEnd = Ends[1];
				return;
			}
			::close(Ends[0]);
			::close(Ends[1]);
		}
	}

	FWaker::~FWaker()
	{
		if (ReadEnd >= 0)
		{
			::close(int(ReadEnd));
			::close(int(WriteEnd));
		}
	}

	bool FWaker::IsValid() const
	{
		return ReadEnd >= 0;
	}

	void FWaker::Signal()
	{
		if (WriteEnd >= 0)
		{
			// A full pipe already wakes the reader; nothing is lost when this write fails.
			const char Byte = 1;
			[[maybe_unused]] const ssize_t Written = ::write(int(WriteEnd), &Byte, 1);
		}
	}

	void FWaker::Drain()
	{
		char Bytes[64];
		// Any number of signals collapses into one wake-up. With 100 bytes waiting, the reads take
		// 64 and 36, and the next fails with EAGAIN, which ends the loop.
		while (ReadEnd >= 0 && ::read(int(ReadEnd), Bytes, sizeof(Bytes)) > 0)
		{
		}
	}

	intptr_t FWaker::NativeHandle() const
	{
		return ReadEnd;
	}

	// Waits for the socket, the waker or the timeout, whichever comes first; a negative TimeoutMs
	// waits without limit. Socket and Waker may each be null.
	FWaitResult Wait(FSocket* Socket, EWaitFor Events, FWaker* Waker, int TimeoutMs)
	{
		const bool bWantRead = Watches(Events, EWaitFor::Read);
		const bool bWantWrite = Watches(Events, EWaitFor::Write);
		pollfd Fds[2]{};
		nfds_t Count = 0;
		// The waker's slot is always there (fd -1 is ignored by poll) so that the socket is slot 1.
		Fds[Count].fd = Waker ? int(Waker->NativeHandle()) : -1;
		Fds[Count].events = POLLIN;
		++Count;
		if (Socket && Socket->IsValid())
		{
			Fds[Count].fd = int(Socket->NativeHandle());
			Fds[Count].events = short((bWantRead ? POLLIN : 0) | (bWantWrite ? POLLOUT : 0));
			++Count;
		}
		FWaitResult Result;
		int Ready = 0;
		do
		{
			Ready = ::poll(Fds, Count, TimeoutMs);
		} while (Ready < 0 && errno == EINTR);
		// A timeout (0) and a failed poll (negative) both return the result with nothing set.
		if (Ready <= 0)
		{
			return Result;
		}
		Result.bWoken = (Fds[0].revents & POLLIN) != 0;
		if (Count > 1)
		{
			const short Events = Fds[1].revents;
			// poll reports these three conditions even when they were not asked for. They count as
			// ready in the directions the caller wants, so that its next Receive, Send or
			// FinishConnect runs and finds the error.
			const bool bBroken = (Events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
			Result.bReadable = bWantRead && ((Events & POLLIN) != 0 || bBroken);
			Result.bWritable = bWantWrite && ((Events & POLLOUT) != 0 || bBroken);
		}
		return Result;
	}

	// Forks twice and waits only for the short-lived middle process. True means that the second
	// fork worked; if the exec fails, the child ends with code 127, which is not seen here.
	bool StartDetachedProcess(const std::string& Program, const std::vector<std::string>& Arguments,
							  std::string& OutError)
	{
		// Everything the child needs is prepared before fork: between fork and exec it only makes
		// async-signal-safe calls, as a multi-threaded parent requires.
		std::vector<char*> Argv;
		// execv takes pointers to non-const char but leaves the strings alone. They belong to the
		// parameters, which outlive the fork.
		Argv.push_back(const_cast<char*>(Program.c_str()));
		for (const std::string& Argument : Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);
		// dup2 gives the child's descriptor 0 without the close-on-exec flag, so the copy survives
		// the exec while NullFd itself is closed.
		const int NullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
		if (NullFd < 0)
		{
			OutError = ErrorText("open /dev/null", errno);
			return false;
		}
		const pid_t Middle = ::fork();
		if (Middle < 0)
		{
			OutError = ErrorText("fork", errno);
			::close(NullFd);
			return false;
		}
		if (Middle == 0)
		{
			// The middle process exits at once, so the program is adopted and never a zombie of ours.
			::setsid();
			// The child is in the new session without being its leader, so it cannot pick up a
			// controlling terminal by accident.
			const pid_t Child = ::fork();
			if (Child == 0)
			{
				::dup2(NullFd, 0);
				::execv(Program.c_str(), Argv.data());
				::_exit(127);
			}
			::_exit(Child < 0 ? 1 : 0);
		}
		::close(NullFd);
		int Status = 0;
		while (::waitpid(Middle, &Status, 0) < 0 && errno == EINTR)
		{
		}
		if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			OutError = "could not start a process";
			return false;
		}
		return true;
	}

	namespace
	{
		// Allocated on the heap because FThread::Start may return before the new thread has read
		// it.
		struct FThreadStart
		{
			FThread::FBody Body;
			void* Context;
		};

		void* ThreadMain(void* Parameter)
		{
			// Copied and freed before the body runs, so the allocation does not live as long as
			// the thread.
			const FThreadStart Start = *static_cast<FThreadStart*>(Parameter);
			delete static_cast<FThreadStart*>(Parameter);
			Start.Body(Start.Context);
			return nullptr;
		}
	} // namespace

	FThread::~FThread()
	{
		// Destruction does not wait for the thread, so whatever Context points to must outlive the
		// body unless Join was called.
		Abandon();
	}

	bool FThread::Start(FBody Body, void* Context, std::string& OutError)
	{
		auto* Parameter = new FThreadStart{Body, Context};
		pthread_t Thread;
		const int Status = ::pthread_create(&Thread, nullptr, &ThreadMain, Parameter);
		// pthread_create returns its error and need not set errno. No thread took over Parameter,
		// so it is deleted here.
		if (Status != 0)
		{
			delete Parameter;
			OutError = ErrorText("pthread_create", Status);
			return false;
		}
		Handle = intptr_t(Thread);
		bStarted = true;
		return true;
	}

	void FThread::Join()
	{
		if (bStarted)
		{
			::pthread_join(pthread_t(Handle), nullptr);
			// A thread may be joined or detached only once; clearing the flag makes a later Join,
			// Abandon or destructor do nothing.
			bStarted = false;
		}
	}

	void FThread::Abandon()
	{
		if (bStarted)
		{
			::pthread_detach(pthread_t(Handle));
			bStarted = false;
		}
	}

	uint64_t CurrentThreadId()
	{
		return uint64_t(::pthread_self());
	}

	std::vector<std::string> ProgramArguments(int Count, char** Values)
	{
		// Skips the program's name. With a Count of 0 both ends of the range are equal and the
		// result is empty.
		return std::vector<std::string>(Values + (Count > 0 ? 1 : 0), Values + Count);
	}

	std::string ThisModulePath()
	{
		Dl_info Info{};
		// Looking up an address inside this code finds the module that contains it, be it a shared
		// library or the executable.
		if (dladdr(reinterpret_cast<void*>(&ThisModulePath), &Info) != 0 && Info.dli_fname)
		{
			char Resolved[PATH_MAX];
			if (::realpath(Info.dli_fname, Resolved))
			{
				return Resolved;
			}
			return Info.dli_fname;
		}
		return std::string();
	}

	std::string ExecutablePath()
	{
		char Buffer[PATH_MAX];
		// readlink adds no null byte, so the string is built from the returned length. Without a
		// /proc the result is empty.
		const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return std::string();
		}
		return std::string(Buffer, size_t(Length));
	}

	const char* ControllerFileName()
	{
		return "KestovanEditor";
	}

	bool FileExists(const std::string& Path)
	{
		struct stat Info
		{
		};
		// stat follows symbolic links, so a link to a regular file counts and a directory does
		// not.
		return ::stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
	}

	// A variable set to an empty text gives an empty string; only an unset one gives nullopt.
	std::optional<std::string> GetEnvironment(const char* Name)
	{
		if (const char* Value = std::getenv(Name))
		{
			return std::string(Value);
		}
		return std::nullopt;
	}

	ptrdiff_t ReadStandardInput(char* Data, size_t Size)
	{
		for (;;)
		{
			const ssize_t Read = ::read(0, Data, Size);
			if (Read >= 0)
			{
				return Read;
			}
			// A process started with its standard input closed is treated as having reached the
			// end of input.
			if (errno == EBADF)
			{
				return 0;
			}
			if (errno != EINTR)
			{
				return -1;
			}
		}
	}

	// When opening fails OutData is left untouched; after a later failure it holds the part read
	// so far.
	bool ReadWholeFile(const std::string& Path, size_t MaxBytes, std::string& OutData, std::string& OutError)
	{
		const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
		if (Fd < 0)
		{
			OutError = ErrorText(Path.c_str(), errno);
			return false;
		}
		OutData.clear();
		char Buffer[65536];
		for (;;)
		{
			const ssize_t Read = ::read(Fd, Buffer, sizeof(Buffer));
			if (Read < 0 && errno == EINTR)
			{
				continue;
			}
			if (Read < 0)
			{
				OutError = ErrorText(Path.c_str(), errno);
				::close(Fd);
				return false;
			}
			if (Read == 0)
			{
				break;
			}
			// Checked before appending, so OutData never grows past MaxBytes; a file of exactly
			// MaxBytes is accepted.
			if (OutData.size() + size_t(Read) > MaxBytes)
			{
				OutError = Path + ": larger than " + std::to_string(MaxBytes) + " bytes";
				::close(Fd);
				return false;
			}
			OutData.append(Buffer, size_t(Read));
		}
		::close(Fd);
		return true;
	}
} // namespace Kestovan::Platform
