#include "Protocol.h"

#include "KestovanText/Utf.h"

#include <cstring>

namespace Kestovan
{
	namespace
	{
		void PutU16(std::vector<uint8_t>& Out, uint16_t Value)
		{
			Out.push_back(uint8_t(Value & 0xFFu));
			Out.push_back(uint8_t(Value >> 8));
		}

		void PutU32(std::vector<uint8_t>& Out, uint32_t Value)
		{
			for (int Shift = 0; Shift < 32; Shift += 8)
			{
				Out.push_back(uint8_t((Value >> Shift) & 0xFFu));
			}
		}

		void PutFloat(std::vector<uint8_t>& Out, float Value)
		{
			static_assert(sizeof(float) == 4, "IEEE-754 single precision expected");
			uint32_t Bits = 0;
			std::memcpy(&Bits, &Value, 4);
			PutU32(Out, Bits);
		}

		void PutText(std::vector<uint8_t>& Out, const std::string& Text)
		{
			const std::string& Safe = IsValidText(Text) ? Text : std::string();
			PutU16(Out, uint16_t(Safe.size()));
			Out.insert(Out.end(), Safe.begin(), Safe.end());
		}

		template <size_t N> void PutFloats(std::vector<uint8_t>& Out, const float* Values)
		{
			for (size_t I = 0; I < N; ++I)
			{
				PutFloat(Out, Values[I]);
			}
		}

		// Writes the header and type byte, lets Body append the payload, then fixes the length.
		template <typename FBody> void PutFrame(std::vector<uint8_t>& Out, EFrameType Type, FBody&& Body)
		{
			const size_t HeaderAt = Out.size();
			PutU32(Out, 0);
			Out.push_back(uint8_t(Type));
			Body();
			const uint32_t Length = uint32_t(Out.size() - HeaderAt - FrameHeaderBytes);
			for (int I = 0; I < 4; ++I)
			{
				Out[HeaderAt + size_t(I)] = uint8_t((Length >> (8 * I)) & 0xFFu);
			}
		}

		// The numbers are copied as they lie: the wire's order is the machine's.
		static_assert(sizeof(float) == 4, "IEEE-754 single precision expected");
#if defined(__BYTE_ORDER__)
		static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire is little-endian");
#endif

		uint16_t LoadU16(const uint8_t* At)
		{
			return uint16_t(At[0] | (At[1] << 8));
		}

		// Bounds-checked reading of one frame's payload; every getter fails once anything is missing.
		class FPayload
		{
		public:
			FPayload(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}

			bool U16(uint16_t& Out)
			{
				if (Size - At < 2)
				{
					return Fail("cut short");
				}
				Out = LoadU16(Data + At);
				At += 2;
				return true;
			}

			bool U32(uint32_t& Out)
			{
				if (Size - At < 4)
				{
					return Fail("cut short");
				}
				std::memcpy(&Out, Data + At, 4);
				At += 4;
				return true;
			}

			bool Floats(float* Out, size_t Count)
			{
				if (Size - At < 4 * Count)
				{
					return Fail("cut short");
				}
				std::memcpy(Out, Data + At, 4 * Count);
				At += 4 * Count;
				return true;
			}

			bool Text(std::string_view& Out, const char* What)
			{
				uint16_t Length = 0;
				if (!U16(Length))
				{
					return false;
				}
				if (Length > MaxTextBytes)
				{
					return Fail(std::string(What) + " longer than " + std::to_string(MaxTextBytes) + " bytes");
				}
				if (Size - At < Length)
				{
					return Fail(std::string(What) + " cut short");
				}
				Out = std::string_view(reinterpret_cast<const char*>(Data + At), Length);
				At += Length;
				if (!IsValidText(Out))
				{
					return Fail(std::string(What) + " is not valid UTF-8 text");
				}
				return true;
			}

			bool End()
			{
				if (At != Size)
				{
					return Fail(std::to_string(Size - At) + " bytes after the last field");
				}
				return true;
			}

			const std::string& Error() const { return Reason; }

		private:
			bool Fail(std::string Why)
			{
				if (Reason.empty())
				{
					Reason = std::move(Why);
				}
				return false;
			}

			const uint8_t* Data;
			size_t Size;
			size_t At = 0;
			std::string Reason;
		};

