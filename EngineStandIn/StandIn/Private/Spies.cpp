// The message-dialog and export-lookup spies: each installs its hook in Core when the first spy is
// made, and the hook records into every spy alive.
#include "StandIn/DllExportSpy.h"
#include "StandIn/MessageDialogSpy.h"

#include "CoreStandInHooks.h"

#include <vector>

namespace
{
	struct FDialogSpies
	{
		std::mutex Mutex;
		std::vector<FMessageDialogSpy*> Live;
	};

	FDialogSpies& GetDialogSpies()
	{
		static FDialogSpies* Spies = new FDialogSpies; // outlives static destructors that may still open dialogs
		return *Spies;
	}

	bool RecordDialog(EAppMsgType::Type Type, const FString& Text, const FString& Title, bool bDefaultTitle,
					  EAppReturnType::Type Answer)
	{
		FShownMessageDialog Dialog;
		Dialog.Type = Type;
		Dialog.Text = Text;
		Dialog.Title = Title;
		Dialog.bDefaultTitle = bDefaultTitle;
		Dialog.Answer = Answer;
		return FMessageDialogSpy::RecordWithAll(Dialog);
	}

	struct FExportSpies
	{
		std::mutex Mutex;
		TArray<FDllExportSpy*> Live;
	};

	FExportSpies& GetExportSpies()
	{
		static FExportSpies* Spies = new FExportSpies;
		return *Spies;
	}
} // namespace

FMessageDialogSpy::FMessageDialogSpy()
{
	FDialogSpies& Spies = GetDialogSpies();
	std::lock_guard<std::mutex> Lock(Spies.Mutex);
	Spies.Live.push_back(this);
	CoreStandInHooks::SetMessageDialogHook(&RecordDialog);
}

FMessageDialogSpy::~FMessageDialogSpy()
{
	FDialogSpies& Spies = GetDialogSpies();
	std::lock_guard<std::mutex> Lock(Spies.Mutex);
	for (auto It = Spies.Live.begin(); It != Spies.Live.end(); ++It)
	{
		if (*It == this)
		{
			Spies.Live.erase(It);
			break;
		}
	}
}

TArray<FShownMessageDialog> FMessageDialogSpy::GetDialogs() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Dialogs;
}

int32 FMessageDialogSpy::Num() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Dialogs.Num();
}

void FMessageDialogSpy::Clear()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Dialogs.Reset();
}

void FMessageDialogSpy::SetOnShown(TFunction<void(const FShownMessageDialog&)> InOnShown)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	OnShown = std::move(InOnShown);
}

bool FMessageDialogSpy::RecordWithAll(const FShownMessageDialog& Dialog)
{
	TArray<TFunction<void(const FShownMessageDialog&)>> Hooks;
	bool bAny = false;
	{
		FDialogSpies& Spies = GetDialogSpies();
		std::lock_guard<std::mutex> Lock(Spies.Mutex);
		for (FMessageDialogSpy* Spy : Spies.Live)
		{
			std::lock_guard<std::mutex> SpyLock(Spy->Mutex);
			Spy->Dialogs.Add(Dialog);
			if (Spy->OnShown)
			{
				Hooks.Add(Spy->OnShown);
			}
		}
		bAny = !Spies.Live.empty();
	}
	// Outside the locks, so that a hook may look at the spies.
	for (const TFunction<void(const FShownMessageDialog&)>& Hook : Hooks)
	{
		Hook(Dialog);
	}
	return bAny;
}

FDllExportSpy::FDllExportSpy()
{
	FExportSpies& Spies = GetExportSpies();
	std::lock_guard<std::mutex> Lock(Spies.Mutex);
	Spies.Live.Add(this);
	CoreStandInHooks::SetDllExportHook(&FDllExportSpy::RecordWithAll);
}

FDllExportSpy::~FDllExportSpy()
{
	FExportSpies& Spies = GetExportSpies();
	std::lock_guard<std::mutex> Lock(Spies.Mutex);
	Spies.Live.Remove(this);
}

TArray<FString> FDllExportSpy::GetNames() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Names;
}

int32 FDllExportSpy::Num() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Names.Num();
}

void FDllExportSpy::RecordWithAll(const TCHAR* Name)
{
	FExportSpies& Spies = GetExportSpies();
	std::lock_guard<std::mutex> Lock(Spies.Mutex);
	for (FDllExportSpy* Spy : Spies.Live)
	{
		std::lock_guard<std::mutex> SpyLock(Spy->Mutex);
		Spy->Names.Add(FString(Name ? Name : TEXT("")));
	}
}
