// FSlateApplication: the running user interface. The stand-in runs without one (as a server or a
// commandlet does), so it is never initialised: code that touches the user interface asks
// IsInitialized first, and Get stops the program.
#pragma once

#include "CoreMinimal.h"

class SLATE_API FSlateApplication
{
public:
	static bool IsInitialized();
	static FSlateApplication& Get();
};
