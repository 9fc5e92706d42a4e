/*
 * Gives the shared exit delegate its single definition, with nothing bound yet.
 */
#include "Misc/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnExit;
