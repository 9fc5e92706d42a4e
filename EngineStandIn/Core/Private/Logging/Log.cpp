/*
 * Keeps the list of log categories, sets their verbosity from the command line and writes log
 * lines to the console and an optional file. Categories add themselves to the shared FLogState on
 * construction and leave it on destruction; its mutex guards the list, the console choice and the
 * file. A line enters at FMsg::LogText, is formatted once, passes the line hook, then goes to
 * console and file. Command-line verbosity comes through LogCommands, run for one category as it
 * is made or for all when the command line is set.
 */
#include "Logging/LogMacros.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "CoreStandInHooks.h"
#include "LogCommands.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include "KestovanText/Path.h"
#include "KestovanText/Utf.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);

namespace
{
	struct FLogState
	{
		// Recursive, so that a line hook called under the lock may itself log on the same thread.
		std::recursive_mutex Mutex;
		CoreStandInHooks::ELogConsole Console = CoreStandInHooks::ELogConsole::StdErr;
		FILE* File = nullptr;
		FString FilePath;
		// Not owned: a category takes itself out in its destructor.
		std::vector<FLogCategoryBase*> Categories;
	};

	std::atomic<CoreStandInHooks::FLogLineHook> GLogLineHook{nullptr};

	FLogState& GetState()
	{
		static FLogState* State = new FLogState; // lives to the very end: static destructors still log
		return *State;
	}

	// Local time with milliseconds, then the frame counter's last three digits: frame 1017 shows
	// as [ 17].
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

namespace
{
	using FChars = std::basic_string<TCHAR>;

	// Only A to Z change, whatever the locale; other characters stay as they are.
	FChars Lowered(FChars Text)
	{
		for (TCHAR& Character : Text)
		{
			if (Character >= TCHAR('A') && Character <= TCHAR('Z'))
			{
				Character = TCHAR(Character - TCHAR('A') + TCHAR('a'));
			}
		}
		return Text;
	}

	bool IsBlank(TCHAR Character)
	{
		return Character == TCHAR(' ') || Character == TCHAR('\t');
	}

	// Leaves OutVerbosity alone when the name is unknown. "all" means the same as "veryverbose".
	bool ParseVerbosityName(const FChars& Name, ELogVerbosity::Type& OutVerbosity)
	{
		static const struct
		{
			const char* Name;
			ELogVerbosity::Type Verbosity;
		} Names[] = {{"nologging", ELogVerbosity::NoLogging}, {"fatal", ELogVerbosity::Fatal},
					 {"error", ELogVerbosity::Error},		  {"warning", ELogVerbosity::Warning},
					 {"display", ELogVerbosity::Display},	  {"log", ELogVerbosity::Log},
					 {"verbose", ELogVerbosity::Verbose},	  {"veryverbose", ELogVerbosity::VeryVerbose},
					 {"all", ELogVerbosity::VeryVerbose}};
		const FChars Lower = Lowered(Name);
		for (const auto& Entry : Names)
		{
			if (Lower == FChars(Entry.Name, Entry.Name + std::char_traits<char>::length(Entry.Name)))
			{
				OutVerbosity = Entry.Verbosity;
				return true;
			}
		}
		return false;
	}

	// The pairs of -LogCmds, in order, as (lower-case category, verbosity).
	std::vector<std::pair<FChars, ELogVerbosity::Type>> ParseLogCommands(const TCHAR* CommandLine)
	{
		std::vector<std::pair<FChars, ELogVerbosity::Type>> Pairs;
		FString Value;
		// The last argument keeps the commas in Value; they separate the pairs below.
		if (!CommandLine || !FParse::Value(CommandLine, TEXT("LogCmds="), Value, false))
		{
			return Pairs;
		}
		const FChars Text(*Value, size_t(Value.Len()));
		size_t Start = 0;
		// For "LogTemp Verbose, LogNet off" the first piece gives (logtemp, Verbose); the second
		// is dropped, since "off" is no verbosity name. When no comma is left, End is the text's
		// size, so Start passes it and the loop ends.
		while (Start <= Text.size())
		{
			size_t End = Text.find(TCHAR(','), Start);
			if (End == FChars::npos)
			{
				End = Text.size();
			}
			std::vector<FChars> Words;
			for (size_t At = Start; At < End;)
			{
				while (At < End && IsBlank(Text[At]))
				{
					++At;
				}
				const size_t WordStart = At;
				while (At < End && !IsBlank(Text[At]))
				{
					++At;
				}
				// Trailing blanks lead to an empty word here, which must not count towards the
				// two.
				if (At > WordStart)
				{
					Words.push_back(Text.substr(WordStart, At - WordStart));
				}
			}
			ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
			if (Words.size() == 2 && ParseVerbosityName(Words[1], Verbosity))
			{
				Pairs.emplace_back(Lowered(Words[0]), Verbosity);
			}
			Start = End + 1;
		}
		return Pairs;
	}
} // namespace

void LogCommands::Apply(const TCHAR* CommandLine, FLogCategoryBase& Category)
{
	const FString Name = Category.GetCategoryName().ToString();
	const FChars Lower = Lowered(FChars(*Name, size_t(Name.Len())));
	// A category named twice takes the last.
	for (const auto& Pair : ParseLogCommands(CommandLine))
	{
		if (Pair.first == Lower)
		{
			Category.SetVerbosity(Pair.second);
		}
	}
}

void LogCommands::ApplyToAll(const TCHAR* CommandLine)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	// The lock keeps other threads from adding or removing categories during the walk, which would
	// invalidate the iteration.
	for (FLogCategoryBase* Category : State.Categories)
	{
		Apply(CommandLine, *Category);
	}
}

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
	{
		// Added to the list before the command line is looked at: if the command line is set in
		// between, ApplyToAll finds this category, so the switch is not missed. The lock is
		// released first, as FCommandLine has a mutex of its own.
		FLogState& State = GetState();
		std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
		State.Categories.push_back(this);
	}
	// A category made after the start (a module loaded later) takes what the command line says of it.
	if (FCommandLine::IsInitialized())
	{
		LogCommands::Apply(FCommandLine::Get(), *this);
	}
}

