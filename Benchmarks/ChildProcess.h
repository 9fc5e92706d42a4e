// A child program run by the benchmarks, with its peak resident size once it has ended (which the
// tests' process helper does not report). Standard input is the null device; standard output and
// error go to the files given. The child is killed and reaped, by its own id, if it is still running
// when this goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KestovanBench
{
	struct FChildEnd
	{
		int ExitCode = -1;				// 128 + the signal's number when a signal ended it
		uint64_t PeakResidentBytes = 0; // the most memory it held at once
	};

	class FChildProcess
	{
	public:
		FChildProcess() = default;
		~FChildProcess();
		FChildProcess(const FChildProcess&) = delete;
		FChildProcess& operator=(const FChildProcess&) = delete;

		bool Start(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& StdoutPath,
				   const std::string& StderrPath, std::string& OutError);
		// Its end, once it has exited within Patience.
		std::optional<FChildEnd> Wait(std::chrono::milliseconds Patience);

	private:
		int Pid = -1;
	};
} // namespace KestovanBench
