/*
 * Checks the object system: weak references, naming, path names, garbage collection, casts and
 * package dirtying. Each test starts an engine, creates objects inside a package, level or actor,
 * and then looks at them through pointers, weak references or lookups by name. Flagging an object
 * as pending kill and destroying it are separate steps: CollectGarbage performs the second, and
 * many checks depend on which side of it they stand. Spy components log BeginDestroy, so a test
 * can prove destruction without touching the dead object.
 */
#include "StandInEngineTestSupport.h"

#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "StandIn/ObjectSystem.h"
#include "StandIn/SceneBuilder.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"
#include "UObject/WeakObjectPtrTemplates.h"

using FObjectTest = FStandInEngineTest;

TEST_F(FObjectTest, WeakReferenceFailsAtPendingKillAndNeverNamesTheSlotsNextObject)
{
	StartEngine();
	UPackage* Package = CreatePackage(nullptr, TEXT("/Temp/Weak"));
	UStandInSpyComponent* Object = NewObject<UStandInSpyComponent>(Package);
	// Saved now because Object must not be dereferenced once it has been collected.
	const uint32 Index = Object->GetUniqueID();
	TWeakObjectPtr<UStandInSpyComponent> Weak(Object);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), Object);

	Object->MarkPendingKill();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(), nullptr);
	// Pending kill hides the object from the plain calls, but it still exists until the
	// collection. Passing true to IsValid or Get reaches it, and IsStale(false) does not yet count
	// it as lost.
	EXPECT_TRUE(Weak.IsValid(true));
	EXPECT_EQ(Weak.Get(true), Object);
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_FALSE(Weak.IsStale(false));
	EXPECT_TRUE(Object->IsValidLowLevel());

	CollectGarbage(RF_NoFlags);
	EXPECT_GE(IndexOfEvent(TEXT("BeginDestroy StandInSpyComponent_0")), 0);
	// Now even the most lenient form fails, because the object itself is gone and not merely
	// flagged.
	EXPECT_FALSE(Weak.IsValid(true, true));
	EXPECT_TRUE(Weak.IsStale(false));

	// The freed slot goes to the next object; the old reference does not name it.
	UStandInSpyComponent* Next = NewObject<UStandInSpyComponent>(Package);
	// The slot index is the same as before, so an index alone cannot tell the two objects apart.
	// The old reference must still resolve to null and differ from a fresh one.
	EXPECT_EQ(Next->GetUniqueID(), Index);
	TWeakObjectPtr<UStandInSpyComponent> NextWeak(Next);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_FALSE(Weak.IsValid(true, true));
	EXPECT_TRUE(NextWeak.IsValid());
	EXPECT_FALSE(Weak == NextWeak);
}

TEST_F(FObjectTest, WeakReferenceToNullOrAnUnflaggedObject)
{
	StartEngine();
	TWeakObjectPtr<AActor> Empty;
	EXPECT_FALSE(Empty.IsValid());
	// Stale means that an object was referred to and lost. A reference that was never set is
	// invalid but not stale.
	EXPECT_FALSE(Empty.IsStale());
	EXPECT_EQ(Empty.Get(), nullptr);

	AActor* Actor = FStandInScene::AddActor<AActor>(GWorld->PersistentLevel);
	TWeakObjectPtr<AActor> Weak;
	Weak = Actor;
	TWeakObjectPtr<AActor> Copy = Weak;
	EXPECT_TRUE(Copy.IsValid());
	EXPECT_TRUE(Copy == Weak);
	// Resetting one reference leaves its copy pointing at the actor.
	Weak.Reset();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(Copy.IsValid());
}

