// The hash of an id, as TIdTable files it, and the same hash taken while the id's bytes are checked
// as ASCII: a receiver reads each update's id once to check and hash it, and once more only to
// compare it with the kept one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kestovan::IdHash
{
	namespace Detail
	{
		constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

		template <typename FWord> FWord Load(const char* At)
		{
			FWord Word;
			std::memcpy(&Word, At, sizeof(Word));
			return Word;
		}

		inline uint64_t Seed(size_t Size)
		{
			return 0x243F6A8885A308D3ull ^ (uint64_t(Size) * Multiplier);
		}

		inline void Mix(uint64_t& Hash, uint64_t Word)
		{
			Hash = (Hash ^ Word) * Multiplier;
			Hash ^= Hash >> 29;
		}

		inline uint64_t Finish(uint64_t Hash)
		{
			Hash *= 0xBF58476D1CE4E5B9ull;
			return Hash ^ (Hash >> 32);
		}
	} // namespace Detail

	// The bytes of a text shorter than a word, as one (pieces that may overlap; bytes above the
	// text's are 0 when it is shorter than 4).
	inline uint64_t ShortWord(const char* Data, size_t Size)
	{
		using Detail::Load;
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

	// The first 8 bytes of a text (all of a shorter one, the bytes above it 0) as one word: what
	// TIdTable compares before the rest of an id.
	inline uint64_t Head(std::string_view Text)
	{
		uint64_t Word = 0;
		std::memcpy(&Word, Text.data(), Text.size() < 8 ? Text.size() : 8);
		return Word;
	}

	// The same, read as one word without a branch on the size: at least 8 bytes must be readable at
	// Data (an update's id is followed by its numbers).
	inline uint64_t HeadOfPadded(const char* Data, size_t Size)
	{
		const uint64_t Word = Detail::Load<uint64_t>(Data);
		if (Size >= 8)
		{
			return Word;
		}
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
		return Size == 0 ? 0 : Word >> (64 - Size * 8) << (64 - Size * 8);
#else
		return Word & ((uint64_t(1) << (Size * 8)) - 1);
#endif
	}

	// Whether Size bytes at A and B are the same: inline and stopping at the first difference, a
	// word (or 16 bytes) at a time, since for an id of a few words a call to memcmp costs more than
	// the comparing. The last piece overlaps the one before.
	inline bool Equal(const char* A, const char* B, size_t Size)
	{
		using Detail::Load;
		if (Size < 8)
		{
			return ShortWord(A, Size) == ShortWord(B, Size);
		}
#if defined(__SSE2__)
		if (Size >= 16)
		{
			auto Same16 = [](const char* X, const char* Y)
			{
				const __m128i Left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(X));
				const __m128i Right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Y));
				return _mm_movemask_epi8(_mm_cmpeq_epi8(Left, Right)) == 0xFFFF;
			};
			for (size_t At = 0; At + 16 < Size; At += 16)
			{
				if (!Same16(A + At, B + At))
				{
					return false;
				}
			}
			return Same16(A + Size - 16, B + Size - 16);
		}
#endif
		for (size_t At = 0; At + 8 < Size; At += 8)
		{
			if (Load<uint64_t>(A + At) != Load<uint64_t>(B + At))
			{
				return false;
			}
		}
		return Load<uint64_t>(A + Size - 8) == Load<uint64_t>(B + Size - 8);
	}

	// Eight bytes at a time, each word mixed by a multiply: ids are short, and hashing them byte by
	// byte would cost more than the rest of the lookup. The last word overlaps the one before.
	inline uint64_t Of(std::string_view Id)
	{
		using Detail::Load;
		const size_t Size = Id.size();
		uint64_t Hash = Detail::Seed(Size);
		const char* Data = Id.data();
		if (Size >= 8)
		{
			for (size_t At = 0; At + 8 < Size; At += 8)
			{
				Detail::Mix(Hash, Load<uint64_t>(Data + At));
			}
			Detail::Mix(Hash, Load<uint64_t>(Data + Size - 8));
		}
		else
		{
			Detail::Mix(Hash, ShortWord(Data, Size));
		}
		return Detail::Finish(Hash);
	}
} // namespace Kestovan::IdHash
