#include "StandIn/Log.h"

#include "CoreStandInHooks.h"

#include <utility>
#include <vector>

namespace
{
	struct FCaptures
	{
		std::mutex Mutex;
		std::vector<FLogCapture*> Live;
	};

	FCaptures& GetCaptures()
	{
		static FCaptures* Captures = new FCaptures; // lives to the very end: static destructors still log
		return *Captures;
	}

	// Runs under the log's lock; takes the captures' lock after it, never the other way round.
	bool RecordLine(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Text, bool bGameThread)
	{
		const FLogLine Line{Category, Verbosity, Text, bGameThread};
		FCaptures& Captures = GetCaptures();
		std::lock_guard<std::mutex> Lock(Captures.Mutex);
		bool bSilenced = false;
		for (FLogCapture* Capture : Captures.Live)
		{
			Capture->Record(Line);
			bSilenced = bSilenced || Capture->IsSilencing();
		}
		return bSilenced;
	}
} // namespace

void FStandInLog::SetConsole(EConsole Console)
{
	CoreStandInHooks::SetLogConsole(Console == EConsole::StdOut ? CoreStandInHooks::ELogConsole::StdOut
									: Console == EConsole::None ? CoreStandInHooks::ELogConsole::None
																: CoreStandInHooks::ELogConsole::StdErr);
}

bool FStandInLog::SetFile(const FString& Path)
{
	return CoreStandInHooks::SetLogFile(Path);
}

FString FStandInLog::GetFile()
{
	return CoreStandInHooks::GetLogFile();
}

void FStandInLog::Flush()
{
	CoreStandInHooks::FlushLog();
}

FString FStandInLog::FormatConsoleLine(const FLogLine& Line)
{
	return CoreStandInHooks::FormatConsoleLine(Line.Category, Line.Verbosity, Line.Text);
}

FLogCapture::FLogCapture(bool bInSilence) : bSilence(bInSilence)
{
	FCaptures& Captures = GetCaptures();
	std::lock_guard<std::mutex> Lock(Captures.Mutex);
	Captures.Live.push_back(this);
	CoreStandInHooks::SetLogLineHook(&RecordLine);
}

FLogCapture::~FLogCapture()
{
	FCaptures& Captures = GetCaptures();
	std::lock_guard<std::mutex> Lock(Captures.Mutex);
	for (auto It = Captures.Live.begin(); It != Captures.Live.end(); ++It)
	{
		if (*It == this)
		{
			Captures.Live.erase(It);
			break;
		}
	}
}

void FLogCapture::Record(const FLogLine& Line)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Add(Line);
}

TArray<FLogLine> FLogCapture::GetLines() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Lines;
}

TArray<FString> FLogCapture::GetTexts(const TCHAR* Category) const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	TArray<FString> Texts;
	for (const FLogLine& Line : Lines)
	{
		if (!Category || Line.Category.Equals(Category))
		{
			Texts.Add(Line.Text);
		}
	}
	return Texts;
}

bool FLogCapture::Contains(const TCHAR* Text) const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Lines.ContainsByPredicate([Text](const FLogLine& Line) { return Line.Text.Equals(Text); });
}

TArray<FLogLine> FLogCapture::TakeLines()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	TArray<FLogLine> Taken = std::move(Lines);
	Lines.Reset();
	return Taken;
}

void FLogCapture::Clear()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Reset();
}
