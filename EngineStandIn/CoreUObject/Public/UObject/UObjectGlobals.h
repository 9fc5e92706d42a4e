// Making, finding and collecting objects.
//
// NewObject makes an object of a class in an outer (every object but a package has one). A name of
// NAME_None gets a fresh "<ClassName>_<N>", N counting per class. When the outer already holds an
// object of the given name, that object is destroyed (BeginDestroy, FinishDestroy, destructor) and
// the new one is built at the same address in the same slot; weak references to the old one stay
// invalid. An object of another class under that name stops the program. Templates other than the
// class default object and instancing graphs are not part of the stand-in and stop the program.
//
// Garbage collection traces no references. An object is garbage when it is flagged for destruction
// (pending kill), or when an object on its outer chain is garbage. Rooted objects, class default
// objects and objects inside them, objects with one of the keep flags and the reflection objects
// (classes, properties, "/Script" packages) are never garbage. The collection flags all garbage
// unreachable first, so that weak references to any of it fail, then calls BeginDestroy on each,
// then FinishDestroy, then destroys them and frees their slots; the stand-in always purges
// completely. Keeping an object whose outer is garbage stops the program.
//
// The exit purge (the engine's exit) destroys every object but the reflection objects, class
// default objects included, in the same three steps.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class FObjectInstancingGraph;

// Stands for "any package" as the outer of a search.
#define ANY_PACKAGE ((UPackage*)-1)

COREUOBJECT_API UPackage* GetTransientPackage();
// The package of that name, made when it does not exist yet.
COREUOBJECT_API UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName);

// Finds an object by outer and name. With a null outer and AnyPackage false only top-level objects
// (packages) match. Objects flagged for destruction are found as well.
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false,
											  bool AnyPackage = false, EObjectFlags ExclusiveFlags = RF_NoFlags,
											  EInternalObjectFlags ExclusiveInternalFlags = EInternalObjectFlags::None);
// Finds an object by name or path ("/Script/Engine.Actor", "/Game/Maps/M.M:PersistentLevel"); with
// ANY_PACKAGE a plain name is looked up in every package.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);

COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName = NAME_None);

// The memory of a new object, its identity recorded for the base constructor; see NewObject.
COREUOBJECT_API UObject* StaticAllocateObject(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags,
											  EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None,
											  bool bCanReuseSubobjects = false, bool* bOutReusedSubobject = nullptr);
COREUOBJECT_API UObject* StaticConstructObject_Internal(
	UClass* Class, UObject* InOuter = (UObject*)GetTransientPackage(), FName Name = NAME_None,
	EObjectFlags SetFlags = RF_NoFlags, EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None,
	UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
	FObjectInstancingGraph* InstanceGraph = nullptr, bool bAssumeTemplateIsArchetype = false);

COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
#define GARBAGE_COLLECTION_KEEPFLAGS RF_NoFlags

// Stops the program unless Class derives from Base (the check NewObject makes).
COREUOBJECT_API void CheckNewObjectClass(const UClass* Class, const UClass* Base);

// The constructor context of the object being made: the object system makes one for every object
// and hands it to the class's constructor caller; FObjectInitializer::Get() returns the innermost.
struct COREUOBJECT_API FObjectInitializer
{
	FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults,
					   bool bInShouldInitializeProps, FObjectInstancingGraph* InInstanceGraph = nullptr);
	~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const;
	UObject* GetArchetype() const { return ObjectArchetype; }

	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(
			CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, false, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType,
									UClass* ClassToCreateByDefault, bool bIsRequired, bool bAbstract,
									bool bIsTransient) const;

	// The initializer of the object under construction; stops the program outside a constructor.
	static FObjectInitializer& Get();
	// Stops the program with ErrorMessage when called from the constructor of Outer.
	static void AssertIfInConstructor(UObject* Outer, const TCHAR* ErrorMessage);

private:
	UObject* Obj;
	UObject* ObjectArchetype;
};

// What the hot-reload constructors take; never made by the stand-in.
struct FVTableHelper
{
	FVTableHelper() = default;
};

template <class T> void InternalConstructor(const FObjectInitializer& X)
{
	T::__DefaultConstructor(X);
}
template <class T> UObject* InternalVTableHelperCtorCaller(FVTableHelper& Helper)
{
	return T::__VTableCtorCaller(Helper);
}

template <class T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
			 UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
			 FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	if (Name == NAME_None)
	{
		FObjectInitializer::AssertIfInConstructor(
			Outer, TEXT("NewObject with an empty name cannot make default subobjects inside a constructor; use "
						"CreateDefaultSubobject"));
	}
	CheckNewObjectClass(Class, T::StaticClass());
	return static_cast<T*>(StaticConstructObject_Internal(Class, Outer, Name, Flags, EInternalObjectFlags::None,
														  Template, bCopyTransientsFromClassDefaults, InInstanceGraph));
}

template <class T> T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
			 bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults,
						InInstanceGraph);
}

template <class T> T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObject(T::StaticClass(), Outer, Name, ExactClass);
}

template <class T> T* FindObjectFast(UObject* Outer, FName Name, bool ExactClass = false, bool AnyPackage = false)
{
	return (T*)StaticFindObjectFast(T::StaticClass(), Outer, Name, ExactClass, AnyPackage);
}

// The class default object of T.
template <class T> const T* GetDefault();
