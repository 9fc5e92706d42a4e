// The controller's record of what the plug-in sent: one JSON object per message (JSON Lines).
#pragma once

#include "Protocol.h"

#include <string>

namespace Kestovan::Editor
{
	// The record line of a frame the plug-in sends (no line break). Keys come in a fixed order with
	// no spaces; numbers are written in the shortest form that reads back as the same single
	// precision value, and a value that is not finite as null.
	std::string RecordLine(const FFrame& Frame);

	// A JSON string literal for UTF-8 text.
	std::string JsonString(const std::string& Text);
} // namespace Kestovan::Editor
