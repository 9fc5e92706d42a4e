/*
 * Converts between engine and standard strings, builds the log lines tests expect, and sets up and
 * takes down the project, world, log level and socket library they run against. The set-up types
 * work by scope: constructors change process-wide state and destructors put it back, so the order
 * of declaration in a test matters. The recorder reaches one library file by two routes, its own
 * handle for reading and steering the recording and the plug-in's binding for the calls under
 * test. That is why recorded calls can still be read after the plug-in has released the library.
 */
#include "PluginTestSupport.h"

#include "KestovanPluginLog.h"
#include "KestovanProcessState.h"
#include "KestovanSocketLibrary.h"

#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "StandIn/EngineLoop.h"

using namespace KestovanPlugin;

namespace PluginTest
{
	// Before is read in the initialiser list, ahead of the change in the body; the destructor puts
	// that value back.
	FUpdateLinesShown::FUpdateLinesShown() : Before(LogKestovan.GetVerbosity())
	{
		LogKestovan.SetVerbosity(ELogVerbosity::Verbose);
	}

	FUpdateLinesShown::~FUpdateLinesShown()
	{
		LogKestovan.SetVerbosity(Before);
	}

	FString ToFString(const std::string& Utf8)
	{
		// The converted text lives in a temporary that ends with this statement, so it is copied
		// into the FString at once.
		return FString(UTF8_TO_TCHAR(Utf8.c_str()));
	}

	FString ToFString(const KestovanTest::fs::path& Path)
	{
		// The generic form has forward slashes on every platform.
		return ToFString(Path.generic_u8string());
	}

	std::string ToUtf8(const FString& Text)
	{
		return StandInToUtf8(Text);
	}

	std::vector<std::string> ToUtf8Lines(const TArray<FString>& Lines)
	{
		std::vector<std::string> Out;
		for (const FString& Line : Lines)
		{
			Out.push_back(ToUtf8(Line));
		}
		return Out;
	}

	// Turns the box into centre and half-size, then into a corner PO and three edge vectors. For
	// Min (-100, 0, 0) and Max (100, 200, 50) the centre is (0, 100, 25) and the extent (100, 100,
	// 25), which gives PO (-100, 0, 0) and edges of 200, 200 and 50 along X, Y and Z.
	std::vector<std::string> SceneBoxLines(const FBox& Box, ELibrary Library)
	{
		const FVector Centre = (Box.Min + Box.Max) * 0.5f;
		const FVector Extent = (Box.Max - Box.Min) * 0.5f;
		// Worked out from centre and extent, which in floating point can differ from Box.Min in
		// the last digits.
		const FVector PO = Centre - Extent;
		auto Vector = [](const TCHAR* Name, float X, float Y, float Z)
		{ return ToUtf8(FString::Printf(TEXT("BBox %s(%f %f %f)"), Name, X, Y, Z)); };
		std::vector<std::string> Lines = {ToUtf8(FString::Printf(TEXT("Global BBox: (%f %f %f) (%f %f %f)"), Centre.X,
																 Centre.Y, Centre.Z, Extent.X, Extent.Y, Extent.Z))};
		// This line belongs between the global box and the label; tests compare whole lists, so
		// its place counts.
		if (Library == ELibrary::NotLoaded)
		{
			Lines.push_back("Library is not loaded.");
		}
		Lines.push_back("BBox Label: Entire bounding box");
		Lines.push_back("BBox ID: 0");
		Lines.push_back(Vector(TEXT("PO"), PO.X, PO.Y, PO.Z));
		Lines.push_back(Vector(TEXT("VX"), Extent.X * 2.f, 0.f, 0.f));
		Lines.push_back(Vector(TEXT("VY"), 0.f, Extent.Y * 2.f, 0.f));
		Lines.push_back(Vector(TEXT("VZ"), 0.f, 0.f, Extent.Z * 2.f));
		return Lines;
	}

	// First is taken by value, so joining leaves the caller's list unchanged and calls can be
	// nested.
	std::vector<std::string> Join(std::vector<std::string> First, const std::vector<std::string>& Second)
	{
		First.insert(First.end(), Second.begin(), Second.end());
		return First;
	}

	std::string RecordedBox(const FVector& PO, const FVector& VX, const FVector& VY, const FVector& VZ)
	{
		std::string Out;
		for (const FVector* Vector : {&PO, &VX, &VY, &VZ})
		{
			for (const float Value : {Vector->X, Vector->Y, Vector->Z})
			{
				Out += "|" + RecorderNumber(Value);
			}
		}
		return Out;
	}

	KestovanTest::fs::path RecordingInstallation()
	{
		return KestovanTest::BuildDir() / "stage-recording";
	}