		bool IsKnownType(uint8_t Type)
		{
			switch (EFrameType(Type))
			{
				case EFrameType::Hello:
				case EFrameType::Welcome:
				case EFrameType::Goodbye:
				case EFrameType::SubscribeBox:
				case EFrameType::SubscribeCamera:
				case EFrameType::SubscribeModel:
				case EFrameType::UnsubscribeBox:
				case EFrameType::UnsubscribeCamera:
				case EFrameType::UnsubscribeModel:
				case EFrameType::CameraUpdate:
				case EFrameType::ModelUpdate:
					return true;
			}
			return false;
		}

		bool DecodePayload(FPayload& In, FFrameView& Frame)
		{
			switch (Frame.Type)
			{
				case EFrameType::Hello:
					return In.U16(Frame.Version) && In.Text(Frame.Text1, "section") &&
						   In.Text(Frame.Text2, "project") && In.End();
				case EFrameType::Welcome:
					return In.U16(Frame.Version) && In.End();
				case EFrameType::Goodbye:
					return In.End();
				case EFrameType::SubscribeBox:
				case EFrameType::SubscribeModel:
					return In.Text(Frame.Text1, "id") && In.Text(Frame.Text2, "label") &&
						   In.Floats(Frame.Numbers.data(), 12) && In.End();
				case EFrameType::SubscribeCamera:
					return In.Text(Frame.Text1, "id") && In.Text(Frame.Text2, "label") && In.End();
				case EFrameType::UnsubscribeBox:
				case EFrameType::UnsubscribeCamera:
				case EFrameType::UnsubscribeModel:
					return In.Text(Frame.Text1, "id") && In.End();
				case EFrameType::CameraUpdate:
					return In.Text(Frame.Text1, "id") && In.Floats(Frame.Numbers.data(), 13) && In.End();
				case EFrameType::ModelUpdate:
				{
					uint32_t Visible = 0;
					if (!(In.Text(Frame.Text1, "id") && In.U32(Visible)))
					{
						return false;
					}
					Frame.Visible = int32_t(Visible);
					return In.Floats(Frame.Numbers.data(), 12) && In.End();
				}
			}
			return false;
		}

		std::array<float, 12> FirstTwelve(const std::array<float, 13>& Numbers)
		{
			std::array<float, 12> Out{};
			std::memcpy(Out.data(), Numbers.data(), sizeof(Out));
			return Out;
		}
	} // namespace

	const char* FrameTypeName(EFrameType Type)
	{
		switch (Type)
		{
			case EFrameType::Hello:
				return "hello";
			case EFrameType::Welcome:
				return "welcome";
			case EFrameType::Goodbye:
				return "goodbye";
			case EFrameType::SubscribeBox:
				return "subscribe-box";
			case EFrameType::SubscribeCamera:
				return "subscribe-camera";
			case EFrameType::SubscribeModel:
				return "subscribe-model";
			case EFrameType::UnsubscribeBox:
				return "unsubscribe-box";
			case EFrameType::UnsubscribeCamera:
				return "unsubscribe-camera";
			case EFrameType::UnsubscribeModel:
				return "unsubscribe-model";
			case EFrameType::CameraUpdate:
				return "camera";
			case EFrameType::ModelUpdate:
				return "model";
		}
		return "unknown";
	}

	bool FFrame::operator==(const FFrame& Other) const
	{
		// Numbers compare by their bits so that NaNs survive a round trip check.
		return Type == Other.Type && Version == Other.Version && Text1 == Other.Text1 && Text2 == Other.Text2 &&
			   Visible == Other.Visible && std::memcmp(Numbers.data(), Other.Numbers.data(), sizeof(Numbers)) == 0;
	}

	FFrame FFrameView::ToFrame() const
	{
		FFrame Frame;
		Frame.Type = Type;
		Frame.Version = Version;
		Frame.Text1 = std::string(Text1);
		Frame.Text2 = std::string(Text2);
		Frame.Visible = Visible;
		Frame.Numbers = Numbers;
		return Frame;
	}

	void EncodeHello(std::vector<uint8_t>& Out, const std::string& Section, const std::string& Project)
	{
		PutFrame(Out, EFrameType::Hello,
				 [&]
				 {
					 PutU16(Out, ProtocolVersion);
					 PutText(Out, Section);
					 PutText(Out, Project);
				 });
	}

