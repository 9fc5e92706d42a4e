/*
 * Keeps ini files in memory as ordered sections of key and value pairs, loading a file on first
 * use and writing changes back on Flush. The string getter and setter take Mutex, then go through
 * FindOrLoad to the cached FConfigFile; the bool versions work through the string versions.
 * Setting a new value marks the file dirty, and Flush hands dirty files to Write. A cached file
 * whose load failed is held back from writing, so that what is on disk survives.
 */
#include "Misc/ConfigCacheIni.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Logging/LogMacros.h"
#include "Misc/Paths.h"

#include "KestovanText/Path.h"
#include "KestovanText/Utf.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#if PLATFORM_WINDOWS
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"
#endif

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

struct FConfigCacheIni::FConfigFile
{
	struct FSection
	{
		FString Name;
		// In file order, duplicate keys included; Find and Set use the first match.
		std::vector<std::pair<FString, FString>> Entries;
	};

	std::vector<FSection> Sections;
	bool bDirty = false;
	// The file exists but could not be read: writing it would destroy what it holds.
	bool bReadFailed = false;

	// The pointer lasts until a section is added, which may move the vector's elements.
	FSection* FindSection(const TCHAR* Name)
	{
		for (FSection& Section : Sections)
		{
			if (Section.Name.Equals(Name, ESearchCase::IgnoreCase))
			{
				return &Section;
			}
		}
		return nullptr;
	}

	const FString* Find(const TCHAR* Section, const TCHAR* Key)
	{
		if (FSection* Found = FindSection(Section))
		{
			for (const auto& Entry : Found->Entries)
			{
				if (Entry.first.Equals(Key, ESearchCase::IgnoreCase))
				{
					return &Entry.second;
				}
			}
		}
		return nullptr;
	}

	void Set(const TCHAR* Section, const TCHAR* Key, const FString& Value)
	{
		FSection* Found = FindSection(Section);
		if (!Found)
		{
			Sections.push_back(FSection{FString(Section), {}});
			Found = &Sections.back();
		}
		for (auto& Entry : Found->Entries)
		{
			if (Entry.first.Equals(Key, ESearchCase::IgnoreCase))
			{
				// An equal value does not mark the file dirty, so Flush is spared a needless
				// rewrite.
				if (!Entry.second.Equals(Value))
				{
					Entry.second = Value;
					bDirty = true;
				}
				return;
			}
		}
		Found->Entries.emplace_back(FString(Key), Value);
		bDirty = true;
	}
};

namespace
{
	// A file of exactly 16777216 bytes is accepted; one byte more counts as a failed read.
	constexpr long MaxConfigFileBytes = 16 * 1024 * 1024;

	std::filesystem::path ToPath(const FString& Filename)
	{
		// The shared conversion: an unpaired surrogate in the name becomes U+FFFD, where the standard
		// library would throw and the engine's text conversion would give "?".
		return Kestovan::Text::PathFromUtf8(Kestovan::Text::Utf16ToUtf8(*Filename, size_t(Filename.Len())));
	}

	FILE* OpenFile(const std::filesystem::path& Path, const char* Mode)
	{
#if PLATFORM_WINDOWS
		const std::wstring WideMode(Mode, Mode + std::char_traits<char>::length(Mode));
		return _wfopen(Path.c_str(), WideMode.c_str());
#else
		return std::fopen(Path.c_str(), Mode);
#endif
	}

	// The file's text: UTF-16LE or UTF-8 after a byte-order mark, else UTF-8.
	FString DecodeText(const std::string& Bytes)
	{
		if (Bytes.size() >= 2 && (unsigned char)Bytes[0] == 0xFF && (unsigned char)Bytes[1] == 0xFE)
		{
			std::basic_string<TCHAR> Text;
			// Low byte first: 41 00 becomes 0x0041, "A". An odd byte at the end is dropped.
			for (size_t I = 2; I + 1 < Bytes.size(); I += 2)
			{
				Text.push_back(TCHAR((unsigned char)Bytes[I] | ((unsigned char)Bytes[I + 1] << 8)));
			}
			return FString(std::move(Text));
		}
		const size_t Skip = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
		return FString(FUTF8ToTCHAR(Bytes.data() + Skip, int32(Bytes.size() - Skip)).Get());
	}

	// Undoes WriteValue's quoting: "a\"b" gives a"b. Text after the closing quote is ignored.
	FString ReadQuoted(const FString& Raw)
	{
		// Raw starts with the opening quote; a value without its closing quote is taken as it stands.
		FString Value;
		for (int32 Index = 1; Index < Raw.Len(); ++Index)
		{
			const TCHAR C = Raw[Index];
			if (C == TEXT('"'))
			{
				return Value;
			}
			if (C == TEXT('\\') && Index + 1 < Raw.Len())
			{
				const TCHAR Next = Raw[Index + 1];
				if (Next == TEXT('\\') || Next == TEXT('"'))
				{
					Value += Next;
					++Index;
					continue;
				}
				if (Next == TEXT('n'))
				{
					Value += TEXT('\n');
					++Index;
					continue;
				}
			}
			// A backslash before any other character is kept, so \t stays two characters.
			Value += C;
		}
		return Raw;
	}

