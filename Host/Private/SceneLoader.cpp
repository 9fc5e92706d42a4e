// Steps 2 and 3 of loading a scene (SceneFile.h): the classes and properties found by name among
// the registered ones, then the actors and components made as loaded content.
#include "SceneFile.h"

#include "Camera/CameraActor.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Math/Transform.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogHost, Log, All);

namespace
{
	struct FResolveError
	{
		std::string Message;
	};

	[[noreturn]] void Fail(const std::string& Where, const std::string& What)
	{
		throw FResolveError{Where + ": " + What};
	}

	std::string Quoted(const FString& Text)
	{
		return "\"" + StandInToUtf8(Text) + "\"";
	}

	// The registered class at Path that derives from Base and can have instances.
	UClass* FindConcreteClass(const FString& Path, UClass* Base, const char* What, const char* AWhat,
							  const std::string& Where)
	{
		UClass* Class = FindObject<UClass>(nullptr, *Path);
		if (Class == nullptr)
		{
			Fail(Where, std::string("expected the path of a registered ") + What + " class; " + Quoted(Path) +
							" is not registered");
		}
		if (!Class->IsChildOf(Base))
		{
			Fail(Where, std::string("expected the path of ") + AWhat + " class; " + Quoted(Path) + " is not one");
		}
		if (Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Fail(Where, std::string("expected the path of ") + AWhat + " class that can have instances; " +
							Quoted(Path) + " is abstract");
		}
		return Class;
	}

	std::string ListProperties(const UClass* Class)
	{
		std::string List;
		for (const UProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			List += (List.empty() ? "" : ", ") + StandInToUtf8(Property->GetName());
		}
		return List.empty() ? "it has none" : "it has " + List;
	}

	void ResolveComponent(FSceneComponent& Component)
	{
		Component.Class = FindConcreteClass(Component.ClassPath, UActorComponent::StaticClass(), "component",
											"a component", Component.Where + ".class");
		const std::string ClassName = StandInToUtf8(Component.Class->GetName());
		for (FScenePropertyValue& Value : Component.Properties)
		{
			// As the engine's loading does: by name on the class and its supers, then by kind.
			UProperty* Property = FindField<UProperty>(Component.Class, *Value.Name);
			if (Property == nullptr)
			{
				Fail(Value.Where, "expected a property of " + ClassName + " (" + ListProperties(Component.Class) + ")");
			}
			UStrProperty* Text = Cast<UStrProperty>(Property);
			if (Text == nullptr)
			{
				Fail(Value.Where, StandInToUtf8(Value.Name) + " is a " +
									  StandInToUtf8(Property->GetClass()->GetName()) +
									  ", which scene files do not set (they set StrProperty values)");
			}
			if (Value.Given != "a text")
			{
				Fail(Value.Where,
					 "expected a text for the StrProperty " + StandInToUtf8(Value.Name) + ", not " + Value.Given);
			}
			Value.Property = Text;
		}
	}

