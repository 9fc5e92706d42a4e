// The engine's allocation policies for its containers. The stand-in's arrays keep their elements in
// standard storage whatever the policy; a policy only says how many elements an array has room for
// before it grows: none for the default, NumInlineElements for an inline allocator (the engine keeps
// those inside the array itself and goes to the secondary allocator only beyond them).
#pragma once

#include "CoreTypes.h"

class FHeapAllocator
{
public:
	enum
	{
		NumInlineElements = 0
	};
};

class FDefaultAllocator : public FHeapAllocator
{
};

template <uint32 NumElements, typename SecondaryAllocator = FDefaultAllocator> class TInlineAllocator
{
public:
	enum
	{
		NumInlineElements = NumElements
	};
};
