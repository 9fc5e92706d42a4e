// What every bound delegate can say about its binding. Only plain bindings exist here: a method of
// a plain object (raw), a free or static function, and a functor; bindings to engine objects and
// shared pointers are not part of the stand-in.
#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"

class UObject;

namespace EDelegateInstanceType
{
	enum Type
	{
		SharedPointerMethod,
		ThreadSafeSharedPointerMethod,
		RawMethod,
		UFunction,
		UObjectMethod,
		Raw,
		Functor,
	};
}

// Names one binding; a new handle is made for every bind, copies keep it.
class CORE_API FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType);

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }

private:
	uint64 ID = 0;
};

class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() = default;

	virtual EDelegateInstanceType::Type GetType() const = 0;
	// The bound function's reflected name; NAME_None for every binding the stand-in has.
	virtual FName GetFunctionName() const = 0;
	// The object the binding calls into, or null for functions and functors.
	virtual const void* GetObjectForTimerManager() const = 0;
	// The engine object bound, if any: never one here.
	virtual UObject* GetUObject() const = 0;
	virtual bool HasSameObject(const void* UserObject) const = 0;
	// Whether running the binding is safe (its object still alive): always, for plain bindings.
	virtual bool IsSafeToExecute() const = 0;
	virtual FDelegateHandle GetHandle() const = 0;
};
