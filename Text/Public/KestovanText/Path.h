// The one conversion between UTF-8 paths and the platform's paths (plain C++17, any thread).
//
// On Windows a path is UTF-16 (the wide API); an ill-formed UTF-8 path, or a wide one with an
// unpaired surrogate, is converted with U+FFFD in place of each broken part, as the Windows API
// does itself. Elsewhere a path is bytes and passes through unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kestovan::Text
{
	std::filesystem::path PathFromUtf8(std::string_view Utf8);

	std::string PathToUtf8(const std::filesystem::path& Path);
} // namespace Kestovan::Text
