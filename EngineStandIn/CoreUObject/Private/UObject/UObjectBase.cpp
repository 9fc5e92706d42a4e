/*
 * Gives objects their identity, registers compiled-in classes and takes objects through
 * destruction. An object's class, outer, name and flags come from the pending allocation that its
 * base constructor pops, after which it enters the object array and a hash keyed by outer and
 * name. Classes go through three stages: made by their static-class accessor, given a package,
 * then constructed, with ProcessNewlyLoadedUObjects draining one list for each stage before it
 * makes the default objects. Destruction must run BeginDestroy, FinishDestroy and the destructor
 * in that order, and two sets of objects prove that overrides reached the base. The lists and sets
 * have no locks and belong to the game thread.
 */
#include "UObject/UObjectBase.h"

#include "ObjectSystemInternals.h"
#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

DEFINE_LOG_CATEGORY_STATIC(LogUObjectBase, Log, All);

namespace
{
	// A name is unique only within its outer, so the outer's address is part of the key. The
	// number is compared apart from the text, so two names with the same text and different
	// numbers are different keys.
	struct FHashKey
	{
		const void* Outer;
		NAME_INDEX NameIndex;
		int32 Number;
		bool operator==(const FHashKey& Other) const
		{
			return Outer == Other.Outer && NameIndex == Other.NameIndex && Number == Other.Number;
		}
	};
	// Must use the same three fields as operator==, or equal keys could land in different buckets
	// and lookups would miss.
	struct FHashKeyHasher
	{
		size_t operator()(const FHashKey& Key) const
		{
			return std::hash<const void*>()(Key.Outer) ^ (size_t(Key.NameIndex) * 31u + size_t(Key.Number));
		}
	};
	std::unordered_map<FHashKey, UObjectBase*, FHashKeyHasher>& NameHash()
	{
		static auto* Hash = new std::unordered_map<FHashKey, UObjectBase*, FHashKeyHasher>();
		return *Hash;
	}
	FHashKey KeyOf(const void* Outer, FName Name)
	{
		return FHashKey{Outer, Name.GetComparisonIndex(), Name.GetNumber()};
	}

	// Classes made by their static-class accessor that still wait for their package.
	struct FPendingRegistrant
	{
		// The two strings are kept as pointers, so they must outlive the wait in the list. The
		// class macros pass literals.
		UObjectBase* Object;
		const TCHAR* PackageName;
		const TCHAR* Name;
	};
	std::vector<FPendingRegistrant>& PendingRegistrants()
	{
		// These lists are filled by static initialisers in other sources, whose order is not
		// fixed. Making each on first use, and never deleting it, removes any dependence on that
		// order.
		static auto* List = new std::vector<FPendingRegistrant>();
		return *List;
	}
	std::vector<FFieldCompiledInInfo*>& DeferredClassRegistration()
	{
		static auto* List = new std::vector<FFieldCompiledInInfo*>();
		return *List;
	}
	std::vector<UClass* (*)()>& DeferredCompiledInRegistration()
	{
		static auto* List = new std::vector<UClass* (*)()>();
		return *List;
	}

	// Objects whose BeginDestroy or FinishDestroy is running and has not reached the base yet.
	std::unordered_set<const UObject*>& BeginDestroyRouting()
	{
		// An object is put in before the virtual call and taken out by UObject's own BeginDestroy.
		// If it is still there afterwards, an override did not call its super.
		static auto* Set = new std::unordered_set<const UObject*>();
		return *Set;
	}
	std::unordered_set<const UObject*>& FinishDestroyRouting()
	{
		static auto* Set = new std::unordered_set<const UObject*>();
		return *Set;
	}

} // namespace

std::vector<FObjectSystemInternals::FPendingAllocation>& FObjectSystemInternals::PendingAllocations()
{
	static auto* List = new std::vector<FPendingAllocation>();
	return *List;
}

