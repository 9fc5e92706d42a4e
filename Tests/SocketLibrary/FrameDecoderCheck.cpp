/*
 * Decodes one input twice and compares the results. DecodeFrame goes over the whole buffer first
 * and fills Decoded; then an FFrameReader is fed the same bytes piece by piece and must hand out
 * the same frames in the same order. The order of the passes matters, because the first one's
 * frames are what the second is measured against. An empty string means that both agree; otherwise
 * the text names the first disagreement.
 */
#include "FrameDecoderCheck.h"

#include "Protocol.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Kestovan;

namespace KestovanSocketFixtures
{
	std::string CheckFrameDecoding(const uint8_t* Data, size_t Size)
	{
		// Whole frames from the start of the input, each checked by encoding it again.
		std::vector<FFrame> Decoded;
		size_t At = 0;
		for (;;)
		{
			FFrame Frame;
			size_t Consumed = 0;
			std::string Error;
			const EDecodeStatus Status = DecodeFrame(Data + At, Size - At, Frame, Consumed, Error);
			if (Status != EDecodeStatus::Frame)
			{
				if (Status == EDecodeStatus::Error && Error.empty())
				{
					return "a refusal without a reason at byte " + std::to_string(At);
				}
				break;
			}
			if (Consumed == 0 || Consumed > Size - At)
			{
				return "a frame of " + std::to_string(Consumed) + " bytes at byte " + std::to_string(At);
			}
			std::vector<uint8_t> Again;
			EncodeFrame(Again, Frame);
			if (Again.size() != Consumed || std::memcmp(Again.data(), Data + At, Consumed) != 0)
			{
				return "the frame at byte " + std::to_string(At) + " does not encode back to its bytes";
			}
			Decoded.push_back(std::move(Frame));
			At += Consumed;
		}

		// The same bytes through the stream reader, in chunks whose sizes come from the input itself.
		FFrameReader Reader;
		size_t Fed = 0;
		size_t Step = 0;
		size_t Read = 0;
		while (Fed < Size)
		{
			size_t Room = 0;
			uint8_t* Space = Reader.WritableSpace(Room);
			if (Room == 0)
			{
				return "the reader has no room after " + std::to_string(Fed) + " bytes";
			}
			// A byte of 0 gives a chunk of 1 and a byte of 255 gives 1 + 255 * 37 = 9436, so
			// frames are split at many places. The added 1 keeps the loop moving through zero
			// bytes.
			const size_t Chunk = 1 + size_t(Data[Step++ % Size]) * 37;
			const size_t Count = std::min({Chunk, Room, Size - Fed});
			std::memcpy(Space, Data + Fed, Count);
			Reader.Commit(Count);
			Fed += Count;
			FFrameView Frame;
			std::string Error;
			EDecodeStatus Status;
			while ((Status = Reader.Next(Frame, Error)) == EDecodeStatus::Frame)
			{
				if (Read >= Decoded.size() || !(Frame.ToFrame() == Decoded[Read]))
				{
					return "the reader's frame " + std::to_string(Read) + " differs from the decoder's";
				}
				const bool bUpdate = Frame.Type == EFrameType::CameraUpdate || Frame.Type == EFrameType::ModelUpdate;
				if (bUpdate && Frame.Text1.data()[Frame.Text1.size()] != '\0')
				{
					return "the reader's update " + std::to_string(Read) + " has its id not ended in place";
				}
				++Read;
			}
			if (Status == EDecodeStatus::Error)
			{
				// Refusing is right only after all of Decoded was handed out, since the decoder
				// stopped there too. The rest of the input is not fed.
				return Read == Decoded.size() ? std::string() : "the reader refused a frame the decoder took";
			}
		}
		return Read == Decoded.size() ? std::string() : "the reader handed out fewer frames than the decoder";
	}
} // namespace KestovanSocketFixtures
