// The headless host: runs the engine's life around one scene, as a packaged game would. It starts
// the engine (the plug-in's module starts with it), loads the scene into the world, runs frames at
// 60 per second and exits as the engine does.
//
//   KestovanHost [--project FILE] [--scene FILE] [--frames N] [--seconds S] [--until-disconnected]
//                [--report FILE] [--verbose] [-LogCmds="Category Verbosity, ..."] [-unattended]
//
// Without --frames, --seconds or --until-disconnected it runs until it is interrupted (Ctrl-C,
// SIGTERM). With --until-disconnected it ends one frame after the plug-in's connection to the
// controller has ended, so that the updates that came before the goodbye, which the plug-in hands
// to the game thread, are applied (after the first frame when the plug-in found no socket library,
// since no controller can come then); --frames or --seconds then bound the run. It logs to standard
// output and to <project>/Saved/Logs/KestovanHost.log. With --report it writes what the scene
// became (HostReport.h) after the last frame, before the engine exits. With --verbose it also
// logs, at Verbose, when the level's components begin to register, when play begins, when each
// frame begins and when the engine's exit begins, each with the moment on the system's monotonic
// clock in microseconds, so that a program outside can tell in which frame something happened; a
// frame's line also counts the actors of the plug-in's components whose pose, visibility or view
// the frame before changed (FFrameChanges). -LogCmds sets log categories' verbosity as the engine's
// switch does: -LogCmds="LogKestovan Verbose" shows the plug-in's line per applied update.
//
// Exit status (EHostExit): 0 after a run; 1 when the scene is refused (before any module of the
// engine's later phases starts); 2 for a bad command line or a missing project; 3 after a run in
// which the plug-in found no controller socket library to load (the report is written all the
// same); 4 when the report cannot be written, whatever else happened.
#include "CoreMinimal.h"

#include "HostReport.h"
#include "PlugInWatch.h"
#include "SceneFile.h"

#include "Misc/Paths.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/String.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include <shellapi.h>
#include "Windows/HideWindowsPlatformTypes.h"
#endif

DEFINE_LOG_CATEGORY_STATIC(LogHost, Log, All);

namespace
{
	constexpr int32 FramesPerSecond = 60;

	// The host's exit statuses, each one outcome, as --help tells them.
	enum class EHostExit : int
	{
		Ran = 0,
		SceneRefused = 1,
		BadCommandLine = 2,
		NoSocketLibrary = 3,
		ReportNotWritten = 4,
	};

	int ToStatus(EHostExit Exit)
	{
		return int(Exit);
	}

	long long MonotonicMicroseconds()
	{
		return std::chrono::duration_cast<std::chrono::microseconds>(
				   std::chrono::steady_clock::now().time_since_epoch())
			.count();
	}

	std::atomic<bool> bInterrupted{false};

	void Usage(FILE* Stream)
	{
		std::fprintf(
			Stream,
			"usage: KestovanHost [--project FILE] [--scene FILE] [--frames N] [--seconds S]\n"
			"                    [--until-disconnected] [--report FILE] [--verbose]\n"
			"                    [-LogCmds=\"Category Verbosity, ...\"] [-unattended]\n"
			"  --project FILE        the .uproject to run (default: the demo project)\n"
			"  --scene FILE          the scene to load (default: an empty world with one level)\n"
			"  --frames N            run N frames, then exit\n"
			"  --seconds S           run S seconds (60 frames each), then exit\n"
			"  --until-disconnected  exit one frame after the plug-in's connection to the controller\n"
			"                        has ended (the controller said goodbye or went away), or\n"
			"                        after the first when the plug-in has no controller library\n"
			"  --report FILE         write what the scene became as JSON at the end of the run\n"
			"  --verbose             log when registration, play, each frame and the exit begin (monotonic us),\n"
			"                        and how many actors changed pose, visibility or view in each frame\n"
			"  -LogCmds=\"LogKestovan Verbose\"  log categories' verbosity, as the engine's switch sets it:\n"
			"                        this one shows the plug-in's line for every update it applies\n"
			"  -unattended           no dialog waits for a person; messages are logged\n"
			"Without --frames or --seconds the host runs until it is interrupted (or, with\n"
			"--until-disconnected, until the controller has left); with them, no longer.\n"
			"Exit status:\n"
			"  0  the run ended (its frames were run, it was interrupted, or the controller left)\n"
			"  1  the scene was refused: it cannot be read or its content is not valid\n"
			"     (nothing of it ran, and the plug-in did not start)\n"
			"  2  a bad command line, a missing project, or a report folder that does not exist\n"
			"  3  the scene ran, but the plug-in found no controller socket library to load\n"
			"     (the controller is not registered, or its installation lacks the library);\n"
			"     the report is written all the same\n"
			"  4  the report could not be written (whatever else happened)\n");
	}

