// The stand-in's log, for the host and the tests: where lines go, and captures that record them.
//
// Console lines read as the engine's ("LogKestovan: text", "LogKestovan: Warning: text"); log-file
// lines add the engine's time stamp and frame ("[2026.12.31-08.39.46:123][  0]LogKestovan: text").
// Everything here may be used from any thread.
#pragma once

#include "CoreMinimal.h"

#include <mutex>

struct FLogLine
{
	FString Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Text;
	// Whether the game thread wrote it.
	bool bGameThread = true;

	bool operator==(const FLogLine& Other) const
	{
		return Category.Equals(Other.Category) && Verbosity == Other.Verbosity && Text.Equals(Other.Text);
	}
};

class FStandInLog
{
public:
	enum class EConsole
	{
		StdErr,
		StdOut,
		None
	};

	static void SetConsole(EConsole Console);
	// Opens (truncating) the log file; an empty path closes it. False when it cannot be opened.
	static bool SetFile(const FString& Path);
	static FString GetFile();
	static void Flush();

	static FString FormatConsoleLine(const FLogLine& Line);
};

// Records every line logged while it lives, in order. With bSilence the lines are not written to
// the console meanwhile (the log file still gets them), so a test can expect output without
// printing it.
class FLogCapture
{
public:
	explicit FLogCapture(bool bSilence = true);
	~FLogCapture();
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	TArray<FLogLine> GetLines() const;
	// The texts only, optionally of one category.
	TArray<FString> GetTexts(const TCHAR* Category = nullptr) const;
	bool Contains(const TCHAR* Text) const;
	// The lines recorded so far, which the capture then forgets: a watcher that polls reads each line
	// once and the capture does not grow.
	TArray<FLogLine> TakeLines();
	void Clear();

	// Called by the log for every line.
	void Record(const FLogLine& Line);
	bool IsSilencing() const { return bSilence; }

private:
	bool bSilence;
	mutable std::mutex Mutex;
	TArray<FLogLine> Lines;
};
