#include "Logging/LogMacros.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "StandIn/Log.h"

#include "KestovanText/Path.h"
#include "KestovanText/Utf.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);

namespace
{
	struct FLogState
	{
		std::recursive_mutex Mutex;
		FStandInLog::EConsole Console = FStandInLog::EConsole::StdErr;
		FILE* File = nullptr;
		FString FilePath;
		std::vector<FLogCapture*> Captures;
		std::vector<FLogCategoryBase*> Categories;
	};

	FLogState& GetState()
	{
		static FLogState* State = new FLogState; // lives to the very end: static destructors still log
		return *State;
	}

	std::string TimeStamp()
	{
		const auto Now = std::chrono::system_clock::now();
		const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
		const int32 Millis =
			int32(std::chrono::duration_cast<std::chrono::milliseconds>(Now.time_since_epoch()).count() % 1000);
		std::tm Local{};
#if PLATFORM_WINDOWS
		localtime_s(&Local, &Seconds);
#else
		localtime_r(&Seconds, &Local);
#endif
		char Buffer[64];
		std::snprintf(Buffer, sizeof(Buffer), "[%04d.%02d.%02d-%02d.%02d.%02d:%03d][%3d]", Local.tm_year + 1900,
					  Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min, Local.tm_sec, Millis,
					  int32(GFrameCounter % 1000));
		return Buffer;
	}
} // namespace

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
		case ELogVerbosity::NoLogging:
			return TEXT("NoLogging");
		case ELogVerbosity::Fatal:
			return TEXT("Fatal");
		case ELogVerbosity::Error:
			return TEXT("Error");
		case ELogVerbosity::Warning:
			return TEXT("Warning");
		case ELogVerbosity::Display:
			return TEXT("Display");
		case ELogVerbosity::Log:
			return TEXT("Log");
		case ELogVerbosity::Verbose:
			return TEXT("Verbose");
		case ELogVerbosity::VeryVerbose:
			return TEXT("VeryVerbose");
		default:
			return TEXT("UknownVerbosity");
	}
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
								   ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity),
	  CategoryFName(CategoryName)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	State.Categories.push_back(this);
}

FLogCategoryBase::~FLogCategoryBase()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	for (auto It = State.Categories.begin(); It != State.Categories.end(); ++It)
	{
		if (*It == this)
		{
			State.Categories.erase(It);
			break;
		}
	}
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	const ELogVerbosity::Type Masked = ELogVerbosity::Type(NewVerbosity & ELogVerbosity::VerbosityMask);
	Verbosity = Masked > CompileTimeVerbosity ? CompileTimeVerbosity : Masked;
	(void)DefaultVerbosity;
}

void FMsg::LogText(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity,
				   const TCHAR* Text)
{
	(void)File;
	(void)Line;
	const FLogLine LogLine{Category.ToString(), ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask),
						   FString(Text), IsInGameThread()};
	const std::string ConsoleText = StandInToUtf8(FStandInLog::FormatConsoleLine(LogLine));

	FLogState& State = GetState();
	{
		std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
		bool bSilenced = false;
		for (FLogCapture* Capture : State.Captures)
		{
			Capture->Record(LogLine);
			bSilenced = bSilenced || Capture->IsSilencing();
		}
		if (!bSilenced && State.Console != FStandInLog::EConsole::None)
		{
			FILE* Stream = State.Console == FStandInLog::EConsole::StdOut ? stdout : stderr;
			std::fprintf(Stream, "%s\n", ConsoleText.c_str());
			std::fflush(Stream);
		}
		if (State.File)
		{
			std::fprintf(State.File, "%s%s\n", TimeStamp().c_str(), ConsoleText.c_str());
			std::fflush(State.File);
		}
	}
	if (LogLine.Verbosity == ELogVerbosity::Fatal)
	{
		std::fprintf(stderr, "Fatal error: %s\n", ConsoleText.c_str());
		std::fflush(stderr);
		std::abort();
	}
}

void FStandInLog::SetConsole(EConsole Console)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	State.Console = Console;
}

bool FStandInLog::SetFile(const FString& Path)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	if (State.File)
	{
		std::fclose(State.File);
		State.File = nullptr;
	}
	State.FilePath = FString();
	if (Path.IsEmpty())
	{
		return true;
	}
	const std::filesystem::path File =
		Kestovan::Text::PathFromUtf8(Kestovan::Text::Utf16ToUtf8(*Path, size_t(Path.Len())));
#if PLATFORM_WINDOWS
	State.File = _wfopen(File.c_str(), L"w");
#else
	State.File = std::fopen(File.c_str(), "w");
#endif
	if (State.File)
	{
		State.FilePath = Path;
	}
	return State.File != nullptr;
}

FString FStandInLog::GetFile()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	return State.FilePath;
}

void FStandInLog::Flush()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	if (State.File)
	{
		std::fflush(State.File);
	}
}

FString FStandInLog::FormatConsoleLine(const FLogLine& Line)
{
	if (Line.Verbosity == ELogVerbosity::Log)
	{
		return Line.Category + TEXT(": ") + Line.Text;
	}
	return Line.Category + TEXT(": ") + ToString(Line.Verbosity) + TEXT(": ") + Line.Text;
}

FLogCapture::FLogCapture(bool bInSilence) : bSilence(bInSilence)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	State.Captures.push_back(this);
}

FLogCapture::~FLogCapture()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	for (auto It = State.Captures.begin(); It != State.Captures.end(); ++It)
	{
		if (*It == this)
		{
			State.Captures.erase(It);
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

void FLogCapture::Clear()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Lines.Reset();
}
