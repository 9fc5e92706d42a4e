// What the three components share of their life: the lines they log and the rule that gives an
// empty identifier a new one. Game thread only, like the engine's calls of the components' hooks.
#pragma once

#include "CoreMinimal.h"

namespace KestovanPlugin
{
	// "The actor component is created.", "The actor component is destroyed.",
	// "Actor component unregistered.".
	void LogComponentCreated();
	void LogComponentDestroyed();
	void LogComponentUnregistered();
	// "Actor component registered.", then "<Kind> ID: %s" with the identifier as it stands.
	void LogComponentRegistered(const TCHAR* Kind, const FString& Id);
	// An identifier without any character logs "Actor component id reset." and becomes the text of a
	// new GUID: 32 upper-case hexadecimal digits, no separator. Any other identifier, blanks
	// included, stays as it is.
	void FillEmptyComponentId(FString& Id);
} // namespace KestovanPlugin
