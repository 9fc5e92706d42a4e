#include "KestovanUpdates.h"

#include "KestovanPluginLog.h"

namespace KestovanPlugin
{
	// Run on the library's thread. Until the hand-over to the game thread is in place an update
	// touches neither the lists nor an actor (they belong to the game thread): it is dropped, and
	// only a Verbose line says so.
	void OnCameraUpdate(const char* Id, float, float, float, float, float, float, float, float, float, float, float,
						float, float)
	{
		UE_LOG(LogKestovan, Verbose, TEXT("Camera update for %s not applied."), ANSI_TO_TCHAR(Id ? Id : ""));
	}

	void OnModelUpdate(const char* Id, int32, float, float, float, float, float, float, float, float, float, float,
					   float, float)
	{
		UE_LOG(LogKestovan, Verbose, TEXT("Object update for %s not applied."), ANSI_TO_TCHAR(Id ? Id : ""));
	}
} // namespace KestovanPlugin
