// UObjectBase: what every engine object is at the lowest level (flags, its slot in the object
// array, class, name, outer), and the deferred registration of the classes compiled into the
// program.
//
// Objects are made only by the object system (NewObject, the class default objects, the
// allocation operators of DECLARE_CLASS): the base constructor takes its identity from the
// allocation the system made just before, and stops the program when there is none.
//
// Deferred registration: during static initialisation, IMPLEMENT_CLASS leaves a record in the list
// of classes to register and the generated FCompiledInDefer one in the list of classes to
// construct. ProcessNewlyLoadedUObjects, which the engine runs at start-up before any content
// loads, works through both lists in order: it makes each class (its static-class accessor),
// registers it in its "/Script/<Module>" package, runs the construct functions, and then makes the
// class default objects: those of "/Script/CoreUObject" first, then those of "/Script/Engine",
// then all others, each group in list order. Everything runs on the game thread.
#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;

class COREUOBJECT_API UObjectBase
{
	friend class UObjectBaseUtility;
	friend struct FUObjectArray;
	friend struct FObjectSystemInternals;
	friend COREUOBJECT_API void UObjectForceRegistration(UObjectBase* Object);

protected:
	// Takes class, outer, name and flags from the object system's pending allocation.
	UObjectBase();

public:
	virtual ~UObjectBase();
	UObjectBase(const UObjectBase&) = delete;
	UObjectBase& operator=(const UObjectBase&) = delete;

	// The object's index in the object array: unique among live objects, reused once freed.
	uint32 GetUniqueID() const { return (uint32)InternalIndex; }
	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }

	// True for a live object: this and its class are set and its slot in the object array holds
	// it. Pending kill is not tested.
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool bRecursive = true) const;

	// Enters a class made by its static-class accessor in the list of objects to register.
	void Register(const TCHAR* PackageName, const TCHAR* Name);

protected:
	EObjectFlags GetFlagsInternal() const { return ObjectFlags; }
	void SetFlagsTo(EObjectFlags NewFlags) { ObjectFlags = NewFlags; }

private:
	// Gives a class made before the class system its class and package.
	void DeferredRegister(UClass* UClassStaticClass, const TCHAR* PackageName, const TCHAR* Name);

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;
};

// Completes the deferred registration of one object now, if it is still pending.
COREUOBJECT_API void UObjectForceRegistration(UObjectBase* Object);

// Registers every class compiled in since the last call and makes the missing class default
// objects. The engine runs it at start-up.
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

// True once the object system runs: from the first class registration until the exit purge.
COREUOBJECT_API bool UObjectInitialized();

// A record of a class to register, left by IMPLEMENT_CLASS during static initialisation.
struct COREUOBJECT_API FFieldCompiledInInfo
{
	FFieldCompiledInInfo(SIZE_T InClassSize, uint32 InCrc) : Size(InClassSize), Crc(InCrc) {}
	virtual ~FFieldCompiledInInfo() = default;

	virtual UClass* Register() const = 0;
	virtual const TCHAR* ClassPackage() const = 0;

	SIZE_T Size;
	uint32 Crc;
};

COREUOBJECT_API void UClassCompiledInDefer(FFieldCompiledInInfo* Class, const TCHAR* Name, SIZE_T ClassSize,
										   uint32 Crc);

template <typename TClass> struct TClassCompiledInDefer : public FFieldCompiledInInfo
{
	TClassCompiledInDefer(const TCHAR* InName, SIZE_T InClassSize, uint32 InCrc)
		: FFieldCompiledInInfo(InClassSize, InCrc)
	{
		UClassCompiledInDefer(this, InName, InClassSize, InCrc);
	}
	UClass* Register() const override { return TClass::StaticClass(); }
	const TCHAR* ClassPackage() const override { return TClass::StaticPackage(); }
};

// A record of a class to construct, left by the generated code during static initialisation.
COREUOBJECT_API void UObjectCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* Name,
											const TCHAR* PackageName, bool bDynamic, const TCHAR* DynamicPathName);

template <typename KeyType, typename ValueType> class TMap;

struct FCompiledInDefer
{
	FCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* PackageName, const TCHAR* Name,
					 bool bDynamic, const TCHAR* DynamicPackageName = nullptr, const TCHAR* DynamicPathName = nullptr,
					 void (*InInitSearchableValues)(TMap<FName, FName>&) = nullptr)
	{
		(void)DynamicPackageName;
		(void)InInitSearchableValues;
		UObjectCompiledInDefer(InRegister, InStaticClass, Name, PackageName, bDynamic, DynamicPathName);
	}
};
