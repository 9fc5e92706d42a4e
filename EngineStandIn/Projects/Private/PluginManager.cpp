/*
 * Finds the project's plug-ins on disk, decides which are enabled and loads their modules. The
 * refresh walks the plug-ins folder, parses the descriptors it meets and lays the project file's
 * switches over their defaults. Lookups and module loading work from the list it leaves, so it has
 * to run first: on an empty list, loading reports success without loading anything. Parsing
 * problems travel back as false plus a reason, which the refresh logs before it goes on with the
 * next plug-in.
 */
#include "Interfaces/IPluginManager.h"

#include "CoreGlobals.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "CoreGlobals.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
	// Descriptors and project files are small; anything larger is not one.
	constexpr std::uintmax_t MaxDescriptorBytes = 1024 * 1024;

	// Windows paths are built from wide text, others from UTF-8, so names outside ASCII survive on
	// both. The converted text is copied into a std::string within the same expression, because
	// the conversion's buffer is temporary.
	std::filesystem::path ToPath(const FString& Path)
	{
#if PLATFORM_WINDOWS
		return std::filesystem::path(std::wstring(*Path));
#else
		return std::filesystem::u8path(std::string(TCHAR_TO_UTF8(*Path)));
#endif
	}

	// The generic form separates folders with "/" on Windows too, so the result suits the FPaths
	// calls made on it later.
	FString FromPath(const std::filesystem::path& Path)
	{
#if PLATFORM_WINDOWS
		FString Result(Path.generic_wstring().c_str());
#else
		FString Result(UTF8_TO_TCHAR(Path.generic_u8string().c_str()));
#endif
		return Result;
	}

	FString FromUtf8(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	// The file's text, or false with a reason.
	bool ReadTextFile(const FString& FileName, std::string& OutText, FString& OutFailReason)
	{
		std::error_code Error;
		const std::filesystem::path Path = ToPath(FileName);
		// The error_code overload reports a missing file through Error instead of throwing. The
		// size is checked before any content is read, so an oversized file never reaches memory.
		const std::uintmax_t Size = std::filesystem::file_size(Path, Error);
		if (Error)
		{
			OutFailReason = TEXT("the file cannot be read");
			return false;
		}
		// A file of exactly 1048576 bytes still passes; one byte more is refused.
		if (Size > MaxDescriptorBytes)
		{
			OutFailReason = FString::Printf(TEXT("the file is larger than %d bytes"), int32(MaxDescriptorBytes));
			return false;
		}
		std::ifstream Stream(Path, std::ios::binary);
		if (!Stream)
		{
			OutFailReason = TEXT("the file cannot be opened");
			return false;
		}
		std::ostringstream Buffer;
		Buffer << Stream.rdbuf();
		OutText = Buffer.str();
		return true;
	}

	// Appends the texts of an optional list to OutValues. A missing key counts as success and
	// leaves OutValues as it was; a value of the wrong kind fails with a reason, and the texts
	// added before it stay in OutValues.
	bool ReadStringArray(const nlohmann::json& Object, const char* Key, TArray<FString>& OutValues,
						 FString& OutFailReason)
	{
		const auto Found = Object.find(Key);
		if (Found == Object.end())
		{
			return true;
		}
		if (!Found->is_array())
		{
			OutFailReason = FString::Printf(TEXT("\"%s\" is not a list"), UTF8_TO_TCHAR(Key));
			return false;
		}
		for (const nlohmann::json& Value : *Found)
		{
			if (!Value.is_string())
			{
				OutFailReason = FString::Printf(TEXT("\"%s\" holds something other than text"), UTF8_TO_TCHAR(Key));
				return false;
			}
			OutValues.Add(FromUtf8(Value.get<std::string>()));
		}
		return true;
	}

	// One discovered plug-in, fixed at construction: a change to its descriptor or to the project
	// file shows up only in the new objects that the next refresh makes.
	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InName, const FString& InFileName, const FPluginDescriptor& InDescriptor,
				bool bInEnabled)
			: Name(InName), FileName(InFileName), Descriptor(InDescriptor), bEnabled(bInEnabled)
		{
		}

		FString GetName() const override { return Name; }
		FString GetDescriptorFileName() const override { return FileName; }
		// The folders are derived from the descriptor's path: ".../Plugins/Foo/Foo.uplugin" gives
		// ".../Plugins/Foo" and then ".../Plugins/Foo/Content". Nothing here checks that the
		// content folder exists.
		FString GetBaseDir() const override { return FPaths::GetPath(FileName); }
		FString GetContentDir() const override { return GetBaseDir() / TEXT("Content"); }
		bool IsEnabled() const override { return bEnabled; }
		bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

	private:
		FString Name;
		FString FileName;
		FPluginDescriptor Descriptor;
		bool bEnabled;
	};

	class FPluginManager final : public IPluginManager
	{
	public:
		void RefreshPluginsList() override;
		bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) override;
		TSharedPtr<IPlugin> FindPlugin(const FString& Name) override;
		TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override;
		TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override { return Plugins; }

	private:
		void FindDescriptors(const std::filesystem::path& Directory, std::vector<std::filesystem::path>& OutFiles,
							 int32 Depth);
		// The project file's "Plugins" list: name and whether it is enabled.
		TArray<TPair<FString, bool>> ReadProjectPluginReferences();

		// Holds disabled plug-ins as well, in the order FindDescriptors found them. Names are
		// unique, because the refresh refuses a second plug-in of the same name.
		TArray<TSharedRef<IPlugin>> Plugins;
	};

	// Collects descriptor files depth first. A folder that holds at least one contributes all of
	// its own and ends the search on that branch; otherwise its subfolders are searched. The
	// extension is compared exactly, so "Foo.UPLUGIN" is passed over.
	void FPluginManager::FindDescriptors(const std::filesystem::path& Directory,
										 std::vector<std::filesystem::path>& OutFiles, int32 Depth)
	{
		// Deep enough for any project; guards against link cycles.
		if (Depth > 16)
		{
			return;
		}
		std::error_code Error;
		std::vector<std::filesystem::path> Files;
		std::vector<std::filesystem::path> Directories;
		// With error codes instead of exceptions, a folder that cannot be listed just ends the
		// loop, and the search goes on elsewhere.
		for (std::filesystem::directory_iterator It(Directory, Error), End; !Error && It != End; It.increment(Error))
		{
			if (It->is_directory(Error))
			{
				Directories.push_back(It->path());
			}
			else if (It->path().extension() == ".uplugin")
			{
				Files.push_back(It->path());
			}
		}
		// Directory iteration has no defined order. Sorting makes the load order repeatable, and
		// also the choice of which of two plug-ins with the same name is kept.
		std::sort(Files.begin(), Files.end());
		std::sort(Directories.begin(), Directories.end());
		if (!Files.empty())
		{
			OutFiles.insert(OutFiles.end(), Files.begin(), Files.end());
			return;
		}
		for (const std::filesystem::path& Child : Directories)
		{
			FindDescriptors(Child, OutFiles, Depth + 1);
		}
	}

	// Returns the references in file order. Any problem with the file as a whole gives an empty
	// list, which leaves the plug-ins at their descriptors' defaults.
	TArray<TPair<FString, bool>> FPluginManager::ReadProjectPluginReferences()
	{
		TArray<TPair<FString, bool>> References;
		std::error_code Error;
		// A project file that does not exist is no error and is not logged, unlike one that exists
		// but cannot be read.
		if (!FPaths::IsProjectFilePathSet() ||
			!std::filesystem::is_regular_file(ToPath(FPaths::GetProjectFilePath()), Error))
		{
			return References;
		}
		const FString& ProjectFile = FPaths::GetProjectFilePath();
		std::string Text;
		FString FailReason;
		if (!ReadTextFile(ProjectFile, Text, FailReason))
		{
			UE_LOG(LogPluginManager, Error, TEXT("Unable to read the project file %s: %s."), *ProjectFile, *FailReason);
			return References;
		}
		// The last argument turns exceptions off: malformed text yields a discarded value, which
		// is not an object and so fails the check below.
		const nlohmann::json Root = nlohmann::json::parse(Text, nullptr, false);
		if (!Root.is_object())
		{
			UE_LOG(LogPluginManager, Error, TEXT("Unable to read the project file %s: it is not a JSON object."),
				   *ProjectFile);
			return References;
		}
		const auto Found = Root.find("Plugins");
		if (Found == Root.end())
		{
			return References;
		}
		if (!Found->is_array())
		{
			UE_LOG(LogPluginManager, Error, TEXT("The project file %s: \"Plugins\" is not a list."), *ProjectFile);
			return References;
		}
		for (const nlohmann::json& Entry : *Found)
		{
			const auto Name = Entry.is_object() ? Entry.find("Name") : Entry.end();
			const auto Enabled = Entry.is_object() ? Entry.find("Enabled") : Entry.end();
			if (!Entry.is_object() || Name == Entry.end() || !Name->is_string() || Enabled == Entry.end() ||
				!Enabled->is_boolean())
			{
				UE_LOG(LogPluginManager, Error,
					   TEXT("The project file %s: a plug-in reference needs a text \"Name\" and a true or false "
							"\"Enabled\"."),
					   *ProjectFile);
				// Only the bad entry is dropped; the references after it still count.
				// FPluginDescriptor::Read is stricter and rejects the whole descriptor for one bad
				// module.
				continue;
			}
			References.Add(TPair<FString, bool>{FromUtf8(Name->get<std::string>()), Enabled->get<bool>()});
		}
		return References;
	}

	// Rebuilds the list from nothing. Shared references that callers took earlier keep their old
	// plug-in objects alive, but those objects are no longer in the list.
	void FPluginManager::RefreshPluginsList()
	{
		// Emptied before the early returns, so that without a project or a plug-ins folder no
		// plug-in of an earlier refresh remains.
		Plugins.Empty();
		if (!FPaths::IsProjectFilePathSet())
		{
			return;
		}
		// Through the file system library: the C runtime's stat refuses a folder with a trailing "/"
		// on Windows.
		std::error_code Error;
		const std::filesystem::path PluginsDir = ToPath(FPaths::GamePluginsDir());
		if (!std::filesystem::is_directory(PluginsDir, Error))
		{
			return;
		}
		const TArray<TPair<FString, bool>> References = ReadProjectPluginReferences();
		std::vector<std::filesystem::path> Files;
		FindDescriptors(PluginsDir, Files, 0);
		for (const std::filesystem::path& File : Files)
		{
			const FString FileName = FromPath(File);
			std::string Text;
			FString FailReason;
			FPluginDescriptor Descriptor;
			// Read runs only if the file was read, so FailReason holds the reason of the step that
			// failed.
			if (!ReadTextFile(FileName, Text, FailReason) || !Descriptor.Read(FromUtf8(Text), FailReason))
			{
				UE_LOG(LogPluginManager, Error, TEXT("Unable to read the plug-in descriptor %s: %s."), *FileName,
					   *FailReason);
				continue;
			}
			// The plug-in is named after its file, not after the descriptor's "FriendlyName":
			// "Foo.uplugin" gives "Foo".
			const FString Name = FPaths::GetBaseFilename(FileName);
			// Searches the list as built so far, so the first path in sorted order wins: with
			// A/Foo.uplugin and B/Foo.uplugin, the one in A is kept.
			if (FindPlugin(Name).IsValid())
			{
				UE_LOG(LogPluginManager, Error, TEXT("The plug-in %s is found twice; %s is not used."), *Name,
					   *FileName);
				continue;
			}
			// A descriptor that says true and a project reference that says false give false. The
			// loop does not stop at a match, so the last of several references to one plug-in
			// decides.
			bool bEnabled = Descriptor.bEnabledByDefault;
			for (const TPair<FString, bool>& Reference : References)
			{
				if (Reference.Key == Name)
				{
					bEnabled = Reference.Value;
				}
			}
			Plugins.Add(TSharedRef<IPlugin>(MakeShareable(new FPlugin(Name, FileName, Descriptor, bEnabled))));
		}
	}

	// Goes through the plug-ins in list order and their modules in descriptor order. A module that
	// fails does not stop the others; it only turns the result to false.
	bool FPluginManager::LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase)
	{
		bool bSuccess = true;
		for (const TSharedRef<IPlugin>& Plugin : Plugins)
		{
			if (!Plugin->IsEnabled())
			{
				continue;
			}
			for (const FModuleDescriptor& Module : Plugin->GetDescriptor().Modules)
			{
				// A module meant for another phase or configuration is skipped without affecting
				// the result.
				if (Module.LoadingPhase != LoadingPhase || !Module.IsLoadedInCurrentConfiguration())
				{
					continue;
				}
				if (FModuleManager::Get().LoadModule(Module.Name) == nullptr)
				{
					UE_LOG(LogPluginManager, Error,
						   TEXT("Plugin '%s' failed to load because module '%s' could not be found."),
						   *Plugin->GetName(), *Module.Name.ToString());
					bSuccess = false;
				}
			}
		}
		return bSuccess;
	}

	// A linear search. FString's == ignores letter case, so "foo" finds "Foo", and the refresh
	// treats those two as duplicates.
	TSharedPtr<IPlugin> FPluginManager::FindPlugin(const FString& Name)
	{
		for (const TSharedRef<IPlugin>& Plugin : Plugins)
		{
			if (Plugin->GetName() == Name)
			{
				return Plugin.ToSharedPtr();
			}
		}
		return nullptr;
	}

	TArray<TSharedRef<IPlugin>> FPluginManager::GetEnabledPlugins()
	{
		TArray<TSharedRef<IPlugin>> Enabled;
		for (const TSharedRef<IPlugin>& Plugin : Plugins)
		{
			if (Plugin->IsEnabled())
			{
				Enabled.Add(Plugin);
			}
		}
		return Enabled;
	}
} // namespace

