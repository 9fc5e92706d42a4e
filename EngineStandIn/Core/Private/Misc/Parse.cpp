/*
 * Finds switches and "Name=" values in command-line style text. The stream is cut into tokens at
 * whitespace outside quotes, and each lookup visits them in order until one matches. The text
 * overload of Value does the searching; the numeric ones call it and then convert the whole
 * result. Only the first matching token counts, so a bad number there fails the call even if a
 * later token would do. Outputs are written on success only.
 */
#include "Misc/Parse.h"

#include "Containers/StringConv.h"
#include "Misc/CString.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace
{
	// Calls Visit(Begin, End) for each token of Stream, until it returns true.
	template <typename VisitorType> bool ForEachToken(const TCHAR* Stream, VisitorType Visit)
	{
		if (!Stream)
		{
			return false;
		}
		const TCHAR* P = Stream;
		while (*P)
		{
			while (*P && FChar::IsWhitespace(*P))
			{
				++P;
			}
			if (!*P)
			{
				break;
			}
			const TCHAR* Begin = P;
			bool bQuoted = false;
			// Quotes stay part of the token and only switch whitespace splitting off and on:
			// Name="a b" is one token. An unclosed quote runs to the end of the text.
			while (*P && (bQuoted || !FChar::IsWhitespace(*P)))
			{
				bQuoted = *P == TEXT('"') ? !bQuoted : bQuoted;
				++P;
			}
			if (Visit(Begin, P))
			{
				return true;
			}
		}
		return false;
	}

	bool IsSwitchMark(TCHAR C)
	{
		return C == TEXT('-') || C == TEXT('/');
	}

	// Where the text after Match begins in the token, or null when the token does not start with it.
	const TCHAR* AfterMatch(const TCHAR* Begin, const TCHAR* End, const TCHAR* Match, int32 MatchLen)
	{
		// Try the token as it stands and again without its switch mark, so that "Port=" matches
		// both Port=80 and -Port=80.
		const TCHAR* Starts[] = {Begin, IsSwitchMark(*Begin) ? Begin + 1 : nullptr};
		for (const TCHAR* Start : Starts)
		{
			if (Start && End - Start >= MatchLen && FCString::Strnicmp(Start, Match, MatchLen) == 0)
			{
				return Start + MatchLen;
			}
		}
		return nullptr;
	}

	// Accepts an optional sign and then digits up to the end of the text; anything left over
	// fails.
	bool ParseInteger(const FString& Text, int64 Min, int64 Max, int64& OutValue)
	{
		const TCHAR* P = *Text;
		const bool bNegative = *P == TEXT('-');
		if (*P == TEXT('-') || *P == TEXT('+'))
		{
			++P;
		}
		if (!FChar::IsDigit(*P))
		{
			return false;
		}
		int64 Value = 0;
		for (; FChar::IsDigit(*P); ++P)
		{
			Value = Value * 10 + int64(*P - TEXT('0'));
			// The magnitude may exceed Max by one because the sign is applied later: -2147483648
			// needs 2147483648 here. Stopping at once also keeps long digit runs from overflowing
			// int64, given the 32-bit limits the callers pass.
			if (Value > Max + 1)
			{
				return false;
			}
		}
		Value = bNegative ? -Value : Value;
		if (*P || Value < Min || Value > Max)
		{
			return false;
		}
		OutValue = Value;
		return true;
	}
} // namespace

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	const int32 ParamLen = FCString::Strlen(Param);
	if (ParamLen == 0)
	{
		return false;
	}
	return ForEachToken(Stream,
						[&](const TCHAR* Begin, const TCHAR* End) {
							// The exact length keeps -log from matching -logfile; the mark is
							// required, so a bare log does not match either.
							return End - Begin == ParamLen + 1 && IsSwitchMark(*Begin) &&
								   FCString::Strnicmp(Begin + 1, Param, ParamLen) == 0;
						});
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const int32 MatchLen = FCString::Strlen(Match);
	if (MatchLen == 0)
	{
		return false;
	}
	return ForEachToken(Stream,
						[&](const TCHAR* Begin, const TCHAR* End)
						{
							const TCHAR* P = AfterMatch(Begin, End, Match, MatchLen);
							if (!P)
							{
								return false;
							}
							FString Result;
							if (*P == TEXT('"'))
							{
								// A quoted value loses its quotes and may hold spaces, commas and
								// brackets; without a closing quote it runs to the end of the
								// text.
								const TCHAR* Close = ++P;
								while (*Close && *Close != TEXT('"'))
								{
									++Close;
								}
								Result = FString(int32(Close - P), P);
							}
							else if (!bShouldStopOnSeparator)
							{
								// Without separators the value runs to the end of the text.
								Result = FString(P).TrimEnd();
							}
							else
							{
								const TCHAR* Stop = P;
								// With Map=A,B and the match "Map=" the value is A. An empty value
								// still counts as found.
								while (*Stop && !FChar::IsWhitespace(*Stop) && *Stop != TEXT(',') && *Stop != TEXT(')'))
								{
									++Stop;
								}
								Result = FString(int32(Stop - P), P);
							}
							Value = Result;
							return true;
						});
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	FString Text;
	int64 Parsed = 0;
	if (!FParse::Value(Stream, Match, Text) ||
		!ParseInteger(Text, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(), Parsed))
	{
		return false;
	}
	Value = int32(Parsed);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	FString Text;
	int64 Parsed = 0;
	if (!FParse::Value(Stream, Match, Text) || !ParseInteger(Text, 0, std::numeric_limits<uint32>::max(), Parsed))
	{
		return false;
	}
	Value = uint32(Parsed);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	FString Text;
	// Empty text must be refused here: strtof would convert nothing, leave End at the start, which
	// is also the end, and so pass as 0.
	if (!FParse::Value(Stream, Match, Text) || Text.IsEmpty())
	{
		return false;
	}
	const FTCHARToANSI Narrow(*Text);
	char* End = nullptr;
	// strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
	// reject a good number.
	errno = 0;
	const float Parsed = std::strtof(Narrow.Get(), &End);
	if (End != Narrow.Get() + Narrow.Length() || errno == ERANGE)
	{
		return false;
	}
	Value = Parsed;
	return true;
}
