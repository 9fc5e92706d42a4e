/*
 * Converts paths through the shared codec where native paths are wide and copies the bytes
 * elsewhere, so only Windows callers can see replaced characters.
 */
#include "KestovanText/Path.h"

#include "KestovanText/Utf.h"

namespace Kestovan::Text
{
	std::filesystem::path PathFromUtf8(std::string_view Utf8)
	{
#ifdef _WIN32
		return std::filesystem::path(Utf8ToUtf16<wchar_t>(Utf8));
#else
		return std::filesystem::path(std::string(Utf8));
#endif
	}

	std::string PathToUtf8(const std::filesystem::path& Path)
	{
#ifdef _WIN32
		return Utf16ToUtf8(std::wstring_view(Path.native()));
#else
		return Path.native();
#endif
	}
} // namespace Kestovan::Text
