// Figures: what a benchmark measures and how the table shows it.
//
// Every figure compares a subject (the library, the controller) with references measured in the
// same run, right before and after it, so that the load of a shared machine weighs on both. A
// benchmark runs once per repetition (--runs, default 5); each repetition records the subject's
// value and each reference's with SetMeasured. FTableReporter prints one table at the end: for
// each reference the median of the per-run ratios (subject over reference), their spread (lowest
// to highest) and the goal, if there is one.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KestovanBench
{
	using FClock = std::chrono::steady_clock;

	enum class EUnit
	{
		PerSecond, // a rate; shown as k/s or M/s
		Bytes,	   // a size; shown as KiB or MiB
		Seconds,   // a time; shown as ms or s
	};

	struct FGoal
	{
		double Ratio = 0.0;
		bool bAtLeast = true; // the ratio must be at least Ratio (else at most)
	};

	struct FReference
	{
		std::string Name; // as the table shows it, e.g. "raw reader"
		std::optional<FGoal> Goal;
	};

	// A value worth showing beside a figure that is no ratio (its median is printed as a note).
	struct FDetail
	{
		std::string Counter; // the name given to SetDetail
		std::string Text;	 // e.g. "subscribe calls, microseconds each"
	};

	struct FFigure
	{
		std::string Group;	 // the table's heading for a set of figures, e.g. "Library receive"
		std::string Case;	 // this figure's row, e.g. "100 ids of 16 bytes"
		std::string Subject; // e.g. "library"
		EUnit Unit = EUnit::PerSecond;
		std::vector<FReference> References;
		std::vector<FDetail> Details;
	};

	// What a figure's body does for one run. It calls SetMeasured once, or State.SkipWithError.
	using FMeasure = std::function<void(benchmark::State& State)>;

	// Registers a benchmark Name (also the --benchmark_filter name) for Figure, run Runs times.
	void AddFigure(const std::string& Name, FFigure Figure, FMeasure Measure, int Runs);

	// One run's values: the subject's, then each reference's in the figure's order.
	void SetMeasured(benchmark::State& State, double Subject, const std::vector<double>& References);
	void SetDetail(benchmark::State& State, const std::string& Counter, double Value);

	// Skips a figure whose measurement another part of the system must provide first; the table
	// shows it as not measured yet, and it does not make the run fail.
	void SkipAsPending(benchmark::State& State, const std::string& Why);

	// What a reference (or a subject) is, for the legend under the table; the last text given holds.
	void DescribeReference(const std::string& Name, const std::string& Text);

	// The rate of Count events over the seconds between two moments.
	double Rate(double Count, FClock::time_point From, FClock::time_point To);

	// Prints the table of every figure at the end of the run.
	class FTableReporter : public benchmark::BenchmarkReporter
	{
	public:
		explicit FTableReporter(int InRuns) : Runs(InRuns) {}
		bool ReportContext(const Context& Context) override;
		void ReportRuns(const std::vector<Run>& Report) override;
		void Finalize() override;
		// True when a figure that should have been measured failed.
		bool HasFailures() const { return bFailed; }

	private:
		struct FCollected
		{
			std::vector<std::map<std::string, double>> Runs;
			std::string Error;
			bool bPending = false;
		};
		int Runs;
		std::map<std::string, FCollected> Collected;
		bool bFailed = false;
	};
} // namespace KestovanBench
