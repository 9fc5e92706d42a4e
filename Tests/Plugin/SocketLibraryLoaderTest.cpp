// Finding the socket library through the controller's registry entry, loading and binding it, and
// what the user is told when it or some of its functions is missing.
#include "CoreMinimal.h"

#include "KestovanSocketLibrary.h"
#include "PluginTestSupport.h"

#include "StandIn/DllExportSpy.h"
#include "StandIn/Log.h"
#include "StandIn/MessageDialogSpy.h"

#include "HAL/PlatformProcess.h"
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"

#include <gtest/gtest.h>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// Compared whole with the text of the dialog that is shown, so a change of one character in
	// the plug-in's message must be made here too.
	const FString MissingLibraryMessage = TEXT(
		"Kestovan Socket DLL is missing!\n\nPlease check if the kestovan editor is installed.\nYou can download it "
		"from https://www.kestovan.com/download.");
	const FString MissingFunctionsMessage =
		TEXT("Kestovan Socket DLL is missing important functionalities, which can lead to unexpected behavior or "
			 "crashes!\n\nPlease check if the kestovan editor version is up-to-date..\nYou can download it from "
			 "https://www.kestovan.com/download.");

	// UTF-16 data of Prefix filled up with letters to Units units, with an optional terminating null.
	std::vector<uint8> TextData(const FString& Prefix, int32 Units, bool bTerminated)
	{
		// A Prefix that already has Units units or more comes back as it is; it is never cut.
		FString Text = Prefix;
		while (Text.Len() < Units)
		{
			// The letter follows from the position, so a shifted or lost unit shows up in the
			// result: Prefix "ab" with Units 4 gets 'c' at position 2 and 'd' at position 3.
			Text.AppendChar(TCHAR('a' + Text.Len() % 26));
		}
		return KestovanTest::Utf16Data(ToUtf8(Text), bTerminated);
	}

	// The table macro expands to one addition for each function, so a function added to the table
	// is counted with no change here. The totals of 20 and 19 that the tests expect do have to
	// follow.
	int32 CountBound()
	{
		int32 Count = 0;
#define KESTOVAN_COUNT_SOCKET_FUNCTION(Name, Type) Count += KestovanSocket::Name ? 1 : 0;
		KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_COUNT_SOCKET_FUNCTION)
#undef KESTOVAN_COUNT_SOCKET_FUNCTION
		return Count;
	}

	class SocketLibraryLoaderTest : public ::testing::Test
	{
	protected:
		// Members are built in this order and destroyed in reverse, so State outlives the registry
		// entry, the dialog spy and the log capture.
		FPluginState State;
		FScopedControllerEntry Entry;
		FMessageDialogSpy Dialogs;
		FLogCapture Log;
	};
} // namespace

// The plug-in keeps its own table (engine code cannot include the library's sources): it must name
// exactly the library's exports, in the library's order, which is the order of the lookups.
TEST(SocketLibraryLoaderTableTest, NamesExactlyTheLibrarysExportsInOrder)
{
	std::vector<std::string> Table;
#define KESTOVAN_TABLE_NAME(Name, Type) Table.push_back(#Name);
	KESTOVAN_SOCKET_FUNCTIONS(KESTOVAN_TABLE_NAME)
#undef KESTOVAN_TABLE_NAME
	EXPECT_EQ(Table, KestovanTest::ExportNames());
	// If the table and the exports both gained a function, the comparison above would still pass.
	// This one fails then, and points to the other tests that count to 20.
	EXPECT_EQ(Table.size(), 20u);
}

TEST_F(SocketLibraryLoaderTest, PathIsTheLocationsFolderFollowedByTheLibrarysRelativePath)
{
	struct FCase
	{
		const TCHAR* Location;
		const TCHAR* Path;
	};
	// The folder ends at the last separator of either kind, and the separators inside it stay as
	// written: "C:/Tools\Kestovan/Editor.exe" is cut at its last slash and keeps the backslash. A
	// location ending in a separator loses only that one. Without any separator the folder is
	// empty, and the path starts at "/app".
	const FCase Cases[] = {
		{TEXT("C:\\Tools\\Controller\\Editor.exe"), TEXT("C:\\Tools\\Controller/app/bin/x64/KestovanSocket.dll")},
		{TEXT("C:\\Tools\\Controller\\"), TEXT("C:\\Tools\\Controller/app/bin/x64/KestovanSocket.dll")},
		{TEXT("/opt/kestovan/KestovanEditor"), TEXT("/opt/kestovan/app/bin/x64/KestovanSocket.dll")},
		{TEXT("C:/Tools\\Kestovan/Editor.exe"), TEXT("C:/Tools\\Kestovan/app/bin/x64/KestovanSocket.dll")},
		{TEXT("D:\\Tools/Kestovan\\Editor.exe"), TEXT("D:\\Tools/Kestovan/app/bin/x64/KestovanSocket.dll")},
		{TEXT("Editor.exe"), TEXT("/app/bin/x64/KestovanSocket.dll")},
		{TEXT(""), TEXT("/app/bin/x64/KestovanSocket.dll")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(Case.Location));
		Entry.SetLocation(Case.Location);
		EXPECT_EQ(ToUtf8(GetSocketLibraryPath()), ToUtf8(Case.Path));
	}
}

