// What a ".uplugin" file says about a plug-in, as far as the engine reads it here.
#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

struct FPluginDescriptor
{
	int32 FileVersion = 0;
	FString FriendlyName;
	FString VersionName;
	bool bEnabledByDefault = true;
	bool bCanContainContent = false;
	TArray<FModuleDescriptor> Modules;

	// Reads a descriptor's JSON text; false, with OutFailReason, when it is not a valid descriptor.
	PROJECTS_API bool Read(const FString& Text, FString& OutFailReason);
};
