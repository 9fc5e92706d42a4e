// Small engine classes for the stand-in's tests: spies that record the engine's calls into them,
// and one component that forgets to call the base OnRegister.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/StaticMeshActor.h"
#include "GameFramework/Actor.h"

// The calls recorded, as "<Event> <ObjectName>" lines, in order.
TArray<FString>& StandInEvents();
int32 IndexOfEvent(const TCHAR* Event);

UCLASS()
class UStandInSpyComponent : public UActorComponent
{
	STANDIN_CLASS_BODY(UStandInSpyComponent, UActorComponent, "/Script/StandInTests", NO_API)

	UStandInSpyComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void BeginDestroy() override;

	int32 TickCount = 0;
	// Leaves out the base BeginDestroy (for the engine's routing check).
	bool bSkipBaseBeginDestroy = false;

protected:
	void OnRegister() override;
	void OnUnregister() override;
};

UCLASS()
class UStandInUnroutedComponent : public UActorComponent
{
	STANDIN_CLASS_BODY(UStandInUnroutedComponent, UActorComponent, "/Script/StandInTests", NO_API)

	UStandInUnroutedComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

protected:
	// Leaves out the base OnRegister.
	void OnRegister() override;
};

UCLASS()
class AStandInSpyActor : public AActor
{
	STANDIN_CLASS_BODY(AStandInSpyActor, AActor, "/Script/StandInTests", NO_API)

	AStandInSpyActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UStandInSpyComponent* GetSpyComponent() const { return SpyComponent; }

	void PostActorCreated() override;
	void PostInitializeComponents() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;
	void BeginDestroy() override;

protected:
	void BeginPlay() override;

private:
	UStandInSpyComponent* SpyComponent = nullptr;
};

UCLASS()
class AStandInMeshSubclassActor : public AStaticMeshActor
{
	STANDIN_CLASS_BODY(AStandInMeshSubclassActor, AStaticMeshActor, "/Script/StandInTests", NO_API)

	AStandInMeshSubclassActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
