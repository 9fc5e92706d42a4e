/*
 * Pins down how the config cache reads, holds and writes ini files, using real files in a
 * temporary folder that each test makes for itself. A test either sets values, flushes and
 * compares the bytes on disk, or writes a file first and then reads it through the cache. The
 * cache answers from memory once it holds a file, so the tests that change or remove a file behind
 * its back depend on the exact order of set, flush and read. The initialisation test works on the
 * global GConfig and the project path instead of a local store, and puts both back at the end.
 */
#include "CoreMinimal.h"

#include "CoreGlobals.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "StandIn/Log.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using CoreTestSupport::ReadFile;
using CoreTestSupport::ToPath;
using CoreTestSupport::WriteFile;

namespace
{
	// The expected file texts below spell this section and key out as literals, so a change here
	// has to be made there too.
	const TCHAR* const EditorSection = TEXT("/Script/UnrealEd.EditorPerProjectUserSettings");
	const TCHAR* const ThrottleKey = TEXT("bThrottleCPUWhenNotForeground");
} // namespace

TEST(ConfigCacheIniTest, WritesAChangedSettingOnFlushAndKeepsItCached)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	// File only builds the path. The folders Saved/Config/LinuxNoEditor do not exist yet, so the
	// flush has to create them as well.
	const FString File = Directory.File("Saved/Config/LinuxNoEditor/EditorPerProjectUserSettings.ini");
	FConfigCacheIni Config;
	Config.SetBool(EditorSection, ThrottleKey, false, File);
	EXPECT_FALSE(std::filesystem::exists(ToPath(File))) << "nothing is written before the flush";

	Config.Flush(false, File);
	EXPECT_EQ(ReadFile(ToPath(File)),
			  "[/Script/UnrealEd.EditorPerProjectUserSettings]\nbThrottleCPUWhenNotForeground=False\n\n");
	// Starts as the opposite of the stored value, so the false checked below must have come from
	// the cache. The key is given in lower case to show that the lookup ignores case.
	bool bValue = true;
	EXPECT_TRUE(Config.GetBool(EditorSection, TEXT("bthrottlecpuwhennotforeground"), bValue, File));
	EXPECT_FALSE(bValue);

	// Still cached after a flush that keeps the file: a change on disk is not seen.
	WriteFile(ToPath(File), "[/Script/UnrealEd.EditorPerProjectUserSettings]\nbThrottleCPUWhenNotForeground=True\n");
	EXPECT_TRUE(Config.GetBool(EditorSection, ThrottleKey, bValue, File));
	EXPECT_FALSE(bValue);
	// Removed from the cache, the file is read again on its next use.
	Config.Flush(true, File);
	// bValue is still false here, so true can only come from the text written to disk above. It
	// also shows that the removing flush did not write the cached False over that text, as nothing
	// had changed since the first flush.
	EXPECT_TRUE(Config.GetBool(EditorSection, ThrottleKey, bValue, File));
	EXPECT_TRUE(bValue);
}

