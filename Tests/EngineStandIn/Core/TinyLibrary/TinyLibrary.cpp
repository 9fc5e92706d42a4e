// A library of a few exports, built twice (variants 'A' and 'B') for the platform-process tests.
// Both variants export the same names, so a test can see that neither replaces the other's.
#include <cstring>

#if defined(_WIN32)
#define TINY_LIBRARY_EXPORT extern "C" __declspec(dllexport)
#else
#define TINY_LIBRARY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TINY_LIBRARY_EXPORT int TinyLibraryAnswer()
{
	return 42;
}

TINY_LIBRARY_EXPORT char TinyLibraryVariant()
{
	return TINY_LIBRARY_VARIANT;
}

// Uses the C library, so that the library depends on it as real ones do.
TINY_LIBRARY_EXPORT unsigned long TinyLibraryLength(const char* Text)
{
	return (unsigned long)std::strlen(Text);
}
