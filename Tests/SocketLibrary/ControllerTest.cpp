// The controller program: its moves, its record lines, its command line, its exit codes and its
// registry entry, and how it treats a misbehaving plug-in.

#include "Controller.h"
#include "Platform.h"
#include "Protocol.h"
#include "Record.h"
#include "Script.h"

#include "KestovanTestSupport.h"
#include "ScriptedPeer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Kestovan;
using namespace Kestovan::Editor;
using namespace KestovanTest;
using KestovanSocketFixtures::FScriptedPeer;
using namespace std::chrono_literals;

// Tests the controller at two levels. Move lines, record lines and command lines are checked in
// this process, by calling ParseMove, RecordLine and ParseCommandLine on tables of cases. The rest
// runs the staged program as a child process and judges it from outside, by its exit code, its
// standard error, its record file and the registry entry it writes. RunController starts such a
// child, waits for its end and then collects its output; the last test starts its own, because it
// has to talk to the controller while it runs.
TEST(ControllerTest, ParsesTheMovesOfAScript)
{
	// Kind and the fields from Id to Milliseconds count only when Result is Move; for the other
	// results the loop stops after comparing Error, so those rows hold fillers there.
	struct FCase
	{
		std::string Line;
		EParseResult Result;
		EMoveKind Kind;
		std::string Id;
		std::vector<float> Values; // leading values; the rest must be 0
		// A whole integer and not a flag: the row with -3 expects -3 back.
		int32_t Visible;
		uint32_t Milliseconds;
		std::string Error;
	};
	// Limits are tried from both sides: a camera takes 13 values and refuses 14, a model takes 12
	// after its visibility and refuses 13. In "model M1 1 0.5 0.25" the 1 is the visibility, so
	// Values begins at 0.5. 1e99 is an ordinary double but overflows a float, hence "not finite".
	// The last row is all spaces, which would count as an empty line if the length were not looked
	// at first.
	const FCase Cases[] = {
		{"", EParseResult::Nothing, {}, "", {}, 0, 0, ""},
		{"   # a comment", EParseResult::Nothing, {}, "", {}, 0, 0, ""},
		{"camera C1 1 2 3 4 5 6 7 8 9 10 11 12 13",
		 EParseResult::Move,
		 EMoveKind::Camera,
		 "C1",
		 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
		 0,
		 0,
		 ""},
		{"\tcamera   C1 -1.5e2 # turn", EParseResult::Move, EMoveKind::Camera, "C1", {-150}, 0, 0, ""},
		{"camera C1", EParseResult::Move, EMoveKind::Camera, "C1", {}, 0, 0, ""},
		{"model M1 1 0.5 0.25", EParseResult::Move, EMoveKind::Model, "M1", {0.5f, 0.25f}, 1, 0, ""},
		{"model M1", EParseResult::Move, EMoveKind::Model, "M1", {}, 0, 0, ""},
		{"model M1 -3 1 2 3 4 5 6 7 8 9 10 11 12",
		 EParseResult::Move,
		 EMoveKind::Model,
		 "M1",
		 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
		 -3,
		 0,
		 ""},
		{"wait 250", EParseResult::Move, EMoveKind::Wait, "", {}, 0, 250, ""},
		{"quit", EParseResult::Move, EMoveKind::Quit, "", {}, 0, 0, ""},
		{"expect box 0", EParseResult::Move, EMoveKind::Expect, "0", {}, 0, 0, ""},
		{"camera", EParseResult::Error, {}, "", {}, 0, 0, "camera needs an id"},
		{"camera C1 1 2 3 4 5 6 7 8 9 10 11 12 13 14", EParseResult::Error, {}, "", {}, 0, 0, "more than 13 values"},
		{"camera C1 one", EParseResult::Error, {}, "", {}, 0, 0, "\"one\" is not a finite number"},
		{"camera C1 nan", EParseResult::Error, {}, "", {}, 0, 0, "\"nan\" is not a finite number"},
		{"camera C1 1e99", EParseResult::Error, {}, "", {}, 0, 0, "\"1e99\" is not a finite number"},
		{"model M1 yes", EParseResult::Error, {}, "", {}, 0, 0, "the visibility \"yes\" is not a 32-bit integer"},
		{"model M1 1 1 2 3 4 5 6 7 8 9 10 11 12 13", EParseResult::Error, {}, "", {}, 0, 0, "more than 12 values"},
		{"wait", EParseResult::Error, {}, "", {}, 0, 0, "wait needs one number of milliseconds from 0 to 3600000"},
		{"wait -1", EParseResult::Error, {}, "", {}, 0, 0, "wait needs one number of milliseconds from 0 to 3600000"},
		{"expect light L1", EParseResult::Error, {}, "", {}, 0, 0, "expect needs camera, model or box and an id"},
		{"quit now", EParseResult::Error, {}, "", {}, 0, 0, "quit takes nothing after it"},
		{"jump C1", EParseResult::Error, {}, "", {}, 0, 0, "unknown move \"jump\""},
		{"camera \xC3(", EParseResult::Error, {}, "", {}, 0, 0, "the id is not UTF-8 text of at most 4096 bytes"},
		{std::string(MaxLineBytes + 1, ' '),
		 EParseResult::Error,
		 {},
		 "",
		 {},
		 0,
		 0,
		 "the line is longer than 65536 bytes"},
	};
	for (const FCase& Case : Cases)
	{
		// Cut to 60 characters because one row is longer than MaxLineBytes and would flood the
		// failure message.
		SCOPED_TRACE(Case.Line.substr(0, 60));
		// New for each row, so a value left by an earlier line cannot make a later row pass.
		FMove Move;
		std::string Error;
		ASSERT_EQ(ParseMove(Case.Line, Move, Error), Case.Result) << Error;
		// Compared for every result: a parsed move or an empty line must leave the error text
		// empty too.
		EXPECT_EQ(Error, Case.Error);
		if (Case.Result != EParseResult::Move)
		{
			continue;
		}
		EXPECT_EQ(Move.Kind, Case.Kind);
		EXPECT_EQ(Move.Id, Case.Id);
		EXPECT_EQ(Move.Visible, Case.Visible);
		EXPECT_EQ(Move.Milliseconds, Case.Milliseconds);
		// Starts as thirteen zeros and gets the leading values copied over them: {-150} becomes
		// -150 followed by twelve zeros. This proves that values left out of a line read as 0. A
		// row must not list more than 13 values, or the copy would run past the array.
		std::array<float, 13> Expected{};
		std::copy(Case.Values.begin(), Case.Values.end(), Expected.begin());
		EXPECT_EQ(Move.Values, Expected);
	}
	// The table has no column for what an expect waits for, so the word after "expect" is checked
	// here on its own.
	FMove Move;
	std::string Error;
	ASSERT_EQ(ParseMove("expect model M7", Move, Error), EParseResult::Move);
	EXPECT_EQ(Move.Expect, EExpectKind::Model);
}