std::vector<UClass*>& FObjectSystemInternals::RegisteredClasses()
{
	static auto* List = new std::vector<UClass*>();
	return *List;
}

bool& FObjectSystemInternals::ObjectSystemRunning()
{
	static bool bRunning = false;
	return bRunning;
}

bool& FObjectSystemInternals::GarbageCollecting()
{
	static bool bCollecting = false;
	return bCollecting;
}

void FObjectSystemInternals::HashObject(UObjectBase* Object)
{
	const FHashKey Key = KeyOf(Object->GetOuter(), Object->GetFName());
	auto& Hash = NameHash();
	const auto Found = Hash.find(Key);
	// Hashing the same object again is harmless; a second object under the same key stops here
	// instead of silently hiding the first.
	checkf(Found == Hash.end() || Found->second == Object, TEXT("Two objects named %s in one outer"),
		   *Object->GetFName().ToString());
	Hash[Key] = Object;
}

void FObjectSystemInternals::UnhashObject(UObjectBase* Object)
{
	auto& Hash = NameHash();
	const auto Found = Hash.find(KeyOf(Object->GetOuter(), Object->GetFName()));
	// The entry goes only if it belongs to this object. BeginDestroy has already unhashed the
	// object and set its name to NAME_None, so the later call from the destructor looks under
	// another key and must not remove what it might find there.
	if (Found != Hash.end() && Found->second == Object)
	{
		Hash.erase(Found);
	}
}

UObjectBase* FObjectSystemInternals::FindInOuter(const UObject* Outer, FName Name)
{
	auto& Hash = NameHash();
	const auto Found = Hash.find(KeyOf(Outer, Name));
	return Found == Hash.end() ? nullptr : Found->second;
}

// UObjectBase

UObjectBase::UObjectBase()
{
	// The record on top must be for this very address. That ties each constructor to the
	// allocation just before it and catches objects made on the stack or with a plain new.
	auto& Pending = FObjectSystemInternals::PendingAllocations();
	checkf(!Pending.empty() && Pending.back().Memory == static_cast<void*>(this),
		   TEXT("Engine objects are made by the object system (NewObject), not by a plain constructor"));
	// Copied before the pop, which ends the life of the element. It is popped at once because the
	// derived constructors that follow may allocate subobjects and push records of their own.
	const FObjectSystemInternals::FPendingAllocation Allocation = Pending.back();
	Pending.pop_back();

	ObjectFlags = Allocation.Flags;
	InternalIndex = INDEX_NONE;
	ClassPrivate = Allocation.Class;
	NamePrivate = Allocation.Name;
	OuterPrivate = Allocation.Outer;
	// Sets InternalIndex, which the flag call below needs to find the slot.
	GUObjectArray.AllocateUObjectIndex(this);

	EInternalObjectFlags Internal = Allocation.InternalFlags;
	if (ObjectFlags & RF_MarkAsRootSet)
	{
		Internal |= EInternalObjectFlags::RootSet;
	}
	if (ObjectFlags & RF_MarkAsNative)
	{
		Internal |= EInternalObjectFlags::Native;
	}
	// These two flags are only requests made at creation. From here on the state lives in the
	// object array's slot, where it can be changed without touching ObjectFlags.
	ObjectFlags &= ~(RF_MarkAsRootSet | RF_MarkAsNative);
	GUObjectArray.IndexToObject(InternalIndex)->SetFlags(Internal);
	// A class made by its static-class accessor is hashed when it gets its package.
	if (ClassPrivate != nullptr)
	{
		FObjectSystemInternals::HashObject(this);
	}
}

UObjectBase::~UObjectBase()
{
	// FreeUObjectIndex sets the index to INDEX_NONE, so an object that has no slot is skipped
	// here.
	if (InternalIndex != INDEX_NONE)
	{
		FObjectSystemInternals::UnhashObject(this);
		GUObjectArray.FreeUObjectIndex(this);
	}
}

