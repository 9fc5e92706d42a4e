#include "CoreMinimal.h"
#include "StandIn/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return StandInToUtf8(Text);
	}
} // namespace

TEST(StandInFormatTest, FormatsTheLogLinesOfThePlugin)
{
	const FString Name = TEXT("Camera_2");
	const FString Empty;
	struct FCase
	{
		FString Got;
		const char* Expected;
	};
	const FCase Cases[] = {
		{FString::Printf(TEXT("Library path: %s"), *Empty), "Library path: "},
		{FString::Printf(TEXT("Library path: %s"), TEXT("C:/Tools/app/bin/x64/KestovanSocket.dll")),
		 "Library path: C:/Tools/app/bin/x64/KestovanSocket.dll"},
		{FString::Printf(TEXT("Actor %s BBox: (%f %f %f) (%f %f %f)"), *Name, 1.5f, -2.0f, 0.0f, 100.25, 1e-7f, 3.0f),
		 "Actor Camera_2 BBox: (1.500000 -2.000000 0.000000) (100.250000 0.000000 3.000000)"},
		{FString::Printf(TEXT("Camera (%f,%f,%f) (%f,%f,%f) FOV(%f)"), 1.f, 2.f, 3.f, -90.f, 45.5f, 0.f, 90.f),
		 "Camera (1.000000,2.000000,3.000000) (-90.000000,45.500000,0.000000) FOV(90.000000)"},
		{FString::Printf(TEXT("Found actor: %d"), -7), "Found actor: -7"},
		{FString::Printf(TEXT("%08X%08X%08X%08X"), 0x1u, 0xABCDEF12u, 0u, 0xFFFFFFFFu),
		 "00000001ABCDEF1200000000FFFFFFFF"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		EXPECT_EQ(Utf8(Case.Got), Case.Expected);
	}
}

TEST(StandInFormatTest, HonoursWidthsPaddingAndThe32BitReadingOfIntegers)
{
	struct FCase
	{
		FString Got;
		const char* Expected;
	};
	const FCase Cases[] = {
		{FString::Printf(TEXT("[%5d|%-5d|%05d]"), 42, 42, -42), "[   42|42   |-0042]"},
		{FString::Printf(TEXT("[%u|%x|%X|%04x]"), 3000000000u, 255, 255, 10), "[3000000000|ff|FF|000a]"},
		{FString::Printf(TEXT("[%.2f|%8.3f|%-8.1f|%08.2f]"), 3.14159, 2.5f, -1.3, -3.5),
		 "[3.14|   2.500|-1.3    |-0003.50]"},
		{FString::Printf(TEXT("[%6s|%-6s|%.3s|%*d]"), TEXT("ab"), TEXT("ab"), TEXT("abcdef"), 4, 7),
		 "[    ab|ab    |abc|   7]"},
		{FString::Printf(TEXT("%d%%"), 100), "100%"},
		{FString::Printf(TEXT("%c%c"), TCHAR('o'), 'k'), "ok"},
		// Without a 64-bit length modifier an integer is read as 32 bits, as C varargs would.
		{FString::Printf(TEXT("%d"), 0xFFFFFFFFu), "-1"},
		{FString::Printf(TEXT("%d"), int64(0x100000005)), "5"},
		{FString::Printf(TEXT("%u"), -1), "4294967295"},
		{FString::Printf(TEXT("%lld|%llu"), int64(LLONG_MIN), uint64(ULLONG_MAX)),
		 "-9223372036854775808|18446744073709551615"},
		{FString::Printf(TEXT("%.*f|%.*f"), 1, 2.3, -1, 0.5), "2.3|0.500000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		EXPECT_EQ(Utf8(Case.Got), Case.Expected);
	}
	// A width longer than any fixed buffer still pads fully.
	EXPECT_EQ(FString::Printf(TEXT("%700d"), 1).Len(), 700);
	EXPECT_EQ(FString::Printf(TEXT("%-600.1f|"), 1.0).Len(), 601);
	// Non-ASCII text passes through %s unchanged.
	const TCHAR Umlaut[] = {TCHAR(0xDC), TCHAR(0xD83D), TCHAR(0xDE00), 0};
	EXPECT_TRUE(StandInToStdString(FString::Printf(TEXT("<%s>"), Umlaut)) ==
				(std::basic_string<TCHAR>(TEXT("<")) + Umlaut + TEXT(">")));
}

TEST(StandInFormatTest, StopsLoudlyWhenArgumentsDoNotFitTheFormat)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const FString Text = TEXT("x");
	EXPECT_DEATH(FString::Printf(TEXT("%s"), 5), "A %s given something that is not TCHAR text");
	EXPECT_DEATH(FString::Printf(TEXT("%d"), 1.5f), "A %d given something that is not an integer");
	EXPECT_DEATH(FString::Printf(TEXT("%f"), 1), "not a number");
	EXPECT_DEATH(FString::Printf(TEXT("%s %s"), *Text), "Too few arguments");
	EXPECT_DEATH(FString::Printf(TEXT("%s"), *Text, 2), "Too many arguments");
	EXPECT_DEATH(FString::Printf(TEXT("%k"), 2), "An unknown conversion");
	EXPECT_DEATH(FString::Printf(TEXT("50%"), 2), "A conversion cut short");
	EXPECT_DEATH(UE_LOG(LogTemp, Log, TEXT("Found actor: %d"), *Text), "A %d given something that is not an integer");
}
