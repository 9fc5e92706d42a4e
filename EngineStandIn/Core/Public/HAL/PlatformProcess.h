// FPlatformProcess: libraries, sleeping and the executable's folder.
//
// GetDllHandle loads a library by path with the system's loader (LoadLibraryW on Windows; dlopen
// with RTLD_NOW | RTLD_LOCAL elsewhere, so that one library's exports never replace another's
// names in the process). It returns null, with no dialog, when loading fails.
#pragma once

#include "CoreTypes.h"

class CORE_API FPlatformProcess
{
public:
	static void* GetDllHandle(const TCHAR* Filename);
	static void* GetDllExport(void* DllHandle, const TCHAR* ProcName);
	static void FreeDllHandle(void* DllHandle);

	static void Sleep(float Seconds);

	// The executable's folder, ending with "/".
	static const TCHAR* BaseDir();
	static const TCHAR* ExecutableName(bool bRemoveExtension = true);
};
