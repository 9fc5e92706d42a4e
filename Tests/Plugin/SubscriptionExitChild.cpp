// A program that ends as a game ends with subscriptions still listed: it binds the recording
// library (the path is its argument), registers one actor of each kind, stops the engine and
// returns from main with the records in their lists and the library still loaded. Whatever the
// lists' destruction sent would reach the recorder's file (KESTOVAN_RECORDER_FILE), and whatever it
// logged would follow the last line this program writes.
#include "CoreMinimal.h"

#include "KestovanRegistration.h"
#include "KestovanSocketLibrary.h"
#include "KestovanSubscriptions.h"

#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"

#include <cstdio>

using namespace KestovanPlugin;

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: SubscriptionExitChild <recording library>\n");
		return 2;
	}
	FStandInLog::SetConsole(FStandInLog::EConsole::StdOut);
	FStandInEngineOptions Options;
	Options.NumPlayerControllers = 0;
	FStandInEngine::Start(Options);
	AActor* Actor = FStandInScene::AddStaticMeshActor(FStandInEngine::GetWorld()->PersistentLevel, FTransform::Identity,
													  FBox(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)),
													  ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static,
													  FName(TEXT("Listed")));

	SocketLibraryHandle = FPlatformProcess::GetDllHandle(UTF8_TO_TCHAR(argv[1]));
	if (!SocketLibraryHandle)
	{
		std::fprintf(stderr, "could not load %s\n", argv[1]);
		return 2;
	}
	ResolveSocketFunctions();
	RegisterBoundingBox(Actor, TEXT("box"));
	RegisterCamera(Actor, TEXT("camera"));
	RegisterMoveable(Actor, TEXT("moveable"));

	FStandInEngine::Exit();
	std::printf("engine stopped, records listed: %d\n",
				BoundingBoxEntries.Num() + CameraEntries.Num() + MoveableEntries.Num());
	std::fflush(stdout);
	return 0;
}
