/*
 * Keeps the table of live objects, in which an object's index leads to a slot holding its pointer,
 * its internal flags and a serial number. Slots live in chunks that never move, so a slot's
 * address stays good while the table grows, and freed slots are reused. Weak pointers store an
 * index and a serial number instead of an address, and compare both with the slot when they are
 * read. The base constructor of an object takes a slot and the base destructor gives it back.
 */
#include "UObject/UObjectArray.h"

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>
#include <vector>

// What only the slow paths use: the free slots and the serial numbers.
struct FUObjectArray::FStorage
{
	std::vector<int32> FreeIndices;
	int32 NextSerialNumber = 1000;
};

FUObjectArray::FStorage& FUObjectArray::Storage() const
{
	// Made on first use and never deleted, so it is there for static initialisers as well as for
	// objects destroyed late at exit.
	static FStorage* Instance = new FStorage();
	return *Instance;
}

FUObjectArray GUObjectArrayInstance;

FUObjectItem* FUObjectArray::ObjectToObjectItem(const UObjectBase* Object)
{
	if (Object == nullptr)
	{
		return nullptr;
	}
	FUObjectItem* Item = IndexToObject(int32(Object->GetUniqueID()));
	// The index is read from the object itself, so the slot must also point back at it. An object
	// that has left its slot, or whose slot was reused, gives null.
	return Item && Item->Object == Object ? Item : nullptr;
}

int32 FUObjectArray::ObjectToIndex(const UObjectBase* Object) const
{
	return int32(Object->GetUniqueID());
}

int32 FUObjectArray::GetObjectArrayNum() const
{
	return NumElements;
}

int32 FUObjectArray::GetObjectArrayNumMinusAvailable() const
{
	// Counts occupied slots: with 10 slots ever used and 3 of them free, the result is 7.
	return NumElements - int32(Storage().FreeIndices.size());
}

int32 FUObjectArray::AllocateSerialNumber(int32 Index)
{
	FUObjectItem* Item = IndexToObject(Index);
	checkf(Item != nullptr && Item->Object != nullptr, TEXT("No object in slot %d"), Index);
	// A number is given only when first asked for, and then stays until the slot is freed. The
	// first one is 1001, so 0 can mean that no weak pointer was ever made to this object.
	if (Item->SerialNumber == 0)
	{
		Item->SerialNumber = ++Storage().NextSerialNumber;
	}
	return Item->SerialNumber;
}

int32 FUObjectArray::GetSerialNumber(int32 Index)
{
	FUObjectItem* Item = IndexToObject(Index);
	return Item ? Item->SerialNumber : 0;
}

void FUObjectArray::AllocateUObjectIndex(UObjectBase* Object)
{
	FStorage& S = Storage();
	int32 Index;
	if (!S.FreeIndices.empty())
	{
		// The slot freed last is reused first.
		Index = S.FreeIndices.back();
		S.FreeIndices.pop_back();
	}
	else
	{
		// True when the existing chunks are full, including the empty start at 0. The mask works
		// only while ChunkSlots is a power of two.
		if ((NumElements & (ChunkSlots - 1)) == 0)
		{
			if (NumChunks == MaxChunks)
			{
				// The old table is kept: nothing frees what the array holds.
				MaxChunks = MaxChunks ? MaxChunks * 2 : 16;
				FUObjectItem** const Grown = new FUObjectItem*[size_t(MaxChunks)];
				std::copy(Chunks, Chunks + NumChunks, Grown);
				Chunks = Grown;
			}
			Chunks[NumChunks++] = new FUObjectItem[ChunkSlots];
		}
		Index = NumElements++;
	}
	FUObjectItem& Item = *IndexToObject(Index);
	Item.Object = Object;
	Item.Flags = EInternalObjectFlags::None;
	// A reused slot starts without a serial number, so weak pointers to its former object no
	// longer match.
	Item.SerialNumber = 0;
	Object->InternalIndex = Index;
}

void FUObjectArray::FreeUObjectIndex(UObjectBase* Object)
{
	const int32 Index = Object->InternalIndex;
	FUObjectItem* Item = IndexToObject(Index);
	checkf(Item != nullptr && Item->Object == Object, TEXT("Freeing slot %d of an object that is not in it"), Index);
	*Item = FUObjectItem();
	Storage().FreeIndices.push_back(Index);
	Object->InternalIndex = INDEX_NONE;
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	// Null and objects without a slot of their own both reset the pointer, so it never holds an
	// index that was not checked.
	if (Object != nullptr && GUObjectArray.ObjectToObjectItem(Object) != nullptr)
	{
		ObjectIndex = GUObjectArray.ObjectToIndex(Object);
		ObjectSerialNumber = GUObjectArray.AllocateSerialNumber(ObjectIndex);
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	FUObjectItem* Item = Internal_GetObjectItem();
	return FUObjectArray::IsValid(Item, bEvenIfPendingKill) ? static_cast<UObject*>(Item->Object) : nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	// Serial number 0 is never handed out, so a pointer with it names no object: it is null, not
	// stale.
	if (ObjectSerialNumber == 0)
	{
		return false;
	}
	FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	if (Item == nullptr || Item->Object == nullptr || Item->SerialNumber != ObjectSerialNumber)
	{
		return true;
	}
	// The thread-safe test stops at the slot and serial comparison and does not look at the
	// object's flags.
	return !bThreadsafeTest && FUObjectArray::IsStale(Item, bIncludingIfPendingKill);
}
