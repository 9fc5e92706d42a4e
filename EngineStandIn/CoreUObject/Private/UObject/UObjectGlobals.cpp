/*
 * Finds, makes and destroys objects. StaticConstructObject_Internal leads creation: it allocates
 * zeroed memory, queues the identity for the base constructor, runs the class's constructor under
 * an FObjectInitializer and ends with PostInitProperties. Initializers form a stack, because a
 * constructor may make subobjects and so start the same path again. Garbage collection goes by
 * flags and outers, not by references: an object goes when it or something it sits in is pending
 * kill. The exit purge clears what is not native and leaves the classes ready for another start.
 */
#include "UObject/UObjectGlobals.h"

#include "ObjectSystemInternals.h"
#include "CoreGlobals.h"
#include "CoreUObjectStandInHooks.h"
#include "Templates/Casts.h"

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogUObjectGlobals, Log, All);

namespace
{
	// The last entry belongs to the object whose constructor is running now; those below it wait
	// for their nested objects to be finished.
	std::vector<FObjectInitializer*>& InitializerStack()
	{
		static auto* Stack = new std::vector<FObjectInitializer*>();
		return *Stack;
	}

	bool MatchesClass(const UObject* Object, const UClass* Class, bool ExactClass)
	{
		// No class means that any class will do.
		if (Class == nullptr)
		{
			return true;
		}
		return ExactClass ? Object->GetClass() == Class : Object->IsA(Class);
	}

	bool PassesFlags(const UObject* Object, EObjectFlags ExclusiveFlags, EInternalObjectFlags ExclusiveInternalFlags)
	{
		return !Object->HasAnyFlags(ExclusiveFlags) && !Object->HasAnyInternalFlags(ExclusiveInternalFlags);
	}

	// What the tests read back of the collections run (FStandInObjects).
	int32 NumGarbageCollections = 0;
	bool bLastCollectionFullPurge = false;
} // namespace

UPackage* GetTransientPackage()
{
	// The cached pointer stays good after an exit purge, because the native flag set below keeps
	// the package out of it.
	static UPackage* TransientPackage = nullptr;
	if (TransientPackage == nullptr)
	{
		TransientPackage = CreatePackage(nullptr, TEXT("/Engine/Transient"));
		TransientPackage->SetFlags(RF_Transient);
		TransientPackage->AddToRoot();
		// Outlives the exit purge, as the engine's transient package outlives everything in it.
		TransientPackage->SetInternalFlags(EInternalObjectFlags::Native);
	}
	return TransientPackage;
}

