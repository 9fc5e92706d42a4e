/*
 * Follows log lines from UE_LOG through the category's level to captures, console text and the log
 * file. Three categories with different run-time and compiled levels let one batch of lines show
 * both kinds of filtering. Categories, command line and log file are shared by the process, so the
 * tests that change them set them back. A test that reads the log file first detaches it by
 * setting an empty file name.
 */
#include "CoreMinimal.h"

#include "Misc/CommandLine.h"
#include "StandIn/Log.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogKestovanTest, Log, All);
DEFINE_LOG_CATEGORY(LogKestovanTest);
DEFINE_LOG_CATEGORY_STATIC(LogKestovanQuiet, Warning, All);
// The second argument is the level at the start and the third the most detailed level compiled in.
// Log lines of this category are therefore left out whatever its run-time level is.
DEFINE_LOG_CATEGORY_STATIC(LogKestovanCompiledOut, Log, Warning);

TEST(LogTest, CapturesLinesInOrderWithCategoryAndVerbosity)
{
	FLogCapture Capture;
	UE_LOG(LogKestovanTest, Log, TEXT("Library path: %s"), TEXT(""));
	UE_LOG(LogKestovanTest, Warning, TEXT("Found actor: %d"), 3);
	UE_LOG(LogKestovanTest, Display, TEXT("KestovanClose"));
	UE_LOG(LogKestovanTest, Verbose, TEXT("filtered at run time"));
	UE_LOG(LogKestovanQuiet, Log, TEXT("below the category's level"));
	UE_LOG(LogKestovanQuiet, Error, TEXT("above it"));
	UE_LOG(LogKestovanCompiledOut, Log, TEXT("compiled out"));

	// Four of the seven lines arrive. Verbose is more detailed than the first category's Log
	// level, Log is more detailed than the second's Warning, and the last line is not compiled in.
	const TArray<FLogLine> Expected = {
		{TEXT("LogKestovanTest"), ELogVerbosity::Log, TEXT("Library path: ")},
		{TEXT("LogKestovanTest"), ELogVerbosity::Warning, TEXT("Found actor: 3")},
		{TEXT("LogKestovanTest"), ELogVerbosity::Display, TEXT("KestovanClose")},
		{TEXT("LogKestovanQuiet"), ELogVerbosity::Error, TEXT("above it")},
	};
	EXPECT_EQ(Capture.GetLines(), Expected);
	EXPECT_EQ(Capture.GetTexts(TEXT("LogKestovanQuiet")).Num(), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("KestovanClose")));

	// Raising the level at run time works here because the category is compiled up to All. It goes
	// back to Log straight after, as later tests count on Verbose lines being dropped.
	LogKestovanTest.SetVerbosity(ELogVerbosity::Verbose);
	UE_LOG(LogKestovanTest, Verbose, TEXT("now shown"));
	LogKestovanTest.SetVerbosity(ELogVerbosity::Log);
	EXPECT_TRUE(Capture.Contains(TEXT("now shown")));
}

