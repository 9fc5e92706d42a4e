/*
 * Turns text into names and names back into text through one process-wide table of strings. A name
 * is an index into that table plus a number, so "Door_12" and "Door_13" share the entry "Door".
 * The constructors all go through Init, which first splits off the number where asked and then
 * looks up or adds the rest, ignoring letter case. ToString reverses the path: it reads the entry
 * by index and puts the number back. A mutex guards the table's containers.
 */
#include "UObject/NameTypes.h"

#include "Containers/StringConv.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
	// Entries never move or go away, so their text can be read without the lock once found.
	struct FNameTable
	{
		std::mutex Mutex;
		// A deque keeps references to its elements valid through push_back, which a vector would
		// not. Get relies on that when it returns a reference that outlives its lock.
		std::deque<std::basic_string<TCHAR>> Entries;
		std::unordered_map<std::u16string, NAME_INDEX> IndexByFolded;

		FNameTable()
		{
			// Entry 0 matches the index Init starts from, so a name that was never filled reads as
			// "None".
			Entries.emplace_back(TEXT("None"));
			IndexByFolded.emplace(u"NONE", 0);
		}

		static std::u16string Fold(const std::basic_string<TCHAR>& Text)
		{
			std::u16string Folded;
			Folded.reserve(Text.size());
			for (TCHAR C : Text)
			{
				Folded.push_back(char16_t(FChar::ToUpper(C)));
			}
			return Folded;
		}

		NAME_INDEX Find(const std::basic_string<TCHAR>& Text, bool bAdd)
		{
			// The first spelling wins: once "Door" is stored, "DOOR" folds to the same key, gets
			// the same index and reads back as "Door".
			const std::u16string Folded = Fold(Text);
			// Search and insertion share one lock, so two threads cannot both add the same text.
			std::lock_guard<std::mutex> Lock(Mutex);
			const auto Found = IndexByFolded.find(Folded);
			if (Found != IndexByFolded.end())
			{
				return Found->second;
			}
			if (!bAdd)
			{
				return INDEX_NONE;
			}
			const NAME_INDEX Index = NAME_INDEX(Entries.size());
			Entries.push_back(Text);
			IndexByFolded.emplace(Folded, Index);
			return Index;
		}

		const std::basic_string<TCHAR>& Get(NAME_INDEX Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Entries[Index];
		}
	};

	FNameTable& GetTable()
	{
		// Built on first use, so names made during static initialization find a ready table.
		static FNameTable Table;
		return Table;
	}

	// Splits "Name_12" into "Name" and 13 (the internal number), as the engine does: the digits
	// have no leading zero unless they are a single "0", and the number fits 31 bits.
	void SplitNumber(std::basic_string<TCHAR>& Text, int32& OutNumber)
	{
		OutNumber = NAME_NO_NUMBER_INTERNAL;
		const int32 Len = int32(Text.size());
		int32 Digits = 0;
		while (Digits < Len && FChar::IsDigit(Text[Len - 1 - Digits]))
		{
			++Digits;
		}
		const int32 FirstDigit = Len - Digits;
		// At least one character must stand before the underscore: in "_5" FirstDigit is 1, so the
		// text stays whole.
		if (Digits == 0 || Digits > 10 || FirstDigit < 2 || Text[FirstDigit - 1] != TEXT('_'))
		{
			return;
		}
		// "Door_007" keeps its digits, as the number 7 would print back as "Door_7".
		if (Digits > 1 && Text[FirstDigit] == TEXT('0'))
		{
			return;
		}
		int64 Value = 0;
		for (int32 I = FirstDigit; I < Len; ++I)
		{
			Value = Value * 10 + (Text[I] - TEXT('0'));
		}
		// The stored number is one higher, so 2147483646 is the largest value that still fits.
		if (Value >= 0x7fffffff)
		{
			return;
		}
		OutNumber = int32(Value) + 1;
		Text.resize(FirstDigit - 1);
	}
} // namespace

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(Name, NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
	// The converted text lives until the end of this full expression, long enough for Init to copy
	// it.
	Init(Name ? FANSIToTCHAR(Name).Get() : nullptr, NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(const TCHAR* Name, int32 InNumber, EFindName FindType)
{
	Init(Name, InNumber, FindType, false);
}

void FName::Init(const TCHAR* Name, int32 InNumber, EFindName FindType, bool bSplitNumber)
{
	// Null, empty or unfound text leaves these values, which read as "None".
	ComparisonIndex = 0;
	Number = NAME_NO_NUMBER_INTERNAL;
	if (!Name || !*Name)
	{
		return;
	}
	std::basic_string<TCHAR> Text(Name);
	check(Text.size() < NAME_SIZE);
	int32 ParsedNumber = InNumber;
	if (bSplitNumber)
	{
		SplitNumber(Text, ParsedNumber);
	}
	const NAME_INDEX Index = GetTable().Find(Text, FindType == FNAME_Add);
	if (Index == INDEX_NONE)
	{
		return;
	}
	ComparisonIndex = Index;
	Number = ParsedNumber;
}

FString FName::GetPlainNameString() const
{
	return FString(GetTable().Get(ComparisonIndex));
}

FString FName::ToString() const
{
	if (Number == NAME_NO_NUMBER_INTERNAL)
	{
		return GetPlainNameString();
	}
	return FString::Printf(TEXT("%s_%d"), *GetPlainNameString(), Number - 1);
}

bool FName::IsValid() const
{
	return ComparisonIndex >= 0;
}

bool FName::IsEqual(const FName& Other, const ENameCase CompareMethod, const bool bCompareNumber) const
{
	if (bCompareNumber && Number != Other.Number)
	{
		return false;
	}
	if (CompareMethod == ENameCase::IgnoreCase)
	{
		return ComparisonIndex == Other.ComparisonIndex;
	}
	return GetPlainNameString().Equals(Other.GetPlainNameString(), ESearchCase::CaseSensitive);
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex != Other.ComparisonIndex)
	{
		return GetPlainNameString().Compare(Other.GetPlainNameString(), ESearchCase::IgnoreCase);
	}
	// The text is the same, so the number decides: "A_2" comes before "A_10", as 3 - 11 is
	// negative.
	return Number - Other.Number;
}
