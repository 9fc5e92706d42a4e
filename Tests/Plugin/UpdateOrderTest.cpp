// Order and completeness of the controller's updates across threads: a stream of updates over
// many identifiers, from a thread of the test's own and from the real library and controller,
// while the game thread runs frames and registers and removes records. The test's actors and
// player controller record every update they are given; every update for an identifier whose
// record stays listed is applied exactly once and in the order sent, and an identifier whose
// record comes and goes gets only updates sent to it, in order, once each, and only in frames in
// which its record was listed.
#include "CoreMinimal.h"

#include "KestovanConnection.h"
#include "KestovanRegistration.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"
#include "KestovanUpdates.h"
#include "PluginTestSupport.h"

#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/StandInClassMacros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// One update as an actor was given it: the sequence number the test put in its location's Y.
	struct FApplied
	{
		const AActor* Actor;
		uint32 Sequence;
		bool bHidden;
		uint64 Frame;
	};

	std::vector<FApplied>& AppliedUpdates()
	{
		static std::vector<FApplied> Applied;
		return Applied;
	}
} // namespace

// Records each object update: the hidden state comes last in it, after the move.
UCLASS()
class AUpdateRecordingActor : public AActor
{
	STANDIN_CLASS_BODY(AUpdateRecordingActor, AActor, "/Script/KestovanUpdateTests", NO_API)

	AUpdateRecordingActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get())
		: AActor(ObjectInitializer)
	{
		USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
		Root->Mobility = EComponentMobility::Movable;
		RootComponent = Root;
	}

	void SetActorHiddenInGame(bool bNewHidden) override
	{
		AActor::SetActorHiddenInGame(bNewHidden);
		AppliedUpdates().push_back({this, uint32(GetActorLocation().Y), bNewHidden, GFrameCounter});
	}
};

// Records each camera update: the cut to the view target comes after the move.
UCLASS()
class AUpdateRecordingPlayerController : public APlayerController
{
	STANDIN_CLASS_BODY(AUpdateRecordingPlayerController, APlayerController, "/Script/KestovanUpdateTests", NO_API)

	AUpdateRecordingPlayerController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get())
		: APlayerController(ObjectInitializer)
	{
	}

	void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams) override
	{
		APlayerController::SetViewTarget(NewViewTarget, TransitionParams);
		if (NewViewTarget)
		{
			AppliedUpdates().push_back(
				{NewViewTarget, uint32(NewViewTarget->GetActorLocation().Y), false, GFrameCounter});
		}
	}
};

STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_KestovanUpdateTests, "/Script/KestovanUpdateTests")
STANDIN_IMPLEMENT_CLASS(AUpdateRecordingActor, AActor, 0x20900080u, "/Script/KestovanUpdateTests",
						Z_Construct_UPackage__Script_KestovanUpdateTests)
STANDIN_IMPLEMENT_CLASS(AUpdateRecordingPlayerController, APlayerController, 0x20900080u, "/Script/KestovanUpdateTests",
						Z_Construct_UPackage__Script_KestovanUpdateTests)

namespace
{
	struct FTarget
	{
		std::string Id;
		bool bCamera;
		// Listed from the start to the end; else registered and removed again and again.
		bool bStable;
		AUpdateRecordingActor* Actor = nullptr;
		bool bListed = false;
		// The sequence numbers sent to it, in order.
		std::vector<uint32> Sent;
		std::set<uint64> ListedFrames;
	};

	// Update Sequence goes to target (Sequence * 19) % Count: every target in turn, interleaved.
	size_t TargetOf(uint32 Sequence, size_t Count)
	{
		return (size_t(Sequence) * 19) % Count;
	}

	template <typename PtrType> bool RemoveRecord(TSubscriptionList<PtrType>& List, const std::string& Id)
	{
		const int32 Index = List.IndexOfByPredicate([&Id](const PtrType& Record) { return Record->Id == Id; });
		if (Index == INDEX_NONE)
		{
			return false;
		}
		List.RemoveAt(Index);
		return true;
	}

	class UpdateOrderTest : public ::testing::Test
	{
	protected:
		// Targets 0, 2, 4... are cameras, the others objects; every other pair is stable.
		void MakeScene(size_t Count)
		{
			Player = FStandInEngine::GetWorld()->SpawnActor<AUpdateRecordingPlayerController>();
			ASSERT_NE(Player, nullptr);
			for (size_t Index = 0; Index < Count; ++Index)
			{
				FTarget Target;
				Target.bCamera = Index % 2 == 0;
				Target.bStable = (Index / 2) % 2 == 0;
				char Id[16];
				std::snprintf(Id, sizeof(Id), "%c%02u", Target.bCamera ? 'C' : 'M', unsigned(Index));
				Target.Id = Id;
				Target.Actor = FStandInScene::AddActor<AUpdateRecordingActor>(World->Level(), FTransform::Identity,
																			  FName(*ToFString(Target.Id)));
				Targets.push_back(Target);
			}
			for (FTarget& Target : Targets)
			{
				Register(Target);
			}
		}