// -LogCmds sets the verbosity of the categories it names when the command line is set, and of a
// category made later as it is made; a suppressed line reaches no capture and no log file.
TEST(LogTest, TakesVerbosityFromTheCommandLinesLogCmds)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* CommandLine;
		ELogVerbosity::Type Test;
		ELogVerbosity::Type CompiledOut;
	};
	// Error in the last column is the level set before each case, so it means "not touched". The
	// one Warning there is VeryVerbose cut down to the compiled level. All, given as a word, comes
	// out as VeryVerbose.
	const FCase Cases[] = {
		{"one pair", TEXT("-LogCmds=\"LogKestovanTest Verbose\""), ELogVerbosity::Verbose, ELogVerbosity::Error},
		{"letter case does not matter", TEXT("-game -logcmds=\"logkestovantest VERBOSE\" -unattended"),
		 ELogVerbosity::Verbose, ELogVerbosity::Error},
		{"several pairs, the last for a category holds",
		 TEXT("-LogCmds=\"LogKestovanTest Verbose, LogOther Log,LogKestovanTest  Error\""), ELogVerbosity::Error,
		 ELogVerbosity::Error},
		{"a value without quotes runs to the end of the line", TEXT("-unattended -LogCmds=LogKestovanTest Verbose"),
		 ELogVerbosity::Verbose, ELogVerbosity::Error},
		{"no higher than the category is compiled",
		 TEXT("-LogCmds=\"LogKestovanCompiledOut VeryVerbose, LogKestovanTest All\""), ELogVerbosity::VeryVerbose,
		 ELogVerbosity::Warning},
		{"an unknown verbosity changes nothing", TEXT("-LogCmds=\"LogKestovanTest Loud, LogKestovanCompiledOut\""),
		 ELogVerbosity::Log, ELogVerbosity::Error},
		{"no switch changes nothing", TEXT("-LogKestovanTest Verbose"), ELogVerbosity::Log, ELogVerbosity::Error},
	};
	// Copied, as the Set calls below replace the command line, which has to be put back
	// afterwards.
	const std::basic_string<TCHAR> Before = FCommandLine::Get();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		LogKestovanTest.SetVerbosity(ELogVerbosity::Log);
		// Error and not the usual Warning, so that a level cut down to Warning shows up as a
		// change.
		LogKestovanCompiledOut.SetVerbosity(ELogVerbosity::Error);
		FCommandLine::Set(Case.CommandLine);
		EXPECT_EQ(LogKestovanTest.GetVerbosity(), Case.Test);
		EXPECT_EQ(LogKestovanCompiledOut.GetVerbosity(), Case.CompiledOut);
	}

	// Set before the two categories below exist, so they can only pick up their level while being
	// made. The one that is not named keeps its default, Log.
	FCommandLine::Set(TEXT("-LogCmds=\"LogKestovanLater Verbose\""));
	{
		const FLogCategory<ELogVerbosity::Log, ELogVerbosity::All> Later(TEXT("LogKestovanLater"));
		EXPECT_EQ(Later.GetVerbosity(), ELogVerbosity::Verbose);
		const FLogCategory<ELogVerbosity::Log, ELogVerbosity::All> Other(TEXT("LogKestovanOther"));
		EXPECT_EQ(Other.GetVerbosity(), ELogVerbosity::Log);
	}
	// The command line is restored first and the levels after it, because setting a command line
	// can change levels itself.
	FCommandLine::Set(Before.c_str());
	LogKestovanTest.SetVerbosity(ELogVerbosity::Log);
	LogKestovanCompiledOut.SetVerbosity(ELogVerbosity::Warning);

	CoreTestSupport::FTemporaryDirectory Directory;
	const FString File = Directory.File("Suppressed.log");
	ASSERT_TRUE(FStandInLog::SetFile(File));
	{
		FLogCapture Capture;
		UE_LOG(LogKestovanTest, Verbose, TEXT("Camera (1,2,3)"));
		UE_LOG(LogKestovanTest, Log, TEXT("shown"));
		EXPECT_EQ(Capture.GetTexts(), (TArray<FString>{TEXT("shown")}));
	}
	ASSERT_TRUE(FStandInLog::SetFile(FString()));
	EXPECT_EQ(CoreTestSupport::ReadFile(CoreTestSupport::ToPath(File)).find("Camera"), std::string::npos);
}

