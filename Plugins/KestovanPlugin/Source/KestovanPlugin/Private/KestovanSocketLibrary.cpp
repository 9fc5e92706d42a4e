#include "KestovanSocketLibrary.h"

#include "KestovanPluginLog.h"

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

namespace KestovanSocket
{
	FGetVersion getVersion = nullptr;
	FConnect connect = nullptr;
	FDisconnect disconnect = nullptr;
	FSetUpdateSection setUpdateSection = nullptr;
	FInitSystem initSystem = nullptr;
	FStartKestovan startKestovan = nullptr;
	FShowDebug showDebug = nullptr;
	FEmptyLists emptyLists = nullptr;
	FIsConnectedToKestovan isConnectedToKestovan = nullptr;
	FAddDisconnectionCallBack addDisconnectionCallBack = nullptr;
	FAddConnectionCallBack addConnectionCallBack = nullptr;
	FGetExePath getExePath = nullptr;
	FGetDllPath getDllPath = nullptr;
	FSubscribeChannel subscribeChannel = nullptr;
	FSubscribeCameraWithID subscribeCameraWithID = nullptr;
	FUnSubscribeCamera unSubscribeCamera = nullptr;
	FSubscribeBoundingBox subscribeBoundingBox = nullptr;
	FUnSubscribeBoundingBox unSubscribeBoundingBox = nullptr;
	FSubscribeModelWithID subscribeModelWithID = nullptr;
	FUnSubscribeModel unSubscribeModel = nullptr;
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

	void ShowMissingLibraryMessage()
	{
		const FText Message = FText::Format(
			LOCTEXT("SocketDLLMissing", "Kestovan Socket DLL is missing!\n\nPlease check if the kestovan editor "
										"is installed.\nYou can download it from {0}."),
			FText::FromString(GetDownloadSite()));
		FMessageDialog::Open(EAppMsgType::Ok, Message);
	}

	void ShowMissingFunctionsMessage()
	{
		const FText Message = FText::Format(
			LOCTEXT(
				"KestovanSocketFuncMissing",
				"Kestovan Socket DLL is missing important functionalities, which can lead to unexpected behavior or "
				"crashes!\n\nPlease check if the kestovan editor version is up-to-date..\nYou can download it from "
				"{0}."),
			FText::FromString(GetDownloadSite()));
		FMessageDialog::Open(EAppMsgType::Ok, Message);
	}

	// Binds one export; true when the library has it.
	template <typename FunctionType> bool BindExport(FunctionType& OutFunction, const TCHAR* Name)
	{
		void* Export = FPlatformProcess::GetDllExport(SocketLibraryHandle, Name);
		OutFunction = reinterpret_cast<FunctionType>(Export);
		return Export != nullptr;
	}
} // namespace

void LogLibraryNotLoaded()
{
	UE_LOG(LogKestovan, Warning, TEXT("Library is not loaded."));
}

int32 ReadRegistryString(HKEY OpenKey, const TCHAR* ValueName, FString& Value, const FString& Default)
{
	Value = Default;
	TCHAR Buffer[RegistryValueBufferBytes / sizeof(TCHAR)];
	DWORD Size = RegistryValueBufferBytes;
	const LONG Status = RegQueryValueExW(OpenKey, ValueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(Buffer), &Size);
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
	// A second load would otherwise leave the first handle's reference behind for good.
	if (SocketLibraryHandle)
	{
		UnloadSocketLibrary();
	}
	const FString Path = GetSocketLibraryPath();
	UE_LOG(LogKestovan, Log, TEXT("Library path: %s"), *Path);
	SocketLibraryHandle = Path.IsEmpty() ? nullptr : FPlatformProcess::GetDllHandle(*Path);
	if (!SocketLibraryHandle)
	{
		ShowMissingLibraryMessage();
	}
	ResolveSocketFunctions();
}

void ResolveSocketFunctions()
{
	if (!SocketLibraryHandle)
	{
		return;
	}
	using namespace KestovanSocket;
	// Every lookup runs, whatever the ones before it found.
	bool bAllFound = true;
	bAllFound &= BindExport(getVersion, TEXT("getVersion"));
	bAllFound &= BindExport(connect, TEXT("connect"));
	bAllFound &= BindExport(disconnect, TEXT("disconnect"));
	bAllFound &= BindExport(setUpdateSection, TEXT("setUpdateSection"));
	bAllFound &= BindExport(initSystem, TEXT("initSystem"));
	bAllFound &= BindExport(startKestovan, TEXT("startKestovan"));
	bAllFound &= BindExport(showDebug, TEXT("showDebug"));
	bAllFound &= BindExport(emptyLists, TEXT("emptyLists"));
	bAllFound &= BindExport(isConnectedToKestovan, TEXT("isConnectedToKestovan"));
	bAllFound &= BindExport(addDisconnectionCallBack, TEXT("addDisconnectionCallBack"));
	bAllFound &= BindExport(addConnectionCallBack, TEXT("addConnectionCallBack"));
	bAllFound &= BindExport(getExePath, TEXT("getExePath"));
	bAllFound &= BindExport(getDllPath, TEXT("getDllPath"));
	bAllFound &= BindExport(subscribeChannel, TEXT("subscribeChannel"));
	bAllFound &= BindExport(subscribeCameraWithID, TEXT("subscribeCameraWithID"));
	bAllFound &= BindExport(unSubscribeCamera, TEXT("unSubscribeCamera"));
	bAllFound &= BindExport(subscribeBoundingBox, TEXT("subscribeBoundingBox"));
	bAllFound &= BindExport(unSubscribeBoundingBox, TEXT("unSubscribeBoundingBox"));
	bAllFound &= BindExport(subscribeModelWithID, TEXT("subscribeModelWithID"));
	bAllFound &= BindExport(unSubscribeModel, TEXT("unSubscribeModel"));
	if (!bAllFound)
	{
		ShowMissingFunctionsMessage();
	}
}

void ClearSocketFunctions()
{
	using namespace KestovanSocket;
	getVersion = nullptr;
	connect = nullptr;
	disconnect = nullptr;
	setUpdateSection = nullptr;
	initSystem = nullptr;
	startKestovan = nullptr;
	showDebug = nullptr;
	emptyLists = nullptr;
	isConnectedToKestovan = nullptr;
	addDisconnectionCallBack = nullptr;
	addConnectionCallBack = nullptr;
	getExePath = nullptr;
	getDllPath = nullptr;
	subscribeChannel = nullptr;
	subscribeCameraWithID = nullptr;
	unSubscribeCamera = nullptr;
	subscribeBoundingBox = nullptr;
	unSubscribeBoundingBox = nullptr;
	subscribeModelWithID = nullptr;
	unSubscribeModel = nullptr;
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

#undef LOCTEXT_NAMESPACE
