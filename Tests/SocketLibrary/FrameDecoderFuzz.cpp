// libFuzzer target for the frame decoder: any bytes either decode to frames that encode back to
// the very same bytes, or stop with a reason; never a crash, an over-read or a large allocation.
// An input that fails here goes into Regressions/, which the suite replays (FrameDecoderRegressionTest).

#include "FrameDecoderCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Fault = KestovanSocketFixtures::CheckFrameDecoding(Data, Size);
	if (!Fault.empty())
	{
		std::fprintf(stderr, "frame decoder: %s\n", Fault.c_str());
		std::abort();
	}
	return 0;
}
