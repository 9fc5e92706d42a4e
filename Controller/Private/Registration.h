// The controller installer's step: the registry entry through which the plug-in finds the
// controller's installation.
#pragma once

#include <string>

namespace Kestovan::Editor
{
	// Writes HKLM "Software\kestovan\editor", value "location" (REG_SZ with its terminating null):
	// ProgramPath, the full path of KestovanEditor. False with OutError when the registry refuses.
	bool RegisterInstallation(const std::string& ProgramPath, std::string& OutError);
} // namespace Kestovan::Editor
