// One list of subscription records (KestovanSubscriptions.h), in insertion order, with an index from
// identifier to the records that hold it, in list order, so that the controller's updates find
// their record without walking the list.
//
// The index says what a walk of the list would: an append adds to it; any other change (a removal,
// emptying) marks it stale, and the next lookup makes it anew from the list. A record's Id is set
// when it is made and not changed while it is listed. Elements are reached read-only, so nothing
// changes the list past the index.
//
// Threads: the game thread only, as the records.
#pragma once

#include "CoreMinimal.h"

#include <cstring>
#include <string>
#include <vector>

namespace KestovanPlugin
{
	template <typename PtrType> class TSubscriptionList
	{
	public:
		typedef PtrType ElementType;

		int32 Num() const { return Elements.Num(); }
		const PtrType& operator[](int32 Index) const { return Elements[Index]; }
		const PtrType& Last() const { return Elements.Last(); }
		const PtrType* begin() const { return Elements.Num() ? &Elements[0] : nullptr; }
		const PtrType* end() const { return begin() + Elements.Num(); }
		template <typename PredicateType> int32 IndexOfByPredicate(PredicateType Predicate) const
		{
			return Elements.IndexOfByPredicate(Predicate);
		}

		int32 Add(const PtrType& Element)
		{
			const int32 Index = Elements.Add(Element);
			if (!bStale && Element.IsValid())
			{
				Insert(Index);
			}
			return Index;
		}
		// Takes out every element that is Element, as TArray::Remove; the number taken out.
		int32 Remove(const PtrType& Element)
		{
			bStale = true;
			return Elements.Remove(Element);
		}
		void RemoveAt(int32 Index)
		{
			bStale = true;
			Elements.RemoveAt(Index);
		}
		void Empty()
		{
			bStale = true;
			Elements.Empty();
		}

		// The first record whose Id is the Length bytes at Id and whose actor is valid, or an empty
		// pointer: the same record as a walk from the front that tests both.
		PtrType FindById(const char* Id, size_t Length) const
		{
			if (bStale)
			{
				Rebuild();
			}
			const uint64 Hash = HashOf(Id, Length);
			for (size_t Slot = size_t(Hash) & Mask();; Slot = (Slot + 1) & Mask())
			{
				const FKey& Key = Keys[Slot];
				if (Key.First < 0)
				{
					return PtrType();
				}
				if (Key.Hash == Hash && Key.Id.size() == Length && std::memcmp(Key.Id.data(), Id, Length) == 0)
				{
					for (int32 Index = Key.First; Index >= 0; Index = NextWithSameId[size_t(Index)])
					{
						if (Elements[Index]->Actor.IsValid())
						{
							return Elements[Index];
						}
					}
					return PtrType();
				}
			}
		}

	private:
		// One identifier: its first and last element, their chain in NextWithSameId.
		struct FKey
		{
			uint64 Hash = 0;
			std::string Id;
			int32 First = -1;
			int32 Last = -1;
		};

		static uint64 HashOf(const char* Bytes, size_t Length)
		{
			uint64 Hash = 14695981039346656037ull;
			for (size_t Index = 0; Index < Length; ++Index)
			{
				Hash = (Hash ^ uint8(Bytes[Index])) * 1099511628211ull;
			}
			return Hash;
		}

		size_t Mask() const { return Keys.size() - 1; }

		// Indexes the valid element at Index, the list's last so far.
		void Insert(int32 Index) const
		{
			if ((KeyCount + 1) * 2 > Keys.size())
			{
				// Grown by making it anew, which indexes Index too.
				Rebuild();
				return;
			}
			const std::string& Id = Elements[Index]->Id;
			const uint64 Hash = HashOf(Id.data(), Id.size());
			NextWithSameId.resize(size_t(Index) + 1, -1);
			NextWithSameId[size_t(Index)] = -1;
			for (size_t Slot = size_t(Hash) & Mask();; Slot = (Slot + 1) & Mask())
			{
				FKey& Key = Keys[Slot];
				if (Key.First < 0)
				{
					Key.Hash = Hash;
					Key.Id = Id;
					Key.First = Key.Last = Index;
					++KeyCount;
					return;
				}
				if (Key.Hash == Hash && Key.Id == Id)
				{
					NextWithSameId[size_t(Key.Last)] = Index;
					Key.Last = Index;
					return;
				}
			}
		}

		void Rebuild() const
		{
			size_t Size = 16;
			while (Size < size_t(Elements.Num()) * 4)
			{
				Size *= 2;
			}
			Keys.assign(Size, FKey());
			KeyCount = 0;
			NextWithSameId.assign(size_t(Elements.Num()), -1);
			bStale = false;
			for (int32 Index = 0; Index < Elements.Num(); ++Index)
			{
				if (Elements[Index].IsValid())
				{
					Insert(Index);
				}
			}
		}

		TArray<PtrType> Elements;
		// Open addressing, a power of two in size, at most half full.
		mutable std::vector<FKey> Keys;
		mutable size_t KeyCount = 0;
		// Per element: the next element with the same identifier, or -1.
		mutable std::vector<int32> NextWithSameId;
		mutable bool bStale = true;
	};
} // namespace KestovanPlugin
