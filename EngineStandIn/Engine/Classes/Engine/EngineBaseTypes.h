// Tick functions. A tick function runs once a frame while it is registered with a level that the
// world ticks (a level of the world's shown levels) and enabled; functions run in the order they
// were registered. Registration follows the engine: an actor's and its components' tick functions
// are registered when play begins for the actor (or at the component's registration when play has
// begun already), and only when bCanEverTick is set. Every tick interval is one frame. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"

class ULevel;
class AActor;
class UActorComponent;

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

enum ETickingGroup
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

struct ENGINE_API FTickFunction
{
	TEnumAsByte<ETickingGroup> TickGroup;
	uint8 bTickEvenWhenPaused : 1;
	// Without it the function is never registered and never runs.
	uint8 bCanEverTick : 1;
	// Whether registration enables the function.
	uint8 bStartWithTickEnabled : 1;
	uint8 bAllowTickOnDedicatedServer : 1;
	float TickInterval;

	FTickFunction();
	virtual ~FTickFunction();
	FTickFunction(const FTickFunction&) = delete;
	FTickFunction& operator=(const FTickFunction&) = delete;

	void RegisterTickFunction(ULevel* Level);
	void UnRegisterTickFunction();
	bool IsTickFunctionRegistered() const { return RegisteredLevel != nullptr; }
	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;

private:
	friend class ULevel;
	ULevel* RegisteredLevel = nullptr;
	// A function that was never registered or enabled is disabled.
	bool bEnabled = false;
};

struct ENGINE_API FActorTickFunction : public FTickFunction
{
	AActor* Target = nullptr;
	void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};

struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	UActorComponent* Target = nullptr;
	void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};
