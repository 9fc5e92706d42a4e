// The box quadruple of one actor, the box of the whole scene, and its publication, with the lines
// they log.
#include "CoreMinimal.h"

#include "KestovanBoundingBox.h"
#include "PluginTestSupport.h"
#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Math/Transform.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

using namespace KestovanPlugin;
using namespace PluginTest;

namespace
{
	// The box measures 100 by 40 by 80 and is centred on the pivot in X and Y but stands on it in
	// Z. That offset distinguishes a result centred on the actor's location from one centred on
	// the mesh.
	const FBox ExampleMeshBox(FVector(-50.f, -20.f, 0.f), FVector(50.f, 20.f, 80.f));
	const FVector ExampleLocation(100.f, 200.f, 300.f);

	class BoundingBoxTest : public ::testing::Test
	{
	protected:
		// Starts a fresh engine and takes the level from its world.
		// SceneBoxJoinsEveryStaticMeshActor also calls this by hand, to give each of its cases an
		// empty world.
		void SetUp() override
		{
			FStandInEngineOptions Options;
			Options.NumPlayerControllers = 0;
			FStandInEngine::Start(Options);
			Level = FStandInEngine::GetWorld()->PersistentLevel;
		}

		void TearDown() override
		{
			// A test may already have stopped the engine itself, as WithoutAWorldNoActorIsVisited
			// does.
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
		}

		// Location comes before the box here, while FTransform takes rotation, translation and
		// scale in that order. The defaults leave the actor unrotated and unscaled.
		AStaticMeshActor* AddMeshActor(const TCHAR* Name, const FVector& Location, const FBox& MeshBox,
									   const FRotator& Rotation = FRotator(0.f, 0.f, 0.f),
									   const FVector& Scale = FVector(1.f, 1.f, 1.f))
		{
			return FStandInScene::AddStaticMeshActor(Level, FTransform(Rotation, Location, Scale), MeshBox,
													 ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													 FName(Name));
		}

		// Keeps to the plug-in's log category, so lines logged under other categories do not
		// disturb the exact comparisons.
		TArray<FString> Lines() const { return Log.GetTexts(TEXT("LogKestovan")); }

		FPluginState State;
		FLogCapture Log;
		// Belongs to the running engine and is set again by SetUp; a value kept from before
		// TearDown must not be used.
		ULevel* Level = nullptr;
	};

	void ExpectVector(const FVector& Actual, const FVector& Expected, const char* Name)
	{
		SCOPED_TRACE(Name);
		// The tolerance absorbs the rounding of rotated axes, where a 90 degree turn need not give
		// exact zeros.
		EXPECT_NEAR(Actual.X, Expected.X, 1e-3f);
		EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3f);
		EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3f);
	}

} // namespace

