#include "KestovanWorld.h"

#include "KestovanPluginLog.h"

#include "Engine/Engine.h"
#include "Engine/World.h"

namespace KestovanPlugin
{
	namespace
	{
		// The value of the editor world type, reported when there is no world.
		constexpr int32 EditorWorldTypeValue = 2;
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
} // namespace KestovanPlugin
