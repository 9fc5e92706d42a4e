#include "KestovanWorld.h"

#include "KestovanPluginLog.h"

#include "Engine/Engine.h"
#include "Engine/EngineTypes.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Templates/Casts.h"

namespace KestovanPlugin
{
	namespace
	{
		// The value of the editor world type, reported when there is no world.
		constexpr int32 EditorWorldTypeValue = 2;

		// The texts are keyed by the numbers of the 4.17 world types.
		static_assert(EWorldType::None == 0 && EWorldType::Game == 1 && EWorldType::Editor == 2 &&
						  EWorldType::PIE == 3 && EWorldType::Inactive == 6,
					  "the world types' numbers");
		const TCHAR* WorldTypeText(int32 Type)
		{
			switch (Type)
			{
				case EWorldType::None:
					return TEXT("None");
				case EWorldType::Game:
					return TEXT("Game");
				case EWorldType::Editor:
					return TEXT("Editor");
				case EWorldType::PIE:
					return TEXT("PIE");
				case EWorldType::Inactive:
					return TEXT("Inactive");
				default:
					return TEXT("Unknown");
			}
		}

		template <typename TestType> AActor* FindFirstActor(TestType Test)
		{
			UWorld* World = GetCurrentWorld();
			if (!World)
			{
				return nullptr;
			}
			for (TActorIterator<AActor> It(World); It; ++It)
			{
				AActor* Actor = CastChecked<AActor>(*It);
				if (Test(*Actor))
				{
					return Actor;
				}
			}
			return nullptr;
		}
	} // namespace

	UWorld* GetCurrentWorld()
	{
		UWorld* World = GWorld;
		if (World && World->IsValidLowLevel())
		{
			return World;
		}
		if (GEngine && GEngine->IsValidLowLevel())
		{
			if (UWorld* EngineWorld = GEngine->GetWorld())
			{
				return EngineWorld;
			}
		}
		UE_LOG(LogKestovan, Warning, TEXT("The world is missing."));
		return nullptr;
	}

	int32 GetCurrentWorldType()
	{
		const UWorld* World = GetCurrentWorld();
		return World ? int32(World->WorldType) : EditorWorldTypeValue;
	}

	bool IsEditorAvailable()
	{
		return false;
	}

	AActor* FindActorByUniqueId(uint32 UniqueId)
	{
		AActor* Found = FindFirstActor([UniqueId](const AActor& Actor) { return Actor.GetUniqueID() == UniqueId; });
		if (Found)
		{
			UE_LOG(LogKestovan, Log, TEXT("Found actor: %d"), int32(UniqueId));
		}
		return Found;
	}

	AActor* FindActorByName(FName Name, uint8 Unused, bool bCompareNumber)
	{
		(void)Unused;
		return FindFirstActor([&Name, bCompareNumber](const AActor& Actor)
							  { return Actor.GetFName().IsEqual(Name, ENameCase::IgnoreCase, bCompareNumber); });
	}

	bool LogWorldType()
	{
		UE_LOG(LogKestovan, Log, TEXT("World type: %s"), WorldTypeText(GetCurrentWorldType()));
		// The plug-in runs without the engine's editor (IsEditorAvailable).
		UE_LOG(LogKestovan, Log, TEXT("Is not with editor."));
		UE_LOG(LogKestovan, Log, TEXT("Is not using editor."));
		return false;
	}
} // namespace KestovanPlugin
