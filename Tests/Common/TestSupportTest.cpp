#include "KestovanTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace KestovanTest;
using namespace std::chrono_literals;

namespace
{
	fs::path ChildProgram()
	{
		return BinDir() / (std::string("KestovanTestChild") + ExecutableSuffix());
	}
} // namespace

TEST(TestSupportTest, FindsTheBuildAndItsStagedInstallations)
{
	EXPECT_TRUE(fs::is_regular_file(ChildProgram())) << ChildProgram();
	EXPECT_EQ(BinDir().filename(), "bin");
	EXPECT_TRUE(fs::is_regular_file(StagedController())) << StagedController();
	EXPECT_TRUE(fs::is_regular_file(StagedLibrary())) << StagedLibrary();
	EXPECT_TRUE(fs::is_regular_file(VariantLibrary("unSubscribeModel"))) << VariantLibrary("unSubscribeModel");
	EXPECT_EQ(StagedLibrary().parent_path().parent_path().parent_path().parent_path(), StageDir());
}

TEST(TestSupportTest, PassesArgumentsAndEnvironmentUnchangedAndCapturesOutput)
{
	FTempDir Folder;
	FProcessOptions Options;
	// Arguments that a shell or a naive command line would split, unquote or mangle.
	const std::vector<std::string> Tricky = {
		"two words",		   "",		"quote\"inside", "trailing\\", "back\\\\\"slash",
		"semi;colon&amp|pipe", "$HOME", "caf\xC3\xA9"};
	Options.Arguments = {"--print-args"};
	Options.Arguments.insert(Options.Arguments.end(), Tricky.begin(), Tricky.end());
	Options.Arguments.insert(Options.Arguments.end(),
							 {"--print-env", "KESTOVAN_TEST_VALUE", "--stderr", "to the error stream", "--exit", "7"});
	Options.Environment = {{"KESTOVAN_TEST_VALUE", "forty two"}};
	Options.StdoutFile = Folder / "out.txt";
	Options.StderrFile = Folder / "err.txt";

	FProcess Child;
	std::string Error;
	ASSERT_TRUE(Child.Start(ChildProgram(), Options, &Error)) << Error;
	ASSERT_TRUE(Child.WaitForExit(60s));
	EXPECT_EQ(Child.ExitCode(), 7);

	std::vector<std::string> Expected;
	for (const std::string& Each : Options.Arguments)
	{
		Expected.push_back("[" + Each + "]");
	}
	Expected.push_back("KESTOVAN_TEST_VALUE=forty two");
	EXPECT_EQ(ReadLines(Folder / "out.txt"), Expected);
	EXPECT_EQ(ReadLines(Folder / "err.txt"), std::vector<std::string>{"to the error stream"});
}

