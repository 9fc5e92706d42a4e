#include "KestovanPlugin.h"

#include "KestovanConnection.h"
#include "KestovanPluginLog.h"
#include "KestovanSocketLibrary.h"
#include "KestovanThrottleSetting.h"
#include "KestovanUpdates.h"

#include "Modules/ModuleManager.h"
#include "UObject/NameTypes.h"

DEFINE_LOG_CATEGORY(LogKestovan);

// The engine name of the plug-in's actor class, entered into the name table during static
// initialisation, as a UE 4.17 module makes it beside its classes' registration. Nothing reads it.
static const FName KestovanPluginActorName(TEXT("KestovanPluginActor"));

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
