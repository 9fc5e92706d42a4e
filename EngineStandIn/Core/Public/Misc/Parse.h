// FParse: switches and values on a command line (or any text laid out like one).
//
// Tokens are separated by whitespace; a double-quoted part of a token may hold whitespace. Names
// compare without regard to letter case, as in the engine.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct CORE_API FParse
{
	// True when Stream holds the switch "-Param" or "/Param" as a whole token.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	// Finds Match (usually ending in "=", as "Log=") at the start of a token, or right after the
	// token's leading "-" or "/", and reads the text after it: up to the closing quote when it
	// begins with one; else, with bShouldStopOnSeparator, up to whitespace, "," or ")", and without
	// it to the end of Stream (trailing whitespace dropped).
	// False, with Value unchanged, when Match is not there.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	// The number forms read a decimal integer or a decimal number; text that is not one is
	// reported as absent.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
};