IPluginManager& IPluginManager::Get()
{
	// Made on the first call and never deleted, so the manager stays usable while other static
	// objects are destroyed at exit.
	static FPluginManager* Instance = new FPluginManager();
	return *Instance;
}

// Descriptors

namespace
{
	// Indexed by the enum's value, so the names must keep the order of ELoadingPhase::Type, with
	// one for each value before Max.
	const TCHAR* const LoadingPhaseNames[] = {
		TEXT("PostConfigInit"), TEXT("PreLoadingScreen"), TEXT("PreDefault"), TEXT("Default"),
		TEXT("PostDefault"),	TEXT("PostEngineInit"),	  TEXT("None")};
	// The same rule holds here for EHostType::Type.
	const TCHAR* const HostTypeNames[] = {TEXT("Runtime"),
										  TEXT("RuntimeNoCommandlet"),
										  TEXT("RuntimeAndProgram"),
										  TEXT("CookedOnly"),
										  TEXT("Developer"),
										  TEXT("Editor"),
										  TEXT("EditorNoCommandlet"),
										  TEXT("Program"),
										  TEXT("ServerOnly"),
										  TEXT("ClientOnly")};
} // namespace

// Compares without regard to letter case: "default" matches index 3 and gives Default. Max serves
// as the "not found" result, and the text "Max" itself is not accepted as a name.
ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	for (int32 Index = 0; Index < int32(ELoadingPhase::Max); ++Index)
	{
		if (FCString::Stricmp(Text, LoadingPhaseNames[Index]) == 0)
		{
			return ELoadingPhase::Type(Index);
		}
	}
	return ELoadingPhase::Max;
}

