// An actor declared the engine's way, in the shape of the plug-in's actor: an exported class with no
// specifier and no reflected property, and a member that is not reflected.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "StandInReflectedActor.generated.h"

UCLASS()
class STANDINTESTS_API AStandInReflectedActor : public AActor
{
	GENERATED_BODY()

public:
	AStandInReflectedActor() = default;

	bool bUnreflectedFlag = true;
};
