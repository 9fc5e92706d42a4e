// Engine text as the standard library's, for the host and the tests (paths, comparisons).
#pragma once

#include "CoreMinimal.h"

#include <string>

// The string's UTF-16 units.
inline std::basic_string<TCHAR> StandInToStdString(const FString& Text)
{
	return std::basic_string<TCHAR>(*Text, Text.Len());
}
