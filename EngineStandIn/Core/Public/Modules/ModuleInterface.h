// The interface every engine module implements. The defaults are the engine's: no work at start-up
// or shut-down, dynamic reloading and automatic shut-down supported, not a game module.
#pragma once

#include "CoreTypes.h"

class IModuleInterface
{
public:
	virtual ~IModuleInterface() {}

	// Runs on the game thread right after the module object is made.
	virtual void StartupModule() {}
	virtual void PreUnloadCallback() {}
	virtual void PostLoadCallback() {}
	// Runs on the game thread when the engine unloads the module, at the latest at exit.
	virtual void ShutdownModule() {}
	virtual bool SupportsDynamicReloading() { return true; }
	// False keeps the module loaded, without ShutdownModule, when the engine shuts its modules down.
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
