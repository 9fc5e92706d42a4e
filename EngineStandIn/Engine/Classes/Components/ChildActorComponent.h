// UChildActorComponent: a scene component that owns an actor of its own (the child actor), made when
// the component registers and destroyed with the component. The child actor lies in the same level,
// its root attached to this component.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Templates/SubclassOf.h"

UCLASS()
class ENGINE_API UChildActorComponent : public USceneComponent
{
	STANDIN_CLASS_BODY(UChildActorComponent, USceneComponent, "/Script/Engine", ENGINE_API)

	UChildActorComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Replaces the child actor with one of the new class when the component is registered.
	void SetChildActorClass(TSubclassOf<AActor> InClass);
	TSubclassOf<AActor> GetChildActorClass() const { return ChildActorClass; }
	AActor* GetChildActor() const { return ChildActor; }
	void CreateChildActor();
	void DestroyChildActor();

	void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
	void OnRegister() override;

private:
	TSubclassOf<AActor> ChildActorClass;
	AActor* ChildActor = nullptr;
};

ENGINE_API UClass* Z_Construct_UClass_UChildActorComponent();
