// The test support on POSIX systems.

#include "KestovanTestSupport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace KestovanTest
{
	fs::path ExecutableDir()
	{
		char Buffer[PATH_MAX];
		const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return fs::current_path();
		}
		return fs::path(std::string(Buffer, size_t(Length))).parent_path();
	}

	const char* ExecutableSuffix()
	{
		return "";
	}

	uint16_t FreeLoopbackPort()
	{
		const int Fd = ::socket(AF_INET, SOCK_STREAM, 0);
		if (Fd < 0)
		{
			return 0;
		}
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		uint16_t Port = 0;
		if (::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
			::getsockname(Fd, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
		{
			Port = ntohs(Address.sin_port);
		}
		::close(Fd);
		return Port;
	}

	bool CanConnectLoopback(uint16_t Port)
	{
		const int Fd = ::socket(AF_INET, SOCK_STREAM, 0);
		if (Fd < 0)
		{
			return false;
		}
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(Port);
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// The C library's connect: the socket library is loaded with local scope and cannot shadow it.
		const bool bConnected = ::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
		::close(Fd);
		return bConnected;
	}

	FProcess::~FProcess()
	{
		if (Handle > 0 && !Code)
		{
			Kill();
		}
	}

	bool FProcess::Start(const fs::path& Program, const FProcessOptions& Options, std::string* OutError)
	{
		std::vector<std::string> Argv{Program.string()};
		Argv.insert(Argv.end(), Options.Arguments.begin(), Options.Arguments.end());
		std::vector<char*> ArgvPointers;
		for (std::string& Each : Argv)
		{
			ArgvPointers.push_back(Each.data());
		}
		ArgvPointers.push_back(nullptr);

		std::map<std::string, std::string> Environment;
		for (char** Each = environ; Each && *Each; ++Each)
		{
			const std::string Entry = *Each;
			const size_t Equals = Entry.find('=');
			if (Equals != std::string::npos)
			{
				Environment[Entry.substr(0, Equals)] = Entry.substr(Equals + 1);
			}
		}
		for (const auto& [Name, Value] : Options.Environment)
		{
			Environment[Name] = Value;
		}
		std::vector<std::string> EnvironmentEntries;
		for (const auto& [Name, Value] : Environment)
		{
			EnvironmentEntries.push_back(Name + "=" + Value);
		}
		std::vector<char*> EnvironmentPointers;
		for (std::string& Each : EnvironmentEntries)
		{
			EnvironmentPointers.push_back(Each.data());
		}
		EnvironmentPointers.push_back(nullptr);

		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		const std::string Input = Options.StdinFile.empty() ? std::string("/dev/null") : Options.StdinFile.string();
		posix_spawn_file_actions_addopen(&Actions, 0, Input.c_str(), O_RDONLY, 0);
		const std::string Output = Options.StdoutFile.string();
		const std::string Error = Options.StderrFile.string();
		if (!Output.empty())
		{
			posix_spawn_file_actions_addopen(&Actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		}
		if (!Error.empty())
		{
			posix_spawn_file_actions_addopen(&Actions, 2, Error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		}
		pid_t Pid = 0;
		const int Status =
			posix_spawn(&Pid, Argv[0].c_str(), &Actions, nullptr, ArgvPointers.data(), EnvironmentPointers.data());
		posix_spawn_file_actions_destroy(&Actions);
		if (Status != 0)
		{
			if (OutError)
			{
				*OutError = "posix_spawn " + Argv[0] + ": " + std::strerror(Status);
			}
			return false;
		}
		Handle = Pid;
		Code.reset();
		return true;
	}

	bool FProcess::Poll(int TimeoutMs)
	{
		if (Code)
		{
			return true;
		}
		if (Handle <= 0)
		{
			return false;
		}
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
		for (;;)
		{
			int Status = 0;
			const pid_t Done = ::waitpid(pid_t(Handle), &Status, WNOHANG);
			if (Done == pid_t(Handle))
			{
				Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
				return true;
			}
			if (Done < 0 && errno != EINTR)
			{
				Code = -1;
				return true;
			}
			if (std::chrono::steady_clock::now() >= Deadline)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	bool FProcess::WaitForExit(std::chrono::milliseconds Timeout)
	{
		return Poll(int(Timeout.count()));
	}

	bool FProcess::IsRunning()
	{
		return Handle > 0 && !Poll(0);
	}

	void FProcess::Kill()
	{
		if (Handle > 0 && !Poll(0))
		{
			::kill(pid_t(Handle), SIGKILL);
			Poll(60000);
		}
	}

	FLibrary::FLibrary(const fs::path& Path)
	{
		// Local scope, as the plug-in's loader does: the library's `connect` stays out of the
		// process's global symbols.
		Handle = ::dlopen(Path.string().c_str(), RTLD_NOW | RTLD_LOCAL);
		if (!Handle)
		{
			const char* Why = ::dlerror();
			LoadError = Why ? Why : "dlopen failed";
		}
	}

	FLibrary::~FLibrary()
	{
		Release();
	}

	void* FLibrary::Symbol(const char* Name) const
	{
		void* Address = Handle ? ::dlsym(Handle, Name) : nullptr;
		if (!Address)
		{
			return nullptr;
		}
		// dlsym searches the library's dependencies too; only a definition of the library itself
		// counts, as with GetProcAddress.
		link_map* Library = nullptr;
		link_map* Owner = nullptr;
		Dl_info Info{};
		if (::dlinfo(Handle, RTLD_DI_LINKMAP, &Library) != 0 ||
			::dladdr1(Address, &Info, reinterpret_cast<void**>(&Owner), RTLD_DL_LINKMAP) == 0 || Owner != Library)
		{
			return nullptr;
		}
		return Address;
	}

	void FLibrary::Release()
	{
		if (Handle)
		{
			::dlclose(Handle);
			Handle = nullptr;
		}
	}

	bool IsLibraryLoaded(const fs::path& Path)
	{
		void* Handle = ::dlopen(Path.string().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
		if (!Handle)
		{
			return false;
		}
		::dlclose(Handle);
		return true;
	}

	std::vector<uint64_t> ThreadIds()
	{
		std::vector<uint64_t> Ids;
		std::error_code Error;
		for (const fs::directory_entry& Entry : fs::directory_iterator("/proc/self/task", Error))
		{
			Ids.push_back(std::stoull(Entry.path().filename().string()));
		}
		return Ids;
	}

	FStderrCapture::FStderrCapture()
	{
		std::fflush(stderr);
		const std::string File = (Folder.Path() / "stderr.txt").string();
		const int Fd = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		SavedFd = ::dup(2);
		if (Fd >= 0 && SavedFd >= 0)
		{
			::dup2(Fd, 2);
			bActive = true;
		}
		if (Fd >= 0)
		{
			::close(Fd);
		}
	}

	std::string FStderrCapture::Stop()
	{
		if (bActive)
		{
			std::fflush(stderr);
			::dup2(SavedFd, 2);
			::close(SavedFd);
			bActive = false;
		}
		return ReadFile(Folder.Path() / "stderr.txt");
	}

	void SetEnvironment(const std::string& Name, const std::string& Value)
	{
		::setenv(Name.c_str(), Value.c_str(), 1);
	}

	void UnsetEnvironment(const std::string& Name)
	{
		::unsetenv(Name.c_str());
	}

	std::optional<std::string> GetEnvironment(const std::string& Name)
	{
		if (const char* Value = std::getenv(Name.c_str()))
		{
			return std::string(Value);
		}
		return std::nullopt;
	}
} // namespace KestovanTest
