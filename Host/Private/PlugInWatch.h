// What the host learns of the plug-in's run from outside it, through what the plug-in does in the
// engine's sight: whether it loaded a controller socket library (it looks up the library's exports
// only once it holds one), and whether its connection to the controller has ended (the plug-in logs
// its disconnection event, on the socket library's thread, after every update of that connection
// has reached its callbacks).
//
// Made before the engine starts, so that it sees the plug-in's start-up; asked on the game thread.
// While it watches the connection it keeps the lines logged meanwhile.
#pragma once

#include "CoreMinimal.h"

#include "StandIn/DllExportSpy.h"
#include "StandIn/Log.h"

#include <memory>

class FPlugInWatch
{
public:
	enum class EConnection
	{
		Ignored,
		Watched
	};
	explicit FPlugInWatch(EConnection Connection);

	// Whether the plug-in's module runs and looked up no export of a socket library: it found none
	// to load. Meaningful once the engine has started.
	bool IsRunningWithoutSocketLibrary() const;
	// Whether the plug-in's connection to the controller has ended since the watch began.
	bool HasControllerLeft() const;

private:
	FDllExportSpy Exports;
	std::unique_ptr<FLogCapture> Log;
	// Set once the disconnection line has been seen; the lines before it are dropped as they are read.
	mutable bool bControllerLeft = false;
};
