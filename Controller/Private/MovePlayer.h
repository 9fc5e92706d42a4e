// The move thread: reads the presenter's moves from a script's text or from standard input and plays
// them in turn against the shared state. A bad line or a timed-out expect requests the exit with
// ExitFailure; `quit` with ExitSuccess; the end of the moves marks them done.
#pragma once

#include "SharedState.h"

#include <cstddef>
#include <string>

namespace Kestovan::Editor
{
	// Lines from a script's whole text or, built without one, from standard input as they come.
	class FLineSource
	{
	public:
		explicit FLineSource(std::string InText) : Text(std::move(InText)), bFromFile(true) {}
		FLineSource() = default;

		// False at the end of the input (or when a line is too long: bOutTooLong).
		bool Next(std::string& OutLine, bool& bOutTooLong);

	private:
		static bool Finish(std::string& Line, bool& bOutTooLong);

		std::string Text;
		size_t Start = 0;
		bool bFromFile = false;
		bool bEnded = false;
	};

	// Checks a script's whole text; false with the line's message (`<source>:<line>: <problem>`).
	bool CheckScript(const std::string& Text, const std::string& SourceName, std::string& OutMessage);

	// Runs on the move thread until the moves end, a move fails or `quit`.
	void PlayMoves(FShared& Shared, FLineSource Source, const std::string& SourceName, double TimeoutSeconds);
} // namespace Kestovan::Editor
