// What the frame decoder must do with any bytes, shared by its fuzz target and by the suite that
// replays the committed corpus and every regression input through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KestovanSocketFixtures
{
	// Decodes Data frame by frame, then through the stream reader in chunks whose sizes come from
	// Data itself. Every frame must encode back to the very bytes it came from, every refusal must
	// give a reason, and the reader must hand out the same frames. Returns what went wrong, or
	// nothing.
	std::string CheckFrameDecoding(const uint8_t* Data, size_t Size);
} // namespace KestovanSocketFixtures
