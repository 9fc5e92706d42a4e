/*
 * Builds wire frames at the end of a byte vector and splits received bytes back into frames. Each
 * Append function opens a frame with a zero length, adds the fields and closes it by writing the
 * real length over the zero, so several frames can follow one another in one vector. SplitFrame
 * and LeadingText copy nothing but the lengths: their views point into the caller's buffer and
 * last only as long as it does.
 */
#include "Wire.h"

#include <cstring>

namespace KestovanBench
{
	namespace
	{
		void PutBytes(std::vector<uint8_t>& Out, const void* Data, size_t Bytes)
		{
			const auto* First = static_cast<const uint8_t*>(Data);
			Out.insert(Out.end(), First, First + Bytes);
		}

		// Copies the value's bytes as they lie in memory, which is little-endian only because
		// Wire.h asserts the byte order.
		template <typename T> void PutLittleEndian(std::vector<uint8_t>& Out, T Value)
		{
			PutBytes(Out, &Value, sizeof(Value));
		}

		// The length goes out as 16 bits, so a text must not exceed 65,535 bytes.
		void PutText(std::vector<uint8_t>& Out, std::string_view Text)
		{
			PutLittleEndian(Out, uint16_t(Text.size()));
			PutBytes(Out, Text.data(), Text.size());
		}

		// Opens a frame of Type and returns where its length goes; Close fills it in.
		size_t Open(std::vector<uint8_t>& Out, EFrameType Type)
		{
			// An offset, not a pointer, since later appends may reallocate the vector.
			const size_t At = Out.size();
			PutLittleEndian(Out, uint32_t(0));
			Out.push_back(uint8_t(Type));
			return At;
		}

		void Close(std::vector<uint8_t>& Out, size_t At)
		{
			// The length counts the type byte and the payload but not itself: a welcome is 4 + 1 +
			// 2 = 7 bytes and carries 3, a goodbye carries 1.
			const uint32_t Length = uint32_t(Out.size() - At - FrameHeaderBytes);
			std::memcpy(Out.data() + At, &Length, sizeof(Length));
		}
	} // namespace

	void AppendHello(std::vector<uint8_t>& Out, std::string_view Section, std::string_view Project)
	{
		const size_t At = Open(Out, EFrameType::Hello);
		PutLittleEndian(Out, uint16_t(1));
		PutText(Out, Section);
		PutText(Out, Project);
		Close(Out, At);
	}

	void AppendWelcome(std::vector<uint8_t>& Out)
	{
		const size_t At = Open(Out, EFrameType::Welcome);
		PutLittleEndian(Out, uint16_t(1));
		Close(Out, At);
	}

	void AppendGoodbye(std::vector<uint8_t>& Out)
	{
		Close(Out, Open(Out, EFrameType::Goodbye));
	}

	void AppendSubscription(std::vector<uint8_t>& Out, EFrameType Type, std::string_view Id, std::string_view Label,
							const std::array<float, 12>& Box)
	{
		const size_t At = Open(Out, Type);
		PutText(Out, Id);
		PutText(Out, Label);
		if (Type != EFrameType::SubscribeCamera)
		{
			PutBytes(Out, Box.data(), sizeof(float) * Box.size());
		}
		Close(Out, At);
	}

	void AppendCameraUpdate(std::vector<uint8_t>& Out, std::string_view Id, const std::array<float, 13>& Values)
	{
		const size_t At = Open(Out, EFrameType::CameraUpdate);
		PutText(Out, Id);
		PutBytes(Out, Values.data(), sizeof(float) * Values.size());
		Close(Out, At);
	}

	void AppendModelUpdate(std::vector<uint8_t>& Out, std::string_view Id, int32_t Visible,
						   const std::array<float, 12>& Values)
	{
		const size_t At = Open(Out, EFrameType::ModelUpdate);
		PutText(Out, Id);
		PutLittleEndian(Out, Visible);
		PutBytes(Out, Values.data(), sizeof(float) * Values.size());
		Close(Out, At);
	}

	std::vector<std::string> MakeIds(size_t Count, size_t Bytes)
	{
		static const std::string Readable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
		std::string Alphabet = Readable;
		double Room = 1.0;
		for (size_t I = 0; I < Bytes && Room < double(Count); ++I)
		{
			Room *= double(Readable.size());
		}
		// For 10,000 ids of 2 bytes, 62 * 62 = 3,844 is too few, so the 127 non-null 7-bit values
		// take over with 127 * 127 = 16,129. Ids are distinct only while Count stays within 127 to
		// the power of Bytes.
		if (Room < double(Count))
		{
			Alphabet.clear();
			for (int Byte = 1; Byte < 0x80; ++Byte)
			{
				Alphabet.push_back(char(Byte));
			}
		}
		std::vector<std::string> Ids;
		Ids.reserve(Count);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			// The index in the alphabet's base, least significant digit first, padded to Bytes.
			std::string Id(Bytes, Alphabet[0]);
			size_t Rest = Index;
			for (size_t I = 0; I < Bytes && Rest > 0; ++I)
			{
				Id[I] = Alphabet[Rest % Alphabet.size()];
				Rest /= Alphabet.size();
			}
			Ids.push_back(std::move(Id));
		}
		return Ids;
	}

	ESplit SplitFrame(const uint8_t* Data, size_t Size, FFrameView& OutFrame)
	{
		if (Size < FrameHeaderBytes)
		{
			return ESplit::NeedMore;
		}
		uint32_t Length = 0;
		std::memcpy(&Length, Data, sizeof(Length));
		// Judged from the header alone, so a bad length is reported before its payload arrives.
		if (Length == 0 || Length > MaxFrameBytes)
		{
			return ESplit::Broken;
		}
		// Size is at least 4 here, so the subtraction cannot wrap.
		if (Size - FrameHeaderBytes < Length)
		{
			return ESplit::NeedMore;
		}
		OutFrame.Type = EFrameType(Data[FrameHeaderBytes]);
		OutFrame.Payload = Data + FrameHeaderBytes + 1;
		OutFrame.PayloadBytes = Length - 1;
		OutFrame.TotalBytes = FrameHeaderBytes + Length;
		return ESplit::Frame;
	}

	std::string_view LeadingText(const FFrameView& Frame)
	{
		if (Frame.PayloadBytes < 2)
		{
			return {};
		}
		uint16_t Length = 0;
		std::memcpy(&Length, Frame.Payload, sizeof(Length));
		if (Frame.PayloadBytes - 2 < Length)
		{
			return {};
		}
		return std::string_view(reinterpret_cast<const char*>(Frame.Payload) + 2, Length);
	}
} // namespace KestovanBench
