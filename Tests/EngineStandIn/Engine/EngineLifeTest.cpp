/*
 * Starts, ticks and exits the engine, mostly against temporary project folders, and checks the
 * order in which things happen. A test module and the spy objects append strings to the shared
 * StandInEvents array, which the tests compare whole or search by index. A project's descriptor
 * files have to be on disk before the engine starts, because the start reads them. Tests that
 * start the engine repeatedly call Exit between rounds, so that modules load anew and the
 * rewritten descriptors take effect.
 */
#include "StandInEngineTestSupport.h"

#include "Async/Async.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	// Records what the engine had made when the module started, and when it shuts down.
	class FStandInLifeModule : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			// Passing false asks for the class default object without creating it, so the probe
			// cannot bring about the state it reports.
			const bool bClasses = AActor::StaticClass()->GetDefaultObject(false) != nullptr;
			StandInEvents().Add(FString::Printf(TEXT("Startup classes=%d engine=%d world=%d"), bClasses ? 1 : 0,
												GEngine != nullptr ? 1 : 0,
												static_cast<UWorld*>(GWorld) != nullptr ? 1 : 0));
		}
		void ShutdownModule() override
		{
			// Reads objects=0 when the spy's class default object is already gone, which is the
			// exact string the exit test searches for.
			StandInEvents().Add(
				FString::Printf(TEXT("Shutdown objects=%d"),
								AStandInSpyActor::StaticClass()->GetDefaultObject(false) != nullptr ? 1 : 0));
		}
	};

	// A project folder with one plug-in, made fresh for each test and removed afterwards.
	class FTestProject
	{
	public:
		FTestProject()
		{
			static std::atomic<int32> Counter{0};
			const auto Stamp = std::chrono::steady_clock::now().time_since_epoch().count();
			// The clock value keeps separate runs apart, and the counter separates projects made
			// within one run even if the clock has not moved between them.
			Root = std::filesystem::temp_directory_path() /
				   ("standin-project-" + std::to_string(Stamp) + "-" + std::to_string(Counter++));
			std::filesystem::create_directories(Root / "Plugins" / "StandInLife");
		}
		~FTestProject()
		{
			std::error_code Error;
			// The overload with an error code reports failure without throwing, which matters in a
			// destructor. The code is ignored, so a folder that cannot be removed simply stays
			// behind.
			std::filesystem::remove_all(Root, Error);
		}

		void WriteProject(const std::string& Text) const { Write(Root / "Test.uproject", Text); }
		void WritePlugin(const std::string& Text) const
		{
			Write(Root / "Plugins" / "StandInLife" / "StandInLife.uplugin", Text);
		}
		// Builds a descriptor with a single module. Phase and Module are pasted in unescaped, so
		// neither may hold a quote or a backslash. The default module name is the one registered
		// by IMPLEMENT_MODULE below; another name lets a test ask for a module that was not
		// registered.
		static std::string PluginWithPhase(const std::string& Phase, const std::string& Module = "StandInLife")
		{
			return "{ \"FileVersion\": 3, \"FriendlyName\": \"Stand-in life\", \"Modules\": [ { \"Name\": \"" + Module +
				   "\", \"Type\": \"Runtime\", \"LoadingPhase\": \"" + Phase +
				   "\", \"WhitelistPlatforms\": [\"Win64\"] } ] }";
		}
		FString ProjectFile() const
		{
			// The generic form uses forward slashes on every platform. The converted text is a
			// temporary that lasts until the end of this expression, so FString has to take its
			// copy here.
			return FString(UTF8_TO_TCHAR((Root / "Test.uproject").generic_u8string().c_str()));
		}
		FString PluginDir() const
		{
			return FString(UTF8_TO_TCHAR((Root / "Plugins" / "StandInLife").generic_u8string().c_str()));
		}

	private:
		static void Write(const std::filesystem::path& Path, const std::string& Text)
		{
			// Opening for output truncates, so writing a descriptor again replaces the old one.
			// The stream closes on return, which puts the whole text on disk before the engine is
			// started.
			std::ofstream Stream(Path, std::ios::binary);
			Stream << Text;
		}

		std::filesystem::path Root;
	};

	FStandInEngineOptions ProjectOptions(const FTestProject& Project)
	{
		FStandInEngineOptions Options;
		Options.ProjectFile = Project.ProjectFile();
		return Options;
	}
} // namespace

