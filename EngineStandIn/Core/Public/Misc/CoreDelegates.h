// The engine's process-wide events, as far as the stand-in has them. Bound and broadcast on the
// game thread.
#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"

class CORE_API FCoreDelegates
{
public:
	// The engine is exiting: after every world has ended play and been cleaned up, before the
	// remaining objects are destroyed and the modules shut down. No frame runs after it.
	static FSimpleMulticastDelegate OnExit;
};
