// The flat name by which generated code includes UObject/GeneratedCppIncludes.h.
#pragma once

#include "UObject/GeneratedCppIncludes.h"
