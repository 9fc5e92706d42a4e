// Library receive: the callbacks per second of the library loaded by path, for a stream of camera
// and model updates in turn from our sender, against a raw reader of the same frames from the
// same sender and against the raw loopback stream of the same bytes.

#include "Figures.h"
#include "LibraryReceive.h"
#include "Loopback.h"
#include "Settings.h"
#include "UpdateSender.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace KestovanBench
{
	namespace
	{
		// What a lean receiver does per frame: split it, decode the id and numbers in place (the id
		// terminated in the buffer over the first number, already copied out) and call back. No
		// lookup and no UTF-8 check, which the library needs on top.
		__attribute__((noinline)) bool ReadAndDeliver(const FSocket& Socket, KestovanCameraCallback Camera,
													  KestovanModelCallback Model, std::string& OutError)
		{
			std::vector<uint8_t> Buffer(256 * 1024);
			size_t Filled = 0;
			while (!IsDeliveryDone())
			{
				const ptrdiff_t Count =
					Socket.ReceiveWhenReadable(Buffer.data() + Filled, Buffer.size() - Filled, OutError);
				if (Count <= 0)
				{
					OutError = Count == 0 ? "the sender closed early" : OutError;
					return false;
				}
				Filled += size_t(Count);
				size_t Start = 0;
				while (Filled - Start >= FrameHeaderBytes)
				{
					uint32_t Length = 0;
					std::memcpy(&Length, Buffer.data() + Start, 4);
					if (Filled - Start - FrameHeaderBytes < Length)
					{
						break;
					}
					uint8_t* Frame = Buffer.data() + Start + FrameHeaderBytes;
					uint16_t IdBytes = 0;
					std::memcpy(&IdBytes, Frame + 1, 2);
					char* Id = reinterpret_cast<char*>(Frame + 3);
					const uint8_t* Numbers = Frame + 3 + IdBytes;
					if (Frame[0] == uint8_t(EFrameType::CameraUpdate))
					{
						float V[13];
						std::memcpy(V, Numbers, sizeof(V));
						Id[IdBytes] = '\0';
						Camera(Id, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11], V[12]);
					}
					else
					{
						int32_t Visible = 0;
						float V[12];
						std::memcpy(&Visible, Numbers, 4);
						std::memcpy(V, Numbers + 4, sizeof(V));
						Id[IdBytes] = '\0';
						Model(Id, Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11]);
					}
					Start += FrameHeaderBytes + Length;
				}
				std::memmove(Buffer.data(), Buffer.data() + Start, Filled - Start);
				Filled -= Start;
			}
			return true;
		}

		bool ReadBytes(const FSocket& Socket, uint64_t Bytes, std::string& OutError)
		{
			std::vector<uint8_t> Buffer(256 * 1024);
			for (uint64_t Read = 0; Read < Bytes;)
			{
				const ptrdiff_t Count = Socket.ReceiveWhenReadable(Buffer.data(), Buffer.size(), OutError);
				if (Count <= 0)
				{
					OutError = Count == 0 ? "the sender closed early" : OutError;
					return false;
				}
				Read += uint64_t(Count);
			}
			return true;
		}

		enum class ERawReader
		{
			Parsing, // the raw reader
			Bytes,	 // the raw stream
		};

		bool MeasureRaw(const FUpdateStream& Stream, ERawReader Kind, double& OutRate, std::string& OutError)
		{
			FUpdateSender Sender(Stream.Cycle, Stream.Repeats, Stream.SubscriptionCount);
			if (!Sender.Valid())
			{
				OutError = Sender.Error();
				return false;
			}
			FSocket Client = FSocket::Connect(Sender.Port(), std::chrono::seconds(5), OutError);
			FFrameInput Input(Client);
			if (!Client.IsValid() || !SayHello(Client, Input, OutError) ||
				!Client.SendAll(Stream.Subscriptions, OutError))
			{
				return false;
			}
			ResetDeliveries(Stream.Frames());
			bool bRead = false;
			FClock::time_point End;
			if (Kind == ERawReader::Parsing)
			{
				bRead = ReadAndDeliver(Client, &OnCameraUpdate, &OnModelUpdate, OutError);
				End = LastDelivery();
			}
			else
			{
				bRead = ReadBytes(Client, Stream.Bytes(), OutError);
				End = FClock::now();
			}
			SayGoodbyeAndDrain(Client, std::chrono::seconds(2));
			FClock::time_point Start;
			std::string SenderError;
			if (!Sender.Finish(Start, SenderError) || !bRead)
			{
				OutError += SenderError.empty() ? std::string() : " (" + SenderError + ")";
				return false;
			}
			OutRate = Rate(double(Stream.Frames()), Start, End);
			return true;
		}

		std::string CaseName(size_t IdCount, size_t IdBytes)
		{
			const std::string Count = IdCount == 10000 ? "10,000" : std::to_string(IdCount);
			return Count + (IdCount == 1 ? " id" : " ids") + " of " + std::to_string(IdBytes) + " bytes";
		}
	} // namespace

	void RegisterReceiveFigures(const FSettings& Settings)
	{
		DescribeReference("library", "the staged KestovanSocket.dll loaded by path (dlopen with local scope), as "
									 "the plug-in loads it");
		DescribeReference("raw reader", "our reader of the same frames from the same sender: 256 KiB reads after "
										"poll, as the library reads, each frame split and decoded in place and the "
										"same callback called; no id lookup, no UTF-8 check");
		DescribeReference("raw stream", "the same sender's bytes read as the raw reader reads them, and dropped: the "
										"loopback's limit, counted in frames of the same size");
		for (const size_t IdCount : {size_t(1), size_t(100), size_t(10000)})
		{
			for (const size_t IdBytes : {size_t(2), size_t(16), size_t(36), size_t(256)})
			{
				FFigure Figure;
				Figure.Group =
					"Library receive: callbacks per second; camera and model updates in turn, both kept under "
					"every id";
				Figure.Case = CaseName(IdCount, IdBytes);
				Figure.Subject = "library";
				Figure.References.push_back(
					{"raw reader", IdBytes <= 36 ? std::optional<FGoal>(FGoal{0.7, true}) : std::nullopt});
				Figure.References.push_back({"raw stream", std::nullopt});
				// A few tenths of a second for each reader: a stream of a few hundredths weighs the
				// connection's start and a shared machine's moments more than the readers.
				const uint64_t Frames = Settings.Scaled(IdBytes <= 36 ? 10000000 : 2000000);
				auto Stream = std::make_shared<std::optional<FUpdateStream>>();
				AddFigure(
					"receive/ids:" + std::to_string(IdCount) + "/id_bytes:" + std::to_string(IdBytes), Figure,
					[=](benchmark::State& State)
					{
						if (!*Stream)
						{
							*Stream = MakeUpdateStream(MakeIds(IdCount, IdBytes), Frames);
						}
						// Five turns of each reader, in alternating order (raw reader, raw stream,
						// library; then the other way round; and so on), and the best turn of each: on
						// this shared machine the same reader's turns differ by up to half, with the
						// processors its threads land on and what else runs there, and the best of a few
						// is the least disturbed, for the subject and the references alike. A slowness of
						// the library's own shows in every turn.
						constexpr int Turns = 5;
						enum EReader
						{
							RawReader,
							RawStream,
							Library,
						};
						double Best[3] = {};
						std::string Error;
						for (int Turn = 0; Turn < Turns; ++Turn)
						{
							for (int Step = 0; Step < 3; ++Step)
							{
								const int Reader = Turn % 2 == 0 ? Step : 2 - Step;
								double Measured = 0.0;
								const bool bMeasured =
									Reader == Library
										? MeasureLibraryReceive(**Stream, Measured, Error)
										: MeasureRaw(**Stream,
													 Reader == RawReader ? ERawReader::Parsing : ERawReader::Bytes,
													 Measured, Error);
								if (!bMeasured)
								{
									State.SkipWithError(Error.c_str());
									return;
								}
								Best[Reader] = std::max(Best[Reader], Measured);
							}
						}
						SetMeasured(State, Best[Library], {Best[RawReader], Best[RawStream]});
					},
					Settings.Runs);
			}
		}
	}
} // namespace KestovanBench
