// A table from ids to values that is looked up by a view of the id, without building a string:
// the library thread finds each update's callback in one, straight from the received bytes.
//
// Open addressing with linear probing, at most half full, and backward-shift removal (no
// tombstones, so a table that sees many subscriptions come and go keeps short probes).
// Not thread-safe: one owner.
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
			if (Count == 0)
			{
				return nullptr;
			}
			const uint64_t Hash = HashOf(Id);
			for (size_t At = Hash & Mask;; At = (At + 1) & Mask)
			{
				const FSlot& Slot = Slots[At];
				if (!Slot.bUsed)
				{
					return nullptr;
				}
				if (Slot.Hash == Hash && Slot.Key.size() == Id.size() &&
					std::memcmp(Slot.Key.data(), Id.data(), Id.size()) == 0)
				{
					return &Slot.Value;
				}
			}
		}

		void Set(std::string_view Id, FValue Value)
		{
			if (2 * (Count + 1) > Slots.size())
			{
				Grow();
			}
			const uint64_t Hash = HashOf(Id);
			size_t At = Hash & Mask;
			for (; Slots[At].bUsed; At = (At + 1) & Mask)
			{
				FSlot& Slot = Slots[At];
				if (Slot.Hash == Hash && Slot.Key == Id)
				{
					Slot.Value = std::move(Value);
					return;
				}
			}
			Slots[At] = FSlot{Hash, std::string(Id), std::move(Value), true};
			++Count;
		}

		void Erase(std::string_view Id)
		{
			if (Count == 0)
			{
				return;
			}
			const uint64_t Hash = HashOf(Id);
			size_t At = Hash & Mask;
			for (;; At = (At + 1) & Mask)
			{
				if (!Slots[At].bUsed)
				{
					return;
				}
				if (Slots[At].Hash == Hash && Slots[At].Key == Id)
				{
					break;
				}
			}
			// Shift back every later entry of the run that may sit in the freed slot, so that no
			// probe stops short at it.
			for (size_t Next = (At + 1) & Mask; Slots[Next].bUsed; Next = (Next + 1) & Mask)
			{
				const size_t Home = Slots[Next].Hash & Mask;
				// Next may move to At when its home does not lie in (At, Next], cyclically.
				const bool bStays = At <= Next ? (At < Home && Home <= Next) : (At < Home || Home <= Next);
				if (!bStays)
				{
					Slots[At] = std::move(Slots[Next]);
					At = Next;
				}
			}
			Slots[At] = FSlot();
			--Count;
		}

		void Clear()
		{
			Slots.clear();
			Mask = 0;
			Count = 0;
		}

		size_t Size() const { return Count; }

		// Eight bytes at a time, each word mixed by a multiply: ids are short, and hashing them byte
		// by byte would cost more than the rest of the lookup.
		static uint64_t HashOf(std::string_view Id)
		{
			constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
			uint64_t Hash = 0x243F6A8885A308D3ull ^ (uint64_t(Id.size()) * Multiplier);
			const char* At = Id.data();
			size_t Left = Id.size();
			auto Mix = [&](uint64_t Word)
			{
				Hash = (Hash ^ Word) * Multiplier;
				Hash ^= Hash >> 29;
			};
			for (; Left >= 8; Left -= 8, At += 8)
			{
				uint64_t Word = 0;
				std::memcpy(&Word, At, 8);
				Mix(Word);
			}
			if (Left > 0)
			{
				uint64_t Word = 0;
				std::memcpy(&Word, At, Left);
				Mix(Word);
			}
			Hash *= 0xBF58476D1CE4E5B9ull;
			return Hash ^ (Hash >> 32);
		}

	private:
		struct FSlot
		{
			uint64_t Hash = 0;
			std::string Key;
			FValue Value{};
			bool bUsed = false;
		};

		void Grow()
		{
			std::vector<FSlot> Old = std::move(Slots);
			Slots = std::vector<FSlot>(Old.empty() ? 16 : 2 * Old.size());
			Mask = Slots.size() - 1;
			Count = 0;
			for (FSlot& Slot : Old)
			{
				if (Slot.bUsed)
				{
					size_t At = Slot.Hash & Mask;
					while (Slots[At].bUsed)
					{
						At = (At + 1) & Mask;
					}
					Slots[At] = std::move(Slot);
					++Count;
				}
			}
		}

		std::vector<FSlot> Slots;
		size_t Mask = 0;
		size_t Count = 0;
	};
} // namespace Kestovan