// The quadruple is a corner PO and three edge vectors. An edge is the actor's axis times the box
// size times the scale, and PO is the location minus half the sum of the edges. For the example
// actor that is 100 - 50, 200 - 20 and 300 - 40, hence (50, 180, 260).
TEST_F(BoundingBoxTest, ActorBoxFollowsTheActorsAxesAndIsCentredOnItsLocation)
{
	struct FCase
	{
		const char* Name;
		FVector Location;
		FRotator Rotation;
		FVector Scale;
		FBox MeshBox;
		FVector PO, VX, VY, VZ;
	};
	const FVector One(1.f, 1.f, 1.f);
	const FRotator None(0.f, 0.f, 0.f);
	// The box off the pivot expects the same numbers as the example, since its size counts and its
	// offset does not. A scale of -1 turns VX round, so PO.X becomes 100 + 50 = 150. Doubling Z
	// gives an edge of 160 and PO.Z = 300 - 80 = 220. Turned 90 degrees, VX points along Y and VY
	// along -X, so PO is (100 + 20, 200 - 50, 260).
	const FCase Cases[] = {
		{"the example actor", ExampleLocation, None, One, ExampleMeshBox, FVector(50.f, 180.f, 260.f),
		 FVector(100.f, 0.f, 0.f), FVector(0.f, 40.f, 0.f), FVector(0.f, 0.f, 80.f)},
		{"components off the pivot", ExampleLocation, None, One,
		 FBox(FVector(0.f, 0.f, 0.f), FVector(100.f, 40.f, 80.f)), FVector(50.f, 180.f, 260.f),
		 FVector(100.f, 0.f, 0.f), FVector(0.f, 40.f, 0.f), FVector(0.f, 0.f, 80.f)},
		{"no box", FVector(10.f, 20.f, 30.f), None, One, FBox(ForceInit), FVector(10.f, 20.f, 30.f),
		 FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)},
		{"scale -1 along X", ExampleLocation, None, FVector(-1.f, 1.f, 1.f), ExampleMeshBox,
		 FVector(150.f, 180.f, 260.f), FVector(-100.f, 0.f, 0.f), FVector(0.f, 40.f, 0.f), FVector(0.f, 0.f, 80.f)},
		{"scale 2 along Z", ExampleLocation, None, FVector(1.f, 1.f, 2.f), ExampleMeshBox, FVector(50.f, 180.f, 220.f),
		 FVector(100.f, 0.f, 0.f), FVector(0.f, 40.f, 0.f), FVector(0.f, 0.f, 160.f)},
		{"turned 90 degrees about Z", ExampleLocation, FRotator(0.f, 90.f, 0.f), One, ExampleMeshBox,
		 FVector(120.f, 150.f, 260.f), FVector(0.f, 100.f, 0.f), FVector(-40.f, 0.f, 0.f), FVector(0.f, 0.f, 80.f)},
	};
	// Actors of earlier cases stay in the level; the expected values hold because the box comes
	// from the one actor passed in.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AStaticMeshActor* Actor = AddMeshActor(nullptr, Case.Location, Case.MeshBox, Case.Rotation, Case.Scale);
		FVector PO, VX, VY, VZ;
		ComputeActorBox(Actor, PO, VX, VY, VZ);
		ExpectVector(PO, Case.PO, "PO");
		ExpectVector(VX, Case.VX, "VX");
		ExpectVector(VY, Case.VY, "VY");
		ExpectVector(VZ, Case.VZ, "VZ");
		// The axes stay unit vectors whatever the scale.
		EXPECT_NEAR(Actor->GetRootComponent()->GetUpVector().Size(), 1.f, 1e-5f);
	}
}

TEST_F(BoundingBoxTest, ActorBoxLogsElevenLinesInOrder)
{
	AStaticMeshActor* Actor = AddMeshActor(TEXT("Example"), ExampleLocation, ExampleMeshBox);
	// Drops whatever building the scene logged, so that the comparison starts with the first line
	// of the computation.
	Log.Clear();
	FVector PO, VX, VY, VZ;
	ComputeActorBox(Actor, PO, VX, VY, VZ);

	// The first seven lines give the inputs and the last four the result. Local Min and Max are
	// the mesh box relative to the actor, so the location does not show in them.
	EXPECT_EQ(ToUtf8Lines(Lines()), (std::vector<std::string>{
										"BBox Origin(100.000000 200.000000 300.000000)",
										"BBox Scale3d(1.000000 1.000000 1.000000)",
										"BBox Forward(1.000000 0.000000 0.000000)",
										"BBox Right(0.000000 1.000000 0.000000)",
										"BBox Up(0.000000 0.000000 1.000000)",
										"BBox Local Min(-50.000000 -20.000000 0.000000)",
										"BBox Local Max(50.000000 20.000000 80.000000)",
										"BBox PO(50.000000 180.000000 260.000000)",
										"BBox VX(100.000000 0.000000 0.000000)",
										"BBox VY(0.000000 40.000000 0.000000)",
										"BBox VZ(0.000000 0.000000 80.000000)",
									}));
}

