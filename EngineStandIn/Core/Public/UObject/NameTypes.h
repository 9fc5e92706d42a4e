// FName: an entry of the process-wide name table plus a number part.
//
// Entries compare without regard to letter case and keep the casing first registered. A trailing
// "_N" (N decimal without leading zeros, or "0") is split off as the number part and stored as
// N + 1, so "Foo" has number 0, "Foo_0" number 1 and "Foo_1" number 2. The table is thread-safe.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum EName
{
	NAME_None = 0,
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
};

enum class ENameCase : uint8
{
	CaseSensitive,
	IgnoreCase,
};

typedef int32 NAME_INDEX;

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_SIZE 1024

class CORE_API FName
{
public:
	FName() = default;
	FName(EName) {}
	explicit FName(ENoInit) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	// InNumber is the internal number: FName(TEXT("Foo"), 1) is "Foo_0".
	FName(const TCHAR* Name, int32 InNumber, EFindName FindType = FNAME_Add);
	FName(const FName& Other, int32 InNumber) : ComparisonIndex(Other.ComparisonIndex), Number(InNumber) {}

	NAME_INDEX GetComparisonIndex() const { return ComparisonIndex; }
	NAME_INDEX GetDisplayIndex() const { return ComparisonIndex; }
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 NewNumber) { Number = NewNumber; }

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	FString GetPlainNameString() const;
	void AppendString(FString& Out) const { Out += ToString(); }

	bool IsNone() const { return ComparisonIndex == 0 && Number == 0; }
	bool IsValid() const;

	bool operator==(const FName& Other) const
	{
		return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number;
	}
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	bool operator==(EName Other) const { return *this == FName(Other); }
	bool operator!=(EName Other) const { return !(*this == Other); }
	bool IsEqual(const FName& Other, const ENameCase CompareMethod = ENameCase::IgnoreCase,
				 const bool bCompareNumber = true) const;
	// Orders by text, without regard to case, then by number.
	int32 Compare(const FName& Other) const;
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex
														: Number < Other.Number;
	}

private:
	void Init(const TCHAR* Name, int32 InNumber, EFindName FindType, bool bSplitNumber);

	NAME_INDEX ComparisonIndex = 0;
	int32 Number = NAME_NO_NUMBER_INTERNAL;
};

inline uint32 GetTypeHash(const FName& Name)
{
	return uint32(Name.GetComparisonIndex()) * 31u + uint32(Name.GetNumber());
}

#define NAME_None_String TEXT("None")
