#include "KestovanSocketLibrary.h"

#include "KestovanPluginLog.h"
#include "KestovanProcessState.h"

#include "CoreGlobals.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"

#define LOCTEXT_NAMESPACE "KestovanPlugin"

namespace KestovanPlugin
{
	namespace KestovanSocket
	{
#define KESTOVAN_DEFINE_SOCKET_FUNCTION(Name, Type) Type Name = nullptr;
		KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_DEFINE_SOCKET_FUNCTION)
#undef KESTOVAN_DEFINE_SOCKET_FUNCTION
	} // namespace KestovanSocket

	void* SocketLibraryHandle = nullptr;

	// Defined in this order in one file, so the relative path is composed from a built file name.
	const FString SocketLibraryFileName(TEXT("KestovanSocket.dll"));
	const FString SocketLibraryRelativePath = FString(TEXT("/app/bin/x64/")) + SocketLibraryFileName;

	namespace
	{
		// The registry value is read into a buffer of this many bytes; a longer value counts as absent.
		constexpr DWORD RegistryValueBufferBytes = 1024;

		const TCHAR* const DefaultDownloadSite = TEXT("https://www.kestovan.com/download");

		// The controller maker's download site, from the plug-in's settings
		// (Config/DefaultKestovanPlugin.ini, [KestovanPlugin] DownloadSite=...).
		FString GetDownloadSite()
		{
			FString Site;
			const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("KestovanPlugin"));
			if (GConfig && Plugin.IsValid())
			{
				const FString SettingsFile =
					FPaths::Combine(Plugin->GetBaseDir(), TEXT("Config"), TEXT("DefaultKestovanPlugin.ini"));
				GConfig->GetString(TEXT("KestovanPlugin"), TEXT("DownloadSite"), Site, SettingsFile);
			}
			return Site.IsEmpty() ? FString(DefaultDownloadSite) : Site;
		}

		void ShowMessage(const FText& Pattern)
		{
			FMessageDialog::Open(EAppMsgType::Ok, FText::Format(Pattern, FText::FromString(GetDownloadSite())));
		}

		// Binds one export; true when the library has it.
		template <typename FunctionType> bool BindExport(FunctionType& OutFunction, const TCHAR* Name)
		{
			void* Export = FPlatformProcess::GetDllExport(SocketLibraryHandle, Name);
			OutFunction = reinterpret_cast<FunctionType>(Export);
			return Export != nullptr;
		}

		// Unloaded: no handle, no functions.
		const FProcessStateUnit SocketLibraryState(&UnloadSocketLibrary);
	} // namespace

	const FText SocketDllMissingText =
		LOCTEXT("SocketDLLMissing", "Kestovan Socket DLL is missing!\n\nPlease check if the kestovan editor is "
									"installed.\nYou can download it from "
									"{0}.");
	const FText SocketFunctionsMissingText =
		LOCTEXT("KestovanSocketFuncMissing",
				"Kestovan Socket DLL is missing important functionalities, which can lead to unexpected behavior or "
				"crashes!\n\n"
				"Please check if the kestovan editor version is up-to-date..\nYou can download it from {0}.");

	void LogLibraryNotLoaded()
	{
		UE_LOG(LogKestovan, Warning, TEXT("Library is not loaded."));
	}

	int32 ReadRegistryString(HKEY OpenKey, const TCHAR* ValueName, FString& Value, const FString& Default)
	{
		Value = Default;
		TCHAR Buffer[RegistryValueBufferBytes / sizeof(TCHAR)];
		DWORD Size = RegistryValueBufferBytes;
		const LONG Status =
			RegQueryValueExW(OpenKey, ValueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(Buffer), &Size);
		if (Status != ERROR_SUCCESS)
		{
			return int32(Status);
		}
		// The data need not end with a null; never read past what was returned.
		const int32 Units = int32(FMath::Min<DWORD>(Size, RegistryValueBufferBytes) / sizeof(TCHAR));
		int32 Length = 0;
		while (Length < Units && Buffer[Length] != 0)
		{
			++Length;
		}
		Value = FString(Length, Buffer);
		return 0;
	}

	FString GetSocketLibraryPath()
	{
		FString Result;
		HKEY Key = nullptr;
		// A 64-bit program reads the registry's 64-bit view.
		if (RegOpenKeyW(HKEY_LOCAL_MACHINE, TEXT("Software\\kestovan\\editor"), &Key) != ERROR_SUCCESS)
		{
			return Result;
		}
		FString Location;
		if (ReadRegistryString(Key, TEXT("location"), Location, FString()) == ERROR_SUCCESS)
		{
			int32 LastSlash = INDEX_NONE;
			int32 LastBackslash = INDEX_NONE;
			Location.FindLastChar(TEXT('/'), LastSlash);
			Location.FindLastChar(TEXT('\\'), LastBackslash);
			const int32 Separator = FMath::Max(LastSlash, LastBackslash);
			const FString Folder = Separator == INDEX_NONE ? FString() : Location.Left(Separator);
			Result = Folder + SocketLibraryRelativePath;
		}
		RegCloseKey(Key);
		return Result;
	}

	void LoadSocketLibrary()
	{
		const FString Path = GetSocketLibraryPath();
		UE_LOG(LogKestovan, Log, TEXT("Library path: %s"), *Path);
		SocketLibraryHandle = Path.IsEmpty() ? nullptr : FPlatformProcess::GetDllHandle(*Path);
		if (!SocketLibraryHandle)
		{
			ShowMessage(SocketDllMissingText);
		}
		ResolveSocketFunctions();
	}

	void ResolveSocketFunctions()
	{
		if (!SocketLibraryHandle)
		{
			return;
		}
		// Every lookup runs, whatever the ones before it found. The names are qualified: a Windows header
		// that declares winsock's connect would make an unqualified one ambiguous.
		bool bAllFound = true;
#define KESTOVAN_BIND_SOCKET_FUNCTION(Name, Type) bAllFound &= BindExport(KestovanSocket::Name, TEXT(#Name));
		KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_BIND_SOCKET_FUNCTION)
#undef KESTOVAN_BIND_SOCKET_FUNCTION
		if (!bAllFound)
		{
			ShowMessage(SocketFunctionsMissingText);
		}
	}

	void ClearSocketFunctions()
	{
#define KESTOVAN_CLEAR_SOCKET_FUNCTION(Name, Type) KestovanSocket::Name = nullptr;
		KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_CLEAR_SOCKET_FUNCTION)
#undef KESTOVAN_CLEAR_SOCKET_FUNCTION
	}

	void UnloadSocketLibrary()
	{
		ClearSocketFunctions();
		if (SocketLibraryHandle)
		{
			FPlatformProcess::FreeDllHandle(SocketLibraryHandle);
		}
		SocketLibraryHandle = nullptr;
	}

	bool IsSocketLibraryLoaded()
	{
		return SocketLibraryHandle != nullptr;
	}

	void LoadSocketLibraryCommand()
	{
		LoadSocketLibrary();
	}

	void UnloadSocketLibraryCommand()
	{
		UnloadSocketLibrary();
	}

	void ForwardEmptyLists()
	{
		if (KestovanSocket::emptyLists)
		{
			KestovanSocket::emptyLists();
		}
	}

} // namespace KestovanPlugin

#undef LOCTEXT_NAMESPACE
