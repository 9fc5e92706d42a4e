#include "CoreGlobals.h"

#include <thread>

uint64 GFrameCounter = 0;
bool GIsRequestingExit = false;
bool GIsEditor = false;
FConfigCacheIni* GConfig = nullptr;
FString GEditorPerProjectIni;

namespace
{
	// The game thread is the one that runs static initialisation. Taken on first use, so that a
	// call from another file's static initialiser, before this file's have run, still answers true.
	std::thread::id GetGameThreadId()
	{
		static const std::thread::id Id = std::this_thread::get_id();
		return Id;
	}
	[[maybe_unused]] const std::thread::id InitialisedGameThreadId = GetGameThreadId();
} // namespace

bool IsInGameThread()
{
	// Asked by every engine call that checks its thread, so worked out once per thread.
	static thread_local const bool bGameThread = std::this_thread::get_id() == GetGameThreadId();
	return bGameThread;
}
