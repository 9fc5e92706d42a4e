/*
 * Drives the socket library through opening and closing the controller connection. An open
 * captures the level path, starts the controller, hooks the callbacks, connects and then publishes
 * the scene's box. The connected flag ties the parts together: it turns away a repeated open or
 * close, and the library's callbacks write it too. Each library function is tested before its
 * call, so an absent one skips only its own step.
 */
#include "KestovanConnection.h"

#include "KestovanBoundingBox.h"
#include "KestovanPluginLog.h"
#include "KestovanProcessState.h"
#include "KestovanSocketLibrary.h"
#include "KestovanWorld.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

namespace KestovanPlugin
{
	FThreadSafeBool bConnected(false);
	FString LevelPath;
	FString ProjectName;
	const FString PluginSwitch(TEXT("--plugin="));
	const FString ControllerPluginName(TEXT("UNREAL"));

	namespace
	{
		// Closed, with nothing captured or sent.
		void ResetConnectionState()
		{
			bConnected = false;
			LevelPath.Empty();
			ProjectName.Empty();
		}
		const FProcessStateUnit ConnectionState(&ResetConnectionState);
	} // namespace

	void KestovanOpen()
	{
		UE_LOG(LogKestovan, Log, TEXT("KestovanOpen"));
		UWorld* World = GetCurrentWorld();
		// Without a world or level the path keeps its former value, which is empty after a reset
		// and leads to the project file's name below.
		if (World && World->GetCurrentLevel())
		{
			LevelPath = World->GetCurrentLevel()->GetPathName();
		}
		OpenKestovan(LevelPath);
		// Reached also when OpenKestovan returns early, so opening again while connected publishes
		// the box afresh.
		SendEntireBoundingBox();
	}

	void OpenKestovan(FString InLevelPath)
	{
		// Gives "--plugin=UNREAL".
		const FString StartArgument = PluginSwitch + ControllerPluginName;
		UE_LOG(LogKestovan, Log, TEXT("Open Kestovan: %s"), *StartArgument);
		if (!IsSocketLibraryLoaded())
		{
			LogLibraryNotLoaded();
			return;
		}
		if (bConnected)
		{
			UE_LOG(LogKestovan, Log, TEXT("Connection to Kestovan is already established."));
			return;
		}

		// Each 7-bit text lives to the end of the call it is passed to. The library's functions are
		// qualified: winsock's connect, declared by a full <windows.h>, would make connect ambiguous.
		if (KestovanSocket::setUpdateSection)
		{
			KestovanSocket::setUpdateSection(TCHAR_TO_ANSI(*ControllerPluginName));
		}
		if (KestovanSocket::startKestovan)
		{
			KestovanSocket::startKestovan(TCHAR_TO_ANSI(*StartArgument));
		}
		UE_LOG(LogKestovan, Log, TEXT("Kestovan is running. Connecting Kestovan..."));
		// Both callbacks are handed over before connect, so that an event raised while connecting
		// already finds them.
		if (KestovanSocket::addDisconnectionCallBack)
		{
			KestovanSocket::addDisconnectionCallBack(&OnKestovanDisconnect);
		}
		if (KestovanSocket::addConnectionCallBack)
		{
			KestovanSocket::addConnectionCallBack(&OnKestovanConnect);
		}

		// A level path such as "/Game/Maps/Arena.Arena:PersistentLevel" is used as it stands; an
		// empty one is replaced by the absolute path of the project file.
		ProjectName =
			!InLevelPath.IsEmpty() ? InLevelPath : FPaths::ConvertRelativePathToFull(FPaths::GetProjectFilePath());
		UE_LOG(LogKestovan, Log, TEXT("Kestovan project name: %s"), *ProjectName);
		if (KestovanSocket::connect)
		{
			KestovanSocket::connect(TCHAR_TO_ANSI(*ControllerPluginName), TCHAR_TO_ANSI(*ProjectName));
		}
		// The library's result is not awaited: the connection counts as open from here on.
		bConnected = true;
		UE_LOG(LogKestovan, Log, TEXT("Kestovan is connected."));
	}

	void CloseKestovan()
	{
		UE_LOG(LogKestovan, Log, TEXT("Closing Kestovan..."));
		if (!IsSocketLibraryLoaded())
		{
			LogLibraryNotLoaded();
			return;
		}
		// Of two closes in a row, such as the actor's and then the module's, the second ends here
		// without a disconnect or the pause.
		if (!bConnected)
		{
			return;
		}
		UE_LOG(LogKestovan, Log, TEXT("Disconnecting Kestovan..."));
		if (KestovanSocket::disconnect)
		{
			KestovanSocket::disconnect();
		}
		// Blocks the calling thread for half a second; meanwhile the flag still reads connected
		// unless the disconnection callback clears it.
		FPlatformProcess::Sleep(0.5f);
		bConnected = false;
		UE_LOG(LogKestovan, Log, TEXT("Kestovan is disconnected and closed."));
	}

	void OnKestovanConnect()
	{
		bConnected = true;
		UE_LOG(LogKestovan, Log, TEXT("Kestovan event: OnConnect"));
	}

	void OnKestovanDisconnect()
	{
		bConnected = false;
		UE_LOG(LogKestovan, Log, TEXT("Kestovan event: OnDisconnect"));
	}

	void KestovanClose()
	{
		UE_LOG(LogKestovan, Log, TEXT("KestovanClose"));
		CloseKestovan();
	}

	void KestovanOpenCommand()
	{
		KestovanOpen();
	}

	void HandlePostWorldInitialization(UWorld* World)
	{
		(void)World;
		UE_LOG(LogKestovan, Log, TEXT("OnPostWorldInitialization fired -> starting kestovan"));
		FPlatformProcess::Sleep(3.0f);
		KestovanOpen();
	}

	// True tells that connect was called or the callback reported a connection, not that the
	// controller has answered.
	bool IsKestovanConnected()
	{
		return bConnected;
	}
} // namespace KestovanPlugin
