#include "CoreMinimal.h"

#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <chrono>

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"
#else
#include <dlfcn.h>
#endif

namespace
{
	using FAnswerFunction = int (*)();
	using FVariantFunction = char (*)();

	FString LibraryPath(const TCHAR* FileName)
	{
		return FString(FPlatformProcess::BaseDir()) + FileName;
	}

	// Whether the system still has the library loaded, without loading it.
	bool IsLoaded(const FString& Path)
	{
#if PLATFORM_WINDOWS
		return GetModuleHandleW(*Path) != nullptr;
#else
		void* Handle = dlopen(TCHAR_TO_UTF8(*Path), RTLD_NOW | RTLD_NOLOAD);
		if (Handle)
		{
			dlclose(Handle);
		}
		return Handle != nullptr;
#endif
	}
} // namespace

TEST(PlatformProcessTest, LoadsALibraryFindsItsExportsAndFreesIt)
{
	const FString Path = LibraryPath(TEXT(TINY_LIBRARY_A));
	ASSERT_TRUE(FPaths::FileExists(Path)) << StandInToUtf8(Path);
	ASSERT_FALSE(IsLoaded(Path));

	void* Handle = FPlatformProcess::GetDllHandle(*Path);
	ASSERT_NE(Handle, nullptr);
	EXPECT_TRUE(IsLoaded(Path));

	auto Answer = reinterpret_cast<FAnswerFunction>(FPlatformProcess::GetDllExport(Handle, TEXT("TinyLibraryAnswer")));
	ASSERT_NE(Answer, nullptr);
	EXPECT_EQ(Answer(), 42);
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("unSubscribeModel")), nullptr);
	// Names that only the libraries it depends on export are not its own.
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("connect")), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("malloc")), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("tinylibraryanswer")), nullptr) << "names are exact";
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("")), nullptr);

	FPlatformProcess::FreeDllHandle(Handle);
	EXPECT_FALSE(IsLoaded(Path));
}

TEST(PlatformProcessTest, GivesNullForWhatCannotBeLoaded)
{
	EXPECT_EQ(FPlatformProcess::GetDllHandle(*LibraryPath(TEXT("NoSuchLibrary.dll"))), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllHandle(*(FString(TEXT("/app/bin/x64/")) + TEXT("KestovanSocket.dll"))), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllHandle(TEXT("")), nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllHandle(nullptr), nullptr);
	// A file that is no library.
	EXPECT_EQ(FPlatformProcess::GetDllHandle(
				  *(FString(FPlatformProcess::BaseDir()) + FPlatformProcess::ExecutableName(false) + TEXT(".missing"))),
			  nullptr);
	EXPECT_EQ(FPlatformProcess::GetDllExport(nullptr, TEXT("TinyLibraryAnswer")), nullptr);
	FPlatformProcess::FreeDllHandle(nullptr);
}

TEST(PlatformProcessTest, KeepsTheExportsOfEachLibraryToItself)
{
	void* First = FPlatformProcess::GetDllHandle(*LibraryPath(TEXT(TINY_LIBRARY_A)));
	void* Second = FPlatformProcess::GetDllHandle(*LibraryPath(TEXT(TINY_LIBRARY_B)));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	auto VariantA =
		reinterpret_cast<FVariantFunction>(FPlatformProcess::GetDllExport(First, TEXT("TinyLibraryVariant")));
	auto VariantB =
		reinterpret_cast<FVariantFunction>(FPlatformProcess::GetDllExport(Second, TEXT("TinyLibraryVariant")));
	ASSERT_NE(VariantA, nullptr);
	ASSERT_NE(VariantB, nullptr);
	EXPECT_EQ(VariantA(), 'A');
	EXPECT_EQ(VariantB(), 'B');
#if !PLATFORM_WINDOWS
	// Loaded with local scope: the names do not join the process's global ones.
	EXPECT_EQ(dlsym(RTLD_DEFAULT, "TinyLibraryVariant"), nullptr);
#endif
	FPlatformProcess::FreeDllHandle(Second);
	EXPECT_EQ(VariantA(), 'A') << "freeing one leaves the other loaded";
	FPlatformProcess::FreeDllHandle(First);
}

TEST(PlatformProcessTest, KnowsTheExecutablesFolder)
{
	const FString BaseDir = FPlatformProcess::BaseDir();
	EXPECT_TRUE(BaseDir.EndsWith(TEXT("/")));
	EXPECT_FALSE(BaseDir.Contains(TEXT("\\")));
	EXPECT_FALSE(FPaths::IsRelative(BaseDir));
	EXPECT_TRUE(FPaths::FileExists(BaseDir + FPlatformProcess::ExecutableName(false)));
	EXPECT_TRUE(FString(FPlatformProcess::ExecutableName()).Equals(TEXT("PlatformProcessTest")));
}

TEST(PlatformProcessTest, SleepsAtLeastAsLongAsAsked)
{
	const auto Start = std::chrono::steady_clock::now();
	FPlatformProcess::Sleep(0.05f);
	const auto Elapsed = std::chrono::steady_clock::now() - Start;
	EXPECT_GE(Elapsed, std::chrono::milliseconds(45));
	EXPECT_LT(Elapsed, std::chrono::seconds(10));
	FPlatformProcess::Sleep(0.f);
}
