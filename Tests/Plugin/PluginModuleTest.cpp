// The plug-in's module: its static registration, start-up and shut-down, and the write-back of the
// editor's background-CPU setting.
#include "CoreMinimal.h"

#include "KestovanConnection.h"
#include "KestovanPlugin.h"
#include "KestovanThrottleSetting.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"

#include "CoreGlobals.h"
#include "Internationalization/Text.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/MessageDialogSpy.h"
#include "StandIn/String.h"

#include <gtest/gtest.h>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	const FName ModuleName(TEXT("KestovanPlugin"));

	// Googletest builds a fresh fixture for each test. State is the first member, so its reset
	// comes before the other members exist and again after they are gone. TearDown runs before any
	// of them is destroyed.
	class PluginModuleTest : public ::testing::Test
	{
	protected:
		// The engine goes first if a test left it running, then the module if a test loaded it
		// directly, and the project path last. A recorder local to a test is already destroyed by
		// now, and its state reset has dropped the plug-in's binding before the unload here.
		void TearDown() override
		{
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
			FModuleManager::Get().UnloadModule(ModuleName);
			FPaths::SetProjectFilePath(FString());
		}

		// Points the config system at Project, as the engine's start does.
		void UseProject(const FTestProject& Project)
		{
			FPaths::SetProjectFilePath(Project.File());
			// The path has to be set by now, because the ini names worked out here,
			// GEditorPerProjectIni among them, depend on the project. The tests then look for that
			// file in their own temporary folder.
			FConfigCacheIni::InitializeConfigSystem();
		}

		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FScopedControllerEntry Entry;
		FMessageDialogSpy Dialogs;
		FLogCapture Log;
	};
} // namespace

TEST_F(PluginModuleTest, RegistersUnderItsNameAndStartsWhenLoaded)
{
	// The entry must be in place before LoadModule, since start-up looks for the library through
	// it.
	Entry.SetLocation(ToFString(RecordingInstallation() / "KestovanEditor"));
	// Creating the recorder clears the recording, so the single connect counted below can only
	// come from this start-up.
	FRecorder Recorder;

	IModuleInterface* Module = FModuleManager::Get().LoadModule(ModuleName);

	ASSERT_NE(Module, nullptr);
	EXPECT_NE(dynamic_cast<FKestovanPluginModule*>(Module), nullptr);
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(Module->SupportsAutomaticShutdown());
	EXPECT_FALSE(Module->IsGameModule());
	EXPECT_TRUE(IsSocketLibraryLoaded());
	EXPECT_TRUE(bConnected);
	EXPECT_EQ(Recorder.CallsOf("connect").size(), 1u);
	EXPECT_EQ(Dialogs.Num(), 0);
}

TEST_F(PluginModuleTest, StartWithoutTheLibraryOpensNothingAndMakesTheShutDownSilent)
{
	FTestProject Project;
	UseProject(Project);
	Entry.RemoveKey();
	// Set before the start to show two things: a start without the library does not clear the
	// flag, and the shut-down then writes nothing even though a change is pending.
	bThrottleSettingChanged = true;

	FModuleManager::Get().LoadModule(ModuleName);

	EXPECT_FALSE(IsSocketLibraryLoaded());
	EXPECT_FALSE(bConnected);
	EXPECT_EQ(Dialogs.Num(), 1);
	EXPECT_EQ(Lines(), std::vector<std::string>{"Library path: "});
	// The flag is left as it was: nothing cleared it.
	EXPECT_TRUE(bThrottleSettingChanged);
	// Clears the start-up's line, so that the check after the unload sees only what the shut-down
	// logs, in any category.
	Log.Clear();

	FModuleManager::Get().UnloadModule(ModuleName);

	EXPECT_TRUE(Log.GetLines().Num() == 0);
	EXPECT_FALSE(KestovanTest::fs::exists(KestovanTest::fs::path(StandInToStdString(GEditorPerProjectIni))));
}

