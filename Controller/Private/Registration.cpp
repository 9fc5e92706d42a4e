// One source for both platforms: on Windows <windows.h> is the system's and WCHAR is wchar_t;
// elsewhere it is the registry stand-in's and WCHAR is char16_t. Both are 16-bit UTF-16 units.
#include "Registration.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define KESTOVAN_WIDE(Text) L##Text
#else
#define KESTOVAN_WIDE(Text) u##Text
#endif
#include <windows.h>

#include "KestovanText/Utf.h"

#include <string>

namespace Kestovan::Editor
{
	bool RegisterInstallation(const std::string& ProgramPath, std::string& OutError)
	{
		HKEY Key = nullptr;
		DWORD Disposition = 0;
		LSTATUS Status =
			RegCreateKeyExW(HKEY_LOCAL_MACHINE, KESTOVAN_WIDE("Software\\kestovan\\editor"), 0, nullptr,
							REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &Key, &Disposition);
		if (Status != ERROR_SUCCESS)
		{
			OutError = "cannot create the registry key (status " + std::to_string(Status) + ")";
			return false;
		}
		const std::basic_string<WCHAR> Path = Text::Utf8ToUtf16<WCHAR>(ProgramPath);
		// The stored data ends with its terminating null unit.
		Status = RegSetValueExW(Key, KESTOVAN_WIDE("location"), 0, REG_SZ, reinterpret_cast<const BYTE*>(Path.c_str()),
								DWORD((Path.size() + 1) * sizeof(char16_t)));
		RegCloseKey(Key);
		if (Status != ERROR_SUCCESS)
		{
			OutError = "cannot write the registry value (status " + std::to_string(Status) + ")";
			return false;
		}
		return true;
	}
} // namespace Kestovan::Editor