	struct FHostOptions
	{
		FString ProjectFile;
		FString SceneFile;
		FString ReportFile;
		int64 Frames = -1;
		bool bUntilDisconnected = false;
		bool bUnattended = false;
		bool bVerbose = false;
		FString CommandLine;
	};

	bool ParseCount(const std::string& Text, double Max, double& OutValue)
	{
		char* End = nullptr;
		const double Value = std::strtod(Text.c_str(), &End);
		if (Text.empty() || *End != 0 || !(Value >= 0.0) || Value > Max)
		{
			return false;
		}
		OutValue = Value;
		return true;
	}

	bool IsLogCommands(const std::string& Arg)
	{
		const std::string Switch = "-logcmds=";
		if (Arg.size() < Switch.size())
		{
			return false;
		}
		for (size_t Index = 0; Index < Switch.size(); ++Index)
		{
			if (std::tolower(static_cast<unsigned char>(Arg[Index])) != Switch[Index])
			{
				return false;
			}
		}
		return true;
	}

	// An argument as the engine's command line holds it: a value with blanks in quotes, after its
	// "=" when it has one (-LogCmds="LogKestovan Verbose"), so that the engine reads it whole.
	std::string QuotedForCommandLine(const std::string& Arg)
	{
		if (Arg.find_first_of(" \t") == std::string::npos || Arg.find('"') != std::string::npos)
		{
			return Arg;
		}
		const size_t Equals = Arg.find('=');
		return Equals == std::string::npos ? "\"" + Arg + "\""
										   : Arg.substr(0, Equals + 1) + "\"" + Arg.substr(Equals + 1) + "\"";
	}

	// False (after a message) when the command line is not valid.
	bool ParseArguments(const std::vector<std::string>& Args, FHostOptions& Out)
	{
		for (size_t Index = 0; Index < Args.size(); ++Index)
		{
			const std::string& Arg = Args[Index];
			if (!Out.CommandLine.IsEmpty())
			{
				Out.CommandLine += TEXT(" ");
			}
			Out.CommandLine += UTF8_TO_TCHAR(QuotedForCommandLine(Arg).c_str());
			const bool bTakesValue =
				Arg == "--project" || Arg == "--scene" || Arg == "--frames" || Arg == "--seconds" || Arg == "--report";
			if (bTakesValue && Index + 1 >= Args.size())
			{
				std::fprintf(stderr, "KestovanHost: %s needs a value\n", Arg.c_str());
				return false;
			}
			if (Arg == "--project")
			{
				Out.ProjectFile = UTF8_TO_TCHAR(Args[++Index].c_str());
			}
			else if (Arg == "--scene")
			{
				Out.SceneFile = UTF8_TO_TCHAR(Args[++Index].c_str());
			}
			else if (Arg == "--report")
			{
				Out.ReportFile = UTF8_TO_TCHAR(Args[++Index].c_str());
			}
			else if (Arg == "--frames" || Arg == "--seconds")
			{
				const std::string& Value = Args[++Index];
				const bool bFrames = Arg == "--frames";
				double Number = 0.0;
				// A day of frames is more than any run of this host needs.
				if (!ParseCount(Value, bFrames ? 86400.0 * FramesPerSecond : 86400.0, Number) ||
					(bFrames && Number != double(int64(Number))))
				{
					std::fprintf(stderr, "KestovanHost: %s: \"%s\" is not a %s\n", Arg.c_str(), Value.c_str(),
								 bFrames ? "whole number of frames (at most a day's)"
										 : "number of seconds (at most a day)");
					return false;
				}
				Out.Frames = bFrames ? int64(Number) : int64(Number * FramesPerSecond + 0.5);
			}
			else if (Arg == "--until-disconnected")
			{
				Out.bUntilDisconnected = true;
			}
			else if (Arg == "-unattended")
			{
				Out.bUnattended = true;
			}
			else if (Arg == "--verbose")
			{
				Out.bVerbose = true;
			}
			else if (IsLogCommands(Arg))
			{
				// The engine's start reads it from the command line.
			}
			else if (Arg == "--help" || Arg == "-h")
			{
				Usage(stdout);
				std::exit(0);
			}
			else
			{
				std::fprintf(stderr, "KestovanHost: unknown argument \"%s\"\n", Arg.c_str());
				return false;
			}
		}
		return true;
	}

