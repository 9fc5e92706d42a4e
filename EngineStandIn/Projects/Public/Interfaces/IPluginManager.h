// The plug-ins of the project: every folder below the project's "Plugins" folder that holds a
// ".uplugin" file is one (the search does not go below a plug-in's folder). A plug-in is enabled as
// the project file's "Plugins" list says, else as its descriptor's "EnabledByDefault" says (true
// when absent). The engine loads the modules of the enabled plug-ins phase by phase at start-up.
// The list is made when the engine starts (RefreshPluginsList). Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginDescriptor.h"

class IPlugin
{
public:
	virtual ~IPlugin() {}

	virtual FString GetName() const = 0;
	// The ".uplugin" file, absolute.
	virtual FString GetDescriptorFileName() const = 0;
	// The plug-in's folder, absolute, without a trailing "/".
	virtual FString GetBaseDir() const = 0;
	virtual FString GetContentDir() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

class IPluginManager
{
public:
	virtual ~IPluginManager() {}

	static PROJECTS_API IPluginManager& Get();

	// Finds the plug-ins of the current project again.
	virtual void RefreshPluginsList() = 0;
	// Loads the modules of that phase of every enabled plug-in; false (with an error line) when one
	// is not linked into the program.
	virtual bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) = 0;
	// The plug-in of that name (letter case ignored), enabled or not, or null.
	virtual TSharedPtr<IPlugin> FindPlugin(const FString& Name) = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
};
