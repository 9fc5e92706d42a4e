// A soak of bounded time: the controller streams a steady 60 rounds of updates a second over 1,000
// tagged actors while actors under other identifiers are spawned and destroyed every frame. Every
// update for an actor that lives throughout is applied, once and in order; an update for one that
// comes and goes is applied only in a frame where an actor of its identifier lives; and the host's
// memory stays within a bound.
#include "RoadHostFixture.h"

#include <fstream>
#include <map>

using namespace KestovanRoadTest;
using KestovanRoad::ActorId;
using KestovanRoad::ChurnId;

namespace
{
	// The resident size now of the one process whose command line holds Needle, or 0 (also where
	// the system does not tell).
	uint64_t ResidentBytesOf(const std::string& Needle)
	{
#if defined(__linux__)
		std::error_code Ignored;
		for (const fs::directory_entry& Entry : fs::directory_iterator("/proc", Ignored))
		{
			std::ifstream CommandLine(Entry.path() / "cmdline", std::ios::binary);
			const std::string Text((std::istreambuf_iterator<char>(CommandLine)), std::istreambuf_iterator<char>());
			if (Text.find(Needle) == std::string::npos || Text.find("KestovanHost") == std::string::npos)
			{
				continue;
			}
			std::ifstream Status(Entry.path() / "status");
			std::string Line;
			while (std::getline(Status, Line))
			{
				if (Line.rfind("VmRSS:", 0) == 0)
				{
					return std::stoull(Line.substr(6)) * 1024u;
				}
			}
		}
#endif
		(void)Needle;
		return 0;
	}

	constexpr size_t ChurnMarker = 100000; // the second value of an update for a churning identifier

	// AddressSanitizer keeps freed memory in quarantine (up to 256 MiB), so a host built with it grows
	// by design; the bound is judged on the other builds.
#if defined(__SANITIZE_ADDRESS__)
	constexpr bool bJudgeMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
	constexpr bool bJudgeMemory = false;
#else
	constexpr bool bJudgeMemory = true;
#endif
#else
	constexpr bool bJudgeMemory = true;
#endif
} // namespace

class RoadSoakTest : public FRoadHostTest
{
};

TEST_F(RoadSoakTest, SteadyStreamWhileActorsComeAndGo)
{
	constexpr size_t Actors = 1000, Rounds = 900, PerRound = 4;
	KestovanRoad::FChurn Churn;
	Churn.Count = 50;
	Churn.FirstFrame = 1;
	Churn.LastFrame = 1400;
	Churn.Lifetime = 30;
	Churn.Interval = 1;
	// 60 rounds a second: four updates for lasting actors in turn, one for a churning identifier.
	std::string Script = "expect model " + ActorId(Actors - 1) + "\n";
	size_t Sequence = 0;
	std::vector<size_t> Lasting; // sequence numbers of the updates for lasting actors
	for (size_t Round = 0; Round < Rounds; ++Round)
	{
		for (size_t Slot = 0; Slot < PerRound; ++Slot, ++Sequence)
		{
			const size_t Actor = (Round * PerRound + Slot) % Actors;
			Script += Move(Sequence % 2 == 0, ActorId(Actor), Sequence, Actor);
			Lasting.push_back(Sequence);
		}
		// Spread over the identifiers' lives, so that some find their actor and some do not.
		const size_t Churned = (Round * 7) % Churn.Count;
		Script += Move(Sequence % 2 == 0, ChurnId(Churned), Sequence, ChurnMarker + Churned);
		++Sequence;
		Script += "wait 16\n";
	}
	FProcess Controller;
	StartController(Controller, "soak", Script);
	StartHost(KestovanRoad::TaggedScene(Actors, true, Churn), 25);

	// The resident size once the stream runs, and then at its end.
	ASSERT_TRUE(WaitUntil([&] { return Applied() >= Lasting.size() / 4; }, 120s)) << HostErrors();
	const std::string Needle = Utf8(Folder / "scene.json");
	const uint64_t Early = ResidentBytesOf(Needle);
	ASSERT_TRUE(WaitUntil([&] { return Applied() >= Lasting.size(); }, 120s)) << HostErrors();
	const uint64_t Late = ResidentBytesOf(Needle);
	FinishHost();
	ASSERT_TRUE(Controller.WaitForExit(60s));
	EXPECT_EQ(Controller.ExitCode(), 0) << ReadFile(Folder / "soak-err.txt");

	const KestovanRoad::FHostTrace Trace = KestovanRoad::ReadHostTrace(HostOutput());
	// Whether an actor of churning identifier Churned lives in Frame: spawned at the beginning of
	// that frame or an earlier one, destroyed at the beginning of a later one.
	const auto IsLive = [&Churn](size_t Churned, int64_t Frame)
	{
		for (int64_t Spawned = Churn.FirstFrame + int64_t(Churned); Spawned <= Churn.LastFrame;
			 Spawned += int64_t(Churn.Count) * Churn.Interval)
		{
			if (Spawned <= Frame && Frame < Spawned + Churn.Lifetime)
			{
				return true;
			}
		}
		return false;
	};
	std::vector<size_t> LastingApplied;
	std::map<size_t, int64_t> FrameOf; // the frame that applied each update, by its sequence number
	for (const KestovanRoad::FAppliedUpdate& Update : Trace.Updates)
	{
		FrameOf[size_t(Update.V1)] = Update.Frame;
		if (Update.V2 < double(ChurnMarker))
		{
			LastingApplied.push_back(size_t(Update.V1));
			continue;
		}
		const size_t Churned = size_t(Update.V2) - ChurnMarker;
		EXPECT_TRUE(IsLive(Churned, Update.Frame))
			<< "update " << Update.V1 << " for " << ChurnId(Churned) << " in frame " << Update.Frame;
	}
	EXPECT_EQ(LastingApplied, Lasting);
	// An update for a churning identifier comes right behind one for a lasting actor, applied in
	// frame F: it reached the library after frame F - 1 began (what arrives while a frame drains the
	// queue is applied in that frame) and the game thread in frame F or F + 1. When an actor of its
	// identifier lived from F - 1 to F + 1 (so the library kept its subscription and the plug-in its
	// record), it is applied; when none lived in F or F + 1, it is not.
	size_t Found = 0, Missed = 0;
	for (size_t Round = 0; Round < Rounds; ++Round)
	{
		const size_t Churning = Round * (PerRound + 1) + PerRound;
		const int64_t Frame = FrameOf.at(Churning - 1);
		const size_t Churned = (Round * 7) % Churn.Count;
		const bool bApplied = FrameOf.count(Churning) > 0;
		if (IsLive(Churned, Frame - 1) && IsLive(Churned, Frame) && IsLive(Churned, Frame + 1))
		{
			EXPECT_TRUE(bApplied) << "update " << Churning << " for a live " << ChurnId(Churned);
			++Found;
		}
		else if (!IsLive(Churned, Frame) && !IsLive(Churned, Frame + 1))
		{
			EXPECT_FALSE(bApplied) << "update " << Churning << " for " << ChurnId(Churned) << ", which was gone";
			++Missed;
		}
	}
	EXPECT_GT(Found, Rounds / 4);
	EXPECT_GT(Missed, Rounds / 4);
	if (bJudgeMemory && Early > 0 && Late > 0)
	{
		// What grows by design: a stale record per destroyed actor's component, and the destroyed
		// actors themselves until the next garbage collection (a minute apart).
		EXPECT_LT(Late, Early + 8u * 1024u * 1024u) << "from " << Early << " to " << Late << " bytes";
	}
}
