// The world queries: the two finders over the running world's actors and the line of the world's
// type, each as a table of cases with the exact lines.
#include "CoreMinimal.h"

#include "KestovanWorld.h"
#include "PluginTestSupport.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <optional>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// The lists are compared whole and in order, so an extra line fails a case as surely as a lost
	// one.
	const std::vector<std::string> NoLines;
	const std::vector<std::string> WorldMissing = {"The world is missing."};

	// The running world is not a member here: each test makes its own after the log capture
	// exists, which lets the first test run with no world at all.
	class WorldQueryTest : public ::testing::Test
	{
	protected:
		AStaticMeshActor* AddActor(ULevel* Level, const TCHAR* Name)
		{
			// FName splits a trailing "_1" off as the number part, so "Door_1" and "Door" share
			// one name entry and differ only in their number.
			return FStandInScene::AddStaticMeshActor(
				Level, FTransform::Identity, FBox(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f)),
				ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static, FName(Name));
		}
		std::vector<std::string> Lines() const { return ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))); }

		FPluginState State;
		FLogCapture Log;
	};
} // namespace

// Without a current world the finders examine no actor, not even those of a world that exists but
// is not the current one, and the type is the editor's.
TEST_F(WorldQueryTest, WithoutACurrentWorldNothingIsFoundAndTheTypeIsTheEditors)
{
	for (const bool bWorldExists : {false, true})
	{
		SCOPED_TRACE(bWorldExists ? "a world that is not the current one" : "no world at all");
		std::optional<FRunningWorld> World;
		// Stays 0 in the pass without a world, where no actor exists to take an identifier from.
		uint32 DoorId = 0;
		if (bWorldExists)
		{
			World.emplace();
			// The identifier of a live actor, so a null result below comes from the missing
			// current world and not from an unknown number.
			DoorId = AddActor(World->Level(), TEXT("Door"))->GetUniqueID();
			// The engine keeps no world of its own (GEngine->GetWorld() is null).
			GWorld = nullptr;
		}
		Log.Clear();

		EXPECT_EQ(FindActorByUniqueId(DoorId), nullptr);
		EXPECT_EQ(Lines(), WorldMissing);
		// Cleared between the calls because each one has to write the missing-world line for
		// itself.
		Log.Clear();
		EXPECT_EQ(FindActorByName(FName(TEXT("Door")), 0, false), nullptr);
		EXPECT_EQ(Lines(), WorldMissing);
		Log.Clear();
		EXPECT_FALSE(LogWorldType());
		EXPECT_EQ(Lines(), (std::vector<std::string>{"The world is missing.", "World type: Editor",
													 "Is not with editor.", "Is not using editor."}));
		if (World)
		{
			// Put back before World is destroyed at the end of this pass, so the shutdown runs
			// with its world current again.
			GWorld = FStandInEngine::GetWorld();
		}
	}
}

