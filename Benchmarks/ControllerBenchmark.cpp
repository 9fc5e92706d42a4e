// The controller: how fast it plays a script of a million moves to a plug-in, against a bare
// sender of the same frames, and its peak resident size for that script against the script's size.

#include "ControllerRun.h"
#include "Figures.h"
#include "Loopback.h"
#include "Settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace KestovanBench
{
	namespace
	{
		// The id the plug-in side subscribes under, which the script's first move waits for: the
		// moves only count once a plug-in is there to receive them.
		constexpr const char* StartId = "go";

		// A generated script together with the result expected from it. Moves and the size of
		// Frames are what ReceivePlay checks a play against, and Bytes is the reference for the
		// memory figure.
		struct FScript
		{
			KestovanTest::FTempDir Folder;
			KestovanTest::fs::path Path;
			uint64_t Moves = 0;
			uint64_t Bytes = 0;
			std::vector<uint8_t> Frames; // what a plug-in receives for it
		};

		// What one line asks of the caller of PlayLine. Only Expect makes PlayScript stop and
		// wait; Nothing stands for a blank or comment line.
		enum class EPlayed
		{
			Update, // a frame was appended
			Expect, // wait for a subscription under OutExpectId
			Nothing,
			Bad,
		};

		// The bare sender's reading of one move line: each word once, numbers with from_chars.
		EPlayed PlayLine(std::string_view Line, std::vector<uint8_t>& Out, std::string& OutExpectId)
		{
			if (const size_t Hash = Line.find('#'); Hash != std::string_view::npos)
			{
				Line = Line.substr(0, Hash);
			}
			// The longest valid line has 15 words (camera: 2 + 13 numbers, model: 3 + 12), so a
			// seventeenth word can be refused without looking further.
			std::string_view Words[16];
			size_t Count = 0;
			for (size_t At = 0; At < Line.size();)
			{
				if (Line[At] == ' ' || Line[At] == '\t' || Line[At] == '\r')
				{
					++At;
					continue;
				}
				if (Count == 16)
				{
					return EPlayed::Bad;
				}
				const size_t From = At;
				while (At < Line.size() && Line[At] != ' ' && Line[At] != '\t' && Line[At] != '\r')
				{
					++At;
				}
				Words[Count++] = Line.substr(From, At - From);
			}
			if (Count == 0)
			{
				return EPlayed::Nothing;
			}
			// Parses the words from First to the end of the line into OutValues and fails if there
			// are more than Room. Missing trailing numbers are no error: their places keep what
			// the caller put there.
			auto Numbers = [&](size_t First, float* OutValues, size_t Room)
			{
				for (size_t I = First; I < Count; ++I)
				{
					if (I - First >= Room)
					{
						return false;
					}
					float& Value = OutValues[I - First];
					const auto [End, Error] =
						std::from_chars(Words[I].data(), Words[I].data() + Words[I].size(), Value);
					// The whole word must be a number, so "1.5x" fails. from_chars accepts "inf"
					// and "nan", which is why finiteness is tested as well.
					if (Error != std::errc() || End != Words[I].data() + Words[I].size() || !std::isfinite(Value))
					{
						return false;
					}
				}
				return true;
			};
			if (Words[0] == "camera" && Count >= 2)
			{
				// Starts as zeros, so a short line still yields a full set: the generated camera
				// lines give 7 numbers and leave the other 6 at 0.
				std::array<float, 13> Values{};
				if (Count > 15 || !Numbers(2, Values.data(), 13))
				{
					return EPlayed::Bad;
				}
				AppendCameraUpdate(Out, Words[1], Values);
				return EPlayed::Update;
			}
			if (Words[0] == "model" && Count >= 3)
			{
				// As for the camera, omitted numbers stay 0: a generated model line gives 6 of the
				// 12.
				std::array<float, 12> Values{};
				int32_t Visible = 0;
				const auto [End, Error] = std::from_chars(Words[2].data(), Words[2].data() + Words[2].size(), Visible);
				if (Error != std::errc() || Count > 15 || !Numbers(3, Values.data(), 12))
				{
					return EPlayed::Bad;
				}
				AppendModelUpdate(Out, Words[1], Visible, Values);
				return EPlayed::Update;
			}
			if (Words[0] == "expect" && Count == 3)
			{
				// The id is copied because Words only points into the caller's text. "expect
				// camera go" yields "go"; the second word is not looked at.
				OutExpectId = std::string(Words[2]);
				return EPlayed::Expect;
			}
			return EPlayed::Bad;
		}

		// Waits for a subscription under Id from the plug-in side.
		bool WaitForSubscription(FFrameInput& Input, const std::string& Id, std::string& OutError)
		{
			FFrameView Frame;
			// Frames with another leading text are dropped. The 20 seconds are given to each call
			// of Next, so the wait as a whole can last longer.
			while (Input.Next(Frame, std::chrono::seconds(20), OutError))
			{
				if (LeadingText(Frame) == Id)
				{
					return true;
				}
			}
			return false;
		}

		// The bare sender's play: the script read in blocks, each line parsed once, the frames sent
		// in blocks of 256 KiB.
		bool PlayScript(const FSocket& Client, FFrameInput& Input, const KestovanTest::fs::path& Path,
						std::string& OutError)
		{
			std::unique_ptr<std::FILE, int (*)(std::FILE*)> File(std::fopen(KestovanTest::Utf8(Path).c_str(), "rb"),
																 &std::fclose);
			if (!File)
			{
				OutError = "cannot read the script";
				return false;
			}
			std::vector<char> Text(1024 * 1024 + 65536);
			std::vector<uint8_t> Out;
			std::string ExpectId;
			size_t Filled = 0;
			// Each pass appends a block after the unfinished line left by the last pass, plays the
			// complete lines and moves the new remainder to the front. A read of 0 bytes marks the
			// last pass, in which the remainder is played too.
			for (bool bEnded = false; !bEnded;)
			{
				const size_t Read = std::fread(Text.data() + Filled, 1, Text.size() - Filled, File.get());
				bEnded = Read == 0;
				Filled += Read;
				size_t Start = 0;
				while (Start < Filled)
				{
					const void* Break = std::memchr(Text.data() + Start, '\n', Filled - Start);
					// A line without its newline waits for the next block, unless the file has
					// ended: then the rest of the buffer is the last line.
					if (!Break && !bEnded)
					{
						break;
					}
					const size_t End = Break ? size_t(static_cast<const char*>(Break) - Text.data()) : Filled;
					const EPlayed Played = PlayLine(std::string_view(Text.data() + Start, End - Start), Out, ExpectId);
					Start = End + 1;
					if (Played == EPlayed::Bad)
					{
						OutError = "a bad line in the script";
						return false;
					}
					// Frames queued before an expect line must be sent before the wait, or the
					// other side would lack moves that come earlier in the script. Otherwise they
					// gather until there are 256 KiB.
					if (Played == EPlayed::Expect || Out.size() >= 256 * 1024)
					{
						if (!Client.SendAll(Out, OutError))
						{
							return false;
						}
						Out.clear();
					}
					if (Played == EPlayed::Expect && !WaitForSubscription(Input, ExpectId, OutError))
					{
						return false;
					}
				}
				// After a last line without a newline, Start is one past Filled (41 for 40 bytes).
				// Without this limit the unsigned Filled - Start would wrap around.
				Start = std::min(Start, Filled);
				std::memmove(Text.data(), Text.data() + Start, Filled - Start);
				Filled -= Start;
			}
			// What is left here is the last block, which did not reach 256 KiB.
			return Client.SendAll(Out, OutError);
		}

		// Builds the script's text in memory, writes it out, then runs the same text through
		// PlayLine to get the expected frames. The expect line adds no frame, so Frames holds one
		// for each move.
		std::shared_ptr<FScript> WriteScript(uint64_t Moves)
		{
			auto Script = std::make_shared<FScript>();
			Script->Path = Script->Folder / "moves.txt";
			Script->Moves = Moves;
			const std::vector<std::string> Ids = MakeIds(100, 16);
			std::string Text = std::string("expect camera ") + StartId + "\n";
			char Line[256];
			for (uint64_t I = 0; I < Moves; ++I)
			{
				// Moves in quarter steps from -250 (I = 0) to 249.75 (I = 1999) and then starts
				// again. Two decimals write such values exactly.
				const double X = double(I % 2000) * 0.25 - 250.0;
				const char* Id = Ids[I % Ids.size()].c_str();
				// Even moves are camera lines and odd ones model lines. With an even number of
				// ids, an index in Ids keeps to one kind: of 100 ids, I = 102 picks index 2, again
				// for a camera. Line must hold the longest result, since snprintf returns the full
				// length even when it cuts the text.
				const int Length =
					I % 2 == 0 ? std::snprintf(Line, sizeof(Line), "camera %s %.2f -500.25 200 90 -10.5 0 75\n", Id, X)
							   : std::snprintf(Line, sizeof(Line), "model %s 1 %.2f 20.5 0 0 45 0\n", Id, X);
				Text.append(Line, size_t(Length));
			}
			KestovanTest::WriteFile(Script->Path, Text);
			Script->Bytes = Text.size();
			std::string Ignored;
			size_t Start = 0;
			while (Start < Text.size())
			{
				// Each generated line ends in a newline, so find succeeds for as long as Start is
				// inside the text.
				const size_t End = Text.find('\n', Start);
				PlayLine(std::string_view(Text).substr(Start, End - Start), Script->Frames, Ignored);
				Start = End + 1;
			}
			return Script;
		}

		// The plug-in's side of a play: hello, the subscription the script waits for, then every
		// frame of the script counted. OutEnd: when the last one arrived.
		bool ReceivePlay(uint16_t Port, const FScript& Script, FClock::time_point& OutEnd, std::string& OutError)
		{
			FSocket Client = FSocket::Connect(Port, std::chrono::seconds(60), OutError);
			FFrameInput Input(Client);
			std::vector<uint8_t> Subscription;
			AppendSubscription(Subscription, EFrameType::SubscribeCamera, StartId, "CameraActor", {});
			// The order matters: nothing is sent on a failed connection, and the subscription that
			// releases the moves goes out only after the hello exchange. From here on the socket
			// is read directly instead of through Input.
			if (!Client.IsValid() || !SayHello(Client, Input, OutError) || !Client.SendAll(Subscription, OutError))
			{
				return false;
			}
			std::vector<uint8_t> Buffer(256 * 1024);
			size_t Filled = 0;
			uint64_t Frames = 0, Bytes = 0;
			// The loop ends on the number of frames and not on the end of the stream, so the
			// sender may keep the connection open. Buffer must have room for the largest update,
			// because a frame is only taken once it is complete.
			while (Frames < Script.Moves)
			{
				const ptrdiff_t Count = Client.Receive(Buffer.data() + Filled, Buffer.size() - Filled, OutError);
				if (Count <= 0)
				{
					OutError = "the stream ended after " + std::to_string(Frames) + " of " +
							   std::to_string(Script.Moves) + " moves";
					return false;
				}
				Filled += size_t(Count);
				size_t Start = 0;
				FFrameView Frame;
				while (SplitFrame(Buffer.data() + Start, Filled - Start, Frame) == ESplit::Frame)
				{
					if (Frame.Type != EFrameType::CameraUpdate && Frame.Type != EFrameType::ModelUpdate)
					{
						OutError = "a frame other than an update after " + std::to_string(Frames) + " moves";
						return false;
					}
					++Frames;
					Bytes += Frame.TotalBytes;
					Start += Frame.TotalBytes;
				}
				// The start of a frame cut off by the end of the data moves to the front, where
				// the next Receive completes it.
				std::memmove(Buffer.data(), Buffer.data() + Start, Filled - Start);
				Filled -= Start;
			}
			// Taken before the goodbye, so that draining the connection does not count against the
			// sender's rate.
			OutEnd = FClock::now();
			SayGoodbyeAndDrain(Client, std::chrono::seconds(2));
			// The number of frames is already right here, so this catches frames of another
			// length. Their contents are not compared.
			if (Bytes != Script.Frames.size())
			{
				OutError = "the frames differ in size from the script's";
				return false;
			}
			return true;
		}

		// The controller plays the script; OutEnd gives its peak resident size.
		bool MeasureController(const FScript& Script, double& OutRate, FChildEnd& OutEnd, std::string& OutError)
		{
			KestovanTest::FTempDir Folder;
			FControllerRun Controller;
			// The clock starts before the process does, so the rate includes the controller's
			// start and its reading of the script.
			const FClock::time_point Start = FClock::now();
			if (!Controller.Start(Folder, {"--script", KestovanTest::Utf8(Script.Path), "--timeout", "120"}, OutError))
			{
				return false;
			}
			FClock::time_point End;
			const bool bReceived = ReceivePlay(Controller.Port, Script, End, OutError);
			std::string ExitError;
			// Finish comes first in the condition so that it also runs after a failed play: the
			// child is waited for, and its exit can explain the failure.
			if (!Controller.Finish(Folder, OutEnd, ExitError) || !bReceived)
			{
				OutError += (OutError.empty() ? "" : "; ") + ExitError;
				return false;
			}
			OutRate = Rate(double(Script.Moves), Start, End);
			return true;
		}

		enum class EBareSender
		{
			Script, // reads and parses the script as it plays
			Frames, // sends the frames prepared beforehand
		};

		// Our sender of the same frames to the same plug-in side, timed from before it listens.
		bool MeasureBareSender(const FScript& Script, EBareSender Kind, double& OutRate, std::string& OutError)
		{
			const FClock::time_point Start = FClock::now();
			uint16_t Port = 0;
			// Port goes in as 0 and is then the port ReceivePlay connects to. Listening has to
			// begin before the sender thread and ReceivePlay use it.
			FSocket Listener = FSocket::Listen(Port, OutError);
			if (!Listener.IsValid())
			{
				return false;
			}
			std::string SenderError;
			bool bPlayed = false;
			// The thread works on this function's locals by reference. It has its own SenderError
			// because ReceivePlay writes OutError at the same time; bPlayed and SenderError are
			// read only after the join.
			std::thread Sender(
				[&]
				{
					FSocket Client = Listener.Accept(std::chrono::seconds(30), SenderError);
					FFrameInput Input(Client);
					FFrameView Hello;
					std::vector<uint8_t> Welcome;
					AppendWelcome(Welcome);
					if (!Client.IsValid() || !Input.Next(Hello, std::chrono::seconds(20), SenderError) ||
						!Client.SendAll(Welcome, SenderError))
					{
						return;
					}
					// Both kinds hold the moves back until the subscription arrives: the script
					// through its expect line, the prepared frames through the explicit wait.
					bPlayed = Kind == EBareSender::Script ? PlayScript(Client, Input, Script.Path, SenderError)
														  : WaitForSubscription(Input, StartId, SenderError) &&
																Client.SendAll(Script.Frames, SenderError);
					uint8_t Discard[4096];
					// Closing a TCP socket with unread input can reset the connection and cost the
					// receiver its last frames. So the input is read until the other side closes,
					// an error occurs or 20 seconds pass in silence.
					while (Client.WaitReadable(std::chrono::seconds(20)) &&
						   Client.Receive(Discard, sizeof(Discard), SenderError) > 0)
					{
					}
				});
			FClock::time_point End;
			const bool bReceived = ReceivePlay(Port, Script, End, OutError);
			// The join is needed on failure too: destroying a joinable thread terminates the
			// program.
			Sender.join();
			if (!bPlayed || !bReceived)
			{
				OutError += (OutError.empty() ? "" : "; ") + SenderError;
				return false;
			}
			OutRate = Rate(double(Script.Moves), Start, End);
			return true;
		}

		std::string MovesText(uint64_t Moves)
		{
			return Moves == 1000000 ? std::string("1,000,000") : std::to_string(Moves);
		}
	} // namespace

	void RegisterControllerFigures(const FSettings& Settings)
	{
		DescribeReference("controller", "the staged KestovanEditor --script, timed from its start (reading and "
										"checking the script included) to the last update's arrival");
		DescribeReference("bare sender", "our sender timed the same way: it reads the same script in blocks, "
										 "parses each line once (from_chars) and sends the same frames");
		DescribeReference("frames only", "our sender of the same frames prepared beforehand: the loopback's limit");
		DescribeReference("script", "the size of the script file");
		const uint64_t Moves = Settings.Scaled(1000000);
		// The outer pointer is shared by the copies of Prepared in both figures, so the script is
		// written once, by whichever figure runs first. Registering the figures, or filtering them
		// out, writes nothing.
		auto Script = std::make_shared<std::shared_ptr<FScript>>();
		auto Prepared = [Script, Moves]() -> const FScript&
		{
			if (!*Script)
			{
				*Script = WriteScript(Moves);
			}
			return **Script;
		};

		FFigure Play;
		Play.Group = "Controller: moves played per second (camera and model moves in turn, ids of 16 bytes)";
		Play.Case = MovesText(Moves) + " moves";
		Play.Subject = "controller";
		// Met when the controller reaches at least half the bare sender's rate. The prepared
		// frames are shown without a goal.
		Play.References.push_back({"bare sender", FGoal{0.5, true}});
		Play.References.push_back({"frames only", std::nullopt});
		AddFigure(
			"controller/play", Play,
			[=](benchmark::State& State)
			{
				const FScript& Played = Prepared();
				double Bare[2] = {}, Frames[2] = {}, Controller = 0.0;
				FChildEnd End;
				std::string Error;
				// The references are measured in mirrored order around the controller (script,
				// frames, controller, frames, script), so a steady drift in the machine's load
				// largely cancels out in their averages. The first failure skips the rest and
				// leaves its message in Error.
				if (!MeasureBareSender(Played, EBareSender::Script, Bare[0], Error) ||
					!MeasureBareSender(Played, EBareSender::Frames, Frames[0], Error) ||
					!MeasureController(Played, Controller, End, Error) ||
					!MeasureBareSender(Played, EBareSender::Frames, Frames[1], Error) ||
					!MeasureBareSender(Played, EBareSender::Script, Bare[1], Error))
				{
					State.SkipWithError(Error.c_str());
					return;
				}
				// The values must be in the order of Play.References: bare sender, then frames
				// only.
				SetMeasured(State, Controller, {(Bare[0] + Bare[1]) / 2.0, (Frames[0] + Frames[1]) / 2.0});
			},
			Settings.Runs);

		FFigure Memory;
		Memory.Group = "Controller: peak resident size playing the script above";
		Memory.Case = MovesText(Moves) + " moves";
		Memory.Subject = "controller";
		Memory.Unit = EUnit::Bytes;
		// An upper limit: for a script of 50 MB, the controller may peak at 100 MB.
		Memory.References.push_back({"script", FGoal{2.0, false}});
		AddFigure(
			"controller/memory", Memory,
			[=](benchmark::State& State)
			{
				const FScript& Played = Prepared();
				double Rate = 0.0;
				FChildEnd End;
				std::string Error;
				// Takes a play of its own, so this figure works when the other is filtered out.
				// The rate is measured but not used.
				if (!MeasureController(Played, Rate, End, Error))
				{
					State.SkipWithError(Error.c_str());
					return;
				}
				SetMeasured(State, double(End.PeakResidentBytes), {double(Played.Bytes)});
			},
			Settings.Runs);
	}
} // namespace KestovanBench