// Without this removal, ApplyToAll would follow a dangling pointer.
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
	// Higher values are more verbose, and the compile-time level is the ceiling: asking for
	// Verbose on a category compiled for Log gives Log.
	Verbosity = Masked > CompileTimeVerbosity ? CompileTimeVerbosity : Masked;
	(void)DefaultVerbosity;
}

// Writes one line without testing the category's verbosity, so that test belongs to the caller. A
// fatal line ends the process once it is written.
void FMsg::LogText(const ANSICHAR* File, int32 Line, const FName& Category, ELogVerbosity::Type Verbosity,
				   const TCHAR* Text)
{
	(void)File;
	(void)Line;
	const FString CategoryText = Category.ToString();
	const FString LineText(Text);
	const ELogVerbosity::Type Masked = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	const std::string ConsoleText = StandInToUtf8(CoreStandInHooks::FormatConsoleLine(CategoryText, Masked, LineText));

	FLogState& State = GetState();
	{
		std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
		const CoreStandInHooks::FLogLineHook Hook = GLogLineHook.load();
		// A hook that returns true keeps the line from the chosen console only; the file still
		// gets it.
		const bool bSilenced = Hook && Hook(CategoryText, Masked, LineText, IsInGameThread());
		if (!bSilenced && State.Console != CoreStandInHooks::ELogConsole::None)
		{
			FILE* Stream = State.Console == CoreStandInHooks::ELogConsole::StdOut ? stdout : stderr;
			std::fprintf(Stream, "%s\n", ConsoleText.c_str());
			std::fflush(Stream);
		}
		if (State.File)
		{
			std::fprintf(State.File, "%s%s\n", TimeStamp().c_str(), ConsoleText.c_str());
			std::fflush(State.File);
		}
	}
	if (Masked == ELogVerbosity::Fatal)
	{
		// Goes to stderr even when the console is off or the hook silenced the line.
		std::fprintf(stderr, "Fatal error: %s\n", ConsoleText.c_str());
		std::fflush(stderr);
		std::abort();
	}
}

void CoreStandInHooks::SetLogLineHook(FLogLineHook Hook)
{
	GLogLineHook.store(Hook);
}

void CoreStandInHooks::SetLogConsole(ELogConsole Console)
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	State.Console = Console;
}

// Closes the current file first. An empty path only closes and succeeds; an existing file at Path
// is emptied. If opening fails, logging to a file stays off and GetLogFile returns an empty
// string.
bool CoreStandInHooks::SetLogFile(const FString& Path)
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

FString CoreStandInHooks::GetLogFile()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	return State.FilePath;
}

void CoreStandInHooks::FlushLog()
{
	FLogState& State = GetState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	if (State.File)
	{
		std::fflush(State.File);
	}
}

// Log lines leave out the verbosity: "LogTemp: hello", but "LogTemp: Warning: hello". Verbosity
// must come without flag bits, or the test for Log does not match.
FString CoreStandInHooks::FormatConsoleLine(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Text)
{
	if (Verbosity == ELogVerbosity::Log)
	{
		return Category + TEXT(": ") + Text;
	}
	return Category + TEXT(": ") + ToString(Verbosity) + TEXT(": ") + Text;
}