TEST(ControllerTest, RecordsEachMessageAsOneJsonLine)
{
	// Numbers not given are 0, and a shorter list is filled up with zeros, which is why the
	// subscribe-model row with {1} expects a 1 and eleven zeros.
	auto Frame = [](EFrameType Type, std::string Id, std::string Label, std::array<float, 13> Numbers = {})
	{
		FFrame Out;
		Out.Type = Type;
		Out.Text1 = std::move(Id);
		Out.Text2 = std::move(Label);
		Out.Numbers = Numbers;
		return Out;
	};
	// JSON has no way to write NaN, so the record is expected to hold null in its place.
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		FFrame Message;
		std::string Line;
	};
	// A frame carries thirteen numbers but a box prints twelve. Each float appears in a short form
	// that still reads back as the same float: 0.1f as 0.1, a third as 0.33333334, and negative
	// zero keeps its sign. In labels, quotes, backslashes and control characters are escaped,
	// while the accented letter passes through as its UTF-8 bytes. The expected lines are mostly
	// raw strings, so a doubled backslash there is two characters of output.
	const FCase Cases[] = {
		{Frame(EFrameType::Hello, "UNREAL", "C:\\Projects\\Demo.uproject"),
		 R"({"type":"hello","section":"UNREAL","project":"C:\\Projects\\Demo.uproject"})"},
		{Frame(EFrameType::SubscribeBox, "0", "Entire bounding box",
			   {0.1f, -2.5f, 1e20f, 16777216, -0.0f, 1.0f / 3, NaN, 0, 0, 0, 0, 123456.789f}),
		 R"({"type":"subscribe-box","id":"0","label":"Entire bounding box","box":[0.1,-2.5,1e+20,16777216,-0,0.33333334,null,0,0,0,0,123456.79]})"},
		{Frame(EFrameType::SubscribeCamera, "C1", "Say \"hi\"\t\x01\n"),
		 R"({"type":"subscribe-camera","id":"C1","label":"Say \"hi\"\t\u0001\n"})"},
		// The float nearest 1e15 lies below it and is whole; the next one up is not below 10^15.
		{Frame(EFrameType::SubscribeBox, "1", "", {999999986991104.0f, 1000000054099968.0f, -999999986991104.0f}),
		 R"({"type":"subscribe-box","id":"1","label":"","box":[999999986991104,1.00000005e+15,-999999986991104,0,0,0,0,0,0,0,0,0]})"},
		{Frame(EFrameType::SubscribeModel, "M1", "caf\xC3\xA9", {1}),
		 "{\"type\":\"subscribe-model\",\"id\":\"M1\",\"label\":\"caf\xC3\xA9\",\"box\":[1,0,0,0,0,0,0,0,0,0,0,0]}"},
		{Frame(EFrameType::UnsubscribeBox, "0", ""), R"({"type":"unsubscribe-box","id":"0"})"},
		{Frame(EFrameType::UnsubscribeCamera, "C1", ""), R"({"type":"unsubscribe-camera","id":"C1"})"},
		{Frame(EFrameType::UnsubscribeModel, "M1", ""), R"({"type":"unsubscribe-model","id":"M1"})"},
		{Frame(EFrameType::Goodbye, "", ""), R"({"type":"goodbye"})"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(RecordLine(Case.Message), Case.Line);
	}
}

