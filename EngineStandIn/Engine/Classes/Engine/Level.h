// ULevel: a collection of actors. A level belongs to a world (OwningWorld) and is part of the shown
// world while it is visible and not being removed; only such levels tick and count for the actor
// iteration's default filter.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/Object.h"
#include "UObject/StandInClassMacros.h"

class AActor;
class UWorld;

UCLASS()
class ENGINE_API ULevel : public UObject
{
	STANDIN_CLASS_BODY(ULevel, UObject, "/Script/Engine", ENGINE_API)

	ULevel(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	TArray<AActor*> Actors;
	UWorld* OwningWorld = nullptr;
	uint8 bIsVisible : 1;
	uint8 bIsBeingRemoved : 1;

	bool IsPersistentLevel() const;
	UWorld* GetWorld() const override { return OwningWorld; }

	// Registers the components of every actor in the level.
	void UpdateLevelComponents(bool bRerunConstructionScripts);
	void ClearLevelComponents();

	void BeginDestroy() override;

private:
	// The registered tick functions, in registration order (see Engine/EngineBaseTypes.h). The
	// engine keeps them elsewhere; here only the tick functions and the world's tick reach them.
	void AddTickFunction(FTickFunction* TickFunction);
	void RemoveTickFunction(FTickFunction* TickFunction);
	void RunTickFunctions(float DeltaSeconds, ELevelTick TickType);
	friend struct FTickFunction;
	friend class UWorld;

	TArray<FTickFunction*> TickFunctions;
};

ENGINE_API UClass* Z_Construct_UClass_ULevel();
