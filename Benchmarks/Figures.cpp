/*
 * Registers benchmarks and prints their results as one table. AddFigure files a figure under the
 * name it registers with Google Benchmark; each run then passes its values through named counters,
 * which ReportRuns collects under that name and Finalize looks up again. The figure list and the
 * legend are shared by the whole program, while collected runs belong to the reporter. Counter
 * names must therefore stay the same where they are set and where they are read.
 */
#include "Figures.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace KestovanBench
{
	namespace
	{
		constexpr const char* SubjectCounter = "subject";
		// Put in front of a skip message by SkipAsPending; ReportRuns recognizes it there and
		// removes it.
		constexpr const char* PendingPrefix = "pending: ";

		std::string ReferenceCounter(size_t Index)
		{
			return "reference." + std::to_string(Index);
		}

		std::string DetailCounter(const std::string& Name)
		{
			return "detail." + Name;
		}

		// Figures in the order they were added, which is the table's order.
		std::vector<std::pair<std::string, FFigure>>& AllFigures()
		{
			static std::vector<std::pair<std::string, FFigure>> Figures;
			return Figures;
		}

		std::vector<std::pair<std::string, std::string>>& Legend()
		{
			static std::vector<std::pair<std::string, std::string>> Entries;
			return Entries;
		}

		std::string Printf(const char* Format, double Value)
		{
			char Buffer[64];
			std::snprintf(Buffer, sizeof(Buffer), Format, Value);
			return Buffer;
		}

		// Three significant digits, without an exponent.
		std::string ThreeDigits(double Value)
		{
			// 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives "1.23". Larger numbers keep
			// all their whole digits, and those below 1 still get two decimals.
			if (Value >= 100.0)
			{
				return Printf("%.0f", Value);
			}
			if (Value >= 10.0)
			{
				return Printf("%.1f", Value);
			}
			return Printf("%.2f", Value);
		}

		// Sizes step by 1024 and rates by 1000: 1536 bytes give "1.50 KiB", 2500000 per second
		// "2.50 M/s", 0.25 seconds "250 ms".
		std::string FormatValue(double Value, EUnit Unit)
		{
			if (Unit == EUnit::Bytes)
			{
				if (Value >= 1024.0 * 1024.0)
				{
					return ThreeDigits(Value / (1024.0 * 1024.0)) + " MiB";
				}
				return ThreeDigits(Value / 1024.0) + " KiB";
			}
			if (Unit == EUnit::Seconds)
			{
				return Value >= 1.0 ? ThreeDigits(Value) + " s" : ThreeDigits(Value * 1e3) + " ms";
			}
			if (Value >= 1e6)
			{
				return ThreeDigits(Value / 1e6) + " M/s";
			}
			if (Value >= 1e3)
			{
				return ThreeDigits(Value / 1e3) + " k/s";
			}
			return ThreeDigits(Value) + " /s";
		}

		std::string FormatRatio(double Ratio)
		{
			// A third decimal keeps small ratios apart: 0.034 would otherwise show as 0.03.
			return Printf(Ratio < 0.1 ? "%.3f" : "%.2f", Ratio);
		}

		// Takes a copy because it sorts. An even count averages the middle two: 9, 1, 4, 2 gives
		// (2 + 4) / 2 = 3. No values give 0.
		double Median(std::vector<double> Values)
		{
			if (Values.empty())
			{
				return 0.0;
			}
			std::sort(Values.begin(), Values.end());
			const size_t Middle = Values.size() / 2;
			return Values.size() % 2 == 1 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2.0;
		}

		std::string Pad(const std::string& Text, size_t Width)
		{
			// Text that fills its column or overflows it still gets one space, so that it does not
			// run into the next column.
			return Text.size() >= Width ? Text + " " : Text + std::string(Width - Text.size(), ' ');
		}
	} // namespace

	void AddFigure(const std::string& Name, FFigure Figure, FMeasure Measure, int Runs)
	{
		AllFigures().emplace_back(Name, std::move(Figure));
		benchmark::RegisterBenchmark(Name.c_str(),
									 [Measure](benchmark::State& State)
									 {
										 // The library expects this loop in each benchmark. With
										 // Iterations(1) the body runs once per repetition, and
										 // the bodies report their own values, so the library's
										 // timing does not enter the table.
										 for (auto _ : State)
										 {
											 Measure(State);
										 }
									 })
			->Iterations(1)
			->Repetitions(Runs)
			->UseRealTime()
			->Unit(benchmark::kMillisecond);
	}

	void SetMeasured(benchmark::State& State, double Subject, const std::vector<double>& References)
	{
		State.counters[SubjectCounter] = Subject;
		for (size_t I = 0; I < References.size(); ++I)
		{
			State.counters[ReferenceCounter(I)] = References[I];
			// The ratio is taken within one run, before any median, so that both values saw the
			// same load: 450000 over 900000 gives 0.5. A reference of 0 gives 0 instead of a
			// division by zero.
			State.counters["ratio." + std::to_string(I)] = References[I] > 0.0 ? Subject / References[I] : 0.0;
		}
	}

	void SetDetail(benchmark::State& State, const std::string& Counter, double Value)
	{
		State.counters[DetailCounter(Counter)] = Value;
	}

	void SkipAsPending(benchmark::State& State, const std::string& Why)
	{
		State.SkipWithError((PendingPrefix + Why).c_str());
	}

	void DescribeReference(const std::string& Name, const std::string& Text)
	{
		// A known name gets the new text but keeps its place in the legend.
		for (auto& Entry : Legend())
		{
			if (Entry.first == Name)
			{
				Entry.second = Text;
				return;
			}
		}
		Legend().emplace_back(Name, Text);
	}

	double Rate(double Count, FClock::time_point From, FClock::time_point To)
	{
		const double Seconds = std::chrono::duration<double>(To - From).count();
		// Two equal moments give a rate of 0, not infinity.
		return Seconds > 0.0 ? Count / Seconds : 0.0;
	}

	bool FTableReporter::ReportContext(const Context& Context)
	{
		std::printf("Kestovan benchmarks: %d runs each on %d CPUs", Runs, Context.cpu_info.num_cpus);
		if (!Context.cpu_info.load_avg.empty())
		{
			std::printf(", load average %.1f at the start", Context.cpu_info.load_avg[0]);
		}
		std::printf(".\nEach ratio is the subject over a reference measured in the same run; shown are the "
					"median\nof the runs' ratios and their spread (lowest-highest); values are medians.\n");
		std::fflush(stdout);
		// True tells the library to go on and run the benchmarks.
		return true;
	}

	void FTableReporter::ReportRuns(const std::vector<Run>& Report)
	{
		for (const Run& One : Report)
		{
			// With repetitions the library also reports aggregates such as the mean; counting
			// those as runs would distort the medians.
			if (One.run_type != Run::RT_Iteration)
			{
				continue;
			}
			// function_name is the plain name given to AddFigure. The full run name also carries
			// parts for the iterations and repetitions, and would not be found in Finalize.
			FCollected& Into = Collected[One.run_name.function_name];
			if (One.error_occurred)
			{
				Into.Error = One.error_message;
				Into.bPending = Into.Error.rfind(PendingPrefix, 0) == 0;
				if (Into.bPending)
				{
					Into.Error.erase(0, std::string(PendingPrefix).size());
				}
				else
				{
					// One failed run is enough for HasFailures, even if the other runs succeed and
					// the table shows their values.
					bFailed = true;
				}
				continue;
			}
			std::map<std::string, double> Values;
			for (const auto& [Name, Counter] : One.counters)
			{
				Values[Name] = Counter.value;
			}
			Into.Runs.push_back(std::move(Values));
		}
	}

	void FTableReporter::Finalize()
	{
		constexpr size_t CaseWidth = 30, SubjectWidth = 24, ReferenceWidth = 30, RatioWidth = 8, SpreadWidth = 14;
		std::string Group;
		std::vector<std::string> Shown; // the subjects and references in the table, for its legend
		for (const auto& [Name, Figure] : AllFigures())
		{
			const auto Found = Collected.find(Name);
			if (Found == Collected.end())
			{
				continue; // filtered out
			}
			// Noted before the check for missing runs, so the legend also explains figures that
			// failed or are pending.
			Shown.push_back(Figure.Subject);
			for (const FReference& Reference : Figure.References)
			{
				Shown.push_back(Reference.Name);
			}
			const FCollected& Data = Found->second;
			// The heading is printed whenever the group changes, so figures of one group must be
			// added one after another to share it.
			if (Figure.Group != Group)
			{
				Group = Figure.Group;
				std::printf("\n%s\n", Group.c_str());
				std::printf("  %s%s%s%s%s%s\n", Pad("case", CaseWidth).c_str(), Pad("subject", SubjectWidth).c_str(),
							Pad("reference", ReferenceWidth).c_str(), Pad("ratio", RatioWidth).c_str(),
							Pad("spread", SpreadWidth).c_str(), "goal");
			}
			if (Data.Runs.empty())
			{
				std::printf("  %s%s%s\n", Pad(Figure.Case, CaseWidth).c_str(),
							Pad(Figure.Subject, SubjectWidth).c_str(),
							((Data.bPending ? "not measured yet: " : "FAILED: ") + Data.Error).c_str());
				continue;
			}
			// Gathers one counter over the runs, passing over runs that did not set it.
			auto Values = [&Data](const std::string& Counter)
			{
				std::vector<double> Out;
				for (const auto& Run : Data.Runs)
				{
					const auto Value = Run.find(Counter);
					if (Value != Run.end())
					{
						Out.push_back(Value->second);
					}
				}
				return Out;
			};
			const std::string Subject = Figure.Subject + " " + FormatValue(Median(Values(SubjectCounter)), Figure.Unit);
			for (size_t I = 0; I < Figure.References.size(); ++I)
			{
				const FReference& Reference = Figure.References[I];
				const std::vector<double> Ratios = Values("ratio." + std::to_string(I));
				const double Ratio = Median(Ratios);
				// For no ratios both iterators are the end, which is why the spread below tests
				// for empty before reading them.
				const auto [Low, High] = std::minmax_element(Ratios.begin(), Ratios.end());
				std::string Goal;
				if (Reference.Goal)
				{
					// Compares the unrounded median: 0.496 against a goal of at least 0.5 prints
					// as 0.50 and is still missed.
					const bool bMet =
						Reference.Goal->bAtLeast ? Ratio >= Reference.Goal->Ratio : Ratio <= Reference.Goal->Ratio;
					Goal = std::string(Reference.Goal->bAtLeast ? ">= " : "<= ") + FormatRatio(Reference.Goal->Ratio) +
						   (bMet ? " met" : " MISSED");
				}
				// The case and the subject's value stand only in the first reference's row;
				// further rows leave those columns blank.
				std::printf(
					"  %s%s%s%s%s%s\n", Pad(I == 0 ? Figure.Case : "", CaseWidth).c_str(),
					Pad(I == 0 ? Subject : "", SubjectWidth).c_str(),
					Pad(Reference.Name + " " + FormatValue(Median(Values(ReferenceCounter(I))), Figure.Unit),
						ReferenceWidth)
						.c_str(),
					Pad(FormatRatio(Ratio), RatioWidth).c_str(),
					Pad(Ratios.empty() ? "" : FormatRatio(*Low) + "-" + FormatRatio(*High), SpreadWidth).c_str(),
					Goal.c_str());
			}
			for (const FDetail& Detail : Figure.Details)
			{
				std::printf("  %s%s: %s\n", Pad("", CaseWidth).c_str(), Detail.Text.c_str(),
							ThreeDigits(Median(Values(DetailCounter(Detail.Counter)))).c_str());
			}
		}
		bool bLegend = false;
		for (const auto& [Name, Text] : Legend())
		{
			// Only names that appeared in the table are explained, and the heading waits for the
			// first of them.
			if (std::find(Shown.begin(), Shown.end(), Name) == Shown.end())
			{
				continue;
			}
			if (!bLegend)
			{
				std::printf("\nSubjects and references:\n");
				bLegend = true;
			}
			std::printf("  %s: %s\n", Name.c_str(), Text.c_str());
		}
		std::fflush(stdout);
	}
} // namespace KestovanBench
