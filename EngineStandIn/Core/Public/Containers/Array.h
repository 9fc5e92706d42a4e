// TArray: the engine's dynamic array, with its checks: a bad index, changing an array during a
// ranged-for over it, and passing one of an array's own elements to Add or Remove stop the program.
// The allocation policy only sets the room an empty array reports (Max); see
// ContainerAllocationPolicies.h.
#pragma once

#include "CoreTypes.h"
#include "Containers/ContainerAllocationPolicies.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Elements live in a std::vector, so growth may move them: a pointer or reference from GetData,
// operator[] or FindByPredicate must not be kept across an addition. Sizes and indexes are int32,
// and the index searches report a miss as INDEX_NONE.
template <typename InElementType, typename InAllocator = FDefaultAllocator> class TArray
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArray() = default;
	TArray(std::initializer_list<InElementType> InitList) : Data(InitList) {}
	TArray(const InElementType* Ptr, int32 Count) : Data(Ptr, Ptr + Count) {}
	TArray(const TArray&) = default;
	TArray(TArray&& Other) noexcept : Data(std::move(Other.Data)) { Other.Data.clear(); }
	// A copy of an array of another allocation policy.
	template <typename OtherAllocator>
	explicit TArray(const TArray<InElementType, OtherAllocator>& Other) : Data(Other.Data)
	{
	}
	TArray& operator=(const TArray&) = default;
	TArray& operator=(TArray&& Other) noexcept
	{
		// Moving an array onto itself keeps it, as the engine's does.
		if (this != &Other)
		{
			Data = std::move(Other.Data);
			// The standard leaves a vector that was moved from by assignment in an unspecified
			// state; clearing it ensures that the source reports zero elements.
			Other.Data.clear();
		}
		return *this;
	}

	int32 Num() const { return int32(Data.size()); }
	// An empty array with TInlineAllocator<8> reports 8 here although its vector has allocated
	// nothing.
	int32 Max() const { return std::max(int32(Data.capacity()), int32(InAllocator::NumInlineElements)); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	InElementType* GetData() { return Data.data(); }
	const InElementType* GetData() const { return Data.data(); }

	InElementType& operator[](int32 Index)
	{
		CheckIndex(Index);
		return Data[Index];
	}
	const InElementType& operator[](int32 Index) const
	{
		CheckIndex(Index);
		return Data[Index];
	}
	// Counts back from the end: in an array of five, Last(1) is index 3. On an empty array the
	// index is -1, which the check in operator[] stops.
	InElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[Num() - IndexFromTheEnd - 1]; }
	const InElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[Num() - IndexFromTheEnd - 1]; }
	InElementType& Top() { return Last(); }

	int32 Add(const InElementType& Item)
	{
		CheckAddress(&Item);
		Data.push_back(Item);
		return Num() - 1;
	}
	int32 Add(InElementType&& Item)
	{
		CheckAddress(&Item);
		Data.push_back(std::move(Item));
		return Num() - 1;
	}
	template <typename... ArgsType> int32 Emplace(ArgsType&&... Args)
	{
		Data.emplace_back(std::forward<ArgsType>(Args)...);
		return Num() - 1;
	}
	int32 AddUnique(const InElementType& Item)
	{
		// The first equal element's index is returned and nothing is added; the search is linear
		// and uses the element's ==.
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	int32 AddDefaulted(int32 Count = 1)
	{
		// Taken before growing, so it is the index of the first new element: with three elements,
		// AddDefaulted(2) returns 3 and leaves five.
		const int32 Index = Num();
		Data.resize(Data.size() + Count);
		return Index;
	}
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = Num();
		// New elements are copies of a value-initialized one, not raw zero bytes: numbers and
		// pointers become zero, while a class with its own default constructor gets what that
		// constructor sets.
		Data.resize(Data.size() + Count, InElementType());
		return Index;
	}
	void Append(const TArray& Source)
	{
		// The vector's range insert does not allow a range taken from the vector itself.
		check(&Source != this);
		Data.insert(Data.end(), Source.Data.begin(), Source.Data.end());
	}
	// Ptr must not point into this array, for the same reason as above. FString copies its
	// characters to a separate buffer before calling this.
	void Append(const InElementType* Ptr, int32 Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }
	int32 Insert(const InElementType& Item, int32 Index)
	{
		// Index may equal Num(), which appends.
		check(Index >= 0 && Index <= Num());
		CheckAddress(&Item);
		Data.insert(Data.begin() + Index, Item);
		return Index;
	}
	InElementType Pop(bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		check(Num() > 0);
		// Moved out before pop_back destroys the slot, so the caller owns the value.
		InElementType Result = std::move(Data.back());
		Data.pop_back();
		return Result;
	}
	void Push(const InElementType& Item) { Add(Item); }

	// Removes every element equal to Item, keeping the order of the rest; returns the count.
	int32 Remove(const InElementType& Item)
	{
		// RemoveAll moves elements while it is still comparing with Item, so an Item inside the
		// array could change halfway through the walk.
		CheckAddress(&Item);
		return RemoveAll([&Item](const InElementType& Element) { return Element == Item; });
	}
	int32 RemoveSingle(const InElementType& Item)
	{
		CheckAddress(&Item);
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	// As the engine's: one walk from the front over runs of kept and of matching elements, testing
	// each element once; a matching run is destroyed, front to back, as soon as it ends, a kept run
	// moves down over the gap. The storage is not shrunk.
	template <typename PredicateType> int32 RemoveAll(const PredicateType& Predicate)
	{
		const int32 OriginalNum = Num();
		if (OriginalNum == 0)
		{
			return 0;
		}
		// Example: removing 2 from {1, 2, 2, 3}. The run {1} stays and WriteIndex becomes 1; the
		// run {2, 2} is destroyed; the run {3} moves from slot 3 to slot 1 and WriteIndex becomes
		// 2. The erase then drops slots 2 and 3, and the result is 4 - 2 = 2.
		int32 WriteIndex = 0;
		int32 ReadIndex = 0;
		// Says which kind of run starts at ReadIndex. A run ends exactly where the predicate's
		// answer changes, so kinds alternate and a flip after each run is enough, with no second
		// call for the same element.
		bool bNotMatch = !Predicate(Data[ReadIndex]);
		do
		{
			const int32 RunStartIndex = ReadIndex++;
			while (ReadIndex < OriginalNum && bNotMatch == !Predicate(Data[ReadIndex]))
			{
				++ReadIndex;
			}
			if (bNotMatch)
			{
				// Until something has been removed, a kept run is already in place, and moving
				// elements onto themselves could empty them.
				if (WriteIndex != RunStartIndex)
				{
					std::move(Data.begin() + RunStartIndex, Data.begin() + ReadIndex, Data.begin() + WriteIndex);
				}
				WriteIndex += ReadIndex - RunStartIndex;
			}
			else
			{
				for (int32 Index = RunStartIndex; Index < ReadIndex; ++Index)
				{
					// The element's value is destroyed here; the slot keeps a moved-from husk.
					(void)InElementType(std::move(Data[Index]));
				}
			}
			bNotMatch = !bNotMatch;
		} while (ReadIndex < OriginalNum);
		Data.erase(Data.begin() + WriteIndex, Data.end());
		return OriginalNum - WriteIndex;
	}
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		// A Count of zero is allowed, even with Index at Num(), and removes nothing.
		check(Count >= 0 && Index >= 0 && Index + Count <= Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
	}
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		// Asks the vector to give its storage back before reserving the slack, whereas Reset keeps
		// the storage for reuse.
		Data.shrink_to_fit();
		Data.reserve(Slack);
	}
	void Reset(int32 NewSize = 0)
	{
		Data.clear();
		Data.reserve(NewSize);
	}
	void Reserve(int32 Number) { Data.reserve(Number); }
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		check(NewNum >= 0);
		// Shrinking drops elements from the end; growing adds value-initialized ones, so new
		// numbers are zero.
		Data.resize(NewNum);
	}

	int32 Find(const InElementType& Item) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const InElementType& Item, int32& OutIndex) const
	{
		// OutIndex is written on failure too, and is then INDEX_NONE.
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	int32 FindLast(const InElementType& Item) const
	{
		for (int32 Index = Num() - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType> int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			// The element is the left operand, so Key can be another type as long as the element
			// can be compared with it.
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType> int32 IndexOfByPredicate(PredicateType Pred) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType> InElementType* FindByPredicate(PredicateType Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[Index];
	}
	template <typename PredicateType> const InElementType* FindByPredicate(PredicateType Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[Index];
	}
	template <typename PredicateType> TArray FilterByPredicate(PredicateType Pred) const
	{
		TArray Result;
		for (const InElementType& Element : Data)
		{
			if (Pred(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	bool Contains(const InElementType& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename PredicateType> bool ContainsByPredicate(PredicateType Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}

	// Equal elements may change their relative order; use StableSort where that order matters. A
	// predicate for either must be a strict ordering that returns false for equal elements.
	void Sort() { std::sort(Data.begin(), Data.end()); }
	template <typename PredicateType> void Sort(PredicateType Pred) { std::sort(Data.begin(), Data.end(), Pred); }
	void StableSort() { std::stable_sort(Data.begin(), Data.end()); }
	template <typename PredicateType> void StableSort(PredicateType Pred)
	{
		std::stable_sort(Data.begin(), Data.end(), Pred);
	}

	friend bool operator==(const TArray& A, const TArray& B) { return A.Data == B.Data; }
	friend bool operator!=(const TArray& A, const TArray& B) { return !(A == B); }

	// Ranged-for iterators that check, as the engine's do, that the array keeps its size.
	template <typename ArrayType, typename ValueType> class TCheckedIterator
	{
	public:
		TCheckedIterator(ArrayType& InArray, int32 InIndex) : Array(&InArray), Index(InIndex), InitialNum(InArray.Num())
		{
		}
		ValueType& operator*() const { return Array->Data[Index]; }
		TCheckedIterator& operator++()
		{
			++Index;
			return *this;
		}
		bool operator!=(const TCheckedIterator& Other) const
		{
			// The loop tests this before reading each element and once more after the last, so a
			// size change in the loop body is caught at the next step. Only the size is compared.
			checkf(Array->Num() == InitialNum, TEXT("Array has changed during ranged-for iteration!"));
			return Index != Other.Index;
		}

	private:
		ArrayType* Array;
		int32 Index;
		int32 InitialNum;
	};
	using RangedForIteratorType = TCheckedIterator<TArray, InElementType>;
	using RangedForConstIteratorType = TCheckedIterator<const TArray, const InElementType>;

	RangedForIteratorType begin() { return RangedForIteratorType(*this, 0); }
	RangedForIteratorType end() { return RangedForIteratorType(*this, Num()); }
	RangedForConstIteratorType begin() const { return RangedForConstIteratorType(*this, 0); }
	RangedForConstIteratorType end() const { return RangedForConstIteratorType(*this, Num()); }

private:
	// Each allocator makes a different class, and the converting constructor reads the other one's
	// private Data.
	template <typename, typename> friend class TArray;

	void CheckIndex(int32 Index) const
	{
		checkf(IsValidIndex(Index), TEXT("Array index out of bounds: %d from an array of size %d"), Index, Num());
	}
	// The engine refuses an element of the array itself, whose storage the change may move.
	void CheckAddress(const InElementType* Address) const
	{
		// An empty array has no elements to alias, and its data pointer may be null, so that case
		// is settled first.
		checkf(Data.empty() || Address < Data.data() || Address >= Data.data() + Data.size(),
			   TEXT("Attempting to use a container element which already comes from the container being modified"));
	}

	std::vector<InElementType> Data;
};
