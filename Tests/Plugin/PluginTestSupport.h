// Fixtures of the plug-in's tests: the controller's registry entry set for one test and put back
// afterwards, the plug-in's process-wide state returned to its start, and the recording stand-in
// for the socket library loaded into the plug-in's binding.
#pragma once

#include "CoreMinimal.h"

#include "KestovanTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class ULevel;

namespace PluginTest
{
	FString ToFString(const std::string& Utf8);
	FString ToFString(const KestovanTest::fs::path& Path);
	std::string ToUtf8(const FString& Text);
	std::vector<std::string> ToUtf8Lines(const TArray<FString>& Lines);

	// Whether the socket library is loaded when a box is sent.
	enum class ELibrary
	{
		Loaded,
		NotLoaded,
	};

	// The lines that SendEntireBoundingBox logs after the lines of the actors it joined, for the
	// scene box Box (the zero box when no static-mesh actor was found).
	std::vector<std::string> SceneBoxLines(const FBox& Box, ELibrary Library);
	std::vector<std::string> Join(std::vector<std::string> First, const std::vector<std::string>& Second);

	// The twelve numbers of a box quadruple, as the recorder writes them after an identifier and a
	// label ("|x|y|z|..."); two boxes give the same text only when their floats are the same bits.
	std::string RecordedBox(const FVector& PO, const FVector& VX, const FVector& VY, const FVector& VZ);

	// The staged installation of the recording library: stage-recording/app/bin/x64/KestovanSocket.dll.
	KestovanTest::fs::path RecordingInstallation();
	KestovanTest::fs::path RecordingLibrary();

	// A project of the test's own in a temporary folder: the demo project's file and the plug-in's
	// descriptor and settings copied from the source tree, so that the engine finds and starts the
	// plug-in's module as in a packaged game, and the project's log and settings stay in the folder.
	class FTestProject
	{
	public:
		// A download site replaces the plug-in's settings with one naming it.
		explicit FTestProject(const std::string& DownloadSite = std::string());
		KestovanTest::fs::path Path() const { return Folder / "Project" / "Demo.uproject"; }
		FString File() const { return ToFString(Path()); }
		const KestovanTest::fs::path& Root() const { return Folder.Path(); }

	private:
		KestovanTest::FTempDir Folder;
	};

	// The controller's registry entry for one test (see KestovanTest::FScopedControllerEntry), also
	// set from engine text.
	class FScopedControllerEntry : public KestovanTest::FScopedControllerEntry
	{
	public:
		using KestovanTest::FScopedControllerEntry::SetLocation;
		void SetLocation(const FString& Location) { SetLocation(ToUtf8(Location)); }
	};

	// Shows the plug-in's line per applied update (logged at Verbose) while it lives, as the host's
	// -LogCmds="LogKestovan Verbose" does; the category's verbosity before is restored afterwards.
	class FUpdateLinesShown
	{
	public:
		FUpdateLinesShown();
		~FUpdateLinesShown();
		FUpdateLinesShown(const FUpdateLinesShown&) = delete;
		FUpdateLinesShown& operator=(const FUpdateLinesShown&) = delete;

	private:
		ELogVerbosity::Type Before;
	};

	// Returns the plug-in's process-wide state to how it is before the module starts, now and when
	// it goes, through the units of state that the plug-in registers (KestovanProcessState.h).
	class FPluginState
	{
	public:
		FPluginState() { Reset(); }
		~FPluginState() { Reset(); }
		static void Reset();
	};

	// A running world without player controllers for one test, its persistent level ready for
	// actors, and stopped when it goes.
	class FRunningWorld
	{
	public:
		FRunningWorld();
		~FRunningWorld();
		ULevel* Level() const { return PersistentLevel; }

	private:
		ULevel* PersistentLevel = nullptr;
	};

	// The recording library, loaded into the plug-in's binding as LoadSocketLibrary would load the
	// controller's, plus a handle of the test's own on the same file so that its recording can be
	// read after the plug-in has released it.
	class FRecorder
	{
	public:
		FRecorder();
		~FRecorder();

		// Loads it into the plug-in's binding (SocketLibraryHandle and the twenty functions).
		void Bind();
		// The calls recorded so far, one line each ("connect|UNREAL|/path").
		std::vector<std::string> Calls() const;
		// Those of the calls whose name is Name.
		std::vector<std::string> CallsOf(const std::string& Name) const;
		void Reset();
		void SetConnectBehaviour(int32 Behaviour);
		void FireConnection();
		void FireDisconnection();

	private:
		KestovanTest::FLibrary Library;
	};
} // namespace PluginTest
