#include "Misc/CommandLine.h"

#include "Logging/LogCommands.h"

#include "Misc/App.h"
#include "Misc/Parse.h"

#include <mutex>
#include <string>

namespace
{
	struct FCommandLineState
	{
		std::mutex Mutex;
		std::basic_string<TCHAR> Text;
		bool bInitialized = false;
	};

	FCommandLineState& GetState()
	{
		static FCommandLineState State;
		return State;
	}
} // namespace

const TCHAR* FCommandLine::Get()
{
	FCommandLineState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	return State.Text.c_str();
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& State = GetState();
	// Copied first: the new text may be the old one, as given by Get.
	std::basic_string<TCHAR> NewText = NewCommandLine ? NewCommandLine : TEXT("");
	const std::basic_string<TCHAR> Text = NewText;
	{
		std::lock_guard<std::mutex> Lock(State.Mutex);
		State.Text = std::move(NewText);
		State.bInitialized = true;
	}
	FApp::SetUnattended(FParse::Param(Text.c_str(), TEXT("unattended")));
	// The categories made so far take -LogCmds now; those made later, as they are made.
	LogCommands::ApplyToAll(Text.c_str());
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	FCommandLineState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	if (AppendString)
	{
		State.Text += AppendString;
	}
}

bool FCommandLine::IsInitialized()
{
	FCommandLineState& State = GetState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	return State.bInitialized;
}
