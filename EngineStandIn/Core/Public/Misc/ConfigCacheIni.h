// FConfigCacheIni: the engine's configuration store over ini files, and GConfig, the process's one
// store.
//
// Files are named by their path and read on their first use (a file that does not exist reads as
// empty). Their format is the engine's: "[Section]" lines, then "Key=Value" lines; a line that
// starts with ";" is a comment, and keys compare without regard to letter case. A value with
// whitespace at either end, a leading quote or a line break is written in double quotes with
// "\"", "\\" and "\n" escapes, and read back the same way. Changes stay in the cache until Flush writes
// each changed file whole (as UTF-8, comments dropped, as the engine's writer drops them); a file
// with no change is never written, nor is one that exists but could not be read (so that its
// content is not lost). The store may be used from any thread.
//
// The engine's start calls FConfigCacheIni::InitializeConfigSystem() (below) once the project file
// is known: it makes GConfig and sets GEditorPerProjectIni.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CORE_API FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Makes GConfig, unless it exists, and sets GEditorPerProjectIni to
	// FPaths::GeneratedConfigDir() + the platform's folder + "/EditorPerProjectUserSettings.ini",
	// the platform's folder being the engine's platform name for this build ("WindowsNoEditor" or
	// "LinuxNoEditor" in a game, "Windows" or "Linux" with the editor). Calling it again keeps
	// GConfig and what it holds, and sets GEditorPerProjectIni afresh from the current project.
	static void InitializeConfigSystem();

	// Text as "True"/"False"; read back as true for "True", "Yes", "On" (any case) or a non-zero number.
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	// False, Value unchanged, when the file has no such key in that section.
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);

	// Writes the changed files (only Filename when it is given), creating their folders; with
	// bRemoveFromCache the files are then forgotten, so that their next use reads them again.
	// A file that cannot be written is logged and stays changed in the cache.
	void Flush(bool bRemoveFromCache, const FString& Filename = TEXT(""));

private:
	struct FConfigFile;

	FConfigFile& FindOrLoad(const FString& Filename);
	static bool Write(const FString& Filename, const FConfigFile& File);

	mutable std::mutex Mutex;
	std::map<std::basic_string<TCHAR>, std::unique_ptr<FConfigFile>> Files;
};
