// Blocking TCP sockets on 127.0.0.1 for the benchmarks' own peers, and a frame reader for their
// handshakes. This header includes no system socket header, so a source file may include the
// socket library's public header (whose `connect` has the C library's name) beside it.
#pragma once

#include "Wire.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KestovanBench
{
	class FSocket
	{
	public:
		FSocket() = default;
		~FSocket() { Close(); }
		FSocket(FSocket&& Other) noexcept : Fd(Other.Fd) { Other.Fd = -1; }
		FSocket& operator=(FSocket&& Other) noexcept;
		FSocket(const FSocket&) = delete;
		FSocket& operator=(const FSocket&) = delete;

		// Listens on 127.0.0.1 at a port the system picks (OutPort).
		static FSocket Listen(uint16_t& OutPort, std::string& OutError);
		// Connects to 127.0.0.1:Port, trying again every few milliseconds until Patience has passed
		// (a controller listens only after it has read its script).
		static FSocket Connect(uint16_t Port, std::chrono::milliseconds Patience, std::string& OutError);

		// The next connection, or an invalid socket after Patience.
		FSocket Accept(std::chrono::milliseconds Patience, std::string& OutError) const;
		bool SendAll(const void* Data, size_t Bytes, std::string& OutError) const;
		bool SendAll(const std::vector<uint8_t>& Bytes, std::string& OutError) const
		{
			return SendAll(Bytes.data(), Bytes.size(), OutError);
		}
		// Blocks for at least one byte; 0 when the peer has closed, -1 on an error (OutError).
		ptrdiff_t Receive(void* Buffer, size_t Room, std::string& OutError) const;
		// The same as the library reads: waits in poll until bytes are there, then takes what is there
		// without blocking in recv. The measured readers read so, so that they pay per read what the
		// library pays: a reader that sleeps inside recv has the kernel do more of the stream's work
		// on its thread, and reads the same bytes more slowly.
		ptrdiff_t ReceiveWhenReadable(void* Buffer, size_t Room, std::string& OutError) const;
		// True when something can be read within Patience.
		bool WaitReadable(std::chrono::milliseconds Patience) const;
		void ShutdownSend() const;
		void Close();
		bool IsValid() const { return Fd >= 0; }

	private:
		explicit FSocket(int InFd) : Fd(InFd) {}
		int Fd = -1;
	};

	// Reads whole frames from a socket, one at a time, for handshakes and subscriptions (not for
	// the measured streams, which have readers of their own).
	class FFrameInput
	{
	public:
		explicit FFrameInput(const FSocket& InSocket) : Socket(InSocket) {}
		// The next frame (valid until the next call), waiting at most Patience for each read.
		// False at the end of the stream, on a broken frame or when Patience ran out (OutError).
		bool Next(FFrameView& OutFrame, std::chrono::milliseconds Patience, std::string& OutError);

	private:
		const FSocket& Socket;
		std::vector<uint8_t> Buffer = std::vector<uint8_t>(64 * 1024);
		size_t Start = 0;
		size_t Filled = 0;
	};

	// The client's side of the handshake: sends hello and waits for the welcome.
	bool SayHello(const FSocket& Socket, FFrameInput& Input, std::string& OutError);
	// Sends goodbye, half-closes and reads until the peer closes (at most Patience).
	void SayGoodbyeAndDrain(FSocket& Socket, std::chrono::milliseconds Patience);
} // namespace KestovanBench
