/*
 * Answers questions about paths, mostly by text alone; only the existence tests ask the file
 * system. Backslashes are turned into forward slashes before a path is joined or collapsed, since
 * collapsing splits on "/" only. The project file path is the one piece of stored state: it is
 * normalised when set, kept behind a mutex, and decides the game folder. Relative paths are
 * resolved against the executable's base folder unless the caller gives another.
 */
#include "Misc/Paths.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformProcess.h"

#include <mutex>
#include <sys/stat.h>

namespace
{
	std::mutex PathsMutex;

	// A function-local static is built on first use, so a call during another file's static
	// initialisation still finds a constructed string.
	FString& ProjectFilePath()
	{
		static FString Path;
		return Path;
	}

	bool Stat(const FString& InPath, bool bWantDirectory)
	{
#if PLATFORM_WINDOWS
		// The C library's stat refuses a folder named with a trailing separator ("C:/dir/"),
		// which the engine accepts; a drive's root keeps its own ("C:/").
		FString Path = InPath;
		// "C:/dir//" becomes "C:/dir", while "C:/" and a lone "/" stay as they are.
		while (Path.Len() > 1 && (Path.EndsWith(TEXT("/")) || Path.EndsWith(TEXT("\\"))) &&
			   !(Path.Len() == 3 && Path[1] == TEXT(':')))
		{
			Path = Path.LeftChop(1);
		}
		struct _stat64 Info;
		if (_wstat64(*Path, &Info) != 0)
		{
			return false;
		}
		return bWantDirectory ? (Info.st_mode & _S_IFDIR) != 0 : (Info.st_mode & _S_IFREG) != 0;
#else
		struct stat Info;
		if (stat(FTCHARToUTF8(*InPath).Get(), &Info) != 0)
		{
			return false;
		}
		return bWantDirectory ? S_ISDIR(Info.st_mode) : S_ISREG(Info.st_mode);
#endif
	}

	// Takes either kind of slash, so callers need not normalise first.
	int32 LastSeparator(const FString& InPath)
	{
		for (int32 Index = InPath.Len() - 1; Index >= 0; --Index)
		{
			if (InPath[Index] == TEXT('/') || InPath[Index] == TEXT('\\'))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
} // namespace

FString FPaths::EngineDir()
{
	return FString(FPlatformProcess::BaseDir());
}

FString FPaths::GameDir()
{
	const FString Project = GetProjectFilePath();
	if (Project.IsEmpty())
	{
		return FString(FPlatformProcess::BaseDir());
	}
	// A project file given without a folder, or relative, lies below the executable's folder.
	FString Dir = ConvertRelativePathToFull(GetPath(Project));
	// The result ends in a slash in this branch, so a file name can be appended directly.
	if (!Dir.EndsWith(TEXT("/")))
	{
		Dir += TEXT("/");
	}
	return Dir;
}

bool FPaths::IsProjectFilePathSet()
{
	std::lock_guard<std::mutex> Lock(PathsMutex);
	return !ProjectFilePath().IsEmpty();
}

const FString& FPaths::GetProjectFilePath()
{
	std::lock_guard<std::mutex> Lock(PathsMutex);
	return ProjectFilePath();
}

void FPaths::SetProjectFilePath(const FString& NewGameProjectFilePath)
{
	FString Path = NewGameProjectFilePath;
	// Done on the local copy, so the lock is held only for the assignment.
	NormalizeFilename(Path);
	std::lock_guard<std::mutex> Lock(PathsMutex);
	ProjectFilePath() = Path;
}

bool FPaths::FileExists(const FString& InPath)
{
	return Stat(InPath, false);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return Stat(InPath, true);
}

bool FPaths::IsRelative(const FString& InPath)
{
	// A colon in second place is enough to count as rooted, so "C:file" is not relative.
	const bool bRooted =
		InPath.StartsWith(TEXT("/")) || InPath.StartsWith(TEXT("\\")) || (InPath.Len() >= 2 && InPath[1] == TEXT(':'));
	return !bRooted;
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Separator = LastSeparator(InPath);
	// The separator itself is dropped: "a/b/c.txt" gives "a/b", and "/c.txt" gives an empty
	// string.
	return Separator == INDEX_NONE ? FString() : InPath.Left(Separator);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// With no separator INDEX_NONE is -1, so the copy starts at 0 and takes the whole name.
	return InPath.Mid(LastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
	int32 Dot = INDEX_NONE;
	// Only a dot after the last separator starts an extension, so "a.b/file" is kept whole when
	// the path stays. "x.tar.gz" loses just ".gz".
	if (Name.FindLastChar(TEXT('.'), Dot) && Dot > LastSeparator(Name))
	{
		Name = Name.Left(Dot);
	}
	return Name;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Name = GetCleanFilename(InPath);
	int32 Dot = INDEX_NONE;
	if (!Name.FindLastChar(TEXT('.'), Dot))
	{
		return FString();
	}
	return Name.Mid(bIncludeDot ? Dot : Dot + 1);
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// Roots keep their slash, since "C:" without it no longer names the drive's root. One trailing
	// slash is removed, not a run of them.
	if (InPath.EndsWith(TEXT("/")) && !InPath.Equals(TEXT("/")) && !InPath.EndsWith(TEXT(":/")))
	{
		InPath = InPath.LeftChop(1);
	}
}

// Resolves "." and ".." by text, without looking at the disk: "/a/./b//../c" becomes "/a/c". When
// a ".." has nothing to remove it returns false and leaves InPath unchanged.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	TArray<FString> Parts;
	const bool bRooted = InPath.StartsWith(TEXT("/"));
	InPath.ParseIntoArray(Parts, TEXT("/"), false);
	// A drive ("C:") is a root as "/" is: ".." never climbs above it.
	const bool bDrive = Parts.Num() > 0 && Parts[0].Len() == 2 && Parts[0][1] == TEXT(':');
	TArray<FString> Kept;
	for (int32 Index = 0; Index < Parts.Num(); ++Index)
	{
		const FString& Part = Parts[Index];
		// An empty first part stands for the leading slash and an empty last part for a trailing
		// one, so only empty parts between them are dropped.
		if (Part.Equals(TEXT(".")) || (Part.IsEmpty() && Index > 0 && Index < Parts.Num() - 1))
		{
			continue;
		}
		if (Part.Equals(TEXT("..")))
		{
			if (Kept.Num() == 0 || (Kept.Num() == 1 && (Kept[0].IsEmpty() || bDrive)) || Kept.Last().Equals(TEXT("..")))
			{
				return false;
			}
			Kept.Pop();
			continue;
		}
		Kept.Add(Part);
	}
	FString Result;
	for (int32 Index = 0; Index < Kept.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += TEXT("/");
		}
		Result += Kept[Index];
	}
	// "/a/.." leaves just the empty first part, which joins to an empty string; this restores the
	// root.
	if (bRooted && !Result.StartsWith(TEXT("/")))
	{
		Result = TEXT("/") + Result;
	}
	InPath = Result;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullPath = InPath;
	NormalizeFilename(FullPath);
	if (IsRelative(FullPath))
	{
		FString Base = BasePath;
		NormalizeFilename(Base);
		FullPath = Base / FullPath;
	}
	// A path with a ".." that can't be resolved comes back joined but not collapsed.
	CollapseRelativeDirectories(FullPath);
	return FullPath;
}
