// AStaticMeshActor: an actor whose root is a static mesh component, Static unless made Movable.
#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

UCLASS()
class ENGINE_API AStaticMeshActor : public AActor
{
	STANDIN_CLASS_BODY(AStaticMeshActor, AActor, "/Script/Engine", ENGINE_API)

	AStaticMeshActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
	UStaticMeshComponent* StaticMeshComponent = nullptr;
};

ENGINE_API UClass* Z_Construct_UClass_AStaticMeshActor();
