// UObject: the base of every engine object.
//
// Lifetime: an object lives in the object array from NewObject until the garbage collection that
// finds it garbage (see UObjectGlobals.h), or until the engine's exit purge. Destruction runs in
// three steps: BeginDestroy, FinishDestroy, then the C++ destructor, after which the slot is free
// and its serial number reset. Overrides of BeginDestroy and FinishDestroy must call the base,
// which the object system checks. Objects belong to the game thread.
#pragma once

#include "CoreTypes.h"
#include "UObject/UObjectBaseUtility.h"
#include "UObject/UObjectGlobals.h"

class UWorld;

class COREUOBJECT_API UObject : public UObjectBaseUtility
{
private:
	static void StaticRegisterNativesUObject() {}
	friend COREUOBJECT_API UClass* Z_Construct_UClass_UObject();

public:
	DECLARE_CLASS(UObject, UObject, COMPILED_IN_FLAGS(CLASS_Abstract), CASTCLASS_None, TEXT("/Script/CoreUObject"),
				  COREUOBJECT_API)
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UObject)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UObject)

	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	// The hot-reload constructor: never called by the stand-in.
	explicit UObject(FVTableHelper& Helper);
	~UObject() override;

	// Runs right after the constructor, before NewObject returns; overrides must call the base.
	virtual void PostInitProperties();
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	// The world this object belongs to, from its outer chain; null for objects in no world.
	virtual UWorld* GetWorld() const;

	// BeginDestroy once; false if it had begun already.
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();

	// Makes a default subobject of this object; only inside this object's constructor.
	template <class TReturnType> TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(
			CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, false, bTransient));
	}
	UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
									bool bIsRequired, bool bAbstract, bool bIsTransient);

	static void AddReferencedObjects(UObject*, FReferenceCollector&) {}
};

COREUOBJECT_API UClass* Z_Construct_UClass_UObject();
COREUOBJECT_API UClass* Z_Construct_UClass_UObject_NoRegister();

// Non-null and not flagged for destruction.
inline bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->IsPendingKill();
}

// The class types, which need UObject complete.
#include "UObject/Class.h"