	void ResolveActor(FSceneActor& Actor)
	{
		Actor.Class =
			FindConcreteClass(Actor.ClassPath, AActor::StaticClass(), "actor", "an actor", Actor.Where + ".class");
		const std::string ClassName = StandInToUtf8(Actor.Class->GetName());
		const bool bStaticMesh = Actor.Class->IsChildOf(AStaticMeshActor::StaticClass());
		const bool bCamera = Actor.Class->IsChildOf(ACameraActor::StaticClass());
		const char* const MeshKeys[] = {"mesh", "collision", "mobility"};
		const bool bMeshKeys[] = {Actor.bHasMesh, Actor.bHasCollision, Actor.bHasMobility};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (bMeshKeys[Index] && !bStaticMesh)
			{
				Fail(Actor.Where + "." + MeshKeys[Index],
					 "only static-mesh actors take this key; " + ClassName + " is not one");
			}
		}
		if (Actor.bHasFieldOfView && !bCamera)
		{
			Fail(Actor.Where + ".fieldOfView", "only camera actors take this key; " + ClassName + " is not one");
		}
		for (FSceneComponent& Component : Actor.Components)
		{
			ResolveComponent(Component);
		}
		// The transform goes to the root component: the class's own, or the first scene component
		// the file gives it.
		bool bHasRoot = CastChecked<AActor>(Actor.Class->GetDefaultObject())->GetRootComponent() != nullptr;
		for (const FSceneComponent& Component : Actor.Components)
		{
			bHasRoot = bHasRoot || Component.Class->IsChildOf(USceneComponent::StaticClass());
		}
		if (Actor.bHasTransform && !bHasRoot)
		{
			Fail(Actor.Where, ClassName +
								  " has no root component to place: leave out location, rotation and scale, or give "
								  "it a scene component");
		}
	}

	// A name the level or the actor holds already is left to the engine to make up.
	FName FreeName(const FString& Wanted, UObject* Outer, const TCHAR* What)
	{
		if (Wanted.IsEmpty())
		{
			return NAME_None;
		}
		const FName Name(*Wanted);
		if (StaticFindObjectFast(nullptr, Outer, Name) != nullptr)
		{
			UE_LOG(
				LogHost, Warning,
				TEXT("%s holds an object named %s already; the scene's %s of that name gets a name of the engine's."),
				*Outer->GetName(), *Wanted, What);
			return NAME_None;
		}
		return Name;
	}

	AActor* PlaceActor(const FSceneActor& Actor, ULevel* Level)
	{
		const FTransform Transform(Actor.Rotation, Actor.Location, Actor.Scale);
		const FName Name = FreeName(Actor.Name, Level, TEXT("actor"));
		AActor* Placed = FStandInScene::AddActor(Level, Actor.Class, Transform, Name);
		if (AStaticMeshActor* Mesh = Cast<AStaticMeshActor>(Placed))
		{
			UStaticMeshComponent* Component = Mesh->GetStaticMeshComponent();
			FStandInScene::SetMeshBox(Component, Actor.bHasMesh ? Actor.MeshBox : FBox(ForceInit));
			Component->SetCollisionEnabled(Actor.bCollides ? ECollisionEnabled::QueryAndPhysics
														   : ECollisionEnabled::NoCollision);
			// The scene's setting, made directly: no re-registration.
			Component->Mobility = Actor.bMovable ? EComponentMobility::Movable : EComponentMobility::Static;
		}
		if (ACameraActor* Camera = Cast<ACameraActor>(Placed))
		{
			Camera->GetCameraComponent()->SetFieldOfView(Actor.FieldOfView);
		}
		for (const FSceneComponent& Component : Actor.Components)
		{
			// Made as game code makes a component, so that its values are written through the
			// property before it registers: with the level while it loads, else at once.
			UActorComponent* Made = NewObject<UActorComponent>(Placed, Component.Class,
															   FreeName(Component.Name, Placed, TEXT("component")));
			for (const FScenePropertyValue& Value : Component.Properties)
			{
				*Value.Property->ContainerPtrToValuePtr<FString>(Made) = Value.Text;
			}
			if (USceneComponent* Scene = Cast<USceneComponent>(Made))
			{
				if (Placed->GetRootComponent() == nullptr)
				{
					Placed->SetRootComponent(Scene);
				}
				else
				{
					Scene->SetupAttachment(Placed->GetRootComponent());
				}
			}
			Placed->AddInstanceComponent(Made);
			if (!FStandInEngine::IsLoadingContent())
			{
				Made->RegisterComponent();
			}
		}
		// A root the file's components gave the actor takes the transform as well.
		if (USceneComponent* Root = Placed->GetRootComponent())
		{
			Root->RelativeLocation = Actor.Location;
			Root->RelativeRotation = Actor.Rotation;
			Root->RelativeScale3D = Actor.Scale;
		}
		return Placed;
	}
} // namespace

bool ResolveScene(FScene& Scene, FString& OutError)
{
	try
	{
		for (FSceneActor& Actor : Scene.Actors)
		{
			ResolveActor(Actor);
		}
		return true;
	}
	catch (const FResolveError& Error)
	{
		OutError = FString(UTF8_TO_TCHAR(Error.Message.c_str()));
	}
	return false;
}

void PlaceScene(const FScene& Scene, UWorld* World, FSceneLife* Life)
{
	ULevel* Level = World->PersistentLevel;
	// Named actors first, so that the names the engine makes up for the others never take theirs.
	for (const bool bNamed : {true, false})
	{
		for (const FSceneActor& Actor : Scene.Actors)
		{
			if (Actor.Name.IsEmpty() != bNamed && Actor.SpawnFrame == 0)
			{
				AActor* Placed = PlaceActor(Actor, Level);
				if (Life != nullptr)
				{
					Life->Track(size_t(&Actor - Scene.Actors.data()), Placed);
				}
			}
		}
	}
}

void FSceneLife::Track(size_t Index, AActor* Actor)
{
	if (Scene.Actors[Index].DestroyFrame > 0)
	{
		Spawned.emplace_back(Index, TWeakObjectPtr<AActor>(Actor));
	}
}

void FSceneLife::BeginFrame(UWorld* World, int64 Frame)
{
	for (auto It = Spawned.begin(); It != Spawned.end();)
	{
		if (Scene.Actors[It->first].DestroyFrame == Frame)
		{
			// One that something else destroyed already is only forgotten.
			if (AActor* Live = It->second.Get())
			{
				Live->Destroy();
			}
			It = Spawned.erase(It);
		}
		else
		{
			++It;
		}
	}
	for (size_t Index = 0; Index < Scene.Actors.size(); ++Index)
	{
		const FSceneActor& Actor = Scene.Actors[Index];
		if (Actor.SpawnFrame == Frame)
		{
			Track(Index, PlaceActor(Actor, World->PersistentLevel));
		}
	}
}