// Returns the package of that name if there is one, so callers can use it without looking first.
// An existing object of another class under that name fails the cast.
UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName)
{
	checkf(PackageName != nullptr && *PackageName, TEXT("A package needs a name"));
	const FName Name(PackageName);
	// Registering the package class may make this very package (its own "/Script" package).
	UObjectForceRegistration(UPackage::StaticClass());
	if (UObjectBase* Existing = FObjectSystemInternals::FindInOuter(InOuter, Name))
	{
		return CastChecked<UPackage>(static_cast<UObject*>(Existing));
	}
	return NewObject<UPackage>(InOuter, Name, RF_Public);
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass, bool AnyPackage,
							  EObjectFlags ExclusiveFlags, EInternalObjectFlags ExclusiveInternalFlags)
{
	if (InName.IsNone())
	{
		return nullptr;
	}
	// ANY_PACKAGE is a marker and not an object, so it is replaced before anything could follow it
	// as a pointer.
	if (InOuter == (UObject*)ANY_PACKAGE)
	{
		InOuter = nullptr;
		AnyPackage = true;
	}
	if (!AnyPackage || InOuter != nullptr)
	{
		// One hash lookup for an object directly in InOuter; deeper objects are not searched.
		// Since a name is unique in its outer, a wrong class or flag means there is no other
		// candidate.
		UObject* Found = static_cast<UObject*>(FObjectSystemInternals::FindInOuter(InOuter, InName));
		return Found && MatchesClass(Found, Class, ExactClass) &&
					   PassesFlags(Found, ExclusiveFlags, ExclusiveInternalFlags)
				   ? Found
				   : nullptr;
	}
	// Any package: objects directly inside a package, then packages themselves.
	for (int32 Index = 0; Index < GUObjectArray.GetObjectArrayNum(); ++Index)
	{
		// Goes through the whole array, as the hash needs an outer. If several packages hold the
		// name, the lowest slot wins, and slots are reused, so the choice does not follow the
		// order of creation.
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		UObject* Object = Item->Object ? static_cast<UObject*>(Item->Object) : nullptr;
		if (Object == nullptr || Object->GetClass() == nullptr || Object->GetFName() != InName)
		{
			continue;
		}
		UObject* Outer = Object->GetOuter();
		const bool bInPackage = Outer == nullptr || Outer->IsA(UPackage::StaticClass());
		if (bInPackage && MatchesClass(Object, Class, ExactClass) &&
			PassesFlags(Object, ExclusiveFlags, ExclusiveInternalFlags))
		{
			return Object;
		}
	}
	return nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	checkf(Name != nullptr, TEXT("StaticFindObject needs a name"));
	const FString Path(Name);
	const bool bIsPath = Path.Contains(TEXT(".")) || Path.Contains(TEXT(":"));
	if (!bIsPath)
	{
		// FNAME_Find does not add the text to the name table. A text that was never used as a name
		// gives none, and no object can have it.
		const FName ObjectName(Name, FNAME_Find);
		return ObjectName.IsNone() ? nullptr : StaticFindObjectFast(Class, InOuter, ObjectName, ExactClass, false);
	}
	// A path: each part is looked up in the object found for the part before it.
	UObject* Outer = InOuter == (UObject*)ANY_PACKAGE ? nullptr : InOuter;
	int32 Start = 0;
	// Runs one step past the last character, so that the end of the text closes the last part like
	// a delimiter. For "/Game/Map.World:Level" the parts end at 9, 15 and 21, giving "/Game/Map",
	// "World" and "Level".
	for (int32 Index = 0; Index <= Path.Len(); ++Index)
	{
		if (Index < Path.Len() && Path[Index] != TEXT('.') && Path[Index] != TEXT(':'))
		{
			continue;
		}
		const FString Part = Path.Mid(Start, Index - Start);
		Start = Index + 1;
		const FName PartName(*Part, FNAME_Find);
		// An empty part comes from two delimiters in a row or one at either end of the path.
		if (Part.IsEmpty() || PartName.IsNone())
		{
			return nullptr;
		}
		const bool bLast = Index == Path.Len();
		// The class applies to the object asked for, not to the outers on the way, so only the
		// last part is tested against it.
		UObject* Found = StaticFindObjectFast(bLast ? Class : nullptr, Outer, PartName, bLast && ExactClass, false);
		if (Found == nullptr)
		{
			return nullptr;
		}
		Outer = Found;
	}
	return Outer;
}

// Counts up a number kept in the class until the name is free in Outer. The counter is shared by
// all outers of the class, so numbers may be skipped within one outer, and a number is not offered
// again while the counter runs.
FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName)
{
	checkf(Class != nullptr, TEXT("A unique name needs a class"));
	// Any number in BaseName is dropped, so that the counter below alone decides it.
	const FName Base = BaseName.IsNone() ? Class->GetFName() : FName(BaseName, NAME_NO_NUMBER_INTERNAL);
	FName Result;
	do
	{
		Result = FName(Base, ++Class->ClassUnique);
	} while (FObjectSystemInternals::FindInOuter(Outer, Result) != nullptr);
	return Result;
}

void CheckNewObjectClass(const UClass* Class, const UClass* Base)
{
	checkf(Class != nullptr, TEXT("NewObject needs a class"));
	checkf(Class->IsChildOf(Base), TEXT("NewObject called with invalid class, %s must be a child of %s"),
		   *Class->GetName(), *Base->GetName());
}

