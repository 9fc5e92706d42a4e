// KestovanEditor: the controller program. See README.md beside this folder for its command line.

#include "Controller.h"
#include "Log.h"
#include "Platform.h"
#include "Registration.h"

#include <cstdio>
#include <string>
#include <vector>

// The whole command line is parsed before help or registration is acted on, so `--help --port 0`
// is a usage error. Help wins over --register, and both return without starting the controller.
int main(int argc, char** argv)
{
	// Set first so that command-line errors carry the prefix too.
	Kestovan::Log::SetPrefix("KestovanEditor: ");
	const std::vector<std::string> Arguments = Kestovan::Platform::ProgramArguments(argc, argv);
	Kestovan::Editor::FOptions Options;
	std::string Error;
	if (!Kestovan::Editor::ParseCommandLine(Arguments, Options, Error))
	{
		Kestovan::Log::Info(Error);
		std::fputs(Kestovan::Editor::UsageText(), stderr);
		return Kestovan::Editor::ExitUsage;
	}
	if (Options.bHelp)
	{
		std::fputs(Kestovan::Editor::UsageText(), stdout);
		return Kestovan::Editor::ExitSuccess;
	}
	if (Options.bRegister)
	{
		const std::string Program = Kestovan::Platform::ExecutablePath();
		// An empty path skips the registration and leaves Error empty, so the message below
		// supplies its own text.
		if (Program.empty() || !Kestovan::Editor::RegisterInstallation(Program, Error))
		{
			Kestovan::Log::Info("--register: " +
								(Program.empty() ? std::string("this program's path is unknown") : Error));
			return Kestovan::Editor::ExitFailure;
		}
		Kestovan::Log::Info("registered " + Program);
		return Kestovan::Editor::ExitSuccess;
	}
	return Kestovan::Editor::RunController(Options);
}
