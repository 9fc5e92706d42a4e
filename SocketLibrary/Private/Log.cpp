#include "Log.h"

#include <atomic>
#include <cstdio>

namespace Kestovan::Log
{
	namespace
	{
		std::atomic<const char*> LinePrefix{"KestovanSocket: "};
		std::atomic<bool> bDebug{false};
	} // namespace

	void SetPrefix(const char* Prefix)
	{
		LinePrefix.store(Prefix);
	}

	void SetDebug(bool bEnabled)
	{
		bDebug.store(bEnabled);
	}

	bool IsDebug()
	{
		return bDebug.load();
	}

	void Info(const std::string& Line)
	{
		// One write per line so that lines of several threads never interleave.
		const std::string Whole = std::string(LinePrefix.load()) + Line + "\n";
		std::fwrite(Whole.data(), 1, Whole.size(), stderr);
		std::fflush(stderr);
	}

	void Debug(const std::string& Line)
	{
		if (bDebug.load())
		{
			Info(Line);
		}
	}
} // namespace Kestovan::Log
