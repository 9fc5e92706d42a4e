// AController: an actor that controls; the world lists its player controllers.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

UCLASS(abstract)
class ENGINE_API AController : public AActor
{
	STANDIN_CLASS_BODY(AController, AActor, "/Script/Engine", ENGINE_API)

	AController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};

ENGINE_API UClass* Z_Construct_UClass_AController();
