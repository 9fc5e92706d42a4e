// A scripted peer for the tests: either side of a connection (a fake controller that accepts, or a
// fake plug-in that connects), run over the socket core's frame connection, so that the tests read
// and send frames the way the library and the controller do. Every wait is bounded.
#pragma once

#include "FrameConnection.h"

#include <chrono>
#include <deque>

namespace KestovanSocketFixtures
{
	class FScriptedPeer
	{
	public:
		// A fake controller listening on Port.
		static FScriptedPeer Listening(uint16_t Port);
		// A fake plug-in connected to Port (IsOpen() false when it could not connect).
		static FScriptedPeer Connected(uint16_t Port, std::chrono::milliseconds Bound = std::chrono::seconds(30));

		bool IsListening() const { return Listener.IsValid(); }
		bool IsOpen() const { return Connection.IsOpen(); }
		// Takes the next connection on the listener.
		bool Accept(std::chrono::milliseconds Bound = std::chrono::seconds(30));
		// Sends Bytes whole.
		bool Send(const std::vector<uint8_t>& Bytes, std::chrono::milliseconds Bound = std::chrono::seconds(30));
		bool ReadFrame(Kestovan::FFrame& Out, std::chrono::milliseconds Bound = std::chrono::seconds(30));
		// True once the other side has closed its end (what it sent meanwhile is discarded).
		bool WaitClosed(std::chrono::milliseconds Bound = std::chrono::seconds(30));
		// Ends the sending direction only, so the other side reads the end of the stream after what
		// was sent, never a reset for bytes this side left unread.
		void HalfClose() { Connection.NativeSocket().ShutdownSend(); }
		void Close() { Connection.Close(); }

	private:
		Kestovan::Platform::FSocket Listener;
		Kestovan::FFrameConnection Connection;
		std::deque<Kestovan::FFrame> Frames;
	};
} // namespace KestovanSocketFixtures
