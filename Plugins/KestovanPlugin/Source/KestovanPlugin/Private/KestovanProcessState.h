// The plug-in's process-wide state, as units that each know how they begin. Every unit (the
// library's binding, the connection, the throttle flag, the subscription lists) registers one
// FProcessStateUnit beside its definition, and ResetProcessState returns all of them to how they
// are before the module starts: the tests run many starts in one process, and a unit added later
// cannot be left out of a list kept by hand.
//
// Units register during static initialisation and stay registered to process exit; the registry
// is a list threaded through the units themselves, so it needs neither allocation nor an order
// between files. ResetProcessState runs on the game thread while the module is not started; no
// unit's reset calls the socket library or touches an actor.
#pragma once

#include "CoreMinimal.h"

namespace KestovanPlugin
{
	class FProcessStateUnit
	{
	public:
		typedef void (*FResetFunction)();

		// Registers Reset, which returns one unit of state to its start value. The object must live
		// to process exit (a static beside the state it resets).
		explicit FProcessStateUnit(FResetFunction InReset);
		FProcessStateUnit(const FProcessStateUnit&) = delete;
		FProcessStateUnit& operator=(const FProcessStateUnit&) = delete;

	private:
		friend void ResetProcessState();

		FResetFunction Reset;
		const FProcessStateUnit* Next;
	};

	// Runs every registered unit's reset.
	void ResetProcessState();
} // namespace KestovanPlugin
