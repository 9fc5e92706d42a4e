/*
 * Reads move lines, turns them into frames or single moves and plays them against the state shared
 * with the server. FLineSource cuts the lines out of one sliding buffer and ParseMove reads each
 * of them. PlanScript does this for a whole script first, so a bad line stops it before the first
 * move is played, while PlayMoves parses and plays line by line. Both ways end in an FPlayer,
 * which queues frames in Shared.Outgoing and waits on Shared.Changed under Shared.Mutex. A run
 * ends either with Done or with an exit request.
 */
#include "MovePlayer.h"

#include "Log.h"
#include "Protocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace Kestovan::Editor
{
	namespace
	{
		// The size of a plan's blocks of frames, and how much is read from a file at a time.
		constexpr size_t BlockBytes = 64 * 1024;
		constexpr size_t FileReadBytes = 1024 * 1024;
		constexpr size_t InputReadBytes = 65536;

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

		bool IsUpdate(const FMove& Move)
		{
			return Move.Kind == EMoveKind::Camera || Move.Kind == EMoveKind::Model;
		}

		// Expects an update: anything but a camera move is encoded as a model, which takes only
		// the first 12 of the values.
		void AppendUpdateFrame(std::vector<uint8_t>& Out, const FMove& Move)
		{
			if (Move.Kind == EMoveKind::Camera)
			{
				EncodeCameraUpdate(Out, Move.Id, Move.Values);
				return;
			}
			std::array<float, 12> Values{};
			std::copy(Move.Values.begin(), Move.Values.begin() + 12, Values.begin());
			EncodeModelUpdate(Out, Move.Id, Move.Visible, Values);
		}

		std::string TooLong()
		{
			return "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
		}

		// Plays moves against the shared state; one per move thread.
		class FPlayer
		{
		public:
			FPlayer(FShared& InShared, const std::string& InSourceName, double InTimeoutSeconds)
				: Shared(InShared), SourceName(InSourceName), TimeoutSeconds(InTimeoutSeconds)
			{
			}

			// Hands whole update frames to the server (the first of them from line Line), waiting
			// while too much waits for it; without a plug-in they are dropped, said once a stretch.
			void Send(const uint8_t* Frames, size_t Size, size_t Line)
			{
				if (Size == 0)
				{
					return;
				}
				std::unique_lock<std::mutex> Lock(Shared.Mutex);
				// The queue may pass MaxOutgoingBytes by one block, since only its size before the
				// append is tested. Losing the plug-in or an exit request also ends the wait;
				// otherwise the thread could block here for good.
				Shared.Changed.wait(Lock,
									[&] {
										return Shared.Outgoing.size() < MaxOutgoingBytes || !Shared.bPluginAccepted ||
											   Shared.bExitRequested;
									});
				if (!Shared.bPluginAccepted)
				{
					Lock.unlock();
					if (!bDropReported)
					{
						bDropReported = true;
						Log::Info(SourceName + ":" + std::to_string(Line) +
								  ": no plug-in is connected; moves are dropped until one is");
					}
					return;
				}
				// The server takes all that waits at each wake-up: it needs one only when none waited.
				const bool bWasEmpty = Shared.Outgoing.empty();
				Shared.Outgoing.insert(Shared.Outgoing.end(), Frames, Frames + Size);
				Lock.unlock();
				// Frames were queued, so a later stretch without a plug-in is reported anew.
				bDropReported = false;
				if (bWasEmpty)
				{
					Shared.Waker.Signal();
				}
			}

			// Plays a move that is no update; false when the moves end with it.
			bool Play(const FMove& Move, size_t Line)
			{
				switch (Move.Kind)
				{
					// Updates go through Send instead.
					case EMoveKind::Camera:
					case EMoveKind::Model:
						break;
					case EMoveKind::Wait:
						std::this_thread::sleep_for(std::chrono::milliseconds(Move.Milliseconds));
						break;
					case EMoveKind::Expect:
					{
						std::unique_lock<std::mutex> Lock(Shared.Mutex);
						const FShared::FKey Key(Move.Expect, Move.Id);
						// ArrivedSinceLastMove lets an arrival count even when its key is no
						// longer in the table. An exit request counts as met too, so it is not
						// reported as a timeout.
						const bool bMet =
							Shared.Changed.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds),
													[&] {
														return Shared.Table.count(Key) > 0 ||
															   Shared.ArrivedSinceLastMove.count(Key) > 0 ||
															   Shared.bExitRequested;
													});
						if (!bMet)
						{
							// Released first, so that logging and the exit request run without
							// this lock held.
							Lock.unlock();
							Fail(Line, std::string("timed out waiting for ") + ExpectName(Move.Expect) + " \"" +
										   Move.Id + "\"");
							return false;
						}
						break;
					}
					case EMoveKind::Quit:
						Shared.RequestExit(ExitSuccess);
						return false;
				}
				return true;
			}

			// The move is finished: the next expect looks only at what arrives from now on.
			void Finished()
			{
				std::lock_guard<std::mutex> Lock(Shared.Mutex);
				Shared.ArrivedSinceLastMove.clear();
			}

			void Fail(size_t Line, const std::string& Problem)
			{
				Log::Info(SourceName + ":" + std::to_string(Line) + ": " + Problem);
				Shared.RequestExit(ExitFailure);
			}

			// Sets the flag under the mutex and wakes the server after releasing it. Moves that
			// fail or quit never get here; they request the exit instead.
			void Done()
			{
				{
					std::lock_guard<std::mutex> Lock(Shared.Mutex);
					Shared.bMovesDone = true;
				}
				Shared.Waker.Signal();
			}

		private:
			FShared& Shared;
			// Held by reference: the caller's string must outlive the player.
			const std::string& SourceName;
			double TimeoutSeconds;
			bool bDropReported = false;
		};
	} // namespace

	// The whole text counts as read and ended, so Next never calls ReadMore for it.
	FLineSource::FLineSource(std::string Text) : bFromStandardInput(false), Buffer(std::move(Text))
	{
		Filled = Buffer.size();
		bEnded = true;
	}

	bool FLineSource::OpenFile(const std::string& InPath, size_t InMaxBytes, std::string& OutError)
	{
		// Opened into a local first, so a failure leaves the source as it was. Binary mode leaves
		// line ends untouched for Finish to trim.
		auto Opened = std::make_unique<std::ifstream>(std::filesystem::u8path(InPath), std::ios::binary);
		if (!*Opened)
		{
			OutError = InPath + ": " + std::strerror(errno);
			return false;
		}
		File = std::move(Opened);
		Path = InPath;
		MaxBytes = InMaxBytes;
		bFromStandardInput = false;
		Buffer.clear();
		Start = Filled = 0;
		bEnded = false;
		return true;
	}

	void FLineSource::ReadMore()
	{
		// What is left moves to the front, so the buffer never holds more than a read and a line.
		if (Start > 0)
		{
			// This move and the resize below are why a line handed out by Next is void after the
			// following call.
			std::memmove(Buffer.data(), Buffer.data() + Start, Filled - Start);
			Filled -= Start;
			Start = 0;
		}
		const size_t Want = File ? FileReadBytes : InputReadBytes;
		if (Buffer.size() < Filled + Want)
		{
			Buffer.resize(Filled + Want);
		}
		if (!File)
		{
			const ptrdiff_t Read = bFromStandardInput ? Platform::ReadStandardInput(Buffer.data() + Filled, Want) : 0;
			if (Read <= 0)
			{
				bEnded = true;
				return;
			}
			Filled += size_t(Read);
			return;
		}
		File->read(Buffer.data() + Filled, std::streamsize(Want));
		const size_t Read = size_t(File->gcount());
		// Only bad() is an error: a short last read sets the end and fail bits but still delivers
		// its bytes, and the read after it yields 0 and ends the input.
		if (File->bad())
		{
			ReadError = Path + ": " + std::strerror(errno);
			bEnded = true;
			return;
		}
		ReadBytes += Read;
		// Checked before Filled grows, so the bytes of the read that passes the limit are never
		// handed out; a file of exactly MaxBytes is accepted.
		if (ReadBytes > MaxBytes)
		{
			ReadError = Path + ": larger than " + std::to_string(MaxBytes) + " bytes";
			bEnded = true;
			return;
		}
		Filled += Read;
		if (Read == 0)
		{
			bEnded = true;
		}
	}

	bool FLineSource::Next(std::string_view& OutLine, bool& bOutTooLong)
	{
		bOutTooLong = false;
		for (;;)
		{
			if (!ReadError.empty())
			{
				return false;
			}
			const void* Break = std::memchr(Buffer.data() + Start, '\n', Filled - Start);
			if (Break)
			{
				const size_t End = size_t(static_cast<const char*>(Break) - Buffer.data());
				OutLine = std::string_view(Buffer.data() + Start, End - Start);
				Start = End + 1;
				return Finish(OutLine, bOutTooLong);
			}
			if (bEnded)
			{
				// A last line without a line break still counts, while "a\n" gives one line and no
				// empty one after it.
				if (Start >= Filled)
				{
					return false;
				}
				OutLine = std::string_view(Buffer.data() + Start, Filled - Start);
				Start = Filled;
				return Finish(OutLine, bOutTooLong);
			}
			// The line's end may still come, after a carriage return.
			if (Filled - Start > MaxLineBytes + 1)
			{
				bOutTooLong = true;
				return false;
			}
			ReadMore();
		}
	}

	// Length is judged after the carriage return is dropped, so a line of MaxLineBytes followed by
	// "\r\n" passes.
	bool FLineSource::Finish(std::string_view& Line, bool& bOutTooLong) const
	{
		if (!Line.empty() && Line.back() == '\r')
		{
			Line.remove_suffix(1);
		}
		bOutTooLong = Line.size() > MaxLineBytes;
		return !bOutTooLong;
	}

	// On false, OutPlan may already hold steps and must not be played.
	bool PlanScript(FLineSource& Source, const std::string& SourceName, FScriptPlan& OutPlan, std::string& OutMessage)
	{
		std::string_view Line;
		bool bTooLong = false;
		size_t Number = 0;
		FMove Move;
		std::string Error;
		std::vector<FScriptPlan::FStep>& Steps = OutPlan.Steps;
		while (Source.Next(Line, bTooLong))
		{
			++Number;
			const EParseResult Parsed = ParseMove(Line, Move, Error);
			if (Parsed == EParseResult::Error)
			{
				OutMessage = SourceName + ":" + std::to_string(Number) + ": " + Error;
				return false;
			}
			// Lines without a move are still counted, so the numbers in messages match the script.
			if (Parsed == EParseResult::Nothing)
			{
				continue;
			}
			if (!IsUpdate(Move))
			{
				FScriptPlan::FStep Step;
				Step.bMove = true;
				Step.FirstLine = Number;
				Step.Move = Move;
				Steps.push_back(std::move(Step));
				continue;
			}
			// A block is sized once and never grows, so no block is ever copied into a larger one.
			const size_t FrameBytes = FrameHeaderBytes + 1 + 2 + Move.Id.size() + 13 * 4;
			// A new block starts after any other move, which keeps the order, or when the frame
			// would not fit. With 5-byte ids a frame counts 4 + 1 + 2 + 5 + 52 = 64 bytes, so a
			// 65,536-byte block holds 1,024 of them.
			if (Steps.empty() || Steps.back().bMove ||
				Steps.back().Frames.size() + FrameBytes > Steps.back().Frames.capacity())
			{
				FScriptPlan::FStep Step;
				Step.FirstLine = Number;
				Step.Frames.reserve(std::max(BlockBytes, FrameBytes));
				Steps.push_back(std::move(Step));
			}
			AppendUpdateFrame(Steps.back().Frames, Move);
		}
		if (!Source.Error().empty())
		{
			OutMessage = "cannot read the script: " + Source.Error();
			return false;
		}
		// The loop ended before the too-long line was counted, hence Number + 1.
		if (bTooLong)
		{
			OutMessage = SourceName + ":" + std::to_string(Number + 1) + ": " + TooLong();
			return false;
		}
		return true;
	}

	void PlayScript(FShared& Shared, FScriptPlan Plan, const std::string& SourceName, double TimeoutSeconds)
	{
		FPlayer Player(Shared, SourceName, TimeoutSeconds);
		for (FScriptPlan::FStep& Step : Plan.Steps)
		{
			if (Step.bMove)
			{
				if (!Player.Play(Step.Move, Step.FirstLine))
				{
					// Play has already requested the exit, so Done is skipped.
					return;
				}
			}
			else
			{
				Player.Send(Step.Frames.data(), Step.Frames.size(), Step.FirstLine);
				// Handed over: not needed again.
				std::vector<uint8_t>().swap(Step.Frames);
			}
			Player.Finished();
		}
		Player.Done();
	}

	void PlayMoves(FShared& Shared, FLineSource Source, const std::string& SourceName, double TimeoutSeconds)
	{
		FPlayer Player(Shared, SourceName, TimeoutSeconds);
		std::string_view Line;
		bool bTooLong = false;
		size_t Number = 0;
		FMove Move;
		std::string Error;
		std::vector<uint8_t> Frame;
		while (Source.Next(Line, bTooLong))
		{
			++Number;
			const EParseResult Parsed = ParseMove(Line, Move, Error);
			if (Parsed == EParseResult::Error)
			{
				return Player.Fail(Number, Error);
			}
			if (Parsed == EParseResult::Nothing)
			{
				continue;
			}
			if (IsUpdate(Move))
			{
				// Cleared rather than recreated, so its storage is reused from line to line.
				Frame.clear();
				AppendUpdateFrame(Frame, Move);
				Player.Send(Frame.data(), Frame.size(), Number);
			}
			else if (!Player.Play(Move, Number))
			{
				return;
			}
			Player.Finished();
		}
		if (bTooLong)
		{
			return Player.Fail(Number + 1, TooLong());
		}
		if (!Source.Error().empty())
		{
			Log::Info("cannot read the moves: " + Source.Error());
			Shared.RequestExit(ExitFailure);
			return;
		}
		Player.Done();
	}
} // namespace Kestovan::Editor
