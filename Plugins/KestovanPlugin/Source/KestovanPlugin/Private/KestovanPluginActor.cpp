/*
 * Closes the controller connection when this actor object is destroyed; the other hooks only pass
 * on to the base class.
 */
#include "KestovanPluginActor.h"

#include "KestovanConnection.h"
#include "KestovanPluginLog.h"

AKestovanPluginActor::AKestovanPluginActor()
{
	PrimaryActorTick.bCanEverTick = false;
	bCloseOnDestroy = true;
}

AKestovanPluginActor::~AKestovanPluginActor() {}

// Runs when the engine collects the object, which can be well after the actor has left its world
// and Destroyed has run.
void AKestovanPluginActor::BeginDestroy()
{
	Super::BeginDestroy();
	UE_LOG(LogKestovan, Log, TEXT("BeginDestroy 1"));
	// With the flag cleared, the object goes without touching the connection.
	if (!bCloseOnDestroy)
	{
		return;
	}
	UE_LOG(LogKestovan, Log, TEXT("BeginDestroy 2"));
	UE_LOG(LogKestovan, Log, TEXT("KestovanClose"));
	KestovanPlugin::CloseKestovan();
}

void AKestovanPluginActor::BeginPlay()
{
	Super::BeginPlay();
}

void AKestovanPluginActor::PostActorCreated()
{
	Super::PostActorCreated();
}

void AKestovanPluginActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
}

void AKestovanPluginActor::Destroyed()
{
	Super::Destroyed();
}