	void RequestExit(int)
	{
		bInterrupted = true;
	}

#if PLATFORM_WINDOWS
	BOOL WINAPI HandleConsoleControl(DWORD)
	{
		bInterrupted = true;
		return TRUE;
	}

	// The arguments as UTF-8, from the wide command line.
	std::vector<std::string> GetArguments(int, char**)
	{
		std::vector<std::string> Args;
		int Count = 0;
		LPWSTR* Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
		for (int Index = 1; Wide && Index < Count; ++Index)
		{
			Args.push_back(FTCHARToUTF8(Wide[Index]).Get());
		}
		LocalFree(Wide);
		return Args;
	}
#else
	std::vector<std::string> GetArguments(int Argc, char** Argv)
	{
		return std::vector<std::string>(Argv + 1, Argv + Argc);
	}
#endif
} // namespace

int main(int Argc, char** Argv)
{
	FHostOptions Options;
	if (!ParseArguments(GetArguments(Argc, Argv), Options))
	{
		Usage(stderr);
		return ToStatus(EHostExit::BadCommandLine);
	}
	if (Options.ProjectFile.IsEmpty())
	{
		Options.ProjectFile = TEXT(KESTOVAN_DEFAULT_PROJECT);
	}
	Options.ProjectFile = FPaths::ConvertRelativePathToFull(
		FString(UTF8_TO_TCHAR(std::filesystem::current_path().generic_u8string().c_str())), Options.ProjectFile);
	if (!FPaths::FileExists(Options.ProjectFile))
	{
		std::fprintf(stderr, "KestovanHost: the project file %s does not exist\n",
					 StandInToUtf8(Options.ProjectFile).c_str());
		return ToStatus(EHostExit::BadCommandLine);
	}

	if (!Options.ReportFile.IsEmpty())
	{
		// Found out now rather than after a long run.
		const std::filesystem::path Report(StandInToStdString(Options.ReportFile));
		const std::filesystem::path Folder = Report.has_parent_path() ? Report.parent_path() : ".";
		std::error_code Ignored;
		if (!std::filesystem::is_directory(Folder, Ignored))
		{
			std::fprintf(stderr, "KestovanHost: --report: the folder of %s does not exist\n",
						 StandInToUtf8(Options.ReportFile).c_str());
			return ToStatus(EHostExit::BadCommandLine);
		}
	}

	FScene Scene;
	if (!Options.SceneFile.IsEmpty())
	{
		FString Error;
		if (!ReadSceneFile(Options.SceneFile, Scene, Error))
		{
			std::fprintf(stderr, "KestovanHost: %s\n", StandInToUtf8(Error).c_str());
			return ToStatus(EHostExit::SceneRefused);
		}
	}

	FStandInLog::SetConsole(FStandInLog::EConsole::StdOut);
	FPaths::SetProjectFilePath(Options.ProjectFile);
	const FString LogFile = FPaths::GameLogDir() + TEXT("KestovanHost.log");
	std::error_code Ignored;
	std::filesystem::create_directories(std::filesystem::path(StandInToStdString(FPaths::GameLogDir())), Ignored);
	if (!FStandInLog::SetFile(LogFile))
	{
		std::fprintf(stderr, "KestovanHost: cannot write the log file %s\n", StandInToUtf8(LogFile).c_str());
	}

	if (Options.bVerbose)
	{
		LogHost.SetVerbosity(ELogVerbosity::Verbose);
	}
	std::signal(SIGINT, RequestExit);
	std::signal(SIGTERM, RequestExit);
#if PLATFORM_WINDOWS
	SetConsoleCtrlHandler(HandleConsoleControl, TRUE);
#endif

	FStandInEngineOptions EngineOptions;
	EngineOptions.ProjectFile = Options.ProjectFile;
	EngineOptions.MapPackageName = Scene.MapPackageName;
	EngineOptions.bUnattended = Options.bUnattended;
	EngineOptions.CommandLine = Options.CommandLine;
	EngineOptions.FrameDeltaSeconds = 1.f / FramesPerSecond;
	EngineOptions.GarbageCollectionIntervalFrames = 60 * FramesPerSecond;
	EngineOptions.NumPlayerControllers = Scene.bPlayerController ? 1 : 0;
	FString SceneError;
	EngineOptions.ClassesRegistered = [&Scene, &SceneError] { return ResolveScene(Scene, SceneError); };
	FSceneLife Life(Scene);
	EngineOptions.LoadContent = [&Scene, &Life](UWorld* World)
	{
		PlaceScene(Scene, World, &Life);
		UE_LOG(LogHost, Verbose, TEXT("The level's components register at %lld us."), MonotonicMicroseconds());
	};
	const FPlugInWatch Watch(Options.bUntilDisconnected ? FPlugInWatch::EConnection::Watched
														: FPlugInWatch::EConnection::Ignored);
	if (!FStandInEngine::Start(EngineOptions))
	{
		FStandInLog::Flush();
		std::fprintf(stderr, "KestovanHost: %s\n", StandInToUtf8(SceneError).c_str());
		return ToStatus(EHostExit::SceneRefused);
	}
	const bool bNoSocketLibrary = Watch.IsRunningWithoutSocketLibrary();
	UE_LOG(LogHost, Verbose, TEXT("Play begins at %lld us."), MonotonicMicroseconds());
	// Watching every actor each frame is the report's and the frame lines' cost alone, so only a run
	// that writes one of them pays it.
	const bool bReport = !Options.ReportFile.IsEmpty();
	const bool bObserve = bReport || Options.bVerbose;
	FHostReport Report;
	if (bObserve)
	{
		Report.Observe(FStandInEngine::GetWorld());
	}
	FFrameChanges Changes;

	// Frames are paced against the start, so that a slow frame does not shift the ones after it.
	const auto Start = std::chrono::steady_clock::now();
	for (int64 Frame = 0; (Options.Frames < 0 || Frame < Options.Frames) && !bInterrupted; ++Frame)
	{
		// Asked before the frame: this frame then applies what the plug-in handed over before it left.
		// Without a socket library no controller can come, so there is nothing to wait for.
		const bool bLastFrame = Options.bUntilDisconnected && (bNoSocketLibrary || Watch.HasControllerLeft());
		UE_LOG(LogHost, Verbose,
			   TEXT("Frame %lld begins at %lld us; the frame before changed %d poses, %d visibilities, %d views."),
			   (long long)(Frame + 1), MonotonicMicroseconds(), Changes.Poses, Changes.Visibility, Changes.Views);
		Life.BeginFrame(FStandInEngine::GetWorld(), Frame + 1);
		FStandInEngine::Tick();
		if (bObserve)
		{
			Changes = Report.Observe(FStandInEngine::GetWorld());
		}
		if (bLastFrame)
		{
			break;
		}
		std::this_thread::sleep_until(Start + std::chrono::microseconds((Frame + 1) * 1000000 / FramesPerSecond));
	}

	EHostExit Outcome = EHostExit::Ran;
	if (bNoSocketLibrary)
	{
		std::fprintf(stderr, "KestovanHost: the plug-in found no controller socket library to load, so the scene ran "
							 "without the controller; register the controller (KestovanEditor --register) and check "
							 "that its installation holds app/bin/x64/KestovanSocket.dll\n");
		Outcome = EHostExit::NoSocketLibrary;
	}
	if (!Options.ReportFile.IsEmpty())
	{
		FString Error;
		if (!Report.Write(FStandInEngine::GetWorld(), Options.ReportFile, Error))
		{
			std::fprintf(stderr, "KestovanHost: %s\n", StandInToUtf8(Error).c_str());
			Outcome = EHostExit::ReportNotWritten;
		}
	}
	UE_LOG(LogHost, Verbose, TEXT("The engine's exit begins at %lld us."), MonotonicMicroseconds());
	FStandInEngine::Exit();
	FStandInLog::Flush();
	return ToStatus(Outcome);
}
