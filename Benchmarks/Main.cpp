// KestovanBenchmarks: every figure of ./bench.sh, printed as one table.
//
//   KestovanBenchmarks [--runs=N] [--quick] [Google Benchmark options, e.g. --benchmark_filter=receive]
//
// --runs=N repeats every figure N times (default 5); --quick runs a tenth of each workload, to
// check the scaffolding rather than to measure.

#include "Figures.h"
#include "Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
	KestovanBench::FSettings Settings;
	std::vector<char*> Passed;
	for (int I = 0; I < argc; ++I)
	{
		if (std::strncmp(argv[I], "--runs=", 7) == 0)
		{
			Settings.Runs = std::atoi(argv[I] + 7);
			if (Settings.Runs < 1 || Settings.Runs > 100)
			{
				std::fprintf(stderr, "--runs needs a number from 1 to 100, not \"%s\"\n", argv[I] + 7);
				return 2;
			}
		}
		else if (std::strcmp(argv[I], "--quick") == 0)
		{
			Settings.Scale = 0.1;
		}
		else
		{
			Passed.push_back(argv[I]);
		}
	}
	int PassedCount = int(Passed.size());
	Passed.push_back(nullptr);
	benchmark::Initialize(&PassedCount, Passed.data());
	if (benchmark::ReportUnrecognizedArguments(PassedCount, Passed.data()))
	{
		return 2;
	}
	KestovanBench::RegisterReceiveFigures(Settings);
	KestovanBench::RegisterSubscriptionFigures(Settings);
	KestovanBench::RegisterControllerFigures(Settings);
	KestovanBench::RegisterHostFigures(Settings);
	KestovanBench::FTableReporter Reporter(Settings.Runs);
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return Reporter.HasFailures() ? 1 : 0;
}