// Checks the request and provides zeroed memory, but builds nothing. The caller must run the
// constructor on the result next, since the record pushed at the end waits for exactly that
// address.
UObject* StaticAllocateObject(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags,
							  EInternalObjectFlags InternalSetFlags, bool bCanReuseSubobjects,
							  bool* bOutReusedSubobject)
{
	(void)bCanReuseSubobjects;
	if (bOutReusedSubobject)
	{
		*bOutReusedSubobject = false;
	}
	checkf(InClass != nullptr, TEXT("An object needs a class"));
	checkf(UObjectInitialized(),
		   TEXT("Objects can be made only while the object system runs (start the engine first)"));
	checkf(IsInGameThread(), TEXT("Objects are made on the game thread"));
	checkf(!IsGarbageCollecting(), TEXT("Objects cannot be made during garbage collection"));
	// Lets a class be used before ProcessNewlyLoadedUObjects has reached it in its list.
	UObjectForceRegistration(InClass);
	// Packages are made while the package class itself is being registered.
	checkf(InClass->GetClass() != nullptr || InClass == UPackage::StaticClass(), TEXT("Class %s is not registered"),
		   *InClass->GetName());

	const bool bIsClassDefaultObject = (InFlags & RF_ClassDefaultObject) != 0;
	// Only packages may stand at the top level. Class default objects skip the ClassWithin test
	// because they sit in the package of their class.
	if (InOuter == nullptr)
	{
		checkf(InClass->IsChildOf(UPackage::StaticClass()), TEXT("Object is not packaged: %s %s"), *InClass->GetName(),
			   *InName.ToString());
	}
	else if (!bIsClassDefaultObject && InClass->ClassWithin != nullptr)
	{
		checkf(InOuter->IsA(InClass->ClassWithin), TEXT("Object %s %s created in %s instead of %s"),
			   *InClass->GetName(), *InName.ToString(), *InOuter->GetFullName(), *InClass->ClassWithin->GetName());
	}
	// An abstract class still has a default object, which carries its values.
	checkf(bIsClassDefaultObject || !InClass->HasAnyClassFlags(CLASS_Abstract),
		   TEXT("Cannot make an object of class %s: the class is abstract"), *InClass->GetName());

	if (InName.IsNone())
	{
		// Must come before the lookup below, so that an unnamed object never replaces an existing
		// one.
		InName = MakeUniqueObjectName(InOuter, InClass);
	}

	const SIZE_T Size = SIZE_T(InClass->GetPropertiesSize());
	// The size comes from the static-class accessor. Less than a UObject would let the constructor
	// write past the block.
	checkf(Size >= sizeof(UObject), TEXT("Class %s has no object size"), *InClass->GetName());
	void* Memory = nullptr;
	if (UObject* Existing = static_cast<UObject*>(FObjectSystemInternals::FindInOuter(InOuter, InName)))
	{
		// The engine destroys the object of that name and builds the new one in its place.
		checkf(Existing->GetClass() == InClass,
			   TEXT("Cannot replace existing object %s of class %s with an object of class %s"),
			   *Existing->GetPathName(), *Existing->GetClass()->GetName(), *InClass->GetName());
		// Rooted, native and class default objects are held by others for good, so they are not
		// destroyed to make room.
		checkf(!Existing->IsRooted() && !Existing->HasAnyFlags(RF_ClassDefaultObject) &&
				   !Existing->HasAnyInternalFlags(EInternalObjectFlags::Native),
			   TEXT("Cannot replace %s: it is kept alive"), *Existing->GetPathName());
		UE_LOG(LogUObjectGlobals, Verbose, TEXT("Replacing %s with a new object of the same name."),
			   *Existing->GetPathName());
		// BeginDestroy frees the name, without which the new object would fail the check in
		// HashObject.
		Existing->ConditionalBeginDestroy();
		Existing->ConditionalFinishDestroy();
		// Only the destructor runs and the block is kept, which fits because both objects are of
		// the same class. It also gives back the slot, so old weak pointers do not match the new
		// object although its address is the same.
		Existing->~UObject();
		Memory = Existing;
	}
	else
	{
		Memory = ::operator new(Size);
	}
	// Members that no constructor sets start as zero, also where the block held the replaced
	// object.
	std::memset(Memory, 0, Size);
	FObjectSystemInternals::PendingAllocations().push_back(
		FObjectSystemInternals::FPendingAllocation{Memory, InClass, InOuter, InName, InFlags, InternalSetFlags});
	return static_cast<UObject*>(Memory);
}