const TCHAR* ELoadingPhase::ToString(Type Value)
{
	// The range check keeps Max, or a value cast from a bad number, from indexing past the table.
	return Value >= 0 && Value < ELoadingPhase::Max ? LoadingPhaseNames[Value] : TEXT("Max");
}

EHostType::Type EHostType::FromString(const TCHAR* Text)
{
	for (int32 Index = 0; Index < int32(EHostType::Max); ++Index)
	{
		if (FCString::Stricmp(Text, HostTypeNames[Index]) == 0)
		{
			return EHostType::Type(Index);
		}
	}
	return EHostType::Max;
}

const TCHAR* EHostType::ToString(Type Value)
{
	return Value >= 0 && Value < EHostType::Max ? HostTypeNames[Value] : TEXT("Max");
}

bool FModuleDescriptor::IsLoadedInCurrentConfiguration() const
{
	// The stand-in is always the Win64 build.
	const FString Platform(TEXT("Win64"));
	// An empty whitelist allows every platform. The blacklist is checked afterwards, so a platform
	// on both lists is refused.
	if (WhitelistPlatforms.Num() > 0 && !WhitelistPlatforms.Contains(Platform))
	{
		return false;
	}
	if (BlacklistPlatforms.Contains(Platform))
	{
		return false;
	}
	switch (Type)
	{
		case EHostType::Runtime:
		case EHostType::RuntimeNoCommandlet:
		case EHostType::RuntimeAndProgram:
		case EHostType::CookedOnly:
		case EHostType::ClientOnly:
			return true;
		case EHostType::Editor:
		case EHostType::EditorNoCommandlet:
			return GIsEditor;
		// Developer, Program and ServerOnly modules end here and are not loaded, in an editor
		// session either.
		default:
			return false;
	}
}