	KestovanTest::fs::path RecordingLibrary()
	{
		return RecordingInstallation() / "app" / "bin" / "x64" / "KestovanSocket.dll";
	}

	FTestProject::FTestProject(const std::string& DownloadSite)
	{
		namespace fs = KestovanTest::fs;
		const fs::path Source(KESTOVAN_SOURCE_DIR);
		const fs::path Plugin = Folder / "Project" / "Plugins" / "KestovanPlugin";
		// Also creates the Project folder above, which the copy of the project file needs.
		fs::create_directories(Plugin / "Config");
		fs::copy_file(Source / "KestovanDemo.uproject", Path());
		fs::copy_file(Source / "Plugins" / "KestovanPlugin" / "KestovanPlugin.uplugin",
					  Plugin / "KestovanPlugin.uplugin");
		std::string Settings =
			KestovanTest::ReadFile(Source / "Plugins" / "KestovanPlugin" / "Config" / "DefaultKestovanPlugin.ini");
		// Replaces the whole text, so no other setting from the source tree's file remains.
		if (!DownloadSite.empty())
		{
			Settings = "[KestovanPlugin]\nDownloadSite=" + DownloadSite + "\n";
		}
		KestovanTest::WriteFile(Plugin / "Config" / "DefaultKestovanPlugin.ini", Settings);
	}

	FRunningWorld::FRunningWorld()
	{
		FStandInEngineOptions Options;
		Options.NumPlayerControllers = 0;
		FStandInEngine::Start(Options);
		PersistentLevel = FStandInEngine::GetWorld()->PersistentLevel;
	}

	FRunningWorld::~FRunningWorld()
	{
		// A test may have stopped the engine itself.
		if (FStandInEngine::IsRunning())
		{
			FStandInEngine::Exit();
		}
	}

	void FPluginState::Reset()
	{
		KestovanPlugin::ResetProcessState();
	}

	FRecorder::FRecorder() : Library(RecordingLibrary())
	{
		// EXPECT is used because googletest's ASSERT macros return from the function, which a
		// constructor does not allow.
		EXPECT_TRUE(Library.IsLoaded()) << Library.Error();
		Reset();
	}

	FRecorder::~FRecorder()
	{
		// Drops the plug-in's binding first, while this object's handle still keeps the library
		// loaded; the recording is cleared after that, and the handle goes last, with the member.
		FPluginState::Reset();
		if (Library.IsLoaded())
		{
			Reset();
		}
	}

	void FRecorder::Bind()
	{
		// Releases whatever is bound already, since the next line overwrites the handle.
		UnloadSocketLibrary();
		SocketLibraryHandle = FPlatformProcess::GetDllHandle(*ToFString(RecordingLibrary()));
		ASSERT_NE(SocketLibraryHandle, nullptr);
		ResolveSocketFunctions();
	}

	// Splits the recorded text at its line ends. In "connect|UNREAL|/path\ndisconnect\n" the first
	// end is at 20, so the next line starts at 21 and ends at 31. Text after the last line end
	// would be left out.
	std::vector<std::string> FRecorder::Calls() const
	{
		const auto Read = Library.Function<RecorderCallsFunction>("recorderCalls");
		std::vector<std::string> Lines;
		if (!Read)
		{
			return Lines;
		}
		const std::string Text = Read();
		size_t Start = 0;
		for (size_t End = Text.find('\n'); End != std::string::npos; End = Text.find('\n', Start))
		{
			Lines.push_back(Text.substr(Start, End - Start));
			Start = End + 1;
		}
		return Lines;
	}

	std::vector<std::string> FRecorder::CallsOf(const std::string& Name) const
	{
		std::vector<std::string> Lines;
		for (const std::string& Line : Calls())
		{
			// Matches the bare name or the name followed by a bar: "connect" finds
			// "connect|UNREAL|/path" but not "disconnect".
			if (Line == Name || Line.rfind(Name + "|", 0) == 0)
			{
				Lines.push_back(Line);
			}
		}
		return Lines;
	}

	void FRecorder::Reset()
	{
		// Does nothing if the function is not found, so the constructor can call it even after a
		// failed load.
		if (const auto Function = Library.Function<RecorderResetFunction>("recorderReset"))
		{
			Function();
		}
	}

	void FRecorder::SetConnectBehaviour(int32 Behaviour)
	{
		// Calls the function without testing for it, so the library must have loaded; the two Fire
		// methods need the same.
		Library.Function<RecorderSetConnectBehaviourFunction>("recorderSetConnectBehaviour")(Behaviour);
	}

	void FRecorder::FireConnection()
	{
		Library.Function<RecorderFireFunction>("recorderFireConnection")();
	}

	void FRecorder::FireDisconnection()
	{
		Library.Function<RecorderFireFunction>("recorderFireDisconnection")();
	}
} // namespace PluginTest