IMPLEMENT_MODULE(FStandInLifeModule, StandInLife)

using FEngineLifeTest = FStandInEngineTest;

TEST_F(FEngineLifeTest, ModulesStartInTheirLoadingPhase)
{
	struct FCase
	{
		const char* Phase;
		const TCHAR* Expected;
	};
	// The flags change at two points: class default objects exist from PreLoadingScreen on, and
	// the engine object exists at PostEngineInit. The world is still null in every phase listed.
	const FCase Cases[] = {
		{"PostConfigInit", TEXT("Startup classes=0 engine=0 world=0")},
		{"PreLoadingScreen", TEXT("Startup classes=1 engine=0 world=0")},
		{"PreDefault", TEXT("Startup classes=1 engine=0 world=0")},
		{"Default", TEXT("Startup classes=1 engine=0 world=0")},
		{"PostDefault", TEXT("Startup classes=1 engine=0 world=0")},
		{"PostEngineInit", TEXT("Startup classes=1 engine=1 world=0")},
	};
	FTestProject Project;
	Project.WriteProject("{ \"FileVersion\": 3 }");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Phase);
		// Clears the Shutdown entry that the previous round's Exit left, so that the comparison
		// sees one start alone.
		StandInEvents().Empty();
		Project.WritePlugin(FTestProject::PluginWithPhase(Case.Phase));
		StartEngine(ProjectOptions(Project));
		EXPECT_EQ(StandInEvents(), (TArray<FString>{Case.Expected}));
		FStandInEngine::Exit();
	}

	// Phase None is never loaded.
	StandInEvents().Empty();
	Project.WritePlugin(FTestProject::PluginWithPhase("None"));
	StartEngine(ProjectOptions(Project));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("StandInLife"))));
	EXPECT_EQ(StandInEvents().Num(), 0);
}

TEST_F(FEngineLifeTest, ExitDestroysEveryObjectBeforeTheModulesShutDown)
{
	FTestProject Project;
	Project.WriteProject("{ \"FileVersion\": 3 }");
	Project.WritePlugin(FTestProject::PluginWithPhase("Default"));
	FStandInEngineOptions Options = ProjectOptions(Project);
	// Gives the world a spy actor with a fixed name, so that its events can be told from those of
	// the class default object.
	Options.LoadContent = [](UWorld* World)
	{ FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, FName(TEXT("Placed"))); };
	StartEngine(Options);
	// Start-up events are dropped so that the indices below describe the exit alone.
	StandInEvents().Empty();
	const FDelegateHandle ExitBinding = FCoreDelegates::OnExit.AddLambda([] { StandInEvents().Add(TEXT("OnExit")); });
	FStandInEngine::Exit();
	// The delegate is static and outlives this engine run, so the binding is taken off by hand;
	// otherwise later exits would log OnExit too.
	FCoreDelegates::OnExit.Remove(ExitBinding);

	const TArray<FString>& Events = StandInEvents();
	const int32 EndPlay = IndexOfEvent(TEXT("EndPlay(Quit) Placed"));
	const int32 Unregister = IndexOfEvent(TEXT("OnUnregister Spy"));
	const int32 Exit = IndexOfEvent(TEXT("OnExit"));
	const int32 ActorDestroy = IndexOfEvent(TEXT("BeginDestroy Placed"));
	const int32 DefaultDestroy = IndexOfEvent(TEXT("BeginDestroy Default__StandInSpyActor"));
	const int32 Shutdown = IndexOfEvent(TEXT("Shutdown objects=0"));
	// These checks have to come first: INDEX_NONE is -1, so an event that was not logged would
	// pass as "earlier" in the comparisons below.
	ASSERT_NE(EndPlay, INDEX_NONE);
	ASSERT_NE(Unregister, INDEX_NONE);
	ASSERT_NE(ActorDestroy, INDEX_NONE);
	ASSERT_NE(DefaultDestroy, INDEX_NONE);
	ASSERT_NE(Shutdown, INDEX_NONE);
	ASSERT_NE(Exit, INDEX_NONE);
	EXPECT_LT(EndPlay, Unregister);
	EXPECT_LT(Unregister, Exit) << "the exit event follows the end of play";
	EXPECT_LT(Exit, ActorDestroy) << "and comes before any object is destroyed";
	EXPECT_LT(Exit, DefaultDestroy);
	EXPECT_LT(Unregister, ActorDestroy);
	EXPECT_LT(ActorDestroy, Shutdown);
	EXPECT_LT(DefaultDestroy, Shutdown) << "class default objects die before the modules shut down";
	EXPECT_EQ(Shutdown, Events.Num() - 1);
	EXPECT_EQ(static_cast<UWorld*>(GWorld), nullptr);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("StandInLife"))));
}

