// The host's report of a run: what became of the actors that carry a component of the plug-in's
// package ("/Script/KestovanPlugin"), written as one JSON document at the end of the run, while the
// world still stands (the format is described in Scenes/README.md).
//
// The plug-in applies the controller's updates where the host cannot count them, so the report
// counts what the host can see instead: after every frame, each reported actor whose location,
// rotation, hidden state or field of view changed, or which became the view target, counts one.
// Several updates of one actor within a frame count once; one that changes nothing counts not at all.
// Game thread only.
#pragma once

#include "CoreMinimal.h"

#include <map>
#include <string>

class AActor;
class UWorld;

// What the reported actors did in one frame, each actor counted once per kind: those that moved or
// turned, those whose hidden state changed, and those whose view changed (a camera's field of view,
// or becoming player 0's view target).
struct FFrameChanges
{
	int32 Poses = 0;
	int32 Visibility = 0;
	int32 Views = 0;
};

class FHostReport
{
public:
	// Once after the world has begun play (which returns no changes), then after every frame.
	FFrameChanges Observe(UWorld* World);
	int32 GetChangesSeen() const { return ChangesSeen; }

	// The document for the world as it stands, as UTF-8 JSON text.
	std::string Describe(UWorld* World) const;
	// False with OutError set when the file cannot be written.
	bool Write(UWorld* World, const FString& Path, FString& OutError) const;

private:
	bool IsReported(const AActor* Actor) const;

	struct FPose
	{
		FVector Location;
		FRotator Rotation;
		bool bHidden = false;
		float FieldOfView = 0.f;
		bool operator==(const FPose& Other) const;
	};
	static FPose PoseOf(const AActor* Actor);

	std::map<const AActor*, FPose> LastPoses;
	const AActor* LastViewTarget = nullptr;
	bool bObserved = false;
	int32 ChangesSeen = 0;
};
