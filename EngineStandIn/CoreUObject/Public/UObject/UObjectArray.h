// The object array: one slot per live object. An object's index is its unique ID; a freed slot is
// reused by a later object (the most recently freed first). Each slot has a serial number, given on
// the first weak reference to its object and reset when the slot is freed, so that a weak reference
// never names a later object in the same slot. Game thread only.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

class UObjectBase;

struct FUObjectItem
{
	UObjectBase* Object = nullptr;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;
	int32 SerialNumber = 0;

	bool HasAnyFlags(EInternalObjectFlags InFlags) const { return (Flags & InFlags) != EInternalObjectFlags::None; }
	void SetFlags(EInternalObjectFlags InFlags) { Flags |= InFlags; }
	void ClearFlags(EInternalObjectFlags InFlags) { Flags &= ~InFlags; }
	bool IsPendingKill() const { return HasAnyFlags(EInternalObjectFlags::PendingKill); }
	bool IsUnreachable() const { return HasAnyFlags(EInternalObjectFlags::Unreachable); }
	bool IsRootSet() const { return HasAnyFlags(EInternalObjectFlags::RootSet); }
};

struct COREUOBJECT_API FUObjectArray
{
	// The slot at Index, or null when Index names no slot. A freed slot holds no object. Every weak
	// reference resolves through here, so it is inline: a shift and a mask, as in the engine's
	// chunked array.
	FUObjectItem* IndexToObject(int32 Index)
	{
		return Index >= 0 && Index < NumElements ? &Chunks[Index >> ChunkShift][Index & (ChunkSlots - 1)] : nullptr;
	}
	FUObjectItem* ObjectToObjectItem(const UObjectBase* Object);
	int32 ObjectToIndex(const UObjectBase* Object) const;
	// Slots in use or freed; live objects have indices below this.
	int32 GetObjectArrayNum() const;
	int32 GetObjectArrayNumMinusAvailable() const;

	// The slot's serial number, made now if it has none.
	int32 AllocateSerialNumber(int32 Index);
	int32 GetSerialNumber(int32 Index);

	// Not unreachable and, unless bEvenIfPendingKill, not pending kill.
	static bool IsValid(const FUObjectItem* ObjectItem, bool bEvenIfPendingKill)
	{
		if (ObjectItem == nullptr || ObjectItem->Object == nullptr)
		{
			return false;
		}
		return bEvenIfPendingKill ? !ObjectItem->IsUnreachable()
								  : !(ObjectItem->IsUnreachable() || ObjectItem->IsPendingKill());
	}
	static bool IsStale(const FUObjectItem* ObjectItem, bool bIncludingIfPendingKill)
	{
		if (ObjectItem == nullptr || ObjectItem->Object == nullptr)
		{
			return true;
		}
		return bIncludingIfPendingKill ? (ObjectItem->IsUnreachable() || ObjectItem->IsPendingKill())
									   : ObjectItem->IsUnreachable();
	}

	void AllocateUObjectIndex(UObjectBase* Object);
	void FreeUObjectIndex(UObjectBase* Object);

private:
	static constexpr int32 ChunkShift = 13;
	static constexpr int32 ChunkSlots = 1 << ChunkShift;

	// Slots in chunks of ChunkSlots, which never move or go; the table of chunks grows. Plain
	// pointers and counts only, constant-initialised and trivially destroyed, so that the array is
	// there before any static constructor and after every static destructor.
	FUObjectItem** Chunks = nullptr;
	int32 NumChunks = 0;
	int32 MaxChunks = 0;
	int32 NumElements = 0;

	struct FStorage;
	FStorage& Storage() const;
};

// The process's object array; never destroyed, so that objects alive at exit stay reachable.
extern COREUOBJECT_API FUObjectArray GUObjectArrayInstance;
inline FUObjectArray& GetUObjectArray()
{
	return GUObjectArrayInstance;
}
#define GUObjectArray (GetUObjectArray())
