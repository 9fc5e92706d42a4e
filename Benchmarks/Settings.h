// The run's settings, from the command line of KestovanBenchmarks (see Main.cpp).
#pragma once

#include <cstdint>

namespace KestovanBench
{
	struct FSettings
	{
		int Runs = 5;		// repetitions of every figure
		double Scale = 1.0; // share of the full workloads (--quick: a tenth, for a check of the scaffolding)

		uint64_t Scaled(uint64_t Full) const
		{
			const auto Count = uint64_t(double(Full) * Scale);
			return Count > 0 ? Count : 1;
		}
	};

	// Each file of figures registers its own.
	void RegisterReceiveFigures(const FSettings& Settings);
	void RegisterSubscriptionFigures(const FSettings& Settings);
	void RegisterControllerFigures(const FSettings& Settings);
	void RegisterHostFigures(const FSettings& Settings);
} // namespace KestovanBench