TEST_F(FObjectTest, NamesCountPerClassAndAnOuterKeepsOneObjectPerName)
{
	UWorld* World = StartEngine();
	ULevel* Level = World->PersistentLevel;
	AActor* First = NewObject<AStaticMeshActor>(Level);
	AActor* Second = NewObject<AStaticMeshActor>(Level);
	// Numbers run per class, so the first plain actor gets 0 although two mesh actors already sit
	// in the same level.
	AActor* OtherClass = NewObject<AActor>(Level);
	EXPECT_EQ(First->GetName(), TEXT("StaticMeshActor_0"));
	EXPECT_EQ(Second->GetName(), TEXT("StaticMeshActor_1"));
	EXPECT_EQ(OtherClass->GetName(), TEXT("Actor_0"));
	// FName stores the suffix plus one and keeps 0 for "no suffix", so "_0" is number 1.
	EXPECT_EQ(First->GetFName().GetNumber(), 1);
	EXPECT_EQ(First->GetFName().GetPlainNameString(), TEXT("StaticMeshActor"));

	// The same name in the same outer: the old object is destroyed and the new one takes its place.
	UStandInSpyComponent* Old = NewObject<UStandInSpyComponent>(First, FName(TEXT("Named")));
	TWeakObjectPtr<UStandInSpyComponent> OldWeak(Old);
	UStandInSpyComponent* New = NewObject<UStandInSpyComponent>(First, FName(TEXT("Named")));
	// The new object reuses the old one's address, so comparing pointers cannot show the
	// replacement. The logged BeginDestroy and the dead weak reference do.
	EXPECT_EQ(New, Old);
	EXPECT_EQ(New->GetName(), TEXT("Named"));
	EXPECT_TRUE(StandInEvents().Contains(FString(TEXT("BeginDestroy Named"))));
	EXPECT_FALSE(OldWeak.IsValid(true, true));
	EXPECT_EQ(StaticFindObjectFast(nullptr, First, FName(TEXT("Named"))), New);
	// Another outer keeps its own object of that name.
	UStandInSpyComponent* Elsewhere = NewObject<UStandInSpyComponent>(Second, FName(TEXT("Named")));
	EXPECT_NE(Elsewhere, New);
}

// A name held by an object flagged for destruction but not yet collected is still taken: a new
// object under it would replace that object. A unique name keeps the base and takes the class's
// next number that no object in the outer holds.
TEST_F(FObjectTest, AUniqueNameKeepsTheBaseAndPassesOverNamesTakenInTheOuter)
{
	UWorld* World = StartEngine();
	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	UClass* Class = UStandInSpyComponent::StaticClass();
	const FName Base(TEXT("KestovanCamera"));
	UStandInSpyComponent* Destroyed = NewObject<UStandInSpyComponent>(Actor, Base);
	Destroyed->DestroyComponent();
	// The rest of the test relies on the flagged component still holding its name, so stop here if
	// it does not.
	ASSERT_EQ(StaticFindObjectFast(nullptr, Actor, Base), Destroyed);

	const FName Unique = MakeUniqueObjectName(Actor, Class, Base);
	EXPECT_EQ(Unique.GetPlainNameString(), TEXT("KestovanCamera"));
	// A number above 0 means the name carries a suffix, which sets it apart from the bare base
	// still in use.
	EXPECT_GT(Unique.GetNumber(), 0);
	EXPECT_EQ(StaticFindObjectFast(nullptr, Actor, Unique), nullptr);
	UStandInSpyComponent* Fresh = NewObject<UStandInSpyComponent>(Actor, Unique);
	EXPECT_NE(Fresh, Destroyed);
	EXPECT_TRUE(Destroyed->IsPendingKill());
	EXPECT_FALSE(Fresh->IsPendingKill());

	// The number after the next one is taken by hand: it is passed over.
	const FName Next = MakeUniqueObjectName(Actor, Class, Base);
	EXPECT_NE(Next, Unique);
	// No object was made for Next, but its number has been used up. If Next has number 3, this
	// takes 4, and the following call has to skip it and return 5.
	NewObject<UStandInSpyComponent>(Actor, FName(Base, Next.GetNumber() + 1));
	EXPECT_EQ(MakeUniqueObjectName(Actor, Class, Base).GetNumber(), Next.GetNumber() + 2);

	// A base with a number part keeps only its text; no base gives the class's name.
	EXPECT_EQ(MakeUniqueObjectName(Actor, Class, FName(TEXT("Other_5"))).GetPlainNameString(), TEXT("Other"));
	EXPECT_EQ(MakeUniqueObjectName(Actor, Class).GetPlainNameString(), TEXT("StandInSpyComponent"));
}

