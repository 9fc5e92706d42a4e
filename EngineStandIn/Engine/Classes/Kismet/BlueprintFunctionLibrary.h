// The base of the engine's libraries of static functions; never instantiated.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
};
