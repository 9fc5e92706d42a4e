// TSet and TMap. Lookups are linear: the stand-in's sets are small.
//
// A set keeps its elements in slots as the engine's does (its sparse array): an element added takes
// the most recently freed slot, else a new one at the end, and a set is walked in slot order. So
// after a removal and an addition the new element is yielded where the removed one stood. Empty and
// Reset drop the slots. The map keeps its pairs in insertion order.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <utility>

template <typename InElementType> class TSet
{
public:
	using ElementType = InElementType;

	TSet() = default;
	TSet(std::initializer_list<InElementType> InitList)
	{
		for (const InElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	// Adds the element unless an equal one is there already.
	void Add(const InElementType& Element)
	{
		if (Contains(Element))
		{
			return;
		}
		if (FreeSlots.Num() > 0)
		{
			Slots[FreeSlots.Pop()] = FSlot{Element, true};
		}
		else
		{
			Slots.Add(FSlot{Element, true});
		}
		++NumElements;
	}
	int32 Remove(const InElementType& Element)
	{
		const int32 Index = FindSlot(Element);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Slots[Index] = FSlot{InElementType(), false};
		FreeSlots.Push(Index);
		--NumElements;
		return 1;
	}
	bool Contains(const InElementType& Element) const { return FindSlot(Element) != INDEX_NONE; }
	const InElementType* Find(const InElementType& Element) const
	{
		const int32 Index = FindSlot(Element);
		return Index == INDEX_NONE ? nullptr : &Slots[Index].Value;
	}
	int32 Num() const { return NumElements; }
	void Empty()
	{
		Slots.Empty();
		FreeSlots.Empty();
		NumElements = 0;
	}
	void Reset()
	{
		Slots.Reset();
		FreeSlots.Reset();
		NumElements = 0;
	}
	// The elements in slot order.
	TArray<InElementType> Array() const
	{
		TArray<InElementType> Result;
		for (const InElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Walks the used slots in order.
	template <typename SlotArrayType, typename ValueType> class TSlotIterator
	{
	public:
		TSlotIterator(SlotArrayType& InSlots, int32 InIndex) : SlotArray(&InSlots), Index(InIndex) { SkipFree(); }
		ValueType& operator*() const { return (*SlotArray)[Index].Value; }
		TSlotIterator& operator++()
		{
			++Index;
			SkipFree();
			return *this;
		}
		bool operator!=(const TSlotIterator& Other) const { return Index != Other.Index; }

	private:
		void SkipFree()
		{
			while (Index < SlotArray->Num() && !(*SlotArray)[Index].bUsed)
			{
				++Index;
			}
		}

		SlotArrayType* SlotArray;
		int32 Index;
	};
	// A freed slot holds a default element until it is reused (the engine's set keeps such holes in
	// its sparse array too); the stand-in's sets hold pointers and names, which have one.
	struct FSlot
	{
		InElementType Value;
		bool bUsed;
	};
	using FSlotArray = TArray<FSlot>;
	using FIterator = TSlotIterator<FSlotArray, InElementType>;
	using FConstIterator = TSlotIterator<const FSlotArray, const InElementType>;

	FIterator begin() { return FIterator(Slots, 0); }
	FIterator end() { return FIterator(Slots, Slots.Num()); }
	FConstIterator begin() const { return FConstIterator(Slots, 0); }
	FConstIterator end() const { return FConstIterator(Slots, Slots.Num()); }

private:
	int32 FindSlot(const InElementType& Element) const
	{
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index].bUsed && Slots[Index].Value == Element)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	FSlotArray Slots;
	// Freed slots; the last one freed is reused first.
	TArray<int32> FreeSlots;
	int32 NumElements = 0;
};

template <typename KeyType, typename ValueType> struct TPair
{
	KeyType Key;
	ValueType Value;
	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

template <typename KeyType, typename ValueType> class TMap
{
public:
	using ElementType = TPair<KeyType, ValueType>;

	ValueType& Add(const KeyType& Key, const ValueType& Value)
	{
		if (ValueType* Existing = Find(Key))
		{
			*Existing = Value;
			return *Existing;
		}
		Pairs.Add(ElementType{Key, Value});
		return Pairs.Last().Value;
	}
	ValueType& Add(const KeyType& Key) { return Add(Key, ValueType()); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Add(Key, ValueType());
	}
	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Pairs.FindByPredicate([&](const ElementType& P) { return P.Key == Key; });
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Pair = Pairs.FindByPredicate([&](const ElementType& P) { return P.Key == Key; });
		return Pair ? &Pair->Value : nullptr;
	}
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		check(Value);
		return *Value;
	}
	bool Contains(const KeyType& Key) const { return Find(Key) != nullptr; }
	int32 Remove(const KeyType& Key)
	{
		return Pairs.RemoveAll([&](const ElementType& P) { return P.Key == Key; });
	}
	int32 Num() const { return Pairs.Num(); }
	void Empty() { Pairs.Empty(); }
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		check(Value);
		return *Value;
	}

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	TArray<ElementType> Pairs;
};
