// A module as a plug-in's descriptor lists it: its name, the kind of program it is for, and when the
// engine loads it (the 4.17 phases, in the order the engine reaches them).
#pragma once

#include "CoreMinimal.h"

namespace ELoadingPhase
{
	enum Type
	{
		// Before the object system registers its classes.
		PostConfigInit,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		// After the engine object exists; before the first world is made.
		PostEngineInit,
		// Never loaded by the engine.
		None,
		Max
	};

	// The phase of that name, or Max when there is none.
	PROJECTS_API Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(Type Value);
} // namespace ELoadingPhase

namespace EHostType
{
	enum Type
	{
		Runtime,
		RuntimeNoCommandlet,
		RuntimeAndProgram,
		CookedOnly,
		Developer,
		Editor,
		EditorNoCommandlet,
		Program,
		ServerOnly,
		ClientOnly,
		Max
	};

	PROJECTS_API Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(Type Value);
} // namespace EHostType

struct FModuleDescriptor
{
	FName Name;
	EHostType::Type Type = EHostType::Runtime;
	ELoadingPhase::Type LoadingPhase = ELoadingPhase::Default;
	TArray<FString> WhitelistPlatforms;
	TArray<FString> BlacklistPlatforms;

	// Whether the stand-in's program (a Win64 game client, or an editor session) loads the module.
	PROJECTS_API bool IsLoadedInCurrentConfiguration() const;
};