// The full path of a shut-down with the library loaded: close the connection, release the library,
// write the setting. The order of the first two shows in the recorded disconnect, which could not
// reach a library already released.
TEST_F(PluginModuleTest, ShutDownClosesReleasesAndWritesThePendingSetting)
{
	FTestProject Project;
	UseProject(Project);
	Entry.SetLocation(ToFString(RecordingInstallation() / "KestovanEditor"));
	FRecorder Recorder;
	FModuleManager::Get().LoadModule(ModuleName);
	ASSERT_TRUE(bConnected);
	// Start-up cleared it; a change made since is pending.
	EXPECT_FALSE(bThrottleSettingChanged);
	bThrottleSettingChanged = true;
	Log.Clear();

	FModuleManager::Get().UnloadModule(ModuleName);

	EXPECT_EQ(Lines(), (std::vector<std::string>{"KestovanClose", "Closing Kestovan...", "Disconnecting Kestovan...",
												 "Kestovan is disconnected and closed."}));
	// Read through the recorder's own handle, which still works after the plug-in has let go of
	// the library.
	EXPECT_EQ(Recorder.CallsOf("disconnect"), std::vector<std::string>{"disconnect"});
	EXPECT_FALSE(IsSocketLibraryLoaded());
	EXPECT_EQ(KestovanSocket::disconnect, nullptr);
	// Flushed to disk, not only set in the cache.
	const std::string Written =
		KestovanTest::ReadFile(KestovanTest::fs::path(StandInToStdString(GEditorPerProjectIni)));
	EXPECT_NE(Written.find("[/Script/UnrealEd.EditorPerProjectUserSettings]"), std::string::npos) << Written;
	EXPECT_NE(Written.find("bThrottleCPUWhenNotForeground=False"), std::string::npos) << Written;
	// Starts as true, so that neither a failed read nor a stored True can pass for the expected
	// False.
	bool bValue = true;
	EXPECT_TRUE(GConfig->GetBool(TEXT("/Script/UnrealEd.EditorPerProjectUserSettings"),
								 TEXT("bThrottleCPUWhenNotForeground"), bValue, GEditorPerProjectIni));
	EXPECT_FALSE(bValue);
	// The flag stays set.
	EXPECT_TRUE(bThrottleSettingChanged);
}

// The counterpart of the test above: a start with the library leaves the flag false, and with no
// change made afterwards the unload must not even create the ini file.
TEST_F(PluginModuleTest, ShutDownWithoutAPendingChangeWritesNothing)
{
	FTestProject Project;
	UseProject(Project);
	Entry.SetLocation(ToFString(RecordingInstallation() / "KestovanEditor"));
	FRecorder Recorder;
	FModuleManager::Get().LoadModule(ModuleName);

	FModuleManager::Get().UnloadModule(ModuleName);

	EXPECT_FALSE(IsSocketLibraryLoaded());
	EXPECT_FALSE(KestovanTest::fs::exists(KestovanTest::fs::path(StandInToStdString(GEditorPerProjectIni))));
}

// Calls the two setting functions directly, with no module loaded. The clear has to win although
// the flag was set, so the restore finds nothing pending and no file appears.
TEST_F(PluginModuleTest, ClearingThePendingChangeKeepsTheSettingUnwritten)
{
	FTestProject Project;
	UseProject(Project);
	bThrottleSettingChanged = true;
	ClearThrottleSettingChanged();
	RestoreThrottleSetting();
	EXPECT_FALSE(KestovanTest::fs::exists(KestovanTest::fs::path(StandInToStdString(GEditorPerProjectIni))));
}

// The engine finds the plug-in in the project, starts its module in the descriptor's phase (before
// any world exists) and shuts it down at exit; the missing-library message names the download site
// of the plug-in's settings.
TEST_F(PluginModuleTest, EngineStartsTheModuleFromTheProjectsPlugIn)
{
	// A non-empty site makes the project write its own plug-in settings, so the address expected
	// in the message cannot come from the source tree's settings.
	FTestProject Project("https://downloads.example.org/kestovan");
	// Without the key the library is not found, which is what brings up the dialog this test
	// reads.
	Entry.RemoveKey();
	FStandInEngineOptions Options;
	Options.ProjectFile = Project.File();

	FStandInEngine::Start(Options);

	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(ModuleName));
	const TArray<FShownMessageDialog> Shown = Dialogs.GetDialogs();
	ASSERT_EQ(Shown.Num(), 1);
	EXPECT_EQ(ToUtf8(Shown[0].Text), "Kestovan Socket DLL is missing!\n\nPlease check if the kestovan editor is "
									 "installed.\nYou can download it from https://downloads.example.org/kestovan.");
	// Exits here and not in TearDown, because the unload at exit is part of what is checked.
	// TearDown then sees that the engine has stopped and skips its own exit.
	FStandInEngine::Exit();
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(ModuleName));
}

