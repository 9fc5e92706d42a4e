// Include before <windows.h> (and HideWindowsPlatformTypes.h after it) so that the system header
// and engine code agree. Elsewhere <windows.h> is the stand-in's small registry header.
#include "HAL/Platform.h"

#if PLATFORM_WINDOWS
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#endif
