// The binding of the controller's socket library, KestovanSocket.dll.
//
// The library is found through the controller's registry entry, loaded once by the module's
// start-up and released by its shut-down. It counts as loaded exactly while SocketLibraryHandle is
// set. Its twenty exports are bound by name into the function pointers below; a pointer is null
// while the library is not loaded and when the loaded library lacks that export, and a null
// pointer is never called. Loading and unloading run on the thread that starts and stops the
// engine's modules; the pointers are plain process-wide values read from any thread.
//
// Like all of the plug-in's process-wide state and free functions, these live in the namespace
// KestovanPlugin, so that in a monolithic game they cannot meet another module's names.
#pragma once

#include "CoreMinimal.h"

// The registry's key handle, as <windows.h> declares it, without pulling that header in here.
struct HKEY__;
typedef struct HKEY__* HKEY;

namespace KestovanPlugin
{
	namespace KestovanSocket
	{
		// Callbacks handed to the library. The library calls them on a thread of its own.
		typedef void (*FConnectionCallback)();
		typedef void (*FDisconnectionCallback)();
		typedef void (*FCameraCallback)(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6,
										float V7, float V8, float V9, float V10, float V11, float V12, float V13);
		typedef void (*FModelCallback)(const char* Id, int32 Visible, float V1, float V2, float V3, float V4, float V5,
									   float V6, float V7, float V8, float V9, float V10, float V11, float V12);

		// The exports' call shapes. Texts are zero-terminated 8-bit texts, valid only during the call.
		typedef const char* (*FGetVersion)();
		typedef void (*FConnect)(const char* UpdateSection, const char* ProjectName);
		typedef void (*FDisconnect)();
		typedef void (*FSetUpdateSection)(const char* UpdateSection);
		typedef int32 (*FInitSystem)();
		typedef void (*FStartKestovan)(const char* Argument);
		typedef void (*FShowDebug)(int32 bShow);
		typedef void (*FEmptyLists)();
		typedef int32 (*FIsConnectedToKestovan)();
		typedef void (*FAddDisconnectionCallBack)(FDisconnectionCallback Callback);
		typedef void (*FAddConnectionCallBack)(FConnectionCallback Callback);
		typedef const char* (*FGetExePath)();
		typedef const char* (*FGetDllPath)();
		typedef int32 (*FSubscribeChannel)(const char* Channel);
		typedef void (*FSubscribeCameraWithID)(const char* Id, const char* Label, FCameraCallback Callback);
		typedef void (*FUnSubscribeCamera)(const char* Id);
		typedef void (*FSubscribeBoundingBox)(const char* Id, const char* Label, float POX, float POY, float POZ,
											  float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ,
											  float VZX, float VZY, float VZZ);
		typedef void (*FUnSubscribeBoundingBox)(const char* Id);
		typedef void (*FSubscribeModelWithID)(const char* Id, const char* Label, float POX, float POY, float POZ,
											  float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ,
											  float VZX, float VZY, float VZZ, FModelCallback Callback);
		typedef void (*FUnSubscribeModel)(const char* Id);

// The twenty exports with their call shapes, in the order in which they are looked up.
#define KESTOVAN_SOCKET_FUNCTIONS(X)                                                                                   \
	X(getVersion, FGetVersion)                                                                                         \
	X(connect, FConnect)                                                                                               \
	X(disconnect, FDisconnect)                                                                                         \
	X(setUpdateSection, FSetUpdateSection)                                                                             \
	X(initSystem, FInitSystem)                                                                                         \
	X(startKestovan, FStartKestovan)                                                                                   \
	X(showDebug, FShowDebug)                                                                                           \
	X(emptyLists, FEmptyLists)                                                                                         \
	X(isConnectedToKestovan, FIsConnectedToKestovan)                                                                   \
	X(addDisconnectionCallBack, FAddDisconnectionCallBack)                                                             \
	X(addConnectionCallBack, FAddConnectionCallBack)                                                                   \
	X(getExePath, FGetExePath)                                                                                         \
	X(getDllPath, FGetDllPath)                                                                                         \
	X(subscribeChannel, FSubscribeChannel)                                                                             \
	X(subscribeCameraWithID, FSubscribeCameraWithID)                                                                   \
	X(unSubscribeCamera, FUnSubscribeCamera)                                                                           \
	X(subscribeBoundingBox, FSubscribeBoundingBox)                                                                     \
	X(unSubscribeBoundingBox, FUnSubscribeBoundingBox)                                                                 \
	X(subscribeModelWithID, FSubscribeModelWithID)                                                                     \
	X(unSubscribeModel, FUnSubscribeModel)

#define KESTOVAN_DECLARE_SOCKET_FUNCTION(Name, Type) extern Type Name;
		KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_DECLARE_SOCKET_FUNCTION)
#undef KESTOVAN_DECLARE_SOCKET_FUNCTION
	} // namespace KestovanSocket

	// The platform's handle of the loaded library, or null.
	extern void* SocketLibraryHandle;

	extern const FString SocketLibraryFileName;
	// "/app/bin/x64/" followed by the file name: where the library lies below the controller's folder.
	extern const FString SocketLibraryRelativePath;

	// What the user is told when the library, or some of its functions, is missing; "{0}" stands for
	// the controller maker's download site.
	extern const FText SocketDllMissingText;
	extern const FText SocketFunctionsMissingText;

	// The library's full path from the controller's registry entry, or "" when the entry is missing or
	// unreadable.
	FString GetSocketLibraryPath();
	// Finds, loads and binds the library; tells the user when it or some of its functions is missing.
	void LoadSocketLibrary();
	void ResolveSocketFunctions();
	void UnloadSocketLibrary();

	bool IsSocketLibraryLoaded();
	void ClearSocketFunctions();
	void LoadSocketLibraryCommand();
	void UnloadSocketLibraryCommand();
	// Reads a string value of an open key into Value (Default on failure); returns the registry's
	// status code. Opens and closes nothing.
	int32 ReadRegistryString(HKEY OpenKey, const TCHAR* ValueName, FString& Value, const FString& Default);
	// Passes on to the library's emptyLists; does nothing when the library lacks it.
	void ForwardEmptyLists();

	// Logs the line every operation that needs the library writes when it is not loaded.
	void LogLibraryNotLoaded();
} // namespace KestovanPlugin
