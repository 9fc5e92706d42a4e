#include "KestovanProcessState.h"

#include "CoreGlobals.h"

namespace KestovanPlugin
{
	namespace
	{
		// Zero-initialised before any unit's constructor runs, whatever the order of the files.
		const FProcessStateUnit* FirstUnit = nullptr;
	} // namespace

	FProcessStateUnit::FProcessStateUnit(FResetFunction InReset) : Reset(InReset), Next(FirstUnit)
	{
		check(Reset);
		FirstUnit = this;
	}

	void ResetProcessState()
	{
		check(IsInGameThread());
		for (const FProcessStateUnit* Unit = FirstUnit; Unit; Unit = Unit->Next)
		{
			Unit->Reset();
		}
	}
} // namespace KestovanPlugin
