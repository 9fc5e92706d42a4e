// Engine-wide enumerations and small types.
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"

// The 4.17 world types.
namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		Inactive
	};
}

namespace EComponentMobility
{
	enum Type
	{
		Static,
		Stationary,
		Movable
	};
}

namespace EEndPlayReason
{
	enum Type
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit
	};
}

enum class ETeleportType : uint8
{
	None,
	TeleportPhysics
};

namespace ECollisionEnabled
{
	enum Type
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics
	};
}

// The outcome of a sweep; the stand-in never sweeps, so a result is always "no hit".
struct FHitResult
{
	uint8 bBlockingHit : 1;
	uint8 bStartPenetrating : 1;
	float Time;
	FVector Location;
	FVector ImpactPoint;

	FHitResult() { Init(); }
	void Init()
	{
		bBlockingHit = false;
		bStartPenetrating = false;
		Time = 1.f;
		Location = FVector(0.f, 0.f, 0.f);
		ImpactPoint = FVector(0.f, 0.f, 0.f);
	}
};

// How an attachment keeps the attached component's transform.
struct FAttachmentTransformRules
{
	bool bKeepWorldTransform;

	explicit FAttachmentTransformRules(bool bInKeepWorldTransform) : bKeepWorldTransform(bInKeepWorldTransform) {}

	static ENGINE_API const FAttachmentTransformRules KeepRelativeTransform;
	static ENGINE_API const FAttachmentTransformRules KeepWorldTransform;
};
