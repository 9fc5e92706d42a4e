// Scene files: a map name, whether a player joins, and the actors placed in the map's persistent
// level with their components (the format is described in Scenes/README.md).
//
// A scene is loaded in the engine's own order for saved content, in three steps:
//   1. ReadSceneFile, before the engine starts: the file is parsed and every value's shape checked;
//      class paths and property names are kept as text.
//   2. ResolveScene, once the engine has registered its classes and before any module of the later
//      phases starts (FStandInEngineOptions::ClassesRegistered): each class is found by its path
//      among the registered classes, each property by its name on the class, and its kind checked
//      against the value.
//   3. PlaceScene, while the world loads its content: the actors and their components are made and
//      each property value is written through its property, before the components register.
// Steps 1 and 2 refuse a bad file with the file, the place in it and what was expected; nothing of
// the scene runs then. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <string>
#include <vector>

class UClass;
class UStrProperty;
class UWorld;
class AActor;

// A property value as the file gives it, its kind checked against the property when resolved.
struct FScenePropertyValue
{
	FString Name;
	// What the file gives: "a text", "a number", "true or false", "an array", ...
	std::string Given;
	// The value, when the file gives a text.
	FString Text;
	// The place in the file, for messages.
	std::string Where;

	// Set by ResolveScene.
	UStrProperty* Property = nullptr;
};

struct FSceneComponent
{
	FString ClassPath;
	FString Name;
	std::vector<FScenePropertyValue> Properties;
	std::string Where;

	// Set by ResolveScene.
	UClass* Class = nullptr;
};

struct FSceneActor
{
	// A class path such as "/Script/Engine.StaticMeshActor".
	FString ClassPath;
	FString Name;
	FVector Location = FVector(0.f, 0.f, 0.f);
	FRotator Rotation = FRotator(0.f, 0.f, 0.f);
	FVector Scale = FVector(1.f, 1.f, 1.f);
	bool bHasTransform = false;
	// Static-mesh actors: the mesh's box in its own frame, or none.
	bool bHasMesh = false;
	FBox MeshBox = FBox(ForceInit);
	bool bHasCollision = false;
	bool bCollides = true;
	bool bHasMobility = false;
	bool bMovable = false;
	// Camera actors.
	bool bHasFieldOfView = false;
	float FieldOfView = 90.f;
	// The frame at whose beginning the actor is spawned (0: placed with the level as loaded content),
	// and the one at whose beginning it is destroyed (-1: never).
	int64 SpawnFrame = 0;
	int64 DestroyFrame = -1;
	std::vector<FSceneComponent> Components;
	std::string Where;

	// Set by ResolveScene.
	UClass* Class = nullptr;
};

struct FScene
{
	FString MapPackageName = TEXT("/Game/Maps/Untitled");
	// Whether the game gives the world a player, as its game mode does at the world's start.
	bool bPlayerController = true;
	std::vector<FSceneActor> Actors;
};

// False with OutError set when the file cannot be read or is not a valid scene.
bool ReadSceneFile(const FString& Path, FScene& OutScene, FString& OutError);

// Finds the scene's classes and properties among the registered ones; false with OutError set when
// one is missing or does not fit its value.
bool ResolveScene(FScene& Scene, FString& OutError);

class FSceneLife;

// Places the resolved scene's actors in the world's persistent level as loaded content (those
// spawned later are left out). Life, when given, learns those that are to be destroyed later.
void PlaceScene(const FScene& Scene, UWorld* World, FSceneLife* Life = nullptr);

// The actors of a scene that come and go while it runs: at the beginning of each frame, before the
// engine ticks, those whose frame it is are destroyed, then those whose frame it is are spawned
// (their components' properties written before they register).
class FSceneLife
{
public:
	explicit FSceneLife(const FScene& InScene) : Scene(InScene) {}
	void BeginFrame(UWorld* World, int64 Frame);
	// The actor made for the scene's actor at Index, to be destroyed at its frame.
	void Track(size_t Index, AActor* Actor);

private:
	const FScene& Scene;
	// Spawned actors by their index in the scene, while they live.
	std::vector<std::pair<size_t, TWeakObjectPtr<AActor>>> Spawned;
};
