// The one UTF-8 and UTF-16 codec of the repository (plain C++17, no state, any thread).
//
// Ill-formed input is never guessed at. UTF-8 that is overlong, encodes a surrogate or a value
// above U+10FFFF, is cut short, or holds a byte that cannot begin a sequence (80 to C1, F5 to FF)
// is ill-formed; so is a UTF-16 surrogate without its partner. Callers either refuse such text
// (IsValidUtf8, IsValidUtf16) or convert it with one replacement character per maximal ill-formed
// subpart, as the Unicode standard recommends: the replacement takes only the bytes that could have
// begun a valid sequence, so the character that follows a broken one is always kept ("\xC3(" gives
// U+FFFD and "(").
//
// UTF-16 functions take any 16-bit unit type: char16_t, or wchar_t on Windows (the engine's TCHAR
// and the Windows API's WCHAR).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Kestovan::Text
{
	constexpr char32_t ReplacementCharacter = 0xFFFD;

	// One code point read from the front of a text: Length units (at least one) were read; when
	// bValid is false they are an ill-formed subpart and Code is meaningless.
	struct FDecoded
	{
		char32_t Code = 0;
		size_t Length = 0;
		bool bValid = false;
	};

	// The first code point of Text, which must not be empty.
	FDecoded DecodeUtf8(std::string_view Text);

	// Appends Code as UTF-8; a surrogate or a value above U+10FFFF is appended as U+FFFD.
	void AppendUtf8(std::string& Out, char32_t Code);

	// The length of the run of bytes 01 to 7F (ASCII but the null) at the front of Text, read a word
	// at a time: most text is ASCII, and this is what checking it costs then.
	inline size_t AsciiRunLength(std::string_view Text)
	{
		constexpr uint64_t Ones = 0x0101010101010101ull;
		constexpr uint64_t HighBits = 0x8080808080808080ull;
		// A word holds only such bytes when no byte is 00 (the subtraction borrows) or above 7F.
		auto IsAsciiWord = [](const char* At)
		{
			uint64_t Word = 0;
			std::memcpy(&Word, At, sizeof(Word));
			return (((Word - Ones) | Word) & HighBits) == 0;
		};
		const size_t Size = Text.size();
		size_t At = 0;
		while (At + 8 <= Size && IsAsciiWord(Text.data() + At))
		{
			At += 8;
		}
		if (At + 8 > Size && Size >= 8 && IsAsciiWord(Text.data() + Size - 8))
		{
			// The last bytes, read as one word that overlaps the ones already checked.
			return Size;
		}
		while (At < Size && uint8_t(uint8_t(Text[At]) - 1u) < 0x7Fu)
		{
			++At;
		}
		return At;
	}

	namespace Detail
	{
		bool IsValidUtf8From(std::string_view Text, size_t At, bool bAllowNull);
	} // namespace Detail

	// U+0000 is valid UTF-8; IsValidUtf8WithoutNull also refuses it (a C string's or the wire's text).
	inline bool IsValidUtf8(std::string_view Text)
	{
		const size_t Ascii = AsciiRunLength(Text);
		return Ascii == Text.size() || Detail::IsValidUtf8From(Text, Ascii, true);
	}

	inline bool IsValidUtf8WithoutNull(std::string_view Text)
	{
		const size_t Ascii = AsciiRunLength(Text);
		return Ascii == Text.size() || Detail::IsValidUtf8From(Text, Ascii, false);
	}

	constexpr bool IsHighSurrogate(char32_t Unit)
	{
		return Unit >= 0xD800 && Unit <= 0xDBFF;
	}

	constexpr bool IsLowSurrogate(char32_t Unit)
	{
		return Unit >= 0xDC00 && Unit <= 0xDFFF;
	}

	// The first code point of Units[0..Count), Count at least one.
	template <typename FUnit> FDecoded DecodeUtf16(const FUnit* Units, size_t Count)
	{
		static_assert(sizeof(FUnit) == 2, "UTF-16 takes 16-bit units");
		const char32_t First = char32_t(uint16_t(Units[0]));
		if (IsHighSurrogate(First) && Count > 1 && IsLowSurrogate(char32_t(uint16_t(Units[1]))))
		{
			const char32_t Second = char32_t(uint16_t(Units[1]));
			return FDecoded{0x10000 + ((First - 0xD800) << 10) + (Second - 0xDC00), 2, true};
		}
		if (IsHighSurrogate(First) || IsLowSurrogate(First))
		{
			return FDecoded{0, 1, false};
		}
		return FDecoded{First, 1, true};
	}

	// Appends Code as UTF-16; a surrogate or a value above U+10FFFF is appended as U+FFFD.
	template <typename FUnit> void AppendUtf16(std::basic_string<FUnit>& Out, char32_t Code)
	{
		static_assert(sizeof(FUnit) == 2, "UTF-16 takes 16-bit units");
		if (Code > 0x10FFFF || IsHighSurrogate(Code) || IsLowSurrogate(Code))
		{
			Code = ReplacementCharacter;
		}
		if (Code >= 0x10000)
		{
			Out.push_back(FUnit(0xD800 + ((Code - 0x10000) >> 10)));
			Out.push_back(FUnit(0xDC00 + ((Code - 0x10000) & 0x3FF)));
		}
		else
		{
			Out.push_back(FUnit(Code));
		}
	}

	template <typename FUnit> bool IsValidUtf16(const FUnit* Units, size_t Count)
	{
		for (size_t I = 0; I < Count;)
		{
			const FDecoded Decoded = DecodeUtf16(Units + I, Count - I);
			if (!Decoded.bValid)
			{
				return false;
			}
			I += Decoded.Length;
		}
		return true;
	}

	// UTF-8 to UTF-16, each ill-formed subpart becoming Replacement (U+FFFD, or the engine's "?").
	template <typename FUnit = char16_t>
	std::basic_string<FUnit> Utf8ToUtf16(std::string_view Text, char32_t Replacement = ReplacementCharacter)
	{
		std::basic_string<FUnit> Out;
		Out.reserve(Text.size());
		for (size_t I = 0; I < Text.size();)
		{
			const FDecoded Decoded = DecodeUtf8(Text.substr(I));
			AppendUtf16(Out, Decoded.bValid ? Decoded.Code : Replacement);
			I += Decoded.Length;
		}
		return Out;
	}

	// UTF-16 to UTF-8, each unpaired surrogate becoming Replacement.
	template <typename FUnit>
	std::string Utf16ToUtf8(const FUnit* Units, size_t Count, char32_t Replacement = ReplacementCharacter)
	{
		std::string Out;
		Out.reserve(Count);
		for (size_t I = 0; I < Count;)
		{
			const FDecoded Decoded = DecodeUtf16(Units + I, Count - I);
			AppendUtf8(Out, Decoded.bValid ? Decoded.Code : Replacement);
			I += Decoded.Length;
		}
		return Out;
	}

	inline std::string Utf16ToUtf8(std::u16string_view Text, char32_t Replacement = ReplacementCharacter)
	{
		return Utf16ToUtf8(Text.data(), Text.size(), Replacement);
	}

#ifdef _WIN32
	inline std::string Utf16ToUtf8(std::wstring_view Text, char32_t Replacement = ReplacementCharacter)
	{
		return Utf16ToUtf8(Text.data(), Text.size(), Replacement);
	}
#endif
} // namespace Kestovan::Text
