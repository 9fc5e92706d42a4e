#pragma once

#include "CoreTypes.h"

#include <atomic>

// A flag that threads may read and write at the same time.
class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : Value(bValue) {}
	operator bool() const { return Value.load(); }
	bool operator==(bool bOther) const { return Value.load() == bOther; }
	bool operator!=(bool bOther) const { return Value.load() != bOther; }
	FThreadSafeBool& operator=(bool bNewValue)
	{
		Value.store(bNewValue);
		return *this;
	}
	// Returns the previous value.
	bool AtomicSet(bool bNewValue) { return Value.exchange(bNewValue); }

private:
	std::atomic<bool> Value;
};
