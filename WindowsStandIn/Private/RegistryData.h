// The registry stand-in's data: keys by full path, each with its values, as read from and written
// to the registry file. Names compare without regard to ASCII letter case, as on Windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace WindowsStandIn
{
	struct FRegValue
	{
		std::u16string Name;
		DWORD Type = REG_NONE;
		std::vector<BYTE> Data;
	};

	struct FRegKey
	{
		std::u16string Path; // "HKEY_LOCAL_MACHINE\Software\kestovan"
		std::vector<FRegValue> Values;
	};

	struct FRegistry
	{
		std::vector<FRegKey> Keys;
	};

	bool EqualsNoCase(const std::u16string& A, const std::u16string& B);

	// Whether Path is a key below Prefix (not Prefix itself).
	bool StartsWithKeyNoCase(const std::u16string& Path, const std::u16string& Prefix);

	// Normalises "root\a\\b\" to "ROOT\a\b" with the root's full name; empty when the root is unknown.
	std::u16string NormalisePath(const std::u16string& Path);

	FRegKey* FindKey(FRegistry& Registry, const std::u16string& Path);
	const FRegKey* FindKey(const FRegistry& Registry, const std::u16string& Path);

	// A key exists when it, or any key below it, is kept; a root always exists.
	bool KeyExists(const FRegistry& Registry, const std::u16string& Path);

	// Puts Value into Key, in place of one with the same name.
	void SetValue(FRegKey& Key, FRegValue Value);
} // namespace WindowsStandIn
