#include "Misc/CString.h"

#include "Containers/StringConv.h"

#include <cstdlib>

int32 FCString::Atoi(const TCHAR* S)
{
	return int32(Atoi64(S));
}

int64 FCString::Atoi64(const TCHAR* S)
{
	if (!S)
	{
		return 0;
	}
	while (FChar::IsWhitespace(*S))
	{
		++S;
	}
	bool bNegative = false;
	if (*S == TEXT('-') || *S == TEXT('+'))
	{
		bNegative = *S++ == TEXT('-');
	}
	uint64 Value = 0;
	for (; FChar::IsDigit(*S); ++S)
	{
		Value = Value * 10 + uint64(*S - TEXT('0'));
	}
	// Negated unsigned, so that the most negative number (and overflow) wraps instead of being undefined.
	return int64(bNegative ? 0 - Value : Value);
}

float FCString::Atof(const TCHAR* S)
{
	return float(Atod(S));
}

double FCString::Atod(const TCHAR* S)
{
	return S ? std::strtod(FTCHARToANSI(S).Get(), nullptr) : 0.0;
}
