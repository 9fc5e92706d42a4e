// Engine text as the UTF-8 that identifiers and labels cross to the socket library in. (The update
// section, the start argument and the project name cross as 7-bit text, through TCHAR_TO_ANSI.)
#pragma once

#include "CoreMinimal.h"

#include <string>

namespace KestovanPlugin
{
	namespace KestovanText
	{
		// UTF-8, for identifiers and labels.
		inline std::string ToUtf8(const FString& Text)
		{
			const FTCHARToUTF8 Converted(*Text);
			return std::string(Converted.Get(), Converted.Length());
		}
	} // namespace KestovanText
} // namespace KestovanPlugin
