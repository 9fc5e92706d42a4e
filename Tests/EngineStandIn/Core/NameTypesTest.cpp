/*
 * Shows that an FName is a shared text entry, compared without case, plus a number split off from
 * the end of the text. Entries live as long as the process and keep the casing they were first
 * given, so the tests on casing and lookup use names of their own.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(NameTypesTest, SplitsTheNumberPartAsTheEngineKeepsIt)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Plain;
		int32 Number;
		const char* Printed;
	};
	// The number is stored one higher than printed, with 0 for "no number": Foo_123 keeps 124. A
	// leading zero stays in the text, as Foo_01 would otherwise print as Foo_1. Foo_2147483647
	// stays whole because its stored number would not fit an int32.
	const FCase Cases[] = {
		{TEXT("Foo"), "Foo", 0, "Foo"},
		{TEXT("Foo_0"), "Foo", 1, "Foo_0"},
		{TEXT("Foo_1"), "Foo", 2, "Foo_1"},
		{TEXT("Foo_123"), "Foo", 124, "Foo_123"},
		{TEXT("Foo_01"), "Foo_01", 0, "Foo_01"},
		{TEXT("Foo_"), "Foo_", 0, "Foo_"},
		{TEXT("Foo1"), "Foo1", 0, "Foo1"},
		{TEXT("_1"), "_1", 0, "_1"},
		{TEXT("Foo_2147483647"), "Foo_2147483647", 0, "Foo_2147483647"},
		{TEXT("Foo_2147483646"), "Foo", 2147483647, "Foo_2147483646"},
		{TEXT("Camera_Actor_7"), "Camera_Actor", 8, "Camera_Actor_7"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Text)));
		const FName Name(Case.Text);
		EXPECT_EQ(StandInToUtf8(Name.GetPlainNameString()), Case.Plain);
		EXPECT_EQ(Name.GetNumber(), Case.Number);
		EXPECT_EQ(StandInToUtf8(Name.ToString()), Case.Printed);
	}
	// The number given apart is the internal one.
	EXPECT_EQ(StandInToUtf8(FName(TEXT("Foo"), 1).ToString()), "Foo_0");
	EXPECT_EQ(FName(TEXT("Foo"), 2), FName(TEXT("Foo_1")));
}

TEST(NameTypesTest, ComparesEntriesWithoutCaseAndKeepsTheFirstCasing)
{
	const FName First(TEXT("KestovanCaseProbe"));
	const FName Other(TEXT("KESTOVANcaseprobe"));
	EXPECT_EQ(First, Other);
	EXPECT_EQ(First.GetComparisonIndex(), Other.GetComparisonIndex());
	EXPECT_EQ(StandInToUtf8(Other.ToString()), "KestovanCaseProbe") << "shown as first registered";
	EXPECT_TRUE(First.IsEqual(Other));

	// Same entry, other number: not equal, but the comparison index is shared.
	const FName Numbered(TEXT("kestovancaseprobe_3"));
	EXPECT_NE(First, Numbered);
	EXPECT_EQ(First.GetComparisonIndex(), Numbered.GetComparisonIndex());
	EXPECT_TRUE(First.IsEqual(Numbered, ENameCase::IgnoreCase, false));
	EXPECT_FALSE(First.IsEqual(Numbered));

	EXPECT_NE(FName(TEXT("Foo")), FName(TEXT("Foo_0"))) << "\"Foo\" has number 0, \"Foo_0\" number 1";
}

TEST(NameTypesTest, FindsOnlyRegisteredNamesAndKnowsNone)
{
	// FNAME_Find does not add the name, so the second lookup finds nothing either.
	EXPECT_TRUE(FName(TEXT("KestovanNeverRegistered"), FNAME_Find).IsNone());
	EXPECT_TRUE(FName(TEXT("KestovanNeverRegistered_4"), FNAME_Find).IsNone());
	const FName Added(TEXT("KestovanRegistered"));
	EXPECT_EQ(FName(TEXT("kestovanregistered"), FNAME_Find), Added);
	// The entry alone decides whether a name is found; the number 4 was not used before and is
	// stored as 5.
	EXPECT_EQ(FName(TEXT("KestovanRegistered_4"), FNAME_Find).GetNumber(), 5);

	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	// The cast picks the wide constructor, as there is one for narrow text too.
	EXPECT_TRUE(FName(static_cast<const TCHAR*>(nullptr)).IsNone());
	EXPECT_EQ(FName(TEXT("none")), FName(NAME_None));
	EXPECT_EQ(StandInToUtf8(FName().ToString()), "None");
	EXPECT_EQ(FName("KestovanRegistered"), Added) << "narrow text names the same entry";
}