TEST_F(FObjectTest, ReplacingAnObjectByOneOfAnotherClassStopsTheProgram)
{
	UWorld* World = StartEngine();
	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	NewObject<UStandInSpyComponent>(Actor, FName(TEXT("Taken")));
	// Creating the same class again under this name would replace the object in place; a different
	// class is refused.
	EXPECT_DEATH(NewObject<UStandInUnroutedComponent>(Actor, FName(TEXT("Taken"))), "Cannot replace existing object");
}

TEST_F(FObjectTest, PathNamesFollowTheOuterChain)
{
	FStandInEngineOptions Options;
	Options.MapPackageName = TEXT("/Game/Maps/Main");
	UWorld* World = StartEngine(Options);
	ULevel* Level = World->PersistentLevel;
	AActor* Actor = FStandInScene::AddActor<AActor>(Level, FTransform::Identity, FName(TEXT("MyActor_2")));
	struct FCase
	{
		const UObjectBaseUtility* Object;
		const UObject* StopOuter;
		const TCHAR* Expected;
	};
	// A dot joins the package to the object directly inside it, a colon comes before the next
	// level down, and dots follow after that. The path leaves out StopOuter and everything above
	// it, so stopping at the object itself leaves nothing and gives "None". A class default object
	// sits directly in its package, so its component comes after a colon.
	const FCase Cases[] = {
		{World->GetOutermost(), nullptr, TEXT("/Game/Maps/Main")},
		{World, nullptr, TEXT("/Game/Maps/Main.Main")},
		{Level, nullptr, TEXT("/Game/Maps/Main.Main:PersistentLevel")},
		{Actor, nullptr, TEXT("/Game/Maps/Main.Main:PersistentLevel.MyActor_2")},
		{Actor, World, TEXT("PersistentLevel.MyActor_2")},
		{Actor, Level, TEXT("MyActor_2")},
		{Actor, Actor, TEXT("None")},
		{AActor::StaticClass(), nullptr, TEXT("/Script/Engine.Actor")},
		{AActor::StaticClass()->GetDefaultObject(), nullptr, TEXT("/Script/Engine.Default__Actor")},
		{AStaticMeshActor::StaticClass()->GetDefaultObject<AStaticMeshActor>()->GetStaticMeshComponent(), nullptr,
		 TEXT("/Script/Engine.Default__StaticMeshActor:StaticMeshComponent0")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Expected)));
		EXPECT_TRUE(Case.Object->GetPathName(Case.StopOuter).Equals(Case.Expected))
			<< StandInToUtf8(Case.Object->GetPathName(Case.StopOuter));
	}
	// The full name is the class name, a space and the path.
	EXPECT_TRUE(Actor->GetFullName().Equals(TEXT("Actor /Game/Maps/Main.Main:PersistentLevel.MyActor_2")));
	EXPECT_EQ(StaticFindObject(AActor::StaticClass(), nullptr, TEXT("/Game/Maps/Main.Main:PersistentLevel.MyActor_2")),
			  Actor);
	EXPECT_EQ(FindObject<ULevel>(nullptr, TEXT("/Game/Maps/Main.Main:PersistentLevel")), Level);
	EXPECT_EQ(FindObject<ULevel>(nullptr, TEXT("/Game/Maps/Main.Main:Missing")), nullptr);
}

TEST_F(FObjectTest, GarbageIsWhatIsPendingKillAndEverythingInsideIt)
{
	UWorld* World = StartEngine();
	ULevel* Sub = FStandInScene::AddLevel(World, TEXT("/Game/Maps/Sub"), false);
	AActor* InSub = FStandInScene::AddActor<AStandInSpyActor>(Sub);
	AActor* Kept = FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel);
	UPackage* Package = CreatePackage(nullptr, TEXT("/Temp/Rooted"));
	UStandInSpyComponent* Rooted = NewObject<UStandInSpyComponent>(Package, FName(TEXT("Rooted")));
	Rooted->AddToRoot();
	TWeakObjectPtr<AActor> SubWeak(InSub);
	TWeakObjectPtr<AActor> KeptWeak(Kept);
	TWeakObjectPtr<UStandInSpyComponent> RootedWeak(Rooted);
	UObject* ClassDefault = AStandInSpyActor::StaticClass()->GetDefaultObject();

	// A control run: with nothing flagged, being unreferenced is not enough to be collected.
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(SubWeak.IsValid()) << "nothing is pending kill yet";

	// Only the level is flagged. The actor inside it goes as well because its outer goes, while
	// objects in other outers stay.
	Sub->MarkPendingKill();
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(SubWeak.IsValid(true, true));
	EXPECT_TRUE(KeptWeak.IsValid());
	EXPECT_TRUE(RootedWeak.IsValid());
	EXPECT_EQ(AStandInSpyActor::StaticClass()->GetDefaultObject(), ClassDefault);
	EXPECT_TRUE(ClassDefault->IsValidLowLevel());
	// Undoes AddToRoot, so that the object is not left rooted after the test.
	Rooted->RemoveFromRoot();
}

