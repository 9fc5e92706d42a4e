// FApp: facts about the running application.
#pragma once

#include "CoreTypes.h"

class CORE_API FApp
{
public:
	// True when no person attends the program (the command line's -unattended switch): no dialog
	// waits for an answer, see FMessageDialog. FCommandLine::Set takes it from the command line.
	static bool IsUnattended();

	// Stand-in only: the host and the tests say directly whether the run is attended. Holds until
	// the next FCommandLine::Set.
	static void SetUnattended(bool bInUnattended);
};
