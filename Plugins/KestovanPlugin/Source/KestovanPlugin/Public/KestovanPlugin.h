// The module that ties the plug-in to the engine's life: its start-up loads the controller's
// socket library and opens the connection; its shut-down closes the connection, releases the
// library and writes back a pending change of the editor's background-CPU setting. Both run on
// the thread on which the engine starts and stops its modules.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FKestovanPluginModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
