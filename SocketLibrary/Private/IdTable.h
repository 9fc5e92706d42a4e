// A table from ids to values that is looked up by a view of the id, without building a string:
// the library thread finds each update's callbacks in one, straight from the received bytes.
//
// The probed array is small (8 bytes a slot: a tag from the id's hash and the entry's index) and
// at most half full, so a lookup of one of 10,000 ids touches one entry and little else; the
// entries lie apart, in the order they were added. Linear probing with backward-shift removal (no
// tombstones, so many subscriptions coming and going keep probes short); a removed entry's place
// is taken by the last one. Not thread-safe: one owner.
#pragma once

#include "IdHash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestovan
{
	template <typename FValue> class TIdTable
	{
	public:
		// The value under Id, or null.
		const FValue* Find(std::string_view Id) const
		{
			const size_t Slot = FindSlot(Id, HashOf(Id));
			return Slot == NoSlot ? nullptr : &Entries[IndexIn(Slots[Slot])].Value;
		}

		// The same, trying first the entry found last and the one after it (InOutCursor, which the
		// caller keeps: one past the entry found last; any value will do, 0 to begin). Updates tend to
		// come in the order their subscriptions were made (a controller sends a tick's moves object by
		// object, often more than one under an id), and such an id is then found without hashing it
		// or touching the probed array, whose slots lie anywhere in memory. Only guesses, each
		// compared in full like any other candidate.
		const FValue* FindNear(std::string_view Id, size_t& InOutCursor) const
		{
			return FindNear(Id, IdHash::Head(Id), InOutCursor);
		}

		// The same, with Id's head already taken (IdHash::Head(Id), e.g. IdHash::HeadOfPadded's).
		const FValue* FindNear(std::string_view Id, uint64_t Head, size_t& InOutCursor) const
		{
			const size_t Count = Entries.size();
			const size_t Last = InOutCursor - 1;
			if (Last < Count && Holds(Entries[Last], Id, Head))
			{
				return &Entries[Last].Value;
			}
			if (InOutCursor < Count && Holds(Entries[InOutCursor], Id, Head))
			{
				// The ids that come next are likely the entries after it, whose keys follow its own:
				// fetched ahead, so that a table larger than the cache costs no wait for either.
				const FEntry& Found = Entries[InOutCursor];
				Prefetch(&Entries[std::min(InOutCursor + PrefetchEntries, Count - 1)]);
				Prefetch(Keys.data() + std::min(size_t(Found.KeyAt) + PrefetchBytes, Keys.size() - 1));
				++InOutCursor;
				return &Found.Value;
			}
			const size_t Slot = FindSlot(Id, HashOf(Id));
			if (Slot == NoSlot)
			{
				return nullptr;
			}
			const size_t Index = IndexIn(Slots[Slot]);
			InOutCursor = Index + 1;
			return &Entries[Index].Value;
		}

		// The value under Id, made (value-initialised) when there is none.
		FValue& FindOrAdd(std::string_view Id)
		{
			const uint64_t Hash = HashOf(Id);
			const size_t Slot = FindSlot(Id, Hash);
			if (Slot != NoSlot)
			{
				return Entries[IndexIn(Slots[Slot])].Value;
			}
			if (2 * (Entries.size() + 1) > Slots.size())
			{
				Rehash(Slots.empty() ? 16 : 2 * Slots.size());
			}
			Entries.push_back(FEntry{IdHash::Head(Id), uint32_t(Keys.size()), uint32_t(Id.size()), FValue{}});
			Keys.append(Id.data(), Id.size());
			Place(Hash, Entries.size() - 1);
			return Entries.back().Value;
		}

		void Set(std::string_view Id, FValue Value) { FindOrAdd(Id) = std::move(Value); }

		void Erase(std::string_view Id)
		{
			size_t Hole = FindSlot(Id, HashOf(Id));
			if (Hole == NoSlot)
			{
				return;
			}
			const size_t Index = IndexIn(Slots[Hole]);
			// Shift back every later slot of the run that may sit in the hole, so that no probe stops
			// short at it: one may move when its home does not lie in (Hole, Next], cyclically.
			for (size_t Next = (Hole + 1) & Mask; Slots[Next] != 0; Next = (Next + 1) & Mask)
			{
				const size_t Home = size_t(HashOf(KeyOf(Entries[IndexIn(Slots[Next])]))) & Mask;
				const bool bStays = Hole <= Next ? (Hole < Home && Home <= Next) : (Hole < Home || Home <= Next);
				if (!bStays)
				{
					Slots[Hole] = Slots[Next];
					Hole = Next;
				}
			}
			Slots[Hole] = 0;
			Unused += Entries[Index].KeySize;
			// The last entry takes the removed one's place.
			const size_t Last = Entries.size() - 1;
			if (Index != Last)
			{
				const uint64_t LastHash = HashOf(KeyOf(Entries[Last]));
				size_t At = size_t(LastHash) & Mask;
				while (IndexIn(Slots[At]) != Last)
				{
					At = (At + 1) & Mask;
				}
				Slots[At] = SlotOf(LastHash, Index);
				Entries[Index] = std::move(Entries[Last]);
			}
			Entries.pop_back();
			if (Unused > Keys.size() / 2 + 4096)
			{
				CompactKeys();
			}
		}

		void Clear()
		{
			Slots.clear();
			Entries.clear();
			Keys.clear();
			Unused = 0;
			Mask = 0;
		}

		size_t Size() const { return Entries.size(); }

		static uint64_t HashOf(std::string_view Id) { return IdHash::Of(Id); }

	private:
		// Keys lie one after the other in Keys, in the order they were added, as the updates that
		// name them usually come: no key of its own on the heap.
		// Head holds a key of up to 8 bytes whole (IdHash::Head), so that a short id is compared without
		// touching Keys; a longer one's first 8 bytes. The hash is taken again from the key where it
		// is needed (erasing, growing), which is seldom.
		struct FEntry
		{
			uint64_t Head;
			uint32_t KeyAt;
			uint32_t KeySize;
			FValue Value;
		};

		static constexpr size_t NoSlot = ~size_t(0);
		// How far FindNear fetches ahead: a few hundred bytes of each array.
		static constexpr size_t PrefetchBytes = 256;
		static constexpr size_t PrefetchEntries = PrefetchBytes / sizeof(FEntry) + 1;

		static void Prefetch(const void* Address)
		{
#if defined(__GNUC__)
			__builtin_prefetch(Address);
#else
			static_cast<void>(Address);
#endif
		}

		// A slot: the hash's upper half as a tag, the entry's index plus one below it; 0 is empty.
		static uint64_t SlotOf(uint64_t Hash, size_t Index)
		{
			return (Hash & ~0xFFFFFFFFull) | uint64_t(Index + 1);
		}
		static size_t IndexIn(uint64_t Slot)
		{
			return size_t(Slot & 0xFFFFFFFFull) - 1;
		}

		size_t FindSlot(std::string_view Id, uint64_t Hash) const
		{
			if (Entries.empty())
			{
				return NoSlot;
			}
			const uint64_t Tag = Hash & ~0xFFFFFFFFull;
			const uint64_t Head = IdHash::Head(Id);
			for (size_t At = size_t(Hash) & Mask;; At = (At + 1) & Mask)
			{
				const uint64_t Slot = Slots[At];
				if (Slot == 0)
				{
					return NoSlot;
				}
				if ((Slot & ~0xFFFFFFFFull) == Tag)
				{
					if (Holds(Entries[IndexIn(Slot)], Id, Head))
					{
						return At;
					}
				}
			}
		}

		std::string_view KeyOf(const FEntry& Entry) const
		{
			return std::string_view(Keys.data() + Entry.KeyAt, Entry.KeySize);
		}

		bool Holds(const FEntry& Entry, std::string_view Id, uint64_t Head) const
		{
			// A head holds every byte of a text of up to 8 bytes, so for one of a given size equal heads
			// are equal texts; of a longer one, the rest is compared.
			return Entry.KeySize == Id.size() && Entry.Head == Head &&
				   (Id.size() <= 8 || IdHash::Equal(Keys.data() + Entry.KeyAt + 8, Id.data() + 8, Id.size() - 8));
		}

		void Place(uint64_t Hash, size_t Index)
		{
			size_t At = size_t(Hash) & Mask;
			while (Slots[At] != 0)
			{
				At = (At + 1) & Mask;
			}
			Slots[At] = SlotOf(Hash, Index);
		}

		void Rehash(size_t SlotCount)
		{
			Slots.assign(SlotCount, 0);
			Mask = SlotCount - 1;
			for (size_t Index = 0; Index < Entries.size(); ++Index)
			{
				Place(HashOf(KeyOf(Entries[Index])), Index);
			}
		}

		// The bytes of removed keys are left in Keys until they are half of it.
		void CompactKeys()
		{
			std::string Kept;
			Kept.reserve(Keys.size() - Unused);
			for (FEntry& Entry : Entries)
			{
				const uint32_t At = uint32_t(Kept.size());
				Kept.append(Keys, Entry.KeyAt, Entry.KeySize);
				Entry.KeyAt = At;
			}
			Keys.swap(Kept);
			Unused = 0;
		}

		std::vector<uint64_t> Slots;
		std::vector<FEntry> Entries;
		std::string Keys;
		size_t Unused = 0;
		size_t Mask = 0;
	};
} // namespace Kestovan
