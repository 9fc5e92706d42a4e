/*
 * Converts text between TCHAR and UTF-8 or ANSI; each constructor fills Buffer once. The UTF-8
 * classes use the shared UTF converter, the ANSI ones go unit by unit. A null source leaves Buffer
 * empty and is told apart from empty text by bNull.
 */
#include "Containers/StringConv.h"

#include "KestovanText/Utf.h"

namespace
{
	// The engine's replacement for what it cannot convert (UNICODE_BOGUS_CHAR_CODEPOINT).
	constexpr char16_t BogusChar = u'?';

	// Len must not be negative, since the cast to size_t would make it huge.
	std::string Utf16ToUtf8(const TCHAR* Source, int32 Len)
	{
		return Kestovan::Text::Utf16ToUtf8(Source, size_t(Len), BogusChar);
	}

	std::basic_string<TCHAR> Utf8ToUtf16(const ANSICHAR* Source, int32 Len)
	{
		return Kestovan::Text::Utf8ToUtf16<TCHAR>(std::string_view(Source, size_t(Len)), BogusChar);
	}

	int32 LengthOf(const TCHAR* Source)
	{
		int32 Len = 0;
		while (Source[Len])
		{
			++Len;
		}
		return Len;
	}

	int32 LengthOf(const ANSICHAR* Source)
	{
		int32 Len = 0;
		while (Source[Len])
		{
			++Len;
		}
		return Len;
	}
} // namespace

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source) : bNull(Source == nullptr)
{
	if (Source)
	{
		Buffer = Utf16ToUtf8(Source, LengthOf(Source));
	}
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLen) : bNull(Source == nullptr)
{
	if (Source)
	{
		Buffer = Utf16ToUtf8(Source, SourceLen);
	}
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source) : bNull(Source == nullptr)
{
	if (Source)
	{
		Buffer = Utf8ToUtf16(Source, LengthOf(Source));
	}
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen) : bNull(Source == nullptr)
{
	if (Source)
	{
		Buffer = Utf8ToUtf16(Source, SourceLen);
	}
}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source) : bNull(Source == nullptr)
{
	for (const TCHAR* P = Source; P && *P; ++P)
	{
		// Each unit is judged alone, so a character stored as a surrogate pair becomes two '?'.
		Buffer.push_back(uint16(*P) <= 0x7F ? char(*P) : '?');
	}
}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source) : bNull(Source == nullptr)
{
	for (const ANSICHAR* P = Source; P && *P; ++P)
	{
		// The unsigned cast makes bytes from 0x80 up fail the test where char is signed.
		Buffer.push_back((unsigned char)*P <= 0x7F ? TCHAR(*P) : TCHAR(BogusChar));
	}
}