	FString WriteValue(const FString& Value)
	{
		// Loading splits at line breaks, trims blanks and strips quotes, so values that this would
		// alter are quoted. Others are written as they are, backslashes included, because
		// unescaping happens only after an opening quote.
		const bool bQuote =
			!Value.IsEmpty() && (FChar::IsWhitespace(Value[0]) || FChar::IsWhitespace(Value[Value.Len() - 1]) ||
								 Value[0] == TEXT('"') || Value.Contains(TEXT("\n")) || Value.Contains(TEXT("\r")));
		if (!bQuote)
		{
			return Value;
		}
		FString Out = TEXT("\"");
		for (TCHAR C : Value)
		{
			if (C == TEXT('\\') || C == TEXT('"'))
			{
				Out += TEXT('\\');
				Out += C;
			}
			else if (C == TEXT('\n'))
			{
				Out += TEXT("\\n");
			}
			else if (C != TEXT('\r'))
			{
				Out += C;
			}
		}
		return Out + TEXT("\"");
	}

	const TCHAR* PlatformFolder()
	{
#if PLATFORM_WINDOWS
		return WITH_EDITOR ? TEXT("Windows") : TEXT("WindowsNoEditor");
#else
		return WITH_EDITOR ? TEXT("Linux") : TEXT("LinuxNoEditor");
#endif
	}
} // namespace

// Defined here, where FConfigFile is complete, because destroying the unique_ptrs in Files needs
// the full type.
FConfigCacheIni::FConfigCacheIni() = default;
FConfigCacheIni::~FConfigCacheIni() = default;

void FConfigCacheIni::InitializeConfigSystem()
{
	if (!GConfig)
	{
		GConfig = new FConfigCacheIni();
	}
	// The folder name is joined without a separator, so GeneratedConfigDir must end in a slash.
	GEditorPerProjectIni = FPaths::GeneratedConfigDir() + PlatformFolder() + TEXT("/EditorPerProjectUserSettings.ini");
}

// The caller must hold Mutex. A missing or unreadable file is cached as well, as an empty entry,
// so the disk is not tried again until Flush removes it.
FConfigCacheIni::FConfigFile& FConfigCacheIni::FindOrLoad(const FString& Filename)
{
	std::unique_ptr<FConfigFile>& Slot = Files[std::basic_string<TCHAR>(*Filename, Filename.Len())];
	if (Slot)
	{
		return *Slot;
	}
	Slot = std::make_unique<FConfigFile>();
	FConfigFile& File = *Slot;

	FILE* Stream = OpenFile(ToPath(Filename), "rb");
	if (!Stream)
	{
		// A missing file is normal and may be created by a later Flush; any other error means
		// there may be content to protect.
		if (errno != ENOENT)
		{
			File.bReadFailed = true;
			// Logged while Mutex is held, so a log hook must not call back into this cache: the
			// mutex is not recursive.
			UE_LOG(LogConfig, Error, TEXT("Cannot read the config file %s; it will not be written"), *Filename);
		}
		return File;
	}
	std::string Bytes;
	char Buffer[4096];
	size_t Read = 0;
	while ((Read = std::fread(Buffer, 1, sizeof(Buffer), Stream)) > 0)
	{
		Bytes.append(Buffer, Read);
		if (Bytes.size() > size_t(MaxConfigFileBytes))
		{
			break;
		}
	}
	// fread returns 0 both at the end and on an error; ferror tells them apart.
	const bool bFailed = std::ferror(Stream) != 0 || Bytes.size() > size_t(MaxConfigFileBytes);
	std::fclose(Stream);
	if (bFailed)
	{
		File.bReadFailed = true;
		UE_LOG(LogConfig, Error,
			   TEXT("Cannot read the config file %s (an error, or larger than %d bytes); it will not be written"),
			   *Filename, int32(MaxConfigFileBytes));
		return File;
	}

	TArray<FString> Lines;
	DecodeText(Bytes).ParseIntoArray(Lines, TEXT("\n"), true);
	FConfigFile::FSection* Section = nullptr;
	for (const FString& RawLine : Lines)
	{
		// Also removes the carriage return left when a CRLF line is split at \n.
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == TEXT(';'))
		{
			continue;
		}
		if (Line[0] == TEXT('[') && Line[Line.Len() - 1] == TEXT(']'))
		{
			const FString Name = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
			// A section that appears twice is merged into the first.
			Section = File.FindSection(*Name);
			if (!Section)
			{
				File.Sections.push_back(FConfigFile::FSection{Name, {}});
				// Taken anew, since push_back may have moved the sections.
				Section = &File.Sections.back();
			}
			continue;
		}
		int32 Equals = INDEX_NONE;
		if (!Section || !Line.FindChar(TEXT('='), Equals) || Equals == 0)
		{
			continue; // outside a section, or not a key line: the engine skips these too
		}
		// Split at the first equals sign: A=b=c gives key A and value b=c.
		const FString Key = Line.Left(Equals).TrimEnd();
		FString Value = Line.Mid(Equals + 1).TrimStart();
		if (!Value.IsEmpty() && Value[0] == TEXT('"'))
		{
			Value = ReadQuoted(Value);
		}
		Section->Entries.emplace_back(Key, Value);
	}
	return File;
}

