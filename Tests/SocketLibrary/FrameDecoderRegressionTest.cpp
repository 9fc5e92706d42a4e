// Replays the fuzz target's seed corpus and every input it once failed on (Regressions/) through the
// decoder's checks, in the normal suite.

#include "FrameDecoderCheck.h"

#include "KestovanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace KestovanTest;

TEST(FrameDecoderRegressionTest, EveryCorpusAndRegressionInputDecodesAsItMust)
{
	size_t Inputs = 0;
	for (const char* Folder : {"FrameCorpus", "Regressions"})
	{
		const fs::path Path = fs::path(KESTOVAN_TEST_SOURCE_DIR) / Folder;
		ASSERT_TRUE(fs::is_directory(Path)) << Utf8(Path);
		for (const fs::directory_entry& Entry : fs::directory_iterator(Path))
		{
			if (!Entry.is_regular_file() || Entry.path().filename() == "README.md")
			{
				continue;
			}
			SCOPED_TRACE(Utf8(Entry.path()));
			const std::string Bytes = ReadFile(Entry.path());
			const std::vector<uint8_t> Data(Bytes.begin(), Bytes.end());
			EXPECT_EQ(KestovanSocketFixtures::CheckFrameDecoding(Data.data(), Data.size()), "");
			++Inputs;
		}
	}
	EXPECT_GT(Inputs, 0u);
}