// Reads an untidy file, changes one key, adds a section and checks what the rewrite keeps and what
// it drops.
TEST(ConfigCacheIniTest, ReadsAnExistingFileOnFirstUseAndWritesItBackWhole)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	const FString File = Directory.File("EditorPerProjectUserSettings.ini");
	// The first three bytes are the UTF-8 byte order mark. The mark, the comment line, the key
	// before any section and the line without an equals sign are all absent from the rewrite. The
	// spaces round the bShowFrameRateAndMemory key and value go too, and the \r\n line ends become
	// \n.
	WriteFile(ToPath(File), "\xEF\xBB\xBF; written by the editor\r\n"
							"stray=line before any section\r\n"
							"[/Script/UnrealEd.EditorPerProjectUserSettings]\r\n"
							"bThrottleCPUWhenNotForeground=True\r\n"
							"  bShowFrameRateAndMemory = False  \r\n"
							"+RecentFiles=one\r\n"
							"+RecentFiles=two\r\n"
							"no equals sign here\r\n"
							"\r\n"
							"[ContentBrowser]\r\n"
							"Greeting=\" hello \"\r\n");
	FConfigCacheIni Config;
	FString Text;
	EXPECT_TRUE(Config.GetString(TEXT("ContentBrowser"), TEXT("Greeting"), Text, File));
	EXPECT_TRUE(Text.Equals(TEXT(" hello "))) << "quotes keep the spaces";
	EXPECT_TRUE(Config.GetString(EditorSection, TEXT("bShowFrameRateAndMemory"), Text, File));
	EXPECT_TRUE(Text.Equals(TEXT("False")));
	// Text holds "False" from the read before. Neither miss, one for an unknown section and one
	// for an unknown key, may touch it.
	EXPECT_FALSE(Config.GetString(TEXT("Nowhere"), TEXT("stray"), Text, File));
	EXPECT_FALSE(Config.GetString(EditorSection, TEXT("Missing"), Text, File));
	EXPECT_TRUE(Text.Equals(TEXT("False"))) << "a miss leaves the value as it was";

	// Replaces the value in place: the key stays first in its section. The section added next goes
	// to the end of the file.
	Config.SetBool(EditorSection, ThrottleKey, false, File);
	Config.SetString(TEXT("New Section"), TEXT("Key"), TEXT("Value"), File);
	// Without a file name the flush covers the changed files in the cache.
	Config.Flush(false);
	// Both +RecentFiles lines survive in their order, so a repeated key of this kind is not merged
	// into one. Greeting gets its quotes back, as its spaces would be lost without them. Each
	// section ends with one blank line.
	EXPECT_EQ(ReadFile(ToPath(File)), "[/Script/UnrealEd.EditorPerProjectUserSettings]\n"
									  "bThrottleCPUWhenNotForeground=False\n"
									  "bShowFrameRateAndMemory=False\n"
									  "+RecentFiles=one\n"
									  "+RecentFiles=two\n"
									  "\n"
									  "[ContentBrowser]\n"
									  "Greeting=\" hello \"\n"
									  "\n"
									  "[New Section]\n"
									  "Key=Value\n"
									  "\n");
}

TEST(ConfigCacheIniTest, WritesOnlyFilesThatChanged)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	const FString Read = Directory.File("Read.ini");
	const FString Changed = Directory.File("Changed.ini");
	const FString Other = Directory.File("Other.ini");
	WriteFile(ToPath(Read), "[Section]\nKey=True\n");
	FConfigCacheIni Config;
	bool bValue = false;
	// Loads the file into the cache, so that the SetBool below has a stored value to compare with.
	ASSERT_TRUE(Config.GetBool(TEXT("Section"), TEXT("Key"), bValue, Read));
	Config.SetBool(TEXT("Section"), TEXT("Key"), true, Read); // the same value: no change
	// With the file gone, a write shows itself: if a flush wrote this unchanged file after all, it
	// would exist again.
	std::filesystem::remove(ToPath(Read));
	Config.SetString(TEXT("Section"), TEXT("Key"), TEXT("1"), Changed);
	Config.SetString(TEXT("Section"), TEXT("Key"), TEXT("2"), Other);

	Config.Flush(false, Changed);
	EXPECT_TRUE(std::filesystem::exists(ToPath(Changed)));
	EXPECT_FALSE(std::filesystem::exists(ToPath(Other))) << "a named flush writes that file only";
	EXPECT_FALSE(std::filesystem::exists(ToPath(Read)));

	// The same trick for a file that has been flushed once. It has no change left, so the next
	// flush must not bring it back.
	std::filesystem::remove(ToPath(Changed));
	// Other is the one file with a change still waiting, left over by the named flush above.
	Config.Flush(true);
	EXPECT_FALSE(std::filesystem::exists(ToPath(Read))) << "an unchanged file is never written";
	EXPECT_FALSE(std::filesystem::exists(ToPath(Changed))) << "a flushed file is written once";
	EXPECT_EQ(ReadFile(ToPath(Other)), "[Section]\nKey=2\n\n");
}

