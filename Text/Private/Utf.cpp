/*
 * Decodes one code point from the front of UTF-8, appends one as UTF-8, and validates a text from
 * a given offset. The decoder reports at least one byte read even when it fails, so a loop that
 * advances by that length makes progress. The validator alternates between the decoder and the
 * ASCII run scan, each starting where the other stopped.
 */
#include "KestovanText/Utf.h"

namespace Kestovan::Text
{
	namespace
	{
		bool IsContinuation(unsigned char Byte)
		{
			return (Byte & 0xC0u) == 0x80u;
		}
	} // namespace

	FDecoded DecodeUtf8(std::string_view Text)
	{
		// The cast matters where char is signed: a lead such as 0xC3 would be negative and pass
		// for ASCII.
		const unsigned char Lead = static_cast<unsigned char>(Text[0]);
		if (Lead < 0x80)
		{
			return FDecoded{Lead, 1, true};
		}
		// The sequence's length and the range of its second byte, which rules out overlong forms,
		// surrogates and values above U+10FFFF before anything else is read.
		size_t Length = 0;
		unsigned char SecondMin = 0x80;
		unsigned char SecondMax = 0xBF;
		char32_t Code = 0;
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Length = 2;
			Code = Lead & 0x1Fu;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Length = 3;
			Code = Lead & 0x0Fu;
			// E0 with a second byte below A0 would encode less than U+0800, and ED with one above
			// 9F would encode a surrogate.
			SecondMin = Lead == 0xE0 ? 0xA0 : 0x80;
			SecondMax = Lead == 0xED ? 0x9F : 0xBF;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Length = 4;
			Code = Lead & 0x07u;
			SecondMin = Lead == 0xF0 ? 0x90 : 0x80;
			SecondMax = Lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
		{
			return FDecoded{0, 1, false};
		}
		for (size_t K = 1; K < Length; ++K)
		{
			if (K >= Text.size())
			{
				return FDecoded{0, K, false};
			}
			const unsigned char Next = static_cast<unsigned char>(Text[K]);
			const bool bFits = K == 1 ? (Next >= SecondMin && Next <= SecondMax) : IsContinuation(Next);
			if (!bFits)
			{
				// The bytes read so far are the ill-formed subpart; Next begins whatever follows.
				return FDecoded{0, K, false};
			}
			// Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
			Code = (Code << 6) | (Next & 0x3Fu);
		}
		return FDecoded{Code, Length, true};
	}

	void AppendUtf8(std::string& Out, char32_t Code)
	{
		// Replacing comes before the length is chosen, so U+FFFD takes the three-byte branch.
		if (Code > 0x10FFFF || IsHighSurrogate(Code) || IsLowSurrogate(Code))
		{
			Code = ReplacementCharacter;
		}
		if (Code < 0x80)
		{
			Out.push_back(char(Code));
		}
		else if (Code < 0x800)
		{
			Out.push_back(char(0xC0 | (Code >> 6)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
		else if (Code < 0x10000)
		{
			Out.push_back(char(0xE0 | (Code >> 12)));
			Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
		else
		{
			Out.push_back(char(0xF0 | (Code >> 18)));
			Out.push_back(char(0x80 | ((Code >> 12) & 0x3F)));
			Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
	}

	bool Detail::IsValidUtf8From(std::string_view Text, size_t At, bool bAllowNull)
	{
		while (At < Text.size())
		{
			if (Text[At] == '\0')
			{
				if (!bAllowNull)
				{
					return false;
				}
				++At;
			}
			else
			{
				const FDecoded Decoded = DecodeUtf8(Text.substr(At));
				if (!Decoded.bValid)
				{
					return false;
				}
				At += Decoded.Length;
			}
			// Skips plain ASCII, so the next pass starts at a null, a byte above 7F or the end.
			At += AsciiRunLength(Text.substr(At));
		}
		return true;
	}
} // namespace Kestovan::Text
