// A child program run by the benchmarks, with its peak resident size once it has ended (which the
// tests' process helper does not report). Standard input is the null device; standard output and
// error go to the files given. The child is killed and reaped, by its own id, if it is still running
// when this goes.
//
// The peak is the child's own high-water mark (VmHWM), sampled from /proc every few milliseconds
// while it runs. wait4's ru_maxrss would not do: the child starts as a copy of this process, whose
// own high-water mark the kernel carries over into the child's at exec.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <atomic>
#include <string>
#include <thread>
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
		// Asks it to stop, as Ctrl-C does (SIGINT), while it runs.
		void Interrupt();

	private:
		void StopSampling();

		int Pid = -1;
		std::thread Sampler;
		std::atomic<bool> bSampling{false};
		std::atomic<uint64_t> PeakBytes{0};
	};
} // namespace KestovanBench