UObject* StaticConstructObject_Internal(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags,
										EInternalObjectFlags InternalSetFlags, UObject* InTemplate,
										bool bCopyTransientsFromClassDefaults, FObjectInstancingGraph* InInstanceGraph,
										bool bAssumeTemplateIsArchetype)
{
	(void)bAssumeTemplateIsArchetype;
	checkf(InClass != nullptr, TEXT("An object needs a class"));
	checkf(InInstanceGraph == nullptr, TEXT("Instancing graphs are not part of the engine stand-in"));
	checkf(InClass->ClassConstructor != nullptr, TEXT("Class %s has no constructor caller"), *InClass->GetName());
	const bool bIsClassDefaultObject = (InFlags & RF_ClassDefaultObject) != 0;
	// The class default object is the only archetype; a new object takes its values from its own
	// constructor, as it would from the class default object.
	UObject* Archetype = bIsClassDefaultObject ? nullptr : InClass->GetDefaultObject(false);
	checkf(InTemplate == nullptr || InTemplate == Archetype,
		   TEXT("Templates other than the class default object are not part of the engine stand-in"));

	UObject* Result = StaticAllocateObject(InClass, InOuter, InName, InFlags, InternalSetFlags);
	if (bIsClassDefaultObject)
	{
		// Found while it is being built, as the engine's is.
		FObjectSystemInternals::SetClassDefaultObject(InClass, Result);
	}
	{
		// The braces end the initializer's life before PostInitProperties, so default subobjects
		// can be made in the constructor but not there.
		FObjectInitializer Initializer(Result, Archetype, bCopyTransientsFromClassDefaults, true, InInstanceGraph);
		(*InClass->ClassConstructor)(Initializer);
	}
	// Set only after the constructor, and cleared by UObject::PostInitProperties. If it is still
	// set below, an override did not call its super.
	Result->SetFlags(RF_NeedInitialization);
	Result->PostInitProperties();
	checkf(!Result->HasAnyFlags(RF_NeedInitialization),
		   TEXT("%s failed to route PostInitProperties. Call Super::PostInitProperties() in %s::PostInitProperties()."),
		   *Result->GetFullName(), *InClass->GetName());
	return Result;
}

// FObjectInitializer

FObjectInitializer::FObjectInitializer(UObject* InObj, UObject* InObjectArchetype,
									   bool bInCopyTransientsFromClassDefaults, bool bInShouldInitializeProps,
									   FObjectInstancingGraph* InInstanceGraph)
	: Obj(InObj), ObjectArchetype(InObjectArchetype)
{
	(void)bInCopyTransientsFromClassDefaults;
	(void)bInShouldInitializeProps;
	(void)InInstanceGraph;
	InitializerStack().push_back(this);
}

FObjectInitializer::~FObjectInitializer()
{
	// Initializers must end in the reverse order of their start, or Get() would hand out the wrong
	// one.
	check(!InitializerStack().empty() && InitializerStack().back() == this);
	InitializerStack().pop_back();
}

UClass* FObjectInitializer::GetClass() const
{
	return Obj->GetClass();
}

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(!InitializerStack().empty(),
		   TEXT("FObjectInitializer::Get() can only be used inside the constructor of an engine object"));
	return *InitializerStack().back();
}

