/*
 * Holds the process-wide unattended flag, atomic so that threads can share it.
 */
#include "Misc/App.h"

#include <atomic>

namespace
{
	std::atomic<bool> bUnattended{false};
}

bool FApp::IsUnattended()
{
	return bUnattended.load();
}

void FApp::SetUnattended(bool bInUnattended)
{
	bUnattended.store(bInUnattended);
}
