// Lines on standard error, each written whole with one fixed prefix ("KestovanSocket: " in the
// library, "KestovanEditor: " in the controller). Safe from any thread.
#pragma once

#include <string>

namespace Kestovan::Log
{
	void SetPrefix(const char* Prefix);
	void SetDebug(bool bEnabled);
	bool IsDebug();

	// A line that is always written: connections, losses, protocol errors, misuse.
	void Info(const std::string& Line);
	// A line written only while debug lines are on.
	void Debug(const std::string& Line);
} // namespace Kestovan::Log