void FObjectInitializer::AssertIfInConstructor(UObject* Outer, const TCHAR* ErrorMessage)
{
	// Looks only at the innermost object. One whose constructor is waiting for a subobject to be
	// built is not noticed.
	checkf(InitializerStack().empty() || InitializerStack().back()->GetObj() != Outer, TEXT("%s"), ErrorMessage);
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType,
													UClass* ClassToCreateByDefault, bool bIsRequired, bool bAbstract,
													bool bIsTransient) const
{
	(void)bIsRequired;
	// With nested constructors the innermost initializer may belong to another object; this
	// catches a call made for the wrong outer.
	checkf(Outer == Obj, TEXT("Default subobject %s can only be made by the constructor of its outer"),
		   *SubobjectFName.ToString());
	checkf(!SubobjectFName.IsNone(), TEXT("A default subobject needs a name"));
	checkf(ClassToCreateByDefault->IsChildOf(ReturnType), TEXT("Default subobject class %s is not a %s"),
		   *ClassToCreateByDefault->GetName(), *ReturnType->GetName());
	// Answered with null here, since StaticAllocateObject would stop on an abstract class.
	// Constructors have to expect a null subobject.
	if (bAbstract || ClassToCreateByDefault->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// Takes over only the listed flags. For an outer that is public and a class default object,
	// the subobject becomes public, archetype and default subobject. RF_ClassDefaultObject must
	// stay out, or the subobject would be stored as the default object of its own class.
	EObjectFlags SubobjectFlags =
		(Outer->GetFlags() & (RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient)) | RF_DefaultSubObject;
	if (Outer->HasAnyFlags(RF_ClassDefaultObject))
	{
		SubobjectFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	return StaticConstructObject_Internal(ClassToCreateByDefault, Outer, SubobjectFName, SubobjectFlags);
}

// Casts

void CastLogError(const TCHAR* FromType, const TCHAR* ToType)
{
	// Fatal ends the program, so a failed checked cast does not return to its caller.
	UE_LOG(LogUObjectGlobals, Fatal, TEXT("Cast of %s to %s failed"), FromType, ToType);
}

// Garbage collection

bool IsGarbageCollecting()
{
	return FObjectSystemInternals::GarbageCollecting();
}

void FObjectSystemInternals::DestroyAndFree(UObject* Object)
{
	// The destructor is virtual and runs the most derived one first. The memory came from operator
	// new as a raw block, so it is released the same way and not with delete.
	Object->~UObject();
	::operator delete(static_cast<void*>(Object));
}

void FObjectSystemInternals::Purge(const std::vector<UObject*>& Objects)
{
	// Each pass covers the whole list before the next one starts. While BeginDestroy and
	// FinishDestroy run, the memory of the other objects is still there, whatever the order, so
	// overrides may look at their outers or subobjects.
	for (UObject* Object : Objects)
	{
		GUObjectArray.ObjectToObjectItem(Object)->SetFlags(EInternalObjectFlags::Unreachable);
	}
	for (UObject* Object : Objects)
	{
		// Does nothing for an object whose destruction was begun earlier by a direct call.
		Object->ConditionalBeginDestroy();
	}
	for (UObject* Object : Objects)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Objects)
	{
		DestroyAndFree(Object);
	}
}

// Destroys objects that are pending kill together with all that is inside them. An object that
// nobody refers to stays until it is marked, and a pointer to a collected object is not cleared.
void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	checkf(IsInGameThread(), TEXT("Garbage is collected on the game thread"));
	checkf(!IsGarbageCollecting(), TEXT("Garbage collection is not re-entrant"));
	if (!UObjectInitialized())
	{
		return;
	}
	// The purge is always complete here; the request is only recorded.
	++NumGarbageCollections;
	bLastCollectionFullPurge = bPerformFullPurge;
	// Makes StaticAllocateObject refuse new objects until the purge is over, so the array does not
	// grow past the states below.
	FObjectSystemInternals::GarbageCollecting() = true;

	// 0 unknown, 1 kept or alive, 2 garbage; decided along the outer chain.
	const int32 Num = GUObjectArray.GetObjectArrayNum();
	// One entry for each slot, found by the object's index, so an outer shared by many objects is
	// decided once.
	std::vector<uint8> State(size_t(Num), 0);
	auto IsKept = [KeepFlags](const UObject* Object)
	{
		return Object->IsRooted() || Object->HasAnyFlags(RF_ClassDefaultObject | KeepFlags) ||
			   Object->HasAnyInternalFlags(EInternalObjectFlags::Native);
	};
	// A lambda cannot name itself, so it is passed in as Self for the recursion. The outer is
	// decided first. If A is pending kill and holds B, B asks for A, gets garbage and becomes
	// garbage too, even when B has the lower slot.
	auto Decide = [&](UObject* Object, auto& Self) -> bool
	{
		const int32 Index = int32(Object->GetUniqueID());
		if (State[Index] != 0)
		{
			return State[Index] == 2;
		}
		bool bGarbage = false;
		UObject* Outer = Object->GetOuter();
		const bool bOuterGarbage = Outer != nullptr && Self(Outer, Self);
		if (IsKept(Object))
		{
			// Freeing the outer would leave a living object with a dangling outer pointer, so this
			// stops the program instead of choosing one of the two.
			checkf(!bOuterGarbage, TEXT("%s is kept alive but its outer %s is being collected"), *Object->GetFullName(),
				   *Outer->GetFullName());
		}
		else
		{
			// Reached only by objects that are not kept; for a kept one the pending-kill mark has
			// no effect.
			bGarbage = Object->IsPendingKill() || bOuterGarbage;
		}
		State[Index] = bGarbage ? 2 : 1;
		return bGarbage;
	};
	std::vector<UObject*> Garbage;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		// Free slots have no object and keep the state unknown.
		if (Item->Object != nullptr && Decide(static_cast<UObject*>(Item->Object), Decide))
		{
			Garbage.push_back(static_cast<UObject*>(Item->Object));
		}
	}
	UE_LOG(LogUObjectGlobals, Verbose, TEXT("Collecting %d objects."), int32(Garbage.size()));
	FObjectSystemInternals::Purge(Garbage);
	FObjectSystemInternals::GarbageCollecting() = false;
}

