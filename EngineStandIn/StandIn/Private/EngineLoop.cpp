#include "StandIn/EngineLoop.h"

#include "Async/TaskGraphInterfaces.h"
#include "CoreGlobals.h"
#include "Engine/GameEngine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "StandIn/ObjectSystem.h"
#include "UObject/Package.h"
#include "UObject/UObjectBase.h"
#include "CoreStandInHooks.h"

DEFINE_LOG_CATEGORY_STATIC(LogInit, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogExit, Log, All);

// The engine's classes register from their own object files; naming their construct functions here
// keeps those files in every program that runs the engine.
UClass* Z_Construct_UClass_AActor();
UClass* Z_Construct_UClass_AStaticMeshActor();
UClass* Z_Construct_UClass_ACameraActor();
UClass* Z_Construct_UClass_APlayerController();
UClass* Z_Construct_UClass_UActorComponent();
UClass* Z_Construct_UClass_UStaticMeshComponent();
UClass* Z_Construct_UClass_UCameraComponent();
UClass* Z_Construct_UClass_UChildActorComponent();
UClass* Z_Construct_UClass_UWorld();
UClass* Z_Construct_UClass_UGameEngine();

namespace
{
	UClass* (*const EngineClassReferences[])() = {
		&Z_Construct_UClass_AActor,			  &Z_Construct_UClass_AStaticMeshActor,
		&Z_Construct_UClass_ACameraActor,	  &Z_Construct_UClass_APlayerController,
		&Z_Construct_UClass_UActorComponent,  &Z_Construct_UClass_UStaticMeshComponent,
		&Z_Construct_UClass_UCameraComponent, &Z_Construct_UClass_UChildActorComponent,
		&Z_Construct_UClass_UWorld,			  &Z_Construct_UClass_UGameEngine};

	struct FEngineState
	{
		bool bRunning = false;
		bool bLoadingContent = false;
		FStandInEngineOptions Options;
		UWorld* World = nullptr;
	};

	FEngineState& State()
	{
		static FEngineState* Instance = new FEngineState();
		return *Instance;
	}

	void LoadModulesForPhase(ELoadingPhase::Type Phase)
	{
		const bool bLoaded = IPluginManager::Get().LoadModulesForEnabledPlugins(Phase);
		checkf(bLoaded, TEXT("The engine could not load the plug-in modules of phase %s"),
			   ELoadingPhase::ToString(Phase));
	}

	bool IsGameWorldType(EWorldType::Type Type)
	{
		return Type == EWorldType::Game || Type == EWorldType::PIE || Type == EWorldType::GamePreview;
	}
} // namespace

