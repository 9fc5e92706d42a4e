// The shared codec: every home that converts text relies on these rules, so each case names the
// byte pattern and the exact result, refused or replaced.
#include "KestovanText/Path.h"
#include "KestovanText/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	using namespace Kestovan::Text;

	// Takes ints so that a braced list can hold values such as 0xC3 without a narrowing error
	// where char is signed. Each value is appended on its own, so a zero stays in the text instead
	// of ending it.
	std::string Bytes(std::initializer_list<int> Values)
	{
		std::string Out;
		for (const int Value : Values)
		{
			Out.push_back(char(Value));
		}
		return Out;
	}

	// Builds text unit by unit, which lets the tables hold unpaired surrogates as well as proper
	// pairs.
	std::u16string Units(std::initializer_list<int> Values)
	{
		std::u16string Out;
		for (const int Value : Values)
		{
			Out.push_back(char16_t(Value));
		}
		return Out;
	}

	// The replacement character as it appears in the expected UTF-16; an int, so that it can sit
	// in a list for Units.
	constexpr int R = 0xFFFD;
} // namespace

TEST(UtfTest, DecodesUtf8AndReplacesEachIllFormedSubpartOnce)
{
	struct FCase
	{
		const char* Name;
		std::string Utf8;
		std::u16string Utf16;
		// Kept apart from the expected text because U+FFFD alone doesn't prove a fault: EF BF BD
		// is its valid encoding.
		bool bValid;
	};
	// The number of R entries shows how many bytes each failure consumed. F0 9F 98 at the end is
	// one unfinished sequence and gives one; in E0 80 AF the second byte is already out of range,
	// so E0 fails alone and 80 and AF then fail as leads, giving three.
	const FCase Cases[] = {
		{"empty", "", u"", true},
		{"ASCII", "abc", u"abc", true},
		{"two, three and four bytes", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
		 Units({0xE9, 0x20AC, 0xD83D, 0xDE00}), true},
		{"the last scalar values", Bytes({0xEF, 0xBF, 0xBD, 0xF4, 0x8F, 0xBF, 0xBF}), Units({R, 0xDBFF, 0xDFFF}), true},
		{"a null byte is a character", Bytes({'a', 0, 'b'}), Units({'a', 0, 'b'}), true},
		{"broken sequence keeps the parenthesis", Bytes({0xC3, '('}), Units({R, '('}), false},
		{"lone continuation bytes", Bytes({'a', 0x80, 0xBF, 'b'}), Units({'a', R, R, 'b'}), false},
		{"cut short at the end", Bytes({'a', 0xF0, 0x9F, 0x98}), Units({'a', R}), false},
		{"cut short, then ASCII", Bytes({0xE2, 0x82, 'x'}), Units({R, 'x'}), false},
		{"cut short, then a new sequence", Bytes({0xE2, 0xC3, 0xA9}), Units({R, 0xE9}), false},
		{"overlong two bytes", Bytes({0xC0, 0xAF}), Units({R, R}), false},
		{"overlong three bytes", Bytes({0xE0, 0x80, 0xAF}), Units({R, R, R}), false},
		{"overlong four bytes", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), Units({R, R, R, R}), false},
		{"encoded high surrogate", Bytes({0xED, 0xA0, 0x80}), Units({R, R, R}), false},
		{"encoded low surrogate", Bytes({0xED, 0xBF, 0xBF}), Units({R, R, R}), false},
		{"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), Units({R, R, R, R}), false},
		{"bytes above F4", Bytes({0xF5, 0x80, 'a', 0xFF, 0xFE}), Units({R, R, 'a', R, R}), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Utf8ToUtf16(Case.Utf8), Case.Utf16);
		EXPECT_EQ(IsValidUtf8(Case.Utf8), Case.bValid);
		// Replaced text can't come back: it would encode as EF BF BD, not as the bytes it was read
		// from.
		if (Case.bValid)
		{
			EXPECT_EQ(Utf16ToUtf8(Case.Utf16), Case.Utf8) << "valid text round-trips";
		}
	}
	// The engine's conversions replace with "?" by the same rule.
	EXPECT_EQ(Utf8ToUtf16(Bytes({0xC3, '(', 0xED, 0xA0, 0x80}), U'?'), u"?(???");
}

