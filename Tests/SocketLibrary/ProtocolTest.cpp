// The frame codec shared by the library and the controller.

#include "Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Kestovan;

namespace
{
	// Fields that a type does not carry are left at their defaults, because the round trip
	// compares the whole frame with a freshly decoded one.
	FFrame Make(EFrameType Type, std::string Text1 = {}, std::string Text2 = {}, std::array<float, 13> Numbers = {},
				int32_t Visible = 0, uint16_t Version = 0)
	{
		FFrame Frame;
		Frame.Type = Type;
		Frame.Text1 = std::move(Text1);
		Frame.Text2 = std::move(Text2);
		Frame.Numbers = Numbers;
		Frame.Visible = Visible;
		Frame.Version = Version;
		return Frame;
	}

	// EncodeFrame appends to its output, which the stream test below relies on. Starting from an
	// empty vector gives one frame by itself.
	std::vector<uint8_t> Encoded(const FFrame& Frame)
	{
		std::vector<uint8_t> Out;
		EncodeFrame(Out, Frame);
		return Out;
	}

	// For tests that need the status and the reason; the number of bytes consumed is dropped.
	EDecodeStatus Decode(const std::vector<uint8_t>& Bytes, FFrame& Out, std::string& Error)
	{
		size_t Consumed = 0;
		return DecodeFrame(Bytes.data(), Bytes.size(), Out, Consumed, Error);
	}

	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();

	// Every type with texts at their limits, non-ASCII text and odd numbers.
	std::vector<FFrame> EveryKind()
	{
		// With both texts at the limit and twelve numbers the frame is 1 + 2 + 4096 + 2 + 4096 +
		// 48 = 8245 bytes, still under the frame limit.
		const std::string Longest(MaxTextBytes, 'L');
		// Negative zero, NaN, both infinities and the subnormal 1e-40f have to come through
		// unchanged. NaN is unequal to itself as a float, so the == on frames cannot be a plain
		// float comparison if the round trip is to hold.
		const std::array<float, 13> Numbers = {1, -2.5f, 3e30f, -0.0f, NaN, Inf, -Inf, 1e-40f, 9, 10, 11, 12, 13};
		std::array<float, 13> Twelve = Numbers;
		// Box and model frames carry twelve numbers. The thirteenth must be zero here, since it is
		// not sent and a decoded frame could not match it.
		Twelve[12] = 0;
		return {
			Make(EFrameType::Hello, "UNREAL", "/Game/Maps/Demo", {}, 0, ProtocolVersion),
			Make(EFrameType::Welcome, {}, {}, {}, 0, ProtocolVersion),
			Make(EFrameType::Goodbye),
			Make(EFrameType::SubscribeBox, "0", "Entire bounding box", Twelve),
			Make(EFrameType::SubscribeCamera, "C0FFEE", "Caméra \xF0\x9F\x8E\xA5"),
			Make(EFrameType::SubscribeModel, Longest, Longest, Twelve),
			Make(EFrameType::UnsubscribeBox, "0"),
			Make(EFrameType::UnsubscribeCamera, ""),
			Make(EFrameType::UnsubscribeModel, "M1"),
			Make(EFrameType::CameraUpdate, "C1", {}, Numbers),
			Make(EFrameType::ModelUpdate, "M1", {}, Twelve, -7),
		};
	}

	// Bytes as one read of the reader's socket would put them in its buffer.
	void Feed(FFrameReader& Reader, const std::vector<uint8_t>& Bytes)
	{
		size_t Room = 0;
		uint8_t* Space = Reader.WritableSpace(Room);
		// A failed assertion returns from Feed alone, not from the test that called it.
		ASSERT_GE(Room, Bytes.size());
		std::copy(Bytes.begin(), Bytes.end(), Space);
		Reader.Commit(Bytes.size());
	}
} // namespace

TEST(ProtocolTest, RoundTripsEveryFrameKind)
{
	for (const FFrame& Frame : EveryKind())
	{
		SCOPED_TRACE(FrameTypeName(Frame.Type));
		const std::vector<uint8_t> Bytes = Encoded(Frame);
		// The frame limit applies to the bytes after the length field, so the header is added on
		// top.
		ASSERT_LE(Bytes.size(), FrameHeaderBytes + MaxFrameBytes);
		FFrame Decoded;
		size_t Consumed = 0;
		std::string Error;
		ASSERT_EQ(DecodeFrame(Bytes.data(), Bytes.size(), Decoded, Consumed, Error), EDecodeStatus::Frame) << Error;
		EXPECT_EQ(Consumed, Bytes.size());
		EXPECT_TRUE(Decoded == Frame);
	}
}

