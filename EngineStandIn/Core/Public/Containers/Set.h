// TSet and TMap, kept in insertion order as the engine's are while nothing is removed. Lookups are
// linear: the stand-in's sets are small.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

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
		if (!Contains(Element))
		{
			Elements.Add(Element);
		}
	}
	int32 Remove(const InElementType& Element) { return Elements.Remove(Element); }
	bool Contains(const InElementType& Element) const { return Elements.Contains(Element); }
	const InElementType* Find(const InElementType& Element) const
	{
		return Elements.FindByPredicate([&](const InElementType& E) { return E == Element; });
	}
	int32 Num() const { return Elements.Num(); }
	void Empty() { Elements.Empty(); }
	void Reset() { Elements.Reset(); }
	TArray<InElementType> Array() const { return Elements; }

	auto begin() { return Elements.begin(); }
	auto end() { return Elements.end(); }
	auto begin() const { return Elements.begin(); }
	auto end() const { return Elements.end(); }

private:
	TArray<InElementType> Elements;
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