TEST_F(FEngineLifeTest, AFrameRunsQueuedWorkThenTicksThenCollects)
{
	UWorld* World = StartEngine();
	AStandInSpyActor* Actor =
		FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, FName(TEXT("Ticker")));
	UStandInSpyComponent* Ticking = NewObject<UStandInSpyComponent>(Actor, FName(TEXT("Ticking")));
	// Set before registration, because that is when the component's tick function is set up from
	// this flag.
	Ticking->PrimaryComponentTick.bCanEverTick = true;
	Ticking->RegisterComponent();
	TWeakObjectPtr<UStandInSpyComponent> Weak(Ticking);
	AActor* Doomed =
		FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel, FTransform::Identity, FName(TEXT("Doomed")));
	// Starts at -1, a value no tick count has, so that 0 afterwards proves the work ran and saw no
	// tick.
	int32 TicksSeenByWork = -1;
	AsyncTask(ENamedThreads::GameThread,
			  [Weak, Doomed, World, &TicksSeenByWork]()
			  {
				  TicksSeenByWork = Weak->TickCount;
				  Doomed->Destroy();
				  // This requests a collection for later in the frame. Doomed is already flagged
				  // by Destroy, so its BeginDestroy shows that the request was carried out within
				  // the same Tick.
				  World->ForceGarbageCollection(true);
			  });
	EXPECT_EQ(GFrameCounter, 0u);
	FStandInEngine::Tick();
	EXPECT_EQ(GFrameCounter, 1u);
	EXPECT_EQ(TicksSeenByWork, 0) << "queued work runs before the tick";
	EXPECT_EQ(Ticking->TickCount, 1);
	EXPECT_NE(IndexOfEvent(TEXT("BeginDestroy Doomed")), INDEX_NONE) << "the requested collection runs last";
	// One frame advances the world by a fixed 1/30 second, about 0.0333.
	EXPECT_NEAR(World->GetTimeSeconds(), 1.f / 30.f, 1e-6f);

	// Work queued at exit is dropped.
	bool bRan = false;
	AsyncTask(ENamedThreads::GameThread, [&bRan]() { bRan = true; });
	FStandInEngine::Exit();
	EXPECT_FALSE(bRan);
}

TEST_F(FEngineLifeTest, TheEngineStartsAgainAfterExit)
{
	FTestProject Project;
	Project.WriteProject("{ \"FileVersion\": 3 }");
	Project.WritePlugin(FTestProject::PluginWithPhase("Default"));
	// The second pass must match the first: the module starts again, class default objects are
	// rebuilt, and the spy actor is again number 0. State that survived Exit would show up here.
	for (int32 Run = 0; Run < 2; ++Run)
	{
		SCOPED_TRACE(Run);
		StandInEvents().Empty();
		UWorld* World = StartEngine(ProjectOptions(Project));
		EXPECT_EQ(StandInEvents(), (TArray<FString>{TEXT("Startup classes=1 engine=0 world=0")}));
		EXPECT_NE(AStandInSpyActor::StaticClass()->GetDefaultObject(false), nullptr);
		AActor* Actor = FStandInScene::AddActor<AStandInSpyActor>(World->PersistentLevel);
		EXPECT_TRUE(Actor->GetName().Equals(TEXT("StandInSpyActor_0"))) << "names count from 0 in every run";
		FStandInEngine::Exit();
		EXPECT_EQ(AStandInSpyActor::StaticClass()->GetDefaultObject(false), nullptr);
	}
}

