// The controller's command line (see PROTOCOL.md, "The controller"): its options, its usage text and
// its exit codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestovan::Editor
{
	struct FOptions
	{
		std::string PluginName;
		uint16_t Port = 0;
		std::string ScriptPath; // empty: moves come from standard input
		std::string RecordPath; // empty: no record
		double TimeoutSeconds = 10.0;
		bool bRegister = false;
		bool bHelp = false;
	};

	// Exit codes of the program.
	constexpr int ExitSuccess = 0;
	constexpr int ExitFailure = 1; // a bad move, an expect that timed out, no port, an unwritable record
	constexpr int ExitUsage = 2;   // a bad command line

	// Arguments without the program name. The port defaults to KESTOVAN_PORT, then to the
	// library's default.
	bool ParseCommandLine(const std::vector<std::string>& Arguments, FOptions& OutOptions, std::string& OutError);
	const char* UsageText();
} // namespace Kestovan::Editor