TEST(ControllerTest, ReadsItsCommandLine)
{
	// Supplies the port for the rows that give no --port: they expect 51000, while the row with
	// --port 4000 shows that the argument wins over the environment.
	FScopedEnvironment Port("KESTOVAN_PORT", "51000");
	struct FCase
	{
		std::vector<std::string> Arguments;
		bool bOk;
		uint16_t Port;
		std::string Error;
	};
	// 0 and 65536 lie just outside the valid ports; 65536 would wrap to 0 if it were stored in 16
	// bits before the check. The plug-in's name is accepted only when joined by an equals sign, so
	// "--plugin" followed by a separate word is an unknown argument.
	const FCase Cases[] = {
		{{}, true, 51000, ""},
		{{"--plugin=UNREAL", "--port", "4000", "--script", "s.txt", "--record", "r.jsonl", "--timeout", "2.5"},
		 true,
		 4000,
		 ""},
		{{"--register"}, true, 51000, ""},
		{{"--port"}, false, 0, "--port needs a value"},
		{{"--port", "0"}, false, 0, "--port needs a port number from 1 to 65535, not \"0\""},
		{{"--port", "65536"}, false, 0, "--port needs a port number from 1 to 65535, not \"65536\""},
		{{"--timeout", "0"}, false, 0, "--timeout needs a number of seconds above 0, not \"0\""},
		{{"--record"}, false, 0, "--record needs a value"},
		{{"--plugin", "UNREAL"}, false, 0, "unknown argument \"--plugin\""},
		{{"extra"}, false, 0, "unknown argument \"extra\""},
	};
	for (const FCase& Case : Cases)
	{
		FOptions Options;
		std::string Error;
		EXPECT_EQ(ParseCommandLine(Case.Arguments, Options, Error), Case.bOk) << Error;
		EXPECT_EQ(Error, Case.Error);
		// Rows that fail carry a port of 0 only as a filler; what Options holds after a failed
		// parse is not checked.
		if (Case.bOk)
		{
			EXPECT_EQ(Options.Port, Case.Port);
		}
	}
	// The table compares nothing but the port, so the other options are read back here after one
	// more parse.
	FOptions Options;
	std::string Error;
	ASSERT_TRUE(ParseCommandLine({"--plugin=UNREAL", "--script", "s.txt", "--record", "r.jsonl", "--timeout", "2.5"},
								 Options, Error));
	EXPECT_EQ(Options.PluginName, "UNREAL");
	EXPECT_EQ(Options.ScriptPath, "s.txt");
	EXPECT_EQ(Options.RecordPath, "r.jsonl");
	EXPECT_EQ(Options.TimeoutSeconds, 2.5);

	// Replaces the value set at the top of the test. A bad port from the environment must fail the
	// parse even with no arguments, and the message names the variable instead of --port.
	FScopedEnvironment BadPort("KESTOVAN_PORT", "port");
	EXPECT_FALSE(ParseCommandLine({}, Options, Error));
	EXPECT_EQ(Error, "KESTOVAN_PORT needs a port number from 1 to 65535, not \"port\"");
}