TEST_F(FEngineLifeTest, ThePluginManagerFindsPluginsBelowTheProject)
{
	FTestProject Project;
	// Turning the plug-in off keeps its module from loading but does not hide it: the manager
	// still finds it and exposes its descriptor.
	Project.WriteProject("{ \"FileVersion\": 3, \"Plugins\": [ { \"Name\": \"StandInLife\", \"Enabled\": false } ] }");
	Project.WritePlugin(FTestProject::PluginWithPhase("Default"));
	StartEngine(ProjectOptions(Project));
	TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("StandInLife"));
	ASSERT_TRUE(Plugin.IsValid());
	EXPECT_TRUE(Plugin->GetBaseDir().Equals(Project.PluginDir())) << StandInToUtf8(Plugin->GetBaseDir());
	// The directory is absolute already, so making it a full path leaves it unchanged.
	EXPECT_TRUE(FPaths::ConvertRelativePathToFull(Plugin->GetBaseDir()).Equals(Project.PluginDir()));
	EXPECT_TRUE(Plugin->GetName().Equals(TEXT("StandInLife")));
	// Lookup by name ignores case.
	EXPECT_TRUE(IPluginManager::Get().FindPlugin(TEXT("standinlife")).IsValid());
	EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("Missing")).IsValid());
	EXPECT_FALSE(Plugin->IsEnabled()) << "the project turns it off";
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("StandInLife"))));
	EXPECT_EQ(Plugin->GetDescriptor().Modules.Num(), 1);
	FStandInEngine::Exit();

	// A descriptor that cannot be read is reported and left out.
	struct FCase
	{
		const char* Name;
		std::string Text;
		const TCHAR* Reason;
	};
	// Each text breaks one thing: the first is cut off after a colon, the second lacks its
	// version, the third has an unknown module type, and the last is a complete descriptor whose
	// phase is "Later".
	const FCase Cases[] = {
		{"not JSON", "{ \"FileVersion\": ", TEXT("it is not a JSON object")},
		{"no version", "{ \"Modules\": [] }", TEXT("\"FileVersion\" is missing or not a whole number")},
		{"unknown type", "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"X\", \"Type\": \"Weird\" } ] }",
		 TEXT("module X has the unknown type \"Weird\"")},
		{"unknown phase", FTestProject::PluginWithPhase("Later"),
		 TEXT("module StandInLife has an unknown loading phase")},
	};
	// Drops the entry that disabled the plug-in, so that the descriptor alone decides the outcome.
	Project.WriteProject("{ \"FileVersion\": 3 }");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Project.WritePlugin(Case.Text);
		// Without this, a message captured in an earlier round could satisfy the search below.
		Capture->Clear();
		StartEngine(ProjectOptions(Project));
		EXPECT_FALSE(IPluginManager::Get().FindPlugin(TEXT("StandInLife")).IsValid());
		// The format supplies the closing full stop, so the reasons in the table end without one.
		const FString Expected =
			FString::Printf(TEXT("Unable to read the plug-in descriptor %s/StandInLife.uplugin: %s."),
							*Project.PluginDir(), Case.Reason);
		EXPECT_TRUE(Capture->Contains(*Expected)) << StandInToUtf8(Expected);
		FStandInEngine::Exit();
	}
}

TEST_F(FEngineLifeTest, APluginModuleThatIsNotLinkedInStopsTheStart)
{
	FTestProject Project;
	Project.WriteProject("{ \"FileVersion\": 3 }");
	Project.WritePlugin(FTestProject::PluginWithPhase("Default", "StandInNotLinked"));
	const FStandInEngineOptions Options = ProjectOptions(Project);
	// Start is called inside the death statement, so the engine starts and stops in the child
	// process and this process does not start it at all.
	EXPECT_DEATH(FStandInEngine::Start(Options), "could not load the plug-in modules of phase Default");
}
