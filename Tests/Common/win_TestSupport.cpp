// The test support on Windows (and under Wine).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <tlhelp32.h>

#include "KestovanTestSupport.h"

#include "KestovanText/Utf.h"

#include <cstdio>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <map>
#include <sys/stat.h>

namespace KestovanTest
{
	namespace
	{
		std::wstring Wide(const std::string& Text)
		{
			return Kestovan::Text::Utf8ToUtf16<wchar_t>(Text);
		}

		std::string Narrow(const std::wstring& Text)
		{
			return Kestovan::Text::Utf16ToUtf8(Text);
		}

		bool StartSockets()
		{
			static const bool bReady = []
			{
				WSADATA Data;
				return WSAStartup(MAKEWORD(2, 2), &Data) == 0;
			}();
			return bReady;
		}

		// Quotes one argument so that the C runtime's command-line parser gives it back unchanged.
		void AppendQuoted(std::wstring& CommandLine, const std::wstring& Argument)
		{
			if (!CommandLine.empty())
			{
				CommandLine += L' ';
			}
			if (!Argument.empty() && Argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
			{
				CommandLine += Argument;
				return;
			}
			CommandLine += L'"';
			size_t Backslashes = 0;
			for (const wchar_t C : Argument)
			{
				if (C == L'\\')
				{
					++Backslashes;
					continue;
				}
				CommandLine.append(C == L'"' ? Backslashes * 2 + 1 : Backslashes, L'\\');
				Backslashes = 0;
				CommandLine += C;
			}
			CommandLine.append(Backslashes * 2, L'\\');
			CommandLine += L'"';
		}

		std::wstring Upper(std::wstring Text)
		{
			for (wchar_t& C : Text)
			{
				C = wchar_t(std::towupper(C));
			}
			return Text;
		}

		HANDLE OpenInheritable(const fs::path& Path, bool bWrite)
		{
			SECURITY_ATTRIBUTES Inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
			return CreateFileW(Path.empty() ? L"NUL" : Path.wstring().c_str(), bWrite ? GENERIC_WRITE : GENERIC_READ,
							   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &Inherit,
							   bWrite ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
		}

		HANDLE InheritableCopy(HANDLE Handle)
		{
			HANDLE Copy = nullptr;
			if (Handle && Handle != INVALID_HANDLE_VALUE &&
				DuplicateHandle(GetCurrentProcess(), Handle, GetCurrentProcess(), &Copy, 0, TRUE,
								DUPLICATE_SAME_ACCESS))
			{
				return Copy;
			}
			return nullptr;
		}
	} // namespace

	fs::path ExecutableDir()
	{
		std::wstring Path(32768, L'\0');
		const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
		Path.resize(Length);
		return fs::path(Path).parent_path();
	}

	const char* ExecutableSuffix()
	{
		return ".exe";
	}

	uint16_t FreeLoopbackPort()
	{
		if (!StartSockets())
		{
			return 0;
		}
		const SOCKET Handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
		if (Handle == INVALID_SOCKET)
		{
			return 0;
		}
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		int Length = sizeof(Address);
		uint16_t Port = 0;
		if (bind(Handle, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
			getsockname(Handle, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
		{
			Port = ntohs(Address.sin_port);
		}
		closesocket(Handle);
		return Port;
	}

	bool CanConnectLoopback(uint16_t Port)
	{
		if (!StartSockets())
		{
			return false;
		}
		const SOCKET Handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
		if (Handle == INVALID_SOCKET)
		{
			return false;
		}
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(Port);
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		const bool bConnected = connect(Handle, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
		closesocket(Handle);
		return bConnected;
	}

	FProcess::~FProcess()
	{
		if (Handle != -1)
		{
			if (!Code)
			{
				Kill();
			}
			CloseHandle(reinterpret_cast<HANDLE>(Handle));
		}
	}

	bool FProcess::Start(const fs::path& Program, const FProcessOptions& Options, std::string* OutError)
	{
		std::wstring CommandLine;
		AppendQuoted(CommandLine, Program.wstring());
		for (const std::string& Argument : Options.Arguments)
		{
			AppendQuoted(CommandLine, Wide(Argument));
		}

		// Our environment with the additions, names compared without regard to case, sorted.
		std::map<std::wstring, std::pair<std::wstring, std::wstring>> Environment;
		if (wchar_t* Block = GetEnvironmentStringsW())
		{
			for (const wchar_t* Each = Block; *Each; Each += wcslen(Each) + 1)
			{
				const std::wstring Entry = Each;
				const size_t Equals = Entry.find(L'=', 1);
				if (Equals != std::wstring::npos)
				{
					Environment[Upper(Entry.substr(0, Equals))] = {Entry.substr(0, Equals), Entry.substr(Equals + 1)};
				}
			}
			FreeEnvironmentStringsW(Block);
		}
		for (const auto& [Name, Value] : Options.Environment)
		{
			Environment[Upper(Wide(Name))] = {Wide(Name), Wide(Value)};
		}
		std::wstring Block;
		for (const auto& [Key, Entry] : Environment)
		{
			Block += Entry.first + L"=" + Entry.second;
			Block.push_back(L'\0');
		}
		Block.push_back(L'\0');

		HANDLE Input = OpenInheritable(Options.StdinFile, false);
		HANDLE Output = Options.StdoutFile.empty() ? InheritableCopy(GetStdHandle(STD_OUTPUT_HANDLE))
												   : OpenInheritable(Options.StdoutFile, true);
		HANDLE Error = Options.StderrFile.empty() ? InheritableCopy(GetStdHandle(STD_ERROR_HANDLE))
												  : OpenInheritable(Options.StderrFile, true);
		STARTUPINFOW Startup{};
		Startup.cb = sizeof(Startup);
		Startup.dwFlags = STARTF_USESTDHANDLES;
		Startup.hStdInput = Input == INVALID_HANDLE_VALUE ? nullptr : Input;
		Startup.hStdOutput = Output == INVALID_HANDLE_VALUE ? nullptr : Output;
		Startup.hStdError = Error == INVALID_HANDLE_VALUE ? nullptr : Error;
		PROCESS_INFORMATION Process{};
		const BOOL bStarted = CreateProcessW(Program.wstring().c_str(), CommandLine.data(), nullptr, nullptr, TRUE,
											 CREATE_UNICODE_ENVIRONMENT, Block.data(), nullptr, &Startup, &Process);
		const DWORD Failure = GetLastError();
		for (HANDLE Each : {Startup.hStdInput, Startup.hStdOutput, Startup.hStdError})
		{
			if (Each)
			{
				CloseHandle(Each);
			}
		}
		if (!bStarted)
		{
			if (OutError)
			{
				*OutError = "CreateProcessW " + Narrow(Program.wstring()) + ": error " + std::to_string(Failure);
			}
			return false;
		}
		CloseHandle(Process.hThread);
		if (Handle != -1)
		{
			CloseHandle(reinterpret_cast<HANDLE>(Handle));
		}
		Handle = reinterpret_cast<intptr_t>(Process.hProcess);
		Code.reset();
		return true;
	}

	bool FProcess::Poll(int TimeoutMs)
	{
		if (Code)
		{
			return true;
		}
		if (Handle == -1)
		{
			return false;
		}
		if (WaitForSingleObject(reinterpret_cast<HANDLE>(Handle), DWORD(TimeoutMs)) != WAIT_OBJECT_0)
		{
			return false;
		}
		DWORD ExitCode = 0;
		GetExitCodeProcess(reinterpret_cast<HANDLE>(Handle), &ExitCode);
		Code = int(ExitCode);
		return true;
	}

	bool FProcess::WaitForExit(std::chrono::milliseconds Timeout)
	{
		return Poll(int(Timeout.count()));
	}

	bool FProcess::IsRunning()
	{
		return Handle != -1 && !Poll(0);
	}

	void FProcess::Kill()
	{
		if (Handle != -1 && !Poll(0))
		{
			TerminateProcess(reinterpret_cast<HANDLE>(Handle), 137);
			Poll(60000);
		}
	}

	FLibrary::FLibrary(const fs::path& Path)
	{
		Handle = reinterpret_cast<void*>(LoadLibraryW(Path.wstring().c_str()));
		if (!Handle)
		{
			LoadError = "LoadLibraryW failed with error " + std::to_string(GetLastError());
		}
	}

	FLibrary::~FLibrary()
	{
		Release();
	}

	void* FLibrary::Symbol(const char* Name) const
	{
		return Handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle), Name)) : nullptr;
	}

	void FLibrary::Release()
	{
		if (Handle)
		{
			FreeLibrary(static_cast<HMODULE>(Handle));
			Handle = nullptr;
		}
	}

	bool IsLibraryLoaded(const fs::path& Path)
	{
		return GetModuleHandleW(fs::absolute(Path).make_preferred().wstring().c_str()) != nullptr;
	}

	std::vector<uint64_t> ThreadIds()
	{
		std::vector<uint64_t> Ids;
		const HANDLE Snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
		if (Snapshot == INVALID_HANDLE_VALUE)
		{
			return Ids;
		}
		THREADENTRY32 Entry{};
		Entry.dwSize = sizeof(Entry);
		for (BOOL bMore = Thread32First(Snapshot, &Entry); bMore; bMore = Thread32Next(Snapshot, &Entry))
		{
			if (Entry.th32OwnerProcessID == GetCurrentProcessId())
			{
				Ids.push_back(Entry.th32ThreadID);
			}
		}
		CloseHandle(Snapshot);
		return Ids;
	}

	FStderrCapture::FStderrCapture()
	{
		std::fflush(stderr);
		const int Fd = _wopen((Folder.Path() / "stderr.txt").wstring().c_str(),
							  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
		SavedFd = _dup(2);
		if (Fd >= 0 && SavedFd >= 0)
		{
			_dup2(Fd, 2);
			bActive = true;
		}
		if (Fd >= 0)
		{
			_close(Fd);
		}
	}

	std::string FStderrCapture::Stop()
	{
		if (bActive)
		{
			std::fflush(stderr);
			_dup2(SavedFd, 2);
			_close(SavedFd);
			bActive = false;
		}
		return ReadFile(Folder.Path() / "stderr.txt");
	}

	void SetEnvironment(const std::string& Name, const std::string& Value)
	{
		// Both the process's block (read by loaded libraries) and the C runtime's copy.
		_wputenv((Wide(Name) + L"=" + Wide(Value)).c_str());
		SetEnvironmentVariableW(Wide(Name).c_str(), Wide(Value).c_str());
	}

	void UnsetEnvironment(const std::string& Name)
	{
		_wputenv((Wide(Name) + L"=").c_str());
		SetEnvironmentVariableW(Wide(Name).c_str(), nullptr);
	}

	std::optional<std::string> GetEnvironment(const std::string& Name)
	{
		const std::wstring WideName = Wide(Name);
		const DWORD Size = GetEnvironmentVariableW(WideName.c_str(), nullptr, 0);
		if (Size == 0)
		{
			return std::nullopt;
		}
		std::wstring Value(Size, L'\0');
		const DWORD Length = GetEnvironmentVariableW(WideName.c_str(), Value.data(), Size);
		Value.resize(Length);
		return Narrow(Value);
	}
} // namespace KestovanTest