TEST(LogTest, WritesConsoleAndFileLinesAsTheEngineDoes)
{
	// Log is the plain case and its name is left out, while Warning and Error are named before the
	// text.
	EXPECT_TRUE(FStandInLog::FormatConsoleLine({TEXT("LogKestovan"), ELogVerbosity::Log, TEXT("text")})
					.Equals(TEXT("LogKestovan: text")));
	EXPECT_TRUE(FStandInLog::FormatConsoleLine({TEXT("LogKestovan"), ELogVerbosity::Warning, TEXT("text")})
					.Equals(TEXT("LogKestovan: Warning: text")));
	EXPECT_TRUE(FStandInLog::FormatConsoleLine({TEXT("LogKestovan"), ELogVerbosity::Error, TEXT("text")})
					.Equals(TEXT("LogKestovan: Error: text")));

	CoreTestSupport::FTemporaryDirectory Directory;
	const FString File = Directory.File("Demo.log");
	ASSERT_TRUE(FStandInLog::SetFile(File));
	{
		FLogCapture Silence;
		UE_LOG(LogKestovanTest, Log, TEXT("Kestovan project name: %s"), TEXT("/Game/Maps/Demo"));
		UE_LOG(LogKestovanTest, Error, TEXT("Library is not loaded."));
	}
	EXPECT_TRUE(FStandInLog::GetFile().Equals(File));
	ASSERT_TRUE(FStandInLog::SetFile(FString()));
	const std::string Text = CoreTestSupport::ReadFile(CoreTestSupport::ToPath(File));

	// "[2026.12.31-08.39.46:123][  0]LogKestovanTest: text": a time stamp and the frame, then the line.
	const size_t FirstEnd = Text.find('\n');
	ASSERT_NE(FirstEnd, std::string::npos) << Text;
	std::string First = Text.substr(0, FirstEnd);
	const std::string Second = Text.substr(FirstEnd + 1);
	// The file's own bytes are compared, so on Windows the \r before the \n is still there.
	if (PLATFORM_WINDOWS)
	{
		ASSERT_EQ(First.back(), '\r');
		First.pop_back();
	}
	// The bracket and time stamp fill characters 0 to 23 and "][  0]" fills 24 to 29, so the line
	// proper starts at 30. A shorter text would make substr throw.
	ASSERT_GE(First.size(), 30u) << First;
	EXPECT_EQ(First[0], '[');
	EXPECT_EQ(First.substr(24, 6), "][  0]") << First;
	EXPECT_EQ(First.substr(30), "LogKestovanTest: Kestovan project name: /Game/Maps/Demo");
	// The log file is a text file: its lines end as the platform's do.
	const std::string LineEnd = PLATFORM_WINDOWS ? "\r\n" : "\n";
	// Second runs to the end of the file, so this also shows that no third line was written.
	EXPECT_EQ(Second.substr(30), "LogKestovanTest: Error: Library is not loaded." + LineEnd);
}

TEST(LogTest, TakesLinesFromManyThreadsWhole)
{
	FLogCapture Capture;
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < 4; ++Thread)
	{
		// Thread is captured by value, because the loop changes its variable while the new thread
		// may still be running.
		Threads.emplace_back(
			[Thread]
			{
				for (int32 Index = 0; Index < 200; ++Index)
				{
					UE_LOG(LogKestovanTest, Log, TEXT("thread %d line %d"), Thread, Index);
				}
			});
	}
	// All threads must have ended before the lines are counted: 4 threads with 200 lines each make
	// 800.
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	const TArray<FString> Texts = Capture.GetTexts();
	ASSERT_EQ(Texts.Num(), 800);
	// The next line number expected from each thread. Lines of different threads may mix in any
	// order, so the order is checked per thread.
	int32 Next[4] = {0, 0, 0, 0};
	for (const FString& Text : Texts)
	{
		int32 Thread = -1;
		int32 Index = -1;
		// sscanf returns 2 only when both numbers were read, so a line broken up by another
		// thread's text fails here.
		ASSERT_EQ(std::sscanf(StandInToUtf8(Text).c_str(), "thread %d line %d", &Thread, &Index), 2);
		ASSERT_TRUE(Thread >= 0 && Thread < 4);
		EXPECT_EQ(Index, Next[Thread]++) << "each thread's lines keep their order";
	}
}
