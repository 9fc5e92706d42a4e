// The library's surface: the twenty exports and the variants that lack one, calls in any order,
// refused texts, and that loading it shadows nothing of the process.

#include "SocketTestFixtures.h"

using namespace KestovanSocketFixtures;
using namespace std::chrono_literals;
using EKind = FEvent::EKind;

namespace
{
	class ExportsTest : public FLoadedLibraryTest
	{
	};
} // namespace

TEST_F(ExportsTest, EachInstallationHasEveryExportButTheOneItLacks)
{
	struct FCase
	{
		fs::path Library;
		std::vector<std::string> Missing;
	};
	const FCase Cases[] = {
		{StagedLibrary(), {}},
		{VariantLibrary("unSubscribeModel"), {"unSubscribeModel"}},
		{VariantLibrary("getVersion"), {"getVersion"}},
		// On Linux the C library's connect, which the variant's dependencies offer, is not its own.
		{VariantLibrary("connect"), {"connect"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Library.string());
		// Each is a whole installation: the controller sits at its top.
		const fs::path Installation = Case.Library.parent_path().parent_path().parent_path().parent_path();
		EXPECT_TRUE(fs::is_regular_file(Installation / (std::string("KestovanEditor") + ExecutableSuffix())));
		FLibrary Library(Case.Library);
		ASSERT_TRUE(Library.IsLoaded()) << Library.Error();
		FSocketApi Api;
		EXPECT_EQ(Api.Bind(Library), Case.Missing);
	}
}

TEST_F(ExportsTest, AnswersTheQueriesNothingElseCalls)
{
	ASSERT_NE(Api.getVersion(), nullptr);
	EXPECT_STREQ(Api.getVersion(), "1.0.0");
	EXPECT_EQ(Api.initSystem(), 1);
	EXPECT_EQ(Api.isConnectedToKestovan(), 0);
	EXPECT_TRUE(fs::equivalent(fs::u8path(Api.getDllPath()), StagedLibrary())) << Api.getDllPath();
	EXPECT_TRUE(fs::equivalent(fs::u8path(Api.getExePath()), StagedController())) << Api.getExePath();
	FStderrCapture Capture;
	EXPECT_EQ(Api.subscribeChannel("presets"), 0);
	EXPECT_EQ(LinesContaining(Capture.Stop(), "KestovanSocket: "),
			  std::vector<std::string>{
				  "KestovanSocket: subscribeChannel: this controller offers no channels; \"presets\" ignored"});
}

TEST_F(ExportsTest, CallsInAnyOrderDoNoHarm)
{
	FStderrCapture Capture;
	Api.disconnect();
	Api.disconnect();
	Api.unSubscribeCamera("never subscribed");
	Api.emptyLists();
	Api.SubscribeBox("B1", "Box", {});
	Api.subscribeCameraWithID("C1", "Camera", nullptr);
	Api.unSubscribeModel("M1");
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.addConnectionCallBack(nullptr);
	Api.connect(nullptr, nullptr);
	Api.connect("UNREAL", "second connect is ignored");
	Api.setUpdateSection(nullptr);
	Api.disconnect();
	Api.disconnect();
	Api.emptyLists();
	EXPECT_EQ(Api.isConnectedToKestovan(), 0);
	EXPECT_EQ(LinesContaining(Capture.Stop(), "KestovanSocket: "),
			  std::vector<std::string>{"KestovanSocket: setUpdateSection: the section is null; ignored"});

	// After all that, a connection still works and carries what is kept now (emptied above).
	FController Controller(Port, Folder);
	Controller.Start({});
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.subscribeCameraWithID("C2", "Camera", nullptr);
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(FSpy::Get().WaitFor(EKind::Connected, 1));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Record(),
			  (std::vector<std::string>{HelloLine("UNREAL", "Project"),
										R"({"type":"subscribe-camera","id":"C2","label":"Camera"})",
										R"({"type":"goodbye"})"}));
}

TEST_F(ExportsTest, RefusesTextsThatCannotCrossTheWireWithAReason)
{
	const std::string TooLong(5000, 'x');
	struct FCase
	{
		const char* Id;
		const char* Label;
		std::string Reason;
	};
	const FCase Cases[] = {
		{nullptr, "Label", "the id is null"},
		{"C1", nullptr, "the label is null"},
		{"\xC3(", "Label", "the id is not valid UTF-8"},
		{"C1", "\xED\xA0\x80", "the label is not valid UTF-8"},
		{TooLong.c_str(), "Label", "the id is longer than 4096 bytes"},
	};
	for (const FCase& Case : Cases)
	{
		FStderrCapture Capture;
		Api.subscribeCameraWithID(Case.Id, Case.Label, &FSpy::OnCamera);
		EXPECT_EQ(LinesContaining(Capture.Stop(), "KestovanSocket: "),
				  std::vector<std::string>{"KestovanSocket: subscribeCameraWithID: " + Case.Reason + "; ignored"});
	}

	// None of them was kept: only the valid one reaches the controller.
	Api.subscribeCameraWithID("Valid", "Label", &FSpy::OnCamera);
	FController Controller(Port, Folder);
	Controller.Start({"expect camera Valid"});
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(FSpy::Get().WaitFor(EKind::Connected, 1));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
	EXPECT_EQ(Controller.Record(),
			  (std::vector<std::string>{HelloLine("UNREAL", "Project"),
										R"({"type":"subscribe-camera","id":"Valid","label":"Label"})",
										R"({"type":"goodbye"})"}));
}

TEST_F(ExportsTest, LoadingTheLibraryShadowsNoSystemFunction)
{
	// The library's own socket code reaches the system's connect...
	FController Controller(Port, Folder);
	Controller.Start({});
	ASSERT_TRUE(Controller.WaitListening());
	Api.addConnectionCallBack(&FSpy::OnConnect);
	Api.connect("UNREAL", "Project");
	ASSERT_TRUE(FSpy::Get().WaitFor(EKind::Connected, 1));
	// ...and so does a socket of this program's own, with the library loaded.
	EXPECT_TRUE(CanConnectLoopback(Port));
	Api.disconnect();
	ASSERT_TRUE(Controller.Process().WaitForExit(30s));
	EXPECT_EQ(Controller.Process().ExitCode(), 0) << Controller.Errors();
}