TEST(UtfTest, EncodesUtf16AndReplacesEachUnpairedSurrogate)
{
	struct FCase
	{
		const char* Name;
		std::u16string Utf16;
		std::string Utf8;
		bool bValid;
	};
	// A high surrogate without a partner consumes only itself. In D800 D83D DE00 the first unit is
	// replaced, and D83D still pairs with DE00.
	const FCase Cases[] = {
		{"pair", Units({0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80}), true},
		{"high surrogate, then a letter", Units({0xD83D, 'a'}), Bytes({0xEF, 0xBF, 0xBD, 'a'}), false},
		{"high surrogate at the end", Units({'a', 0xD800}), Bytes({'a', 0xEF, 0xBF, 0xBD}), false},
		{"low surrogate first", Units({0xDC00, 0xD83D, 0xDE00}), Bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}),
		 false},
		{"two high surrogates, then their partner", Units({0xD800, 0xD83D, 0xDE00}),
		 Bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Utf16ToUtf8(Case.Utf16), Case.Utf8);
		EXPECT_EQ(IsValidUtf16(Case.Utf16.data(), Case.Utf16.size()), Case.bValid);
	}
	EXPECT_EQ(Utf16ToUtf8(Units({'a', 0xDC00, 'b'}), U'?'), "a?b");
#ifdef _WIN32
	// The Windows API's wide text takes the same rules.
	EXPECT_EQ(Utf8ToUtf16<wchar_t>(Bytes({0xC3, '('})), std::wstring(L"\xFFFD("));
	// The hex escape ends at the letter x, which isn't a hex digit, so this is a lone high
	// surrogate and then a letter.
	EXPECT_EQ(Utf16ToUtf8(std::wstring(L"\xD800x")), Bytes({0xEF, 0xBF, 0xBD, 'x'}));
#endif
}

TEST(UtfTest, PathsRoundTripThroughUtf8)
{
	// The literal is split because the b of "ber" is a hex digit and would otherwise join the
	// escape before it.
	const std::string Utf8 = "Kestovan/\xC3\x9C"
							 "ber/\xF0\x9F\x98\x80.txt";
	const std::filesystem::path Path = PathFromUtf8(Utf8);
	EXPECT_EQ(PathToUtf8(Path), Utf8);
	EXPECT_EQ(PathToUtf8(Path.filename()), "\xF0\x9F\x98\x80.txt");
#ifdef _WIN32
	EXPECT_EQ(Path.native(), std::wstring(L"Kestovan/\x00DC"
										  L"ber/\xD83D\xDE00.txt"));
#endif
}

TEST(UtfTest, ChecksAsciiRunsAWordAtATimeWithoutMissingAByteAtAnyPlace)
{
	// Whatever breaks or ends a run is found at every offset of every length, including in the last
	// word, which is read overlapping the one before it.
	const std::string Breaks[] = {std::string("\xC3\xA9"), std::string("\xC3("), std::string("\x80"),
								  std::string("\xFF"),	   std::string(1, '\0'), std::string("\x7F")};
	// Lengths up to 40 cover texts too short for one word, exact multiples of eight and every size
	// of tail; the break's own bytes come on top.
	for (size_t Length = 0; Length <= 40; ++Length)
	{
		for (size_t At = 0; At <= Length; ++At)
		{
			for (const std::string& Break : Breaks)
			{
				// The b's after the break make the validators resume after a valid one. With
				// Length 10, At 9 and FF, the first word passes, the overlapping last word fails,
				// and the byte loop stops at 9.
				const std::string Text = std::string(At, 'a') + Break + std::string(Length - At, 'b');
				SCOPED_TRACE(std::to_string(Length) + " bytes, the break at " + std::to_string(At) + ": " +
							 std::to_string(unsigned(uint8_t(Break[0]))));
				// 7F is the highest byte a run accepts, so here the run must cover the whole text.
				const bool bAscii = Break == "\x7F";
				EXPECT_EQ(AsciiRunLength(Text), bAscii ? Text.size() : At);
				const bool bValid = Break == "\xC3\xA9" || Break[0] == '\0' || bAscii;
				EXPECT_EQ(IsValidUtf8(Text), bValid);
				EXPECT_EQ(IsValidUtf8WithoutNull(Text), bValid && Break[0] != '\0');
			}
		}
	}
}