TEST(TestSupportTest, FeedsStandardInputFromAFileOrTheNullDevice)
{
	FTempDir Folder;
	WriteFile(Folder / "in.txt", "first line\nsecond line\n");
	struct FCase
	{
		const char* Name;
		fs::path Input;
		std::vector<std::string> Output;
	};
	const FCase Cases[] = {
		{"file", Folder / "in.txt", {"first line", "second line"}},
		{"null device", fs::path(), {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FProcessOptions Options;
		Options.Arguments = {"--echo-stdin"};
		Options.StdinFile = Case.Input;
		Options.StdoutFile = Folder / "out.txt";
		FProcess Child;
		ASSERT_TRUE(Child.Start(ChildProgram(), Options));
		ASSERT_TRUE(Child.WaitForExit(60s));
		EXPECT_EQ(Child.ExitCode(), 0);
		EXPECT_EQ(ReadLines(Folder / "out.txt"), Case.Output);
	}
}

TEST(TestSupportTest, WaitGivesUpAtItsBoundAndKillEndsTheProcess)
{
	FProcessOptions Options;
	Options.Arguments = {"--sleep", "120000"};
	FProcess Child;
	ASSERT_TRUE(Child.Start(ChildProgram(), Options));
	const auto Before = std::chrono::steady_clock::now();
	EXPECT_FALSE(Child.WaitForExit(200ms));
	EXPECT_GE(std::chrono::steady_clock::now() - Before, 190ms);
	EXPECT_TRUE(Child.IsRunning());
	EXPECT_FALSE(Child.ExitCode());

	Child.Kill();
	EXPECT_FALSE(Child.IsRunning());
	ASSERT_TRUE(Child.ExitCode());
	EXPECT_NE(*Child.ExitCode(), 0);
}

TEST(TestSupportTest, StartingAMissingProgramFails)
{
	FTempDir Folder;
	FProcess Child;
	std::string Error;
	EXPECT_FALSE(Child.Start(Folder / "no-such-program", FProcessOptions(), &Error));
	EXPECT_FALSE(Error.empty());
	EXPECT_FALSE(Child.IsRunning());
}

TEST(TestSupportTest, TemporaryFoldersAreFreshAndRemoved)
{
	fs::path Kept;
	{
		FTempDir First;
		FTempDir Second;
		EXPECT_NE(First.Path(), Second.Path());
		EXPECT_TRUE(fs::is_empty(First.Path()));
		fs::create_directories(First / "nested" / "deeper");
		WriteFile(First / "nested" / "file.txt", "text");
		Kept = First.Path();
	}
	EXPECT_FALSE(fs::exists(Kept));
}

TEST(TestSupportTest, AFreePortHasNoListener)
{
	const uint16_t Port = FreeLoopbackPort();
	ASSERT_NE(Port, 0);
	EXPECT_FALSE(CanConnectLoopback(Port));
}

TEST(TestSupportTest, WaitUntilReturnsWhenTheConditionHoldsOrAtItsBound)
{
	std::atomic<bool> bFlag{false};
	std::thread Setter(
		[&]
		{
			std::this_thread::sleep_for(50ms);
			bFlag = true;
		});
	EXPECT_TRUE(WaitUntil([&] { return bFlag.load(); }, 30s));
	Setter.join();

	const auto Before = std::chrono::steady_clock::now();
	EXPECT_FALSE(WaitUntil([] { return false; }, 100ms));
	const auto Took = std::chrono::steady_clock::now() - Before;
	EXPECT_GE(Took, 100ms);
	EXPECT_LT(Took, 10s);
}

TEST(TestSupportTest, ScopedEnvironmentRestoresTheEarlierState)
{
	UnsetEnvironment("KESTOVAN_TEST_SCOPED");
	{
		FScopedEnvironment Scoped("KESTOVAN_TEST_SCOPED", "inner");
		EXPECT_EQ(GetEnvironment("KESTOVAN_TEST_SCOPED"), std::optional<std::string>("inner"));
		{
			FScopedEnvironment Nested("KESTOVAN_TEST_SCOPED", "nested");
			EXPECT_EQ(GetEnvironment("KESTOVAN_TEST_SCOPED"), std::optional<std::string>("nested"));
		}
		EXPECT_EQ(GetEnvironment("KESTOVAN_TEST_SCOPED"), std::optional<std::string>("inner"));
	}
	EXPECT_FALSE(GetEnvironment("KESTOVAN_TEST_SCOPED"));
}

TEST(TestSupportTest, Utf16DataIsLittleEndianWithItsNullOnlyWhenAskedFor)
{
	struct FCase
	{
		std::string Utf8;
		bool bTerminated;
		std::vector<uint8_t> Data;
	};
	const FCase Cases[] = {
		{"", false, {}},
		{"", true, {0, 0}},
		{"A:\\", true, {'A', 0, ':', 0, '\\', 0, 0, 0}},
		{"caf\xC3\xA9", false, {'c', 0, 'a', 0, 'f', 0, 0xE9, 0}},
		{"\xE2\x82\xAC", false, {0xAC, 0x20}},
		{"\xF0\x9F\x98\x80", false, {0x3D, 0xD8, 0x00, 0xDE}},
		{"\xC3(", false, {0xFD, 0xFF, '(', 0}},
		// An encoded surrogate is three ill-formed subparts under the shared codec's rule.
		{"\xED\xA0\x80", false, {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Utf8);
		EXPECT_EQ(Utf16Data(Case.Utf8, Case.bTerminated), Case.Data);
	}
}

TEST(TestSupportTest, ControllerEntryPutsTheEarlierEntryBack)
{
	// The outer entry sets up each earlier state; the inner one must leave it as it found it.
	FScopedControllerEntry Outer;
	struct FCase
	{
		const char* Name;
		std::function<void()> Arrange;
	};
	const FCase Cases[] = {
		{"no key", [&] { Outer.RemoveKey(); }},
		{"a key without the value",
		 [&]
		 {
			 Outer.SetLocation("C:\\Old\\KestovanEditor.exe");
			 Outer.RemoveLocation();
		 }},
		{"a string value", [&] { Outer.SetLocation("C:\\Old\\caf\xC3\xA9\\KestovanEditor.exe"); }},
		{"a value of another type without its null",
		 [&] { Outer.SetLocationData(2, Utf16Data("%ProgramFiles%\\KestovanEditor.exe", false)); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Arrange();
		const bool bHadKey = Outer.HasKey();
		uint32_t Type = 0;
		const std::optional<std::vector<uint8_t>> Earlier = Outer.ReadLocation(&Type);
		{
			FScopedControllerEntry Inner;
			Inner.SetLocation("D:\\New\\KestovanEditor.exe");
			uint32_t NewType = 0;
			EXPECT_EQ(Inner.ReadLocation(&NewType), Utf16Data("D:\\New\\KestovanEditor.exe", true));
			EXPECT_EQ(NewType, RegistryStringType);
			Inner.SetLocationData(3, {1, 2, 3});
			EXPECT_EQ(Inner.ReadLocation(&NewType), (std::vector<uint8_t>{1, 2, 3}));
			EXPECT_EQ(NewType, 3u);
			Inner.RemoveLocation();
			EXPECT_TRUE(Inner.HasKey());
			EXPECT_FALSE(Inner.ReadLocation());
			Inner.RemoveKey();
			EXPECT_FALSE(Inner.HasKey());
		}
		EXPECT_EQ(Outer.HasKey(), bHadKey);
		uint32_t TypeAfter = 0;
		EXPECT_EQ(Outer.ReadLocation(&TypeAfter), Earlier);
		EXPECT_EQ(TypeAfter, Type);
	}
}
