/*
 * Pins down the string behaviour that calling code leans on: case rules, searching, slicing, path
 * joining, number text and the character array behind the string. Most checks use Equals, which
 * respects case, because == would hide a difference in case. Searches and replacements ignore case
 * unless told otherwise. The last test follows one string through a chain of edits, so its steps
 * depend on their order.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(UnrealStringTest, ComparesWithoutCaseUnlessAskedTo)
{
	const FString Level = TEXT("/Game/Maps/Demo");
	EXPECT_TRUE(Level == TEXT("/game/maps/DEMO"));
	EXPECT_TRUE(Level == FString(TEXT("/GAME/MAPS/DEMO")));
	// Equals respects case by default, the opposite of operator==.
	EXPECT_FALSE(Level.Equals(TEXT("/game/maps/demo")));
	EXPECT_TRUE(Level.Equals(TEXT("/game/maps/demo"), ESearchCase::IgnoreCase));
	EXPECT_FALSE(Level == TEXT("/Game/Maps/Demo2"));
	EXPECT_TRUE(FString() == TEXT(""));
	EXPECT_STREQ(StandInToUtf8(FString()).c_str(), "");
	EXPECT_NE(*FString(), nullptr) << "operator* never gives null";
}

TEST(UnrealStringTest, FindsAndSlicesAsThePluginDoes)
{
	// The folder part of a registry location: everything before its last "/" or "\".
	struct FCase
	{
		const TCHAR* Location;
		const TCHAR* Folder;
	};
	const FCase Cases[] = {
		{TEXT("C:\\Tools\\Controller\\Editor.exe"), TEXT("C:\\Tools\\Controller")},
		{TEXT("C:\\Tools\\Controller\\"), TEXT("C:\\Tools\\Controller")},
		{TEXT("C:/Tools/Mixed\\Editor.exe"), TEXT("C:/Tools/Mixed")},
		{TEXT("Editor.exe"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Location = Case.Location;
		SCOPED_TRACE(StandInToUtf8(Location));
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		Location.FindLastChar(TEXT('/'), Slash);
		Location.FindLastChar(TEXT('\\'), Backslash);
		// INDEX_NONE is below every valid index, so the larger value is right even if one
		// separator is absent. In "C:/Tools/Mixed\Editor.exe" the slash is at 8 and the backslash
		// at 14, and Left(14) drops the backslash too.
		const int32 Last = Slash > Backslash ? Slash : Backslash;
		const FString Folder = Last == INDEX_NONE ? FString() : Location.Left(Last);
		EXPECT_TRUE(Folder.Equals(Case.Folder));
		EXPECT_TRUE(
			(Folder + TEXT("/app/bin/x64/KestovanSocket.dll")).EndsWith(TEXT("/APP/bin/x64/kestovansocket.DLL")));
	}

	// Positions used below: "ID:" starts at 5, "0ABC" at 9, and the last "B" is at 11 of 13
	// characters.
	const FString Text = TEXT("BBox ID: 0ABC");
	EXPECT_EQ(Text.Find(TEXT("id:")), 5);
	EXPECT_EQ(Text.Find(TEXT("id:"), ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(Text.Find(TEXT("B"), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 11);
	EXPECT_TRUE(Text.Mid(9).Equals(TEXT("0ABC")));
	EXPECT_TRUE(Text.Mid(9, 100).Equals(TEXT("0ABC"))) << "counts are clamped";
	EXPECT_TRUE(Text.Left(-3).IsEmpty());
	EXPECT_TRUE(Text.Right(4).Equals(TEXT("0ABC")));
	// Removes 5 characters from the end, the space before "0ABC" included, which leaves 8.
	EXPECT_TRUE(Text.LeftChop(5).Equals(TEXT("BBox ID:")));
	EXPECT_TRUE(Text.Replace(TEXT("b"), TEXT("x")).Equals(TEXT("xxox ID: 0AxC")));

	FString Built;
	Built += TEXT("--plugin=");
	Built.Append(FString(TEXT("UNREAL")));
	Built.AppendChar(TEXT('!'));
	EXPECT_TRUE(Built.Equals(TEXT("--plugin=UNREAL!")));
	// 9 + 6 + 1 characters; Len leaves out the terminating zero.
	EXPECT_EQ(Built.Len(), 16);

	// Alias names Built itself, so the assignment below is a self-move. An assignment that emptied
	// its target first would lose the text.
	FString& Alias = Built;
	Built = std::move(Alias);
	EXPECT_TRUE(Built.Equals(TEXT("--plugin=UNREAL!"))) << "moved onto itself, a string keeps its text";
}

TEST(UnrealStringTest, PathJoinInsertsOneSlashOnlyWhereNeitherSideHasOne)
{
	struct FCase
	{
		const TCHAR* Left;
		const TCHAR* Right;
		const TCHAR* Joined;
	};
	// A backslash counts as a separator as well. An empty left side gets no slash, so "app" stays
	// relative instead of turning into "/app", and an empty right side adds no trailing one.
	const FCase Cases[] = {
		{TEXT("C:/Tools"), TEXT("app"), TEXT("C:/Tools/app")},
		{TEXT("C:/Tools/"), TEXT("app"), TEXT("C:/Tools/app")},
		{TEXT("C:\\Tools\\"), TEXT("app"), TEXT("C:\\Tools\\app")},
		{TEXT("C:/Tools"), TEXT("/app/bin/x64/KestovanSocket.dll"), TEXT("C:/Tools/app/bin/x64/KestovanSocket.dll")},
		{TEXT(""), TEXT("/app/bin/x64/KestovanSocket.dll"), TEXT("/app/bin/x64/KestovanSocket.dll")},
		{TEXT(""), TEXT("app"), TEXT("app")},
		{TEXT("C:/Tools"), TEXT(""), TEXT("C:/Tools")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Left) + TEXT(" | ") + Case.Right));
		// Joins once with a plain pointer and once with an FString on the right, since both forms
		// must agree.
		EXPECT_TRUE((FString(Case.Left) / Case.Right).Equals(Case.Joined));
		EXPECT_TRUE((FString(Case.Left) / FString(Case.Right)).Equals(Case.Joined));
	}
}

TEST(UnrealStringTest, SanitizesFloatsToTheShortestFloatText)
{
	struct FCase
	{
		double Value;
		const char* Text;
	};
	// A null text marks the value whose digits are not spelled out; only its length and ending are
	// checked.
	const FCase Cases[] = {{1.0, "1.0"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {100.0, "100.0"}, {1e300, nullptr}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		const std::string Text = StandInToUtf8(FString::SanitizeFloat(Case.Value));
		if (Case.Text)
		{
			EXPECT_EQ(Text, Case.Text);
		}
		else
		{
			EXPECT_EQ(Text.size(), 303u) << "all 301 integer digits and \".0\"";
			EXPECT_EQ(Text.substr(Text.size() - 2), ".0");
		}
	}
}

TEST(UnrealStringTest, TheCharArrayHoldsTheCharactersAndTheTerminatingZero)
{
	// An empty string holds no elements at all, not even the zero, so code must not expect Num()
	// to be Len() + 1 here.
	EXPECT_EQ(FString().GetCharArray().Num(), 0);
	EXPECT_EQ(FString(TEXT("")).GetCharArray().Num(), 0);

	FString Text(TEXT("Ab"));
	// The cast selects the const overload. Chars refers to the string's own storage, hence the
	// equal pointers below.
	const TArray<TCHAR>& Chars = static_cast<const FString&>(Text).GetCharArray();
	ASSERT_EQ(Chars.Num(), 3);
	EXPECT_EQ(Chars[0], TEXT('A'));
	EXPECT_EQ(Chars[1], TEXT('b'));
	EXPECT_EQ(Chars[2], TCHAR(0));
	EXPECT_EQ(Chars.GetData(), *Text);

	// Engine-style code walks the characters and writes through the array; the string sees it.
	int32 Upper = 0;
	for (TCHAR Char : Text.GetCharArray())
	{
		Upper += (Char >= TEXT('A') && Char <= TEXT('Z')) ? 1 : 0;
	}
	EXPECT_EQ(Upper, 1);
	Text.GetCharArray()[1] = TEXT('c');
	EXPECT_TRUE(Text.Equals(TEXT("Ac")));

	// What changes the string keeps exactly one zero at the end.
	Text += Text;
	Text.AppendChar(TEXT('!'));
	// Appending Text to itself reads from the buffer that is growing, and must still double "Ac"
	// before the "!" is added.
	EXPECT_TRUE(Text.Equals(TEXT("AcAc!")));
	EXPECT_EQ(Text.GetCharArray().Num(), 6);
	EXPECT_EQ(Text.GetCharArray().Last(), TCHAR(0));
	Text.RemoveAt(0, 5);
	EXPECT_TRUE(Text.IsEmpty());
	EXPECT_EQ(Text.Len(), 0);
	Text.InsertAt(0, TEXT("xy"));
	// Ignores case, so "X" matches the "x": "xy" becomes "zzy", three characters and the zero.
	Text.ReplaceInline(TEXT("X"), TEXT("zz"));
	EXPECT_TRUE(Text.Equals(TEXT("zzy")));
	EXPECT_EQ(Text.GetCharArray().Num(), 4);
}
