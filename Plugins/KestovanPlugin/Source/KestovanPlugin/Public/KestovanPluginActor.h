// The plug-in's actor: placed in a level or spawned, it does nothing until the engine begins to
// destroy it, and then closes the controller connection.
//
// At engine exit the engine begins the destruction of every remaining object before it shuts its
// modules down, this class's default object included: so every exit closes a live connection from
// here while the socket library is still loaded, whether or not a level holds an instance, and the
// module's shut-down then finds the connection closed. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "KestovanPluginActor.generated.h"

UCLASS()
class KESTOVANPLUGIN_API AKestovanPluginActor : public AActor
{
	GENERATED_BODY()

public:
	AKestovanPluginActor();
	virtual ~AKestovanPluginActor();

	// Logs "BeginDestroy 1" after the base's work and, with bCloseOnDestroy, "BeginDestroy 2" and
	// "KestovanClose", then closes the connection (which tests the library and the connection).
	virtual void BeginDestroy() override;

protected:
	virtual void BeginPlay() override;

public:
	virtual void PostActorCreated() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Destroyed() override;

	// True after every construction, the hot-reload constructor's included (hence the initialiser);
	// not reflected, so neither shown nor saved.
	bool bCloseOnDestroy = true;
};