TEST_F(BoundingBoxTest, ActorWithoutRootComponentUsesTheOriginAndTheWorldAxes)
{
	AActor* Actor = FStandInScene::AddActor<AActor>(Level);
	// A precondition of the case: a plain AActor comes without a root component, so there is no
	// transform to read.
	ASSERT_EQ(Actor->GetRootComponent(), nullptr);
	Log.Clear();
	FVector PO, VX, VY, VZ;
	ComputeActorBox(Actor, PO, VX, VY, VZ);

	ExpectVector(PO, FVector(0.f, 0.f, 0.f), "PO");
	ExpectVector(VX, FVector(0.f, 0.f, 0.f), "VX");
	const TArray<FString> Logged = Lines();
	// Asserted before the lines are indexed, because a shorter log would be read out of bounds.
	ASSERT_EQ(Logged.Num(), 11);
	EXPECT_EQ(ToUtf8(Logged[0]), "BBox Origin(0.000000 0.000000 0.000000)");
	EXPECT_EQ(ToUtf8(Logged[1]), "BBox Scale3d(1.000000 1.000000 1.000000)");
	EXPECT_EQ(ToUtf8(Logged[2]), "BBox Forward(1.000000 0.000000 0.000000)");
	EXPECT_EQ(ToUtf8(Logged[3]), "BBox Right(0.000000 1.000000 0.000000)");
	EXPECT_EQ(ToUtf8(Logged[4]), "BBox Up(0.000000 0.000000 1.000000)");
	EXPECT_EQ(ToUtf8(Logged[5]), "BBox Local Min(0.000000 0.000000 0.000000)");
	EXPECT_EQ(ToUtf8(Logged[6]), "BBox Local Max(0.000000 0.000000 0.000000)");
}

