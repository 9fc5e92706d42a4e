/*
 * Ties tick functions to the level that runs them and passes each tick on to a live actor or
 * component.
 */
#include "Engine/EngineBaseTypes.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

FTickFunction::FTickFunction()
	: TickGroup(TG_PrePhysics), bTickEvenWhenPaused(false), bCanEverTick(false), bStartWithTickEnabled(true),
	  bAllowTickOnDedicatedServer(true), TickInterval(0.f)
{
}

// The level was handed this object's raw pointer, so a function destroyed while registered has to
// be taken out first.
FTickFunction::~FTickFunction()
{
	if (IsTickFunctionRegistered())
	{
		UnRegisterTickFunction();
	}
}

void FTickFunction::RegisterTickFunction(ULevel* Level)
{
	checkf(Level != nullptr, TEXT("A tick function is registered with a level"));
	checkf(!IsTickFunctionRegistered(), TEXT("A tick function is registered twice"));
	Level->AddTickFunction(this);
	RegisteredLevel = Level;
}

void FTickFunction::UnRegisterTickFunction()
{
	// Makes a call without a registration, or a second call, do nothing.
	if (RegisteredLevel != nullptr)
	{
		RegisteredLevel->RemoveTickFunction(this);
		RegisteredLevel = nullptr;
	}
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target != nullptr && !Target->IsPendingKillOrUnreachable())
	{
		Target->TickActor(DeltaTime, TickType, *this);
	}
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	// Unlike an actor, a component must also be registered to be ticked.
	if (Target != nullptr && !Target->IsPendingKillOrUnreachable() && Target->IsRegistered())
	{
		Target->TickComponent(DeltaTime, TickType, this);
	}
}