bool UObjectBase::IsValidLowLevel() const
{
	// A class that is made but not yet registered has no class of its own and counts as not valid.
	if (ClassPrivate == nullptr)
	{
		return false;
	}
	return GUObjectArray.ObjectToObjectItem(this) != nullptr;
}

bool UObjectBase::IsValidLowLevelFast(bool bRecursive) const
{
	if (!IsValidLowLevel())
	{
		return false;
	}
	// The class is tested with false, so the test goes one level up and ends there. UClass is its
	// own class, and a recursive test would never finish.
	return !bRecursive || ClassPrivate->IsValidLowLevelFast(false);
}

// Only queues the class. Its package cannot be made yet, because that needs the package class,
// which may itself still be unregistered.
void UObjectBase::Register(const TCHAR* PackageName, const TCHAR* InName)
{
	PendingRegistrants().push_back(FPendingRegistrant{this, PackageName, InName});
}

// Second stage of registration: the class gets an outer and a class, and can be found by name from
// then on. The two fields are set before the hashing because the key is built from the outer.
void UObjectBase::DeferredRegister(UClass* UClassStaticClass, const TCHAR* PackageName, const TCHAR* InName)
{
	checkf(ClassPrivate == nullptr, TEXT("Class %s is registered twice"), InName);
	// Can come back into registration: for the first class handled, CreatePackage registers
	// UPackage, which makes the "/Script/CoreUObject" package. The outer call then finds that
	// package by name.
	UPackage* Package = CreatePackage(nullptr, PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	// Compiled-in packages live as long as their classes.
	GUObjectArray.ObjectToObjectItem(Package)->SetFlags(EInternalObjectFlags::Native | EInternalObjectFlags::RootSet);
	OuterPrivate = Package;
	ClassPrivate = UClassStaticClass;
	FObjectSystemInternals::HashObject(this);
}

void UObjectForceRegistration(UObjectBase* Object)
{
	auto& Pending = PendingRegistrants();
	for (size_t Index = 0; Index < Pending.size(); ++Index)
	{
		if (Pending[Index].Object == Object)
		{
			// Copied and erased before the call below, since DeferredRegister may force the
			// registration of other classes and change the list. It also keeps a nested call for
			// the same object from registering it twice.
			const FPendingRegistrant Registrant = Pending[Index];
			Pending.erase(Pending.begin() + Index);
			Object->DeferredRegister(UClass::StaticClass(), Registrant.PackageName, Registrant.Name);
			return;
		}
	}
}

void UClassCompiledInDefer(FFieldCompiledInInfo* ClassInfo, const TCHAR* Name, SIZE_T ClassSize, uint32 Crc)
{
	(void)Name;
	(void)ClassSize;
	(void)Crc;
	DeferredClassRegistration().push_back(ClassInfo);
}

// Queues the construct function for the third stage. Nothing is called here, as this can run
// before the classes it depends on have been made.
void UObjectCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* Name,
							const TCHAR* PackageName, bool bDynamic, const TCHAR* DynamicPathName)
{
	(void)InStaticClass;
	(void)Name;
	(void)PackageName;
	(void)DynamicPathName;
	checkf(!bDynamic, TEXT("Dynamic classes are not part of the engine stand-in"));
	DeferredCompiledInRegistration().push_back(InRegister);
}

bool UObjectInitialized()
{
	return FObjectSystemInternals::ObjectSystemRunning();
}

