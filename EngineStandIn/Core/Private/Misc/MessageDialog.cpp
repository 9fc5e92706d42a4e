#include "Misc/MessageDialog.h"

#include "Containers/StringConv.h"
#include "Internationalization/Internationalization.h"
#include "Logging/LogMacros.h"
#include "Misc/App.h"
#include "CoreStandInHooks.h"

#include <atomic>
#include <cstdio>

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"
#else
#include <cerrno>
#include <unistd.h>
#endif

DEFINE_LOG_CATEGORY_STATIC(LogMessageDialog, Log, All);

namespace
{
	std::atomic<CoreStandInHooks::FMessageDialogHook> GMessageDialogHook{nullptr};

	EAppReturnType::Type GetUnattendedAnswer(EAppMsgType::Type MessageType);

#if PLATFORM_WINDOWS
	EAppReturnType::Type ShowMessageBox(EAppMsgType::Type MessageType, const FString& Text, const FString& Title)
	{
		// The types with "all" buttons have no native box; the nearest one asks the same question.
		UINT Buttons = MB_OK;
		switch (MessageType)
		{
			case EAppMsgType::YesNo:
			case EAppMsgType::YesNoYesAllNoAll:
			case EAppMsgType::YesNoYesAll:
				Buttons = MB_YESNO;
				break;
			case EAppMsgType::OkCancel:
				Buttons = MB_OKCANCEL;
				break;
			case EAppMsgType::YesNoCancel:
			case EAppMsgType::YesNoYesAllNoAllCancel:
				Buttons = MB_YESNOCANCEL;
				break;
			case EAppMsgType::CancelRetryContinue:
				Buttons = MB_CANCELTRYCONTINUE;
				break;
			case EAppMsgType::Ok:
			default:
				Buttons = MB_OK;
				break;
		}
		switch (MessageBoxW(nullptr, *Text, *Title, Buttons | MB_TASKMODAL))
		{
			case IDOK:
				return EAppReturnType::Ok;
			case IDYES:
				return EAppReturnType::Yes;
			case IDNO:
				return EAppReturnType::No;
			case IDCANCEL:
				return EAppReturnType::Cancel;
			case IDTRYAGAIN:
				return EAppReturnType::Retry;
			case IDCONTINUE:
				return EAppReturnType::Continue;
			default:
				// The box could not be shown: answer as nobody would have.
				return GetUnattendedAnswer(MessageType);
		}
	}
#else
	bool IsStandardInputATerminal()
	{
		return isatty(STDIN_FILENO) == 1;
	}

	// Shows the dialog on the terminal and waits for the end of a line (or of the input).
	EAppReturnType::Type ShowOnTerminal(EAppMsgType::Type MessageType, const FString& Text, const FString& Title)
	{
		std::fprintf(stderr, "%s\n%s\n[Press Enter to continue]\n", FTCHARToUTF8(*Title).Get(),
					 FTCHARToUTF8(*Text).Get());
		std::fflush(stderr);
		// Unbuffered, so that nothing typed after the Enter is taken from later readers.
		for (;;)
		{
			char Byte = 0;
			const ssize_t Got = read(STDIN_FILENO, &Byte, 1);
			if ((Got < 0 && errno == EINTR))
			{
				continue;
			}
			if (Got <= 0 || Byte == '\n')
			{
				break;
			}
		}
		return GetUnattendedAnswer(MessageType);
	}
#endif
} // namespace

void CoreStandInHooks::SetMessageDialogHook(FMessageDialogHook Hook)
{
	GMessageDialogHook.store(Hook);
}

namespace
{
	// The answer that an unattended dialog of this type gives: Ok for Ok, No for YesNo and
	// YesNoYesAllNoAll, Cancel for OkCancel, YesNoCancel and CancelRetryContinue, else Yes.
	EAppReturnType::Type GetUnattendedAnswer(EAppMsgType::Type MessageType)
	{
		switch (MessageType)
		{
			case EAppMsgType::Ok:
				return EAppReturnType::Ok;
			case EAppMsgType::YesNo:
			case EAppMsgType::YesNoYesAllNoAll:
				return EAppReturnType::No;
			case EAppMsgType::OkCancel:
			case EAppMsgType::YesNoCancel:
			case EAppMsgType::CancelRetryContinue:
				return EAppReturnType::Cancel;
			default:
				return EAppReturnType::Yes;
		}
	}

	// The title shown when the caller gives none.
	FText GetDefaultTitle()
	{
		return NSLOCTEXT("MessageDialog", "DefaultMessageTitle", "Message");
	}
} // namespace

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message, const FText* OptTitle)
{
	const FString Text = Message.ToString();
	const FString Title = (OptTitle ? *OptTitle : GetDefaultTitle()).ToString();
	const EAppReturnType::Type Answer = GetUnattendedAnswer(MessageType);

	const CoreStandInHooks::FMessageDialogHook Hook = GMessageDialogHook.load();
	const bool bSpied = Hook && Hook(MessageType, Text, Title, OptTitle == nullptr, Answer);
	bool bUnattended = bSpied || FApp::IsUnattended();
#if !PLATFORM_WINDOWS
	bUnattended = bUnattended || !IsStandardInputATerminal();
#endif
	if (bUnattended)
	{
		UE_LOG(LogMessageDialog, Display, TEXT("%s"), *Text);
		return Answer;
	}
#if PLATFORM_WINDOWS
	return ShowMessageBox(MessageType, Text, Title);
#else
	return ShowOnTerminal(MessageType, Text, Title);
#endif
}
