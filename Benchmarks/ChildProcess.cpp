#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace KestovanBench
{
	FChildProcess::~FChildProcess()
	{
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
		const int Result = ::posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		if (Result != 0)
		{
			OutError = "cannot start " + Program + ": " + std::strerror(Result);
			return false;
		}
		Pid = Child;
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
			int Status = 0;
			rusage Usage{};
			const pid_t Done = ::wait4(Pid, &Status, WNOHANG, &Usage);
			if (Done == Pid)
			{
				Pid = -1;
				FChildEnd End;
				End.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
				End.PeakResidentBytes = uint64_t(Usage.ru_maxrss) * 1024u; // kilobytes on Linux
				return End;
			}
			if (Done < 0 && errno != EINTR)
			{
				Pid = -1;
				return std::nullopt;
			}
			if (std::chrono::steady_clock::now() >= Until)
			{
				return std::nullopt;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
} // namespace KestovanBench
