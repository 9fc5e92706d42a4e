// A table from ids to values that is looked up by a view of the id, without building a string:
// the library thread finds each update's callbacks in one, straight from the received bytes.
//
// The probed array is small (8 bytes a slot: a tag from the id's hash and the entry's index) and
// at most half full, so a lookup of one of 10,000 ids touches one entry and little else; the
// entries lie apart, in the order they were added. Linear probing with backward-shift removal (no
// tombstones, so many subscriptions coming and going keep probes short); a removed entry's place
// is taken by the last one. Not thread-safe: one owner.
#pragma once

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
			Entries.push_back(FEntry{uint32_t(Keys.size()), uint32_t(Id.size()), FValue{}, Hash});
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
				const size_t Home = size_t(Entries[IndexIn(Slots[Next])].Hash) & Mask;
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
				const uint64_t LastHash = Entries[Last].Hash;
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

		// Eight bytes at a time, each word mixed by a multiply: ids are short, and hashing them byte
		// by byte would cost more than the rest of the lookup. The last word overlaps the one before.
		static uint64_t HashOf(std::string_view Id)
		{
			constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
			const size_t Size = Id.size();
			uint64_t Hash = 0x243F6A8885A308D3ull ^ (uint64_t(Size) * Multiplier);
			auto Mix = [&](uint64_t Word)
			{
				Hash = (Hash ^ Word) * Multiplier;
				Hash ^= Hash >> 29;
			};
			const char* Data = Id.data();
			if (Size >= 8)
			{
				for (size_t At = 0; At + 8 < Size; At += 8)
				{
					Mix(Load<uint64_t>(Data + At));
				}
				Mix(Load<uint64_t>(Data + Size - 8));
			}
			else
			{
				Mix(ShortWord(Data, Size));
			}
			Hash *= 0xBF58476D1CE4E5B9ull;
			return Hash ^ (Hash >> 32);
		}

	private:
		// Keys lie one after the other in Keys, in the order they were added, as the updates that
		// name them usually come: no key of its own on the heap.
		struct FEntry
		{
			uint32_t KeyAt;
			uint32_t KeySize;
			FValue Value;
			uint64_t Hash;
		};

		static constexpr size_t NoSlot = ~size_t(0);

		// A slot: the hash's upper half as a tag, the entry's index plus one below it; 0 is empty.
		static uint64_t SlotOf(uint64_t Hash, size_t Index) { return (Hash & ~0xFFFFFFFFull) | uint64_t(Index + 1); }
		static size_t IndexIn(uint64_t Slot) { return size_t(Slot & 0xFFFFFFFFull) - 1; }

		size_t FindSlot(std::string_view Id, uint64_t Hash) const
		{
			if (Entries.empty())
			{
				return NoSlot;
			}
			const uint64_t Tag = Hash & ~0xFFFFFFFFull;
			for (size_t At = size_t(Hash) & Mask;; At = (At + 1) & Mask)
			{
				const uint64_t Slot = Slots[At];
				if (Slot == 0)
				{
					return NoSlot;
				}
				if ((Slot & ~0xFFFFFFFFull) == Tag)
				{
					const FEntry& Entry = Entries[IndexIn(Slot)];
					if (Entry.KeySize == Id.size() && Equal(Keys.data() + Entry.KeyAt, Id.data(), Id.size()))
					{
						return At;
					}
				}
			}
		}

		template <typename FWord> static FWord Load(const char* At)
		{
			FWord Word;
			std::memcpy(&Word, At, sizeof(Word));
			return Word;
		}

		// The bytes of a text shorter than a word, as one (pieces that may overlap).
		static uint64_t ShortWord(const char* Data, size_t Size)
		{
			if (Size >= 4)
			{
				return uint64_t(Load<uint32_t>(Data)) | (uint64_t(Load<uint32_t>(Data + Size - 4)) << 32);
			}
			if (Size >= 2)
			{
				return uint64_t(Load<uint16_t>(Data)) | (uint64_t(Load<uint16_t>(Data + Size - 2)) << 16);
			}
			return Size == 1 ? uint64_t(uint8_t(Data[0])) : 0;
		}

		// Word by word, inline and stopping at the first difference: for an id of a few words a call
		// to memcmp costs more than the comparing.
		static bool Equal(const char* A, const char* B, size_t Size)
		{
			if (Size < 8)
			{
				return ShortWord(A, Size) == ShortWord(B, Size);
			}
			for (size_t At = 0; At + 8 < Size; At += 8)
			{
				if (Load<uint64_t>(A + At) != Load<uint64_t>(B + At))
				{
					return false;
				}
			}
			return Load<uint64_t>(A + Size - 8) == Load<uint64_t>(B + Size - 8);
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
				Place(Entries[Index].Hash, Index);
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
