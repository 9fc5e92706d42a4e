// The editor setting bThrottleCPUWhenNotForeground, which the plug-in needs off, and the texts
// that ask for it.
#pragma once

#include "CoreMinimal.h"

// A change of the setting is pending and is written back at shut-down. Cleared at start-up.
extern bool bThrottleSettingChanged;

extern const FText LessCpuMessage_UE_4_16;
extern const FText LessCpuMessage_UE_4_17;
extern const FText LessCpuTitle;

// Writes bThrottleCPUWhenNotForeground as false into the per-project editor settings and flushes
// that file, when a change is pending. The flag stays set.
void RestoreThrottleSetting();
void ClearThrottleSettingChanged();
