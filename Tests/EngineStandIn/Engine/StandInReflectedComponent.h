// A component declared the engine's way, in the shape of the plug-in's components (an exported
// class, a group and a spawnable meta specifier, a visible FString in a protected section);
// tools/kestovan_header_tool.py writes its registration code (StandInReflectedComponent.generated.h
// and .gen.cpp) into the build folder.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "StandInReflectedComponent.generated.h"

UCLASS(ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class STANDINTESTS_API UStandInReflectedComponent : public UActorComponent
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
	UPROPERTY(VisibleAnywhere, Category = "Stand-in")
	FString ID;
};
