#include "Controller.h"

#include "Log.h"
#include "Platform.h"
#include "Protocol.h"
#include "Record.h"
#include "Script.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace Kestovan::Editor
{
	namespace
	{
		constexpr size_t MaxScriptBytes = 64u * 1024u * 1024u;
		constexpr int GoodbyeSendMs = 1000;
		constexpr int GoodbyeCloseMs = 500;

		bool ParsePort(const std::string& Text, uint16_t& Out)
		{
			char* End = nullptr;
			const long Value = std::strtol(Text.c_str(), &End, 10);
			if (Text.empty() || *End != '\0' || Value < 1 || Value > 65535)
			{
				return false;
			}
			Out = uint16_t(Value);
			return true;
		}

		// What both threads share.
		struct FShared
		{
			std::mutex Mutex;
			std::condition_variable Changed;
			std::set<std::pair<EExpectKind, std::string>> Table;
			// How often each subscription has arrived, so that an expect also sees one that came and
			// went again before the waiting thread looked.
			std::map<std::pair<EExpectKind, std::string>, uint64_t> Arrivals;
			bool bPluginAccepted = false;
			std::vector<uint8_t> Outgoing;
			bool bMovesDone = false;
			bool bExitRequested = false;
			int ExitCode = ExitSuccess;
			Platform::FWaker Waker;

			void RequestExit(int Code)
			{
				{
					std::lock_guard<std::mutex> Lock(Mutex);
					if (!bExitRequested)
					{
						bExitRequested = true;
						ExitCode = Code;
					}
				}
				Waker.Signal();
			}
		};

		// Reads lines from the script file or from standard input.
		class FLineSource
		{
		public:
			explicit FLineSource(std::string InText) : Text(std::move(InText)), bFromFile(true) {}
			FLineSource() = default;

			// False at the end of the input (or when a line is too long: OutTooLong).
			bool Next(std::string& OutLine, bool& bOutTooLong)
			{
				bOutTooLong = false;
				for (;;)
				{
					const size_t Break = Text.find('\n', Start);
					if (Break != std::string::npos)
					{
						OutLine = Text.substr(Start, Break - Start);
						Start = Break + 1;
						return Finish(OutLine, bOutTooLong);
					}
					if (bFromFile || bEnded)
					{
						if (Start >= Text.size())
						{
							return false;
						}
						OutLine = Text.substr(Start);
						Start = Text.size();
						return Finish(OutLine, bOutTooLong);
					}
					if (Text.size() - Start > MaxLineBytes)
					{
						bOutTooLong = true;
						return false;
					}
					Text.erase(0, Start);
					Start = 0;
					char Buffer[4096];
					const ptrdiff_t Read = Platform::ReadStandardInput(Buffer, sizeof(Buffer));
					if (Read <= 0)
					{
						bEnded = true;
						continue;
					}
					Text.append(Buffer, size_t(Read));
				}
			}

		private:
			static bool Finish(std::string& Line, bool& bOutTooLong)
			{
				if (!Line.empty() && Line.back() == '\r')
				{
					Line.pop_back();
				}
				bOutTooLong = Line.size() > MaxLineBytes;
				return !bOutTooLong;
			}

			std::string Text;
			size_t Start = 0;
			bool bFromFile = false;
			bool bEnded = false;
		};

		const char* ExpectName(EExpectKind Kind)
		{
			switch (Kind)
			{
				case EExpectKind::Box:
					return "box";
				case EExpectKind::Camera:
					return "camera";
				case EExpectKind::Model:
					break;
			}
			return "model";
		}

		// The move thread: plays each move in turn; a bad line or a timed-out expect ends the program.
		void PlayMoves(FShared& Shared, FLineSource Source, std::string SourceName, double TimeoutSeconds)
		{
			std::string Line;
			bool bTooLong = false;
			size_t Number = 0;
			bool bDropReported = false;
			auto Fail = [&](const std::string& Problem)
			{
				Log::Info(SourceName + ":" + std::to_string(Number) + ": " + Problem);
				Shared.RequestExit(ExitFailure);
			};
			while (Source.Next(Line, bTooLong))
			{
				++Number;
				FMove Move;
				std::string Error;
				const EParseResult Parsed = ParseMove(Line, Move, Error);
				if (Parsed == EParseResult::Error)
				{
					return Fail(Error);
				}
				if (Parsed == EParseResult::Nothing)
				{
					continue;
				}
				switch (Move.Kind)
				{
					case EMoveKind::Camera:
					case EMoveKind::Model:
					{
						std::vector<uint8_t> Frame;
						if (Move.Kind == EMoveKind::Camera)
						{
							EncodeCameraUpdate(Frame, Move.Id, Move.Values);
						}
						else
						{
							std::array<float, 12> Values{};
							std::copy(Move.Values.begin(), Move.Values.begin() + 12, Values.begin());
							EncodeModelUpdate(Frame, Move.Id, Move.Visible, Values);
						}
						bool bSent = false;
						{
							std::lock_guard<std::mutex> Lock(Shared.Mutex);
							if (Shared.bPluginAccepted)
							{
								Shared.Outgoing.insert(Shared.Outgoing.end(), Frame.begin(), Frame.end());
								bSent = true;
							}
						}
						if (bSent)
						{
							bDropReported = false;
							Shared.Waker.Signal();
						}
						else if (!bDropReported)
						{
							// Once per stretch without a plug-in, not once per move.
							bDropReported = true;
							Log::Info(SourceName + ":" + std::to_string(Number) +
									  ": no plug-in is connected; moves are dropped until one is");
						}
						break;
					}
					case EMoveKind::Wait:
						std::this_thread::sleep_for(std::chrono::milliseconds(Move.Milliseconds));
						break;
					case EMoveKind::Expect:
					{
						std::unique_lock<std::mutex> Lock(Shared.Mutex);
						const auto Key = std::make_pair(Move.Expect, Move.Id);
						const uint64_t ArrivedBefore = Shared.Arrivals[Key];
						const bool bKept = Shared.Changed.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds),
																   [&] {
																	   return Shared.Table.count(Key) > 0 ||
																			  Shared.Arrivals[Key] != ArrivedBefore ||
																			  Shared.bExitRequested;
																   });
						if (!bKept)
						{
							Lock.unlock();
							return Fail(std::string("timed out waiting for ") + ExpectName(Move.Expect) + " \"" +
										Move.Id + "\"");
						}
						break;
					}
					case EMoveKind::Quit:
						Shared.RequestExit(ExitSuccess);
						return;
				}
			}
			if (bTooLong)
			{
				++Number;
				return Fail("the line is longer than " + std::to_string(MaxLineBytes) + " bytes");
			}
			{
				std::lock_guard<std::mutex> Lock(Shared.Mutex);
				Shared.bMovesDone = true;
			}
			Shared.Waker.Signal();
		}

		// The main thread's side: the listener, the one plug-in connection and the record.
		class FServer
		{
		public:
			FServer(const FOptions& InOptions, FShared& InShared) : Options(InOptions), Shared(InShared) {}

			bool Open()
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

			// Returns the exit code once the exit rule is met.
			int Serve()
			{
				for (;;)
				{
					if (const std::optional<int> Code = ExitDue())
					{
						Finish();
						return *Code;
					}
					Platform::FSocket* Watched = Client.IsValid() ? &Client : &Listener;
					const bool bWantWrite = Client.IsValid() && Sent < Out.size();
					const Platform::FWaitResult Ready = Platform::Wait(Watched, true, bWantWrite, &Shared.Waker, -1);
					if (Ready.bWoken)
					{
						Shared.Waker.Drain();
						TakeOutgoing();
					}
					if (!Client.IsValid())
					{
						if (Ready.bReadable)
						{
							AcceptPlugin();
						}
						continue;
					}
					if (Ready.bWritable && !SendSome())
					{
						continue;
					}
					if (Ready.bReadable)
					{
						ReadFrames();
					}
				}
			}

		private:
			std::optional<int> ExitDue()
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
				if (Shared.bMovesDone && bLastSaidGoodbye && !Client.IsValid())
				{
					return ExitSuccess;
				}
				return std::nullopt;
			}

			void TakeOutgoing()
			{
				std::lock_guard<std::mutex> Lock(Shared.Mutex);
				if (Client.IsValid() && bAccepted)
				{
					Out.insert(Out.end(), Shared.Outgoing.begin(), Shared.Outgoing.end());
				}
				Shared.Outgoing.clear();
			}

			void AcceptPlugin()
			{
				std::string Error;
				Client = Listener.Accept(Error);
				if (!Client.IsValid())
				{
					if (!Error.empty())
					{
						Log::Info(Error);
					}
					return;
				}
				Reader = FFrameReader();
				Out.clear();
				Sent = 0;
				bHello = false;
				bAccepted = false;
				Log::Debug("a plug-in connected; waiting for its hello");
			}

			// Ends the plug-in's connection. The table goes with it: a plug-in sends every
			// subscription again when it comes back.
			void DropPlugin(bool bSaidGoodbye)
			{
				Client.Close();
				Out.clear();
				Sent = 0;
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

			bool SendSome()
			{
				std::string Error;
				const ptrdiff_t Count = Client.Send(Out.data() + Sent, Out.size() - Sent, Error);
				if (Count < 0)
				{
					Log::Info("connection lost: " + Error);
					DropPlugin(false);
					return false;
				}
				Sent += size_t(Count);
				if (Sent == Out.size())
				{
					Out.clear();
					Sent = 0;
				}
				return true;
			}

			void Violation(const std::string& Reason)
			{
				Log::Info("protocol error: " + Reason + "; closing the connection");
				DropPlugin(false);
			}

			void ReadFrames()
			{
				for (int Reads = 0; Reads < 64 && Client.IsValid(); ++Reads)
				{
					size_t Room = 0;
					uint8_t* Space = Reader.WritableSpace(Room);
					std::string Error;
					const ptrdiff_t Count = Client.Receive(Space, Room, Error);
					if (Count == -2)
					{
						return;
					}
					if (Count < 0)
					{
						Log::Info("connection lost: " + Error);
						return DropPlugin(false);
					}
					if (Count == 0)
					{
						if (Reader.HasPartialFrame())
						{
							return Violation("the plug-in closed the connection inside a frame");
						}
						if (bHello)
						{
							Log::Info("connection lost: the plug-in closed the connection without goodbye");
						}
						else
						{
							Log::Debug("a connection closed before its hello");
						}
						return DropPlugin(false);
					}
					Reader.Commit(size_t(Count));
					for (;;)
					{
						FFrame Frame;
						const EDecodeStatus Status = Reader.Next(Frame, Error);
						if (Status == EDecodeStatus::NeedMore)
						{
							break;
						}
						if (Status == EDecodeStatus::Error)
						{
							return Violation(Error);
						}
						if (!Handle(Frame))
						{
							return;
						}
					}
				}
			}

			// False when the frame ended the connection.
			bool Handle(const FFrame& Frame)
			{
				switch (Frame.Type)
				{
					case EFrameType::Hello:
						if (bHello)
						{
							Violation("a second hello");
							return false;
						}
						if (Frame.Version != ProtocolVersion)
						{
							Violation("the plug-in speaks protocol version " + std::to_string(Frame.Version) +
									  ", not " + std::to_string(ProtocolVersion));
							return false;
						}
						bHello = true;
						WriteRecord(Frame);
						EncodeWelcome(Out);
						bAccepted = true;
						{
							std::lock_guard<std::mutex> Lock(Shared.Mutex);
							Shared.bPluginAccepted = true;
						}
						Log::Info("plug-in connected: section " + JsonString(Frame.Text1) + ", project " +
								  JsonString(Frame.Text2));
						return true;
					case EFrameType::Goodbye:
						if (!bHello)
						{
							Log::Debug("a connection said goodbye before its hello");
						}
						else
						{
							WriteRecord(Frame);
							Log::Info("the plug-in said goodbye");
						}
						DropPlugin(true);
						return false;
					case EFrameType::SubscribeBox:
					case EFrameType::SubscribeCamera:
					case EFrameType::SubscribeModel:
					case EFrameType::UnsubscribeBox:
					case EFrameType::UnsubscribeCamera:
					case EFrameType::UnsubscribeModel:
						if (!bHello)
						{
							Violation(std::string("a ") + FrameTypeName(Frame.Type) + " frame before the hello");
							return false;
						}
						WriteRecord(Frame);
						UpdateTable(Frame);
						return true;
					default:
						Violation(std::string("a ") + FrameTypeName(Frame.Type) +
								  " frame, which only the controller sends");
						return false;
				}
			}

			void UpdateTable(const FFrame& Frame)
			{
				EExpectKind Kind = EExpectKind::Box;
				bool bKeep = true;
				switch (Frame.Type)
				{
					case EFrameType::SubscribeCamera:
						Kind = EExpectKind::Camera;
						break;
					case EFrameType::SubscribeModel:
						Kind = EExpectKind::Model;
						break;
					case EFrameType::UnsubscribeBox:
						bKeep = false;
						break;
					case EFrameType::UnsubscribeCamera:
						Kind = EExpectKind::Camera;
						bKeep = false;
						break;
					case EFrameType::UnsubscribeModel:
						Kind = EExpectKind::Model;
						bKeep = false;
						break;
					default:
						break;
				}
				{
					std::lock_guard<std::mutex> Lock(Shared.Mutex);
					if (bKeep)
					{
						Shared.Table.insert({Kind, Frame.Text1});
						++Shared.Arrivals[{Kind, Frame.Text1}];
					}
					else
					{
						Shared.Table.erase({Kind, Frame.Text1});
					}
				}
				Shared.Changed.notify_all();
			}

			void WriteRecord(const FFrame& Frame)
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
			void Finish()
			{
				if (!Client.IsValid())
				{
					return;
				}
				if (bAccepted)
				{
					EncodeGoodbye(Out);
				}
				const auto SendBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(GoodbyeSendMs);
				while (Sent < Out.size() && std::chrono::steady_clock::now() < SendBy)
				{
					const Platform::FWaitResult Ready = Platform::Wait(&Client, false, true, nullptr, 50);
					if (Ready.bWritable && !SendSome())
					{
						return;
					}
				}
				Client.ShutdownSend();
				const auto CloseBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(GoodbyeCloseMs);
				uint8_t Discard[4096];
				while (std::chrono::steady_clock::now() < CloseBy)
				{
					const Platform::FWaitResult Ready = Platform::Wait(&Client, true, false, nullptr, 50);
					if (!Ready.bReadable)
					{
						continue;
					}
					std::string Error;
					const ptrdiff_t Count = Client.Receive(Discard, sizeof(Discard), Error);
					if (Count == 0 || Count == -1)
					{
						break;
					}
				}
				Client.Close();
			}

			const FOptions& Options;
			FShared& Shared;
			Platform::FSocket Listener;
			Platform::FSocket Client;
			FFrameReader Reader;
			std::vector<uint8_t> Out;
			size_t Sent = 0;
			bool bHello = false;
			bool bAccepted = false;
			bool bLastSaidGoodbye = false;
			bool bRecordFailed = false;
			std::ofstream Record;
		};
	} // namespace

	const char* UsageText()
	{
		return "usage: KestovanEditor [--plugin=NAME] [--port N] [--script FILE] [--record FILE]\n"
			   "                      [--timeout SECONDS] [--register] [--help]\n"
			   "\n"
			   "The Kestovan controller: listens on 127.0.0.1, accepts one plug-in at a time, prints each\n"
			   "message it receives as one JSON line and plays the presenter's moves.\n"
			   "\n"
			   "  --plugin=NAME      the plug-in that started the controller (shown in its log)\n"
			   "  --port N           the TCP port (default: KESTOVAN_PORT, else 47600)\n"
			   "  --script FILE      read the moves from FILE instead of standard input\n"
			   "  --record FILE      also write every message received to FILE (JSON Lines)\n"
			   "  --timeout SECONDS  how long `expect` waits (default 10)\n"
			   "  --register         write this program's path into the registry and exit\n"
			   "  --help             show this text and exit\n"
			   "\n"
			   "Moves, one per line ('#' starts a comment; missing trailing values are 0):\n"
			   "  camera ID v1 ... v13\n"
			   "  model ID VISIBLE v1 ... v12\n"
			   "  wait MILLISECONDS\n"
			   "  expect camera|model|box ID\n"
			   "  quit\n"
			   "\n"
			   "Exit codes: 0 when the plug-in said goodbye after the moves or on quit; 1 on a bad move\n"
			   "line, an expect that timed out or an error; 2 on a bad command line.\n";
	}

	bool ParseCommandLine(const std::vector<std::string>& Arguments, FOptions& OutOptions, std::string& OutError)
	{
		FOptions Options;
		bool bPortGiven = false;
		for (size_t I = 0; I < Arguments.size(); ++I)
		{
			const std::string& Argument = Arguments[I];
			auto Value = [&](std::string& Out)
			{
				if (I + 1 >= Arguments.size())
				{
					OutError = Argument + " needs a value";
					return false;
				}
				Out = Arguments[++I];
				return true;
			};
			std::string Text;
			if (Argument.rfind("--plugin=", 0) == 0)
			{
				Options.PluginName = Argument.substr(9);
			}
			else if (Argument == "--port")
			{
				if (!Value(Text))
				{
					return false;
				}
				if (!ParsePort(Text, Options.Port))
				{
					OutError = "--port needs a port number from 1 to 65535, not \"" + Text + "\"";
					return false;
				}
				bPortGiven = true;
			}
			else if (Argument == "--script")
			{
				if (!Value(Options.ScriptPath))
				{
					return false;
				}
			}
			else if (Argument == "--record")
			{
				if (!Value(Options.RecordPath))
				{
					return false;
				}
			}
			else if (Argument == "--timeout")
			{
				if (!Value(Text))
				{
					return false;
				}
				char* End = nullptr;
				const double Seconds = std::strtod(Text.c_str(), &End);
				if (Text.empty() || *End != '\0' || !(Seconds > 0.0) || Seconds > 86400.0)
				{
					OutError = "--timeout needs a number of seconds above 0, not \"" + Text + "\"";
					return false;
				}
				Options.TimeoutSeconds = Seconds;
			}
			else if (Argument == "--register")
			{
				Options.bRegister = true;
			}
			else if (Argument == "--help" || Argument == "-h")
			{
				Options.bHelp = true;
			}
			else
			{
				OutError = "unknown argument \"" + Argument + "\"";
				return false;
			}
		}
		if (!bPortGiven)
		{
			Options.Port = DefaultPort;
			if (const std::optional<std::string> Text = Platform::GetEnvironment("KESTOVAN_PORT"))
			{
				if (!Text->empty() && !ParsePort(*Text, Options.Port))
				{
					OutError = "KESTOVAN_PORT needs a port number from 1 to 65535, not \"" + *Text + "\"";
					return false;
				}
			}
		}
		OutOptions = std::move(Options);
		return true;
	}

	int RunController(const FOptions& Options)
	{
		if (!Platform::InitSockets())
		{
			Log::Info("the platform's sockets are not available");
			return ExitFailure;
		}
		// A script file is read and checked whole before anything listens.
		FLineSource Source;
		std::string SourceName = "stdin";
		if (!Options.ScriptPath.empty())
		{
			std::string Text;
			std::string Error;
			if (!Platform::ReadWholeFile(Options.ScriptPath, MaxScriptBytes, Text, Error))
			{
				Log::Info("cannot read the script: " + Error);
				return ExitFailure;
			}
			SourceName = Options.ScriptPath;
			FLineSource Check(Text);
			std::string Line;
			bool bTooLong = false;
			size_t Number = 0;
			while (Check.Next(Line, bTooLong))
			{
				++Number;
				FMove Move;
				if (ParseMove(Line, Move, Error) == EParseResult::Error)
				{
					Log::Info(SourceName + ":" + std::to_string(Number) + ": " + Error);
					return ExitFailure;
				}
			}
			if (bTooLong)
			{
				Log::Info(SourceName + ":" + std::to_string(Number + 1) + ": the line is longer than " +
						  std::to_string(MaxLineBytes) + " bytes");
				return ExitFailure;
			}
			Source = FLineSource(std::move(Text));
		}

		// Shared state lives on the heap: when the program ends while the move thread is still
		// blocked reading standard input, that thread is left behind and must not see it destroyed.
		auto Shared = std::make_shared<FShared>();
		if (!Shared->Waker.IsValid())
		{
			Log::Info("cannot create the controller's waker");
			return ExitFailure;
		}
		FServer Server(Options, *Shared);
		if (!Server.Open())
		{
			return ExitFailure;
		}
		auto bMovesFinished = std::make_shared<std::atomic<bool>>(false);
		std::thread Moves(
			[Shared, bMovesFinished, Source = std::move(Source), SourceName, Timeout = Options.TimeoutSeconds]() mutable
			{
				PlayMoves(*Shared, std::move(Source), SourceName, Timeout);
				bMovesFinished->store(true);
			});
		const int Code = Server.Serve();
		std::fflush(stdout);
		std::fflush(stderr);
		if (bMovesFinished->load())
		{
			Moves.join();
		}
		else
		{
			// Still blocked on standard input (or in a wait): end the process without it.
			Moves.detach();
			std::_Exit(Code);
		}
		return Code;
	}
} // namespace Kestovan::Editor
