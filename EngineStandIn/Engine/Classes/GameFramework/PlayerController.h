// APlayerController: a local player's controller. It joins its world's list of player controllers
// when its components are initialised and leaves it when destroyed. The view target is the actor
// the player looks through: the controller itself until set, and again when the target is gone.
// Only cuts are part of the stand-in: a blend time above 0 stops the program.
#pragma once

#include "CoreMinimal.h"
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Controller.h"
#include "UObject/WeakObjectPtrTemplates.h"

UCLASS()
class ENGINE_API APlayerController : public AController
{
	STANDIN_CLASS_BODY(APlayerController, AController, "/Script/Engine", ENGINE_API)

	APlayerController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual void SetViewTarget(AActor* NewViewTarget,
							   FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	virtual void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0,
										EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0,
										bool bLockOutgoing = false);
	AActor* GetViewTarget() const;

	void PostInitializeComponents() override;
	void Destroyed() override;

private:
	TWeakObjectPtr<AActor> ViewTarget;
	// What the last SetViewTarget was given, and how many there were: read back by the tests
	// through FStandInScene.
	FViewTargetTransitionParams LastTransitionParams;
	int32 ViewTargetChangeCount = 0;
	friend class FStandInScene;
};

ENGINE_API UClass* Z_Construct_UClass_APlayerController();