// Fills the fields from JSON and stops at the first problem. On failure, the fields and modules
// read up to then stay set, so the caller has to discard the descriptor, as the refresh does.
bool FPluginDescriptor::Read(const FString& Text, FString& OutFailReason)
{
	const nlohmann::json Root = nlohmann::json::parse(std::string(TCHAR_TO_UTF8(*Text)), nullptr, false);
	if (!Root.is_object())
	{
		OutFailReason = TEXT("it is not a JSON object");
		return false;
	}
	// These two helpers treat a missing key as success and leave the field alone. The defaults
	// therefore come from the struct's initialisers and hold for a freshly made descriptor; one
	// that is reused keeps its earlier values.
	auto ReadBool = [&Root](const char* Key, bool& OutValue)
	{
		const auto Found = Root.find(Key);
		if (Found == Root.end())
		{
			return true;
		}
		if (!Found->is_boolean())
		{
			return false;
		}
		OutValue = Found->get<bool>();
		return true;
	};
	auto ReadText = [&Root](const char* Key, FString& OutValue)
	{
		const auto Found = Root.find(Key);
		if (Found == Root.end())
		{
			return true;
		}
		if (!Found->is_string())
		{
			return false;
		}
		OutValue = FromUtf8(Found->get<std::string>());
		return true;
	};
	const auto FileVersionValue = Root.find("FileVersion");
	// The one required top-level field. The number must be written as an integer: 3 is accepted,
	// 3.0 and "3" are not.
	if (FileVersionValue == Root.end() || !FileVersionValue->is_number_integer())
	{
		OutFailReason = TEXT("\"FileVersion\" is missing or not a whole number");
		return false;
	}
	FileVersion = int32(FileVersionValue->get<int64_t>());
	if (!ReadBool("EnabledByDefault", bEnabledByDefault) || !ReadBool("CanContainContent", bCanContainContent) ||
		!ReadText("FriendlyName", FriendlyName) || !ReadText("VersionName", VersionName))
	{
		OutFailReason = TEXT("a field has the wrong type");
		return false;
	}
	Modules.Empty();
	const auto ModulesValue = Root.find("Modules");
	// A plug-in without modules is valid, for example one that holds only content.
	if (ModulesValue == Root.end())
	{
		return true;
	}
	if (!ModulesValue->is_array())
	{
		OutFailReason = TEXT("\"Modules\" is not a list");
		return false;
	}
	for (const nlohmann::json& Entry : *ModulesValue)
	{
		const auto Name = Entry.is_object() ? Entry.find("Name") : Entry.end();
		const auto Type = Entry.is_object() ? Entry.find("Type") : Entry.end();
		if (!Entry.is_object() || Name == Entry.end() || !Name->is_string() || Name->get<std::string>().empty() ||
			Type == Entry.end() || !Type->is_string())
		{
			OutFailReason = TEXT("a module needs a text \"Name\" and \"Type\"");
			return false;
		}
		FModuleDescriptor Module;
		Module.Name = FName(*FromUtf8(Name->get<std::string>()));
		Module.Type = EHostType::FromString(*FromUtf8(Type->get<std::string>()));
		// An unknown type rejects the whole descriptor, so a misspelt type is reported instead of
		// the module silently not loading.
		if (Module.Type == EHostType::Max)
		{
			OutFailReason = FString::Printf(TEXT("module %s has the unknown type \"%s\""), *Module.Name.ToString(),
											*FromUtf8(Type->get<std::string>()));
			return false;
		}
		// Optional: without it the module keeps the struct's phase, Default. A value that is not
		// text is mapped to Max, so it fails the same check as an unknown name.
		const auto Phase = Entry.find("LoadingPhase");
		if (Phase != Entry.end())
		{
			Module.LoadingPhase = Phase->is_string() ? ELoadingPhase::FromString(*FromUtf8(Phase->get<std::string>()))
													 : ELoadingPhase::Max;
			if (Module.LoadingPhase == ELoadingPhase::Max)
			{
				OutFailReason =
					FString::Printf(TEXT("module %s has an unknown loading phase"), *Module.Name.ToString());
				return false;
			}
		}
		if (!ReadStringArray(Entry, "WhitelistPlatforms", Module.WhitelistPlatforms, OutFailReason) ||
			!ReadStringArray(Entry, "BlacklistPlatforms", Module.BlacklistPlatforms, OutFailReason))
		{
			return false;
		}
		Modules.Add(Module);
	}
	return true;
}
