#include "KestovanPlugin.h"

#include "KestovanConnection.h"
#include "KestovanPluginLog.h"
#include "KestovanPluginSettings.h"
#include "KestovanSocketLibrary.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"

#define LOCTEXT_NAMESPACE "KestovanPlugin"

DEFINE_LOG_CATEGORY(LogKestovan);

bool bThrottleSettingChanged = false;

// The background-CPU warning, worded for each engine version. Nothing in the plug-in shows them.
const FText LessCpuMessage_UE_4_16 = LOCTEXT(
	"ksvo_less_cpu_msg_UE_4_16",
	"kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine to automatically "
	"apply this change.\n\nOr uncheck 'Use Less CPU when in Background' at:\n Edit -> Editor Preferences -> General "
	"-> Miscellaneous -> Performance");
const FText LessCpuMessage_UE_4_17 = LOCTEXT(
	"ksvo_less_cpu_msg_UE_4_17",
	"kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine to automatically "
	"apply this change.\n\nOr uncheck 'Use Less CPU when in Background' at:\n Edit -> Editor Preferences -> General "
	"-> Performance");
const FText LessCpuTitle = LOCTEXT("ksvo_less_cpu_title", "Warning: Disable 'Use Less CPU when in Background'");

void FKestovanPluginModule::StartupModule()
{
	LoadSocketLibrary();
	if (IsSocketLibraryLoaded())
	{
		bThrottleSettingChanged = false;
		KestovanOpen();
	}
}

void FKestovanPluginModule::ShutdownModule()
{
	// Without the library nothing was opened, and nothing is written back either.
	if (!IsSocketLibraryLoaded())
	{
		return;
	}
	KestovanClose();
	UnloadSocketLibrary();
	RestoreThrottleSetting();
}

void RestoreThrottleSetting()
{
	if (!bThrottleSettingChanged)
	{
		return;
	}
	if (GConfig)
	{
		GConfig->SetBool(TEXT("/Script/UnrealEd.EditorPerProjectUserSettings"), TEXT("bThrottleCPUWhenNotForeground"),
						 false, GEditorPerProjectIni);
		GConfig->Flush(false, GEditorPerProjectIni);
	}
}

void ClearThrottleSettingChanged()
{
	bThrottleSettingChanged = false;
}

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FKestovanPluginModule, KestovanPlugin)
