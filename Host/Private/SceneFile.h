// Scene files: a map name and the actors placed in its persistent level, read from JSON (the format
// is described in Scenes/README.md). Reading validates everything before the engine starts, so a bad
// file is reported with what is wrong and where, and nothing runs.
#pragma once

#include "CoreMinimal.h"

#include <string>
#include <vector>

class UWorld;

struct FSceneActor
{
	enum class EKind
	{
		StaticMesh,
		Camera,
	};

	EKind Kind = EKind::StaticMesh;
	FString Name;
	FVector Location = FVector(0.f, 0.f, 0.f);
	FRotator Rotation = FRotator(0.f, 0.f, 0.f);
	FVector Scale = FVector(1.f, 1.f, 1.f);
	// Static-mesh actors: the mesh's box in its own frame, or none.
	bool bHasMesh = false;
	FBox MeshBox = FBox(ForceInit);
	bool bCollides = true;
	bool bMovable = false;
	// Camera actors.
	float FieldOfView = 90.f;
};

struct FScene
{
	FString MapPackageName = TEXT("/Game/Maps/Untitled");
	std::vector<FSceneActor> Actors;
};

// False with OutError set when the file cannot be read or is not a valid scene.
bool ReadSceneFile(const FString& Path, FScene& OutScene, FString& OutError);

// Places the scene's actors in the world's persistent level as loaded content.
void PlaceScene(const FScene& Scene, UWorld* World);
