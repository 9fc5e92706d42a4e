#include "KestovanPlugin.h"

#include "KestovanConnection.h"
#include "KestovanPluginLog.h"
#include "KestovanSocketLibrary.h"
#include "KestovanThrottleSetting.h"
#include "KestovanUpdates.h"

#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogKestovan);

void FKestovanPluginModule::StartupModule()
{
	using namespace KestovanPlugin;
	BeginAcceptingUpdates();
	LoadSocketLibrary();
	if (IsSocketLibraryLoaded())
	{
		bThrottleSettingChanged = false;
		KestovanOpen();
	}
}

void FKestovanPluginModule::ShutdownModule()
{
	using namespace KestovanPlugin;
	// Normally done at the engine's exit already, before the objects were destroyed.
	StopAcceptingUpdates();
	// Without the library nothing was opened, and nothing is written back either.
	if (!IsSocketLibraryLoaded())
	{
		return;
	}
	KestovanClose();
	UnloadSocketLibrary();
	RestoreThrottleSetting();
}

IMPLEMENT_MODULE(FKestovanPluginModule, KestovanPlugin)
