// The plug-in's three component kinds side by side, for the tests that run one case for each:
// the class, its registration's line prefix, its list of records and its add and remove actions.
// Components are read and written through their reflected property ID, as the engine's loading and
// property panels reach it.
#pragma once

#include "CoreMinimal.h"

#include <string>
#include <vector>

class AActor;
class UActorComponent;
class UClass;
class UObject;

namespace PluginTest
{
	struct FComponentKind
	{
		// The prefix of the registration's lines: "BBox", "Camera", "Moveable".
		const char* Name;
		UClass* (*Class)();
		// Whether the registration computes and sends the actor's box.
		bool bBox;
		bool bCanEverTick;
		// The object name its add action gives a component.
		const char* FixedName;
		UActorComponent* (*Add)(AActor* Actor);
		bool (*Remove)(AActor* Actor);
		int32 (*NumRecords)();
		AActor* (*RecordActor)(int32 Index);
		std::string (*RecordId)(int32 Index);
		// The library function its subscription calls.
		const char* Subscribe;
	};

	extern const FComponentKind ComponentKinds[3];

	FString IdOf(const UActorComponent* Component);
	void SetId(UActorComponent* Component, const FString& Id);

	// A component of Class made in Outer (named Name, or the engine's own name) with ID set first,
	// as loaded content carries it, then added to its owner as an instance component and registered
	// with Outer's world, as the engine registers a loaded component.
	UActorComponent* AddRegisteredComponent(UObject* Outer, UClass* Class, const FString& Id, FName Name = NAME_None);

	// The lines that registering Actor under Id logs in the registration core: names and identifier,
	// then, for boxes and moveable objects, the lines of the actor's box geometry. Computing them logs
	// the geometry's lines too, so a test takes them before it clears its capture.
	std::vector<std::string> RegistrationLines(const FComponentKind& Kind, AActor* Actor, const std::string& Id);

	// Whether Id is what the components give themselves: 32 digits 0-9 and A-F.
	bool IsNewIdentifier(const std::string& Id);
} // namespace PluginTest
