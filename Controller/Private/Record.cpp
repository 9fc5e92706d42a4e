/*
 * Turns a frame into one line of JSON text. RecordLine chooses the keys by frame type, passes
 * strings through JsonString and, for boxes and models, the twelve numbers through JsonBox, which
 * formats each one with JsonNumber. No state is kept between calls.
 */
#include "Record.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Kestovan::Editor
{
	namespace
	{
		std::string JsonNumber(float Value)
		{
			if (!std::isfinite(Value))
			{
				return "null";
			}
			// Both formats fit with room to spare: a whole number below 1e15 has at most 15 digits
			// and a sign, and nine significant digits with sign, point and exponent stay under 20
			// characters.
			char Text[48];
			// Whole numbers as plain integers; anything else in the fewest digits that read back as
			// the same single precision value.
			if (std::nearbyint(Value) == Value && std::fabs(double(Value)) < 1e15)
			{
				std::snprintf(Text, sizeof(Text), "%.0f", double(Value));
				return Text;
			}
			// Nine significant digits tell any two floats apart, so the loop ends on a text that
			// reads back exactly. For 0.1f it stops at the first try with "0.1".
			for (int Digits = 1; Digits <= 9; ++Digits)
			{
				std::snprintf(Text, sizeof(Text), "%.*g", Digits, double(Value));
				if (std::strtof(Text, nullptr) == Value)
				{
					break;
				}
			}
			return Text;
		}

		std::string JsonBox(const FFrame& Frame)
		{
			std::string Out = "[";
			for (size_t I = 0; I < 12; ++I)
			{
				if (I > 0)
				{
					Out += ",";
				}
				Out += JsonNumber(Frame.Numbers[I]);
			}
			return Out + "]";
		}
	} // namespace

	std::string JsonString(const std::string& Text)
	{
		std::string Out = "\"";
		for (const char C : Text)
		{
			// Where char is signed, the bytes of multi-byte UTF-8 are negative and would pass for
			// control characters below 0x20; as unsigned they are copied through unchanged.
			const unsigned char Byte = static_cast<unsigned char>(C);
			switch (C)
			{
				case '"':
					Out += "\\\"";
					break;
				case '\\':
					Out += "\\\\";
					break;
				case '\n':
					Out += "\\n";
					break;
				case '\r':
					Out += "\\r";
					break;
				case '\t':
					Out += "\\t";
					break;
				default:
					if (Byte < 0x20 || Byte == 0x7F)
					{
						char Escape[8];
						std::snprintf(Escape, sizeof(Escape), "\\u%04x", unsigned(Byte));
						Out += Escape;
					}
					else
					{
						Out += C;
					}
			}
		}
		return Out + "\"";
	}

	std::string RecordLine(const FFrame& Frame)
	{
		const std::string Type = std::string("{\"type\":\"") + FrameTypeName(Frame.Type) + "\"";
		switch (Frame.Type)
		{
			case EFrameType::Hello:
				return Type + ",\"section\":" + JsonString(Frame.Text1) + ",\"project\":" + JsonString(Frame.Text2) +
					   "}";
			case EFrameType::SubscribeBox:
			case EFrameType::SubscribeModel:
				return Type + ",\"id\":" + JsonString(Frame.Text1) + ",\"label\":" + JsonString(Frame.Text2) +
					   ",\"box\":" + JsonBox(Frame) + "}";
			case EFrameType::SubscribeCamera:
				return Type + ",\"id\":" + JsonString(Frame.Text1) + ",\"label\":" + JsonString(Frame.Text2) + "}";
			case EFrameType::UnsubscribeBox:
			case EFrameType::UnsubscribeCamera:
			case EFrameType::UnsubscribeModel:
				return Type + ",\"id\":" + JsonString(Frame.Text1) + "}";
			// A goodbye lands here and is recorded by its type alone.
			default:
				return Type + "}";
		}
	}
} // namespace Kestovan::Editor
