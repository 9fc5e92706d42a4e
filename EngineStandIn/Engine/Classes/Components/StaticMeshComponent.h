// UStaticMeshComponent: a primitive with a static mesh. The stand-in has no mesh assets: a scene or
// a test gives the component the box its mesh would have, in the component's own frame.
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

UCLASS()
class ENGINE_API UStaticMeshComponent : public UPrimitiveComponent
{
	STANDIN_CLASS_BODY(UStaticMeshComponent, UPrimitiveComponent, "/Script/Engine", ENGINE_API)

	UStaticMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The mesh box transformed; without a mesh, a point at the component's location.
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	// The mesh's box in the component's frame; an invalid box is no mesh at all. Set by the scene
	// builder (FStandInScene::SetMeshBox), which stands in for the mesh asset.
	FBox MeshBox;
	friend class FStandInScene;
};

ENGINE_API UClass* Z_Construct_UClass_UStaticMeshComponent();
