// Lets the controller move, turn, show and hide its actor.
//
// The component is thin: when the engine registers it, it gives itself a new identifier if its ID
// is empty and hands its owning actor and that identifier to the registration core
// (KestovanRegistration.h). Unregistration and destruction only log; the subscription record and the
// controller keep what they were given. The engine calls every operation on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "KestovanActorMoveableComponent.generated.h"

UCLASS(ClassGroup = (Kestovan), meta = (BlueprintSpawnableComponent))
class KESTOVANPLUGIN_API UKestovanActorMoveableComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UKestovanActorMoveableComponent();
	virtual ~UKestovanActorMoveableComponent();

	// The owning actor as the engine keeps it, untested.
	AActor* GetOwnerActor();

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;

	// The identifier under which the owner is known to the controller; saved with the content, and
	// filled once, at the first registration, when empty.
	UPROPERTY(VisibleAnywhere, Category = "Kestovan")
	FString ID;
};
