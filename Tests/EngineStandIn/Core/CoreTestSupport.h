// Small helpers shared by the core's tests.
#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

	// A fresh folder under the system's temporary folder, removed with all it holds at the end.
	class FTemporaryDirectory
	{
	public:
		FTemporaryDirectory() : Path(std::filesystem::temp_directory_path() / ("kestovan-test-" + UniqueSuffix()))
		{
			std::filesystem::create_directories(Path);
		}
		~FTemporaryDirectory()
		{
			std::error_code Error;
			std::filesystem::remove_all(Path, Error);
		}
		FTemporaryDirectory(const FTemporaryDirectory&) = delete;
		FTemporaryDirectory& operator=(const FTemporaryDirectory&) = delete;

		const std::filesystem::path& Get() const { return Path; }
		// The path of a file in the folder, as engine text with "/" separators.
		FString File(const std::string& Name) const
		{
			FString Result;
			const std::u16string Text = (Path / Name).generic_u16string();
			for (char16_t Unit : Text)
			{
				Result.AppendChar(TCHAR(Unit));
			}
			return Result;
		}

	private:
		std::filesystem::path Path;
	};

	inline std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	inline void WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
		Stream.write(Bytes.data(), std::streamsize(Bytes.size()));
	}

	inline std::filesystem::path ToPath(const FString& Text)
	{
		return std::filesystem::path(Text.GetStdString());
	}
} // namespace CoreTestSupport
