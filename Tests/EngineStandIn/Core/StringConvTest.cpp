/*
 * Converts text between TCHAR units, UTF-8 and 7-bit text and compares the results with tables of
 * expected units and bytes. Two helpers build most of the awkward inputs from numbers, so broken
 * sequences can be written down exactly. Each table row goes to a converter as a zero-terminated
 * pointer, and the converter object owns the buffer that Get() points into. The last test pins
 * down how long that buffer lives, for the macros and for a named object.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// Builds the text unit by unit, so it can hold lone surrogates. The braced uint16 list makes a
	// constant above 0xFFFF a compile error.
	std::basic_string<TCHAR> Units(std::initializer_list<uint16> Codes)
	{
		std::basic_string<TCHAR> Text;
		for (uint16 Code : Codes)
		{
			Text.push_back(TCHAR(Code));
		}
		return Text;
	}

	// Takes int because a braced list of char would reject 0x80 and above where char is signed.
	std::string Bytes(std::initializer_list<int> Values)
	{
		std::string Text;
		for (int Value : Values)
		{
			Text.push_back(char(Value));
		}
		return Text;
	}
} // namespace

TEST(StringConvTest, ConvertsUtf16ToUtf8AndBack)
{
	struct FCase
	{
		const char* Name;
		std::basic_string<TCHAR> Utf16;
		std::string Utf8;
	};
	// The rows sit on the length limits: 0x7F is the last one-byte code and 0x80 the first with
	// two. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which UTF-8 writes
	// as F0 9F 98 80.
	const FCase Cases[] = {
		{"empty", Units({}), ""},
		{"ASCII", Units({'U', 'N', 'R', 'E', 'A', 'L'}), "UNREAL"},
		{"two bytes", Units({0xE9, 0x7F, 0x80}), Bytes({0xC3, 0xA9, 0x7F, 0xC2, 0x80})},
		{"three bytes", Units({0x20AC, 0xFFFD}), Bytes({0xE2, 0x82, 0xAC, 0xEF, 0xBF, 0xBD})},
		{"surrogate pair", Units({0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80})},
		{"highest code point", Units({0xDBFF, 0xDFFF}), Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
		{"pair among text", Units({'a', 0xD800, 0xDC00, 'b'}), Bytes({'a', 0xF0, 0x90, 0x80, 0x80, 'b'})},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTCHARToUTF8 Utf8(Case.Utf16.c_str());
		EXPECT_EQ(std::string(Utf8.Get()), Case.Utf8);
		EXPECT_EQ(Utf8.Length(), int32(Case.Utf8.size())) << "the length counts bytes without the null";
		const FUTF8ToTCHAR Back(Case.Utf8.c_str());
		EXPECT_TRUE(std::basic_string<TCHAR>(Back.Get()) == Case.Utf16);
	}
}

TEST(StringConvTest, TurnsBrokenSequencesIntoQuestionMarks)
{
	// Unpaired surrogates cannot be written in UTF-8.
	EXPECT_STREQ(FTCHARToUTF8(Units({'a', 0xD800, 'b'}).c_str()).Get(), "a?b");
	// A low surrogate before a high one is no pair, so each unit is replaced by itself.
	EXPECT_STREQ(FTCHARToUTF8(Units({0xDC00, 0xD83D}).c_str()).Get(), "??");

	struct FCase
	{
		const char* Name;
		std::string Utf8;
		std::basic_string<TCHAR> Utf16;
	};
	// After ED only 80 to 9F may follow, so ED, A0 and 80 are each replaced: three marks. E2 82 is
	// a valid beginning, so it counts as one, and the text after it must not be swallowed.
	const FCase Cases[] = {
		{"lone continuation byte", Bytes({'a', 0x80, 'b'}), Units({'a', '?', 'b'})},
		// One "?" per maximal ill-formed subpart, as the shared codec replaces: see KestovanText/Utf.h.
		{"cut-short sequence, then text", Bytes({0xE2, 0x82, 'x'}), Units({'?', 'x'})},
		{"broken sequence, then a parenthesis", Bytes({0xC3, '('}), Units({'?', '('})},
		{"overlong form of '/'", Bytes({0xC0, 0xAF}), Units({'?', '?'})},
		{"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), Units({'?', '?', '?'})},
		{"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), Units({'?', '?', '?', '?'})},
		{"invalid lead byte", Bytes({0xFF, 'z'}), Units({'?', 'z'})},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(std::basic_string<TCHAR>(FUTF8ToTCHAR(Case.Utf8.c_str()).Get()) == Case.Utf16);
	}
}

TEST(StringConvTest, SevenBitConversionReplacesEveryUnitAboveAsciiWithOneQuestionMark)
{
	struct FCase
	{
		const char* Name;
		std::basic_string<TCHAR> Utf16;
		const char* Ansi;
	};
	// Units are replaced one by one with no pairing, so a surrogate pair costs two marks here and
	// the length never changes.
	const FCase Cases[] = {
		{"ASCII kept", Units({'U', 'N', 'R', 'E', 'A', 'L', 0x7F}), "UNREAL\x7F"},
		{"Latin-1", Units({'C', 'a', 'f', 0xE9}), "Caf?"},
		{"first unit above 0x7F", Units({0x80}), "?"},
		{"surrogate pair gives two", Units({'x', 0xD83D, 0xDE00, 'y'}), "x??y"},
		{"path with umlauts", Units({'C', ':', '/', 0xDC, 'b', 'e', 'r', '/', 'P', '.', 'u'}), "C:/?ber/P.u"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTCHARToANSI Ansi(Case.Utf16.c_str());
		EXPECT_STREQ(Ansi.Get(), Case.Ansi);
		EXPECT_EQ(Ansi.Length(), int32(Case.Utf16.size())) << "one byte per unit";
		EXPECT_STREQ(TCHAR_TO_ANSI(Case.Utf16.c_str()), Case.Ansi);
	}
	// The other way, each byte from 0x80 up becomes "?".
	EXPECT_TRUE(std::basic_string<TCHAR>(ANSI_TO_TCHAR(Bytes({'a', 0x80, 0xFF, 'b'}).c_str())) ==
				Units({'a', '?', '?', 'b'}));
	// The two bytes C3 A9 are not decoded as one letter; each is above 0x7F and gives its own
	// mark.
	EXPECT_EQ(FString("Caf\xC3\xA9"), FString(TEXT("Caf??"))) << "narrow text becomes an FString as 7-bit text";
}

TEST(StringConvTest, MacroResultsLiveToTheEndOfTheFullExpression)
{
	const FString Left = TEXT("Kestovan");
	const FString Right = TEXT("UNREAL");
	// Both temporaries live at once: neither conversion reuses the other's buffer.
	EXPECT_LT(std::strcmp(TCHAR_TO_UTF8(*Left), TCHAR_TO_UTF8(*Right)), 0);
	// "K" sorts before "U", so swapping the arguments must flip the sign. With a shared buffer
	// both pointers would show the same text and strcmp would return 0.
	EXPECT_GT(std::strcmp(TCHAR_TO_UTF8(*Right), TCHAR_TO_UTF8(*Left)), 0);
	EXPECT_EQ(std::string(TCHAR_TO_ANSI(*Left)) + TCHAR_TO_ANSI(*Right), "KestovanUNREAL");
	EXPECT_EQ(FString(UTF8_TO_TCHAR(TCHAR_TO_UTF8(*Left))), Left);

	// Kept as an object, the text lives as long as the object.
	const FTCHARToUTF8 Kept(*Left);
	// The pointer borrows from Kept and must not be used after Kept is gone.
	const ANSICHAR* Pointer = Kept.Get();
	EXPECT_STREQ(Pointer, "Kestovan");

	// Null comes back as null, not as an empty string, so a caller must check before reading the
	// result.
	EXPECT_EQ(FTCHARToUTF8(static_cast<const TCHAR*>(nullptr)).Get(), nullptr);
	EXPECT_EQ(FTCHARToANSI(static_cast<const TCHAR*>(nullptr)).Get(), nullptr);
}
