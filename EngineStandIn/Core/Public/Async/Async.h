#pragma once

#include "CoreTypes.h"
#include "Async/TaskGraphInterfaces.h"
#include "Templates/Function.h"

// Queues Function to run on Thread; always queued, even when called on that thread.
CORE_API void AsyncTask(ENamedThreads::Type Thread, TFunction<void()> Function);
