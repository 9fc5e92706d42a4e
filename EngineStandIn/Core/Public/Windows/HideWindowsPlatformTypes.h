// Takes back the names that <windows.h> defines as macros and engine code uses for its own.
#include "HAL/Platform.h"

#if PLATFORM_WINDOWS
#undef GetObject
#undef GetClassName
#undef GetMessage
#undef SendMessage
#undef PostMessage
#undef DrawText
#undef FindText
#undef MessageBox
#undef LoadString
#undef CreateDirectory
#undef DeleteFile
#undef MoveFile
#undef CopyFile
#undef GetCurrentDirectory
#undef SetCurrentDirectory
#undef GetEnvironmentVariable
#undef GetCommandLine
#undef UpdateResource
#undef FindResource
#undef Yield
#undef min
#undef max
#endif
