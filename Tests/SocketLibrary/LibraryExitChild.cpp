// A program that loads the staged socket library by path, connects to the controller on
// KESTOVAN_PORT and ends with the library thread still running, without disconnect():
//   release  releases the library first, then returns from main
//   keep     exits with the library still loaded
// It exits 0 unless the connection never came up (3) or the library is not there (2).

#include "KestovanSocket.h"
#include "KestovanTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace KestovanTest;

namespace
{
	// Never destroyed in "keep": the process ends with the library loaded.
	FLibrary* Library = nullptr;
} // namespace

int main(int Count, char** Values)
{
	const bool bRelease = Count > 1 && std::strcmp(Values[1], "release") == 0;
	Library = new FLibrary(StagedLibrary());
	const auto Connect = Library->Function<void (*)(const char*, const char*)>("connect");
	const auto IsConnected = Library->Function<int32_t (*)(void)>("isConnectedToKestovan");
	if (!Library->IsLoaded() || !Connect || !IsConnected)
	{
		std::fprintf(stderr, "cannot use %s: %s\n", Utf8(StagedLibrary()).c_str(), Library->Error().c_str());
		return 2;
	}
	Connect("UNREAL", "LibraryExitChild");
	if (!WaitUntil([&] { return IsConnected() == 1; }))
	{
		return 3;
	}
	if (bRelease)
	{
		delete Library;
		Library = nullptr;
	}
	return 0;
}
