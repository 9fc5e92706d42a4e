// FPaths: the engine's paths and path text helpers. Paths use "/" as separator. The project's
// directories are absolute here and end with "/"; the host sets the project file when it starts
// the engine (SetProjectFilePath), and the project's directory is the folder that holds it.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class CORE_API FPaths
{
public:
	static FString EngineDir();
	// The project's folder (4.17 calls the project "game").
	static FString GameDir();
	static FString GameContentDir() { return GameDir() + TEXT("Content/"); }
	static FString GameConfigDir() { return GameDir() + TEXT("Config/"); }
	static FString GameSavedDir() { return GameDir() + TEXT("Saved/"); }
	static FString GameLogDir() { return GameSavedDir() + TEXT("Logs/"); }
	static FString GamePluginsDir() { return GameDir() + TEXT("Plugins/"); }
	static FString GeneratedConfigDir() { return GameSavedDir() + TEXT("Config/"); }

	static bool IsProjectFilePathSet();
	static const FString& GetProjectFilePath();
	static void SetProjectFilePath(const FString& NewGameProjectFilePath);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	static bool IsRelative(const FString& InPath);

	// Everything before the last separator; "" when there is none.
	static FString GetPath(const FString& InPath);
	static FString GetCleanFilename(const FString& InPath);
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);

	static void NormalizeFilename(FString& InPath);
	static void NormalizeDirectoryName(FString& InPath);
	// Folds "/./" and "dir/../"; false when ".." would climb above the start.
	static bool CollapseRelativeDirectories(FString& InPath);
	// Relative paths are taken from the executable's folder, as the engine does.
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

	// Joins the parts with single "/" (none is added where a part already supplies one).
	template <typename... PathTypes> static FString Combine(const PathTypes&... InPaths)
	{
		const TCHAR* Parts[] = {ToTChar(InPaths)...};
		FString Result;
		for (const TCHAR* Part : Parts)
		{
			Result /= Part;
		}
		return Result;
	}

private:
	static const TCHAR* ToTChar(const FString& Path) { return *Path; }
	static const TCHAR* ToTChar(const TCHAR* Path) { return Path; }
};
