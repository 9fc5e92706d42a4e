// libFuzzer target for the frame decoder: any bytes either decode to frames that encode back to
// the very same bytes, or stop with a reason; never a crash, an over-read or a large allocation.

#include "Protocol.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>

using namespace Kestovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Whole frames from the start of the input, each checked by encoding it again.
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
				std::abort(); // every refusal has a reason
			}
			break;
		}
		if (Consumed == 0 || Consumed > Size - At)
		{
			std::abort();
		}
		std::vector<uint8_t> Again;
		EncodeFrame(Again, Frame);
		if (Again.size() != Consumed || std::memcmp(Again.data(), Data + At, Consumed) != 0)
		{
			std::abort();
		}
		At += Consumed;
	}

	// The same bytes through the stream reader, in chunks whose sizes come from the input itself.
	FFrameReader Reader;
	size_t Fed = 0;
	size_t Step = 0;
	while (Fed < Size)
	{
		size_t Room = 0;
		uint8_t* Space = Reader.WritableSpace(Room);
		if (Room == 0)
		{
			std::abort();
		}
		const size_t Chunk = 1 + size_t(Data[Step++ % Size]) * 37;
		const size_t Count = std::min({Chunk, Room, Size - Fed});
		std::memcpy(Space, Data + Fed, Count);
		Reader.Commit(Count);
		Fed += Count;
		FFrame Frame;
		std::string Error;
		EDecodeStatus Status;
		while ((Status = Reader.Next(Frame, Error)) == EDecodeStatus::Frame)
		{
		}
		if (Status == EDecodeStatus::Error)
		{
			break;
		}
	}
	return 0;
}