TEST(ConfigCacheIniTest, ReadsBooleansAsTheEngineDoes)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	const FString File = Directory.File("Bools.ini");
	struct FCase
	{
		const TCHAR* Text;
		bool bValue;
	};
	// Words count in any letter case, and a number other than 0 is true, as "5" shows. Unknown or
	// empty text reads as false, yet GetBool still returns true for it, because its result tells
	// whether the key exists and not whether the text made sense.
	const FCase Cases[] = {{TEXT("True"), true}, {TEXT("true"), true},	   {TEXT("YES"), true},	   {TEXT("on"), true},
						   {TEXT("1"), true},	 {TEXT("5"), true},		   {TEXT("False"), false}, {TEXT("0"), false},
						   {TEXT("no"), false},	 {TEXT("garbage"), false}, {TEXT(""), false}};
	FConfigCacheIni Config;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Text)));
		Config.SetString(TEXT("Bools"), TEXT("Value"), Case.Text, File);
		// Starts as the opposite of the expected value, so a GetBool that leaves it alone fails
		// the case.
		bool bValue = !Case.bValue;
		EXPECT_TRUE(Config.GetBool(TEXT("Bools"), TEXT("Value"), bValue, File));
		EXPECT_EQ(bValue, Case.bValue);
	}
}

TEST(ConfigCacheIniTest, QuotesValuesThatWouldNotReadBackOtherwise)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	const FString File = Directory.File("Quoted.ini");
	// Written bare, the outer spaces and the tab would be trimmed, the outer quotes taken off and
	// the line break would end the entry. The checks at the end name Key3 and Key5 by their place
	// in this list, so new values belong after the last one.
	const TCHAR* const Values[] = {TEXT(" leading"),
								   TEXT("trailing\t"),
								   TEXT("\"quoted\""),
								   TEXT("two\nlines"),
								   TEXT("back\\slash \"mixed\" "),
								   TEXT("C:\\new\\path"),
								   TEXT("=equals=")};
	{
		// This store is gone before the reading starts, and a second one does the reading, so the
		// values compared below come from the file and not from memory.
		FConfigCacheIni Config;
		for (int32 Index = 0; Index < int32(sizeof(Values) / sizeof(Values[0])); ++Index)
		{
			Config.SetString(TEXT("Quoted"), *FString::Printf(TEXT("Key%d"), Index), Values[Index], File);
		}
		Config.Flush(false);
	}
	FConfigCacheIni Fresh;
	for (int32 Index = 0; Index < int32(sizeof(Values) / sizeof(Values[0])); ++Index)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Values[Index])));
		FString Text;
		EXPECT_TRUE(Fresh.GetString(TEXT("Quoted"), *FString::Printf(TEXT("Key%d"), Index), Text, File));
		EXPECT_TRUE(Text.Equals(Values[Index])) << StandInToUtf8(Text);
	}
	const std::string Written = ReadFile(ToPath(File));
	// The path holds a backslash followed by n and is written without quotes. It still reads back
	// unchanged above, so escapes are not decoded in a bare value. Inside quotes they are: Key3
	// stores its line break as a backslash and an n.
	EXPECT_NE(Written.find("Key5=C:\\new\\path\n"), std::string::npos) << "plain values are written as they are";
	EXPECT_NE(Written.find("Key3=\"two\\nlines\"\n"), std::string::npos) << Written;
}

TEST(ConfigCacheIniTest, NeverOverwritesAFileItCouldNotRead)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	// A folder where the file should be: it exists, but cannot be read as a file.
	const FString File = Directory.File("Blocked.ini");
	std::filesystem::create_directories(ToPath(File));
	// Made before the file is first used, so that the failed read is captured along with the
	// refused write.
	FLogCapture Capture;
	FConfigCacheIni Config;
	Config.SetBool(EditorSection, ThrottleKey, false, File);
	Config.Flush(true, File);
	EXPECT_TRUE(std::filesystem::is_directory(ToPath(File)));
	const TArray<FLogLine> Lines = Capture.GetLines();
	// One line for the failed read and one for the refused write, in that order.
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_TRUE(Lines[0].Text.StartsWith(TEXT("Cannot read the config file ")));
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(
		Lines[1].Text.Equals(FString(TEXT("Not writing the config file ")) + File + TEXT(", which could not be read")));
	bool bValue = true;
	// The flush asked for the file to be dropped from the cache, but a change that could not be
	// written is kept.
	EXPECT_TRUE(Config.GetBool(EditorSection, ThrottleKey, bValue, File)) << "the change stays in the cache";
	EXPECT_FALSE(bValue);
}

