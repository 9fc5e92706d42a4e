// One frame connection over a connected socket: its outbox, its reader, the bound on what may wait
// unsent, and the goodbye. The library's session, the controller's server and the tests' scripted
// peers all run their connection through it, so reading, sending, the limits and the goodbye exist
// once.
//
// Threads: a connection is used by one thread at a time (its owner's loop). Frames for it are queued
// by that thread; other threads hand theirs over through the owner (and wake it with a waker).
//
// The outbox is bounded: a peer that stops reading while bytes wait (more than MaxUnsentBytes
// waiting, or none taken for StallMs while some wait) ends the connection as StoppedReading, so
// neither side's memory grows with a peer that no longer reads.
#pragma once

#include "Platform.h"
#include "Protocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Kestovan
{
	// How a connection ended, for its owner to log in its own words.
	enum class EConnectionEnd
	{
		Closed,			   // the peer closed the stream between frames
		ClosedInsideFrame, // the peer closed the stream inside a frame
		Failed,			   // a system error (Reason)
		BadFrame,		   // the bytes are not a legal frame (Reason)
		StoppedReading,	   // the peer took nothing of what waits for too long, or too much waits
		TimedOut,		   // the owner's deadline passed (see Pump)
		Handler,		   // the frame handler ended it (Reason set by the handler)
	};

	struct FConnectionEnd
	{
		EConnectionEnd Kind = EConnectionEnd::Closed;
		std::string Reason;
	};

	// What a frame handler wants next.
	enum class EFrameVerdict
	{
		Continue, // go on reading
		Pause,	  // stop reading for this pump (the owner has something to do first)
		End,	  // end the connection; the handler filled the end
	};

	class FFrameConnection
	{
	public:
		// Bounds of the outbox: above this many unsent bytes, or with bytes waiting and none taken for
		// this long, the peer counts as no longer reading.
		static constexpr size_t MaxUnsentBytes = size_t(4) << 20;
		static constexpr int StallMs = 5000;

		// Frames are handed over decoded in place: a view is valid during the call only.
		using FHandler = std::function<EFrameVerdict(const FFrameView& Frame, FConnectionEnd& OutEnd)>;

		FFrameConnection() = default;
		explicit FFrameConnection(Platform::FSocket InSocket);

		bool IsOpen() const { return Socket.IsValid(); }
		Platform::FSocket& NativeSocket() { return Socket; }

		// Appends whole frames to the outbox.
		void Queue(const std::vector<uint8_t>& Frames);
		std::vector<uint8_t>& Outbox() { return Out; }
		size_t UnsentBytes() const { return Out.size() - Sent; }

		// Waits until the socket can move bytes, the waker is signalled or TimeoutMs passes (-1: no
		// limit; the stall bound shortens it while bytes wait), sends what it can, then reads and
		// hands each whole frame to Handler in order. bOutWoken says the waker was signalled (it is
		// drained). Returns the end when the connection is over (the socket is then closed), else
		// nothing. Deadline, when set, shortens the wait, and a pump that begins after it ends the
		// connection as TimedOut.
		//
		// Handler is any callable of FHandler's shape. It is called straight, not through a
		// std::function: a receiver whose frames come by the million per second pays no indirect call
		// for each, and its handler is inlined into the loop over a read's frames. A handler that can
		// also be called with an FUpdateView, returning an EUpdateVerdict, gets the stream's updates
		// that way, straight from the buffer (see FFrameReader::ForEachFrame).
		template <typename FOnFrame>
		std::optional<FConnectionEnd> Pump(Platform::FWaker* Waker, int TimeoutMs, const FOnFrame& Handler,
										   bool& bOutWoken,
										   std::optional<std::chrono::steady_clock::time_point> Deadline = {})
		{
			bool bReadable = false;
			if (std::optional<FConnectionEnd> Ended = WaitAndSend(Waker, TimeoutMs, bOutWoken, Deadline, bReadable))
			{
				return Ended;
			}
			if (bReadable)
			{
				if (std::optional<FConnectionEnd> Ended = ReadSome(Handler))
				{
					Close();
					return Ended;
				}
			}
			return std::nullopt;
		}

		// Sends what is queued (at most SendMs), then, when bHalfClose, ends the sending direction and
		// waits up to CloseMs for the peer to close before closing (closing with unread bytes would
		// reset the connection and lose what was sent). False when the bytes could not all go.
		bool Drain(int SendMs, bool bHalfClose, int CloseMs, std::string& OutError);

		void Close();

	private:
		// Reads per pump, so that queued frames leave even while frames stream in.
		static constexpr int ReadsPerPump = 64;

		// Pump's part before reading: judges the bounds and the deadline, waits, sends. Returns the
		// end (the socket closed) or nothing, with bOutReadable set when bytes may be read.
		std::optional<FConnectionEnd> WaitAndSend(Platform::FWaker* Waker, int TimeoutMs, bool& bOutWoken,
												  std::optional<std::chrono::steady_clock::time_point> Deadline,
												  bool& bOutReadable);
		std::optional<FConnectionEnd> SendSome();
		// One read: the end when the stream ended or failed, else nothing (Count bytes committed).
		std::optional<FConnectionEnd> ReceiveSome(size_t& OutCount);

		// Reads and hands over every whole frame of each read in one loop over the buffer. A function
		// of its own, so that the loop keeps its values in registers rather than its caller's.
		template <typename FOnFrame>
#if defined(__GNUC__)
		__attribute__((noinline))
#endif
		std::optional<FConnectionEnd>
		ReadSome(const FOnFrame& Handler)
		{
			FFrameView Frame;
			// Filled by a handler only when it ends the connection: made once, not once a frame.
			FConnectionEnd Ended{EConnectionEnd::Handler, {}};
			std::string Error;
			for (int Read = 0; Read < ReadsPerPump; ++Read)
			{
				size_t Count = 0;
				if (std::optional<FConnectionEnd> Stopped = ReceiveSome(Count))
				{
					return Stopped;
				}
				if (Count == 0)
				{
					return std::nullopt;
				}
				EFrameVerdict Verdict = EFrameVerdict::Continue;
				const auto OnFrame = [&](const FFrameView& Decoded)
				{
					Verdict = Handler(Decoded, Ended);
					return Verdict == EFrameVerdict::Continue;
				};
				EDecodeStatus Status = EDecodeStatus::NeedMore;
				if constexpr (std::is_invocable_r_v<EUpdateVerdict, const FOnFrame&, const FUpdateView&>)
				{
					Status = Reader.ForEachFrame(Frame, Error, OnFrame,
												 [&](const FUpdateView& Update)
												 {
													 const EUpdateVerdict Taken = Handler(Update);
													 if (Taken == EUpdateVerdict::Pause)
													 {
														 Verdict = EFrameVerdict::Pause;
													 }
													 return Taken;
												 });
				}
				else
				{
					Status = Reader.ForEachFrame(Frame, Error, OnFrame);
				}
				if (Status == EDecodeStatus::Error)
				{
					return FConnectionEnd{EConnectionEnd::BadFrame, Error};
				}
				if (Verdict == EFrameVerdict::End)
				{
					return Ended;
				}
				if (Verdict == EFrameVerdict::Pause)
				{
					return std::nullopt;
				}
			}
			return std::nullopt;
		}

		Platform::FSocket Socket;
		FFrameReader Reader;
		std::vector<uint8_t> Out;
		size_t Sent = 0;
		// When bytes last left (or began to wait): the stall bound counts from here.
		std::chrono::steady_clock::time_point LastProgress = std::chrono::steady_clock::now();
	};
} // namespace Kestovan
