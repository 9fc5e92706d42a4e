// Shared state of the object system's sources. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <vector>

struct FObjectSystemInternals
{
	// The identity of the object whose memory StaticAllocateObject (or a class's creation) handed
	// out last; the base constructor takes it.
	struct FPendingAllocation
	{
		void* Memory;
		UClass* Class;
		UObject* Outer;
		FName Name;
		EObjectFlags Flags;
		EInternalObjectFlags InternalFlags;
	};
	static std::vector<FPendingAllocation>& PendingAllocations();

	// Name lookup by outer.
	static void HashObject(UObjectBase* Object);
	static void UnhashObject(UObjectBase* Object);
	static UObjectBase* FindInOuter(const UObject* Outer, FName Name);

	static void SetName(UObjectBase* Object, FName Name) { Object->NamePrivate = Name; }
	static void SetClassDefaultObject(UClass* Class, UObject* Object) { Class->ClassDefaultObject = Object; }
	static void ResetClassAfterExit(UClass* Class)
	{
		Class->ClassDefaultObject = nullptr;
		Class->ClassUnique = 0;
	}

	// Every class made by a static-class accessor, in order of registration.
	static std::vector<UClass*>& RegisteredClasses();

	static bool& ObjectSystemRunning();
	static bool& GarbageCollecting();

	// Runs the destructor and frees the memory; the slot is freed by the base destructor.
	static void DestroyAndFree(UObject* Object);
	// BeginDestroy, FinishDestroy, destroy and free, for every object of the list, in three passes.
	static void Purge(const std::vector<UObject*>& Objects);
};
