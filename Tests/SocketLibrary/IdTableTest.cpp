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
