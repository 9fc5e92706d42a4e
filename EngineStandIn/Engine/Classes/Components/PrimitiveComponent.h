// UPrimitiveComponent: a scene component with a shape, which counts for its actor's bounds while it
// is registered (and, for the colliding-only bounds, while its collision is enabled).
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

UCLASS(abstract)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	STANDIN_CLASS_BODY(UPrimitiveComponent, USceneComponent, "/Script/Engine", ENGINE_API)

	UPrimitiveComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }

private:
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled;
};

ENGINE_API UClass* Z_Construct_UClass_UPrimitiveComponent();
