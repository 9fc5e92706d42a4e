#include "CoreGlobals.h"

#include <thread>

uint64 GFrameCounter = 0;
bool GIsRequestingExit = false;
FConfigCacheIni* GConfig = nullptr;
FString GEditorPerProjectIni;

namespace
{
	// The game thread is the one that runs static initialisation.
	const std::thread::id GameThreadId = std::this_thread::get_id();
}

bool IsInGameThread()
{
	return std::this_thread::get_id() == GameThreadId;
}
