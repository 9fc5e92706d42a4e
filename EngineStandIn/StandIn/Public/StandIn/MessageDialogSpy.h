// Records every message dialog opened while the spy lives, in order, from any thread. While at
// least one spy lives, dialogs stand in for a person who closes them at once: none is shown or
// waits, each is logged and answered as when unattended. Spies may nest; each records everything.
#pragma once

#include "CoreMinimal.h"
#include "Misc/MessageDialog.h"

#include <mutex>

struct FShownMessageDialog
{
	EAppMsgType::Type Type = EAppMsgType::Ok;
	FString Text;
	// The title as shown: the caller's, or the default title.
	FString Title;
	bool bDefaultTitle = true;
	EAppReturnType::Type Answer = EAppReturnType::Ok;
};

class FMessageDialogSpy
{
public:
	FMessageDialogSpy();
	~FMessageDialogSpy();
	FMessageDialogSpy(const FMessageDialogSpy&) = delete;
	FMessageDialogSpy& operator=(const FMessageDialogSpy&) = delete;

	// Runs, on the thread that opens the dialog, each time this spy records one.
	void SetOnShown(TFunction<void(const FShownMessageDialog&)> InOnShown);

	TArray<FShownMessageDialog> GetDialogs() const;
	int32 Num() const;
	void Clear();

	// Called by FMessageDialog for every dialog. True when any spy is alive.
	static bool RecordWithAll(const FShownMessageDialog& Dialog);

private:
	mutable std::mutex Mutex;
	TArray<FShownMessageDialog> Dialogs;
	TFunction<void(const FShownMessageDialog&)> OnShown;
};
