// The connection with the controller: opened once by the module's start-up, closed by the
// plug-in actor's destruction and by the module's shut-down.
//
// Open and close run on the game thread. The connection callbacks run on the socket library's
// thread; they touch only the connected flag (an atomic) and the log.
#pragma once

#include "CoreMinimal.h"
#include "HAL/ThreadSafeBool.h"

class UWorld;

namespace KestovanPlugin
{
	// Set right after connect and by the connection callback; cleared by the close and by the
	// disconnection callback. The last write wins.
	extern FThreadSafeBool bConnected;
	// The current level's path as last captured by KestovanOpen.
	extern FString LevelPath;
	// The name last sent to connect.
	extern FString ProjectName;
	extern const FString PluginSwitch;
	// The update section, the second half of the controller's start argument and connect's first text.
	extern const FString ControllerPluginName;

	// Captures the level path, starts the controller, connects and publishes the scene's box.
	void KestovanOpen();
	void OpenKestovan(FString InLevelPath);
	void CloseKestovan();

	// Handed to the library; run on its thread.
	void OnKestovanConnect();
	void OnKestovanDisconnect();

	void KestovanClose();
	void KestovanOpenCommand();
	// Waits three seconds, then opens; bound to no engine event.
	void HandlePostWorldInitialization(UWorld* World);
	bool IsKestovanConnected();
} // namespace KestovanPlugin
