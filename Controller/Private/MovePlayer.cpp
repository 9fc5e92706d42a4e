#include "MovePlayer.h"

#include "Log.h"
#include "Protocol.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Kestovan::Editor
{
	namespace
	{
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

		std::vector<uint8_t> UpdateFrame(const FMove& Move)
		{
			std::vector<uint8_t> Frame;
			if (Move.Kind == EMoveKind::Camera)
			{
				EncodeCameraUpdate(Frame, Move.Id, Move.Values);
				return Frame;
			}
			std::array<float, 12> Values{};
			std::copy(Move.Values.begin(), Move.Values.begin() + 12, Values.begin());
			EncodeModelUpdate(Frame, Move.Id, Move.Visible, Values);
			return Frame;
		}
	} // namespace

	bool FLineSource::Next(std::string& OutLine, bool& bOutTooLong)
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

	bool FLineSource::Finish(std::string& Line, bool& bOutTooLong)
	{
		if (!Line.empty() && Line.back() == '\r')
		{
			Line.pop_back();
		}
		bOutTooLong = Line.size() > MaxLineBytes;
		return !bOutTooLong;
	}

	bool CheckScript(const std::string& Text, const std::string& SourceName, std::string& OutMessage)
	{
		FLineSource Check(Text);
		std::string Line;
		bool bTooLong = false;
		size_t Number = 0;
		while (Check.Next(Line, bTooLong))
		{
			++Number;
			FMove Move;
			std::string Error;
			if (ParseMove(Line, Move, Error) == EParseResult::Error)
			{
				OutMessage = SourceName + ":" + std::to_string(Number) + ": " + Error;
				return false;
			}
		}
		if (bTooLong)
		{
			OutMessage = SourceName + ":" + std::to_string(Number + 1) + ": the line is longer than " +
						 std::to_string(MaxLineBytes) + " bytes";
			return false;
		}
		return true;
	}

	void PlayMoves(FShared& Shared, FLineSource Source, const std::string& SourceName, double TimeoutSeconds)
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
					const std::vector<uint8_t> Frame = UpdateFrame(Move);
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
					const FShared::FKey Key(Move.Expect, Move.Id);
					const bool bMet = Shared.Changed.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds),
															  [&] {
																  return Shared.Table.count(Key) > 0 ||
																		 Shared.ArrivedSinceLastMove.count(Key) > 0 ||
																		 Shared.bExitRequested;
															  });
					if (!bMet)
					{
						Lock.unlock();
						return Fail(std::string("timed out waiting for ") + ExpectName(Move.Expect) + " \"" + Move.Id +
									"\"");
					}
					break;
				}
				case EMoveKind::Quit:
					Shared.RequestExit(ExitSuccess);
					return;
			}
			// The move is finished: the next expect looks only at what arrives from now on.
			std::lock_guard<std::mutex> Lock(Shared.Mutex);
			Shared.ArrivedSinceLastMove.clear();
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
} // namespace Kestovan::Editor
