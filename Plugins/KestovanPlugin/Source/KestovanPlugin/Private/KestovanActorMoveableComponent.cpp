#include "KestovanActorMoveableComponent.h"

#include "KestovanComponentLife.h"
#include "KestovanRegistration.h"

UKestovanActorMoveableComponent::UKestovanActorMoveableComponent()
{
	ID = FString();
	KestovanPlugin::LogComponentCreated();
	PrimaryComponentTick.bCanEverTick = false;
}

UKestovanActorMoveableComponent::~UKestovanActorMoveableComponent()
{
	KestovanPlugin::LogComponentDestroyed();
}

AActor* UKestovanActorMoveableComponent::GetOwnerActor()
{
	return GetOwner();
}

void UKestovanActorMoveableComponent::OnRegister()
{
	// The identifier is logged as it came, before it may be filled.
	KestovanPlugin::LogComponentRegistered(TEXT("Moveable"), ID);
	Super::OnRegister();
	KestovanPlugin::FillEmptyComponentId(ID);
	// A missing owner reaches the core as null, which registers nothing.
	KestovanPlugin::RegisterMoveable(GetOwner(), ID);
}

void UKestovanActorMoveableComponent::OnUnregister()
{
	// The record and the controller's subscription stay: they hold the actor, not the component.
	KestovanPlugin::LogComponentUnregistered();
	Super::OnUnregister();
}
