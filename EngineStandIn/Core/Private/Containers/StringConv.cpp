#include "Containers/StringConv.h"

namespace
{
	constexpr char16_t BogusChar = u'?';

	void AppendUtf8(std::string& Out, uint32 Code)
	{
		if (Code < 0x80)
		{
			Out.push_back(char(Code));
		}
		else if (Code < 0x800)
		{
			Out.push_back(char(0xC0 | (Code >> 6)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
		else if (Code < 0x10000)
		{
			Out.push_back(char(0xE0 | (Code >> 12)));
			Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
		else
		{
			Out.push_back(char(0xF0 | (Code >> 18)));
			Out.push_back(char(0x80 | ((Code >> 12) & 0x3F)));
			Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (Code & 0x3F)));
		}
	}

	std::string Utf16ToUtf8(const TCHAR* Source, int32 Len)
	{
		std::string Out;
		Out.reserve(Len);
		for (int32 I = 0; I < Len; ++I)
		{
			uint32 Code = uint16(Source[I]);
			if (Code >= 0xD800 && Code <= 0xDBFF && I + 1 < Len && uint16(Source[I + 1]) >= 0xDC00 &&
				uint16(Source[I + 1]) <= 0xDFFF)
			{
				Code = 0x10000 + ((Code - 0xD800) << 10) + (uint16(Source[I + 1]) - 0xDC00);
				++I;
			}
			else if (Code >= 0xD800 && Code <= 0xDFFF)
			{
				Code = BogusChar;
			}
			AppendUtf8(Out, Code);
		}
		return Out;
	}

	std::basic_string<TCHAR> Utf8ToUtf16(const ANSICHAR* Source, int32 Len)
	{
		std::basic_string<TCHAR> Out;
		Out.reserve(Len);
		const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Source);
		for (int32 I = 0; I < Len;)
		{
			const unsigned char Lead = Bytes[I];
			int32 Extra = 0;
			uint32 Code = 0;
			uint32 MinCode = 0;
			if (Lead < 0x80)
			{
				Code = Lead;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				Extra = 1;
				Code = Lead & 0x1F;
				MinCode = 0x80;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				Extra = 2;
				Code = Lead & 0x0F;
				MinCode = 0x800;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				Extra = 3;
				Code = Lead & 0x07;
				MinCode = 0x10000;
			}
			else
			{
				Out.push_back(TCHAR(BogusChar));
				++I;
				continue;
			}
			bool bValid = I + Extra < Len;
			for (int32 K = 1; bValid && K <= Extra; ++K)
			{
				bValid = (Bytes[I + K] & 0xC0) == 0x80;
				Code = (Code << 6) | (Bytes[I + K] & 0x3F);
			}
			if (!bValid)
			{
				// Skip the lead byte only, so that a following valid sequence is still read.
				Out.push_back(TCHAR(BogusChar));
				++I;
				continue;
			}
			I += Extra + 1;
			if (Code < MinCode || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
			{
				Out.push_back(TCHAR(BogusChar));
			}
			else if (Code >= 0x10000)
			{
				Code -= 0x10000;
				Out.push_back(TCHAR(0xD800 + (Code >> 10)));
				Out.push_back(TCHAR(0xDC00 + (Code & 0x3FF)));
			}
			else
			{
				Out.push_back(TCHAR(Code));
			}
		}
		return Out;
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
		Buffer.push_back(uint16(*P) <= 0x7F ? char(*P) : '?');
	}
}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source) : bNull(Source == nullptr)
{
	for (const ANSICHAR* P = Source; P && *P; ++P)
	{
		Buffer.push_back((unsigned char)*P <= 0x7F ? TCHAR(*P) : TCHAR(BogusChar));
	}
}
