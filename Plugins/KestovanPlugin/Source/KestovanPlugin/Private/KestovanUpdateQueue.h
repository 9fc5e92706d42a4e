// The queue that carries the controller's updates from the socket library's thread to the game
// thread: unbounded, lock-free, one producer and one consumer at a time, in arrival order, nothing
// lost or coalesced.
//
// Updates are kept by value in chunks of slots; the producer fills the next slot in place and
// publishes it with a release store of the chunk's count, and links a new chunk (one the consumer
// emptied, when there is one) when the last is full. The consumer reads behind it, in place or as a
// copy, and hands an emptied chunk back. So an update costs no allocation, unless its identifier is
// longer than a slot holds inline; the queue allocates only a chunk when it grows beyond the chunks
// it keeps. An identifier is kept as the 7-bit text that the lookups compare: each byte from 0x80
// up as '?'.
//
// Threads: Enqueue, BeginEnqueue and EndEnqueue on one producer thread at a time (a change of
// producer thread must be ordered by the caller); Dequeue and DequeueInPlace on one consumer
// thread. Destruction only when neither runs.
#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <cstring>

namespace KestovanPlugin
{
	enum class EUpdateKind : uint8
	{
		Camera,
		Model,
	};

	// What a queue slot holds: plain bytes, so that a slot is written by the producer and only read by
	// the consumer (a consumer that wrote to slots would pull their cache lines away from the
	// producer, which writes them again when the chunk comes back). 96 bytes: the slots' memory is
	// what moves between the two threads' caches, so every byte counts.
	struct FUpdateSlot
	{
		static constexpr int32 InlineCapacity = 32;

		EUpdateKind Kind = EUpdateKind::Camera;
		int32 Visible = 0;
		// A camera's thirteen numbers, or an object's twelve (the last one unused).
		float Values[13] = {};
		int32 Length = 0;
		// The identifier's bytes: inline up to InlineCapacity (a GUID's 32 digits fit), else on the
		// heap, owned by whoever holds the update.
		union
		{
			char Inline[InlineCapacity];
			char* Heap;
		};

		// Sets the identifier from the library's text as 7-bit text (a null identifier is the empty
		// text), in one pass for one that fits inline. Whatever the slot held on the heap before is
		// not freed: the caller has given its ownership away or never had it.
		void SetSevenBitId(const char* Id)
		{
			int32 Count = 0;
			for (; Id && Id[Count] && Count < InlineCapacity; ++Count)
			{
				Inline[Count] = SevenBit(Id[Count]);
			}
			if (Id && Id[Count])
			{
				Count += int32(std::strlen(Id + Count));
				char* const Bytes = new char[size_t(Count)];
				for (int32 Index = 0; Index < Count; ++Index)
				{
					Bytes[Index] = SevenBit(Id[Index]);
				}
				Heap = Bytes;
			}
			Length = Count;
		}

		const char* GetId() const { return Length > InlineCapacity ? Heap : Inline; }
		int32 GetIdLength() const { return Length; }
		// The bytes on the heap, or null when they are inline.
		char* GetHeapId() const { return Length > InlineCapacity ? Heap : nullptr; }

		static char SevenBit(char Byte) { return static_cast<uint8>(Byte) < 0x80 ? Byte : '?'; }
	};

	// One update as the library gave it: plain values only, nothing that counts references. It owns
	// its identifier's bytes.
	class FQueuedUpdate : public FUpdateSlot
	{
	public:
		FQueuedUpdate() = default;
		~FQueuedUpdate() { delete[] GetHeapId(); }
		FQueuedUpdate(const FQueuedUpdate&) = delete;
		FQueuedUpdate& operator=(const FQueuedUpdate&) = delete;

		// Copies the library's identifier as 7-bit text; a null identifier is the empty text.
		void SetId(const char* Id)
		{
			delete[] GetHeapId();
			SetSevenBitId(Id);
		}
		// Into a slot, which takes the identifier's bytes over.
		void MoveInto(FUpdateSlot& Slot)
		{
			Slot = *this;
			Length = 0;
		}
		// Out of a slot, whose identifier's bytes this takes over; the slot is left as it is.
		void TakeFrom(const FUpdateSlot& Slot)
		{
			delete[] GetHeapId();
			static_cast<FUpdateSlot&>(*this) = Slot;
		}
	};

	static_assert(sizeof(FUpdateSlot) == 96, "a queue slot takes 96 bytes");

	class FUpdateQueue
	{
	public:
		FUpdateQueue() : Head(new FChunk()), Tail(Head) {}
		~FUpdateQueue()
		{
			// What is still queued owns identifiers' bytes.
			FQueuedUpdate Dropped;
			while (Dequeue(Dropped))
			{
			}
			while (Head)
			{
				FChunk* const Next = Head->Next.load(std::memory_order_relaxed);
				delete Head;
				Head = Next;
			}
			while (FChunk* const Free = TakeFreeChunk())
			{
				delete Free;
			}
		}
		FUpdateQueue(const FUpdateQueue&) = delete;
		FUpdateQueue& operator=(const FUpdateQueue&) = delete;

