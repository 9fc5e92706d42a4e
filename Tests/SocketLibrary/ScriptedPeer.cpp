/*
 * Plays one end of a socket connection for the tests, either listening or connecting, with its
 * traffic passing through a frame connection. A listening peer needs a successful Accept before
 * there is a connection to send on or read from. ReadFrame queues the frames that arrive and hands
 * them out in order, while WaitClosed throws them away. Accept, ReadFrame and WaitClosed wait in
 * steps of 50 ms until their deadline passes.
 */
#include "ScriptedPeer.h"

namespace KestovanSocketFixtures
{
	using namespace Kestovan;
	using FClock = std::chrono::steady_clock;

	FScriptedPeer FScriptedPeer::Listening(uint16_t Port)
	{
		FScriptedPeer Peer;
		std::string Error;
		Peer.Listener = Platform::FSocket::Listen(Port, Error);
		return Peer;
	}

	FScriptedPeer FScriptedPeer::Connected(uint16_t Port, std::chrono::milliseconds Bound)
	{
		FScriptedPeer Peer;
		std::string Error;
		Platform::FSocket Socket = Platform::FSocket::StartConnect(Port, Error);
		if (Socket.IsValid() &&
			Platform::Wait(&Socket, Platform::EWaitFor::Write, nullptr, int(Bound.count())).bWritable &&
			Socket.FinishConnect(Error))
		{
			Peer.Connection = FFrameConnection(std::move(Socket));
		}
		return Peer;
	}

	bool FScriptedPeer::Accept(std::chrono::milliseconds Bound)
	{
		// Frames left from an earlier connection must not be read as if they came from the new
		// one.
		Frames.clear();
		const auto Deadline = FClock::now() + Bound;
		while (FClock::now() < Deadline)
		{
			if (Platform::Wait(&Listener, Platform::EWaitFor::Read, nullptr, 50).bReadable)
			{
				std::string Error;
				Platform::FSocket Socket = Listener.Accept(Error);
				// A readable listener can still yield no socket; the loop then tries again until
				// the deadline.
				if (Socket.IsValid())
				{
					Connection = FFrameConnection(std::move(Socket));
					return true;
				}
			}
		}
		return false;
	}

	bool FScriptedPeer::Send(const std::vector<uint8_t>& Bytes, std::chrono::milliseconds Bound)
	{
		Connection.Queue(Bytes);
		std::string Error;
		return Connection.Drain(int(Bound.count()), false, 0, Error);
	}

	bool FScriptedPeer::ReadFrame(FFrame& Out, std::chrono::milliseconds Bound)
	{
		const FFrameConnection::FHandler Keep = [this](const FFrameView& Frame, FConnectionEnd&)
		{
			// One pump may deliver several frames, so they are copied into the queue and later
			// calls take theirs from there, even after the connection has closed.
			Frames.push_back(Frame.ToFrame());
			return EFrameVerdict::Continue;
		};
		const auto Deadline = FClock::now() + Bound;
		while (Frames.empty() && Connection.IsOpen() && FClock::now() < Deadline)
		{
			bool bWoken = false;
			static_cast<void>(Connection.Pump(nullptr, 50, Keep, bWoken));
		}
		if (Frames.empty())
		{
			return false;
		}
		Out = Frames.front();
		Frames.pop_front();
		return true;
	}

	bool FScriptedPeer::WaitClosed(std::chrono::milliseconds Bound)
	{
		const FFrameConnection::FHandler Discard = [](const FFrameView&, FConnectionEnd&)
		{ return EFrameVerdict::Continue; };
		const auto Deadline = FClock::now() + Bound;
		while (FClock::now() < Deadline)
		{
			bool bWoken = false;
			if (const std::optional<FConnectionEnd> End = Connection.Pump(nullptr, 50, Discard, bWoken))
			{
				// A failed connection counts as closed too; any other kind of end gives false.
				return End->Kind == EConnectionEnd::Closed || End->Kind == EConnectionEnd::Failed;
			}
			if (!Connection.IsOpen())
			{
				return true;
			}
		}
		return false;
	}
} // namespace KestovanSocketFixtures
