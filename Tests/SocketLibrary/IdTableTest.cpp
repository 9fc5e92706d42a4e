// The library thread's table of callbacks by id: after any run of sets and erasures it holds what a
// map would, so no update is delivered under an id that was dropped, nor missed under a kept one.

#include "IdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

using namespace Kestovan;

TEST(IdTableTest, AgreesWithAMapOverManySetsAndErasures)
{
	// Few distinct ids against many operations: long probe runs that wrap around the table's end,
	// and erasures in the middle of them, which must not cut a later entry off.
	for (const size_t Distinct : {size_t(7), size_t(300), size_t(5000)})
	{
		SCOPED_TRACE(Distinct);
		std::mt19937 Random{uint32_t(Distinct)};
		TIdTable<int> Table;
		std::map<std::string, int> Expected;
		auto IdOf = [](size_t Index)
		{
			// Short, word-sized and long ids, as they come.
			return std::string(Index % 3 == 0	? "A"
							   : Index % 3 == 1 ? "Camera-00000000"
												: "StaticMeshActor-0000-0000-0000-00") +
				   std::to_string(Index);
		};
		for (int Step = 0; Step < 40000; ++Step)
		{
			const std::string Id = IdOf(Random() % Distinct);
			if (Random() % 3 == 0)
			{
				Table.Erase(Id);
				Expected.erase(Id);
			}
			else
			{
				Table.Set(Id, Step);
				Expected[Id] = Step;
			}
		}
		ASSERT_EQ(Table.Size(), Expected.size());
		for (size_t Index = 0; Index < Distinct; ++Index)
		{
			const std::string Id = IdOf(Index);
			const int* Found = Table.Find(Id);
			const auto Kept = Expected.find(Id);
			ASSERT_EQ(Found != nullptr, Kept != Expected.end()) << Id;
			if (Found)
			{
				EXPECT_EQ(*Found, Kept->second) << Id;
			}
		}
		// A prefix, a longer id and the empty id are other ids.
		EXPECT_EQ(Table.Find("Camera-0000000"), nullptr);
		EXPECT_EQ(Table.Find(IdOf(1) + "0000000"), nullptr);
		EXPECT_EQ(Table.Find(""), nullptr);
		Table.Clear();
		EXPECT_EQ(Table.Find(IdOf(1)), nullptr);
		EXPECT_EQ(Table.Size(), 0u);
	}
}

TEST(IdTableTest, AnIdsHeadAndComparisonHoldAtEveryLengthAndSeeEveryByte)
{
	// The reader takes an update's head in one word read past a short id's end, and a lookup is
	// confirmed by comparing words: both must hold at every length, and the comparison must see a
	// difference in any byte, the short ids' and the overlapping last word's included. Each id sits
	// inside a larger text so that reads past its end would show.
	for (size_t Size = 0; Size <= 41; ++Size)
	{
		SCOPED_TRACE(Size);
		std::string Around(Size + 16, 'z');
		for (size_t I = 0; I < Size; ++I)
		{
			Around[8 + I] = char(0x21 + (I * 7) % 0x5E);
		}
		const std::string_view Id(Around.data() + 8, Size);
		// The head read as one word past a short id's end is the id's own.
		EXPECT_EQ(IdHash::HeadOfPadded(Id.data(), Size), IdHash::Head(Id));
		for (size_t At = 0; At < Size; ++At)
		{
			for (const char Fault : {'\0', char(0x80), char(0xC3), char(0xFF)})
			{
				SCOPED_TRACE(At);
				std::string Broken = Around;
				Broken[8 + At] = Fault;
				EXPECT_FALSE(IdHash::Equal(Broken.data() + 8, Id.data(), Size));
			}
		}
		EXPECT_TRUE(IdHash::Equal(std::string(Id).data(), Id.data(), Size));
	}
}

TEST(IdTableTest, FindNearFindsWhatFindFindsWhateverTheCursorSays)
{
	// The cursor is only a guess: in the order the ids were added, repeated, backwards, at random,
	// for ids nobody kept, from a cursor past the end, and after erasures moved the entries, a lookup
	// near it finds exactly what a plain lookup does.
	TIdTable<int> Table;
	std::vector<std::string> Ids;
	for (int Index = 0; Index < 200; ++Index)
	{
		Ids.push_back((Index % 2 ? "Camera-" : "M") + std::to_string(Index));
		Table.Set(Ids.back(), Index);
	}
	std::vector<std::string> Asked;
	for (const std::string& Id : Ids)
	{
		Asked.push_back(Id);
		Asked.push_back(Id);
	}
	Asked.insert(Asked.end(), Ids.rbegin(), Ids.rend());
	std::mt19937 Random{7};
	for (int Step = 0; Step < 400; ++Step)
	{
		Asked.push_back(Step % 5 == 0 ? "Unknown-" + std::to_string(Step) : Ids[Random() % Ids.size()]);
	}
	// A prefix and a longer id of the one found last are other ids.
	Asked.insert(Asked.end(), {"Camera-1", "Camera-", "Camera-11", "", "Camera-1"});
	for (const size_t Start : {size_t(0), size_t(57), size_t(200), ~size_t(0)})
	{
		size_t Cursor = Start;
		for (int Round = 0; Round < 2; ++Round)
		{
			for (const std::string& Id : Asked)
			{
				SCOPED_TRACE(Id);
				ASSERT_EQ(Table.FindNear(Id, Cursor), Table.Find(Id));
			}
			for (int Index = 0; Index < 200; Index += 3)
			{
				Table.Erase(Ids[size_t(Index)]);
			}
		}
	}
}
