// Small helpers shared by the core's tests.
#pragma once

#include "CoreMinimal.h"

#include "KestovanTestSupport.h"
#include "StandIn/String.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#if PLATFORM_WINDOWS
#include <process.h>
#else
#include <unistd.h>
#endif

namespace CoreTestSupport
{
	inline std::string UniqueSuffix()
	{
		static std::atomic<int> Counter{0};
		std::random_device Random;
#if PLATFORM_WINDOWS
		const int Process = _getpid();
#else
		const int Process = int(getpid());
#endif
		return std::to_string(Process) + "-" + std::to_string(Random() % 1000000) + "-" + std::to_string(++Counter);
	}

	using KestovanTest::ReadFile;
	using KestovanTest::WriteFile;

	// A fresh folder under the system's temporary folder, removed with all it holds at the end.
	class FTemporaryDirectory : public KestovanTest::FTempDir
	{
	public:
		const std::filesystem::path& Get() const { return Path(); }
		// The path of a file in the folder, as engine text with "/" separators.
		FString File(const std::string& Name) const
		{
			FString Result;
			const std::u16string Text = (Path() / Name).generic_u16string();
			for (char16_t Unit : Text)
			{
				Result.AppendChar(TCHAR(Unit));
			}
			return Result;
		}
	};

	inline std::filesystem::path ToPath(const FString& Text)
	{
		return std::filesystem::path(StandInToStdString(Text));
	}
} // namespace CoreTestSupport
