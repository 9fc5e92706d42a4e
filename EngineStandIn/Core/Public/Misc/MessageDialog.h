// FMessageDialog: the engine's modal message box.
//
// Open blocks the calling thread until the dialog is closed. On Windows it is a real message box
// (MessageBoxW, task-modal, with the engine's default title "Message" when none is given).
// Elsewhere the title and text go to standard error and the dialog waits for Enter on standard
// input; the answer is then the same as unattended (this terminal form asks no question).
//
// Unattended (FApp::IsUnattended(), the -unattended switch) no dialog is shown: the text is logged
// and Open returns at once with the engine's unattended answer for the type (Ok for Ok, No for
// YesNo and YesNoYesAllNoAll, Cancel for OkCancel, YesNoCancel and CancelRetryContinue, else Yes). Off Windows the same
// happens when standard input is not a terminal, as in CI, pipes and test runners, since nobody could press Enter
// there. While a FMessageDialogSpy lives (StandIn/MessageDialogSpy.h) every dialog is recorded and none waits for a
// person.
#pragma once

#include "CoreTypes.h"
#include "Internationalization/Text.h"

namespace EAppMsgType
{
	enum Type
	{
		Ok,
		YesNo,
		OkCancel,
		YesNoCancel,
		CancelRetryContinue,
		YesNoYesAllNoAll,
		YesNoYesAllNoAllCancel,
		YesNoYesAll,
	};
}

namespace EAppReturnType
{
	enum Type
	{
		No,
		Yes,
		YesAll,
		NoAll,
		Cancel,
		Ok,
		Retry,
		Continue,
	};
}

class CORE_API FMessageDialog
{
public:
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message,
									 const FText* OptTitle = nullptr);
};