TEST(ProtocolTest, LaysOutFramesLittleEndianWithLengthPrefixedTexts)
{
	std::vector<uint8_t> Hello;
	EncodeHello(Hello, "UN", "P");
	// The length 10 is type 1, version 2, section 2 + 2 and project 2 + 1. Texts have a two-byte
	// length and no terminator.
	EXPECT_EQ(Hello, (std::vector<uint8_t>{10, 0, 0, 0, 0x01, 1, 0, 2, 0, 'U', 'N', 1, 0, 'P'}));

	std::vector<uint8_t> Update;
	std::array<float, 12> Values{};
	Values[0] = 1.0f;	// 0x3F800000
	Values[11] = -2.0f; // 0xC0000000
	EncodeModelUpdate(Update, "M", -2, Values);
	// Length field 4, type 1, id 2 + 1, visible 4 and twelve floats 48: 60 bytes in all, of which
	// the length field counts 56.
	ASSERT_EQ(Update.size(), 4u + 1 + 3 + 4 + 48);
	// These 16 bytes reach to the end of the first float. The -2 is in two's complement and
	// 0x3F800000 appears with its low byte first.
	EXPECT_EQ(std::vector<uint8_t>(Update.begin(), Update.begin() + 16),
			  (std::vector<uint8_t>{56, 0, 0, 0, 0x31, 1, 0, 'M', 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F}));
	EXPECT_EQ(std::vector<uint8_t>(Update.end() - 4, Update.end()), (std::vector<uint8_t>{0, 0, 0, 0xC0}));
}

TEST(ProtocolTest, RejectsMalformedFramesWithTheirReason)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8_t> Bytes;
		std::string Reason;
	};
	// Some cases hold fewer bytes than they declare, and must still be errors instead of a wait
	// for more: the oversized frame is judged by its length field alone, and type 4 by the fifth
	// of 204 bytes. The text lengths 0x01, 0x10 read as 0x1001 = 4097, one over the limit. The box
	// case has empty id and label and then 2 of the 48 bytes of numbers.
	const FCase Cases[] = {
		{"empty", {0, 0, 0, 0}, "empty frame"},
		{"oversized", {0xFF, 0xFF, 0xFF, 0xFF}, "frame of 4294967295 bytes exceeds the limit of 16384"},
		{"unknown type", {1, 0, 0, 0, 0x99}, "unknown frame type 153"},
		{"unknown type judged before its payload", {200, 0, 0, 0, 0x04}, "unknown frame type 4"},
		{"goodbye with a payload", {2, 0, 0, 0, 0x03, 0}, "goodbye frame: 1 bytes after the last field"},
		{"welcome without version", {1, 0, 0, 0, 0x02}, "welcome frame: cut short"},
		{"text past the frame", {4, 0, 0, 0, 0x20, 5, 0, 'a'}, "unsubscribe-box frame: id cut short"},
		{"text over the limit", {3, 0, 0, 0, 0x21, 0x01, 0x10}, "unsubscribe-camera frame: id longer than 4096 bytes"},
		{"overlong UTF-8", {5, 0, 0, 0, 0x22, 2, 0, 0xC0, 0x80}, "unsubscribe-model frame: id is not valid UTF-8 text"},
		{"label cut short", {6, 0, 0, 0, 0x11, 1, 0, 'C', 9, 0}, "subscribe-camera frame: label cut short"},
		{"box missing numbers", {7, 0, 0, 0, 0x10, 0, 0, 0, 0, 1, 2}, "subscribe-box frame: cut short"},
		{"hello section over the limit",
		 {5, 0, 0, 0, 0x01, 1, 0, 0x01, 0x10},
		 "hello frame: section longer than 4096 bytes"},
		{"hello project over the limit",
		 {7, 0, 0, 0, 0x01, 1, 0, 0, 0, 0x01, 0x10},
		 "hello frame: project longer than 4096 bytes"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FFrame Frame;
		std::string Error;
		EXPECT_EQ(Decode(Case.Bytes, Frame, Error), EDecodeStatus::Error);
		EXPECT_EQ(Error, Case.Reason);
	}
}

