/*
 * Answers the host's questions from the module manager's state, the export spy's count and the
 * captured log.
 */
#include "PlugInWatch.h"

#include "Modules/ModuleManager.h"

FPlugInWatch::FPlugInWatch(EConnection Connection)
{
	if (Connection == EConnection::Watched)
	{
		// The lines still reach the console and the log file.
		Log = std::make_unique<FLogCapture>(false);
	}
}

bool FPlugInWatch::IsRunningWithoutSocketLibrary() const
{
	return FModuleManager::Get().IsModuleLoaded(TEXT("KestovanPlugin")) && Exports.Num() == 0;
}

bool FPlugInWatch::HasControllerLeft() const
{
	// Without a capture the answer stays false; once the line is found, no more are taken.
	if (Log && !bControllerLeft)
	{
		for (const FLogLine& Line : Log->TakeLines())
		{
			bControllerLeft = bControllerLeft || Line.Text.Equals(TEXT("Kestovan event: OnDisconnect"));
		}
	}
	return bControllerLeft;
}
