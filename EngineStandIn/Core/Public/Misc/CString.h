// Character and C-string helpers over TCHAR (FChar, FCString).
#pragma once

#include "CoreTypes.h"

struct CORE_API FChar
{
	static TCHAR ToUpper(TCHAR C) { return (C >= TEXT('a') && C <= TEXT('z')) ? TCHAR(C - TEXT('a') + TEXT('A')) : C; }
	static TCHAR ToLower(TCHAR C) { return (C >= TEXT('A') && C <= TEXT('Z')) ? TCHAR(C - TEXT('A') + TEXT('a')) : C; }
	static bool IsDigit(TCHAR C) { return C >= TEXT('0') && C <= TEXT('9'); }
	static bool IsWhitespace(TCHAR C)
	{
		return C == TEXT(' ') || C == TEXT('\t') || C == TEXT('\n') || C == TEXT('\r') || C == TEXT('\v') ||
			   C == TEXT('\f');
	}
	static bool IsHexDigit(TCHAR C)
	{
		return IsDigit(C) || (C >= TEXT('a') && C <= TEXT('f')) || (C >= TEXT('A') && C <= TEXT('F'));
	}
};

struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* S)
	{
		int32 N = 0;
		while (S && S[N])
		{
			++N;
		}
		return N;
	}
	static int32 Strcmp(const TCHAR* A, const TCHAR* B)
	{
		for (;; ++A, ++B)
		{
			if (*A != *B || !*A)
			{
				return int32(*A) - int32(*B);
			}
		}
	}
	static int32 Stricmp(const TCHAR* A, const TCHAR* B)
	{
		for (;; ++A, ++B)
		{
			const TCHAR CA = FChar::ToLower(*A);
			const TCHAR CB = FChar::ToLower(*B);
			if (CA != CB || !CA)
			{
				return int32(CA) - int32(CB);
			}
		}
	}
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++A, ++B)
		{
			const TCHAR CA = FChar::ToLower(*A);
			const TCHAR CB = FChar::ToLower(*B);
			if (CA != CB || !CA)
			{
				return int32(CA) - int32(CB);
			}
		}
		return 0;
	}
	// Decimal integer with an optional sign; stops at the first character that is not a digit.
	static int32 Atoi(const TCHAR* S);
	static int64 Atoi64(const TCHAR* S);
	static float Atof(const TCHAR* S);
	static double Atod(const TCHAR* S);
};
