/*
 * Runs the controller's side of the connection on one thread. Once Open has succeeded, Serve loops
 * over the exit rule, the wait for a plug-in and the pumping of the open connection, whose frames
 * come back through Handle. Handle insists on a hello first, records the frames it accepts and
 * mirrors subscriptions into the shared table, where the move thread sees them. The other way,
 * TakeOutgoing passes queued bytes to the connection. The b flags of FServer belong to this
 * thread; the shared table, queue and flags are touched under the shared mutex.
 */
#include "Server.h"

#include "Log.h"
#include "Protocol.h"
#include "Record.h"

#include <cstdio>
#include <filesystem>

namespace Kestovan::Editor
{
	namespace
	{
		constexpr int GoodbyeSendMs = 1000;
		constexpr int GoodbyeCloseMs = 500;

		// Gives the table key of a subscription frame, with bOutKeep telling whether to add or
		// remove it. The kind is part of the key, so a box and a camera may have the same id.
		// Other frames give no key.
		std::optional<FShared::FKey> SubscriptionKey(const FFrame& Frame, bool& bOutKeep)
		{
			bOutKeep = true;
			switch (Frame.Type)
			{
				case EFrameType::SubscribeBox:
					return FShared::FKey(EExpectKind::Box, Frame.Text1);
				case EFrameType::SubscribeCamera:
					return FShared::FKey(EExpectKind::Camera, Frame.Text1);
				case EFrameType::SubscribeModel:
					return FShared::FKey(EExpectKind::Model, Frame.Text1);
				default:
					break;
			}
			bOutKeep = false;
			switch (Frame.Type)
			{
				case EFrameType::UnsubscribeBox:
					return FShared::FKey(EExpectKind::Box, Frame.Text1);
				case EFrameType::UnsubscribeCamera:
					return FShared::FKey(EExpectKind::Camera, Frame.Text1);
				case EFrameType::UnsubscribeModel:
					return FShared::FKey(EExpectKind::Model, Frame.Text1);
				default:
					return std::nullopt;
			}
		}
	} // namespace

	bool FServer::Open()
	{
		std::string Error;
		Listener = Platform::FSocket::Listen(Options.Port, Error);
		if (!Listener.IsValid())
		{
			Log::Info("cannot listen on 127.0.0.1:" + std::to_string(Options.Port) + ": " + Error);
			return false;
		}
		if (!Options.RecordPath.empty())
		{
			// u8path reads the path as UTF-8 whatever the system's code page, and binary mode
			// keeps each line break a single byte on Windows. An earlier record at the same path
			// is emptied.
			Record.open(std::filesystem::u8path(Options.RecordPath), std::ios::binary | std::ios::trunc);
			if (!Record)
			{
				Log::Info("cannot write the record " + Options.RecordPath);
				return false;
			}
		}
		Log::Info("listening on 127.0.0.1:" + std::to_string(Options.Port) +
				  (Options.PluginName.empty() ? std::string() : " for the plug-in " + Options.PluginName));
		return true;
	}

	int FServer::Serve()
	{
		const FFrameConnection::FHandler Handler = [this](const FFrameView& Frame, FConnectionEnd& OutEnd)
		{ return Handle(Frame.ToFrame(), OutEnd); };
		for (;;)
		{
			if (const std::optional<int> Code = ExitDue())
			{
				// What the moves queued before the exit (a `quit` after them) still leaves first.
				TakeOutgoing(true);
				Finish();
				return *Code;
			}
			// The listener is watched only while no connection is open, so a second plug-in is not
			// accepted until the first has been dropped.
			if (!Connection.IsOpen())
			{
				const Platform::FWaitResult Ready =
					Platform::Wait(&Listener, Platform::EWaitFor::Read, &Shared.Waker, -1);
				if (Ready.bWoken)
				{
					// Drained before the queue is read, so that a signal for bytes queued after
					// this point still ends the next wait.
					Shared.Waker.Drain();
					TakeOutgoing();
				}
				if (Ready.bReadable)
				{
					AcceptPlugin();
				}
				continue;
			}
			bool bWoken = false;
			const std::optional<FConnectionEnd> End = Connection.Pump(&Shared.Waker, -1, Handler, bWoken);
			if (End)
			{
				LogEnd(*End);
				DropPlugin();
				continue;
			}
			// bOutgoingLeft asks for another try without a new signal, since room appears as the
			// connection sends and not when the move thread acts.
			if (bWoken || bOutgoingLeft)
			{
				TakeOutgoing();
			}
		}
	}

