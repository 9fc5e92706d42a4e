// Platform basics: sized types, characters and the compiler switches that engine code relies on.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define PLATFORM_WINDOWS 1
#define PLATFORM_LINUX 0
#else
#define PLATFORM_WINDOWS 0
#define PLATFORM_LINUX 1
#endif
#define PLATFORM_64BITS 1

typedef uint8_t uint8;
typedef uint16_t uint16;
typedef uint32_t uint32;
typedef uint64_t uint64;
typedef int8_t int8;
typedef int16_t int16;
typedef int32_t int32;
typedef int64_t int64;
typedef size_t SIZE_T;
typedef intptr_t PTRINT;
typedef uintptr_t UPTRINT;

// TCHAR is one UTF-16 unit on every platform, as on the engine's Windows build.
typedef char ANSICHAR;
#if PLATFORM_WINDOWS
typedef wchar_t WIDECHAR;
#else
typedef char16_t WIDECHAR;
#endif
typedef WIDECHAR TCHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;
typedef uint8 UTF8CHAR;

static_assert(sizeof(TCHAR) == 2, "TCHAR must be one UTF-16 unit");

#if PLATFORM_WINDOWS
// Spelled exactly as <windows.h> spells them (with UNICODE), so either may come first.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef __TEXT
#define __TEXT(quote) L##quote
#endif
#ifndef TEXT
#define TEXT(quote) __TEXT(quote)
#endif
#else
#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)
#endif

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define LINE_TERMINATOR TEXT("\n")

#if PLATFORM_WINDOWS
#define DLLEXPORT __declspec(dllexport)
#define DLLIMPORT __declspec(dllimport)
#else
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT
#endif

// A monolithic build: every module's API specifier is empty.
#define CORE_API
#define COREUOBJECT_API
#define ENGINE_API
#define PROJECTS_API
#define SLATECORE_API
#define SLATE_API
#define NO_API

#ifndef WITH_EDITOR
#define WITH_EDITOR 0
#endif
#ifndef WITH_EDITORONLY_DATA
#define WITH_EDITORONLY_DATA 0
#endif
#ifndef WITH_ENGINE
#define WITH_ENGINE 1
#endif
#ifndef IS_MONOLITHIC
#define IS_MONOLITHIC 1
#endif
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif

enum
{
	INDEX_NONE = -1
};

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};
