#include "StandIn/SceneBuilder.h"

#include "Camera/CameraActor.h"
#include "Components/ChildActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Misc/Paths.h"
#include "StandIn/EngineLoop.h"
#include "UObject/Package.h"

namespace
{
	void PlaceRoot(AActor* Actor, const FTransform& Transform)
	{
		if (USceneComponent* Root = Actor->GetRootComponent())
		{
			Root->RelativeLocation = Transform.GetLocation();
			Root->RelativeRotation = Transform.Rotator();
			Root->RelativeScale3D = Transform.GetScale3D();
		}
	}
} // namespace

AActor* FStandInScene::AddActor(ULevel* Level, UClass* Class, const FTransform& Transform, FName Name)
{
	checkf(Level != nullptr && Level->OwningWorld != nullptr, TEXT("Actors are placed in a level of a world"));
	checkf(Class != nullptr && Class->IsChildOf(AActor::StaticClass()), TEXT("Actors are placed by an actor class"));
	if (FStandInEngine::IsLoadingContent())
	{
		AActor* Actor = NewObject<AActor>(Level, Class, Name, RF_Transactional);
		Level->Actors.Add(Actor);
		PlaceRoot(Actor, Transform);
		return Actor;
	}
	FActorSpawnParameters Params;
	Params.Name = Name;
	Params.OverrideLevel = Level;
	AActor* Actor = Level->OwningWorld->SpawnActor(Class, &Transform, Params);
	checkf(Actor != nullptr, TEXT("The scene could not spawn a %s"), *Class->GetName());
	return Actor;
}

AStaticMeshActor* FStandInScene::AddStaticMeshActor(ULevel* Level, const FTransform& Transform, const FBox& MeshBox,
													ECollisionEnabled::Type Collision,
													EComponentMobility::Type Mobility, FName Name)
{
	AStaticMeshActor* Actor = AddActor<AStaticMeshActor>(Level, Transform, Name);
	UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
	SetMeshBox(Mesh, MeshBox);
	Mesh->SetCollisionEnabled(Collision);
	// The scene's setting, made directly: no re-registration.
	Mesh->Mobility = Mobility;
	return Actor;
}

ACameraActor* FStandInScene::AddCameraActor(ULevel* Level, const FTransform& Transform, float FieldOfView, FName Name)
{
	ACameraActor* Actor = AddActor<ACameraActor>(Level, Transform, Name);
	Actor->GetCameraComponent()->SetFieldOfView(FieldOfView);
	return Actor;
}

APlayerController* FStandInScene::AddPlayerController(UWorld* World)
{
	checkf(World != nullptr, TEXT("A player controller is added to a world"));
	return World->SpawnActor<APlayerController>();
}

UActorComponent* FStandInScene::AddComponent(AActor* Actor, UClass* Class, FName Name)
{
	checkf(Actor != nullptr, TEXT("A component is added to an actor"));
	checkf(Class != nullptr && Class->IsChildOf(UActorComponent::StaticClass()),
		   TEXT("A component is added by a component class"));
	UActorComponent* Component = NewObject<UActorComponent>(Actor, Class, Name);
	if (USceneComponent* Scene = Cast<USceneComponent>(Component))
	{
		if (Actor->GetRootComponent() == nullptr)
		{
			Actor->SetRootComponent(Scene);
		}
		else
		{
			Scene->SetupAttachment(Actor->GetRootComponent());
		}
	}
	Actor->AddInstanceComponent(Component);
	if (!FStandInEngine::IsLoadingContent() && Actor->GetWorld() != nullptr)
	{
		Component->RegisterComponent();
	}
	return Component;
}

UStaticMeshComponent* FStandInScene::AddStaticMeshComponent(AActor* Actor, const FTransform& Relative,
															const FBox& MeshBox, ECollisionEnabled::Type Collision,
															EComponentMobility::Type Mobility, FName Name)
{
	checkf(Actor != nullptr, TEXT("A component is added to an actor"));
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, Name);
	Component->RelativeLocation = Relative.GetLocation();
	Component->RelativeRotation = Relative.Rotator();
	Component->RelativeScale3D = Relative.GetScale3D();
	SetMeshBox(Component, MeshBox);
	Component->SetCollisionEnabled(Collision);
	Component->Mobility = Mobility;
	if (Actor->GetRootComponent() == nullptr)
	{
		Actor->SetRootComponent(Component);
	}
	else
	{
		Component->SetupAttachment(Actor->GetRootComponent());
	}
	Actor->AddInstanceComponent(Component);
	if (!FStandInEngine::IsLoadingContent() && Actor->GetWorld() != nullptr)
	{
		Component->RegisterComponent();
	}
	return Component;
}

ULevel* FStandInScene::AddLevel(UWorld* World, const FString& PackageName, bool bVisible)
{
	checkf(World != nullptr, TEXT("A level is added to a world"));
	UPackage* Package = CreatePackage(nullptr, *PackageName);
	UWorld* LevelWorld =
		UWorld::CreateWorld(EWorldType::Inactive, false, FName(*FPaths::GetCleanFilename(PackageName)), Package, false);
	ULevel* Level = LevelWorld->PersistentLevel;
	Level->OwningWorld = World;
	Level->bIsVisible = false;
	if (bVisible)
	{
		World->AddToWorld(Level);
	}
	return Level;
}

void FStandInScene::RemoveLevel(UWorld* World, ULevel* Level)
{
	checkf(World != nullptr && Level != nullptr, TEXT("A level is removed from a world"));
	World->RemoveFromWorld(Level);
	// Unloading: the level's own world, and with it everything in the level, is garbage now.
	if (UWorld* LevelWorld = Cast<UWorld>(Level->GetOuter()))
	{
		if (LevelWorld != World)
		{
			LevelWorld->MarkPendingKill();
		}
	}
	Level->MarkPendingKill();
}

UChildActorComponent* FStandInScene::AddChildActorComponent(AActor* Parent, UClass* ChildClass, FName Name)
{
	checkf(Parent != nullptr, TEXT("A child actor component needs a parent actor"));
	UChildActorComponent* Component = NewObject<UChildActorComponent>(Parent, Name);
	if (USceneComponent* Root = Parent->GetRootComponent())
	{
		Component->SetupAttachment(Root);
	}
	Component->SetChildActorClass(ChildClass);
	Parent->AddInstanceComponent(Component);
	// Loaded content registers with its level; otherwise at once, as the engine registers a new one.
	if (!FStandInEngine::IsLoadingContent() && Parent->GetWorld() != nullptr && Parent->HasActorBegunPlay())
	{
		Component->RegisterComponent();
	}
	return Component;
}

void FStandInScene::SetMeshBox(UStaticMeshComponent* Component, const FBox& MeshBox)
{
	check(Component);
	Component->MeshBox = MeshBox;
}

const FViewTargetTransitionParams& FStandInScene::GetLastViewTargetTransitionParams(const APlayerController* Controller)
{
	check(Controller);
	return Controller->LastTransitionParams;
}

int32 FStandInScene::GetViewTargetChangeCount(const APlayerController* Controller)
{
	check(Controller);
	return Controller->ViewTargetChangeCount;
}
