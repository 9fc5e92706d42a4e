// What styles fall back on.
#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;

class SLATECORE_API FStyleDefaults
{
public:
	// A brush that draws nothing, of size zero; it lives as long as the process.
	static const FSlateBrush* GetNoBrush();
};