	// The order decides which code wins: a requested exit comes before a failed record, and
	// finished moves count last. Finished moves alone do not end the program: if no plug-in has
	// come yet, or the last one was lost without a goodbye, the server goes on waiting for one.
	std::optional<int> FServer::ExitDue()
	{
		std::lock_guard<std::mutex> Lock(Shared.Mutex);
		if (Shared.bExitRequested)
		{
			return Shared.ExitCode;
		}
		if (bRecordFailed)
		{
			return ExitFailure;
		}
		// The moves have all been played and the last plug-in has said goodbye.
		if (Shared.bMovesDone && bLastSaidGoodbye && !Connection.IsOpen())
		{
			return ExitSuccess;
		}
		return std::nullopt;
	}

	void FServer::TakeOutgoing(bool bAll)
	{
		{
			std::lock_guard<std::mutex> Lock(Shared.Mutex);
			bOutgoingLeft = false;
			if (Shared.Outgoing.empty())
			{
				return;
			}
			// Without a connection, or before its hello is accepted, the queued bytes are dropped
			// below and not saved for the next plug-in.
			if (Connection.IsOpen() && Shared.bPluginAccepted)
			{
				// The limit looks at what already waits, not at what would be added, so a batch is
				// taken whole or not at all: with 1048575 bytes unsent it still goes in, with
				// 1048576 it stays.
				if (!bAll && Connection.UnsentBytes() >= MaxOutgoingBytes)
				{
					bOutgoingLeft = true;
					return;
				}
				Connection.Queue(Shared.Outgoing);
			}
			Shared.Outgoing.clear();
		}
		// The move thread may wait for the room.
		Shared.Changed.notify_all();
	}

	void FServer::AcceptPlugin()
	{
		std::string Error;
		Platform::FSocket Accepted = Listener.Accept(Error);
		if (!Accepted.IsValid())
		{
			if (!Error.empty())
			{
				Log::Info(Error);
			}
			return;
		}
		Connection = FFrameConnection(std::move(Accepted));
		// These two flags describe one connection and start afresh with it. bLastSaidGoodbye
		// outlives the connection, because ExitDue asks about it once none is open.
		bHello = false;
		bSaidGoodbye = false;
		Log::Debug("a plug-in connected; waiting for its hello");
	}

	void FServer::LogEnd(const FConnectionEnd& End)
	{
		switch (End.Kind)
		{
			case EConnectionEnd::Closed:
				if (bHello)
				{
					Log::Info("connection lost: the plug-in closed the connection without goodbye");
				}
				else
				{
					Log::Debug("a connection closed before its hello");
				}
				break;
			case EConnectionEnd::ClosedInsideFrame:
				Log::Info("protocol error: the plug-in closed the connection inside a frame; closing the connection");
				break;
			case EConnectionEnd::Failed:
				Log::Info("connection lost: " + End.Reason);
				break;
			case EConnectionEnd::BadFrame:
				Log::Info("protocol error: " + End.Reason + "; closing the connection");
				break;
			case EConnectionEnd::StoppedReading:
				Log::Info("connection lost: the plug-in stopped reading");
				break;
			case EConnectionEnd::TimedOut:
				break;
			// Handle supplied the reason. It is empty for a goodbye before the hello, which Handle
			// has already logged.
			case EConnectionEnd::Handler:
				if (!End.Reason.empty())
				{
					Log::Info(End.Reason);
				}
				break;
		}
	}

	// Ends the plug-in's connection. The table goes with it (a plug-in sends every subscription again
	// when it comes back), and so do the moves meant for it.
	void FServer::DropPlugin()
	{
		Connection.Close();
		// A connection that never said hello does not count as a plug-in, so it leaves the last
		// real one's outcome alone, even if it said goodbye.
		if (bHello)
		{
			bLastSaidGoodbye = bSaidGoodbye;
		}
		{
			std::lock_guard<std::mutex> Lock(Shared.Mutex);
			Shared.bPluginAccepted = false;
			Shared.Table.clear();
			Shared.Outgoing.clear();
		}
		Shared.Changed.notify_all();
	}

