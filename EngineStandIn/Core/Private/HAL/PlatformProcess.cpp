/*
 * Wraps the operating system's calls for loading libraries, sleeping and finding the running
 * executable, with one branch for Windows and one for other systems. A library goes through
 * GetDllHandle, GetDllExport and FreeDllHandle in that order, and null stands for failure in the
 * first two. The executable's paths are worked out once and then shared by BaseDir and
 * ExecutableName.
 */
#include "HAL/PlatformProcess.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "CoreStandInHooks.h"

#include <atomic>

#include <chrono>
#include <mutex>
#include <thread>

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"
#else
#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#endif

namespace
{
	// Splits the executable's full path: "C:\Games\App.exe" gives Dir "C:/Games/" with its slash,
	// Name "App.exe" and NameWithoutExtension "App". If the system call fails, all three are
	// empty.
	struct FExecutablePaths
	{
		FString Dir;
		FString Name;
		FString NameWithoutExtension;

		FExecutablePaths()
		{
			FString Path;
#if PLATFORM_WINDOWS
			TCHAR Buffer[32768];
			const DWORD Len = GetModuleFileNameW(nullptr, Buffer, DWORD(sizeof(Buffer) / sizeof(Buffer[0])));
			Path = FString(int32(Len), Buffer);
#else
			char Buffer[PATH_MAX + 1];
			const ssize_t Len = readlink("/proc/self/exe", Buffer, PATH_MAX);
			// readlink adds no terminating zero, so it is put here; the extra element in Buffer
			// leaves room for it. A failure (-1) gives an empty path.
			Buffer[Len > 0 ? Len : 0] = 0;
			Path = UTF8_TO_TCHAR(Buffer);
#endif
			Path.ReplaceInline(TEXT("\\"), TEXT("/"));
			int32 Slash = INDEX_NONE;
			Path.FindLastChar(TEXT('/'), Slash);
			Dir = Path.Left(Slash + 1);
			Name = Path.Mid(Slash + 1);
			int32 Dot = INDEX_NONE;
			NameWithoutExtension = Name.FindLastChar(TEXT('.'), Dot) ? Name.Left(Dot) : Name;
		}
	};

	std::atomic<CoreStandInHooks::FDllExportHook> GDllExportHook{nullptr};

	const FExecutablePaths& GetExecutablePaths()
	{
		// Not changed after construction, so the pointers that BaseDir and ExecutableName return
		// stay valid.
		static const FExecutablePaths Paths;
		return Paths;
	}
} // namespace

void* FPlatformProcess::GetDllHandle(const TCHAR* Filename)
{
	if (!Filename || !*Filename)
	{
		return nullptr;
	}
#if PLATFORM_WINDOWS
	return (void*)LoadLibraryW(Filename);
#else
	// RTLD_NOW makes a library with unresolved functions fail here rather than at a later call.
	return dlopen(FTCHARToUTF8(Filename).Get(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void CoreStandInHooks::SetDllExportHook(FDllExportHook Hook)
{
	GDllExportHook.store(Hook);
}

void* FPlatformProcess::GetDllExport(void* DllHandle, const TCHAR* ProcName)
{
	// The hook sees the request before the arguments are checked, so it can be given a null name.
	if (const CoreStandInHooks::FDllExportHook Hook = GDllExportHook.load())
	{
		Hook(ProcName);
	}
	if (!DllHandle || !ProcName)
	{
		return nullptr;
	}
	// Export names are plain ASCII; the engine narrows them the same way.
	const FTCHARToANSI Name(ProcName);
#if PLATFORM_WINDOWS
	return (void*)GetProcAddress((HMODULE)DllHandle, Name.Get());
#else
	// dlsym also searches the libraries this one depends on (a library lacking "connect" would give
	// the C library's); only the library's own exports count, as with GetProcAddress.
	void* Symbol = dlsym(DllHandle, Name.Get());
	struct link_map* Map = nullptr;
	Dl_info Info;
	// The symbol counts only if the module holding its address has the same load base as the
	// library behind DllHandle.
	if (!Symbol || dlinfo(DllHandle, RTLD_DI_LINKMAP, &Map) != 0 || !Map || dladdr(Symbol, &Info) == 0 ||
		Info.dli_fbase != reinterpret_cast<void*>(Map->l_addr))
	{
		return nullptr;
	}
	return Symbol;
#endif
}

void FPlatformProcess::FreeDllHandle(void* DllHandle)
{
	if (!DllHandle)
	{
		return;
	}
#if PLATFORM_WINDOWS
	FreeLibrary((HMODULE)DllHandle);
#else
	dlclose(DllHandle);
#endif
}

void FPlatformProcess::Sleep(float Seconds)
{
	if (Seconds > 0.f)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	}
	else
	{
		// Zero or less only lets other threads run, without a fixed wait.
		std::this_thread::yield();
	}
}

const TCHAR* FPlatformProcess::BaseDir()
{
	return *GetExecutablePaths().Dir;
}

const TCHAR* FPlatformProcess::ExecutableName(bool bRemoveExtension)
{
	return bRemoveExtension ? *GetExecutablePaths().NameWithoutExtension : *GetExecutablePaths().Name;
}
