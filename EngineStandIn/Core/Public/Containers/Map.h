#pragma once

#include "Containers/Set.h"
