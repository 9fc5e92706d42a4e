/*
 * Runs one child program at a time and learns its peak memory while it lives. Start spawns the
 * child and a sampler thread that polls /proc into PeakBytes; Wait polls for the exit, stops the
 * sampler, and only then reaps the child and reads the peak. A positive Pid means a child not yet
 * reaped, which the destructor kills. The two atomics are the state the sampler shares with its
 * owner.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace KestovanBench
{
	namespace
	{
		// The process's high-water mark of resident memory, or 0 once it has none (a zombie).
		uint64_t HighWaterBytes(int Pid)
		{
			std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
			std::string Line;
			while (std::getline(Status, Line))
			{
				if (Line.rfind("VmHWM:", 0) == 0)
				{
					// stoull skips the blanks and stops at the unit: "VmHWM: 2048 kB" gives 2048 *
					// 1024 = 2097152.
					return std::stoull(Line.substr(6)) * 1024u; // given in kB
				}
			}
			return 0;
		}
	} // namespace

	FChildProcess::~FChildProcess()
	{
		StopSampling();
		if (Pid > 0)
		{
			::kill(Pid, SIGKILL);
			int Status = 0;
			::waitpid(Pid, &Status, 0);
		}
	}

	bool FChildProcess::Start(const std::string& Program, const std::vector<std::string>& Arguments,
							  const std::string& StdoutPath, const std::string& StderrPath, std::string& OutError)
	{
		std::vector<char*> Argv;
		Argv.push_back(const_cast<char*>(Program.c_str()));
		for (const std::string& Argument : Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, 1, StdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_addopen(&Actions, 2, StderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		pid_t Child = -1;
		// posix_spawn returns the error number itself instead of setting errno, hence
		// strerror(Result) below.
		const int Result = ::posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		if (Result != 0)
		{
			OutError = "cannot start " + Program + ": " + std::strerror(Result);
			return false;
		}
		Pid = Child;
		PeakBytes.store(0);
		bSampling.store(true);
		// Child is captured by value, so the thread never reads Pid, which Wait changes. No
		// earlier sampler may still be joinable here: assigning over one terminates the program.
		Sampler = std::thread(
			[this, Child]
			{
				while (bSampling.load())
				{
					const uint64_t Bytes = HighWaterBytes(Child);
					if (Bytes > PeakBytes.load())
					{
						PeakBytes.store(Bytes);
					}
					std::this_thread::sleep_for(std::chrono::milliseconds(2));
				}
			});
		return true;
	}

	std::optional<FChildEnd> FChildProcess::Wait(std::chrono::milliseconds Patience)
	{
		if (Pid <= 0)
		{
			return std::nullopt;
		}
		const auto Until = std::chrono::steady_clock::now() + Patience;
		for (;;)
		{
			// Seen ended but not reaped yet, so the sampler cannot read a process that took its id.
			siginfo_t Info{};
			const int Seen = ::waitid(P_PID, id_t(Pid), &Info, WEXITED | WNOHANG | WNOWAIT);
			// With WNOHANG and nothing ended, waitid also returns 0 but leaves si_pid at 0.
			if (Seen == 0 && Info.si_pid == Pid)
			{
				StopSampling();
				int Status = 0;
				::waitpid(Pid, &Status, 0);
				Pid = -1;
				FChildEnd End;
				// A child ended by SIGINT (2) gives 128 + 2 = 130.
				End.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
				End.PeakResidentBytes = PeakBytes.load();
				return End;
			}
			if (Seen < 0 && errno != EINTR)
			{
				StopSampling();
				Pid = -1;
				return std::nullopt;
			}
			if (std::chrono::steady_clock::now() >= Until)
			{
				// Pid and the sampler stay as they are, so Wait can be called again.
				return std::nullopt;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	void FChildProcess::Interrupt()
	{
		if (Pid > 0)
		{
			::kill(Pid, SIGINT);
		}
	}

	void FChildProcess::StopSampling()
	{
		bSampling.store(false);
		if (Sampler.joinable())
		{
			Sampler.join();
		}
	}
} // namespace KestovanBench
