/*
 * Checks how FGuid prints its four 32-bit words, and that two hundred new guids are valid,
 * distinct and random.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
	// Gives true for empty text too, so the caller checks the length first.
	bool IsUpperHex(const std::string& Text)
	{
		return Text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
	}
} // namespace

TEST(GuidTest, WritesTheFourWordsAsThirtyTwoUpperCaseHexDigits)
{
	// The first word shows the zero padding. The hyphens cut the second and third words in half:
	// ABCDEF01 becomes ABCD-EF01.
	const FGuid Guid(0x0000000Au, 0xABCDEF01u, 0x12345678u, 0xFFFFFFFFu);
	EXPECT_EQ(StandInToUtf8(Guid.ToString()), "0000000AABCDEF0112345678FFFFFFFF");
	EXPECT_EQ(StandInToUtf8(FGuid().ToString()), "00000000000000000000000000000000");
	EXPECT_EQ(StandInToUtf8(Guid.ToString(EGuidFormats::DigitsWithHyphens)), "0000000A-ABCD-EF01-1234-5678FFFFFFFF");
	EXPECT_EQ(StandInToUtf8(Guid.ToString(EGuidFormats::DigitsWithHyphensInBraces)),
			  "{0000000A-ABCD-EF01-1234-5678FFFFFFFF}");
}

TEST(GuidTest, NewGuidsComeFromTheSystemAndDiffer)
{
	std::set<std::string> Seen;
	for (int32 Index = 0; Index < 200; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		const std::string Text = StandInToUtf8(Guid.ToString());
		ASSERT_EQ(Text.size(), 32u) << Text;
		ASSERT_TRUE(IsUpperHex(Text)) << Text;
		EXPECT_TRUE(Seen.insert(Text).second) << "repeated " << Text;
		// A random (version 4) UUID, as both systems make them: the version leads the engine's second group.
		EXPECT_EQ(StandInToUtf8(Guid.ToString(EGuidFormats::DigitsWithHyphens)).substr(9, 1), "4") << Text;
	}
}
