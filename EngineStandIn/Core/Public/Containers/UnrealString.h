// FString: the engine's text string of UTF-16 units (TCHAR).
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

class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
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

	FString(const TCHAR* Text) : Data(Text ? Text : TEXT("")) {}
	// Narrow text is taken as 7-bit: each byte from 0x80 up becomes "?", as the engine's ANSI
	// conversion does.
	explicit FString(const ANSICHAR* Text);
	FString(int32 InCount, const TCHAR* Text)
		: Data(Text ? std::basic_string<TCHAR>(Text, InCount) : std::basic_string<TCHAR>())
	{
	}
	explicit FString(const std::basic_string<TCHAR>& Text) : Data(Text) {}
	explicit FString(std::basic_string<TCHAR>&& Text) : Data(std::move(Text)) {}

	FString& operator=(const TCHAR* Text)
	{
		Data = Text ? Text : TEXT("");
		return *this;
	}

	// Never null: an empty string gives "".
	const TCHAR* operator*() const { return Data.c_str(); }

	int32 Len() const { return int32(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		Data.shrink_to_fit();
		Data.reserve(Slack);
	}
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		Data.reserve(NewReservedSize);
	}
	void Reserve(int32 CharacterCount) { Data.reserve(CharacterCount); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR& operator[](int32 Index)
	{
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
		Data += Other.Data;
		return *this;
	}
	FString& operator+=(const TCHAR* Text)
	{
		if (Text)
		{
			Data += Text;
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
		check(Char != 0);
		Data.push_back(Char);
		return *this;
	}
	FString& Append(const FString& Other) { return *this += Other; }
	FString& Append(const TCHAR* Text) { return *this += Text; }
	FString& Append(const TCHAR* Text, int32 Count)
	{
		Data.append(Text, Count);
		return *this;
	}

	friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
	friend FString operator+(const FString& A, const TCHAR* B) { return FString(A.Data + (B ? B : TEXT(""))); }
	friend FString operator+(const TCHAR* A, const FString& B) { return FString((A ? A : TEXT("")) + B.Data); }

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
		return SearchCase == ESearchCase::CaseSensitive ? Data == Other.Data
														: Len() == Other.Len() && Compare(Other, SearchCase) == 0;
	}
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
														: FCString::Stricmp(**this, *Other);
	}
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : TEXT("")) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return B == A; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(B == A); }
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

	FString Left(int32 Count) const { return FString(Data.substr(0, Clamp(Count))); }
	FString LeftChop(int32 Count) const { return Left(Len() - Clamp(Count)); }
	FString Right(int32 Count) const { return FString(Data.substr(Len() - Clamp(Count))); }
	FString RightChop(int32 Count) const { return FString(Data.substr(Clamp(Count))); }
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const
	{
		const int32 From = Clamp(Start);
		const int32 Available = Len() - From;
		return FString(Data.substr(From, Count < 0 ? 0 : (Count < Available ? Count : Available)));
	}
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Len());
		Data.erase(Index, Count);
	}
	void InsertAt(int32 Index, const FString& Characters)
	{
		check(Index >= 0 && Index <= Len());
		Data.insert(Index, Characters.Data);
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
		check(NumCharacters >= 0 && Char != 0);
		return FString(std::basic_string<TCHAR>(NumCharacters, Char));
	}
	static FString Chr(TCHAR Char)
	{
		FString Result;
		if (Char)
		{
			Result.Data.push_back(Char);
		}
		return Result;
	}

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	int32 Clamp(int32 Count) const { return Count < 0 ? 0 : (Count > Len() ? Len() : Count); }

	std::basic_string<TCHAR> Data;
};

CORE_API uint32 GetTypeHash(const FString& S);

// Lets gtest and streams print engine text as UTF-8.
CORE_API std::string StandInToUtf8(const FString& S);
