// The package of the test classes, for the suites that have no generated classes: where the header
// tool's code is compiled in, its module file makes the package instead.
#include "UObject/StandInClassMacros.h"

STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_StandInTests, "/Script/StandInTests")
