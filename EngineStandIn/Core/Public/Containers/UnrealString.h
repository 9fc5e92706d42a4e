// FString: the engine's text string of UTF-16 units (TCHAR), kept as the engine keeps it: an array
// of the characters and a terminating zero (GetCharArray), empty for the empty string.
// As in the engine, == and the default searches ignore letter case; Equals and the search
// functions take ESearchCase to say otherwise.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Misc/StandInFormat.h"

#include <string>

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

// Data is either empty or holds the characters followed by one zero, and both an empty Data and a
// lone zero count as the empty string. Code that changes Data must leave it in one of these forms,
// since the C-string functions called here read up to the zero.
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	// The source's array is left empty, so the moved-from string reads as "".
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	// Moving a string onto itself keeps it, as the engine's does (the standard string would empty it).
	FString& operator=(FString&& Other) noexcept
	{
		if (this != &Other)
		{
			Data = std::move(Other.Data);
		}
		return *this;
	}

	FString(const TCHAR* Text) { AssignChars(Text, Text ? FCString::Strlen(Text) : 0); }
	// Narrow text is taken as 7-bit: each byte from 0x80 up becomes "?", as the engine's ANSI
	// conversion does.
	explicit FString(const ANSICHAR* Text);
	// Takes exactly InCount characters without looking for a zero, so Text must hold at least that
	// many. Null gives an empty string.
	FString(int32 InCount, const TCHAR* Text) { AssignChars(Text, Text ? InCount : 0); }
	explicit FString(const std::basic_string<TCHAR>& Text) { AssignChars(Text.data(), int32(Text.size())); }

	FString& operator=(const TCHAR* Text)
	{
		// Through a copy: the text may be this string's own.
		*this = FString(Text);
		return *this;
	}

	// Never null: an empty string gives "".
	const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }

	// The terminating zero is not counted: "abc" takes four array elements and has length 3.
	int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	bool IsEmpty() const { return Data.Num() <= 1; }
	// One extra element leaves room for the zero; with no slack, no storage is requested.
	void Empty(int32 Slack = 0) { Data.Empty(Slack ? Slack + 1 : 0); }
	void Reset(int32 NewReservedSize = 0) { Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0); }
	void Reserve(int32 CharacterCount) { Data.Reserve(CharacterCount + 1); }

	// The characters and the terminating zero; an empty array for a string that never held any.
	// Whoever changes the array keeps the zero at its end.
	TArray<TCHAR>& GetCharArray() { return Data; }
	const TArray<TCHAR>& GetCharArray() const { return Data; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR& operator[](int32 Index)
	{
		// The terminating zero is out of bounds here: in "abc" index 3 fails the check.
		check(IsValidIndex(Index));
		return Data[Index];
	}
	const TCHAR& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data[Index];
	}

	FString& operator+=(const FString& Other)
	{
		// Adding a string to itself works, because AppendChars copies the characters before it
		// changes the array.
		AppendChars(*Other, Other.Len());
		return *this;
	}
	FString& operator+=(const TCHAR* Text)
	{
		if (Text)
		{
			AppendChars(Text, FCString::Strlen(Text));
		}
		return *this;
	}
	FString& operator+=(TCHAR Char)
	{
		AppendChar(Char);
		return *this;
	}
	FString& AppendChar(TCHAR Char)
	{
		// A zero inside the text would end it early for functions that read up to the first zero,
		// such as Strcmp.
		check(Char != 0);
		AppendChars(&Char, 1);
		return *this;
	}
	FString& Append(const FString& Other) { return *this += Other; }
	FString& Append(const TCHAR* Text) { return *this += Text; }
	FString& Append(const TCHAR* Text, int32 Count)
	{
		AppendChars(Text, Count);
		return *this;
	}

	friend FString operator+(const FString& A, const FString& B) { return FString(A) += B; }
	friend FString operator+(const FString& A, const TCHAR* B) { return FString(A) += B; }
	// A null A becomes an empty string, so the result is just B.
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A) += B; }

	// Path join: one "/" between the parts unless one of them supplies it.
	FString& PathAppend(const TCHAR* Str, int32 StrLength);
	friend FString operator/(const FString& A, const FString& B)
	{
		FString Result(A);
		Result.PathAppend(*B, B.Len());
		return Result;
	}
	friend FString operator/(const FString& A, const TCHAR* B)
	{
		FString Result(A);
		Result.PathAppend(B, FCString::Strlen(B));
		return Result;
	}
	FString& operator/=(const FString& Other) { return PathAppend(*Other, Other.Len()); }
	FString& operator/=(const TCHAR* Text) { return PathAppend(Text, FCString::Strlen(Text)); }

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		// Different lengths settle the answer without reading any text. With equal lengths, the
		// case-sensitive path compares all Len() units.
		return Len() == Other.Len() && (SearchCase == ESearchCase::CaseSensitive
											? std::char_traits<TCHAR>::compare(**this, *Other, size_t(Len())) == 0
											: Compare(Other, SearchCase) == 0);
	}
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
														: FCString::Stricmp(**this, *Other);
	}
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	// Null is treated as the empty string, so an empty FString equals a null pointer.
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : TEXT("")) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return B == A; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(B == A); }
	// Ignores case just as == does, so "Door" and "DOOR" are equal and neither sorts before the
	// other.
	friend bool operator<(const FString& A, const FString& B) { return FCString::Stricmp(*A, *B) < 0; }

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
				  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}

	// Counts are clamped in this and the next three functions: a negative one acts as zero and one
	// that is too large as the whole length.
	FString Left(int32 Count) const { return FString(Clamp(Count), **this); }
	// For "report.txt", with ten characters, LeftChop(4) is Left(6), which gives "report".
	FString LeftChop(int32 Count) const { return Left(Len() - Clamp(Count)); }
	// For "report.txt", Right(3) starts at 10 - 3 = 7 and gives "txt"; RightChop(7) starts at the
	// same place and takes the remaining three.
	FString Right(int32 Count) const { return FString(Clamp(Count), **this + Len() - Clamp(Count)); }
	FString RightChop(int32 Count) const { return FString(Len() - Clamp(Count), **this + Clamp(Count)); }
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const
	{
		const int32 From = Clamp(Start);
		const int32 Available = Len() - From;
		// Count is compared with what is left rather than added to the start, since the default of
		// 0x7fffffff would overflow in a sum. In "report.txt", Mid(7, 100) has 3 available and
		// gives "txt". A negative start moves to 0 without shortening Count, so Mid(-2, 3) gives
		// "rep".
		return FString(Count < 0 ? 0 : (Count < Available ? Count : Available), **this + From);
	}
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		// Bounded by Len() rather than the array size, so the terminating zero cannot be removed.
		check(Index >= 0 && Count >= 0 && Index + Count <= Len());
		if (Count > 0)
		{
			Data.RemoveAt(Index, Count);
		}
	}
	void InsertAt(int32 Index, const FString& Characters)
	{
		// An index equal to Len() appends. The new text is built completely before it is assigned,
		// so Characters may be this same string; inserting "X" at 2 in "abcd" joins "ab", "X" and
		// "cd".
		check(Index >= 0 && Index <= Len());
		*this = Left(Index) + Characters + RightChop(Index);
	}

	bool Split(const FString& InS, FString* LeftS, FString* RightS,
			   ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
			   ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ToUpper() const;
	FString ToLower() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const { return TrimStart().TrimEnd(); }
	bool IsNumeric() const;

	template <typename... Types> static FString Printf(const TCHAR* Fmt, const Types&... Args)
	{
		return FString(StandInFormat::FormatArgs(Fmt, Args...));
	}
	static FString FromInt(int32 Num) { return Printf(TEXT("%d"), Num); }
	// The engine's shortest float text that still reads as a float ("1.0", "0.5", "-2.25").
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	static FString ChrN(int32 NumCharacters, TCHAR Char)
	{
		// A negative count would turn into a huge size in the cast below. Zero is allowed and
		// gives an empty string.
		check(NumCharacters >= 0 && Char != 0);
		return FString(std::basic_string<TCHAR>(size_t(NumCharacters), Char));
	}
	static FString Chr(TCHAR Char)
	{
		FString Result;
		// A zero character gives an empty string here, while AppendChar would stop the program.
		if (Char)
		{
			Result.AppendChars(&Char, 1);
		}
		return Result;
	}

	// The characters, without the terminating zero.
	TCHAR* begin() { return Data.GetData(); }
	// With no array, Len() is 0 and both ends are the same pointer, so a loop runs zero times.
	// These are plain pointers without the array's size check, so the text must not grow during a
	// loop.
	TCHAR* end() { return Data.GetData() + Len(); }
	const TCHAR* begin() const { return Data.GetData(); }
	const TCHAR* end() const { return Data.GetData() + Len(); }

private:
	int32 Clamp(int32 Count) const { return Count < 0 ? 0 : (Count > Len() ? Len() : Count); }
	void AssignChars(const TCHAR* Chars, int32 Count)
	{
		// The array is cleared before any characters are copied, so Chars must not point into it.
		// That is why assigning from a pointer goes through a temporary string.
		Data.Reset();
		AppendChars(Chars, Count);
	}
	void AppendChars(const TCHAR* Chars, int32 Count)
	{
		// Leaves the string untouched, so an empty one does not gain a lone zero, and Chars may be
		// null when Count is zero.
		if (Count <= 0)
		{
			return;
		}
		// Copied first: the characters may be this string's own.
		const std::basic_string<TCHAR> Copy(Chars, size_t(Count));
		if (Data.Num())
		{
			// The old zero goes first, or it would end up in the middle of the text: adding "c" to
			// "ab" takes {a, b, 0} to {a, b}, then {a, b, c}, then {a, b, c, 0}.
			Data.Pop();
		}
		Data.Append(Copy.data(), Count);
		Data.Add(TCHAR(0));
	}

	TArray<TCHAR> Data;
};

CORE_API uint32 GetTypeHash(const FString& S);

// Lets gtest and streams print engine text as UTF-8.
CORE_API std::string StandInToUtf8(const FString& S);
