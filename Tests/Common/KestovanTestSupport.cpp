// The platform-neutral half of the test support; the rest is in posix_/win_TestSupport.cpp.

#include "KestovanTestSupport.h"

#include "KestovanSocketExportNames.h"
#include "KestovanText/Path.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace KestovanTest
{
	fs::path BuildDir()
	{
		return ExecutableDir().parent_path();
	}

	fs::path BinDir()
	{
		return ExecutableDir();
	}

	fs::path StageDir()
	{
		return BuildDir() / "stage";
	}

	fs::path StageVariantsDir()
	{
		return BuildDir() / "stage-variants";
	}

	fs::path StagedController()
	{
		return StageDir() / (std::string("KestovanEditor") + ExecutableSuffix());
	}

	fs::path StagedLibrary()
	{
		// The file name ends in .dll on every platform, so ExecutableSuffix plays no part here.
		return StageDir() / "app" / "bin" / "x64" / "KestovanSocket.dll";
	}

	fs::path VariantLibrary(const std::string& MissingExport)
	{
		// For "connect" the folder under stage-variants is without-connect.
		return StageVariantsDir() / ("without-" + MissingExport) / "app" / "bin" / "x64" / "KestovanSocket.dll";
	}

	FTempDir::FTempDir()
	{
		// Shared by all instances and threads of the process, so two names differ even if the
		// random numbers repeat.
		static std::atomic<unsigned> Counter{0};
		std::random_device Random;
		const fs::path Base = fs::temp_directory_path();
		for (int Attempt = 0; Attempt < 100; ++Attempt)
		{
			const fs::path Candidate =
				Base / ("kestovan-test-" + std::to_string(Random()) + "-" + std::to_string(Counter.fetch_add(1)));
			std::error_code Error;
			// True only when this call made the folder; an existing one gives false and another
			// name is tried. The destructor therefore deletes nothing that was there before.
			if (fs::create_directory(Candidate, Error))
			{
				Root = Candidate;
				return;
			}
		}
		throw std::runtime_error("cannot create a temporary folder under " + Base.string());
	}

	FTempDir::~FTempDir()
	{
		std::error_code Error;
		// The overload with an error code does not throw for file system errors, so a file still
		// in use at worst leaves the folder behind.
		fs::remove_all(Root, Error);
	}

	// Condition runs at least once, even with a zero Bound. Bound is checked only between calls,
	// so a slow Condition can overrun it.
	bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Bound)
	{
		const auto Deadline = std::chrono::steady_clock::now() + Bound;
		for (;;)
		{
			if (Condition())
			{
				return true;
			}
			if (std::chrono::steady_clock::now() >= Deadline)
			{
				// One last look, since the condition may have come true after the check above.
				return Condition();
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	std::string ReadFile(const fs::path& Path)
	{
		// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty
		// text, the same as an empty file.
		std::ifstream In(Path, std::ios::binary);
		std::ostringstream Text;
		Text << In.rdbuf();
		return Text.str();
	}

	std::vector<std::string> ReadLines(const fs::path& Path)
	{
		std::vector<std::string> Lines;
		std::istringstream In(ReadFile(Path));
		// "a\r\nb\n" gives "a" and "b": the final newline adds no empty line, and a last line
		// without one still counts.
		for (std::string Line; std::getline(In, Line);)
		{
			if (!Line.empty() && Line.back() == '\r')
			{
				Line.pop_back();
			}
			Lines.push_back(Line);
		}
		return Lines;
	}

	void WriteFile(const fs::path& Path, const std::string& Text)
	{
		// A bare file name has no parent, so there is no folder to create.
		if (Path.has_parent_path())
		{
			fs::create_directories(Path.parent_path());
		}
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Text;
	}

	std::vector<std::string> LinesContaining(const std::string& Text, const std::string& Needle)
	{
		std::vector<std::string> Found;
		std::istringstream In(Text);
		for (std::string Line; std::getline(In, Line);)
		{
			if (!Line.empty() && Line.back() == '\r')
			{
				Line.pop_back();
			}
			if (Line.find(Needle) != std::string::npos)
			{
				Found.push_back(Line);
			}
		}
		return Found;
	}

	// Previous is read through Name, not the moved-from InName. This relies on Name being declared
	// before Previous in the class.
	FScopedEnvironment::FScopedEnvironment(std::string InName, const std::string& Value)
		: Name(std::move(InName)), Previous(GetEnvironment(Name))
	{
		SetEnvironment(Name, Value);
	}

	FScopedEnvironment::~FScopedEnvironment()
	{
		// An empty Previous means the variable was not set, which differs from set to an empty
		// text. Nested scopes for one name must end in reverse order.
		if (Previous)
		{
			SetEnvironment(Name, *Previous);
		}
		else
		{
			UnsetEnvironment(Name);
		}
	}

	std::string Utf8(const fs::path& Path)
	{
		return Kestovan::Text::PathToUtf8(Path);
	}

	const std::vector<std::string>& ExportNames()
	{
#define KESTOVAN_EXPORT_NAME(Name) #Name,
		// The list macro applies KESTOVAN_EXPORT_NAME to its names, turning each into a string
		// with a trailing comma. The vector is built on the first call, and the returned reference
		// stays valid afterwards.
		static const std::vector<std::string> Names = {KESTOVAN_SOCKET_EXPORT_NAMES(KESTOVAN_EXPORT_NAME)};
#undef KESTOVAN_EXPORT_NAME
		return Names;
	}
	// Stop runs before the Folder member is destroyed, so the capture ends while its file's folder
	// still exists.
	FStderrCapture::~FStderrCapture()
	{
		Stop();
	}

	std::string FStderrCapture::Text() const
	{
		// Pushes out what stdio may still hold, or the file could lack the latest lines.
		std::fflush(stderr);
		return ReadFile(Folder.Path() / "stderr.txt");
	}
} // namespace KestovanTest