TEST(ProtocolTest, WaitsForTheRestOfAFrameWithoutReadingPastItsInput)
{
	for (const FFrame& Frame : EveryKind())
	{
		SCOPED_TRACE(FrameTypeName(Frame.Type));
		const std::vector<uint8_t> Bytes = Encoded(Frame);
		// Covers each proper prefix, starting with no bytes at all, where the vector's data
		// pointer may be null.
		for (size_t Size = 0; Size < Bytes.size(); ++Size)
		{
			// An exact-size copy so that a read past the prefix is caught by the sanitizers.
			const std::vector<uint8_t> Prefix(Bytes.begin(), Bytes.begin() + ptrdiff_t(Size));
			FFrame Decoded;
			std::string Error;
			ASSERT_EQ(Decode(Prefix, Decoded, Error), EDecodeStatus::NeedMore) << Size << ": " << Error;
		}
	}
}

TEST(ProtocolTest, ReaderSplitsAStreamIntoFramesWhateverItsChunks)
{
	const std::vector<FFrame> Frames = EveryKind();
	std::vector<uint8_t> Stream;
	for (int Repeat = 0; Repeat < 3; ++Repeat)
	{
		for (const FFrame& Frame : Frames)
		{
			EncodeFrame(Stream, Frame);
		}
	}
	// Chunks of 1 split every multi-byte field, 3 and 7 drift across the frame boundaries, and the
	// last size offers the whole stream at once.
	for (const size_t Chunk : {size_t(1), size_t(3), size_t(7), size_t(4096), Stream.size()})
	{
		SCOPED_TRACE(Chunk);
		FFrameReader Reader;
		std::vector<FFrame> Read;
		size_t At = 0;
		while (At < Stream.size())
		{
			size_t Room = 0;
			uint8_t* Space = Reader.WritableSpace(Room);
			ASSERT_GT(Room, 0u);
			// The reader decides how much it takes in one go, so a chunk larger than Room is
			// spread over several turns.
			const size_t Count = std::min({Chunk, Room, Stream.size() - At});
			std::copy(Stream.begin() + ptrdiff_t(At), Stream.begin() + ptrdiff_t(At + Count), Space);
			Reader.Commit(Count);
			At += Count;
			FFrame Frame;
			std::string Error;
			EDecodeStatus Status;
			// One commit can complete several frames, so they are drained until the reader asks
			// for more. Any status other than NeedMore after that fails the test.
			while ((Status = Reader.Next(Frame, Error)) == EDecodeStatus::Frame)
			{
				Read.push_back(Frame);
			}
			ASSERT_EQ(Status, EDecodeStatus::NeedMore) << Error;
		}
		// The stream ends exactly at a frame boundary, so nothing may be left in the buffer.
		EXPECT_FALSE(Reader.HasPartialFrame());
		ASSERT_EQ(Read.size(), Frames.size() * 3);
		for (size_t I = 0; I < Read.size(); ++I)
		{
			// The stream repeats the 11 kinds three times, so frame 12 is compared with kind 1.
			EXPECT_TRUE(Read[I] == Frames[I % Frames.size()]) << I;
		}
	}
}

