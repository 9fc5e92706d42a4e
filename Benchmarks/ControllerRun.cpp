/*
 * Starts the staged controller on a free port and turns its exit into a result or a message.
 * Callers connect to Port after Start, and must give Finish the same Folder, because it reads back
 * the log that Start sent there.
 */
#include "ControllerRun.h"

namespace KestovanBench
{
	bool FControllerRun::Start(const KestovanTest::FTempDir& Folder, const std::vector<std::string>& Arguments,
							   std::string& OutError)
	{
		Port = KestovanTest::FreeLoopbackPort();
		std::vector<std::string> All = {"--port", std::to_string(Port)};
		All.insert(All.end(), Arguments.begin(), Arguments.end());
		return Process.Start(KestovanTest::Utf8(KestovanTest::StagedController()), All, "/dev/null",
							 KestovanTest::Utf8(Folder / "controller.log"), OutError);
	}

	bool FControllerRun::Finish(const KestovanTest::FTempDir& Folder, FChildEnd& OutEnd, std::string& OutError)
	{
		const std::optional<FChildEnd> End = Process.Wait(std::chrono::seconds(30));
		if (End && End->ExitCode == 0)
		{
			OutEnd = *End;
			return true;
		}
		const std::vector<std::string> Log = KestovanTest::ReadLines(Folder / "controller.log");
		// After a timeout the child is left running until Process is destroyed.
		OutError = (End ? "the controller exited " + std::to_string(End->ExitCode) : "the controller did not exit") +
				   (Log.empty() ? std::string() : " (" + Log.back() + ")");
		return false;
	}
} // namespace KestovanBench