// Each static mesh actor adds its world box to the union, and its line shows that box as centre
// and half size, not as minimum and maximum.
TEST_F(BoundingBoxTest, SceneBoxJoinsEveryStaticMeshActor)
{
	struct FActor
	{
		const TCHAR* Name;
		FVector Location;
		FBox MeshBox;
		// Unregisters the mesh component once the actor is built, leaving the actor with nothing
		// that has bounds.
		bool bUnregister;
	};
	struct FCase
	{
		const char* Name;
		std::vector<FActor> Actors;
		FBox Expected;
		// Written in the order of Actors; the loop below rearranges them into the order of the
		// engine's iteration.
		std::vector<std::string> ActorLines;
	};
	const FBox Five(FVector(-5.f, -5.f, -5.f), FVector(5.f, 5.f, 5.f));
	const FBox Fifty(FVector(-50.f, -50.f, -50.f), FVector(50.f, 50.f, 50.f));
	// With two actors, Low covers 0 to 10 and High 20 to 30 on each axis, so the union is 0 to 30.
	// In the third case Far covers 100 to 200, yet the minimum is 0: the actor without bounds adds
	// a point at the origin, not at its location of 500.
	const FCase Cases[] = {
		{"one actor",
		 {{TEXT("One"), FVector(10.f, 0.f, 0.f), Five, false}},
		 FBox(FVector(5.f, -5.f, -5.f), FVector(15.f, 5.f, 5.f)),
		 {"Actor One BBox: (10.000000 0.000000 0.000000) (5.000000 5.000000 5.000000)"}},
		{"two actors",
		 {{TEXT("Low"), FVector(5.f, 5.f, 5.f), Five, false}, {TEXT("High"), FVector(25.f, 25.f, 25.f), Five, false}},
		 FBox(FVector(0.f, 0.f, 0.f), FVector(30.f, 30.f, 30.f)),
		 {"Actor Low BBox: (5.000000 5.000000 5.000000) (5.000000 5.000000 5.000000)",
		  "Actor High BBox: (25.000000 25.000000 25.000000) (5.000000 5.000000 5.000000)"}},
		{"an actor without registered primitive components joins the origin",
		 {{TEXT("Empty"), FVector(500.f, 500.f, 500.f), Five, true},
		  {TEXT("Far"), FVector(150.f, 150.f, 150.f), Fifty, false}},
		 FBox(FVector(0.f, 0.f, 0.f), FVector(200.f, 200.f, 200.f)),
		 {"Actor Empty BBox: (0.000000 0.000000 0.000000) (0.000000 0.000000 0.000000)",
		  "Actor Far BBox: (150.000000 150.000000 150.000000) (50.000000 50.000000 50.000000)"}},
		{"no static-mesh actor gives the zero box", {}, FBox(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)), {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The scene box covers the whole world, so actors left from the previous case would widen
		// it. The restart also replaces Level, which AddMeshActor uses.
		TearDown();
		SetUp();
		for (const FActor& Spec : Case.Actors)
		{
			AStaticMeshActor* Actor = AddMeshActor(Spec.Name, Spec.Location, Spec.MeshBox);
			if (Spec.bUnregister)
			{
				Actor->GetStaticMeshComponent()->UnregisterComponent();
			}
		}
		// Another kind of actor takes no part.
		FStandInScene::AddActor<AActor>(Level);
		Log.Clear();

		const FBox Box = ComputeSceneBounds();

		ExpectVector(Box.Min, Case.Expected.Min, "Min");
		ExpectVector(Box.Max, Case.Expected.Max, "Max");
		// One line per actor, in the order in which the engine's iteration visits them, then the scene's.
		std::vector<std::string> Expected;
		// Takes the order from the same kind of iterator rather than from the order of creation,
		// so the test does not depend on how the engine stores its actors.
		for (TActorIterator<AStaticMeshActor> It(FStandInEngine::GetWorld()); It; ++It)
		{
			const std::string Prefix = "Actor " + ToUtf8(It->GetName()) + " BBox: ";
			for (const std::string& Line : Case.ActorLines)
			{
				// Searching backwards from position 0 can match only at the start of the line. The
				// prefix includes the text after the name, so a name that merely begins like
				// another does not match.
				if (Line.rfind(Prefix, 0) == 0)
				{
					Expected.push_back(Line);
				}
			}
		}
		// Without this, an actor whose name differs from the expected one would silently drop its
		// line from the expectation.
		ASSERT_EQ(Expected.size(), Case.ActorLines.size());
		const FVector Centre = Case.Expected.GetCenter();
		const FVector Extent = Case.Expected.GetExtent();
		// The extent is half the size: for the case with one actor the line reads centre (10, 0,
		// 0) and extent (5, 5, 5).
		Expected.push_back(ToUtf8(FString::Printf(TEXT("Global BBox: (%f %f %f) (%f %f %f)"), Centre.X, Centre.Y,
												  Centre.Z, Extent.X, Extent.Y, Extent.Z)));
		EXPECT_EQ(ToUtf8Lines(Lines()), Expected);
	}
}

// The two actors to be skipped lie on opposite sides of the kept one. Counting the destroyed one
// would push the maximum X to 1050, and counting the one in the hidden level would pull the
// minimum X to -1050.
TEST_F(BoundingBoxTest, SceneBoxSkipsActorsPendingKillAndHiddenLevels)
{
	AddMeshActor(TEXT("Kept"), FVector(10.f, 0.f, 0.f), FBox(FVector(-5.f, -5.f, -5.f), FVector(5.f, 5.f, 5.f)));
	AStaticMeshActor* Destroyed = AddMeshActor(TEXT("Destroyed"), FVector(1000.f, 0.f, 0.f), ExampleMeshBox);
	Destroyed->Destroy();
	ULevel* Hidden = FStandInScene::AddLevel(FStandInEngine::GetWorld(), TEXT("/Game/Maps/Hidden"), false);
	FStandInScene::AddStaticMeshActor(Hidden, FTransform(FVector(-1000.f, 0.f, 0.f)), ExampleMeshBox);
	Log.Clear();

	const FBox Box = ComputeSceneBounds();

	ExpectVector(Box.Min, FVector(5.f, -5.f, -5.f), "Min");
	ExpectVector(Box.Max, FVector(15.f, 5.f, 5.f), "Max");
	// One line for the kept actor and one for the scene, so the skipped actors are not logged
	// either.
	EXPECT_EQ(Lines().Num(), 2);
}

TEST_F(BoundingBoxTest, EntireBoundingBoxIsSentUnderZeroAndLoggedAfterTheSend)
{
	FRecorder Recorder;
	Recorder.Bind();
	AddMeshActor(TEXT("One"), FVector(10.f, 0.f, 0.f), FBox(FVector(-5.f, -5.f, -5.f), FVector(5.f, 5.f, 5.f)));
	Log.Clear();

	SendEntireBoundingBox();

	// After the identifier and the label come PO and the three edges, three numbers each. The box
	// from (5, -5, -5) to (15, 5, 5) gives its minimum as PO and an edge of 10 along each axis.
	EXPECT_EQ(Recorder.CallsOf("subscribeBoundingBox"),
			  std::vector<std::string>{"subscribeBoundingBox|0|Entire bounding box|5|-5|-5|10|0|0|0|10|0|0|0|10"});
	EXPECT_EQ(ToUtf8Lines(Lines()),
			  Join({"Actor One BBox: (10.000000 0.000000 0.000000) (5.000000 5.000000 5.000000)"},
				   SceneBoxLines(FBox(FVector(5.f, -5.f, -5.f), FVector(15.f, 5.f, 5.f)), ELibrary::Loaded)));
	// The helper's lines are those of this box, not of any box.
	EXPECT_EQ(SceneBoxLines(FBox(FVector(5.f, -5.f, -5.f), FVector(15.f, 5.f, 5.f)), ELibrary::Loaded)[3],
			  "BBox PO(5.000000 -5.000000 -5.000000)");
}

TEST_F(BoundingBoxTest, WithoutTheLibraryNothingIsSentAndTheSixLinesStillFollow)
{
	// No recorder is bound here and the level holds no static mesh actor, so the expected lines
	// are those of the zero box without any actor line before them.
	Log.Clear();
	SendEntireBoundingBox();

	EXPECT_EQ(ToUtf8Lines(Lines()),
			  SceneBoxLines(FBox(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)), ELibrary::NotLoaded));
}

