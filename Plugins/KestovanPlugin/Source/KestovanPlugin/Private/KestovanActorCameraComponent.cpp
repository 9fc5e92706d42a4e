#include "KestovanActorCameraComponent.h"

#include "KestovanComponentLife.h"
#include "KestovanRegistration.h"

UKestovanActorCameraComponent::UKestovanActorCameraComponent()
{
	ID = FString();
	KestovanPlugin::LogComponentCreated();
	PrimaryComponentTick.bCanEverTick = false;
}

UKestovanActorCameraComponent::~UKestovanActorCameraComponent()
{
	KestovanPlugin::LogComponentDestroyed();
}

AActor* UKestovanActorCameraComponent::GetOwnerActor()
{
	return GetOwner();
}

void UKestovanActorCameraComponent::OnRegister()
{
	// The identifier is logged as it came, before it may be filled.
	KestovanPlugin::LogComponentRegistered(TEXT("Camera"), ID);
	Super::OnRegister();
	KestovanPlugin::FillEmptyComponentId(ID);
	// A missing owner reaches the core as null, which registers nothing.
	KestovanPlugin::RegisterCamera(GetOwner(), ID);
}

void UKestovanActorCameraComponent::OnUnregister()
{
	// The record and the controller's subscription stay: they hold the actor, not the component.
	KestovanPlugin::LogComponentUnregistered();
	Super::OnUnregister();
}
