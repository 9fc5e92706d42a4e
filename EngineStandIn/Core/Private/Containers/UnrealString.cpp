/*
 * Implements FString's searching, splitting, replacing, trimming and number formatting, and its
 * hash. Find does the substring search; Split, ParseIntoArray and ReplaceInline work from the
 * index it returns, with INDEX_NONE for no match. StartsWith and EndsWith call the same
 * comparison, MatchesAt, at a fixed place. Replace, the trims and the case changes return a new
 * string, while PathAppend and ReplaceInline change this one.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Does no bounds check: the caller makes sure that SubLen units are there from Index on. An
	// empty Sub matches.
	bool MatchesAt(const TCHAR* Data, int32 Index, const TCHAR* Sub, int32 SubLen, ESearchCase::Type SearchCase)
	{
		for (int32 K = 0; K < SubLen; ++K)
		{
			const TCHAR A = Data[Index + K];
			const TCHAR B = Sub[K];
			if (SearchCase == ESearchCase::CaseSensitive ? A != B : FChar::ToLower(A) != FChar::ToLower(B))
			{
				return false;
			}
		}
		return true;
	}
} // namespace

FString::FString(const ANSICHAR* Text)
{
	if (Text)
	{
		// This conversion keeps ASCII only; every other byte becomes '?', so UTF-8 text must come
		// in through FUTF8ToTCHAR.
		const FANSIToTCHAR Converted(Text);
		AssignChars(Converted.Get(), FCString::Strlen(Converted.Get()));
	}
}

FString& FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	if (StrLength == 0)
	{
		return *this;
	}
	// A slash is added only between two parts that lack one: "a" and "b" give "a/b", as do "a/"
	// and "b" or "a" and "/b". An empty string gets none, so a relative path stays relative.
	const TCHAR Last = IsEmpty() ? TCHAR(0) : (*this)[Len() - 1];
	if (!IsEmpty() && Last != TEXT('/') && Last != TEXT('\\') && Str[0] != TEXT('/'))
	{
		AppendChar(TEXT('/'));
	}
	AppendChars(Str, StrLength);
	return *this;
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
					int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	if (SubLen > Len())
	{
		return INDEX_NONE;
	}
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 From = StartPosition == INDEX_NONE ? 0 : (StartPosition < 0 ? 0 : StartPosition);
		for (int32 Index = From; Index + SubLen <= Len(); ++Index)
		{
			if (MatchesAt(**this, Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
	}
	else
	{
		// From the end, StartPosition is where a match must end at the latest.
		const int32 Last = (StartPosition == INDEX_NONE || StartPosition > Len() ? Len() : StartPosition) - SubLen;
		// For "ab" in "abab", Last is 4 - 2 = 2 and matches at once. With StartPosition 3 it is 1,
		// and the match found is the one at 0. A negative Last skips the loop.
		for (int32 Index = Last; Index >= 0; --Index)
		{
			if (MatchesAt(**this, Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	OutIndex = INDEX_NONE;
	for (int32 Index = 0; Index < Len(); ++Index)
	{
		if ((*this)[Index] == Char)
		{
			OutIndex = Index;
			break;
		}
	}
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	OutIndex = INDEX_NONE;
	for (int32 Index = Len() - 1; Index >= 0; --Index)
	{
		if ((*this)[Index] == Char)
		{
			OutIndex = Index;
			break;
		}
	}
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	// An empty prefix counts as no match. The length test must come before MatchesAt, which would
	// otherwise read past the end.
	return PrefixLen > 0 && PrefixLen <= Len() && MatchesAt(**this, 0, Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() && MatchesAt(**this, Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
					ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// The separator goes into neither part: "a=b=c" split at "=" gives "a" and "b=c" from the
	// start, "a=b" and "c" from the end. LeftS must not be this string when RightS is wanted too,
	// because the right part is cut afterwards.
	if (LeftS)
	{
		*LeftS = Left(Index);
	}
	if (RightS)
	{
		*RightS = Mid(Index + InS.Len());
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLen = FCString::Strlen(Delimiter);
	// An empty delimiter would match at Start each time without moving it, and the loop would not
	// end.
	check(DelimLen > 0);
	int32 Start = 0;
	while (true)
	{
		const int32 Index = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		const int32 End = Index == INDEX_NONE ? Len() : Index;
		// "a,,b" gives "a", "" and "b", or just "a" and "b" with bCullEmpty. Without culling, an
		// empty string gives one empty element.
		if (!bCullEmpty || End > Start)
		{
			OutArray.Add(Mid(Start, End - Start));
		}
		if (Index == INDEX_NONE)
		{
			break;
		}
		Start = Index + DelimLen;
	}
	return OutArray.Num();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	// An empty From would match at every place, so it replaces nothing.
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	const int32 ToLen = FCString::Strlen(To);
	int32 Count = 0;
	int32 Start = 0;
	while (true)
	{
		const int32 Index = Find(From, SearchCase, ESearchDir::FromStart, Start);
		if (Index == INDEX_NONE)
		{
			break;
		}
		*this = Left(Index) + FString(ToLen, To ? To : TEXT("")) + RightChop(Index + FromLen);
		// The search goes on after the inserted text, so a To that contains From is not replaced
		// again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
		Start = Index + ToLen;
		++Count;
	}
	return Count;
}

FString FString::ToUpper() const
{
	FString Result(*this);
	for (TCHAR& C : Result)
	{
		C = FChar::ToUpper(C);
	}
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	for (TCHAR& C : Result)
	{
		C = FChar::ToLower(C);
	}
	return Result;
}

FString FString::TrimStart() const
{
	int32 Index = 0;
	while (Index < Len() && FChar::IsWhitespace((*this)[Index]))
	{
		++Index;
	}
	return Mid(Index);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace((*this)[End - 1]))
	{
		--End;
	}
	return Left(End);
}

bool FString::IsNumeric() const
{
	if (IsEmpty())
	{
		return false;
	}
	// One leading sign and one point are allowed, but at least one digit is needed: "-.5" and "5."
	// pass, "+" and "1e5" do not.
	int32 Index = ((*this)[0] == TEXT('-') || (*this)[0] == TEXT('+')) ? 1 : 0;
	bool bDot = false;
	bool bDigit = false;
	for (; Index < Len(); ++Index)
	{
		if ((*this)[Index] == TEXT('.') && !bDot)
		{
			bDot = true;
		}
		else if (FChar::IsDigit((*this)[Index]))
		{
			bDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bDigit;
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	// Large enough for the longest "%f" text of a double (about 310 digits).
	char Buffer[512];
	std::snprintf(Buffer, sizeof(Buffer), "%f", InFloat);
	std::string Text = Buffer;
	const size_t Dot = Text.find('.');
	// Infinity and NaN print without a point and are left as they are.
	if (Dot != std::string::npos)
	{
		// "%f" writes six fractional digits, and the zeros at the end go until
		// InMinFractionalDigits remain. With 1, 3.0 goes from "3.000000" to "3.0"; with 0 it
		// becomes "3." and then loses the point below.
		while (!Text.empty() && Text.back() == '0' && Text.size() - Dot - 1 > size_t(InMinFractionalDigits))
		{
			Text.pop_back();
		}
		if (Text.back() == '.')
		{
			if (InMinFractionalDigits > 0)
			{
				Text.push_back('0');
			}
			else
			{
				Text.pop_back();
			}
		}
	}
	return FString(Text.c_str());
}

uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over the lower-cased units, so that strings equal under == hash alike.
	uint32 Hash = 2166136261u;
	for (TCHAR C : S)
	{
		// The product wraps modulo 2^32, which is well defined for unsigned arithmetic.
		Hash = (Hash ^ uint32(uint16(FChar::ToLower(C)))) * 16777619u;
	}
	return Hash;
}

std::string StandInToUtf8(const FString& S)
{
	// The converter is a temporary, so the returned string is built from it before it is
	// destroyed.
	return FTCHARToUTF8(*S).Get();
}
