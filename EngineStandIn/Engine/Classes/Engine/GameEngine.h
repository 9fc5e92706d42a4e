// UGameEngine: the engine object of a game, the class of GEngine.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"

UCLASS()
class ENGINE_API UGameEngine : public UEngine
{
	STANDIN_CLASS_BODY(UGameEngine, UEngine, "/Script/Engine", ENGINE_API)

	UGameEngine(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};

ENGINE_API UClass* Z_Construct_UClass_UGameEngine();
