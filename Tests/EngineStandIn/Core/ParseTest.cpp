/*
 * Covers how switches, texts and numbers are read from a command line, and how the command line
 * sets the unattended flag. The parse functions work on the text they are given, while the last
 * test changes the process-wide command line and flag, so its steps depend on their order and it
 * clears both at the end.
 */
#include "CoreMinimal.h"

#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <gtest/gtest.h>

TEST(ParseTest, FindsSwitchesOnlyAsWholeTokens)
{
	struct FCase
	{
		const TCHAR* Stream;
		bool bFound;
	};
	// A switch needs a - or / that starts a token, and it must match to the token's end in any
	// letter case. Text inside quotes is one token, so a switch in the middle of it does not
	// count.
	const FCase Cases[] = {
		{TEXT("-unattended"), true},
		{TEXT("Demo.uproject -log -UNATTENDED"), true},
		{TEXT("/unattended -nosound"), true},
		{TEXT("\t-Unattended\t"), true},
		{TEXT("-unattendedx"), false},
		{TEXT("-x-unattended"), false},
		{TEXT("unattended"), false},
		{TEXT("C:/Games/unattended"), false},
		{TEXT("\"-path=a -unattended b\""), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Stream)));
		EXPECT_EQ(FParse::Param(Case.Stream, TEXT("unattended")), Case.bFound);
	}
	EXPECT_FALSE(FParse::Param(nullptr, TEXT("unattended")));
	EXPECT_FALSE(FParse::Param(TEXT("- -"), TEXT("")));
}

TEST(ParseTest, ReadsValuesAfterTheirName)
{
	struct FCase
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		bool bFound;
		const TCHAR* Value;
	};
	// The match includes its equals sign, so -Logfile does not fit "Log=", and neither does the
	// tail of -NoLog=x. A comma ends a bare value: "a,b)c" gives "a". An empty value still counts
	// as found.
	const FCase Cases[] = {
		{TEXT("-Log=Demo.log -unattended"), TEXT("Log="), true, TEXT("Demo.log")},
		{TEXT("-log=Demo.log"), TEXT("LOG="), true, TEXT("Demo.log")},
		{TEXT("Scene=Demo.json"), TEXT("scene="), true, TEXT("Demo.json")},
		{TEXT("-Path=\"C:/My Games/Demo\" -x"), TEXT("Path="), true, TEXT("C:/My Games/Demo")},
		{TEXT("-Path=\"unclosed value"), TEXT("Path="), true, TEXT("unclosed value")},
		{TEXT("-List=a,b)c"), TEXT("List="), true, TEXT("a")},
		{TEXT("-Empty= -x"), TEXT("Empty="), true, TEXT("")},
		{TEXT("-NoLog=x"), TEXT("Log="), false, TEXT("kept")},
		{TEXT("-Logfile"), TEXT("Log="), false, TEXT("kept")},
		{TEXT(""), TEXT("Log="), false, TEXT("kept")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Stream)));
		// A value that is not found must leave this text as it was.
		FString Value = TEXT("kept");
		EXPECT_EQ(FParse::Value(Case.Stream, Case.Match, Value), Case.bFound);
		EXPECT_TRUE(Value.Equals(Case.Value)) << StandInToUtf8(Value);
	}
	FString Rest;
	// The last argument turns the separators off, so spaces and commas stay in the value; the
	// spaces at its end are still cut.
	EXPECT_TRUE(FParse::Value(TEXT("-Exec=a b, c  "), TEXT("Exec="), Rest, false));
	EXPECT_TRUE(Rest.Equals(TEXT("a b, c"))) << "without separators the value runs to the end";
}

TEST(ParseTest, ReadsNumbersAndRejectsWhatIsNoNumber)
{
	struct FCase
	{
		const TCHAR* Stream;
		bool bFound;
		int32 Value;
	};
	// Both ends of the int32 range are read, and one past the top is refused instead of wrapping.
	// The lowest value is written as a subtraction because 2147483648 does not fit an int. 99
	// means the variable was left alone.
	const FCase Cases[] = {
		{TEXT("-Frames=120"), true, 120},
		{TEXT("-Frames=-5"), true, -5},
		{TEXT("-Frames=+7"), true, 7},
		{TEXT("-Frames=2147483647"), true, 2147483647},
		{TEXT("-Frames=-2147483648"), true, int32(-2147483647 - 1)},
		{TEXT("-Frames=2147483648"), false, 99},
		{TEXT("-Frames=99999999999999999999"), false, 99},
		{TEXT("-Frames=12x"), false, 99},
		{TEXT("-Frames="), false, 99},
		{TEXT("-Frames=-"), false, 99},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Stream)));
		int32 Value = 99;
		EXPECT_EQ(FParse::Value(Case.Stream, TEXT("Frames="), Value), Case.bFound);
		EXPECT_EQ(Value, Case.Value);
	}
	uint32 Unsigned = 0;
	EXPECT_TRUE(FParse::Value(TEXT("-Port=4294967295"), TEXT("Port="), Unsigned));
	EXPECT_EQ(Unsigned, 4294967295u);
	EXPECT_FALSE(FParse::Value(TEXT("-Port=-1"), TEXT("Port="), Unsigned));
	float Seconds = 0.f;
	EXPECT_TRUE(FParse::Value(TEXT("-Seconds=0.25"), TEXT("Seconds="), Seconds));
	EXPECT_EQ(Seconds, 0.25f);
	EXPECT_FALSE(FParse::Value(TEXT("-Seconds=fast"), TEXT("Seconds="), Seconds));
	// 1e999 is far beyond the range of a float. The refused texts leave the 0.25 read before in
	// place, a value that a float holds exactly.
	EXPECT_FALSE(FParse::Value(TEXT("-Seconds=1e999"), TEXT("Seconds="), Seconds));
	EXPECT_EQ(Seconds, 0.25f);
}

TEST(ParseTest, TheCommandLineDecidesWhetherTheRunIsAttended)
{
	EXPECT_FALSE(FApp::IsUnattended()) << "attended until told otherwise";
	EXPECT_TRUE(FCommandLine::Set(TEXT("Demo.uproject -unattended -log")));
	EXPECT_TRUE(FCommandLine::IsInitialized());
	EXPECT_TRUE(FString(FCommandLine::Get()).Equals(TEXT("Demo.uproject -unattended -log")));
	EXPECT_TRUE(FApp::IsUnattended());

	FApp::SetUnattended(false);
	EXPECT_FALSE(FApp::IsUnattended()) << "the setter overrides the command line";

	FCommandLine::Set(TEXT("Demo.uproject"));
	EXPECT_FALSE(FApp::IsUnattended());
	// Adds to the text but leaves the flag alone, which is why the same text is passed to Set
	// again below.
	FCommandLine::Append(TEXT(" -Unattended"));
	EXPECT_TRUE(FString(FCommandLine::Get()).Equals(TEXT("Demo.uproject -Unattended")));
	EXPECT_FALSE(FApp::IsUnattended()) << "only Set reads the switch";
	FCommandLine::Set(FCommandLine::Get());
	EXPECT_TRUE(FApp::IsUnattended());

	// Leaves the run attended and the command line empty for whatever runs next; a null text
	// counts as an empty one.
	FApp::SetUnattended(false);
	FCommandLine::Set(nullptr);
	EXPECT_STREQ(StandInToUtf8(FCommandLine::Get()).c_str(), "");
}
