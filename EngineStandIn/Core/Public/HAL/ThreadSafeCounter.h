/*
 * An int32 counter that threads may change at the same time, each operation being one atomic step.
 */
#pragma once

#include "CoreTypes.h"

#include <atomic>

class FThreadSafeCounter
{
public:
	FThreadSafeCounter(int32 InValue = 0) : Counter(InValue) {}
	int32 Increment() { return ++Counter; }
	int32 Decrement() { return --Counter; }
	/* Returns the value before the change, unlike Increment: at 5, Add(3) returns 5 and leaves 8. */
	int32 Add(int32 Amount) { return Counter.fetch_add(Amount); }
	int32 Set(int32 Value) { return Counter.exchange(Value); }
	int32 Reset() { return Counter.exchange(0); }
	int32 GetValue() const { return Counter.load(); }

private:
	std::atomic<int32> Counter;
};