	EFrameVerdict FServer::Handle(const FFrame& Frame, FConnectionEnd& OutEnd)
	{
		// Ends the connection with a reason that LogEnd prints later.
		auto Violation = [&](const std::string& Reason)
		{
			OutEnd.Reason = "protocol error: " + Reason + "; closing the connection";
			return EFrameVerdict::End;
		};
		switch (Frame.Type)
		{
			case EFrameType::Hello:
			{
				if (bHello)
				{
					return Violation("a second hello");
				}
				if (Frame.Version != ProtocolVersion)
				{
					return Violation("the plug-in speaks protocol version " + std::to_string(Frame.Version) + ", not " +
									 std::to_string(ProtocolVersion));
				}
				bHello = true;
				WriteRecord(Frame);
				// The welcome is queued before bPluginAccepted is set. TakeOutgoing passes no move
				// on until that flag is true, so the welcome goes ahead of every move.
				std::vector<uint8_t> Welcome;
				EncodeWelcome(Welcome);
				Connection.Queue(Welcome);
				{
					std::lock_guard<std::mutex> Lock(Shared.Mutex);
					Shared.bPluginAccepted = true;
				}
				Log::Info("plug-in connected: section " + JsonString(Frame.Text1) + ", project " +
						  JsonString(Frame.Text2));
				return EFrameVerdict::Continue;
			}
			case EFrameType::Goodbye:
				if (!bHello)
				{
					Log::Debug("a connection said goodbye before its hello");
				}
				else
				{
					WriteRecord(Frame);
					OutEnd.Reason = "the plug-in said goodbye";
				}
				bSaidGoodbye = true;
				return EFrameVerdict::End;
			case EFrameType::SubscribeBox:
			case EFrameType::SubscribeCamera:
			case EFrameType::SubscribeModel:
			case EFrameType::UnsubscribeBox:
			case EFrameType::UnsubscribeCamera:
			case EFrameType::UnsubscribeModel:
				if (!bHello)
				{
					return Violation(std::string("a ") + FrameTypeName(Frame.Type) + " frame before the hello");
				}
				WriteRecord(Frame);
				UpdateTable(Frame);
				// After a failed write, ExitDue turns bRecordFailed into ExitFailure at the next
				// turn of Serve's loop.
				return bRecordFailed ? EFrameVerdict::Pause : EFrameVerdict::Continue;
			default:
				return Violation(std::string("a ") + FrameTypeName(Frame.Type) +
								 " frame, which only the controller sends");
		}
	}

	void FServer::UpdateTable(const FFrame& Frame)
	{
		bool bKeep = false;
		const std::optional<FShared::FKey> Key = SubscriptionKey(Frame, bKeep);
		if (!Key)
		{
			return;
		}
		{
			std::lock_guard<std::mutex> Lock(Shared.Mutex);
			if (bKeep)
			{
				Shared.Table.insert(*Key);
				Shared.ArrivedSinceLastMove.insert(*Key);
			}
			else
			{
				// Only the table forgets the key; the arrival stays for an expect that has yet to
				// look.
				Shared.Table.erase(*Key);
			}
		}
		Shared.Changed.notify_all();
	}

	// Writes each line to standard output and, if a path was given, to the file. Flushing after
	// each line lets a reader follow along and brings a write error to light at the frame that
	// caused it.
	void FServer::WriteRecord(const FFrame& Frame)
	{
		const std::string Line = RecordLine(Frame) + "\n";
		std::fwrite(Line.data(), 1, Line.size(), stdout);
		std::fflush(stdout);
		if (Record.is_open())
		{
			Record << Line;
			Record.flush();
			if (!Record)
			{
				Log::Info("cannot write the record " + Options.RecordPath);
				bRecordFailed = true;
			}
		}
	}

	// Says goodbye to a connected plug-in before the program exits.
	void FServer::Finish()
	{
		if (!Connection.IsOpen())
		{
			return;
		}
		// Serve has already called TakeOutgoing(true), so the goodbye lines up behind the last
		// moves.
		if (bHello)
		{
			std::vector<uint8_t> Goodbye;
			EncodeGoodbye(Goodbye);
			Connection.Queue(Goodbye);
		}
		std::string Error;
		if (!Connection.Drain(GoodbyeSendMs, true, GoodbyeCloseMs, Error) && Error != "timed out")
		{
			Log::Info("connection lost: " + Error);
		}
		Connection.Close();
	}
} // namespace Kestovan::Editor
