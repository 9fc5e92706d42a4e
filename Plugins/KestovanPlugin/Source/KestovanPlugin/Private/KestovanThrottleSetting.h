// The editor setting bThrottleCPUWhenNotForeground, which the plug-in needs off, and the texts
// that ask for it. Nothing in the plug-in sets the pending flag or shows the texts; the module's
// shut-down writes the setting back when the flag is set. Game thread only.
#pragma once

#include "CoreMinimal.h"

namespace KestovanPlugin
{
	// A change of the setting is pending and is written back at shut-down. Cleared at start-up.
	extern bool bThrottleSettingChanged;

	// The background-CPU warning, worded for each engine version, and its title.
	extern const FText LessCpuMessage_UE_4_16;
	extern const FText LessCpuMessage_UE_4_17;
	extern const FText LessCpuTitle;

	// Writes bThrottleCPUWhenNotForeground as false into the per-project editor settings and flushes
	// that file, when a change is pending. The flag stays set.
	void RestoreThrottleSetting();
	void ClearThrottleSettingChanged();
} // namespace KestovanPlugin
