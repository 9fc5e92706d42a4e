#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

class APlayerController;

class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
public:
	// The player controller at PlayerIndex in the list of the context object's world, or null (no
	// world, or no such index).
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
};
