// The engine's life, for the host and the tests: start, frames, exit. Game thread only (the thread
// that ran static initialisation). The engine can be started again after it exited, in the same
// process; classes stay registered, everything else is made anew.
//
// Start, in this order:
//   1. the project file is set (its folder is the project's; its "Plugins" folder holds the
//      plug-ins), the plug-ins are found;
//   2. modules of phase PostConfigInit are loaded;
//   3. the classes compiled in are registered and their class default objects made; ClassesRegistered
//      runs, and when it refuses, the start stops here (see below);
//   4. modules of the phases PreLoadingScreen, PreDefault, Default and PostDefault are loaded;
//   5. GEngine is made; modules of phase PostEngineInit are loaded (there is no world yet);
//   6. the world is made (GWorld), LoadContent places the scene's actors as loaded content,
//      the components of the world's levels register, the actors are initialised, the player
//      controllers are spawned and play begins.
// A frame: GFrameCounter advances, the game thread's queued work runs, the world ticks (the actors
// and components that tick, then a requested or regular garbage collection).
// Exit, in this order: every actor ends play (EEndPlayReason::Quit) and every component
// unregisters; queued game-thread work is dropped unrun; FCoreDelegates::OnExit is broadcast;
// every remaining object is destroyed (BeginDestroy, FinishDestroy, destruction), class default
// objects included; GWorld and GEngine are cleared; the modules shut down in the reverse order of
// their start-up. Static destruction follows when the process ends.
// A start stopped by ClassesRegistered undoes itself as an exit does (the objects made so far are
// destroyed, the modules loaded so far shut down); the engine is not running and can start again.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class UWorld;

struct FStandInEngineOptions
{
	// The ".uproject" file (FPaths' project file path is set to it); empty runs without a project,
	// and so without plug-ins.
	FString ProjectFile;
	// The map's package: "/Game/Maps/Main" makes the world "Main" with the level
	// "/Game/Maps/Main.Main:PersistentLevel".
	FString MapPackageName = TEXT("/Game/Maps/Untitled");
	EWorldType::Type WorldType = EWorldType::Game;
	// Carried for the message dialog and the command line.
	bool bUnattended = true;
	FString CommandLine;
	// Spawned before play begins; below 0, one in a game world (Game, PIE, GamePreview), else none.
	int32 NumPlayerControllers = -1;
	// Runs on the game thread right after the classes register, before the modules of the later
	// phases load: content can be checked against the registered classes before anything else
	// starts. False stops the start, and Start returns false.
	TFunction<bool()> ClassesRegistered;
	// Runs on the game thread once the world exists, before its components register and play
	// begins; actors placed here through FStandInScene are loaded content.
	TFunction<void(UWorld*)> LoadContent;
	float FrameDeltaSeconds = 1.f / 30.f;
	// Frames between the regular garbage collections (60 seconds at 30 frames); 0 for none.
	int32 GarbageCollectionIntervalFrames = 1800;
};

class FStandInEngine
{
public:
	// False when ClassesRegistered stopped the start.
	static bool Start(const FStandInEngineOptions& Options);
	static void Tick();
	static void TickFrames(int32 Count);
	static void Exit();

	static bool IsRunning();
	// True while LoadContent runs.
	static bool IsLoadingContent();
	static UWorld* GetWorld();
	static const FStandInEngineOptions& GetOptions();

	// The game thread's queued work: how much there is, and dropping it unrun as the exit does.
	// Game thread only.
	static int32 GetNumQueuedGameThreadTasks();
	static void DiscardQueuedGameThreadTasks();
};