// Comments and lines skipped on loading are not held in memory, so the rewritten file does not
// have them.
bool FConfigCacheIni::Write(const FString& Filename, const FConfigFile& File)
{
	FString Text;
	for (const FConfigFile::FSection& Section : File.Sections)
	{
		Text += FString(TEXT("[")) + Section.Name + TEXT("]\n");
		for (const auto& Entry : Section.Entries)
		{
			Text += Entry.first + TEXT("=") + WriteValue(Entry.second) + TEXT("\n");
		}
		Text += TEXT("\n");
	}
	const FTCHARToUTF8 Utf8(*Text);

	const std::filesystem::path Path = ToPath(Filename);
	std::error_code Error;
	if (Path.has_parent_path())
	{
		std::filesystem::create_directories(Path.parent_path(), Error);
	}
	std::filesystem::path Temp = Path;
	// Beside the target, so that the rename stays within one file system.
	Temp += ".tmp";
	FILE* Stream = OpenFile(Temp, "wb");
	if (!Stream)
	{
		return false;
	}
	const bool bWritten = std::fwrite(Utf8.Get(), 1, size_t(Utf8.Length()), Stream) == size_t(Utf8.Length());
	// Buffered data may be written out only now, so a full disk can show up in fclose rather than
	// in fwrite.
	const bool bClosed = std::fclose(Stream) == 0;
	// Replaced in one step, so that a reader never sees half a file.
#if PLATFORM_WINDOWS
	const bool bMoved = bWritten && bClosed && MoveFileExW(Temp.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING);
#else
	const bool bMoved = bWritten && bClosed && std::rename(Temp.c_str(), Path.c_str()) == 0;
#endif
	if (!bMoved)
	{
		std::filesystem::remove(Temp, Error);
	}
	return bMoved;
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

// Value is left alone if the key is missing. Besides the words, a non-zero number is true: "2" is
// true, while "off" is false because Atoi gives 0. GetString does the locking, so none may be
// added here.
bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = Text.Equals(TEXT("True"), ESearchCase::IgnoreCase) || Text.Equals(TEXT("Yes"), ESearchCase::IgnoreCase) ||
			Text.Equals(TEXT("On"), ESearchCase::IgnoreCase) || FCString::Atoi(*Text) != 0;
	return true;
}

// Changes memory only; Flush puts it on disk.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	check(Section && Key && Value);
	if (Filename.IsEmpty())
	{
		UE_LOG(LogConfig, Warning, TEXT("No config file named for [%s] %s; nothing is set"), Section, Key);
		return;
	}
	std::lock_guard<std::mutex> Lock(Mutex);
	FindOrLoad(Filename).Set(Section, Key, FString(Value));
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	check(Section && Key);
	if (Filename.IsEmpty())
	{
		return false;
	}
	std::lock_guard<std::mutex> Lock(Mutex);
	const FString* Found = FindOrLoad(Filename).Find(Section, Key);
	if (!Found)
	{
		return false;
	}
	// Copied under the lock, as Found points into the cache.
	Value = *Found;
	return true;
}

// An empty Filename means every cached file. Removal makes the next access read the disk again.
void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	for (auto It = Files.begin(); It != Files.end();)
	{
		const FString Name(It->first);
		if (!Filename.IsEmpty() && !Name.Equals(Filename))
		{
			++It;
			continue;
		}
		FConfigFile& File = *It->second;
		// Such a file stays dirty, so it is kept in the cache and reported again by later flushes
		// that cover it.
		if (File.bDirty && File.bReadFailed)
		{
			UE_LOG(LogConfig, Error, TEXT("Not writing the config file %s, which could not be read"), *Name);
		}
		else if (File.bDirty)
		{
			if (Write(Name, File))
			{
				File.bDirty = false;
			}
			else
			{
				UE_LOG(LogConfig, Error, TEXT("Cannot write the config file %s"), *Name);
			}
		}
		// A file whose changes could not be written stays, so that they are not lost.
		It = bRemoveFromCache && !File.bDirty ? Files.erase(It) : std::next(It);
	}
}
