// USceneComponent: a component with a transform, attached to a parent or the root of its actor.
//
// The world transform is computed from the relative location, rotation and scale and the parent's
// world transform. Moving a component that is not Movable, once it is registered in an initialised
// game world, fails with the engine's warning; in other worlds, or before registration, it moves.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Delegates/Delegate.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Quat.h"
#include "Math/Transform.h"

enum EMoveComponentFlags
{
	MOVECOMP_NoFlags = 0x0000,
};

enum class EUpdateTransformFlags : int32
{
	None = 0x0,
	SkipPhysicsUpdate = 0x1,
	PropagateFromParent = 0x2,
	OnlyUpdateIfUsingSocket = 0x4,
};

class USceneComponent;
DECLARE_EVENT_ThreeParams(USceneComponent, FTransformUpdated, USceneComponent*, EUpdateTransformFlags, ETeleportType);

UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
	STANDIN_CLASS_BODY(USceneComponent, UActorComponent, "/Script/Engine", ENGINE_API)

	USceneComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FVector RelativeLocation;
	FRotator RelativeRotation;
	FVector RelativeScale3D;
	TEnumAsByte<EComponentMobility::Type> Mobility;

	// Broadcast after a move changed the component's world transform, for it and then for each
	// component attached below it (with PropagateFromParent). A binding may destroy the owner.
	FTransformUpdated TransformUpdated;

	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	// Before registration, typically in a constructor; keeps the relative transform.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
						   FName SocketName = NAME_None);
	void DetachFromParent();

	FTransform GetComponentTransform() const;
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
	FRotator GetComponentRotation() const;
	FQuat GetComponentQuat() const { return GetComponentTransform().GetRotation(); }
	FVector GetComponentScale() const { return GetComponentTransform().GetScale3D(); }
	// The unit axes of the world transform; scale plays no part.
	FVector GetForwardVector() const { return GetComponentTransform().GetUnitAxis(EAxis::X); }
	FVector GetRightVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Y); }
	FVector GetUpVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Z); }

	// Moves by Delta in the world and turns to the world rotation NewRotation; false, with the
	// engine's warning, when the component may not move. Sweeps are not part of the stand-in.
	bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
					   EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);
	// Moves to a world location and rotation, with the same checks as MoveComponent.
	bool SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
									 FHitResult* OutSweepHitResult = nullptr,
									 ETeleportType Teleport = ETeleportType::None);

	// Re-registers a registered component; making it Movable makes its children Movable too.
	virtual void SetMobility(EComponentMobility::Type NewMobility);

	// The bounds of the component for a given transform; a scene component has a point at its location.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;

	void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
	// True when the component may move; logs the engine's warning otherwise.
	bool CheckStaticMobilityAndWarn() const;

private:
	bool InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void BroadcastTransformUpdated(EUpdateTransformFlags Flags, ETeleportType Teleport);

	USceneComponent* AttachParent = nullptr;
	TArray<USceneComponent*> AttachChildren;
};

ENGINE_API UClass* Z_Construct_UClass_USceneComponent();
