// The registry file's text: the Windows ".reg" export format, read as UTF-16LE after a byte-order
// mark or else as UTF-8 (a UTF-8 byte-order mark is skipped), written as UTF-8. Ill-formed UTF-8
// or UTF-16 reads as U+FFFD in place of each broken part; the character after it is kept.
#pragma once

#include "RegistryData.h"

#include <string>

namespace WindowsStandIn
{
	extern const char* const RegistryHeader;

	// The file's bytes as text.
	std::u16string DecodeRegistryText(const std::string& Bytes);

	// Reads Text (from File, named in complaints) into Out; ERROR_BADDB, with one line on standard
	// error naming the file, the line and what is wrong, when it is not a registry file.
	LSTATUS ParseRegistry(const std::string& File, const std::u16string& Text, FRegistry& Out);

	// The whole file for Registry, as UTF-8.
	std::string FormatRegistry(const FRegistry& Registry);
} // namespace WindowsStandIn