TEST(ProtocolTest, ReaderEndsEachUpdatesIdInPlaceAndChecksEveryIdAsText)
{
	// Runs of updates under one id, ids of every shape, and each handed out as a C string ended in
	// the reader's buffer.
	const std::vector<std::string> First = {
		"Cam",
		"Cam",
		"Cab",
		"Camera-0000000001",
		"Camera-0000000001",
		"Camera-0000000002",
		"Kamera-\xC3\xA9",
		"Kamera-\xC3\xA9",
		"",
		"",
	};
	std::vector<uint8_t> Stream;
	for (size_t I = 0; I < First.size(); ++I)
	{
		// Alternating the two update types makes runs of one id cross from camera to model. The
		// index travels as the first number, which lets the handler check the order too.
		if (I % 2 == 0)
		{
			EncodeCameraUpdate(Stream, First[I], {float(I)});
		}
		else
		{
			EncodeModelUpdate(Stream, First[I], 1, {float(I)});
		}
	}
	FFrameReader Reader;
	Feed(Reader, Stream);
	FFrameView Frame;
	std::string Error;
	size_t Seen = 0;
	const EDecodeStatus Status = Reader.ForEachFrame(Frame, Error,
													 [&](const FFrameView& Decoded)
													 {
														 SCOPED_TRACE(Seen);
														 EXPECT_EQ(Decoded.Text1, First[Seen]);
														 // Looks one byte past the view, which is valid
														 // because the view lies in the reader's buffer. In
														 // the model frames that byte is 1 on the wire, the
														 // start of the visible value, so a zero there shows
														 // that the reader ended the id.
														 EXPECT_EQ(Decoded.Text1.data()[Decoded.Text1.size()], '\0');
														 EXPECT_EQ(Decoded.Numbers[0], float(Seen));
														 ++Seen;
														 return true;
													 });
	EXPECT_EQ(Status, EDecodeStatus::NeedMore) << Error;
	EXPECT_EQ(Seen, First.size());

	// An id of the same length as a valid one before it, but not valid text, is refused.
	std::vector<uint8_t> Second;
	EncodeCameraUpdate(Second, "", {});
	EncodeCameraUpdate(Second, "Cab", {});
	std::vector<uint8_t> Broken;
	EncodeCameraUpdate(Broken, "Cab", {});
	// Skips the header, the type byte, the two length bytes and two characters, so the 'b' of
	// "Cab" becomes 0xFF.
	Broken[FrameHeaderBytes + 1 + 2 + 2] = 0xFF;
	Second.insert(Second.end(), Broken.begin(), Broken.end());
	Feed(Reader, Second);
	size_t Decoded = 0;
	const EDecodeStatus Ended = Reader.ForEachFrame(Frame, Error,
													[&](const FFrameView&)
													{
														++Decoded;
														return true;
													});
	EXPECT_EQ(Ended, EDecodeStatus::Error);
	EXPECT_EQ(Error, "camera frame: id is not valid UTF-8 text");
	// The empty id and the good "Cab" are delivered before the error stops the pass.
	EXPECT_EQ(Decoded, 2u);
}