		// Producer only. Takes the update's identifier over (Update is left empty).
		void Enqueue(FQueuedUpdate& Update)
		{
			Update.MoveInto(BeginEnqueue());
			EndEnqueue();
		}

		// Producer only: the slot of the next update, to be filled in place (its identifier with
		// SetSevenBitId), then published by EndEnqueue; nothing else happens between the two.
		FUpdateSlot& BeginEnqueue()
		{
			if (WriteIndex < ChunkSlots)
			{
				return Tail->Slots[WriteIndex];
			}
			PendingChunk = TakeFreeChunk();
			if (!PendingChunk)
			{
				PendingChunk = new FChunk();
			}
			return PendingChunk->Slots[0];
		}

		void EndEnqueue()
		{
			if (!PendingChunk)
			{
				Tail->Written.store(++WriteIndex, std::memory_order_release);
				return;
			}
			// Filled before it is linked, so the consumer never sees the counts of its last use.
			PendingChunk->Written.store(1, std::memory_order_relaxed);
			PendingChunk->Next.store(nullptr, std::memory_order_relaxed);
			// The last touch of the full chunk: from here on only the consumer holds it.
			Tail->Next.store(PendingChunk, std::memory_order_release);
			Tail = PendingChunk;
			PendingChunk = nullptr;
			WriteIndex = 1;
		}

		// Consumer only. False when nothing is queued.
		bool Dequeue(FQueuedUpdate& OutUpdate)
		{
			const FUpdateSlot* const Slot = TakeSlot();
			if (!Slot)
			{
				return false;
			}
			OutUpdate.TakeFrom(*Slot);
			return true;
		}

		// Consumer only: Use runs on the next update where it lies in the queue, without a copy;
		// false when nothing is queued. Use must read the update before anything it calls could
		// take from the queue again. The identifier's bytes are freed after Use.
		template <typename UseType> bool DequeueInPlace(UseType Use)
		{
			const FUpdateSlot* const Slot = TakeSlot();
			if (!Slot)
			{
				return false;
			}
			// Read now: once the queue is taken from again the slot may be filled anew.
			char* const Heap = Slot->GetHeapId();
			Use(*Slot);
			delete[] Heap;
			return true;
		}

	private:
		// The next slot to read, taken, or null; it stays as it is until the next call.
		const FUpdateSlot* TakeSlot()
		{
			if (ReadIndex == Readable)
			{
				if (ReadIndex == ChunkSlots)
				{
					FChunk* const Next = Head->Next.load(std::memory_order_acquire);
					if (!Next)
					{
						return nullptr;
					}
					// Every slot of Head was read and the producer has moved on: it is the consumer's.
					GiveFreeChunk(Head);
					Head = Next;
					ReadIndex = 0;
				}
				Readable = Head->Written.load(std::memory_order_acquire);
				if (ReadIndex == Readable)
				{
					return nullptr;
				}
			}
			return &Head->Slots[ReadIndex++];
		}

		static constexpr int32 ChunkSlots = 256;

		struct FChunk
		{
			FUpdateSlot Slots[ChunkSlots];
			std::atomic<int32> Written{0};
			std::atomic<FChunk*> Next{nullptr};
		};

		// The consumer's side.
		FChunk* Head;
		int32 ReadIndex = 0;
		// Slots of Head known to be written, as last read.
		int32 Readable = 0;
		// The producer's side, on a cache line of its own.
		char ConsumerEnd[64];
		FChunk* Tail;
		int32 WriteIndex = 0;
		// Taken by BeginEnqueue when Tail is full, linked by EndEnqueue.
		FChunk* PendingChunk = nullptr;
		char ProducerEnd[64];
		// Emptied chunks, handed from the consumer to the producer through a ring of their own, oldest
		// first: the chunk the producer fills again is the one the consumer read longest ago, so its
		// memory has mostly left the consumer's caches. Up to FreeSlots (8 MiB) are kept, so that a
		// flood's chunks are reused rather than allocated, faulted in and given back again and again.
		static constexpr uint32 FreeSlots = 256;
		FChunk* FreeRing[FreeSlots] = {};
		std::atomic<uint32> FreeWritten{0}; // by the consumer
		std::atomic<uint32> FreeTaken{0};	// by the producer

		// Producer.
		FChunk* TakeFreeChunk()
		{
			const uint32 Taken = FreeTaken.load(std::memory_order_relaxed);
			if (Taken == FreeWritten.load(std::memory_order_acquire))
			{
				return nullptr;
			}
			FChunk* const Chunk = FreeRing[Taken % FreeSlots];
			FreeTaken.store(Taken + 1, std::memory_order_release);
			return Chunk;
		}

		// Consumer.
		void GiveFreeChunk(FChunk* Chunk)
		{
			const uint32 Written = FreeWritten.load(std::memory_order_relaxed);
			if (Written - FreeTaken.load(std::memory_order_acquire) == FreeSlots)
			{
				delete Chunk;
				return;
			}
			FreeRing[Written % FreeSlots] = Chunk;
			FreeWritten.store(Written + 1, std::memory_order_release);
		}
	};
} // namespace KestovanPlugin
