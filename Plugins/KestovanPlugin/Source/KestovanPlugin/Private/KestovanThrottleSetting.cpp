/*
 * Keeps a process-wide flag and, when it is set, writes one editor preference through the engine's
 * config cache to the per-project ini file.
 */
#include "KestovanThrottleSetting.h"

#include "KestovanProcessState.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"

#define LOCTEXT_NAMESPACE "KestovanPlugin"

namespace KestovanPlugin
{
	// Constant-initialised, so it is already false before any constructor at namespace scope runs.
	bool bThrottleSettingChanged = false;

	namespace
	{
		const FProcessStateUnit ThrottleSettingState(&ClearThrottleSettingChanged);
	} // namespace

	const FText LessCpuMessage_UE_4_16 =
		LOCTEXT("ksvo_less_cpu_msg_UE_4_16",
				"kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine to "
				"automatically apply this change.\n\nOr uncheck 'Use Less CPU when in Background' at:\n Edit -> Editor "
				"Preferences -> General -> Miscellaneous -> Performance");
	// Differs from the 4.16 text only in the menu path, which has no Miscellaneous step; two
	// different source texts need two keys within one namespace.
	const FText LessCpuMessage_UE_4_17 =
		LOCTEXT("ksvo_less_cpu_msg_UE_4_17",
				"kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine to "
				"automatically apply this change.\n\nOr uncheck 'Use Less CPU when in Background' at:\n Edit -> Editor "
				"Preferences -> General -> Performance");
	const FText LessCpuTitle = LOCTEXT("ksvo_less_cpu_title", "Warning: Disable 'Use Less CPU when in Background'");

	void RestoreThrottleSetting()
	{
		// With no change pending, the user's own choice in the ini stays untouched.
		if (!bThrottleSettingChanged)
		{
			return;
		}
		// GConfig is null before the engine sets up its config and after it tears it down.
		if (GConfig)
		{
			GConfig->SetBool(TEXT("/Script/UnrealEd.EditorPerProjectUserSettings"),
							 TEXT("bThrottleCPUWhenNotForeground"), false, GEditorPerProjectIni);
			// SetBool changes only the cached copy, so the flush is what reaches the disk; false
			// keeps the file cached instead of having it read again.
			GConfig->Flush(false, GEditorPerProjectIni);
		}
	}

	void ClearThrottleSettingChanged()
	{
		bThrottleSettingChanged = false;
	}
} // namespace KestovanPlugin

#undef LOCTEXT_NAMESPACE