namespace
{
	struct FRun
	{
		// Stays recognisable as a failure: no case expects -1, and it is also the result when the
		// child has no exit code.
		int Code = -1;
		std::string Output;
		std::string Errors;
	};

	// Runs the staged controller to its end.
	FRun RunController(const FTempDir& Folder, std::vector<std::string> Arguments, const fs::path& Input = {},
					   std::vector<std::pair<std::string, std::string>> Environment = {})
	{
		FProcessOptions Options;
		Options.Arguments = std::move(Arguments);
		Options.Environment = std::move(Environment);
		Options.StdinFile = Input;
		// Every run in the same folder writes to these two names, so runs must follow one another,
		// and the files are read only after the child has ended.
		Options.StdoutFile = Folder / "out.txt";
		Options.StderrFile = Folder / "err.txt";
		FProcess Child;
		FRun Run;
		std::string Error;
		// EXPECT and not ASSERT, because this function returns a value and a fatal assertion can
		// only be used where the return type is void.
		EXPECT_TRUE(Child.Start(StagedController(), Options, &Error)) << Error;
		EXPECT_TRUE(Child.WaitForExit(60s));
		Run.Code = Child.ExitCode().value_or(-1);
		Run.Output = ReadFile(Folder / "out.txt");
		Run.Errors = ReadFile(Folder / "err.txt");
		return Run;
	}
} // namespace

