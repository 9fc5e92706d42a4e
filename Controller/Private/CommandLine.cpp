/*
 * Turns the argument list into an FOptions, stopping at the first argument it cannot accept.
 * Options are gathered in a local copy and handed out only on success, so after a failure the
 * caller's options are unchanged and OutError says why. The port is settled last, because the
 * environment counts only when no --port was given.
 */
#include "CommandLine.h"

#include "Platform.h"
#include "Protocol.h"

#include <cstdlib>
#include <optional>

namespace Kestovan::Editor
{
	namespace
	{
		bool ParsePort(const std::string& Text, uint16_t& Out)
		{
			char* End = nullptr;
			const long Value = std::strtol(Text.c_str(), &End, 10);
			// strtol leaves End at the first character it did not use, so "80x" fails on the x; a
			// number too large for long comes back as the type's limit and fails the range check.
			if (Text.empty() || *End != '\0' || Value < 1 || Value > 65535)
			{
				return false;
			}
			Out = uint16_t(Value);
			return true;
		}
	} // namespace

	// The default port and timeout are written out here rather than taken from DefaultPort and
	// TimeoutSeconds, so a change there needs one in this text.
	const char* UsageText()
	{
		return "usage: KestovanEditor [--plugin=NAME] [--port N] [--script FILE] [--record FILE]\n"
			   "                      [--timeout SECONDS] [--register] [--help]\n"
			   "\n"
			   "The Kestovan controller: listens on 127.0.0.1, accepts one plug-in at a time, prints each\n"
			   "message it receives as one JSON line and plays the presenter's moves.\n"
			   "\n"
			   "  --plugin=NAME      the plug-in that started the controller (shown in its log)\n"
			   "  --port N           the TCP port (default: KESTOVAN_PORT, else 47600)\n"
			   "  --script FILE      read the moves from FILE instead of standard input\n"
			   "  --record FILE      also write every message received to FILE (JSON Lines)\n"
			   "  --timeout SECONDS  how long `expect` waits (default 10)\n"
			   "  --register         write this program's path into the registry and exit\n"
			   "  --help             show this text and exit\n"
			   "\n"
			   "Moves, one per line ('#' starts a comment; missing trailing values are 0):\n"
			   "  camera ID v1 ... v13\n"
			   "  model ID VISIBLE v1 ... v12\n"
			   "  wait MILLISECONDS\n"
			   "  expect camera|model|box ID\n"
			   "  quit\n"
			   "\n"
			   "Exit codes: 0 when the plug-in said goodbye after the moves or on quit; 1 on a bad move\n"
			   "line, an expect that timed out or an error; 2 on a bad command line.\n";
	}

	bool ParseCommandLine(const std::vector<std::string>& Arguments, FOptions& OutOptions, std::string& OutError)
	{
		FOptions Options;
		bool bPortGiven = false;
		for (size_t I = 0; I < Arguments.size(); ++I)
		{
			const std::string& Argument = Arguments[I];
			auto Value = [&](std::string& Out)
			{
				if (I + 1 >= Arguments.size())
				{
					OutError = Argument + " needs a value";
					return false;
				}
				Out = Arguments[++I];
				return true;
			};
			std::string Text;
			if (Argument.rfind("--plugin=", 0) == 0)
			{
				// 9 is the length of "--plugin="; an empty name is accepted.
				Options.PluginName = Argument.substr(9);
			}
			else if (Argument == "--port")
			{
				if (!Value(Text))
				{
					return false;
				}
				if (!ParsePort(Text, Options.Port))
				{
					OutError = "--port needs a port number from 1 to 65535, not \"" + Text + "\"";
					return false;
				}
				bPortGiven = true;
			}
			else if (Argument == "--script")
			{
				if (!Value(Options.ScriptPath))
				{
					return false;
				}
			}
			else if (Argument == "--record")
			{
				if (!Value(Options.RecordPath))
				{
					return false;
				}
			}
			else if (Argument == "--timeout")
			{
				if (!Value(Text))
				{
					return false;
				}
				char* End = nullptr;
				const double Seconds = std::strtod(Text.c_str(), &End);
				// Written as !(Seconds > 0.0) so that NaN, for which > is false, is refused too;
				// infinity fails the upper bound of 86400.
				if (Text.empty() || *End != '\0' || !(Seconds > 0.0) || Seconds > 86400.0)
				{
					OutError = "--timeout needs a number of seconds above 0, not \"" + Text + "\"";
					return false;
				}
				Options.TimeoutSeconds = Seconds;
			}
			else if (Argument == "--register")
			{
				Options.bRegister = true;
			}
			else if (Argument == "--help" || Argument == "-h")
			{
				Options.bHelp = true;
			}
			else
			{
				OutError = "unknown argument \"" + Argument + "\"";
				return false;
			}
		}
		if (!bPortGiven)
		{
			// A bad KESTOVAN_PORT is an error only when it would be used: with --port it is never
			// read, and an empty one counts as unset.
			Options.Port = DefaultPort;
			if (const std::optional<std::string> Text = Platform::GetEnvironment("KESTOVAN_PORT"))
			{
				if (!Text->empty() && !ParsePort(*Text, Options.Port))
				{
					OutError = "KESTOVAN_PORT needs a port number from 1 to 65535, not \"" + *Text + "\"";
					return false;
				}
			}
		}
		OutOptions = std::move(Options);
		return true;
	}
} // namespace Kestovan::Editor
