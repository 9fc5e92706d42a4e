// UCameraComponent: a point of view; its field of view is horizontal, in degrees.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

UCLASS()
class ENGINE_API UCameraComponent : public USceneComponent
{
	STANDIN_CLASS_BODY(UCameraComponent, USceneComponent, "/Script/Engine", ENGINE_API)

	UCameraComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	float FieldOfView;

	// Any value is taken as given.
	virtual void SetFieldOfView(float InFieldOfView);
};

ENGINE_API UClass* Z_Construct_UClass_UCameraComponent();
