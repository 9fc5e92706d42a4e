// The queue that carries the controller's updates from the socket library's thread to the game
// thread: unbounded, lock-free, one producer and one consumer at a time, in arrival order, nothing
// lost or coalesced.
//
// Updates are kept by value in chunks of slots; the producer fills the last chunk and publishes
// each update with a release store of the chunk's count, and links a new chunk (the one the
// consumer last emptied, when there is one) when the last is full. The consumer reads behind it and
// hands an emptied chunk back. So an update costs no allocation, unless its identifier is longer
// than a slot holds inline; the queue allocates only a chunk when it grows. An identifier is kept as
// the 7-bit text that the lookups compare: each byte from 0x80 up as '?'.
//
// Threads: Enqueue on one producer thread at a time (a change of producer thread must be ordered by
// the caller), Dequeue on one consumer thread. Destruction only when neither runs.
#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace KestovanPlugin
{
	enum class EUpdateKind : uint8
	{
		Camera,
		Model,
	};

	// One update as the library gave it: plain values only, nothing that counts references.
	class FQueuedUpdate
	{
	public:
		FQueuedUpdate() = default;
		~FQueuedUpdate() { delete[] Heap; }
		FQueuedUpdate(FQueuedUpdate&& Other) { *this = std::move(Other); }
		FQueuedUpdate& operator=(FQueuedUpdate&& Other)
		{
			if (this != &Other)
			{
				delete[] Heap;
				Kind = Other.Kind;
				Visible = Other.Visible;
				std::memcpy(Values, Other.Values, sizeof(Values));
				Length = Other.Length;
				Heap = Other.Heap;
				std::memcpy(Inline, Other.Inline, sizeof(Inline));
				Other.Heap = nullptr;
				Other.Length = 0;
			}
			return *this;
		}
		FQueuedUpdate(const FQueuedUpdate&) = delete;
		FQueuedUpdate& operator=(const FQueuedUpdate&) = delete;

		// Copies the library's identifier as 7-bit text; a null identifier is the empty text.
		void SetId(const char* Id)
		{
			delete[] Heap;
			Heap = nullptr;
			Length = Id ? int32(std::strlen(Id)) : 0;
			char* const Bytes = Length > InlineCapacity ? (Heap = new char[Length]) : Inline;
			for (int32 Index = 0; Index < Length; ++Index)
			{
				const uint8 Code = static_cast<uint8>(Id[Index]);
				Bytes[Index] = Code < 0x80 ? char(Code) : '?';
			}
		}
		const char* GetId() const { return Heap ? Heap : Inline; }
		int32 GetIdLength() const { return Length; }

		EUpdateKind Kind = EUpdateKind::Camera;
		int32 Visible = 0;
		// A camera's thirteen numbers, or an object's twelve (the last one unused).
		float Values[13] = {};

		// What a slot holds inline, so that a slot takes two cache lines.
		static constexpr int32 InlineCapacity = 56;

	private:
		int32 Length = 0;
		char* Heap = nullptr;
		char Inline[InlineCapacity];
	};

	class FUpdateQueue
	{
	public:
		FUpdateQueue() : Head(new FChunk()), Tail(Head) {}
		~FUpdateQueue()
		{
			while (Head)
			{
				FChunk* const Next = Head->Next.load(std::memory_order_relaxed);
				delete Head;
				Head = Next;
			}
			delete Spare.load(std::memory_order_relaxed);
		}
		FUpdateQueue(const FUpdateQueue&) = delete;
		FUpdateQueue& operator=(const FUpdateQueue&) = delete;

		// Producer only.
		void Enqueue(FQueuedUpdate&& Update)
		{
			if (WriteIndex < ChunkSlots)
			{
				Tail->Slots[WriteIndex] = std::move(Update);
				Tail->Written.store(++WriteIndex, std::memory_order_release);
				return;
			}
			FChunk* Next = Spare.exchange(nullptr, std::memory_order_acquire);
			if (!Next)
			{
				Next = new FChunk();
			}
			// Filled before it is linked, so the consumer never sees the counts of its last use.
			Next->Slots[0] = std::move(Update);
			Next->Written.store(1, std::memory_order_relaxed);
			Next->Next.store(nullptr, std::memory_order_relaxed);
			// The last touch of the full chunk: from here on only the consumer holds it.
			Tail->Next.store(Next, std::memory_order_release);
			Tail = Next;
			WriteIndex = 1;
		}

		// Consumer only. False when nothing is queued.
		bool Dequeue(FQueuedUpdate& OutUpdate)
		{
			if (ReadIndex == Readable)
			{
				if (ReadIndex == ChunkSlots)
				{
					FChunk* const Next = Head->Next.load(std::memory_order_acquire);
					if (!Next)
					{
						return false;
					}
					// Every slot of Head was read and the producer has moved on: it is the consumer's.
					delete Spare.exchange(Head, std::memory_order_acq_rel);
					Head = Next;
					ReadIndex = 0;
				}
				Readable = Head->Written.load(std::memory_order_acquire);
				if (ReadIndex == Readable)
				{
					return false;
				}
			}
			OutUpdate = std::move(Head->Slots[ReadIndex++]);
			return true;
		}

	private:
		static constexpr int32 ChunkSlots = 256;

		struct FChunk
		{
			FQueuedUpdate Slots[ChunkSlots];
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
		char ProducerEnd[64];
		// An emptied chunk, handed from the consumer to the producer.
		std::atomic<FChunk*> Spare{nullptr};
	};
} // namespace KestovanPlugin
