/*
 * Defines the global engine and world pointers, the two shared attachment rules and the engine
 * class registrations, and resolves a context object to its world and a player index to a
 * controller. A controller lookup goes through GEngine to the context object's world, then walks
 * that world's controller list. GEngine starts as null, and the lookup returns null until an
 * engine object has been assigned to it.
 */
#include "Engine/Engine.h"

#include "CoreGlobals.h"
#include "Engine/EngineTypes.h"
#include "Engine/GameEngine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "GameFramework/PlayerController.h"
#include "UObject/StandInClassMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_Engine, "/Script/Engine")

UEngine* GEngine = nullptr;
UWorldProxy GWorld;

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(true);

STANDIN_IMPLEMENT_CLASS(UEngine, UObject, 0x20100081u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)
STANDIN_IMPLEMENT_CLASS(UGameEngine, UEngine, 0x20100080u, "/Script/Engine", Z_Construct_UPackage__Script_Engine)

UEngine::UEngine(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

UGameEngine::UGameEngine(const FObjectInitializer& ObjectInitializer) : UEngine(ObjectInitializer) {}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	UWorld* World = Object ? Object->GetWorld() : nullptr;
	if (World == nullptr)
	{
		// Only Assert mode treats a missing world as fatal. The other modes return null, and
		// LogAndReturnNull also leaves a warning.
		checkf(ErrorMode != EGetWorldErrorMode::Assert, TEXT("No world for the context object %s"),
			   Object ? *Object->GetFullName() : TEXT("None"));
		if (ErrorMode == EGetWorldErrorMode::LogAndReturnNull)
		{
			UE_LOG(LogEngine, Warning, TEXT("No world was found for the context object %s."),
				   Object ? *Object->GetFullName() : TEXT("None"));
		}
	}
	return World;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	checkf(IsInGameThread(), TEXT("Player controllers are looked up on the game thread only"));
	UWorld* World = GEngine
						? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
						: nullptr;
	if (World == nullptr)
	{
		return nullptr;
	}
	int32 Index = 0;
	// PlayerIndex is a position in the world's list, so 1 means the second entry. A negative index
	// or one past the end matches nothing and falls through to null.
	for (FConstPlayerControllerIterator Iterator = World->GetPlayerControllerIterator(); Iterator; ++Iterator)
	{
		if (Index == PlayerIndex)
		{
			return Iterator->Get();
		}
		++Index;
	}
	return nullptr;
}
