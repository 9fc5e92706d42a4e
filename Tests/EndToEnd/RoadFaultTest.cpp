// The controller killed in the middle of a stream and started again, against the host running a
// scene of 1,000 tagged actors (RoadHostFixture.h). The host's output says what the plug-in applied
// and in which frame; the controllers' records say what the library sent them.
#include "RoadHostFixture.h"

#include <nlohmann/json.hpp>

#include <set>

using namespace KestovanRoadTest;
using KestovanRoad::ActorId;

class RoadFaultTest : public FRoadHostTest
{
};

// The controller dies in the middle of a stream whose updates the game thread is still applying:
// the host runs on, the plug-in hears of the loss, and every update that reached the library is
// applied, once and in order. A controller started again gets every kept subscription in the order
// they were made, and its updates move the same actors.
TEST_F(RoadFaultTest, ControllerKilledMidStreamAndStartedAgain)
{
	// The plug-in's line per update (turned on for these tests) keeps the game thread far behind
	// the controller, so updates wait in the plug-in when the controller dies.
	constexpr size_t Actors = 1000, Targets = 10, Burst = 6000;
	std::string First = "expect model " + ActorId(Actors - 1) + "\n";
	for (size_t Sequence = 0; Sequence < Burst; ++Sequence)
	{
		const size_t Actor = Actors - Targets + (Sequence / 2) % Targets;
		First += Move(Sequence % 2 == 0, ActorId(Actor), Sequence, Actor);
	}
	First += "wait 600000\n";
	FProcess FirstController;
	StartController(FirstController, "first", First);
	StartHost(KestovanRoad::TaggedScene(Actors), 20);

	// A quarter applied: the controller, far faster than the game thread, has long written the rest.
	ASSERT_TRUE(WaitUntil([&] { return Applied() >= Burst / 4; }, 200s)) << HostErrors();
	FirstController.Kill();
	ASSERT_TRUE(WaitUntil([&] { return !PluginLinesFrom("Kestovan event: OnDisconnect").empty(); }, 60s))
		<< HostErrors();
	ASSERT_TRUE(WaitUntil([&] { return Applied() == Burst; }, 200s)) << "applied " << Applied() << " of " << Burst;

	// Started again, it waits for the subscriptions, then moves every actor once more.
	std::string Second = "expect model " + ActorId(Actors - 1) + "\n";
	for (size_t Actor = 0; Actor < Actors; ++Actor)
	{
		Second += Move(true, ActorId(Actor), Burst + 2 * Actor, Actor);
		Second += Move(false, ActorId(Actor), Burst + 2 * Actor + 1, Actor);
	}
	FProcess SecondController;
	StartController(SecondController, "second", Second);
	ASSERT_TRUE(WaitUntil([&] { return Applied() == Burst + 2 * Actors; }, 200s))
		<< "applied " << Applied() << " of " << Burst + 2 * Actors << "\n"
		<< HostErrors();

	FinishHost();
	ASSERT_TRUE(SecondController.WaitForExit(60s));
	EXPECT_EQ(SecondController.ExitCode(), 0) << ReadFile(Folder / "second-err.txt");
	const KestovanRoad::FHostTrace Trace = KestovanRoad::ReadHostTrace(HostOutput());
	ASSERT_EQ(Trace.Updates.size(), Burst + 2 * Actors);
	for (size_t Sequence = 0; Sequence < Trace.Updates.size(); ++Sequence)
	{
		ASSERT_EQ(Trace.Updates[Sequence].V1, double(Sequence)) << "update " << Sequence;
		ASSERT_EQ(Trace.Updates[Sequence].bCamera, Sequence % 2 == 0) << "update " << Sequence;
	}
	// The host's frame lines count changed actors in exactly the frames that applied updates (each
	// update moves its actor, and nothing else moves).
	std::set<int64_t> Applying;
	for (const KestovanRoad::FAppliedUpdate& Update : Trace.Updates)
	{
		Applying.insert(Update.Frame);
	}
	ASSERT_GE(Trace.FrameChanges.size(), size_t(Trace.Updates.back().Frame));
	for (size_t Frame = 1; Frame <= Trace.FrameChanges.size(); ++Frame)
	{
		ASSERT_EQ(Trace.FrameChanges[Frame - 1] > 0, Applying.count(int64_t(Frame)) > 0) << "frame " << Frame;
	}
	EXPECT_EQ(KestovanRoad::LastChangingFrame(Trace), Trace.Updates.back().Frame);
	// The loss found updates still waiting in the plug-in, and they were applied after it.
	const std::string Output = HostOutput();
	const size_t Loss = Output.find("LogKestovan: Kestovan event: OnDisconnect");
	ASSERT_NE(Loss, std::string::npos);
	EXPECT_NE(Output.find("LogKestovan: Verbose: Camera (", Loss), std::string::npos);
	// Frames went on after the loss.
	EXPECT_NE(Output.find("LogHost: Verbose: Frame ", Loss), std::string::npos);
	EXPECT_EQ(LinesContaining(Output, "Kestovan event: OnDisconnect").size(), 1u);
	EXPECT_EQ(LinesContaining(Output, "Kestovan event: OnConnect").size(), 2u);
	// The same subscriptions, in the order they were made, on both connections.
	const std::vector<std::string> Made = Subscriptions(Folder / "first.jsonl");
	EXPECT_EQ(Made.size(), 1 + 2 * Actors);
	EXPECT_EQ(Subscriptions(Folder / "second.jsonl"), Made);
	// The second controller's last moves stand on the same actors.
	const nlohmann::json Report = nlohmann::json::parse(ReadFile(Folder / "report.json"));
	size_t Checked = 0;
	for (const nlohmann::json& Actor : Report["actors"])
	{
		const std::string Name = Actor["name"].get<std::string>();
		const size_t Index = std::stoul(Name.substr(1));
		SCOPED_TRACE(Name);
		EXPECT_EQ(Actor["location"][0].get<double>(), double(Burst + 2 * Index + 1));
		EXPECT_EQ(Actor["location"][1].get<double>(), double(Index));
		++Checked;
	}
	EXPECT_EQ(Checked, Actors);
	// The connection was live at exit: the close had one to end.
	EXPECT_FALSE(PluginLinesFrom("Disconnecting Kestovan...").empty());
}
