/*
 * Sets up a throwaway project folder, launches the host in it as a child process and turns the
 * host's redirected output into counts and a trace. Construction lays out the files, a start adds
 * the scene and the port, and from then on the output file is the only channel back: it can be
 * polled while the host runs and parsed whole at any time. The temporary folder is shared by all
 * these steps.
 */
#include "HostRun.h"

#include <fstream>
#include <thread>

namespace KestovanBench
{
	namespace fs = KestovanTest::fs;

	std::string HostProgram()
	{
		return KestovanTest::Utf8(KestovanTest::BinDir() / "KestovanHost");
	}

	FHostRun::FHostRun()
	{
		// The project and the plug-in's descriptor, as a project that carries the plug-in has them.
		const fs::path Source(KESTOVAN_SOURCE_DIR);
		const fs::path Plugin = Temp / "Project" / "Plugins" / "KestovanPlugin";
		// Creating the innermost folder also makes Project and Plugin above it, which the copies
		// below need, since copying a file creates no directories.
		fs::create_directories(Plugin / "Config");
		fs::copy_file(Source / "KestovanDemo.uproject", Temp / "Project" / "KestovanDemo.uproject");
		fs::copy_file(Source / "Plugins" / "KestovanPlugin" / "KestovanPlugin.uplugin",
					  Plugin / "KestovanPlugin.uplugin");
		fs::copy_file(Source / "Plugins" / "KestovanPlugin" / "Config" / "DefaultKestovanPlugin.ini",
					  Plugin / "Config" / "DefaultKestovanPlugin.ini");
		Entry.SetLocation(KestovanTest::Utf8(KestovanTest::StagedController()));
	}

	bool FHostRun::Start(size_t Actors, bool bTagged, uint16_t Port, int64_t Frames, std::string& OutError,
						 const std::vector<std::string>& Extra)
	{
		KestovanRoad::WriteTaggedScene(Temp / "scene.json", Actors, bTagged);
		// Set before the process starts, because a child gets its environment at launch.
		KestovanTest::SetEnvironment("KESTOVAN_PORT", std::to_string(Port));
		std::vector<std::string> Arguments = {
			"--project", KestovanTest::Utf8(Temp / "Project" / "KestovanDemo.uproject"),
			"--scene",	 KestovanTest::Utf8(Temp / "scene.json"),
			"--frames",	 std::to_string(Frames),
			"--verbose", "-unattended"};
		Arguments.insert(Arguments.end(), Extra.begin(), Extra.end());
		return Process.Start(HostProgram(), Arguments, KestovanTest::Utf8(Temp / "host-out.txt"),
							 KestovanTest::Utf8(Temp / "host-err.txt"), OutError);
	}

	size_t FHostRun::CountApplied()
	{
		std::ifstream File(Temp / "host-out.txt", std::ios::binary);
		File.seekg(std::streamoff(ReadOffset));
		std::string Chunk((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
		// Only whole lines are counted; a line still being written waits for the next call.
		const size_t LastLineEnd = Chunk.rfind('\n');
		if (LastLineEnd == std::string::npos)
		{
			return Applied;
		}
		// Moves just past the last newline. With "ab\ncd" read, the offset grows by 3, and "cd" is
		// read again next time with its rest.
		ReadOffset += LastLineEnd + 1;
		Applied += KestovanRoad::CountUpdateLines(Chunk.substr(0, LastLineEnd + 1));
		return Applied;
	}

	bool FHostRun::Finish(FChildEnd& OutEnd, FClock::time_point& OutEnded, std::string& OutError)
	{
		const std::optional<FChildEnd> End = Process.Wait(std::chrono::seconds(120));
		OutEnded = FClock::now();
		if (End && End->ExitCode == 0)
		{
			// OutEnd is filled only on exit code 0, while OutEnded is set on failure too.
			OutEnd = *End;
			return true;
		}
		const std::vector<std::string> Errors = KestovanTest::ReadLines(Temp / "host-err.txt");
		OutError = (End ? "the host exited " + std::to_string(End->ExitCode) : "the host did not exit") +
				   (Errors.empty() ? std::string() : " (" + Errors.back() + ")");
		return false;
	}

	KestovanRoad::FHostTrace FHostRun::Trace() const
	{
		return KestovanRoad::ReadHostTrace(KestovanTest::ReadFile(Temp / "host-out.txt"));
	}
} // namespace KestovanBench