TEST_F(FObjectTest, ABeginDestroyThatSkipsTheBaseStopsTheProgram)
{
	StartEngine();
	UPackage* Package = CreatePackage(nullptr, TEXT("/Temp/Route"));
	UStandInSpyComponent* Object = NewObject<UStandInSpyComponent>(Package);
	// BeginDestroy may not be called directly; ConditionalBeginDestroy has to be the caller.
	EXPECT_DEATH(Object->BeginDestroy(), "outside ConditionalBeginDestroy");
	Object->bSkipBaseBeginDestroy = true;
	Object->MarkPendingKill();
	EXPECT_DEATH(CollectGarbage(RF_NoFlags), "StandInSpyComponent_0 failed to route BeginDestroy");
	// The collection ran in the death test's child process, so here the object is still waiting to
	// be destroyed. With the flag left on, its real destruction would stop the program too.
	Object->bSkipBaseBeginDestroy = false;
}

TEST_F(FObjectTest, CastsGiveNullOrStop)
{
	UWorld* World = StartEngine();
	AActor* Mesh = FStandInScene::AddStaticMeshActor(World->PersistentLevel, FTransform::Identity, FBox(ForceInit));
	AActor* Plain = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	EXPECT_EQ(Cast<AStaticMeshActor>(Mesh), Mesh);
	EXPECT_EQ(Cast<AStaticMeshActor>(Plain), nullptr);
	// The cast gives the template a source type to deduce, which a bare nullptr lacks.
	EXPECT_EQ(Cast<AStaticMeshActor>(static_cast<AActor*>(nullptr)), nullptr);
	EXPECT_EQ(CastChecked<AActor>(Mesh), Mesh);
	// Null stops CastChecked by default, as the last check shows; NullAllowed lets it through as
	// null.
	EXPECT_EQ(CastChecked<AActor>(static_cast<UObject*>(nullptr), ECastCheckedType::NullAllowed), nullptr);
	EXPECT_DEATH(CastChecked<AStaticMeshActor>(Plain), "Cast of Actor .* to StaticMeshActor failed");
	EXPECT_DEATH(CastChecked<AStaticMeshActor>(static_cast<AActor*>(nullptr)), "Cast of nullptr");
}

TEST_F(FObjectTest, PackagesAreMarkedDirtyOnlyInAnEditorSession)
{
	struct FCase
	{
		EWorldType::Type WorldType;
		bool bExpectedResult;
		bool bExpectedDirty;
	};
	// A play-in-editor world behaves like a game here: the call returns false and the package
	// stays unmarked.
	const FCase Cases[] = {
		{EWorldType::Game, false, false},
		{EWorldType::PIE, false, false},
		{EWorldType::Editor, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.WorldType));
		FStandInEngineOptions Options;
		Options.WorldType = Case.WorldType;
		UWorld* World = StartEngine(Options);
		AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
		EXPECT_EQ(Actor->MarkPackageDirty(), Case.bExpectedResult);
		EXPECT_EQ(Actor->GetOutermost()->IsDirty(), Case.bExpectedDirty);
		UObject* Transient = NewObject<UStandInSpyComponent>(GetTransientPackage(), NAME_None, RF_Transient);
		// For a transient object the call returns true in all three sessions, so true does not by
		// itself mean that an editor session is running.
		EXPECT_TRUE(Transient->MarkPackageDirty());
		// The world type is chosen at start, so each case needs a new engine run.
		FStandInEngine::Exit();
	}
}
