/*
 * Makes random GUIDs from the operating system and turns them into text. A GUID is four 32-bit
 * words, A to D, and both platform branches fill them in the same layout, so the code that formats
 * or indexes them needs no platform knowledge. Outside Windows the kernel's UUID text is tried
 * first, and raw random bytes serve when it can't be read or parsed. If the last source of a
 * branch fails, a check fires.
 */
#include "Misc/Guid.h"

#include <cstdio>
#include <cstring>

#if PLATFORM_WINDOWS
#include <objbase.h>
#else
#include <sys/random.h>
#endif

FGuid FGuid::NewGuid()
{
	FGuid Result;
#if PLATFORM_WINDOWS
	GUID Guid;
	const HRESULT Status = CoCreateGuid(&Guid);
	checkf(SUCCEEDED(Status), TEXT("CoCreateGuid failed"));
	uint32 Words[4];
	static_assert(sizeof(GUID) == sizeof(Words), "GUID layout");
	std::memcpy(Words, &Guid, sizeof(Words));
	Result = FGuid(Words[0], Words[1], Words[2], Words[3]);
#else
	// The kernel's UUID source: "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", a random (version 4) UUID.
	char Text[40] = {};
	FILE* Source = std::fopen("/proc/sys/kernel/random/uuid", "r");
	bool bRead = Source && std::fgets(Text, sizeof(Text), Source);
	if (Source)
	{
		std::fclose(Source);
	}
	unsigned int Parts[11] = {};
	// All eleven fields must convert; a short or malformed line counts as unread and leads to the
	// fallback below.
	bRead =
		bRead && std::sscanf(Text, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &Parts[0], &Parts[1], &Parts[2], &Parts[3],
							 &Parts[4], &Parts[5], &Parts[6], &Parts[7], &Parts[8], &Parts[9], &Parts[10]) == 11;
	if (bRead)
	{
		// The same words that the Windows GUID structure would give.
		Result.A = Parts[0];
		// The first of the two 16-bit groups goes in the low half: groups 4455 and 6677 give
		// 0x66774455.
		Result.B = Parts[1] | (Parts[2] << 16);
		Result.C = Parts[3] | (Parts[4] << 8) | (Parts[5] << 16) | (Parts[6] << 24);
		Result.D = Parts[7] | (Parts[8] << 8) | (Parts[9] << 16) | (Parts[10] << 24);
	}
	else
	{
		uint8 Bytes[16];
		const ssize_t Got = getrandom(Bytes, sizeof(Bytes), 0);
		checkf(Got == ssize_t(sizeof(Bytes)), TEXT("The system gave no random bytes for a new GUID"));
		// Stamp version 4 and the variant bits, which the kernel's text already carries: byte 7 of
		// 0xAB becomes 0x4B, and byte 8 of 0xFF becomes 0xBF.
		Bytes[7] = uint8((Bytes[7] & 0x0F) | 0x40);
		Bytes[8] = uint8((Bytes[8] & 0x3F) | 0x80);
		uint32 Words[4];
		std::memcpy(Words, Bytes, sizeof(Words));
		Result = FGuid(Words[0], Words[1], Words[2], Words[3]);
	}
#endif
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
		// B and C are split into halves, high half first: a B of 0x12345678 prints as 1234-5678.
		case EGuidFormats::DigitsWithHyphens:
			return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF,
								   D);
		case EGuidFormats::DigitsWithHyphensInBraces:
			return FString::Printf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF,
								   D);
		case EGuidFormats::DigitsWithHyphensInParentheses:
			return FString::Printf(TEXT("(%08X-%04X-%04X-%04X-%04X%08X)"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF,
								   D);
		case EGuidFormats::HexValuesInBraces:
			return FString::Printf(
				TEXT("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}"), A, B >> 16,
				B & 0xFFFF, C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0XFF, D >> 24, (D >> 16) & 0XFF,
				(D >> 8) & 0XFF, D & 0XFF);
		case EGuidFormats::UniqueObjectGuid:
			return FString::Printf(TEXT("%08X-%08X-%08X-%08X"), A, B, C, D);
		case EGuidFormats::Digits:
		default:
			return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

uint32& FGuid::operator[](int32 Index)
{
	// The selection below treats whatever is not 0, 1 or 2 as D, so the range has to be checked
	// first.
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D));
}

const uint32& FGuid::operator[](int32 Index) const
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D));
}
