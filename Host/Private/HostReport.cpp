/*
 * Tracks and describes the world's actors that carry a component from the plug-in's package.
 * Observe compares each such actor with the pose kept from the previous call, returns the
 * differences by kind and adds to the running ChangesSeen. The first call only sets the baseline,
 * so it has to come before the first frame to be counted. Describe reads the world afresh and
 * takes only ChangesSeen from that history; Write puts its text in a file. Both need a world that
 * still stands.
 */
#include "HostReport.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "StandIn/String.h"
#include "UObject/Package.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
	using FJson = nlohmann::ordered_json;

	// The float's shortest decimal form, so that 0.3f reads 0.3 rather than 0.30000001192092896.
	FJson Number(float Value)
	{
		// JSON has no NaN or infinity, so such values are written as null.
		if (!FMath::IsFinite(Value))
		{
			return nullptr;
		}
		char Text[32];
		// to_chars writes no terminator; the one byte held back leaves room for the zero that
		// strtod needs.
		const auto Result = std::to_chars(Text, Text + sizeof(Text) - 1, Value);
		*Result.ptr = 0;
		return std::strtod(Text, nullptr);
	}

	FJson Vector(const FVector& V)
	{
		return FJson::array({Number(V.X), Number(V.Y), Number(V.Z)});
	}

	std::string Utf8(const FString& Text)
	{
		return StandInToUtf8(Text);
	}

	// A camera actor's field of view; none for other actors.
	const UCameraComponent* CameraOf(const AActor* Actor)
	{
		const ACameraActor* Camera = Cast<ACameraActor>(Actor);
		return Camera ? Camera->GetCameraComponent() : nullptr;
	}

	// The box the plug-in publishes for the actor: centred on the root's location, along its axes,
	// sized by the components' box in the actor's own frame times the actor's scale.
	FJson OrientedBox(const AActor* Actor)
	{
		// An actor without a root component gets the world's origin and axes.
		const USceneComponent* Root = Actor->GetRootComponent();
		const FVector Location = Root ? Root->GetComponentLocation() : FVector(0.f, 0.f, 0.f);
		const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
		const FVector Right = Root ? Root->GetRightVector() : FVector(0.f, 1.f, 0.f);
		const FVector Up = Root ? Root->GetUpVector() : FVector(0.f, 0.f, 1.f);
		const FVector Scale = Actor->GetActorScale3D();
		const FBox Local = Actor->CalculateComponentsBoundingBoxInLocalSpace(true);
		const FVector Size = Local.Max - Local.Min;
		const FVector VX = Forward * (Size.X * Scale.X);
		const FVector VY = Right * (Size.Y * Scale.Y);
		const FVector VZ = Up * (Size.Z * Scale.Z);
		// Half of each edge back from the centre. With unrotated axes, a centre at 0,0,0, a size
		// of 2,4,6 and a scale of 2,1,1, the edges are 4, 4 and 6 long and the corner is -2,-2,-3.
		const FVector Corner = Location - ((VX + VY) + VZ) * 0.5f;
		return FJson{{"corner", Vector(Corner)}, {"edges", FJson::array({Vector(VX), Vector(VY), Vector(VZ)})}};
	}

	FJson Bounds(const AActor* Actor)
	{
		const FBox Box = Actor->GetComponentsBoundingBox(true);
		// A box that nothing was added to is invalid; null keeps it apart from a real box of zero
		// size.
		if (!Box.IsValid)
		{
			return nullptr;
		}
		return FJson{{"min", Vector(Box.Min)}, {"max", Vector(Box.Max)}};
	}

	// The world's actors in the order their levels hold them, the order the scene placed them in.
	template <class FVisit> void ForEachActor(UWorld* World, FVisit Visit)
	{
		for (ULevel* Level : World->GetLevels())
		{
			for (AActor* Actor : Level->Actors)
			{
				// A level's array can hold null entries and actors on their way out.
				if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
				{
					Visit(Actor);
				}
			}
		}
	}

	// Null when the world has no player controller.
	AActor* ViewTargetOf(UWorld* World)
	{
		APlayerController* Player = UGameplayStatics::GetPlayerController(World, 0);
		return Player ? Player->GetViewTarget() : nullptr;
	}
} // namespace

// Exact comparison with no tolerance, so even the smallest drift counts as a change.
bool FHostReport::FPose::operator==(const FPose& Other) const
{
	return Location == Other.Location && Rotation == Other.Rotation && bHidden == Other.bHidden &&
		   FieldOfView == Other.FieldOfView;
}

FHostReport::FPose FHostReport::PoseOf(const AActor* Actor)
{
	FPose Pose;
	Pose.Location = Actor->GetActorLocation();
	Pose.Rotation = Actor->GetActorRotation();
	Pose.bHidden = Actor->bHidden;
	const UCameraComponent* Camera = CameraOf(Actor);
	// Actors without a camera always get 0, so this field never makes them differ.
	Pose.FieldOfView = Camera ? Camera->FieldOfView : 0.f;
	return Pose;
}

