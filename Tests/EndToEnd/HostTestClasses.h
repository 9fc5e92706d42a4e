// A component standing in for the plug-in's: a class of the package "/Script/KestovanPlugin" with
// the reflected text property ID, registered the way the header tool's code registers one. It
// records what it sees when it registers and begins play.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "UObject/StandInClassMacros.h"

UCLASS()
class UHostTestTaggedComponent : public UActorComponent
{
	STANDIN_CLASS_BODY(UHostTestTaggedComponent, UActorComponent, "/Script/KestovanPlugin", NO_API)

	UHostTestTaggedComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void BeginPlay() override;

	FString ID;
	// ID as OnRegister saw it.
	FString IDAtRegister;
	// Whether the world had a player when this component's actor began play.
	bool bPlayerAtBeginPlay = false;

protected:
	void OnRegister() override;
};