// Destroys what is not native, rooted or not, and switches the object system off. Registered
// classes and their packages are native and survive, so ProcessNewlyLoadedUObjects can start the
// system again.
void CoreUObjectStandInHooks::PurgeAllObjects()
{
	checkf(IsInGameThread(), TEXT("The exit purge runs on the game thread"));
	checkf(!IsGarbageCollecting(), TEXT("The exit purge cannot run during garbage collection"));
	FObjectSystemInternals::GarbageCollecting() = true;
	std::vector<UObject*> Objects;
	for (int32 Index = 0; Index < GUObjectArray.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		if (Item->Object != nullptr && !Item->HasAnyFlags(EInternalObjectFlags::Native))
		{
			Item->ClearFlags(EInternalObjectFlags::RootSet);
			Objects.push_back(static_cast<UObject*>(Item->Object));
		}
	}
	FObjectSystemInternals::Purge(Objects);
	for (UClass* Class : FObjectSystemInternals::RegisteredClasses())
	{
		// The default objects were destroyed above, so the pointers to them must go. Clearing the
		// name counter as well makes generated names start from 1 again in the next run.
		FObjectSystemInternals::ResetClassAfterExit(Class);
	}
	FObjectSystemInternals::GarbageCollecting() = false;
	// From here on UObjectInitialized() is false: new objects are refused and CollectGarbage
	// returns without doing anything.
	FObjectSystemInternals::ObjectSystemRunning() = false;
}

int32 CoreUObjectStandInHooks::GetNumGarbageCollections()
{
	return NumGarbageCollections;
}

bool CoreUObjectStandInHooks::WasLastGarbageCollectionFullPurge()
{
	return bLastCollectionFullPurge;
}

int32 CoreUObjectStandInHooks::GetNumLiveObjects()
{
	// Counts occupied slots, so the classes and packages that outlive a purge are included.
	return GUObjectArray.GetObjectArrayNumMinusAvailable();
}
