/*
 * Checks how the module manager finds, starts, lists and unloads modules that are linked into the
 * program. Spy modules log their construction, start-up, shut-down and deletion to one shared
 * array, and the tests compare that log with an exact sequence. One spy loads another from its own
 * start-up, which separates the order of construction from the order in which start-ups finish.
 * The log outlives each test, so it is emptied before a sequence is measured.
 */
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "StandIn/Log.h"

#include <gtest/gtest.h>

namespace
{
	TArray<FString>& ModuleEvents()
	{
		static TArray<FString> Events;
		return Events;
	}

	class FSpyModule : public IModuleInterface
	{
	public:
		// Keeps the pointer, not a copy of the text, so the name has to outlive the module; the
		// string literals passed below do.
		explicit FSpyModule(const TCHAR* InName) : Name(InName)
		{
			ModuleEvents().Add(FString(TEXT("Construct ")) + Name);
		}
		~FSpyModule() override { ModuleEvents().Add(FString(TEXT("Delete ")) + Name); }
		void StartupModule() override { ModuleEvents().Add(FString(TEXT("Startup ")) + Name); }
		void ShutdownModule() override { ModuleEvents().Add(FString(TEXT("Shutdown ")) + Name); }

	private:
		const TCHAR* Name;
	};

	class FModuleB : public FSpyModule
	{
	public:
		FModuleB() : FSpyModule(TEXT("B")) {}
	};

	// Starts B from its own start-up, so that B finishes starting first.
	class FModuleA : public FSpyModule
	{
	public:
		FModuleA() : FSpyModule(TEXT("A")) {}
		void StartupModule() override
		{
			FModuleManager::Get().LoadModuleChecked(FName(TEXT("StandInModuleB")));
			// Logged after B has been loaded, which is why "Startup B" comes before "Startup A"
			// although A was constructed first.
			FSpyModule::StartupModule();
		}
	};

	class FModuleC : public FSpyModule
	{
	public:
		FModuleC() : FSpyModule(TEXT("C")) {}
	};

	class FStubbornModule : public FSpyModule
	{
	public:
		FStubbornModule() : FSpyModule(TEXT("Stubborn")) {}
		// Makes UnloadModulesAtShutdown pass this module over.
		bool SupportsAutomaticShutdown() override { return false; }
	};
} // namespace

// The second argument is the name the manager looks up; the tests use it and not the class name.
IMPLEMENT_MODULE(FModuleA, StandInModuleA)
IMPLEMENT_MODULE(FModuleB, StandInModuleB)
IMPLEMENT_MODULE(FModuleC, StandInModuleC)
IMPLEMENT_MODULE(FStubbornModule, StandInModuleStubborn)

TEST(ModuleManagerTest, TheDefaultsOfTheModuleInterface)
{
	FDefaultModuleImpl Module;
	IModuleInterface& Interface = Module;
	Interface.StartupModule();
	Interface.PreUnloadCallback();
	Interface.PostLoadCallback();
	Interface.ShutdownModule();
	EXPECT_TRUE(Interface.SupportsDynamicReloading());
	EXPECT_TRUE(Interface.SupportsAutomaticShutdown());
	EXPECT_FALSE(Interface.IsGameModule());
	EXPECT_TRUE(FDefaultGameModuleImpl().IsGameModule());
}

TEST(ModuleManagerTest, LoadingRunsTheInitializerThenStartupAndShutdownGoesInReverse)
{
	ModuleEvents().Empty();
	FModuleManager& Manager = FModuleManager::Get();
	// Asking whether a module exists does not load it, as the next check shows.
	EXPECT_TRUE(Manager.ModuleExists(TEXT("StandInModuleA")));
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(TEXT("StandInModuleA"))));

	IModuleInterface* A = Manager.LoadModule(FName(TEXT("StandInModuleA")));
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(Manager.LoadModule(FName(TEXT("StandInModuleA"))), A) << "loaded once";
	EXPECT_EQ(Manager.GetModule(FName(TEXT("StandInModuleA"))), A);
	Manager.LoadModule(FName(TEXT("StandInModuleC")));
	Manager.LoadModule(FName(TEXT("StandInModuleStubborn")));
	EXPECT_EQ(ModuleEvents(), (TArray<FString>{TEXT("Construct A"), TEXT("Construct B"), TEXT("Startup B"),
											   TEXT("Startup A"), TEXT("Construct C"), TEXT("Startup C"),
											   TEXT("Construct Stubborn"), TEXT("Startup Stubborn")}));
	// The list follows the order in which start-ups finished, not construction, so B stands before
	// A.
	EXPECT_EQ(Manager.GetLoadedModuleNames(),
			  (TArray<FName>{FName(TEXT("StandInModuleB")), FName(TEXT("StandInModuleA")),
							 FName(TEXT("StandInModuleC")), FName(TEXT("StandInModuleStubborn"))}));

	ModuleEvents().Empty();
	Manager.UnloadModulesAtShutdown();
	// Unloading runs that list backwards, so A shuts down while B, which it loaded, is still
	// there. Each module is deleted right after its own shut-down, before the next one begins.
	EXPECT_EQ(ModuleEvents(), (TArray<FString>{TEXT("Shutdown C"), TEXT("Delete C"), TEXT("Shutdown A"),
											   TEXT("Delete A"), TEXT("Shutdown B"), TEXT("Delete B")}));
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(TEXT("StandInModuleA"))));
	EXPECT_TRUE(Manager.IsModuleLoaded(FName(TEXT("StandInModuleStubborn")))) << "it refuses automatic shut-down";

	// A module can be loaded again after the shut-down.
	ModuleEvents().Empty();
	Manager.LoadModule(FName(TEXT("StandInModuleC")));
	EXPECT_EQ(ModuleEvents(), (TArray<FString>{TEXT("Construct C"), TEXT("Startup C")}));
	EXPECT_TRUE(Manager.UnloadModule(FName(TEXT("StandInModuleC"))));
	// A second unload finds nothing loaded under the name and returns false.
	EXPECT_FALSE(Manager.UnloadModule(FName(TEXT("StandInModuleC"))));
}

TEST(ModuleManagerTest, AModuleThatIsNotLinkedInIsNotFound)
{
	// Has to exist before the load so that it catches the message logged there.
	FLogCapture Capture;
	EXPECT_EQ(FModuleManager::Get().LoadModule(FName(TEXT("StandInNoSuchModule"))), nullptr);
	EXPECT_TRUE(Capture.Contains(TEXT("No module named 'StandInNoSuchModule' is linked into this program.")));
	EXPECT_FALSE(FModuleManager::Get().ModuleExists(TEXT("StandInNoSuchModule")));
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// LoadModule reports the failure by returning null, while the checked form stops the program.
	EXPECT_DEATH(FModuleManager::Get().LoadModuleChecked(FName(TEXT("StandInNoSuchModule"))), "Unable to load module");
}

TEST(ModuleManagerTest, ARegistrationUnderATakenNameStopsTheProgram)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// IMPLEMENT_MODULE has already registered this name, so constructing a second registrant for
	// it is what stops the program.
	EXPECT_DEATH(FStaticallyLinkedModuleRegistrant<FModuleC> Again("StandInModuleC"), "registered twice");
}
