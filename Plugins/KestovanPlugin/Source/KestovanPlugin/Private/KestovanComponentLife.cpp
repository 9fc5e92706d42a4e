/*
 * Writes the life-cycle lines and fills identifiers in place. The registration line prints the
 * identifier as passed, so a caller fills it first.
 */
#include "KestovanComponentLife.h"

#include "KestovanPluginLog.h"

#include "Misc/Guid.h"

namespace KestovanPlugin
{
	void LogComponentCreated()
	{
		UE_LOG(LogKestovan, Log, TEXT("The actor component is created."));
	}

	void LogComponentDestroyed()
	{
		UE_LOG(LogKestovan, Log, TEXT("The actor component is destroyed."));
	}

	void LogComponentUnregistered()
	{
		UE_LOG(LogKestovan, Log, TEXT("Actor component unregistered."));
	}

	void LogComponentRegistered(const TCHAR* Kind, const FString& Id)
	{
		UE_LOG(LogKestovan, Log, TEXT("Actor component registered."));
		UE_LOG(LogKestovan, Log, TEXT("%s ID: %s"), Kind, *Id);
	}

	// Repeating the call is harmless: the second one finds the 32 characters left by the first and
	// returns.
	void FillEmptyComponentId(FString& Id)
	{
		if (!Id.IsEmpty())
		{
			return;
		}
		UE_LOG(LogKestovan, Log, TEXT("Actor component id reset."));
		// The default format: "%08X%08X%08X%08X".
		Id = FGuid::NewGuid().ToString();
	}
} // namespace KestovanPlugin
