/*
 * Reports that there is no user interface, and stops the program when the application object is
 * requested.
 */
#include "Framework/Application/SlateApplication.h"

bool FSlateApplication::IsInitialized()
{
	return false;
}

FSlateApplication& FSlateApplication::Get()
{
	FDebug::AssertFailed("FSlateApplication::IsInitialized()", __FILE__, __LINE__,
						 TEXT("The engine stand-in runs without a user interface: FSlateApplication is never "
							  "initialised"));
}