TEST(ConfigCacheIniTest, InitialisationMakesTheStoreAndNamesThePerProjectEditorSettings)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	// Has to come before the initialisation, which builds the settings path from the project's
	// folder.
	FPaths::SetProjectFilePath(Directory.File("Demo/Demo.uproject"));
	// Holds only if no earlier test in the same process has left a store behind.
	ASSERT_EQ(GConfig, nullptr);
	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_NE(GConfig, nullptr);
	const FString Expected =
		Directory.File(PLATFORM_WINDOWS ? "Demo/Saved/Config/WindowsNoEditor/EditorPerProjectUserSettings.ini"
										: "Demo/Saved/Config/LinuxNoEditor/EditorPerProjectUserSettings.ini");
	// The path is checked twice, against a literal one and against one built from
	// GeneratedConfigDir, so the two ways to reach the file must agree.
	EXPECT_TRUE(GEditorPerProjectIni.Equals(Expected)) << StandInToUtf8(GEditorPerProjectIni);
	EXPECT_TRUE(GEditorPerProjectIni.Equals(FPaths::GeneratedConfigDir() +
											(PLATFORM_WINDOWS ? TEXT("WindowsNoEditor") : TEXT("LinuxNoEditor")) +
											TEXT("/EditorPerProjectUserSettings.ini")));

	// A second call keeps the store and what it holds.
	FConfigCacheIni* const First = GConfig;
	// This change is not flushed yet, so it would be lost if the second call replaced the store.
	GConfig->SetBool(EditorSection, ThrottleKey, false, GEditorPerProjectIni);
	FConfigCacheIni::InitializeConfigSystem();
	EXPECT_EQ(GConfig, First);
	bool bValue = true;
	EXPECT_TRUE(GConfig->GetBool(EditorSection, ThrottleKey, bValue, GEditorPerProjectIni));
	EXPECT_FALSE(bValue);

	GConfig->Flush(false, GEditorPerProjectIni);
	EXPECT_EQ(ReadFile(ToPath(Expected)),
			  "[/Script/UnrealEd.EditorPerProjectUserSettings]\nbThrottleCPUWhenNotForeground=False\n\n");

	// The store and the project path outlive the test, so both are put back. The null pointer also
	// lets the check at the top hold when the test is repeated in one process.
	delete GConfig;
	GConfig = nullptr;
	FPaths::SetProjectFilePath(FString());
}

TEST(ConfigCacheIniTest, AFileNameWithAnUnpairedSurrogateIsWrittenUnderItsReplacement)
{
	// Off Windows the standard library refuses to convert such a name (it throws); the shared one
	// writes U+FFFD in its place, as the Windows API does, not the engine's "?" (no file name on
	// Windows may hold one).
	CoreTestSupport::FTemporaryDirectory Directory;
	FString File = Directory.File("Broken");
	// 0xD800 is the first half of a surrogate pair. A "." follows it instead of a second half, so
	// the name is not valid UTF-16.
	File.AppendChar(TCHAR(0xD800));
	File += TEXT(".ini");
	FConfigCacheIni Config;
	Config.SetBool(EditorSection, ThrottleKey, true, File);
	Config.Flush(false, File);
	FString Replaced = Directory.File("Broken");
	Replaced.AppendChar(TCHAR(0xFFFD));
	Replaced += TEXT(".ini");
	EXPECT_EQ(ReadFile(ToPath(Replaced)),
			  "[/Script/UnrealEd.EditorPerProjectUserSettings]\nbThrottleCPUWhenNotForeground=True\n\n");
}