TEST_F(WorldQueryTest, FindActorByUniqueIdFindsOnlyLiveActorsOfTheShownWorld)
{
	FRunningWorld World;
	AStaticMeshActor* Mesh = AddActor(World.Level(), TEXT("Mesh"));
	AActor* Plain = FStandInScene::AddActor<AActor>(World.Level(), FTransform::Identity, FName(TEXT("Plain")));
	AActor* Flagged = AddActor(World.Level(), TEXT("Flagged"));
	ULevel* HiddenLevel = FStandInScene::AddLevel(FStandInEngine::GetWorld(), TEXT("/Game/Maps/Hidden"), false);
	AActor* Hidden = AddActor(HiddenLevel, TEXT("Hidden"));
	// Read while the actor is still alive; the case then looks up a number that did belong to an
	// actor.
	const uint32 FlaggedId = Flagged->GetUniqueID();
	Flagged->Destroy();

	struct FCase
	{
		const char* Name;
		uint32 Id;
		AActor* Expected;
	};
	// Components, worlds and levels draw their identifiers from the same numbering as actors, so
	// those cases pass a number that is in use and expect null because its holder is no actor.
	const FCase Cases[] = {
		{"a static-mesh actor", Mesh->GetUniqueID(), Mesh},
		{"a plain actor", Plain->GetUniqueID(), Plain},
		{"an actor's component", Mesh->GetStaticMeshComponent()->GetUniqueID(), nullptr},
		{"the world", FStandInEngine::GetWorld()->GetUniqueID(), nullptr},
		{"the level", World.Level()->GetUniqueID(), nullptr},
		{"an actor flagged for destruction", FlaggedId, nullptr},
		{"an actor of a level not shown", Hidden->GetUniqueID(), nullptr},
		{"a number no object holds", 0xFFFFFFFFu, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Log.Clear();

		EXPECT_EQ(FindActorByUniqueId(Case.Id), Case.Expected);

		// A miss in a present world is silent, unlike a missing world, which is logged.
		EXPECT_EQ(Lines(),
				  Case.Expected ? std::vector<std::string>{"Found actor: " + std::to_string(Case.Id)} : NoLines);
	}
}

TEST_F(WorldQueryTest, FindActorByNameComparesEntriesWithoutCaseAndNumberPartsOnlyWhenAsked)
{
	FRunningWorld World;
	AActor* DoorOne = AddActor(World.Level(), TEXT("Door_1"));
	AActor* Door = AddActor(World.Level(), TEXT("Door"));
	AActor* Lamp = AddActor(World.Level(), TEXT("Lamp"));
	// Shade, Gone and Shelf are names that do exist, but on a component, a destroyed actor and an
	// actor of a hidden level, so a search that looks too widely would find them.
	FStandInScene::AddComponent(Lamp, UStaticMeshComponent::StaticClass(), FName(TEXT("Shade")));
	AddActor(World.Level(), TEXT("Gone"))->Destroy();
	AddActor(FStandInScene::AddLevel(FStandInEngine::GetWorld(), TEXT("/Game/Maps/Hidden"), false), TEXT("Shelf"));
	// Of the two doors, the one the engine's iteration visits first.
	AActor* FirstDoor = nullptr;
	// With numbers ignored both doors match, so the expected one is taken from the engine's own
	// order rather than assumed from the order of creation. The loop ends at the first door
	// because FirstDoor is then no longer null.
	for (TActorIterator<AActor> It(FStandInEngine::GetWorld()); It && !FirstDoor; ++It)
	{
		FirstDoor = (*It == Door || *It == DoorOne) ? *It : nullptr;
	}
	ASSERT_NE(FirstDoor, nullptr);

	struct FCase
	{
		const TCHAR* Name;
		bool bCompareNumber;
		AActor* Expected;
	};
	// "Door_7" shows the split: with numbers compared no actor has entry Door and number 7, so
	// null; with numbers ignored only Door counts, so the first door is found. "Doo" and "Doors"
	// rule out a match on part of an entry.
	const FCase Cases[] = {
		{TEXT("Door"), true, Door},		  {TEXT("Door_1"), true, DoorOne},	  {TEXT("Door_7"), true, nullptr},
		{TEXT("Door"), false, FirstDoor}, {TEXT("Door_1"), false, FirstDoor}, {TEXT("Door_7"), false, FirstDoor},
		{TEXT("door"), true, Door},		  {TEXT("DOOR_1"), true, DoorOne},	  {TEXT("lAMP"), false, Lamp},
		{TEXT("Doo"), false, nullptr},	  {TEXT("Doors"), false, nullptr},	  {TEXT("Gone"), false, nullptr},
		{TEXT("Shade"), false, nullptr},  {TEXT("Shelf"), false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// The one-byte argument changes nothing.
		for (const uint8 Unused : {uint8(0), uint8(1), uint8(0xFF)})
		{
			SCOPED_TRACE(ToUtf8(Case.Name) + (Case.bCompareNumber ? ", numbers compared" : ", numbers ignored") +
						 ", byte " + std::to_string(Unused));
			Log.Clear();

			EXPECT_EQ(FindActorByName(FName(Case.Name), Unused, Case.bCompareNumber), Case.Expected);

			// Unlike the search by identifier, this one writes nothing even when it finds the
			// actor.
			EXPECT_EQ(Lines(), NoLines);
		}
	}
}

TEST_F(WorldQueryTest, LogWorldTypeNamesTheTypeThenSaysTheEditorIsNotThere)
{
	FRunningWorld World;
	struct FCase
	{
		int32 Type;
		const char* Text;
	};
	const FCase Cases[] = {
		{0, "None"},	{1, "Game"},	 {2, "Editor"},	 {3, "PIE"},	   {4, "Unknown"},
		{5, "Unknown"}, {6, "Inactive"}, {7, "Unknown"}, {255, "Unknown"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Type);
		// One world serves all the cases, its type overwritten each time; the cast lets the table
		// hold plain numbers, including those expected to read as Unknown.
		FStandInEngine::GetWorld()->WorldType = EWorldType::Type(Case.Type);
		Log.Clear();

		// False for every type in the table, even 2, which is logged as Editor: the result does
		// not follow the world's type.
		EXPECT_FALSE(LogWorldType());

		EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("World type: ") + Case.Text, "Is not with editor.",
													 "Is not using editor."}));
	}
}
