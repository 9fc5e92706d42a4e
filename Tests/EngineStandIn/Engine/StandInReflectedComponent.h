// A component declared the engine's way; its registration code is the header tool's, written by
// hand in StandInReflectedComponent.generated.h and StandInReflectedComponent.gen.cpp.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "StandInReflectedComponent.generated.h"

UCLASS()
class UStandInReflectedComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UStandInReflectedComponent();

	const FString& GetID() const { return ID; }

	// Counts the constructor's runs, the class default object's included.
	static int32 ConstructionCount;
	// Whether the engine's class default objects existed when this class's was made.
	static bool bEngineDefaultsExistedForDefault;

protected:
	UPROPERTY(VisibleAnywhere)
	FString ID;
};
