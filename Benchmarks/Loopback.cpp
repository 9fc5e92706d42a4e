/*
 * Opens, accepts and reads IPv4 loopback connections, and builds on them a buffered frame reader
 * and the client's hello and goodbye. A peer either listens and accepts or connects; the client
 * then says hello, exchanges its traffic and ends with the goodbye, which closes the socket.
 * Failures come back as an invalid socket, false or -1, with the reason in OutError where the
 * method has one. Each open descriptor has one FSocket as its owner, and a move hands it over.
 */
#include "Loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace KestovanBench
{
	namespace
	{
		std::string SystemError(const char* What)
		{
			return std::string(What) + ": " + std::strerror(errno);
		}

		sockaddr_in Loopback(uint16_t Port)
		{
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(Port);
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			return Address;
		}

		// Turns off Nagle's delay, so small writes such as a hello or goodbye do not wait for
		// earlier data to be acknowledged.
		void NoDelay(int Fd)
		{
			const int On = 1;
			::setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &On, sizeof(On));
		}

		// poll takes an int, so a long Patience is cut to 1 << 30 ms, about 12 days, instead of
		// overflowing.
		int MillisecondsOf(std::chrono::milliseconds Patience)
		{
			return int(std::min<int64_t>(Patience.count(), 1 << 30));
		}
	} // namespace

	FSocket& FSocket::operator=(FSocket&& Other) noexcept
	{
		// Without this check, self-assignment would close the descriptor and leave the socket
		// invalid.
		if (this != &Other)
		{
			Close();
			Fd = Other.Fd;
			Other.Fd = -1;
		}
		return *this;
	}

	FSocket FSocket::Listen(uint16_t& OutPort, std::string& OutError)
	{
		FSocket Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
		if (!Socket.IsValid())
		{
			OutError = SystemError("socket");
			return {};
		}
		sockaddr_in Address = Loopback(0);
		socklen_t Length = sizeof(Address);
		if (::bind(Socket.Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 ||
			::listen(Socket.Fd, 4) != 0 ||
			::getsockname(Socket.Fd, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
		{
			OutError = SystemError("listen");
			return {};
		}
		// getsockname has replaced the 0 given to bind with the port the system picked.
		OutPort = ntohs(Address.sin_port);
		return Socket;
	}

	FSocket FSocket::Connect(uint16_t Port, std::chrono::milliseconds Patience, std::string& OutError)
	{
		const auto Until = std::chrono::steady_clock::now() + Patience;
		for (;;)
		{
			// A new socket for each try, because POSIX leaves a socket's state unspecified after a
			// failed connect.
			FSocket Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
			if (!Socket.IsValid())
			{
				OutError = SystemError("socket");
				return {};
			}
			const sockaddr_in Address = Loopback(Port);
			// The C library's connect: the socket library is loaded with local scope.
			if (::connect(Socket.Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0)
			{
				NoDelay(Socket.Fd);
				return Socket;
			}
			// Checked after the try, so even a Patience of zero makes one attempt.
			if (std::chrono::steady_clock::now() >= Until)
			{
				OutError = SystemError("connect");
				return {};
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
	}

	FSocket FSocket::Accept(std::chrono::milliseconds Patience, std::string& OutError) const
	{
		if (!WaitReadable(Patience))
		{
			OutError = "nobody connected in time";
			return {};
		}
		FSocket Client(::accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC));
		if (!Client.IsValid())
		{
			OutError = SystemError("accept");
			return {};
		}
		NoDelay(Client.Fd);
		return Client;
	}

	bool FSocket::SendAll(const void* Data, size_t Bytes, std::string& OutError) const
	{
		const auto* Next = static_cast<const uint8_t*>(Data);
		while (Bytes > 0)
		{
			// MSG_NOSIGNAL turns a closed peer into an EPIPE error; otherwise SIGPIPE would by
			// default end the process.
			const ssize_t Sent = ::send(Fd, Next, Bytes, MSG_NOSIGNAL);
			if (Sent < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				OutError = SystemError("send");
				return false;
			}
			Next += Sent;
			Bytes -= size_t(Sent);
		}
		return true;
	}

	ptrdiff_t FSocket::Receive(void* Buffer, size_t Room, std::string& OutError) const
	{
		for (;;)
		{
			const ssize_t Count = ::recv(Fd, Buffer, Room, 0);
			if (Count >= 0)
			{
				return Count;
			}
			if (errno != EINTR)
			{
				OutError = SystemError("recv");
				return -1;
			}
		}
	}

	ptrdiff_t FSocket::ReceiveWhenReadable(void* Buffer, size_t Room, std::string& OutError) const
	{
		for (;;)
		{
			pollfd Watched{Fd, POLLIN, 0};
			// An interrupted poll falls through too: MSG_DONTWAIT then gives EAGAIN if nothing is
			// there, and the loop polls again.
			if (::poll(&Watched, 1, -1) < 0 && errno != EINTR)
			{
				OutError = SystemError("poll");
				return -1;
			}
			const ssize_t Count = ::recv(Fd, Buffer, Room, MSG_DONTWAIT);
			if (Count >= 0)
			{
				return Count;
			}
			if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
			{
				OutError = SystemError("recv");
				return -1;
			}
		}
	}

	bool FSocket::WaitReadable(std::chrono::milliseconds Patience) const
	{
		pollfd Watched{Fd, POLLIN, 0};
		int Ready = 0;
		do
		{
			Ready = ::poll(&Watched, 1, MillisecondsOf(Patience));
		} while (Ready < 0 && errno == EINTR);
		return Ready > 0;
	}

	void FSocket::ShutdownSend() const
	{
		::shutdown(Fd, SHUT_WR);
	}

	void FSocket::Close()
	{
		if (Fd >= 0)
		{
			::close(Fd);
			// Lets the destructor run after an explicit Close without closing a number that may
			// belong to another descriptor by then.
			Fd = -1;
		}
	}

	bool FFrameInput::Next(FFrameView& OutFrame, std::chrono::milliseconds Patience, std::string& OutError)
	{
		for (;;)
		{
			switch (SplitFrame(Buffer.data() + Start, Filled - Start, OutFrame))
			{
				case ESplit::Frame:
					// The frame's bytes stay in place until a later call, which keeps OutFrame
					// usable.
					Start += OutFrame.TotalBytes;
					return true;
				case ESplit::Broken:
					OutError = "a broken frame";
					return false;
				case ESplit::NeedMore:
					break;
			}
			// Moves the unfinished frame to the front to make room: with Start 40 and Filled 100,
			// 60 bytes move and 65,476 are free. A frame has to fit in the buffer, which does not
			// grow.
			std::memmove(Buffer.data(), Buffer.data() + Start, Filled - Start);
			Filled -= Start;
			Start = 0;
			if (!Socket.WaitReadable(Patience))
			{
				OutError = "no frame in time";
				return false;
			}
			const ptrdiff_t Count = Socket.Receive(Buffer.data() + Filled, Buffer.size() - Filled, OutError);
			if (Count <= 0)
			{
				if (Count == 0)
				{
					OutError = "the peer closed the connection";
				}
				return false;
			}
			Filled += size_t(Count);
		}
	}

	bool SayHello(const FSocket& Socket, FFrameInput& Input, std::string& OutError)
	{
		std::vector<uint8_t> Hello;
		AppendHello(Hello, "BENCH", "bench");
		if (!Socket.SendAll(Hello, OutError))
		{
			return false;
		}
		FFrameView Frame;
		if (!Input.Next(Frame, std::chrono::seconds(20), OutError))
		{
			return false;
		}
		if (Frame.Type != EFrameType::Welcome)
		{
			OutError = "the answer to hello is not a welcome";
			return false;
		}
		return true;
	}

	void SayGoodbyeAndDrain(FSocket& Socket, std::chrono::milliseconds Patience)
	{
		std::vector<uint8_t> Goodbye;
		AppendGoodbye(Goodbye);
		std::string Ignored;
		Socket.SendAll(Goodbye, Ignored);
		Socket.ShutdownSend();
		const auto Until = std::chrono::steady_clock::now() + Patience;
		uint8_t Discard[16384];
		// Ends at the deadline, after 50 ms of silence or when the peer closes. Unread bytes at
		// Close could make TCP send a reset, which can cost the peer the goodbye.
		while (std::chrono::steady_clock::now() < Until && Socket.WaitReadable(std::chrono::milliseconds(50)))
		{
			if (Socket.Receive(Discard, sizeof(Discard), Ignored) <= 0)
			{
				break;
			}
		}
		Socket.Close();
	}
} // namespace KestovanBench
