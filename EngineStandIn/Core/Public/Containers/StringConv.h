// Conversions between engine text (UTF-16) and 8-bit text.
//
// Each macro makes a temporary conversion object: the pointer it gives is valid only to the end
// of the full expression that contains it, exactly as with the engine's macros. Keep the object
// (FTCHARToUTF8 Utf8(*Text); Utf8.Get()) where the text must live longer.
//
// UTF-8: full UTF-16 with surrogate pairs; an unpaired surrogate, and malformed UTF-8 the other way,
// become "?". ANSI: 7-bit; each UTF-16 unit above 0x7F becomes "?" (one "?" per unit, so lengths
// are kept), and each byte from 0x80 up becomes "?" the other way. A null source gives null.
#pragma once

#include "CoreTypes.h"

#include <string>

class CORE_API FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source);
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLen);
	const ANSICHAR* Get() const { return bNull ? nullptr : Buffer.c_str(); }
	// Bytes, without the terminating null.
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
	bool bNull = false;
};

class CORE_API FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen);
	const TCHAR* Get() const { return bNull ? nullptr : Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::basic_string<TCHAR> Buffer;
	bool bNull = false;
};

class CORE_API FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Source);
	const ANSICHAR* Get() const { return bNull ? nullptr : Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
	bool bNull = false;
};

class CORE_API FANSIToTCHAR
{
public:
	explicit FANSIToTCHAR(const ANSICHAR* Source);
	const TCHAR* Get() const { return bNull ? nullptr : Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::basic_string<TCHAR> Buffer;
	bool bNull = false;
};

template <typename To, typename From> struct TStringCastSelector;
template <> struct TStringCastSelector<ANSICHAR, TCHAR>
{
	using Type = FTCHARToANSI;
};
template <> struct TStringCastSelector<TCHAR, ANSICHAR>
{
	using Type = FANSIToTCHAR;
};

template <typename To, typename From> typename TStringCastSelector<To, From>::Type StringCast(const From* Str)
{
	return typename TStringCastSelector<To, From>::Type(Str);
}

#define TCHAR_TO_ANSI(str) (ANSICHAR*)StringCast<ANSICHAR>(static_cast<const TCHAR*>(str)).Get()
#define ANSI_TO_TCHAR(str) (TCHAR*)StringCast<TCHAR>(static_cast<const ANSICHAR*>(str)).Get()
#define TCHAR_TO_UTF8(str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)str).Get()
#define UTF8_TO_TCHAR(str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)str).Get()
