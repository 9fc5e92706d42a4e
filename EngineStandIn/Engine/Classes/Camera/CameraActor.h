// ACameraActor: an actor whose root is a camera component.
#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "GameFramework/Actor.h"

// Exposes an actor's camera component for reading; the constructor's default argument takes the
// initializer of the object under construction, so a plain declaration outside object creation
// stops the program.
UCLASS()
class ENGINE_API ACameraActor : public AActor
{
	STANDIN_CLASS_BODY(ACameraActor, AActor, "/Script/Engine", ENGINE_API)

	ACameraActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	UCameraComponent* CameraComponent = nullptr;
};

ENGINE_API UClass* Z_Construct_UClass_ACameraActor();
