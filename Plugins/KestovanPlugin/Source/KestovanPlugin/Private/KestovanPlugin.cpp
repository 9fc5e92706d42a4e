#include "KestovanPlugin.h"

#include "KestovanConnection.h"
#include "KestovanPluginLog.h"
#include "KestovanSocketLibrary.h"
#include "KestovanThrottleSetting.h"

#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogKestovan);

void FKestovanPluginModule::StartupModule()
{
	using namespace KestovanPlugin;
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