// Brings up the object system, and may be called again later for newly added records. After an
// exit purge the deferred lists are empty, but RegisteredClasses is kept, so such a call makes
// fresh default objects for the classes already known.
void ProcessNewlyLoadedUObjects()
{
	checkf(IsInGameThread(), TEXT("Classes are registered on the game thread"));
	// Set first, because registering classes makes packages and StaticAllocateObject refuses to
	// work while this is false.
	FObjectSystemInternals::ObjectSystemRunning() = true;

	// Make every class, then give each its package, then construct them, in list order.
	while (!DeferredClassRegistration().empty())
	{
		std::vector<FFieldCompiledInInfo*> Records;
		// Swapping leaves an empty list behind, so a record added while these run goes there
		// without upsetting the loop. The outer loop then picks it up.
		Records.swap(DeferredClassRegistration());
		for (FFieldCompiledInInfo* Record : Records)
		{
			Record->Register();
		}
	}
	while (!PendingRegistrants().empty())
	{
		// Each call removes at least the front entry, so the loop ends. Nested registrations may
		// remove more.
		UObjectForceRegistration(PendingRegistrants().front().Object);
	}
	std::vector<UClass*>& Registered = FObjectSystemInternals::RegisteredClasses();
	while (!DeferredCompiledInRegistration().empty())
	{
		std::vector<UClass* (*)()> Constructors;
		Constructors.swap(DeferredCompiledInRegistration());
		for (UClass* (*Construct)() : Constructors)
		{
			UClass* Class = Construct();
			// A construct function may give a class that is already listed; it is kept once so
			// that it has one place in the order.
			if (std::find(Registered.begin(), Registered.end(), Class) == Registered.end())
			{
				Registered.push_back(Class);
			}
		}
	}

	// Class default objects: the object system's first, then the engine's, then all others.
	const FName CoreUObjectPackage(TEXT("/Script/CoreUObject"));
	const FName EnginePackage(TEXT("/Script/Engine"));
	for (int32 Group = 0; Group < 3; ++Group)
	{
		// Walks a copy, since a default object's constructor is free to run code that adds to the
		// list.
		for (UClass* Class : std::vector<UClass*>(Registered))
		{
			const FName PackageName = Class->GetOuter()->GetFName();
			// A class in "/Script/Engine" gives 1, so it is skipped in the first pass and handled
			// in the second. A class in any package but these two gives 2.
			const int32 ClassGroup = PackageName == CoreUObjectPackage ? 0 : (PackageName == EnginePackage ? 1 : 2);
			if (ClassGroup == Group)
			{
				// Does nothing for a default object that exists already, for instance because a
				// derived class asked for its base's first.
				Class->GetDefaultObject();
			}
		}
	}
}

// UObjectBaseUtility

bool UObjectBaseUtility::HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const
{
	const FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(this);
	return Item != nullptr && Item->HasAnyFlags(FlagsToCheck);
}

void UObjectBaseUtility::SetInternalFlags(EInternalObjectFlags FlagsToSet) const
{
	FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(this);
	checkf(Item != nullptr, TEXT("Object %s is not in the object array"), *GetName());
	Item->SetFlags(FlagsToSet);
}

void UObjectBaseUtility::ClearInternalFlags(EInternalObjectFlags FlagsToClear) const
{
	FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(this);
	checkf(Item != nullptr, TEXT("Object %s is not in the object array"), *GetName());
	Item->ClearFlags(FlagsToClear);
}

