// The wire format shared by the socket library and the controller (see PROTOCOL.md).
//
// A frame is a 4-byte little-endian length L, then L bytes: one type byte and the payload. Every
// size is bounded before anything is allocated, so a decoder fed any bytes reads nothing past its
// input and holds at most one frame. The decoder knows no direction: each side checks which types
// it accepts.
#pragma once

#include "IdHash.h"
#include "KestovanText/Utf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Kestovan
{
	constexpr uint16_t ProtocolVersion = 1;
	constexpr uint16_t DefaultPort = 47600;

	// Limits: a text holds at most MaxTextBytes bytes; a frame (type byte and payload) at most
	// MaxFrameBytes. The largest legal frame (a model subscription with two full texts) fits.
	constexpr size_t MaxTextBytes = 4096;
	constexpr size_t MaxFrameBytes = 16384;
	constexpr size_t FrameHeaderBytes = 4;

	enum class EFrameType : uint8_t
	{
		Hello = 0x01,
		Welcome = 0x02,
		Goodbye = 0x03,
		SubscribeBox = 0x10,
		SubscribeCamera = 0x11,
		SubscribeModel = 0x12,
		UnsubscribeBox = 0x20,
		UnsubscribeCamera = 0x21,
		UnsubscribeModel = 0x22,
		CameraUpdate = 0x30,
		ModelUpdate = 0x31,
	};

	// The name used in logs and in the controller's record, e.g. "subscribe-box".
	const char* FrameTypeName(EFrameType Type);

	// One decoded frame. Which fields carry meaning depends on Type: Hello uses Version, Text1
	// (section) and Text2 (project); Welcome uses Version; the subscriptions use Text1 (id), Text2
	// (label) and, for boxes and models, Numbers[0..11]; the unsubscriptions use Text1 (id); a camera
	// update uses Text1 and Numbers[0..12]; a model update Text1, Visible and Numbers[0..11].
	struct FFrame
	{
		EFrameType Type = EFrameType::Goodbye;
		uint16_t Version = 0;
		std::string Text1;
		std::string Text2;
		int32_t Visible = 0;
		std::array<float, 13> Numbers{};

		bool operator==(const FFrame& Other) const;
	};

	// A decoded frame whose texts still lie in the bytes it was decoded from: what a receiver hands
	// on without allocating. Fields as in FFrame; valid while those bytes are. A camera or model
	// update handed out by FFrameReader has a null byte right after Text1, so Text1.data() is the
	// id as a C string.
	struct FFrameView
	{
		EFrameType Type = EFrameType::Goodbye;
		uint16_t Version = 0;
		std::string_view Text1;
		std::string_view Text2;
		int32_t Visible = 0;
		std::array<float, 13> Numbers{};

		FFrame ToFrame() const;
	};

	// A text is acceptable on the wire when it is valid UTF-8 with no null byte and at most
	// MaxTextBytes long.
	inline bool IsValidText(std::string_view Text)
	{
		return Text.size() <= MaxTextBytes && Text::IsValidUtf8WithoutNull(Text);
	}

	namespace Detail
	{
		// The stream's bulk: the payload of a well-formed update (Frame.Type says which) decoded
		// straight, without the field-by-field checks. False for anything else, each fault included,
		// which the checked decoder then names. Inline, so that a receiver's loop over the frames of a
		// read carries no call for it.
		inline bool DecodeUpdateQuickly(const uint8_t* Payload, size_t Size, FFrameView& Frame)
		{
			// A camera's 13 numbers, or a model's visibility and 12 numbers.
			constexpr size_t NumbersBytes = 13 * 4;
			if (Size < 2)
			{
				return false;
			}
			const size_t IdBytes = size_t(Payload[0]) | (size_t(Payload[1]) << 8);
			if (IdBytes > MaxTextBytes || Size != 2 + IdBytes + NumbersBytes)
			{
				return false;
			}
			const std::string_view Id(reinterpret_cast<const char*>(Payload + 2), IdBytes);
			if (!Text::IsValidUtf8WithoutNull(Id))
			{
				return false;
			}
			// Every field is set: the view may hold the frame before.
			Frame.Version = 0;
			Frame.Text1 = Id;
			Frame.Text2 = {};
			const uint8_t* Numbers = Payload + 2 + IdBytes;
			if (Frame.Type == EFrameType::CameraUpdate)
			{
				Frame.Visible = 0;
				std::memcpy(Frame.Numbers.data(), Numbers, 13 * 4);
			}
			else
			{
				std::memcpy(&Frame.Visible, Numbers, 4);
				std::memcpy(Frame.Numbers.data(), Numbers + 4, 12 * 4);
				Frame.Numbers[12] = 0.0f;
			}
			return true;
		}
	} // namespace Detail

	// Encoders append one whole frame to Out. Their texts must satisfy IsValidText (callers check
	// outside input first); a text that does not is cut to an empty text so no bad frame is produced.
	void EncodeHello(std::vector<uint8_t>& Out, const std::string& Section, const std::string& Project);
	void EncodeWelcome(std::vector<uint8_t>& Out);
	void EncodeGoodbye(std::vector<uint8_t>& Out);
	void EncodeSubscribeBox(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label,
							const std::array<float, 12>& Box);
	void EncodeSubscribeCamera(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label);
	void EncodeSubscribeModel(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label,
							  const std::array<float, 12>& Box);
	void EncodeUnsubscribe(std::vector<uint8_t>& Out, EFrameType Type, const std::string& Id);
	void EncodeCameraUpdate(std::vector<uint8_t>& Out, const std::string& Id, const std::array<float, 13>& Values);
	void EncodeModelUpdate(std::vector<uint8_t>& Out, const std::string& Id, int32_t Visible,
						   const std::array<float, 12>& Values);
	// Any frame from its decoded form (used to re-encode and compare).
	void EncodeFrame(std::vector<uint8_t>& Out, const FFrame& Frame);

	enum class EDecodeStatus
	{
		Frame,	  // one frame decoded; OutConsumed bytes of the input belong to it
		NeedMore, // the input holds the start of a frame that is not complete yet
		Error,	  // the input is not a legal frame; OutError says why
	};

	// Decodes the frame at the start of Data. Never reads past Size bytes.
	EDecodeStatus DecodeFrame(const uint8_t* Data, size_t Size, FFrame& OutFrame, size_t& OutConsumed,
							  std::string& OutError);
	// The same, leaving the texts in Data.
	EDecodeStatus DecodeFrameView(const uint8_t* Data, size_t Size, FFrameView& OutFrame, size_t& OutConsumed,
								  std::string& OutError);

	// A camera or model update as the stream's bulk carries it, still in the reader's buffer: the
	// frame is checked as a frame (its length, its id's length, where the numbers lie) but its id not
	// yet as text. A handler that knows the id among texts it checked before may deliver it; any
	// other it declines, and the reader then decodes the frame with every check (see ForEachFrame).
	struct FUpdateView
	{
		EFrameType Type = EFrameType::CameraUpdate;
		std::string_view Id;
		// IdHash::Head(Id), taken in one read.
		uint64_t IdHead = 0;
		// The numbers' bytes, right after the id: a camera's 13 floats, or a model's visibility and
		// 12 floats, little-endian.
		uint8_t* Numbers = nullptr;

		// Copy out the numbers, then end the id in place with a null byte over the first of them, so
		// that Id.data() is a C string. Only for an update that is delivered: a declined one is
		// decoded again from its bytes.
		void TakeCamera(float (&OutValues)[13]) const
		{
			std::memcpy(OutValues, Numbers, sizeof(OutValues));
			Numbers[0] = 0;
		}
		void TakeModel(int32_t& OutVisible, float (&OutValues)[12]) const
		{
			std::memcpy(&OutVisible, Numbers, 4);
			std::memcpy(OutValues, Numbers + 4, sizeof(OutValues));
			Numbers[0] = 0;
		}
	};

	// What an update handler did with an FUpdateView.
	enum class EUpdateVerdict
	{
		Continue, // delivered; go on
		Pause,	  // delivered; stop reading for now
		Decline,  // not delivered: the frame is decoded with every check and handed to OnFrame
	};

	// Collects bytes from a stream and hands out whole frames, decoded in place. Its buffer has a
	// fixed size, allocated once: a read fills what is free of it, and the part of a frame left at
	// its end moves to its front, so there is always room for one whole frame.
	class FFrameReader
	{
	public:
		// Room for the next read; Commit says how much of it was filled.
		uint8_t* WritableSpace(size_t& OutSize);
		void Commit(size_t Bytes);

		// Frame: OutFrame is filled; NeedMore: read more; Error: the stream is broken (OutError). A
		// view is valid until the next WritableSpace.
		EDecodeStatus Next(FFrameView& OutFrame, std::string& OutError)
		{
			return NextUpdate(OutFrame) ? EDecodeStatus::Frame : NextChecked(OutFrame, OutError);
		}

		// Hands every whole frame in the buffer to OnFrame (a callable taking the view, returning
		// false to stop) in order: the loop over a read's frames, with the stream's bulk (well-formed
		// updates) decoded inline and the buffer's bounds in registers. NeedMore once every whole
		// frame was handed over; Frame when OnFrame stopped (the frames after it wait for the next
		// call); Error on a fault (OutError). Frame is where the views are decoded.
		template <typename FOnFrame>
		EDecodeStatus ForEachFrame(FFrameView& Frame, std::string& OutError, const FOnFrame& OnFrame)
		{
			uint8_t* const Data = Buffer.data();
			const size_t End = Filled;
			size_t At = Start;
			for (;;)
			{
				if (!DecodeUpdateAt(Data, At, End, Frame))
				{
					const EDecodeStatus Status = NextChecked(Frame, OutError);
					if (Status != EDecodeStatus::Frame)
					{
						return Status;
					}
					At = Start;
				}
				if (!OnFrame(static_cast<const FFrameView&>(Frame)))
				{
					return EDecodeStatus::Frame;
				}
			}
		}
		// The same, with the stream's bulk handed to OnUpdate (a callable taking an FUpdateView and
		// returning an EUpdateVerdict) straight from the buffer: one check of the buffer's bounds and
		// the frame's shape per update, no view filled and no numbers copied. What OnUpdate declines,
		// and every other frame, goes to OnFrame decoded with every check, as above.
		template <typename FOnFrame, typename FOnUpdate>
		EDecodeStatus ForEachFrame(FFrameView& Frame, std::string& OutError, const FOnFrame& OnFrame,
								   const FOnUpdate& OnUpdate)
		{
			uint8_t* const Data = Buffer.data();
			const size_t End = Filled;
			size_t At = Start;
			for (;;)
			{
				FUpdateView Update;
				size_t Next = 0;
				if (UpdateAt(Data, At, End, Update, Next))
				{
					const EUpdateVerdict Verdict = OnUpdate(static_cast<const FUpdateView&>(Update));
					if (Verdict != EUpdateVerdict::Decline)
					{
						At = Next;
						if (Verdict == EUpdateVerdict::Pause)
						{
							Start = At;
							return EDecodeStatus::Frame;
						}
						continue;
					}
				}
				Start = At;
				const EDecodeStatus Status = NextChecked(Frame, OutError);
				if (Status != EDecodeStatus::Frame)
				{
					return Status;
				}
				At = Start;
				if (!OnFrame(static_cast<const FFrameView&>(Frame)))
				{
					return EDecodeStatus::Frame;
				}
			}
		}

		EDecodeStatus Next(FFrame& OutFrame, std::string& OutError);

		// True when part of a frame is waiting (the stream ended inside a frame).
		bool HasPartialFrame() const { return Filled > Start; }

	private:
		// The stream's bulk, a well-formed update, inline and without the general decoder's checks
		// (and its frame, which error texts make heavy). False for anything else: NextChecked
		// decodes that, each fault included.
		bool NextUpdate(FFrameView& OutFrame)
		{
			size_t At = Start;
			return DecodeUpdateAt(Buffer.data(), At, Filled, OutFrame);
		}
		// The same on the bounds as a caller holds them: At moves past the frame decoded (and Start
		// with it, so that the reader stays right whatever the caller does next).
		bool DecodeUpdateAt(uint8_t* Data, size_t& At, size_t End, FFrameView& OutFrame)
		{
			const size_t Left = End - At;
			if (Left <= FrameHeaderBytes)
			{
				return false;
			}
			uint8_t* const Header = Data + At;
			uint32_t Length = 0;
			std::memcpy(&Length, Header, 4);
			const uint8_t Type = Header[FrameHeaderBytes];
			if (!(Type == uint8_t(EFrameType::CameraUpdate) || Type == uint8_t(EFrameType::ModelUpdate)) ||
				Length > MaxFrameBytes || Length > Left - FrameHeaderBytes || Length == 0)
			{
				return false;
			}
			OutFrame.Type = EFrameType(Type);
			if (!Detail::DecodeUpdateQuickly(Header + FrameHeaderBytes + 1, Length - 1, OutFrame))
			{
				return false;
			}
			// The id ends where the numbers begin, which are copied out already: it is ended there in
			// place, so that callbacks get it as a C string without a copy.
			Header[FrameHeaderBytes + 1 + 2 + OutFrame.Text1.size()] = 0;
			At += FrameHeaderBytes + Length;
			Start = At;
			return true;
		}
		// Whether a whole update of the right shape starts at At: its length is that of its id and
		// numbers, and the id no longer than a text may be (which bounds the frame). Next is where the
		// frame after it starts. Anything else is left to the checked decoder, which names the fault.
		static bool UpdateAt(uint8_t* Data, size_t At, size_t End, FUpdateView& OutUpdate, size_t& OutNext)
		{
			// Type byte, id length and a camera's 13 numbers or a model's visibility and 12.
			constexpr size_t FixedBytes = 1 + 2 + 13 * 4;
			static_assert(FixedBytes + MaxTextBytes <= MaxFrameBytes, "a frame of this shape is within the limit");
			const size_t Left = End - At;
			if (Left < FrameHeaderBytes + FixedBytes)
			{
				return false;
			}
			uint8_t* const Header = Data + At;
			uint32_t Length = 0;
			std::memcpy(&Length, Header, 4);
			const uint8_t Type = Header[FrameHeaderBytes];
			const size_t IdBytes = size_t(Header[FrameHeaderBytes + 1]) | (size_t(Header[FrameHeaderBytes + 2]) << 8);
			static_assert((uint8_t(EFrameType::CameraUpdate) | 1) == uint8_t(EFrameType::ModelUpdate),
						  "the two update types differ in their lowest bit only");
			if ((Type | 1) != uint8_t(EFrameType::ModelUpdate) || IdBytes > MaxTextBytes ||
				Length != FixedBytes + IdBytes || Left - FrameHeaderBytes < Length)
			{
				return false;
			}
			OutUpdate.Type = EFrameType(Type);
			OutUpdate.Id = std::string_view(reinterpret_cast<const char*>(Header + FrameHeaderBytes + 3), IdBytes);
			// The numbers follow the id, so a word can be read at its start whatever its length.
			OutUpdate.IdHead = IdHash::HeadOfPadded(OutUpdate.Id.data(), IdBytes);
			OutUpdate.Numbers = Header + FrameHeaderBytes + 3 + IdBytes;
			OutNext = At + FrameHeaderBytes + Length;
			return true;
		}
		EDecodeStatus NextChecked(FFrameView& OutFrame, std::string& OutError);

		// Large reads: the system call and the wake-up are what a stream of small frames pays for.
		static constexpr size_t Capacity = 256 * 1024;
		static_assert(Capacity >= 2 * (FrameHeaderBytes + MaxFrameBytes), "room for a frame after any partial one");
		std::vector<uint8_t> Buffer = std::vector<uint8_t>(Capacity);
		size_t Start = 0;
		size_t Filled = 0;
	};
} // namespace Kestovan
