// UEngine: the engine object. GEngine is set while the engine runs; it owns no world of its own, so
// its GetWorld() is null, as the engine's is.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/StandInClassMacros.h"

class UWorld;

enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	Assert,
};

UCLASS(abstract)
class ENGINE_API UEngine : public UObject
{
	STANDIN_CLASS_BODY(UEngine, UObject, "/Script/Engine", ENGINE_API)

	UEngine(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The world of a context object, or null (with a warning, or a stop, as ErrorMode says).
	UWorld* GetWorldFromContextObject(const UObject* Object,
									  EGetWorldErrorMode ErrorMode = EGetWorldErrorMode::Assert) const;
};

ENGINE_API UClass* Z_Construct_UClass_UEngine();

extern ENGINE_API UEngine* GEngine;
