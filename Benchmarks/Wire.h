// The wire protocol (SocketLibrary/PROTOCOL.md, version 1) written again from the description
// alone, as an independent peer would write it: the benchmarks' senders and readers never use the
// library's own codec, so a fault in it cannot hide on both sides of a measurement.
//
// Only what the benchmarks send and read: no validation beyond splitting frames, since the peers
// here talk to our own library and controller, whose tests check the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KestovanBench
{
	static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the readers copy little-endian fields as they are");

	enum class EFrameType : uint8_t
	{
		Hello = 0x01,
		Welcome = 0x02,
		Goodbye = 0x03,
		SubscribeBox = 0x10,
		SubscribeCamera = 0x11,
		SubscribeModel = 0x12,
		CameraUpdate = 0x30,
		ModelUpdate = 0x31,
	};

	constexpr size_t FrameHeaderBytes = 4;	// the u32 length before the type byte
	constexpr size_t MaxFrameBytes = 16384; // type byte and payload

	void AppendHello(std::vector<uint8_t>& Out, std::string_view Section, std::string_view Project);
	void AppendWelcome(std::vector<uint8_t>& Out);
	void AppendGoodbye(std::vector<uint8_t>& Out);
	// A box or model subscription carries Box (12 floats); a camera subscription ignores it.
	void AppendSubscription(std::vector<uint8_t>& Out, EFrameType Type, std::string_view Id, std::string_view Label,
							const std::array<float, 12>& Box);
	void AppendCameraUpdate(std::vector<uint8_t>& Out, std::string_view Id, const std::array<float, 13>& Values);
	void AppendModelUpdate(std::vector<uint8_t>& Out, std::string_view Id, int32_t Visible,
						   const std::array<float, 12>& Values);

	// Count distinct ids of exactly Bytes bytes each, valid UTF-8 without a null byte: letters and
	// digits where they suffice, else any 7-bit byte but null (10,000 ids of 2 bytes need that).
	std::vector<std::string> MakeIds(size_t Count, size_t Bytes);

	// The first frame at the start of Data, when it is whole: its type byte and payload.
	struct FFrameView
	{
		EFrameType Type = EFrameType::Goodbye;
		const uint8_t* Payload = nullptr;
		size_t PayloadBytes = 0;
		size_t TotalBytes = 0; // header included
	};
	enum class ESplit
	{
		Frame,
		NeedMore,
		Broken, // a length of 0 or above the limit
	};
	ESplit SplitFrame(const uint8_t* Data, size_t Size, FFrameView& OutFrame);

	// The id text at the start of a subscription's or update's payload (empty when cut short).
	std::string_view LeadingText(const FFrameView& Frame);
} // namespace KestovanBench
