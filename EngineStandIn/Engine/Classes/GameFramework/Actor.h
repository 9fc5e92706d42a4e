// AActor: an object placed in a level, made of components.
//
// Life of an actor: spawned (UWorld::SpawnActor: components registered, PostActorCreated,
// PostInitializeComponents, then BeginPlay when the world has begun play) or loaded with its level
// (components registered when the level joins the world, BeginPlay when the world begins play).
// Destroy calls Destroyed (which ends play with EEndPlayReason::Destroyed), unregisters the
// components and flags the actor and its components for destruction; weak references to them fail
// from then on, and the next garbage collection runs BeginDestroy and frees them. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/StandInClassMacros.h"

class ULevel;
class UWorld;
class UActorComponent;
class UPrimitiveComponent;

UCLASS()
class ENGINE_API AActor : public UObject
{
	STANDIN_CLASS_BODY(AActor, UObject, "/Script/Engine", ENGINE_API)

	AActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FActorTickFunction PrimaryActorTick;
	uint8 bHidden : 1;

	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	// The root component's world transform, or the identity without one.
	FTransform GetTransform() const;
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	// The root component's world scale, or (1, 1, 1) without one.
	FVector GetActorScale3D() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;

	// False (and no move) without a root component or when the root may not move.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
						  ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
									 FHitResult* OutSweepHitResult = nullptr,
									 ETeleportType Teleport = ETeleportType::None);
	virtual void SetActorHiddenInGame(bool bNewHidden);

	// Centre and half size of GetComponentsBoundingBox(!bOnlyCollidingComponents); both zero when no
	// registered primitive component counts.
	virtual void GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent) const;
	// The world box of the registered primitive components (only colliding ones unless bNonColliding).
	virtual FBox GetComponentsBoundingBox(bool bNonColliding = false) const;
	// The same box measured in the actor's own frame (the root's world transform taken out); the
	// zero, invalid box when no component counts.
	virtual FBox CalculateComponentsBoundingBoxInLocalSpace(bool bNonColliding = false) const;

	// The first owned component of the class (or a subclass), or null.
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T> T* FindComponentByClass() const { return (T*)GetComponentByClass(T::StaticClass()); }
	// Every owned component that is a T, then (with bIncludeFromChildActors) those of child actors.
	// Owned components come in the owned set's order: one made after a destroy takes the freed place.
	template <class T, class AllocatorType>
	void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		TArray<UActorComponent*> All;
		CollectComponents(All, bIncludeFromChildActors);
		for (UActorComponent* Component : All)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	const TSet<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	bool OwnsComponent(UActorComponent* Component) const { return OwnedComponents.Contains(Component); }

	// Components added to this instance only (CreationMethod Instance).
	void AddInstanceComponent(UActorComponent* Component);
	void RemoveInstanceComponent(UActorComponent* Component);
	void ClearInstanceComponents(bool bDestroyComponents);
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }

	void RegisterAllComponents();
	void UnregisterAllComponents(bool bForReregister = false);
	void MarkComponentsAsPendingKill();

	// Spawned actors only, right after their components registered.
	virtual void PostActorCreated();
	virtual void PreInitializeComponents();
	virtual void PostInitializeComponents();
	bool IsActorInitialized() const { return bActorInitialized; }
	void DispatchBeginPlay();
	bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	// Ends play (if begun) and uninitialises the actor.
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void Destroyed();
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	virtual void Tick(float DeltaSeconds);
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	void RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents);

	ULevel* GetLevel() const;
	UWorld* GetWorld() const override;
	AActor* GetOwner() const { return Owner; }
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

	// The engine's spawning: places the root, registers the components, calls PostActorCreated,
	// initialises the components and, when the world plays, begins play.
	void PostSpawnInitialize(const FVector& Location, const FRotator& Rotation, const FVector* Scale, AActor* InOwner);

	void BeginDestroy() override;

protected:
	virtual void BeginPlay();
	virtual void RegisterActorTickFunctions(bool bRegister);

	USceneComponent* RootComponent = nullptr;

private:
	friend class UWorld;

	enum class EActorBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	void CollectComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors) const;

	TSet<UActorComponent*> OwnedComponents;
	TArray<UActorComponent*> InstanceComponents;
	AActor* Owner = nullptr;
	EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
};

ENGINE_API UClass* Z_Construct_UClass_AActor();
ENGINE_API UClass* Z_Construct_UClass_AActor_NoRegister();

// Room for this many components inside the array itself, enough for most actors.
enum
{
	NumInlinedActorComponents = 24
};

// A local array of an actor's components (T is the component pointer type); made from an actor, it
// holds that actor's components of the class as GetComponents collects them.
template <class T, uint32 NumElements = NumInlinedActorComponents>
class TInlineComponentArray : public TArray<T, TInlineAllocator<NumElements>>
{
	using Super = TArray<T, TInlineAllocator<NumElements>>;

public:
	TInlineComponentArray() : Super() {}
	explicit TInlineComponentArray(const AActor* Actor, bool bIncludeFromChildActors = false) : Super()
	{
		if (Actor != nullptr)
		{
			Actor->GetComponents(*this, bIncludeFromChildActors);
		}
	}
};
