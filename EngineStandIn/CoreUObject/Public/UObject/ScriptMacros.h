// What generated headers include for reflected functions; the stand-in has none.
#pragma once

#include "UObject/ObjectMacros.h"