TEST_F(PluginModuleTest, BackgroundCpuTextsAreLocalisedInThePlugInsNamespace)
{
	// Text is a reference, so the checks inspect the plug-in's own text object with its namespace
	// and key. Start holds only the beginning of the expected wording.
	struct FCase
	{
		const FText& Text;
		const TCHAR* Key;
		const char* Start;
	};
	const FCase Cases[] = {
		{LessCpuMessage_UE_4_16, TEXT("ksvo_less_cpu_msg_UE_4_16"),
		 "kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine"},
		{LessCpuMessage_UE_4_17, TEXT("ksvo_less_cpu_msg_UE_4_17"),
		 "kestovan needs setting 'ThrottleCPUWhenNotForeground' disabled!\n\nRestart the Unreal Engine"},
		{LessCpuTitle, TEXT("ksvo_less_cpu_title"), "Warning: Disable 'Use Less CPU when in Background'"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(Case.Key));
		EXPECT_TRUE(Case.Text.IsLocalized());
		EXPECT_EQ(ToUtf8(FTextInspector::GetNamespace(Case.Text)), "KestovanPlugin");
		EXPECT_EQ(ToUtf8(FTextInspector::GetKey(Case.Text)), ToUtf8(Case.Key));
		// Searching backwards from position 0 can match only at index 0, so the result is 0 when
		// the text begins with Start and npos otherwise.
		EXPECT_EQ(ToUtf8(Case.Text.ToString()).rfind(Case.Start, 0), 0u);
	}
	// The two messages begin alike in the table above and are told apart here by the settings path
	// each ends with.
	EXPECT_TRUE(LessCpuMessage_UE_4_16.ToString().EndsWith(TEXT("General -> Miscellaneous -> Performance")));
	EXPECT_TRUE(LessCpuMessage_UE_4_17.ToString().EndsWith(TEXT("Editor Preferences -> General -> Performance")));
}

// Every unit of the plug-in's process-wide state registers its own reset: each one, changed,
// is back at its start after one reset.
TEST_F(PluginModuleTest, ResettingTheProcessStateReturnsEveryUnitToItsStart)
{
	FRecorder Recorder;
	Recorder.Bind();
	// Set by hand, without a connect call. If the reset closed the connection in the ordinary way,
	// a disconnect would be recorded and the last checks would fail.
	bConnected = true;
	LevelPath = TEXT("/Game/Maps/Demo.Demo:PersistentLevel");
	ProjectName = TEXT("Demo");
	bThrottleSettingChanged = true;
	// One entry in each list is enough to tell a cleared list from an untouched one.
	BoundingBoxEntries.Add(MakeShareable(new FBoundingBoxEntry()));
	CameraEntries.Add(MakeShareable(new FCameraEntry()));
	MoveableEntries.Add(MakeShareable(new FMoveableEntry()));
	Log.Clear();

	// Called directly, because the fixture's own reset runs only when State is destroyed, after
	// the checks.
	FPluginState::Reset();

	EXPECT_EQ(SocketLibraryHandle, nullptr);
	EXPECT_EQ(KestovanSocket::connect, nullptr);
	EXPECT_FALSE(bConnected);
	EXPECT_TRUE(LevelPath.IsEmpty());
	EXPECT_TRUE(ProjectName.IsEmpty());
	EXPECT_FALSE(bThrottleSettingChanged);
	EXPECT_EQ(BoundingBoxEntries.Num(), 0);
	EXPECT_EQ(CameraEntries.Num(), 0);
	EXPECT_EQ(MoveableEntries.Num(), 0);
	// Nothing reached the library or the log on the way.
	EXPECT_TRUE(Recorder.Calls().empty());
	EXPECT_EQ(Log.GetLines().Num(), 0);
}
