/*
 * Gives the component tests one table row per component kind, and the helpers that build, read and
 * describe a component. A test loops over the rows and reaches a kind's class, actions and records
 * through the row's function pointers. The record lambdas read the plug-in's own lists at the time
 * of the call. Identifiers pass through reflection, and the expected log lines come partly from
 * running the plug-in's geometry code.
 */
#include "ComponentKinds.h"

#include "KestovanActorBBoxComponent.h"
#include "KestovanActorCameraComponent.h"
#include "KestovanActorMoveableComponent.h"
#include "KestovanBoundingBox.h"
#include "KestovanComponentActions.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"

#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "StandIn/Log.h"
#include "UObject/UnrealType.h"

using namespace KestovanPlugin;

namespace PluginTest
{
	// Values are matched to FComponentKind by position, and the two bools stand side by side:
	// Moveable's true, false means that it sends a box but cannot tick. RecordActor and RecordId
	// index the list directly, so callers check NumRecords first.
	const FComponentKind ComponentKinds[3] = {
		{"BBox", &UKestovanActorBBoxComponent::StaticClass, true, true, "KestovanBoundingBox",
		 [](AActor* Actor) -> UActorComponent* { return AddBoundingBoxComponent(Actor); }, &RemoveBoundingBoxComponents,
		 [] { return BoundingBoxEntries.Num(); },
		 [](int32 Index) { return BoundingBoxEntries[Index]->Actor.Get(true); },
		 [](int32 Index) { return BoundingBoxEntries[Index]->Id; }, "subscribeBoundingBox"},
		{"Camera", &UKestovanActorCameraComponent::StaticClass, false, false, "KestovanCamera",
		 [](AActor* Actor) -> UActorComponent* { return AddCameraComponent(Actor); }, &RemoveCameraComponents,
		 [] { return CameraEntries.Num(); }, [](int32 Index) { return CameraEntries[Index]->Actor.Get(true); },
		 [](int32 Index) { return CameraEntries[Index]->Id; }, "subscribeCameraWithID"},
		{"Moveable", &UKestovanActorMoveableComponent::StaticClass, true, false, "KestovanMoveableObject",
		 [](AActor* Actor) -> UActorComponent* { return AddMoveableComponent(Actor); }, &RemoveMoveableComponents,
		 [] { return MoveableEntries.Num(); }, [](int32 Index) { return MoveableEntries[Index]->Actor.Get(true); },
		 [](int32 Index) { return MoveableEntries[Index]->Id; }, "subscribeModelWithID"},
	};

	namespace
	{
		UStrProperty* IdProperty(const UActorComponent* Component)
		{
			UStrProperty* Property = FindField<UStrProperty>(Component->GetClass(), TEXT("ID"));
			check(Property != nullptr);
			return Property;
		}
	} // namespace

	FString IdOf(const UActorComponent* Component)
	{
		return IdProperty(Component)->GetPropertyValue_InContainer(Component);
	}

	void SetId(UActorComponent* Component, const FString& Id)
	{
		IdProperty(Component)->SetPropertyValue_InContainer(Component, Id);
	}

	UActorComponent* AddRegisteredComponent(UObject* Outer, UClass* Class, const FString& Id, FName Name)
	{
		UActorComponent* Component = NewObject<UActorComponent>(Outer, Class, Name);
		// Registration fills an empty ID and hands the result to the core, so the identifier has
		// to be in place before it.
		SetId(Component, Id);
		// There is no owner when Outer lies outside any actor, as when a test passes a world.
		if (AActor* Owner = Component->GetOwner())
		{
			Owner->AddInstanceComponent(Component);
		}
		Component->RegisterComponentWithWorld(Outer->GetWorld());
		return Component;
	}

	std::vector<std::string> RegistrationLines(const FComponentKind& Kind, AActor* Actor, const std::string& Id)
	{
		const std::string Name = ToUtf8(Actor->GetName());
		std::vector<std::string> Lines = {std::string(Kind.Name) + " Name: " + Name,
										  std::string(Kind.Name) + " Label: " + Name,
										  std::string(Kind.Name) + " ID: " + Id};
		if (Kind.bBox)
		{
			// The geometry's own lines, which its tests check; here they only have to come in their place.
			FLogCapture Geometry;
			FVector PO, VX, VY, VZ;
			// Only the lines that the call logs are used; the four vectors are dropped.
			ComputeActorBox(Actor, PO, VX, VY, VZ);
			Lines = Join(Lines, ToUtf8Lines(Geometry.GetTexts(TEXT("LogKestovan"))));
		}
		return Lines;
	}

	bool IsNewIdentifier(const std::string& Id)
	{
		// Lower-case letters fail, and so does a text of 33 digits.
		return Id.size() == 32 && Id.find_first_not_of("0123456789ABCDEF") == std::string::npos;
	}
} // namespace PluginTest
