#pragma once

#include "CoreMinimal.h"

// How a component came to be: with its class, by a construction script, or added to one instance.
enum class EComponentCreationMethod : uint8
{
	Native,
	SimpleConstructionScript,
	UserConstructionScript,
	Instance,
};