// An absent value gives an empty path, unlike a value that is present but empty, which the test
// above expects to give "/app/bin/x64/KestovanSocket.dll".
TEST_F(SocketLibraryLoaderTest, PathIsEmptyWithoutTheKeyOrTheValue)
{
	Entry.RemoveKey();
	EXPECT_TRUE(GetSocketLibraryPath().IsEmpty());

	Entry.SetLocation(TEXT("C:\\Tools\\Editor.exe"));
	Entry.RemoveLocation();
	EXPECT_TRUE(GetSocketLibraryPath().IsEmpty());
}

TEST_F(SocketLibraryLoaderTest, ValueOfExactlyTheBufferIsReadWholeAndALongerOneCountsAsAbsent)
{
	// 511 units and a null, or 512 units without one, fill the 1024-byte buffer exactly. The folder
	// ends at the value's last unit but one, so that a read one unit short would find another one.
	// REG_BINARY keeps the system from adding a null of its own.
	auto Location = [](int32 Units)
	{ return FString(TEXT("C:\\Near\\")) + FString::ChrN(Units - 10, TEXT('x')) + TEXT("\\y"); };
	struct FCase
	{
		const char* Name;
		int32 Units;
		bool bTerminated;
		uint32 Type;
		bool bFound;
	};
	// Both cases that count as absent come to 1026 bytes, one unit over the buffer: 513 * 2, and
	// (512 + 1) * 2. The terminating null therefore counts towards the size.
	const FCase Cases[] = {
		{"511 units and a null", 511, true, REG_SZ, true},
		{"512 units without a null", 512, false, REG_BINARY, true},
		{"513 units", 513, false, REG_BINARY, false},
		{"512 units and a null", 512, true, REG_SZ, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The prefix has 8 units and the ending 2, so Units - 10 letters between them give exactly
		// Units: for 511 that is 8 + 501 + 2.
		const FString Value = Location(Case.Units);
		ASSERT_EQ(Value.Len(), Case.Units);
		Entry.SetLocationData(Case.Type, TextData(Value, Case.Units, Case.bTerminated));
		const FString Path = GetSocketLibraryPath();
		if (Case.bFound)
		{
			// LeftChop(2) takes off the closing "\y", which leaves the folder that the loader has
			// to find.
			EXPECT_EQ(ToUtf8(Path), ToUtf8(Value.LeftChop(2) + TEXT("/app/bin/x64/KestovanSocket.dll")));
		}
		else
		{
			EXPECT_TRUE(Path.IsEmpty()) << ToUtf8(Path);
		}
	}
}

TEST_F(SocketLibraryLoaderTest, ValueIsReadUpToItsFirstNull)
{
	const FString First(TEXT("C:\\One\\Editor.exe"));
	const FString Second(TEXT("\\Two\\Other.exe"));
	// Two terminated strings stand back to back in one value. A reader that went by the data's
	// size would find its last separator in the second string and return a folder ending in
	// "\Two".
	std::vector<uint8> Data = TextData(First, First.Len(), true);
	const std::vector<uint8> After = TextData(Second, Second.Len(), true);
	Data.insert(Data.end(), After.begin(), After.end());
	Entry.SetLocationData(REG_BINARY, Data);
	EXPECT_EQ(ToUtf8(GetSocketLibraryPath()), "C:\\One/app/bin/x64/KestovanSocket.dll");
}

TEST_F(SocketLibraryLoaderTest, StagedLibraryLoadsWithAllTwentyFunctionsAndNoMessage)
{
	Entry.SetLocation(ToFString(KestovanTest::StagedController()));
	LoadSocketLibrary();

	EXPECT_TRUE(IsSocketLibraryLoaded());
	EXPECT_EQ(CountBound(), 20);
	EXPECT_EQ(Dialogs.Num(), 0);
	const FString ExpectedPath = ToFString(KestovanTest::StageDir()) + TEXT("/app/bin/x64/KestovanSocket.dll");
	// Index 0 also fixes the order: the path is logged before anything else in this category.
	EXPECT_EQ(ToUtf8(Log.GetTexts(TEXT("LogKestovan"))[0]), ToUtf8(TEXT("Library path: ") + ExpectedPath));

	UnloadSocketLibrary();
	EXPECT_FALSE(IsSocketLibraryLoaded());
	EXPECT_EQ(CountBound(), 0);
}

TEST_F(SocketLibraryLoaderTest, MissingLibraryIsReportedOnceAndNothingIsBound)
{
	struct FCase
	{
		const char* Name;
		bool bKey;
		FString Location;
	};
	// Three ways to end without a library: an empty path, a full path with no file behind it, and
	// a path that starts at "/app" because the location has no separator.
	const FCase Cases[] = {
		{"no registry entry", false, FString()},
		{"no file at the path", true, ToFString(KestovanTest::BuildDir() / "no-installation" / "KestovanEditor")},
		{"no folder in the location", true, TEXT("KestovanEditor")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The spy and the log capture serve all the cases, so what an earlier case left would
		// spoil the count of one dialog and the first log line.
		Dialogs.Clear();
		Log.Clear();
		if (Case.bKey)
		{
			Entry.SetLocation(Case.Location);
		}
		else
		{
			Entry.RemoveKey();
		}

		LoadSocketLibrary();

		EXPECT_FALSE(IsSocketLibraryLoaded());
		EXPECT_EQ(CountBound(), 0);
		const TArray<FShownMessageDialog> Shown = Dialogs.GetDialogs();
		// An assertion that stops the test, because the lines below index the first dialog.
		ASSERT_EQ(Shown.Num(), 1);
		EXPECT_EQ(Shown[0].Type, EAppMsgType::Ok);
		EXPECT_TRUE(Shown[0].bDefaultTitle);
		EXPECT_EQ(ToUtf8(Shown[0].Text), ToUtf8(MissingLibraryMessage));
		// Without the key the path is empty, and the line expected is the bare "Library path: ".
		const FString Path = GetSocketLibraryPath();
		EXPECT_EQ(ToUtf8(Log.GetTexts(TEXT("LogKestovan"))[0]), ToUtf8(TEXT("Library path: ") + Path));
	}
}

TEST_F(SocketLibraryLoaderTest, LibraryLackingAFunctionIsReportedOnceAfterAllTwentyLookups)
{
	// The order matters: the checks after the loop look at the state that the last variant, the
	// one without connect, leaves behind.
	for (const char* Missing : {"unSubscribeModel", "getVersion", "connect"})
	{
		SCOPED_TRACE(Missing);
		FPluginState::Reset();
		Dialogs.Clear();
		const KestovanTest::fs::path Installation =
			KestovanTest::StageVariantsDir() / (std::string("without-") + Missing);
		Entry.SetLocation(ToFString(Installation / (std::string("KestovanEditor") + KestovanTest::ExecutableSuffix())));
		FDllExportSpy Exports;
		// -1 stands for a dialog that was never shown, which a count of 0 could not be told from.
		int32 LookupsWhenShown = -1;
		int32 BoundWhenShown = -1;
		// The counts are taken while the dialog is up. 20 lookups with 19 functions bound prove
		// that the message waits for the last lookup instead of appearing at the first failure.
		Dialogs.SetOnShown(
			[&](const FShownMessageDialog&)
			{
				LookupsWhenShown = Exports.Num();
				BoundWhenShown = CountBound();
			});

		LoadSocketLibrary();
		// The callback refers to locals of this pass, so it must be gone before they are.
		Dialogs.SetOnShown(nullptr);

		EXPECT_TRUE(IsSocketLibraryLoaded());
		EXPECT_EQ(CountBound(), 19);
		EXPECT_EQ(ToUtf8Lines(Exports.GetNames()), KestovanTest::ExportNames());
		EXPECT_EQ(LookupsWhenShown, 20);
		EXPECT_EQ(BoundWhenShown, 19);
		const TArray<FShownMessageDialog> Shown = Dialogs.GetDialogs();
		ASSERT_EQ(Shown.Num(), 1);
		EXPECT_EQ(ToUtf8(Shown[0].Text), ToUtf8(MissingFunctionsMessage));
	}
	// The last variant lacks only connect: the C library's function of that name is not taken for it.
	EXPECT_EQ(KestovanSocket::connect, nullptr);
	// The variant before lacked getVersion, so a pointer here shows that the last load bound it
	// afresh.
	EXPECT_NE(KestovanSocket::getVersion, nullptr);
}

TEST_F(SocketLibraryLoaderTest, MessagesAreLocalisedTextsOfThePlugIn)
{
	// Translations are found by namespace and key, so renaming either would cut the messages off
	// from their translated texts.
	EXPECT_TRUE(SocketDllMissingText.IsLocalized());
	EXPECT_EQ(ToUtf8(FTextInspector::GetNamespace(SocketDllMissingText)), "KestovanPlugin");
	EXPECT_EQ(ToUtf8(FTextInspector::GetKey(SocketDllMissingText)), "SocketDLLMissing");
	EXPECT_TRUE(SocketFunctionsMissingText.IsLocalized());
	EXPECT_EQ(ToUtf8(FTextInspector::GetNamespace(SocketFunctionsMissingText)), "KestovanPlugin");
	EXPECT_EQ(ToUtf8(FTextInspector::GetKey(SocketFunctionsMissingText)), "KestovanSocketFuncMissing");
}

TEST_F(SocketLibraryLoaderTest, UnloadWithoutALoadReleasesNothing)
{
	// The recorder holds a reference of its own on the library: an unload that released a handle
	// the binding no longer holds would take that reference away, and Windows would unload the file.
	FRecorder Recorder;
	Recorder.Bind();
	// This first unload gives back the binding's own reference. The two calls further down then
	// have nothing to release.
	UnloadSocketLibrary();
	ASSERT_TRUE(KestovanTest::IsLibraryLoaded(RecordingLibrary()));
	Log.Clear();

	UnloadSocketLibrary();
	UnloadSocketLibraryCommand();

	EXPECT_TRUE(KestovanTest::IsLibraryLoaded(RecordingLibrary()));
	EXPECT_FALSE(IsSocketLibraryLoaded());
	EXPECT_EQ(SocketLibraryHandle, nullptr);
	EXPECT_EQ(CountBound(), 0);
	EXPECT_EQ(Log.GetLines().Num(), 0);
}

TEST_F(SocketLibraryLoaderTest, ClearingTheFunctionsKeepsTheLibraryLoaded)
{
	// Only the folder of this location counts; the loader replaces the file name with the
	// library's relative path.
	Entry.SetLocation(ToFString(RecordingInstallation() / "KestovanEditor"));
	FRecorder Recorder;
	LoadSocketLibraryCommand();
	ASSERT_EQ(CountBound(), 20);
	ForwardEmptyLists();
	ASSERT_EQ(Recorder.Calls(), std::vector<std::string>{"emptyLists"});

	ClearSocketFunctions();
	EXPECT_TRUE(IsSocketLibraryLoaded());
	EXPECT_EQ(CountBound(), 0);
	// A function the binding does not hold is never called.
	ForwardEmptyLists();
	// The one entry dates from before the clearing; a second call getting through would make it
	// two.
	EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{"emptyLists"});

	UnloadSocketLibraryCommand();
	EXPECT_FALSE(IsSocketLibraryLoaded());
}

TEST_F(SocketLibraryLoaderTest, ReadRegistryStringLeavesTheDefaultOnFailure)
{
	Entry.SetLocation(TEXT("C:\\Tools\\Editor.exe"));
	HKEY Key = nullptr;
	ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, TEXT("Software\\kestovan\\editor"), &Key), ERROR_SUCCESS);

	FString Value;
	EXPECT_EQ(ReadRegistryString(Key, TEXT("location"), Value, TEXT("default")), 0);
	EXPECT_EQ(ToUtf8(Value), "C:\\Tools\\Editor.exe");
	// Value still holds the path from the first read, so "default" shows that a failed read
	// overwrites the old content.
	EXPECT_EQ(ReadRegistryString(Key, TEXT("absent"), Value, TEXT("default")), int32(ERROR_FILE_NOT_FOUND));
	EXPECT_EQ(ToUtf8(Value), "default");
	// The checks since the key was opened do not stop the test when they fail, so the key is
	// closed in that case too.
	RegCloseKey(Key);
}