		void Register(FTarget& Target)
		{
			const FString Id = ToFString(Target.Id);
			ASSERT_TRUE(Target.bCamera ? RegisterCamera(Target.Actor, Id) : RegisterMoveable(Target.Actor, Id));
			Target.bListed = true;
		}

		void Remove(FTarget& Target)
		{
			ASSERT_TRUE(Target.bCamera ? RemoveRecord(CameraEntries, Target.Id)
									   : RemoveRecord(MoveableEntries, Target.Id));
			Target.bListed = false;
		}

		// One frame, after the game thread's own work of the frame before: one of the coming and going
		// records changes its state.
		void ChurnAndTick()
		{
			const uint64 Frame = GFrameCounter + 1;
			std::vector<FTarget*> Churned;
			for (FTarget& Target : Targets)
			{
				if (!Target.bStable)
				{
					Churned.push_back(&Target);
				}
			}
			FTarget& Changed = *Churned[size_t(Frame) % Churned.size()];
			if (Changed.bListed)
			{
				Remove(Changed);
			}
			else
			{
				Register(Changed);
			}
			for (FTarget& Target : Targets)
			{
				if (Target.bListed)
				{
					Target.ListedFrames.insert(Frame);
				}
			}
			FStandInEngine::Tick();
			ASSERT_EQ(GFrameCounter, Frame);
		}

		void Plan(uint32 Count)
		{
			for (uint32 Sequence = 0; Sequence < Count; ++Sequence)
			{
				Targets[TargetOf(Sequence, Targets.size())].Sent.push_back(Sequence);
			}
		}

		size_t ExpectedForStable() const
		{
			size_t Count = 0;
			for (const FTarget& Target : Targets)
			{
				Count += Target.bStable ? Target.Sent.size() : 0;
			}
			return Count;
		}

		size_t AppliedForStable() const
		{
			std::set<const AActor*> Stable;
			for (const FTarget& Target : Targets)
			{
				if (Target.bStable)
				{
					Stable.insert(Target.Actor);
				}
			}
			size_t Count = 0;
			for (const FApplied& Applied : AppliedUpdates())
			{
				Count += Stable.count(Applied.Actor);
			}
			return Count;
		}

		void CheckApplied() const
		{
			for (const FTarget& Target : Targets)
			{
				SCOPED_TRACE(Target.Id);
				std::vector<uint32> Got;
				bool bOutsideListedFrames = false;
				bool bWrongVisibility = false;
				for (const FApplied& Applied : AppliedUpdates())
				{
					if (Applied.Actor != Target.Actor)
					{
						continue;
					}
					Got.push_back(Applied.Sequence);
					bOutsideListedFrames |= Target.ListedFrames.count(Applied.Frame) == 0;
					// Sequence numbers that are even hide the object, odd ones show it.
					bWrongVisibility |= !Target.bCamera && Applied.bHidden != (Applied.Sequence % 2 == 0);
				}
				EXPECT_FALSE(bOutsideListedFrames) << "an update applied in a frame in which its record was not listed";
				EXPECT_FALSE(bWrongVisibility);
				if (Target.bStable)
				{
					EXPECT_EQ(Got, Target.Sent);
					continue;
				}
				// In order, once each, and only what was sent to it.
				size_t Next = 0;
				for (const uint32 Sequence : Got)
				{
					while (Next < Target.Sent.size() && Target.Sent[Next] != Sequence)
					{
						++Next;
					}
					ASSERT_LT(Next, Target.Sent.size())
						<< "update " << Sequence << " out of order, repeated or not sent";
					++Next;
				}
			}
		}

		FPluginState State;
		std::optional<FRunningWorld> World{std::in_place};
		FLogCapture Log;
		APlayerController* Player = nullptr;
		std::vector<FTarget> Targets;
	};

	const uint32 ThreadUpdates = 20000;
	const uint32 ControllerUpdates = 100000;
	const size_t Identifiers = 100;
} // namespace

