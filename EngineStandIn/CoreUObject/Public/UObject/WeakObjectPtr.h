// FWeakObjectPtr: a reference to an object by slot index and serial number. It keeps nothing
// alive. It stops being valid at once when its object is flagged for destruction (unless
// bEvenIfPendingKill) or unreachable, and for good when the object is destroyed; it never names a
// later object that reuses the slot. Game thread only.
#pragma once

#include "CoreTypes.h"
#include "UObject/UObjectArray.h"

class UObject;

struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { (*this) = Object; }
	FWeakObjectPtr(const FWeakObjectPtr&) = default;
	FWeakObjectPtr& operator=(const FWeakObjectPtr&) = default;
	FWeakObjectPtr& operator=(const UObject* Object);

	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}

	UObject* Get(bool bEvenIfPendingKill = false) const;
	// True when Get would return an object. bThreadsafeTest tests only that the object exists.
	bool IsValid(bool bEvenIfPendingKill = false, bool bThreadsafeTest = false) const
	{
		const FUObjectItem* Item = Internal_GetObjectItem();
		return Item != nullptr && (bThreadsafeTest || FUObjectArray::IsValid(Item, bEvenIfPendingKill));
	}
	// True when it named an object that is gone (or, with bIncludingIfPendingKill, flagged).
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const;
	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}

	// Equal when both name the same object, or when neither is valid (as the engine compares them).
	bool operator==(const FWeakObjectPtr& Other) const
	{
		return HasSameIndexAndSerialNumber(Other) || (!IsValid() && !Other.IsValid());
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	uint32 GetTypeHash() const { return uint32(ObjectIndex) ^ uint32(ObjectSerialNumber); }

private:
	FUObjectItem* Internal_GetObjectItem() const
	{
		if (ObjectSerialNumber == 0 || ObjectIndex < 0)
		{
			return nullptr;
		}
		FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
		return Item == nullptr || Item->Object == nullptr || Item->SerialNumber != ObjectSerialNumber ? nullptr : Item;
	}

	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& WeakObjectPtr)
{
	return WeakObjectPtr.GetTypeHash();
}
