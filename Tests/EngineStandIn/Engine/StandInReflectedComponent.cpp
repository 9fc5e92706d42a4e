/*
 * Counts its constructions in a static and, when the object being built is the class default
 * object, notes whether two engine classes already had theirs, for the reflection tests to read
 * afterwards.
 */
#include "StandInReflectedComponent.h"

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogStandInTests, Log, All);

int32 UStandInReflectedComponent::ConstructionCount = 0;
bool UStandInReflectedComponent::bEngineDefaultsExistedForDefault = false;

UStandInReflectedComponent::UStandInReflectedComponent()
{
	ID = FString();
	++ConstructionCount;
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		// Passing false keeps the query from creating a default object that does not exist yet,
		// which would hide the registration order.
		bEngineDefaultsExistedForDefault = AActor::StaticClass()->GetDefaultObject(false) != nullptr &&
										   UStaticMeshComponent::StaticClass()->GetDefaultObject(false) != nullptr;
	}
	UE_LOG(LogStandInTests, Log, TEXT("Reflected component constructed: %s"), *GetName());
}