TEST(ControllerTest, ExitsWithTheCodeOfHowItsRunEnded)
{
	FTempDir Folder;
	// All cases share this port, which works because each controller has ended before the next one
	// starts.
	const std::string Port = std::to_string(FreeLoopbackPort());
	// Comments and empty lines count towards line numbers: "jump C1" is the fifth line, and the
	// expected message says 5.
	WriteFile(Folder / "bad.script", "# moves\n\ncamera C1 1 2\nwait 1\njump C1\n");
	WriteFile(Folder / "quit.script", "camera C1 1\nquit\ncamera C1 2\n");
	WriteFile(Folder / "expect.script", "expect camera Nobody\n");
	WriteFile(Folder / "stdin-bad.txt", "wait 0\r\nquit please\n");
	// The last line has no line end, and its quit must be obeyed all the same.
	WriteFile(Folder / "stdin-quit.txt", "wait 0\nquit");
	const std::string Bad = Utf8(Folder / "bad.script");
	// Paths reach the controller as UTF-8 whatever the system's code page.
	fs::create_directory(Folder.Path() / fs::u8path("caf\xC3\xA9"));
	const fs::path Accented = Folder.Path() / fs::u8path("caf\xC3\xA9") / "bad.script";
	fs::copy_file(Folder / "bad.script", Accented);
	struct FCase
	{
		const char* Name;
		std::vector<std::string> Arguments;
		fs::path Input;
		int Code;
		std::string ErrorLine; // a line of standard error, exactly
	};
	// Three codes are told apart: 0 for a run that ended as asked, 1 for a run that failed, 2 for
	// a command line that could not be read. The missing script leaves its error line empty, so
	// only its code is checked. The expect case shortens the timeout to 0.2 seconds, since no
	// plug-in will come.
	const FCase Cases[] = {
		{"help", {"--help"}, {}, 0, ""},
		{"bad command line", {"--bogus"}, {}, 2, "KestovanEditor: unknown argument \"--bogus\""},
		{"bad script line",
		 {"--port", Port, "--script", Bad},
		 {},
		 1,
		 "KestovanEditor: " + Bad + ":5: unknown move \"jump\""},
		{"bad script line in a folder with an accent",
		 {"--port", Port, "--script", Utf8(Accented)},
		 {},
		 1,
		 "KestovanEditor: " + Utf8(Accented) + ":5: unknown move \"jump\""},
		{"missing script", {"--port", Port, "--script", Utf8(Folder / "none.script")}, {}, 1, ""},
		{"quit in a script",
		 {"--port", Port, "--script", Utf8(Folder / "quit.script")},
		 {},
		 0,
		 "KestovanEditor: " + Utf8(Folder / "quit.script") +
			 ":1: no plug-in is connected; moves are dropped until one is"},
		{"expect that times out",
		 {"--port", Port, "--timeout", "0.2", "--script", Utf8(Folder / "expect.script")},
		 {},
		 1,
		 "KestovanEditor: " + Utf8(Folder / "expect.script") + ":1: timed out waiting for camera \"Nobody\""},
		{"bad line on standard input",
		 {"--port", Port},
		 Folder / "stdin-bad.txt",
		 1,
		 "KestovanEditor: stdin:2: quit takes nothing after it"},
		{"quit on standard input", {"--port", Port}, Folder / "stdin-quit.txt", 0, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FRun Run = RunController(Folder, Case.Arguments, Case.Input);
		EXPECT_EQ(Run.Code, Case.Code) << Run.Errors;
		if (!Case.ErrorLine.empty())
		{
			// Comparing with a list of one demands both that the line matches in full, with
			// nothing before or after it, and that it appears exactly once.
			EXPECT_EQ(LinesContaining(Run.Errors, Case.ErrorLine), std::vector<std::string>{Case.ErrorLine})
				<< Run.Errors;
		}
	}
	EXPECT_NE(RunController(Folder, {"--help"}).Output.find("usage: KestovanEditor [--plugin=NAME]"),
			  std::string::npos);
}

TEST(ControllerTest, RegisterWritesItsOwnPathIntoTheRegistry)
{
	FTempDir Folder;
	// Off Windows the registry is a file of the entry's own, which the controller inherits; on
	// Windows the real one is put back afterwards.
	FScopedControllerEntry Entry;
	Entry.SetLocationData(3, {0xDE, 0xAD}); // replaced whatever its type

	const FRun Run = RunController(Folder, {"--register"});
	EXPECT_EQ(Run.Code, 0) << Run.Errors;
	uint32_t Type = 0;
	const std::optional<std::vector<uint8_t>> Written = Entry.ReadLocation(&Type);

	ASSERT_TRUE(Written);
	EXPECT_EQ(Type, RegistryStringType);
	// UTF-16 with its terminating null unit.
	ASSERT_GE(Written->size(), 4u);
	ASSERT_EQ(Written->size() % 2, 0u);
	EXPECT_EQ((*Written)[Written->size() - 1], 0);
	EXPECT_EQ((*Written)[Written->size() - 2], 0);
	// The count leaves out the terminator: 10 bytes are 5 units, of which 4 are text. The size
	// checks above must come first, since with fewer than 2 bytes the unsigned subtraction would
	// wrap to a huge length.
	std::u16string Units(Written->size() / 2 - 1, u'\0');
	std::memcpy(Units.data(), Written->data(), Units.size() * 2);
	const fs::path Registered = fs::path(Units);
	// Asks whether both paths lead to the same file, so a different spelling passes. A relative
	// path could pass as well, which is why being absolute is checked separately.
	EXPECT_TRUE(fs::equivalent(Registered, StagedController())) << Utf8(Registered);
	EXPECT_TRUE(Registered.is_absolute());
	EXPECT_EQ(LinesContaining(Run.Errors, "KestovanEditor: registered "),
			  std::vector<std::string>{"KestovanEditor: registered " + Utf8(Registered)});
}

TEST(ControllerTest, DropsAMisbehavingPlugInAndWaitsForTheNext)
{
	FTempDir Folder;
	const uint16_t Port = FreeLoopbackPort();
	// Keeps the controller waiting through the bad plug-ins: the expect is met only by a C1
	// subscription that it accepts, and the one sent before a hello must not count.
	WriteFile(Folder / "moves.script", "expect camera C1\n");
	FProcessOptions Options;
	Options.Arguments = {"--port",	 std::to_string(Port),		   "--script", Utf8(Folder / "moves.script"),
						 "--record", Utf8(Folder / "record.jsonl")};
	Options.StderrFile = Folder / "err.txt";
	Options.StdoutFile = Folder / "out.txt";
	FProcess Controller;
	ASSERT_TRUE(Controller.Start(StagedController(), Options));
	// This probe is a connection too, yet the errors and record lines compared at the end hold
	// nothing for it: connecting and leaving without a word is no protocol error.
	ASSERT_TRUE(WaitUntil([&] { return CanConnectLoopback(Port); }));

	// Returns once the controller has closed the connection, so the plug-ins come strictly one
	// after another and their errors have a fixed order. A failed ASSERT leaves only this lambda;
	// the test itself goes on.
	auto Plugin = [&](const std::vector<uint8_t>& Bytes)
	{
		FScriptedPeer Peer = FScriptedPeer::Connected(Port);
		ASSERT_TRUE(Peer.IsOpen());
		ASSERT_TRUE(Peer.Send(Bytes));
		// The controller answers what it accepts and closes on what it does not.
		EXPECT_TRUE(Peer.WaitClosed()) << "the controller kept the connection";
	};
	std::vector<uint8_t> Hello;
	EncodeHello(Hello, "UNREAL", "Project");
	std::vector<uint8_t> Subscribe;
	EncodeSubscribeCamera(Subscribe, "C1", "Camera");
	std::vector<uint8_t> Goodbye;
	EncodeGoodbye(Goodbye);
	std::vector<uint8_t> WithUpdate = Hello;
	// The encoders append to the vector they are given, so this buffer holds a valid hello
	// followed by a camera update.
	EncodeCameraUpdate(WithUpdate, "C1", {});

	// Read as a frame length, these four bytes give 4294967295, far above the limit of 16384. The
	// frame must be refused on its length alone, as no body follows.
	Plugin({0xFF, 0xFF, 0xFF, 0xFF});
	Plugin(Subscribe);
	Plugin(WithUpdate);
	EXPECT_TRUE(Controller.IsRunning());
	// A well-behaved plug-in after them is served as usual.
	std::vector<uint8_t> Good = Hello;
	// Three frames leave in a single send, so the controller has to separate them itself. The
	// subscription meets the script's expect, and the goodbye then lets the run end with code 0.
	Good.insert(Good.end(), Subscribe.begin(), Subscribe.end());
	Good.insert(Good.end(), Goodbye.begin(), Goodbye.end());
	Plugin(Good);
	ASSERT_TRUE(Controller.WaitForExit(30s));
	EXPECT_EQ(Controller.ExitCode(), 0);

	const std::string Errors = ReadFile(Folder / "err.txt");
	EXPECT_EQ(
		LinesContaining(Errors, "protocol error: "),
		(std::vector<std::string>{
			"KestovanEditor: protocol error: frame of 4294967295 bytes exceeds the limit of 16384; closing the "
			"connection",
			"KestovanEditor: protocol error: a subscribe-camera frame before the hello; closing the connection",
			"KestovanEditor: protocol error: a camera frame, which only the controller sends; closing the connection"}))
		<< Errors;
	// The first hello is from the plug-in that went on to send a camera update: it was valid when
	// it arrived, so it stays recorded. The oversized frame and the subscription before a hello
	// leave no line.
	EXPECT_EQ(ReadLines(Folder / "record.jsonl"),
			  (std::vector<std::string>{R"({"type":"hello","section":"UNREAL","project":"Project"})",
										R"({"type":"hello","section":"UNREAL","project":"Project"})",
										R"({"type":"subscribe-camera","id":"C1","label":"Camera"})",
										R"({"type":"goodbye"})"}));
}