bool FHostReport::IsReported(const AActor* Actor) const
{
	// A class of the plug-in's package, or one derived from such a class.
	const FName PackageName(TEXT("/Script/KestovanPlugin"));
	for (const UActorComponent* Component : Actor->GetComponents())
	{
		// Climbing the superclasses finds a component whose own class lives in another package.
		for (const UClass* Class = Component->GetClass(); Class; Class = Class->GetSuperClass())
		{
			if (Class->GetOutermost() && Class->GetOutermost()->GetFName() == PackageName)
			{
				return true;
			}
		}
	}
	return false;
}

FFrameChanges FHostReport::Observe(UWorld* World)
{
	const AActor* ViewTarget = ViewTargetOf(World);
	// Built anew on each call, so actors that are gone drop out without being counted.
	std::map<const AActor*, FPose> Poses;
	FFrameChanges Changes;
	ForEachActor(World,
				 [&](const AActor* Actor)
				 {
					 if (!IsReported(Actor))
					 {
						 return;
					 }
					 const FPose Pose = PoseOf(Actor);
					 const auto Last = LastPoses.find(Actor);
					 // An actor first seen after the baseline has no earlier pose to differ from;
					 // it can count only by becoming the view target.
					 const bool bKnown = bObserved && Last != LastPoses.end();
					 const bool bMoved = Last != LastPoses.end() && !(Last->second == Pose);
					 const bool bBecameViewTarget = Actor == ViewTarget && ViewTarget != LastViewTarget;
					 // One per actor, whatever the number of kinds: a camera that moves and
					 // becomes the view target in one frame adds 1 here, but 1 to Poses and 1 to
					 // Views.
					 if (bObserved && (bMoved || bBecameViewTarget))
					 {
						 ++ChangesSeen;
					 }
					 if (bKnown)
					 {
						 const FPose& Before = Last->second;
						 Changes.Poses += !(Before.Location == Pose.Location && Before.Rotation == Pose.Rotation);
						 Changes.Visibility += Before.bHidden != Pose.bHidden;
					 }
					 Changes.Views +=
						 bObserved && ((bKnown && Last->second.FieldOfView != Pose.FieldOfView) || bBecameViewTarget);
					 Poses.emplace(Actor, Pose);
				 });
	LastPoses.swap(Poses);
	// Kept even when the target is not a reported actor, so a camera that gets the view back later
	// counts again.
	LastViewTarget = ViewTarget;
	bObserved = true;
	return Changes;
}

std::string FHostReport::Describe(UWorld* World) const
{
	FJson Actors = FJson::array();
	ForEachActor(World,
				 [&](const AActor* Actor)
				 {
					 if (!IsReported(Actor))
					 {
						 return;
					 }
					 const FRotator Rotation = Actor->GetActorRotation();
					 FJson Entry{{"name", Utf8(Actor->GetName())},
								 {"class", Utf8(Actor->GetClass()->GetPathName())},
								 {"location", Vector(Actor->GetActorLocation())},
								 {"rotation",
								  FJson::array({Number(Rotation.Pitch), Number(Rotation.Yaw), Number(Rotation.Roll)})},
								 {"hidden", bool(Actor->bHidden)},
								 {"box", OrientedBox(Actor)},
								 {"bounds", Bounds(Actor)}};
					 // Other actors have no fieldOfView key at all, rather than a null one.
					 if (const UCameraComponent* Camera = CameraOf(Actor))
					 {
						 Entry["fieldOfView"] = Number(Camera->FieldOfView);
					 }
					 Actors.push_back(std::move(Entry));
				 });
	// This may name an actor that is absent from the actors list, since it is not filtered by
	// IsReported.
	const AActor* ViewTarget = ViewTargetOf(World);
	const FJson Document{{"viewTarget", ViewTarget ? FJson(Utf8(ViewTarget->GetName())) : FJson(nullptr)},
						 {"changesSeen", ChangesSeen},
						 {"actors", std::move(Actors)}};
	return Document.dump(2) + "\n";
}

bool FHostReport::Write(UWorld* World, const FString& Path, FString& OutError) const
{
	const std::string Text = Describe(World);
	// The path as UTF-16 on Windows and as UTF-8 elsewhere, so that any name the user gives works.
	std::ofstream Stream(std::filesystem::path(StandInToStdString(Path)), std::ios::binary | std::ios::trunc);
	Stream.write(Text.data(), std::streamsize(Text.size()));
	// Closing flushes the buffer, so the check below also catches a failure at that point, as well
	// as a failed open or write.
	Stream.close();
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("the report %s cannot be written"), *Path);
		return false;
	}
	return true;
}
