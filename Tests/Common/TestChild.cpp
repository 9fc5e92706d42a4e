// A small program for the test support's own tests: it reports its arguments and environment,
// copies standard input, writes to standard error, sleeps or exits with a chosen code.
//   --print-args  --print-env NAME  --echo-stdin  --stderr TEXT  --sleep MILLISECONDS  --exit CODE

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include "KestovanText/Utf.h"

// The arguments as UTF-8: the narrow ones would be in the ANSI code page.
static std::vector<std::string> Utf8Arguments(int, char**)
{
	int Count = 0;
	LPWSTR* Wides = CommandLineToArgvW(GetCommandLineW(), &Count);
	std::vector<std::string> Out;
	for (int I = 0; I < Count; ++I)
	{
		Out.push_back(Kestovan::Text::Utf16ToUtf8(std::wstring_view(Wides[I])));
	}
	LocalFree(Wides);
	return Out;
}
#else
static std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
	return std::vector<std::string>(argv, argv + argc);
}
#endif

int main(int argc, char** argv)
{
	const std::vector<std::string> Arguments = Utf8Arguments(argc, argv);
	std::vector<char*> Pointers;
	for (const std::string& Each : Arguments)
	{
		Pointers.push_back(const_cast<char*>(Each.c_str()));
	}
	argc = int(Pointers.size());
	argv = Pointers.data();
	int Code = 0;
	for (int I = 1; I < argc; ++I)
	{
		const std::string Argument = argv[I];
		const bool bHasValue = I + 1 < argc;
		if (Argument == "--print-args")
		{
			for (int K = 1; K < argc; ++K)
			{
				std::printf("[%s]\n", argv[K]);
			}
		}
		else if (Argument == "--print-env" && bHasValue)
		{
			const char* Value = std::getenv(argv[++I]);
			std::printf("%s=%s\n", argv[I], Value ? Value : "<unset>");
		}
		else if (Argument == "--echo-stdin")
		{
			char Buffer[4096];
			size_t Read = 0;
			while ((Read = std::fread(Buffer, 1, sizeof(Buffer), stdin)) > 0)
			{
				std::fwrite(Buffer, 1, Read, stdout);
			}
		}
		else if (Argument == "--stderr" && bHasValue)
		{
			std::fprintf(stderr, "%s\n", argv[++I]);
		}
		else if (Argument == "--sleep" && bHasValue)
		{
			std::fflush(stdout);
			std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++I])));
		}
		else if (Argument == "--exit" && bHasValue)
		{
			Code = std::atoi(argv[++I]);
		}
	}
	std::fflush(stdout);
	return Code;
}
