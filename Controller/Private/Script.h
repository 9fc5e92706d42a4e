// The presenter's moves, one per line, as the controller reads them from a script file or from
// standard input (see README.md).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestovan::Editor
{
	enum class EMoveKind
	{
		Camera, // camera ID v1 .. v13
		Model,	// model ID VISIBLE v1 .. v12
		Wait,	// wait MILLISECONDS
		Expect, // expect camera|model|box ID
		Quit,	// quit
	};

	enum class EExpectKind
	{
		Box,
		Camera,
		Model,
	};

	struct FMove
	{
		EMoveKind Kind = EMoveKind::Quit;
		std::string Id;
		int32_t Visible = 0;
		std::array<float, 13> Values{}; // missing trailing values stay 0
		uint32_t Milliseconds = 0;
		EExpectKind Expect = EExpectKind::Box;
	};

	// The longest line taken and the longest wait, so that no input makes the controller hang or grow.
	constexpr size_t MaxLineBytes = 65536;
	constexpr uint32_t MaxWaitMilliseconds = 3600000;

	enum class EParseResult
	{
		Move,	 // OutMove holds the line's move
		Nothing, // an empty line or a comment
		Error,	 // OutError says what is wrong with the line
	};

	// Reads one line in one pass over its words. OutMove means something only for a move.
	EParseResult ParseMove(std::string_view Line, FMove& OutMove, std::string& OutError);
} // namespace Kestovan::Editor
