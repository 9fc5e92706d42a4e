#include "CoreMinimal.h"

#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

TEST(PathsTest, CombinesPartsWithSingleSlashes)
{
	EXPECT_TRUE(FPaths::Combine(TEXT("C:/Tools"), TEXT("app"), TEXT("bin")).Equals(TEXT("C:/Tools/app/bin")));
	EXPECT_TRUE(FPaths::Combine(FString(TEXT("C:/Tools/")), TEXT("/app/"), FString(TEXT("x64")))
					.Equals(TEXT("C:/Tools//app/x64")))
		<< "a part's own leading slash is kept, as the engine's join keeps it";
	EXPECT_TRUE(FPaths::Combine(TEXT(""), TEXT("app")).Equals(TEXT("app")));
	EXPECT_TRUE(FPaths::Combine(TEXT("Saved"), TEXT(""), TEXT("Config")).Equals(TEXT("Saved/Config")));
}

TEST(PathsTest, ConvertsRelativePathsToFullOnes)
{
	struct FCase
	{
		const TCHAR* Base;
		const TCHAR* Path;
		const TCHAR* Full;
	};
	const FCase Cases[] = {
		{TEXT("/opt/game/bin/"), TEXT("../Demo/Demo.uproject"), TEXT("/opt/game/Demo/Demo.uproject")},
		{TEXT("/opt/game/bin"), TEXT("./Demo/../Other/./x"), TEXT("/opt/game/bin/Other/x")},
		{TEXT("/opt/game/bin/"), TEXT("/abs/path"), TEXT("/abs/path")},
		{TEXT("C:\\Games\\Bin\\"), TEXT("..\\Demo\\Demo.uproject"), TEXT("C:/Games/Demo/Demo.uproject")},
		{TEXT("/opt/game/"), TEXT("C:/Other/x"), TEXT("C:/Other/x")},
		{TEXT("/opt/game/bin/"), TEXT("dir/"), TEXT("/opt/game/bin/dir/")},
		{TEXT("/opt/game/bin/"), TEXT(""), TEXT("/opt/game/bin/")},
		// Climbing above the root is refused: the path stays as joined.
		{TEXT("/opt/"), TEXT("../../x"), TEXT("/opt/../../x")},
		{TEXT("C:/"), TEXT("a/../../x"), TEXT("C:/a/../../x")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Base) + TEXT(" + ") + Case.Path));
		const FString Full = FPaths::ConvertRelativePathToFull(Case.Base, Case.Path);
		EXPECT_TRUE(Full.Equals(Case.Full)) << StandInToUtf8(Full);
	}
	// Relative to the executable's folder by default.
	EXPECT_TRUE(FPaths::ConvertRelativePathToFull(TEXT("x/y.txt"))
					.Equals(FString(FPlatformProcess::BaseDir()) + TEXT("x/y.txt")));
}

TEST(PathsTest, TakesPathsApart)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Folder;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Extension;
	};
	const FCase Cases[] = {
		{TEXT("C:/Tools/Editor.exe"), TEXT("C:/Tools"), TEXT("Editor.exe"), TEXT("Editor"), TEXT("exe")},
		{TEXT("C:\\Tools\\archive.tar.gz"), TEXT("C:\\Tools"), TEXT("archive.tar.gz"), TEXT("archive.tar"), TEXT("gz")},
		{TEXT("Demo.uproject"), TEXT(""), TEXT("Demo.uproject"), TEXT("Demo"), TEXT("uproject")},
		{TEXT("/a.b/file"), TEXT("/a.b"), TEXT("file"), TEXT("file"), TEXT("")},
		{TEXT("/dir/"), TEXT("/dir"), TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(StandInToUtf8(FString(Case.Path)));
		EXPECT_TRUE(FPaths::GetPath(Case.Path).Equals(Case.Folder));
		EXPECT_TRUE(FPaths::GetCleanFilename(Case.Path).Equals(Case.Clean));
		EXPECT_TRUE(FPaths::GetBaseFilename(Case.Path).Equals(Case.Base));
		EXPECT_TRUE(FPaths::GetExtension(Case.Path).Equals(Case.Extension));
	}
	EXPECT_TRUE(FPaths::GetExtension(TEXT("a.txt"), true).Equals(TEXT(".txt")));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("Demo/Demo.uproject")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/opt/x")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:\\x")));
}

TEST(PathsTest, TheProjectFileNamesTheProjectsFolders)
{
	CoreTestSupport::FTemporaryDirectory Directory;
	const FString Project = Directory.File("Demo/Demo.uproject");
	FPaths::SetProjectFilePath(Project);
	EXPECT_TRUE(FPaths::IsProjectFilePathSet());
	EXPECT_TRUE(FPaths::GetProjectFilePath().Equals(Project));
	EXPECT_TRUE(FPaths::GameDir().Equals(Directory.File("Demo/")));
	EXPECT_TRUE(FPaths::GameSavedDir().Equals(Directory.File("Demo/Saved/")));
	EXPECT_TRUE(FPaths::GeneratedConfigDir().Equals(Directory.File("Demo/Saved/Config/")));

	// Backslashes become slashes; a project file without a folder lies in the executable's.
	FPaths::SetProjectFilePath(TEXT("C:\\Games\\Demo\\Demo.uproject"));
	EXPECT_TRUE(FPaths::GetProjectFilePath().Equals(TEXT("C:/Games/Demo/Demo.uproject")));
	EXPECT_TRUE(FPaths::GameDir().Equals(TEXT("C:/Games/Demo/")));
	FPaths::SetProjectFilePath(TEXT("Demo.uproject"));
	EXPECT_TRUE(FPaths::GameDir().Equals(FPlatformProcess::BaseDir())) << StandInToUtf8(FPaths::GameDir());
	FPaths::SetProjectFilePath(TEXT("Demo/Demo.uproject"));
	EXPECT_TRUE(FPaths::GameDir().Equals(FString(FPlatformProcess::BaseDir()) + TEXT("Demo/")));

	FPaths::SetProjectFilePath(FString());
	EXPECT_FALSE(FPaths::IsProjectFilePathSet());
	EXPECT_TRUE(FPaths::GameDir().Equals(FPlatformProcess::BaseDir()));

	EXPECT_TRUE(FPaths::DirectoryExists(Directory.File("")));
	EXPECT_FALSE(FPaths::FileExists(Directory.File("")));
	EXPECT_FALSE(FPaths::FileExists(Directory.File("missing.txt")));
}