TEST_F(BoundingBoxTest, WithoutAWorldNoActorIsVisited)
{
	AddMeshActor(TEXT("One"), FVector(10.f, 0.f, 0.f), ExampleMeshBox);
	// Stopped after the actor was added, so a leftover actor cannot be what makes the box empty:
	// without a world the iteration does not take place.
	FStandInEngine::Exit();
	Log.Clear();

	const FBox Box = ComputeSceneBounds();

	// The same zero box as for a world without static mesh actors; the log line about the missing
	// world is what tells the two apart.
	ExpectVector(Box.Min, FVector(0.f, 0.f, 0.f), "Min");
	ExpectVector(Box.Max, FVector(0.f, 0.f, 0.f), "Max");
	EXPECT_EQ(ToUtf8Lines(Lines()),
			  (std::vector<std::string>{"The world is missing.",
										"Global BBox: (0.000000 0.000000 0.000000) (0.000000 0.000000 0.000000)"}));
}

TEST_F(BoundingBoxTest, VectorHelpersSetAndPassTheirVector)
{
	FVector Vector(0.f, 0.f, 0.f);
	// The addresses are compared because the helpers must hand back a reference to the caller's
	// vector, not to a copy.
	EXPECT_EQ(&SetVectorComponents(Vector, 1.f, 2.f, 3.f), &Vector);
	EXPECT_EQ(Vector, FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(&PassVector(Vector), &Vector);
	EXPECT_EQ(Vector, FVector(1.f, 2.f, 3.f));
}

// The numbers reach the library unchanged, and the recording tells every two of them apart: the
// next float after 1, the two zeros, the smallest subnormal and a quiet NaN among them.
TEST_F(BoundingBoxTest, SentBoxNumbersKeepEveryBit)
{
	FRecorder Recorder;
	Recorder.Bind();
	// Twelve values, one for each number of the quadruple, in the order PO, VX, VY, VZ.
	const float Values[12] = {1.f,
							  std::nextafter(1.f, 2.f),
							  0.f,
							  -0.f,
							  std::numeric_limits<float>::denorm_min(),
							  std::numeric_limits<float>::max(),
							  std::numeric_limits<float>::lowest(),
							  0.1f,
							  std::nextafter(0.1f, 1.f),
							  123456.789f,
							  -1e-30f,
							  std::numeric_limits<float>::quiet_NaN()};

	SendBoundingBox("id", "label", Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6],
					Values[7], Values[8], Values[9], Values[10], Values[11]);

	std::string Expected = "subscribeBoundingBox|id|label";
	std::set<std::string> Distinct;
	for (const float Value : Values)
	{
		const std::string Text = RecorderNumber(Value);
		Expected += "|" + Text;
		// The set merges equal texts, so two values written alike would bring its size below
		// twelve.
		Distinct.insert(Text);
		// NaN is left out of the round trip, since parsing its text need not restore the same bit
		// pattern; its text is still compared as part of the call.
		if (!std::isnan(Value))
		{
			const float Back = std::strtof(Text.c_str(), nullptr);
			// Compares bytes because == treats 0 and -0 as equal and would miss a lost sign.
			EXPECT_EQ(std::memcmp(&Back, &Value, sizeof(float)), 0) << Text;
		}
	}
	EXPECT_EQ(Distinct.size(), 12u);
	// Comparing the whole list also shows that there was exactly one call, with the numbers in the
	// order in which they were passed.
	EXPECT_EQ(Recorder.Calls(), std::vector<std::string>{Expected});
}