bool FStandInEngine::Start(const FStandInEngineOptions& Options)
{
	checkf(IsInGameThread(), TEXT("The engine starts on the game thread"));
	FEngineState& S = State();
	checkf(!S.bRunning, TEXT("The engine is running already"));
	checkf(EngineClassReferences[0] != nullptr, TEXT("The engine's classes are missing"));
	S.Options = Options;
	GFrameCounter = 0;
	GIsRequestingExit = false;

	// Also when empty, so that a run without a project finds none of an earlier run's plug-ins.
	FPaths::SetProjectFilePath(Options.ProjectFile);
	// The command line's -unattended counts as well as the option.
	FCommandLine::Set(*Options.CommandLine);
	if (Options.bUnattended)
	{
		FApp::SetUnattended(true);
	}
	FConfigCacheIni::InitializeConfigSystem();
	FStandInObjects::SetEditorSession(Options.WorldType == EWorldType::Editor ||
									  Options.WorldType == EWorldType::EditorPreview);
	IPluginManager::Get().RefreshPluginsList();
	LoadModulesForPhase(ELoadingPhase::PostConfigInit);

	ProcessNewlyLoadedUObjects();
	if (Options.ClassesRegistered && !Options.ClassesRegistered())
	{
		FStandInObjects::PurgeAllObjects();
		FModuleManager::Get().UnloadModulesAtShutdown();
		return false;
	}

	LoadModulesForPhase(ELoadingPhase::PreLoadingScreen);
	LoadModulesForPhase(ELoadingPhase::PreDefault);
	LoadModulesForPhase(ELoadingPhase::Default);
	LoadModulesForPhase(ELoadingPhase::PostDefault);

	GEngine = NewObject<UGameEngine>(GetTransientPackage(), UGameEngine::StaticClass());
	GEngine->AddToRoot();
	LoadModulesForPhase(ELoadingPhase::PostEngineInit);

	checkf(Options.MapPackageName.StartsWith(TEXT("/")), TEXT("The map's package %s is not a package path"),
		   *Options.MapPackageName);
	UPackage* MapPackage = CreatePackage(nullptr, *Options.MapPackageName);
	const FString MapName = FPaths::GetCleanFilename(Options.MapPackageName);
	UWorld* World = UWorld::CreateWorld(Options.WorldType, true, FName(*MapName), MapPackage);
	World->GarbageCollectionIntervalFrames = Options.GarbageCollectionIntervalFrames;
	S.World = World;
	GWorld = World;
	S.bRunning = true;

	if (Options.LoadContent)
	{
		S.bLoadingContent = true;
		Options.LoadContent(World);
		S.bLoadingContent = false;
	}
	World->UpdateWorldComponents(false, false);
	World->InitializeActorsForPlay();
	const int32 NumPlayerControllers =
		Options.NumPlayerControllers >= 0 ? Options.NumPlayerControllers : (IsGameWorldType(Options.WorldType) ? 1 : 0);
	for (int32 Index = 0; Index < NumPlayerControllers; ++Index)
	{
		World->SpawnActor<APlayerController>();
	}
	World->BeginPlay();
	UE_LOG(LogInit, Verbose, TEXT("The engine runs the world %s."), *World->GetPathName());
	return true;
}

void FStandInEngine::Tick()
{
	FEngineState& S = State();
	checkf(S.bRunning, TEXT("The engine is not running"));
	++GFrameCounter;
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	S.World->Tick(LEVELTICK_All, S.Options.FrameDeltaSeconds);
}

void FStandInEngine::TickFrames(int32 Count)
{
	for (int32 Frame = 0; Frame < Count; ++Frame)
	{
		Tick();
	}
}

void FStandInEngine::Exit()
{
	checkf(IsInGameThread(), TEXT("The engine exits on the game thread"));
	FEngineState& S = State();
	checkf(S.bRunning, TEXT("The engine is not running"));
	GIsRequestingExit = true;
	UE_LOG(LogExit, Verbose, TEXT("Exiting."));

	S.World->CleanupWorld(EEndPlayReason::Quit);
	CoreStandInHooks::DiscardQueuedTasks(ENamedThreads::GameThread);
	FCoreDelegates::OnExit.Broadcast();

	// Every remaining object goes before the modules shut down.
	FStandInObjects::PurgeAllObjects();
	S.World = nullptr;
	GWorld = nullptr;
	GEngine = nullptr;

	FModuleManager::Get().UnloadModulesAtShutdown();
	S.bRunning = false;
}

bool FStandInEngine::IsRunning()
{
	return State().bRunning;
}

bool FStandInEngine::IsLoadingContent()
{
	return State().bLoadingContent;
}

UWorld* FStandInEngine::GetWorld()
{
	return State().World;
}

const FStandInEngineOptions& FStandInEngine::GetOptions()
{
	return State().Options;
}

int32 FStandInEngine::GetNumQueuedGameThreadTasks()
{
	return CoreStandInHooks::GetNumQueuedTasks(ENamedThreads::GameThread);
}

void FStandInEngine::DiscardQueuedGameThreadTasks()
{
	CoreStandInHooks::DiscardQueuedTasks(ENamedThreads::GameThread);
}
