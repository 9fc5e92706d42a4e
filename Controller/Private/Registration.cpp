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

#include <string>

namespace Kestovan::Editor
{
	namespace
	{
		std::u16string Utf16(const std::string& Text)
		{
			std::u16string Out;
			for (size_t I = 0; I < Text.size();)
			{
				const unsigned char Lead = static_cast<unsigned char>(Text[I]);
				uint32_t Code = Lead;
				size_t Extra = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : 0;
				if (Lead >= 0x80 && Extra == 0)
				{
					Code = 0xFFFD;
				}
				else if (Extra > 0)
				{
					Code = Lead & (0x3Fu >> Extra);
					for (size_t K = 1; K <= Extra; ++K)
					{
						if (I + K >= Text.size() || (static_cast<unsigned char>(Text[I + K]) & 0xC0u) != 0x80u)
						{
							Code = 0xFFFD;
							Extra = K - 1;
							break;
						}
						Code = (Code << 6) | (static_cast<unsigned char>(Text[I + K]) & 0x3Fu);
					}
				}
				I += Extra + 1;
				if (Code >= 0x10000 && Code <= 0x10FFFF)
				{
					Code -= 0x10000;
					Out.push_back(char16_t(0xD800 + (Code >> 10)));
					Out.push_back(char16_t(0xDC00 + (Code & 0x3FF)));
				}
				else
				{
					Out.push_back(char16_t(Code > 0x10FFFF ? 0xFFFD : Code));
				}
			}
			return Out;
		}
	} // namespace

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
		const std::u16string Path = Utf16(ProgramPath);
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