	void EncodeWelcome(std::vector<uint8_t>& Out)
	{
		PutFrame(Out, EFrameType::Welcome, [&] { PutU16(Out, ProtocolVersion); });
	}

	void EncodeGoodbye(std::vector<uint8_t>& Out)
	{
		PutFrame(Out, EFrameType::Goodbye, [] {});
	}

	void EncodeSubscribeBox(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label,
							const std::array<float, 12>& Box)
	{
		PutFrame(Out, EFrameType::SubscribeBox,
				 [&]
				 {
					 PutText(Out, Id);
					 PutText(Out, Label);
					 PutFloats<12>(Out, Box.data());
				 });
	}

	void EncodeSubscribeCamera(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label)
	{
		PutFrame(Out, EFrameType::SubscribeCamera,
				 [&]
				 {
					 PutText(Out, Id);
					 PutText(Out, Label);
				 });
	}

	void EncodeSubscribeModel(std::vector<uint8_t>& Out, const std::string& Id, const std::string& Label,
							  const std::array<float, 12>& Box)
	{
		PutFrame(Out, EFrameType::SubscribeModel,
				 [&]
				 {
					 PutText(Out, Id);
					 PutText(Out, Label);
					 PutFloats<12>(Out, Box.data());
				 });
	}

	void EncodeUnsubscribe(std::vector<uint8_t>& Out, EFrameType Type, const std::string& Id)
	{
		PutFrame(Out, Type, [&] { PutText(Out, Id); });
	}

	void EncodeCameraUpdate(std::vector<uint8_t>& Out, const std::string& Id, const std::array<float, 13>& Values)
	{
		PutFrame(Out, EFrameType::CameraUpdate,
				 [&]
				 {
					 PutText(Out, Id);
					 PutFloats<13>(Out, Values.data());
				 });
	}

	void EncodeModelUpdate(std::vector<uint8_t>& Out, const std::string& Id, int32_t Visible,
						   const std::array<float, 12>& Values)
	{
		PutFrame(Out, EFrameType::ModelUpdate,
				 [&]
				 {
					 PutText(Out, Id);
					 PutU32(Out, uint32_t(Visible));
					 PutFloats<12>(Out, Values.data());
				 });
	}

	void EncodeFrame(std::vector<uint8_t>& Out, const FFrame& Frame)
	{
		switch (Frame.Type)
		{
			case EFrameType::Hello:
				// The version is part of the frame; keep it as decoded.
				PutFrame(Out, EFrameType::Hello,
						 [&]
						 {
							 PutU16(Out, Frame.Version);
							 PutText(Out, Frame.Text1);
							 PutText(Out, Frame.Text2);
						 });
				return;
			case EFrameType::Welcome:
				PutFrame(Out, EFrameType::Welcome, [&] { PutU16(Out, Frame.Version); });
				return;
			case EFrameType::Goodbye:
				EncodeGoodbye(Out);
				return;
			case EFrameType::SubscribeBox:
				EncodeSubscribeBox(Out, Frame.Text1, Frame.Text2, FirstTwelve(Frame.Numbers));
				return;
			case EFrameType::SubscribeCamera:
				EncodeSubscribeCamera(Out, Frame.Text1, Frame.Text2);
				return;
			case EFrameType::SubscribeModel:
				EncodeSubscribeModel(Out, Frame.Text1, Frame.Text2, FirstTwelve(Frame.Numbers));
				return;
			case EFrameType::UnsubscribeBox:
			case EFrameType::UnsubscribeCamera:
			case EFrameType::UnsubscribeModel:
				EncodeUnsubscribe(Out, Frame.Type, Frame.Text1);
				return;
			case EFrameType::CameraUpdate:
				EncodeCameraUpdate(Out, Frame.Text1, Frame.Numbers);
				return;
			case EFrameType::ModelUpdate:
				EncodeModelUpdate(Out, Frame.Text1, Frame.Visible, FirstTwelve(Frame.Numbers));
				return;
		}
	}

#if defined(__GNUC__)
	// Out of line, so that the reader's quick path does not carry its frame.
	__attribute__((noinline))
#endif
	EDecodeStatus
	DecodeFrameView(const uint8_t* Data, size_t Size, FFrameView& OutFrame, size_t& OutConsumed, std::string& OutError)
	{
		OutConsumed = 0;
		if (Size < FrameHeaderBytes)
		{
			return EDecodeStatus::NeedMore;
		}
		const uint32_t Length =
			uint32_t(Data[0]) | (uint32_t(Data[1]) << 8) | (uint32_t(Data[2]) << 16) | (uint32_t(Data[3]) << 24);
		// Judged from the header alone, before waiting for (or holding) the frame's bytes.
		if (Length == 0)
		{
			OutError = "empty frame";
			return EDecodeStatus::Error;
		}
		if (Length > MaxFrameBytes)
		{
			OutError =
				"frame of " + std::to_string(Length) + " bytes exceeds the limit of " + std::to_string(MaxFrameBytes);
			return EDecodeStatus::Error;
		}
		if (Size > FrameHeaderBytes && !IsKnownType(Data[FrameHeaderBytes]))
		{
			OutError = "unknown frame type " + std::to_string(unsigned(Data[FrameHeaderBytes]));
			return EDecodeStatus::Error;
		}
		if (Size - FrameHeaderBytes < Length)
		{
			return EDecodeStatus::NeedMore;
		}
		OutFrame.Type = EFrameType(Data[FrameHeaderBytes]);
		const uint8_t* Payload = Data + FrameHeaderBytes + 1;
		const size_t PayloadBytes = Length - 1;
		const bool bUpdate = OutFrame.Type == EFrameType::CameraUpdate || OutFrame.Type == EFrameType::ModelUpdate;
		if (!bUpdate || !Detail::DecodeUpdateQuickly(Payload, PayloadBytes, OutFrame))
		{
			OutFrame.Version = 0;
			OutFrame.Text1 = {};
			OutFrame.Text2 = {};
			OutFrame.Visible = 0;
			OutFrame.Numbers = {};
			FPayload Checked(Payload, PayloadBytes);
			if (!DecodePayload(Checked, OutFrame))
			{
				OutError = std::string(FrameTypeName(OutFrame.Type)) + " frame: " + Checked.Error();
				return EDecodeStatus::Error;
			}
		}
		OutConsumed = FrameHeaderBytes + Length;
		return EDecodeStatus::Frame;
	}