void UObjectBaseUtility::MarkPendingKill()
{
	// A rooted object is kept by the collector whatever its other flags say, so the caller has to
	// remove it from the root set first.
	checkf(!IsRooted(), TEXT("Cannot flag the rooted object %s for destruction"), *GetFullName());
	SetInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObjectBaseUtility::ClearPendingKill()
{
	ClearInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObjectBaseUtility::AddToRoot()
{
	SetInternalFlags(EInternalObjectFlags::RootSet);
}

void UObjectBaseUtility::RemoveFromRoot()
{
	ClearInternalFlags(EInternalObjectFlags::RootSet);
}

// Builds the path from the outside in by recursion, leaving out StopOuter and what lies above it.
// For Actor in Level in World in the package /Game/Map it gives "/Game/Map.World:Level.Actor".
FString UObjectBaseUtility::GetPathName(const UObject* StopOuter) const
{
	// Asked for its path relative to itself, an object has none.
	if (static_cast<const UObjectBase*>(this) == static_cast<const UObjectBase*>(StopOuter))
	{
		return FString(TEXT("None"));
	}
	FString Result;
	UObject* Outer = GetOuter();
	if (Outer != nullptr && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		UObject* OuterOuter = Outer->GetOuter();
		// The colon comes only after an object that sits directly in a package. In the example,
		// World's outer is the package, so Level follows a colon; Level's outer is World, so Actor
		// follows a dot.
		const bool bSubobjectDelimiter =
			OuterOuter != nullptr && !Outer->IsA(UPackage::StaticClass()) && OuterOuter->IsA(UPackage::StaticClass());
		Result += bSubobjectDelimiter ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObjectBaseUtility::GetFullName(const UObject* StopOuter) const
{
	// Covers a class that is not registered yet, which has no class to name.
	if (GetClass() == nullptr)
	{
		return FString(TEXT("None"));
	}
	return GetClass()->GetName() + TEXT(" ") + GetPathName(StopOuter);
}

UPackage* UObjectBaseUtility::GetOutermost() const
{
	const UObjectBase* Top = this;
	while (Top->GetOuter() != nullptr)
	{
		Top = Top->GetOuter();
	}
	const UObject* TopObject = static_cast<const UObject*>(Top);
	// The top of the chain need not be a package: a class waiting for registration has no outer
	// and no class. The class is tested for null before IsA, and the result is null in such cases.
	return TopObject->GetClass() != nullptr && TopObject->IsA(UPackage::StaticClass())
			   ? const_cast<UPackage*>(static_cast<const UPackage*>(TopObject))
			   : nullptr;
}

bool UObjectBaseUtility::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	// The walk starts at the outer, so an object is not in itself. A null SomeOuter stands for the
	// top level, which holds everything.
	return SomeOuter == nullptr;
}

bool UObjectBaseUtility::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Starts at the object itself and goes outwards, so a subobject of a class default object
	// counts as a template even without the flag.
	for (const UObjectBaseUtility* It = this; It; It = It->GetOuter())
	{
		if (It->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

bool UObjectBaseUtility::IsA(const UClass* SomeBase) const
{
	const UClass* ThisClass = GetClass();
	return ThisClass != nullptr && SomeBase != nullptr && ThisClass->IsChildOf(SomeBase);
}

UObject* UObjectBaseUtility::GetTypedOuter(UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

// True means that the package was marked or that there was nothing to mark. Outside the editor the
// flag is left alone and the result is false.
bool UObjectBaseUtility::MarkPackageDirty() const
{
	// Transient objects are never saved, so there is nothing to mark.
	if (HasAnyFlags(RF_Transient))
	{
		return true;
	}
	UPackage* Package = GetOutermost();
	if (Package == nullptr)
	{
		return true;
	}
	if (GIsEditor)
	{
		Package->SetDirtyFlag(true);
		return true;
	}
	return false;
}

// UObject

UObject::UObject() {}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	checkf(ObjectInitializer.GetObj() == this, TEXT("An object initializer was handed to another object"));
}

UObject::UObject(FVTableHelper&)
{
	checkNoEntry();
}

UObject::~UObject() {}

void UObject::PostInitProperties()
{
	// StaticConstructObject_Internal sets this flag just before the call and checks it afterwards.
	// An override that does not call its super leaves it set and fails there.
	ClearFlags(RF_NeedInitialization);
}

void UObject::BeginDestroy()
{
	checkf(HasAnyFlags(RF_BeginDestroyed), TEXT("BeginDestroy of %s was called outside ConditionalBeginDestroy"),
		   *GetName());
	// Tells ConditionalBeginDestroy that the call reached the base.
	BeginDestroyRouting().erase(this);
	// The name is free from here on.
	FObjectSystemInternals::UnhashObject(this);
	// Must follow the unhashing, which still needs the old name to find the entry.
	FObjectSystemInternals::SetName(this, NAME_None);
}

void UObject::FinishDestroy()
{
	checkf(HasAnyFlags(RF_FinishDestroyed), TEXT("FinishDestroy of %s was called outside ConditionalFinishDestroy"),
		   *GetName());
	FinishDestroyRouting().erase(this);
}

UWorld* UObject::GetWorld() const
{
	// Asks the outer through the virtual call, so the nearest override along the chain answers.
	// Without one the walk ends in null at the top.
	if (UObject* Outer = GetOuter())
	{
		return Outer->GetWorld();
	}
	return nullptr;
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Taken now for the message below, since BeginDestroy clears the name.
	const FString FullName = GetFullName();
	// Set before the call: the base implementation checks it, and a nested or later call returns
	// false instead of destroying twice.
	SetFlags(RF_BeginDestroyed);
	BeginDestroyRouting().insert(this);
	BeginDestroy();
	checkf(BeginDestroyRouting().count(this) == 0, TEXT("%s failed to route BeginDestroy"), *FullName);
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	checkf(HasAnyFlags(RF_BeginDestroyed), TEXT("FinishDestroy before BeginDestroy"));
	// Destruction has no waiting state, so an object must be ready as soon as its BeginDestroy has
	// run.
	checkf(IsReadyForFinishDestroy(), TEXT("Deferred destruction is not part of the engine stand-in"));
	const FString FullName = GetFullName();
	SetFlags(RF_FinishDestroyed);
	FinishDestroyRouting().insert(this);
	FinishDestroy();
	checkf(FinishDestroyRouting().count(this) == 0, TEXT("%s failed to route FinishDestroy"), *FullName);
	return true;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
										 bool bIsRequired, bool bAbstract, bool bIsTransient)
{
	// Uses the innermost initializer, which belongs to the object whose constructor is running.
	// Outside a constructor Get() fails its check.
	return FObjectInitializer::Get().CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault,
															bIsRequired, bAbstract, bIsTransient);
}

// UStruct and UClass

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	// Starts with the struct itself, so a class is a child of itself. A null SomeBase never
	// matches.
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::AddCppProperty(UProperty* Property)
{
	// Kept in declaration order.
	UField** Link = &Children;
	// Link points at the pointer to fill in, first Children and then each Next, so an empty list
	// needs no case of its own.
	while (*Link != nullptr)
	{
		Link = &(*Link)->Next;
	}
	*Link = Property;
	Property->Next = nullptr;
}

// Chains the struct's own properties in order and then joins the super struct's chain. With own
// properties A and B and a super chain of C, PropertyLink runs A, B, C. The super struct must be
// linked first, because its PropertyLink is read once, here.
void UStruct::StaticLink(bool bRelinkExistingProperties)
{
	(void)bRelinkExistingProperties;
	UProperty** Link = &PropertyLink;
	for (UField* Field = Children; Field; Field = Field->Next)
	{
		if (UProperty* Property = Cast<UProperty>(Field))
		{
			*Link = Property;
			Link = &Property->PropertyLinkNext;
		}
	}
	*Link = SuperStruct ? SuperStruct->PropertyLink : nullptr;
}

UProperty* UStruct::FindPropertyByName(FName InName) const
{
	return FindField<UProperty>(this, InName);
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (ClassDefaultObject == nullptr && bCreateIfNeeded)
	{
		// The default object is made on demand, so a const accessor may have to change the class.
		const_cast<UClass*>(this)->CreateDefaultObject();
	}
	return ClassDefaultObject;
}

UObject* UClass::CreateDefaultObject()
{
	if (ClassDefaultObject != nullptr)
	{
		return ClassDefaultObject;
	}
	checkf(GetClass() != nullptr, TEXT("Class %s is not registered"), *GetName());
	checkf(ClassConstructor != nullptr, TEXT("Class %s has no constructor caller"), *GetName());
	// The base's default object comes first.
	if (UClass* SuperClass = GetSuperClass())
	{
		SuperClass->GetDefaultObject();
	}
	// A class named Foo gets a default object named Default__Foo, in the same package as the
	// class.
	const FName DefaultName(*(FString(TEXT("Default__")) + GetName()));
	// The result is not needed: the call stores the object in ClassDefaultObject before the
	// constructor runs, so code in that constructor can already find it.
	StaticConstructObject_Internal(this, GetOuter(), DefaultName,
								   RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
	return ClassDefaultObject;
}

// First stage of registration: makes the class object, fills in what the accessor passes and
// queues it for its package. StaticAllocateObject cannot be used, because it needs a registered
// class and a running object system.
void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
							   void (*RegisterNativeFunc)(), uint32 InSize, EClassFlags InClassFlags,
							   EClassCastFlags InClassCastFlags, const TCHAR* InConfigName,
							   UClass::ClassConstructorType InClassConstructor,
							   UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
							   UClass::ClassAddReferencedObjectsType InClassAddReferencedObjects,
							   UClass::StaticClassFunctionType InSuperClassFn,
							   UClass::StaticClassFunctionType InWithinClassFn, bool bIsDynamic)
{
	checkf(!bIsDynamic, TEXT("Dynamic classes are not part of the engine stand-in"));
	void* Memory = ::operator new(sizeof(UClass));
	// The fields not set below, such as the property chain and the default object, have to start
	// as null.
	std::memset(Memory, 0, sizeof(UClass));
	// The class gets its class (UClass) and its package when it is registered.
	FObjectSystemInternals::PendingAllocations().push_back(FObjectSystemInternals::FPendingAllocation{
		Memory, nullptr, nullptr, FName(Name),
		RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet, EInternalObjectFlags::None});
	// The constructor takes the record pushed above. ReturnClass is the accessor's own variable,
	// so a nested call to that accessor gets this object and does not make a second one.
	ReturnClass = new ((EInternal*)Memory) UClass();
	ReturnClass->PropertiesSize = int32(InSize);
	ReturnClass->ClassFlags = (InClassFlags & ~CLASS_Intrinsic) | CLASS_Native;
	ReturnClass->ClassCastFlags = InClassCastFlags;
	ReturnClass->ClassConfigName = FName(InConfigName);
	ReturnClass->ClassConstructor = InClassConstructor;
	ReturnClass->ClassVTableHelperCtorCaller = InClassVTableHelperCtorCaller;
	ReturnClass->ClassAddReferencedObjects = InClassAddReferencedObjects;
	RegisterNativeFunc();

	// The super and within classes may be made here, after ReturnClass is set.
	UClass* SuperClass = InSuperClassFn();
	// UObject's accessor names UObject as its super class. Storing that would make the super chain
	// a loop, and walks such as IsChildOf would not end.
	ReturnClass->SetSuperStruct(SuperClass != ReturnClass ? SuperClass : nullptr);
	ReturnClass->ClassWithin = InWithinClassFn();
	ReturnClass->Register(PackageName, Name);
}

// Properties

UProperty::UProperty(ECppProperty, int32 InOffset, uint64 InFlags)
{
	Offset_Internal = InOffset;
	PropertyFlags = EPropertyFlags(InFlags);
	// The base constructor has already set the outer, so the property can add itself to its class.
	// Properties therefore appear in the order in which they are made.
	UStruct* Owner = Cast<UStruct>(GetOuter());
	checkf(Owner != nullptr, TEXT("Property %s is made outside a class"), *GetName());
	Owner->AddCppProperty(this);
}

UStrProperty::UStrProperty(ECppProperty, int32 InOffset, uint64 InFlags) : UProperty(EC_CppProperty, InOffset, InFlags)
{
	ElementSize = int32(sizeof(FString));
}