TEST(ProtocolTest, ReaderHandsUpdatesOverFromItsBufferAndDecodesDeclinedOnesWithEveryCheck)
{
	// The update path's contract: a delivered update's numbers are the ones sent and its id ends in
	// place; a declined one (whose id nobody checked yet) reaches the checked decoder with its bytes
	// untouched, and a fault in it is named there; a frame of any other shape never reaches the update
	// path.
	std::array<float, 13> CameraValues{};
	std::array<float, 12> ModelValues{};
	for (size_t I = 0; I < 13; ++I)
	{
		CameraValues[I] = float(I) + 1.1f; // no zero byte at the start, so a byte ended early shows
		// Thirteen steps over twelve slots: the last one wraps round and replaces -0.5 in slot 0
		// with -12.5.
		ModelValues[I % 12] = -float(I) - 0.5f;
	}
	std::vector<uint8_t> Stream;
	EncodeCameraUpdate(Stream, "Cam", CameraValues);
	EncodeModelUpdate(Stream, "Mod", -7, ModelValues);
	EncodeCameraUpdate(Stream, "Declined", CameraValues);
	EncodeModelUpdate(Stream, "Paused", 1, ModelValues);
	EncodeGoodbye(Stream);
	std::vector<uint8_t> Longer; // one byte after the numbers: not an update's shape
	EncodeCameraUpdate(Longer, "Cam", CameraValues);
	// The length goes from 58 to 59, so raising the low byte needs no carry.
	Longer[0] += 1;
	Longer.push_back(0);
	std::vector<uint8_t> Broken; // of an update's shape, its id not UTF-8
	EncodeCameraUpdate(Broken, "Cab", CameraValues);
	Broken[FrameHeaderBytes + 1 + 2 + 2] = 0xFF;

	FFrameReader Reader;
	std::vector<std::string> Updates;
	std::vector<std::string> Frames;
	FFrameView Frame;
	std::string Error;
	// Receives the frames that the update path did not take. For the declined camera update it
	// checks the numbers, which shows that offering it to OnUpdate first did not change its bytes.
	auto OnFrame = [&](const FFrameView& Decoded)
	{
		Frames.push_back(std::string(FrameTypeName(Decoded.Type)) + " " + std::string(Decoded.Text1));
		if (Decoded.Type == EFrameType::CameraUpdate)
		{
			for (size_t I = 0; I < 13; ++I)
			{
				EXPECT_EQ(Decoded.Numbers[I], CameraValues[I]) << I;
			}
		}
		return true;
	};
	auto OnUpdate = [&](const FUpdateView& Update)
	{
		// Recorded before the verdict, so the list shows the updates that were offered, declined
		// ones included.
		Updates.emplace_back(Update.Id);
		EXPECT_EQ(Update.IdHead, IdHash::Head(Update.Id));
		// Declines before taking any numbers, leaving the update to the checked decoder.
		if (Update.Id == "Declined" || Update.Id == "Ca\xFF")
		{
			return EUpdateVerdict::Decline;
		}
		if (Update.Type == EFrameType::CameraUpdate)
		{
			float V[13];
			Update.TakeCamera(V);
			EXPECT_TRUE(std::equal(V, V + 13, CameraValues.begin()));
		}
		else
		{
			int32_t Visible = 0;
			float V[12];
			Update.TakeModel(Visible, V);
			EXPECT_EQ(Visible, Update.Id == "Mod" ? -7 : 1);
			EXPECT_TRUE(std::equal(V, V + 12, ModelValues.begin()));
		}
		// Checked after the numbers were taken, since on the wire this byte is the first one of
		// the numbers or of the visible value.
		EXPECT_EQ(Update.Id.data()[Update.Id.size()], '\0');
		return Update.Id == "Paused" ? EUpdateVerdict::Pause : EUpdateVerdict::Continue;
	};
	Feed(Reader, Stream);
	// Pausing returns the status Frame with the goodbye still unread; the next call picks up there
	// and does not deliver "Paused" to OnFrame.
	EXPECT_EQ(Reader.ForEachFrame(Frame, Error, OnFrame, OnUpdate), EDecodeStatus::Frame);
	EXPECT_EQ(Updates, (std::vector<std::string>{"Cam", "Mod", "Declined", "Paused"}));
	EXPECT_EQ(Frames, (std::vector<std::string>{"camera Declined"}));
	EXPECT_EQ(Reader.ForEachFrame(Frame, Error, OnFrame, OnUpdate), EDecodeStatus::NeedMore) << Error;
	// The goodbye has no text, hence the trailing space.
	EXPECT_EQ(Frames, (std::vector<std::string>{"camera Declined", "goodbye "}));

	Updates.clear();
	Feed(Reader, Longer);
	EXPECT_EQ(Reader.ForEachFrame(Frame, Error, OnFrame, OnUpdate), EDecodeStatus::Error);
	EXPECT_EQ(Error, "camera frame: 1 bytes after the last field");
	EXPECT_TRUE(Updates.empty());

	// A new reader, because the first one has ended in an error.
	FFrameReader Again;
	size_t Room = 0;
	uint8_t* Space = Again.WritableSpace(Room);
	std::copy(Broken.begin(), Broken.end(), Space);
	Again.Commit(Broken.size());
	EXPECT_EQ(Again.ForEachFrame(Frame, Error, OnFrame, OnUpdate), EDecodeStatus::Error);
	EXPECT_EQ(Error, "camera frame: id is not valid UTF-8 text");
	// The update path was offered the id before it was checked as text; declining it is what leads
	// to the error above.
	EXPECT_EQ(Updates, (std::vector<std::string>{"Ca\xFF"}));
}

TEST(ProtocolTest, AcceptsOnlyBoundedUtf8TextWithoutNullBytes)
{
	struct FCase
	{
		std::string Text;
		bool bValid;
	};
	// The third text holds sequences of two, three and four bytes. The null byte case gives its
	// length explicitly, because a string built from the bare literal would stop at "a".
	const FCase Cases[] = {
		{"", true},
		{"plain ASCII", true},
		{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA5", true},
		{std::string(MaxTextBytes, 'x'), true},
		{std::string(MaxTextBytes + 1, 'x'), false},
		{std::string("a\0b", 3), false},
		{"\x80", false},			 // continuation without a lead
		{"\xC3", false},			 // lead without its continuation
		{"\xC0\xAF", false},		 // overlong
		{"\xED\xA0\x80", false},	 // a surrogate
		{"\xF4\x90\x80\x80", false}, // above U+10FFFF
		{"\xFF", false},
	};
	for (const FCase& Case : Cases)
	{
		// Cut to 16 bytes so that the texts at the limit do not flood a failure message.
		SCOPED_TRACE(Case.Text.substr(0, 16));
		EXPECT_EQ(IsValidText(Case.Text), Case.bValid);
	}
}
