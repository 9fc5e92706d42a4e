// The two ways engine text crosses to the socket library as 8-bit text.
#pragma once

#include "CoreMinimal.h"

#include <string>

namespace KestovanText
{
	// UTF-8, for identifiers and labels.
	inline std::string ToUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Converted(*Text);
		return std::string(Converted.Get(), Converted.Length());
	}

	// 7-bit, for the update section, the start argument and the project name: every UTF-16 unit
	// above 0x7F becomes "?".
	inline std::string ToSevenBit(const FString& Text)
	{
		return std::string(TCHAR_TO_ANSI(*Text));
	}

	// An identifier coming back from the library: one character per byte, each byte from 0x80 up
	// becoming "?". A null text reads as empty.
	inline FString FromSevenBit(const char* Text)
	{
		return Text ? FString(ANSI_TO_TCHAR(Text)) : FString();
	}
} // namespace KestovanText
