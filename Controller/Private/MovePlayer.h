// The move thread: plays the presenter's moves in turn against the shared state, from a script
// checked whole beforehand (FScriptPlan) or from standard input line by line as they come. A bad
// line or a timed-out expect requests the exit with ExitFailure; `quit` with ExitSuccess; the end
// of the moves marks them done.
//
// Each line is read once. A script's check turns it into its plan: the update frames it sends, in
// blocks, and the other moves between them, so that playing it reads no text again and the text is
// never held whole. The frames are handed to the server in blocks and wait for a plug-in that
// reads slower than they come (see MaxOutgoingBytes in SharedState.h).
#pragma once

#include "SharedState.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestovan::Editor
{
	// Lines from a script file read in blocks, from a text in memory, or from standard input as
	// they come.
	class FLineSource
	{
	public:
		// Standard input.
		FLineSource() = default;
		// The lines of Text.
		explicit FLineSource(std::string Text);

		// A file of at most MaxBytes bytes; false (OutError) when it cannot be opened.
		bool OpenFile(const std::string& Path, size_t MaxBytes, std::string& OutError);

		// The next line without its end, valid until the next call. False at the end of the input,
		// when a line is too long (bOutTooLong) or when reading failed (Error()).
		bool Next(std::string_view& OutLine, bool& bOutTooLong);
		const std::string& Error() const { return ReadError; }

	private:
		bool Finish(std::string_view& Line, bool& bOutTooLong) const;
		void ReadMore();

		std::unique_ptr<std::ifstream> File;
		std::string Path;
		size_t MaxBytes = 0;
		size_t ReadBytes = 0;
		bool bFromStandardInput = true;
		std::string Buffer;
		size_t Start = 0;
		size_t Filled = 0;
		bool bEnded = false;
		std::string ReadError;
	};

	// A checked script as it is played.
	struct FScriptPlan
	{
		struct FStep
		{
			// Update frames to send, whole frames one after the other (a block of consecutive update
			// moves, the first of them from line FirstLine), or else one other move.
			std::vector<uint8_t> Frames;
			size_t FirstLine = 0;
			bool bMove = false;
			FMove Move;
		};
		std::vector<FStep> Steps;
	};

	// Reads a script to its end, checking every line, into its plan; false with the line's message
	// (`<source>:<line>: <problem>`) or the reading's.
	bool PlanScript(FLineSource& Source, const std::string& SourceName, FScriptPlan& OutPlan, std::string& OutMessage);

	// Run on the move thread until the moves end, a move fails or `quit`.
	void PlayScript(FShared& Shared, FScriptPlan Plan, const std::string& SourceName, double TimeoutSeconds);
	void PlayMoves(FShared& Shared, FLineSource Source, const std::string& SourceName, double TimeoutSeconds);
} // namespace Kestovan::Editor