// A thread of the test's own calls back as the library does, as fast as it can; the game thread
// runs frames meanwhile. Once the thread has finished, the next frame applies all that is left.
TEST_F(UpdateOrderTest, UpdatesFromAnotherThreadArriveOnceAndInOrder)
{
	AppliedUpdates().clear();
	MakeScene(Identifiers);
	Plan(ThreadUpdates);
	Log.Clear();

	std::atomic<bool> bDone{false};
	std::atomic<uint64> FramesDone{0};
	std::thread Library(
		[this, &bDone, &FramesDone]
		{
			char Id[16];
			for (uint32 Sequence = 0; Sequence < ThreadUpdates; ++Sequence)
			{
				// Frames run while the updates come: one at least between bursts of 100.
				if (Sequence % 100 == 0)
				{
					const uint64 Seen = FramesDone.load();
					while (FramesDone.load() == Seen)
					{
						std::this_thread::yield();
					}
				}
				const FTarget& Target = Targets[TargetOf(Sequence, Targets.size())];
				std::snprintf(Id, sizeof(Id), "%s", Target.Id.c_str());
				const float Index = float(TargetOf(Sequence, Targets.size()));
				if (Target.bCamera)
				{
					OnCameraUpdate(Id, Index, float(Sequence), 0.f, 0.f, 0.f, 0.f, 90.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
				}
				else
				{
					OnModelUpdate(Id, int32(Sequence % 2), Index, float(Sequence), 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
								  0.f, 0.f, 0.f);
				}
			}
			bDone.store(true);
		});
	while (!bDone.load())
	{
		ChurnAndTick();
		FramesDone.fetch_add(1);
	}
	Library.join();
	ChurnAndTick();

	EXPECT_EQ(AppliedForStable(), ExpectedForStable()) << "the first frame after the last update applies it";
	CheckApplied();
}

// The real library and controller: the controller plays a script of 100,000 updates over 100
// identifiers once every subscription has arrived.
TEST_F(UpdateOrderTest, UpdatesFromTheControllerArriveOnceAndInOrder)
{
	AppliedUpdates().clear();
	KestovanTest::FStderrCapture LibraryLines;
	KestovanTest::FTempDir Folder;
	const uint16 Port = KestovanTest::FreeLoopbackPort();
	KestovanTest::FScopedEnvironment PortSetting("KESTOVAN_PORT", std::to_string(Port));
	FScopedControllerEntry Entry;
	Entry.SetLocation(ToFString(KestovanTest::StagedController()));
	LoadSocketLibrary();
	ASSERT_TRUE(IsSocketLibraryLoaded());
	MakeScene(Identifiers);
	Plan(ControllerUpdates);

	std::string Script;
	for (const FTarget& Target : Targets)
	{
		Script += std::string("expect ") + (Target.bCamera ? "camera " : "model ") + Target.Id + "\n";
	}
	for (uint32 Sequence = 0; Sequence < ControllerUpdates; ++Sequence)
	{
		const size_t Index = TargetOf(Sequence, Targets.size());
		const FTarget& Target = Targets[Index];
		// Pauses let frames run while the updates come.
		if (Sequence % 250 == 0)
		{
			Script += "wait 3\n";
		}
		Script += Target.bCamera ? "camera " + Target.Id + " " + std::to_string(Index) + " " +
									   std::to_string(Sequence) + " 0 0 0 0 90\n"
								 : "model " + Target.Id + " " + std::to_string(Sequence % 2) + " " +
									   std::to_string(Index) + " " + std::to_string(Sequence) + "\n";
	}
	KestovanTest::WriteFile(Folder / "updates.script", Script);
	KestovanTest::FProcessOptions Options;
	Options.Arguments = {
		"--port", std::to_string(Port), "--script", (Folder / "updates.script").u8string(), "--timeout", "120"};
	Options.StdoutFile = Folder / "controller-out.txt";
	Options.StderrFile = Folder / "controller-err.txt";
	KestovanTest::FProcess Controller;
	ASSERT_TRUE(Controller.Start(KestovanTest::StagedController(), Options));
	ASSERT_TRUE(KestovanTest::WaitUntil([&] { return KestovanTest::CanConnectLoopback(Port); }));
	Log.Clear();

	KestovanOpen();
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
	while (AppliedForStable() < ExpectedForStable() && std::chrono::steady_clock::now() < Deadline)
	{
		ChurnAndTick();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	CloseKestovan();
	UnloadSocketLibrary();
	ChurnAndTick();

	ASSERT_TRUE(Controller.WaitForExit(std::chrono::seconds(60)));
	EXPECT_EQ(Controller.ExitCode(), 0) << KestovanTest::ReadFile(Folder / "controller-err.txt");
	EXPECT_EQ(AppliedForStable(), ExpectedForStable());
	CheckApplied();
	const std::string Logged = LibraryLines.Stop();
	EXPECT_EQ(Logged.find("protocol error"), std::string::npos) << Logged;
}
