#include "KestovanActorBBoxComponent.h"

#include "KestovanComponentLife.h"
#include "KestovanRegistration.h"

UKestovanActorBBoxComponent::UKestovanActorBBoxComponent()
{
	ID = FString();
	KestovanPlugin::LogComponentCreated();
	// The engine then ticks it at its default step; there is no tick of its own, so it adds nothing.
	PrimaryComponentTick.bCanEverTick = true;
}

UKestovanActorBBoxComponent::~UKestovanActorBBoxComponent()
{
	KestovanPlugin::LogComponentDestroyed();
}

AActor* UKestovanActorBBoxComponent::GetOwnerActor()
{
	return GetOwner();
}

void UKestovanActorBBoxComponent::OnRegister()
{
	// The identifier is logged as it came, before it may be filled.
	KestovanPlugin::LogComponentRegistered(TEXT("BBox"), ID);
	Super::OnRegister();
	KestovanPlugin::FillEmptyComponentId(ID);
	// A missing owner reaches the core as null, which registers nothing.
	KestovanPlugin::RegisterBoundingBox(GetOwner(), ID);
}

void UKestovanActorBBoxComponent::OnUnregister()
{
	// The record and the controller's subscription stay: they hold the actor, not the component.
	KestovanPlugin::LogComponentUnregistered();
	Super::OnUnregister();
}