	EDecodeStatus DecodeFrame(const uint8_t* Data, size_t Size, FFrame& OutFrame, size_t& OutConsumed,
							  std::string& OutError)
	{
		FFrameView View;
		const EDecodeStatus Status = DecodeFrameView(Data, Size, View, OutConsumed, OutError);
		if (Status == EDecodeStatus::Frame)
		{
			OutFrame = View.ToFrame();
		}
		return Status;
	}

	uint8_t* FFrameReader::WritableSpace(size_t& OutSize)
	{
		if (Start == Filled)
		{
			Start = Filled = 0;
		}
		else if (Capacity - Filled < FrameHeaderBytes + MaxFrameBytes)
		{
			// What is left is less than one whole frame, so moving it keeps room for a frame.
			std::memmove(Buffer.data(), Buffer.data() + Start, Filled - Start);
			Filled -= Start;
			Start = 0;
		}
		OutSize = Capacity - Filled;
		return Buffer.data() + Filled;
	}

	void FFrameReader::Commit(size_t Bytes)
	{
		Filled += Bytes;
	}

	EDecodeStatus FFrameReader::NextChecked(FFrameView& OutFrame, std::string& OutError)
	{
		size_t Consumed = 0;
		const EDecodeStatus Status =
			DecodeFrameView(Buffer.data() + Start, Filled - Start, OutFrame, Consumed, OutError);
		if (Status != EDecodeStatus::Frame)
		{
			return Status;
		}
		if (OutFrame.Type == EFrameType::CameraUpdate || OutFrame.Type == EFrameType::ModelUpdate)
		{
			// The id ends where the numbers begin, which are decoded already: the id is ended there
			// in place, so callbacks get it as a C string without a copy.
			Buffer[size_t(OutFrame.Text1.data() + OutFrame.Text1.size() -
						  reinterpret_cast<const char*>(Buffer.data()))] = 0;
		}
		Start += Consumed;
		return Status;
	}

	EDecodeStatus FFrameReader::Next(FFrame& OutFrame, std::string& OutError)
	{
		FFrameView View;
		const EDecodeStatus Status = Next(View, OutError);
		if (Status == EDecodeStatus::Frame)
		{
			OutFrame = View.ToFrame();
		}
		return Status;
	}
} // namespace Kestovan
