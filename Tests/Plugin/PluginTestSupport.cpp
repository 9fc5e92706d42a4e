#include "PluginTestSupport.h"

#include "KestovanConnection.h"
#include "KestovanPluginSettings.h"
#include "KestovanSocketLibrary.h"

#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "HAL/PlatformProcess.h"
#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"

namespace PluginTest
{
	namespace
	{
		const TCHAR* const ControllerKey = TEXT("Software\\kestovan\\editor");

		bool ReadLocation(std::vector<uint8>& OutData, uint32& OutType)
		{
			HKEY Key = nullptr;
			if (RegOpenKeyW(HKEY_LOCAL_MACHINE, ControllerKey, &Key) != ERROR_SUCCESS)
			{
				return false;
			}
			DWORD Type = 0;
			DWORD Size = 0;
			bool bRead = RegQueryValueExW(Key, TEXT("location"), nullptr, &Type, nullptr, &Size) == ERROR_SUCCESS;
			if (bRead)
			{
				OutData.resize(Size);
				bRead = RegQueryValueExW(Key, TEXT("location"), nullptr, &Type, OutData.data(), &Size) == ERROR_SUCCESS;
				OutData.resize(Size);
				OutType = Type;
			}
			RegCloseKey(Key);
			return bRead;
		}

		bool KeyExists()
		{
			HKEY Key = nullptr;
			if (RegOpenKeyW(HKEY_LOCAL_MACHINE, ControllerKey, &Key) != ERROR_SUCCESS)
			{
				return false;
			}
			RegCloseKey(Key);
			return true;
		}
	} // namespace

	FString ToFString(const std::string& Utf8)
	{
		return FString(UTF8_TO_TCHAR(Utf8.c_str()));
	}

	FString ToFString(const KestovanTest::fs::path& Path)
	{
		return ToFString(Path.generic_u8string());
	}

	std::string ToUtf8(const FString& Text)
	{
		return StandInToUtf8(Text);
	}

	std::vector<std::string> ToUtf8Lines(const TArray<FString>& Lines)
	{
		std::vector<std::string> Out;
		for (const FString& Line : Lines)
		{
			Out.push_back(ToUtf8(Line));
		}
		return Out;
	}

	KestovanTest::fs::path RecordingInstallation()
	{
		return KestovanTest::BuildDir() / "stage-recording";
	}

	KestovanTest::fs::path RecordingLibrary()
	{
		return RecordingInstallation() / "app" / "bin" / "x64" / "KestovanSocket.dll";
	}

	FTestProject::FTestProject(const std::string& DownloadSite)
	{
		namespace fs = KestovanTest::fs;
		const fs::path Source(KESTOVAN_SOURCE_DIR);
		const fs::path Plugin = Folder / "Project" / "Plugins" / "KestovanPlugin";
		fs::create_directories(Plugin / "Config");
		fs::copy_file(Source / "KestovanDemo.uproject", Path());
		fs::copy_file(Source / "Plugins" / "KestovanPlugin" / "KestovanPlugin.uplugin",
					  Plugin / "KestovanPlugin.uplugin");
		std::string Settings =
			KestovanTest::ReadFile(Source / "Plugins" / "KestovanPlugin" / "Config" / "DefaultKestovanPlugin.ini");
		if (!DownloadSite.empty())
		{
			Settings = "[KestovanPlugin]\nDownloadSite=" + DownloadSite + "\n";
		}
		KestovanTest::WriteFile(Plugin / "Config" / "DefaultKestovanPlugin.ini", Settings);
	}

	FScopedControllerEntry::FScopedControllerEntry()
	{
#if !PLATFORM_WINDOWS
		RegistryFile.emplace("STANDIN_REGISTRY_FILE", (Folder / "registry.reg").u8string());
#endif
		bHadKey = KeyExists();
		std::vector<uint8> Data;
		if (ReadLocation(Data, PreviousType))
		{
			PreviousData = Data;
		}
	}

	FScopedControllerEntry::~FScopedControllerEntry()
	{
		RemoveKey();
		if (PreviousData)
		{
			SetLocationData(PreviousType, *PreviousData);
		}
		else if (bHadKey)
		{
			HKEY Key = nullptr;
			if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ControllerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
								nullptr, &Key, nullptr) == ERROR_SUCCESS)
			{
				RegCloseKey(Key);
			}
		}
	}

	void FScopedControllerEntry::SetLocation(const FString& Location)
	{
		std::vector<uint8> Data;
		for (TCHAR Unit : Location)
		{
			Data.push_back(uint8(uint16(Unit) & 0xFF));
			Data.push_back(uint8(uint16(Unit) >> 8));
		}
		Data.push_back(0);
		Data.push_back(0);
		SetLocationData(REG_SZ, Data);
	}

	void FScopedControllerEntry::SetLocationData(uint32 Type, const std::vector<uint8>& Data)
	{
		HKEY Key = nullptr;
		ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ControllerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
								  nullptr, &Key, nullptr),
				  ERROR_SUCCESS);
		EXPECT_EQ(RegSetValueExW(Key, TEXT("location"), 0, Type, Data.data(), DWORD(Data.size())), ERROR_SUCCESS);
		RegCloseKey(Key);
	}

	void FScopedControllerEntry::RemoveLocation()
	{
		HKEY Key = nullptr;
		if (RegOpenKeyW(HKEY_LOCAL_MACHINE, ControllerKey, &Key) == ERROR_SUCCESS)
		{
			RegDeleteValueW(Key, TEXT("location"));
			RegCloseKey(Key);
		}
	}

	void FScopedControllerEntry::RemoveKey()
	{
		RegDeleteTreeW(HKEY_LOCAL_MACHINE, ControllerKey);
	}

	void FPluginState::Reset()
	{
		UnloadSocketLibrary();
		bConnected = false;
		LevelPath.Empty();
		ProjectName.Empty();
		bThrottleSettingChanged = false;
	}

	FRecorder::FRecorder() : Library(RecordingLibrary())
	{
		EXPECT_TRUE(Library.IsLoaded()) << Library.Error();
		Reset();
	}

	FRecorder::~FRecorder()
	{
		FPluginState::Reset();
		if (Library.IsLoaded())
		{
			Reset();
		}
	}

	void FRecorder::Bind()
	{
		UnloadSocketLibrary();
		SocketLibraryHandle = FPlatformProcess::GetDllHandle(*ToFString(RecordingLibrary()));
		ASSERT_NE(SocketLibraryHandle, nullptr);
		ResolveSocketFunctions();
	}

	std::vector<std::string> FRecorder::Calls() const
	{
		const auto Read = Library.Function<RecorderCallsFunction>("recorderCalls");
		std::vector<std::string> Lines;
		if (!Read)
		{
			return Lines;
		}
		const std::string Text = Read();
		size_t Start = 0;
		for (size_t End = Text.find('\n'); End != std::string::npos; End = Text.find('\n', Start))
		{
			Lines.push_back(Text.substr(Start, End - Start));
			Start = End + 1;
		}
		return Lines;
	}

	std::vector<std::string> FRecorder::CallsOf(const std::string& Name) const
	{
		std::vector<std::string> Lines;
		for (const std::string& Line : Calls())
		{
			if (Line == Name || Line.rfind(Name + "|", 0) == 0)
			{
				Lines.push_back(Line);
			}
		}
		return Lines;
	}

	void FRecorder::Reset()
	{
		if (const auto Function = Library.Function<RecorderResetFunction>("recorderReset"))
		{
			Function();
		}
	}

	void FRecorder::SetConnectBehaviour(int32 Behaviour)
	{
		Library.Function<RecorderSetConnectBehaviourFunction>("recorderSetConnectBehaviour")(Behaviour);
	}

	void FRecorder::FireConnection()
	{
		Library.Function<RecorderFireFunction>("recorderFireConnection")();
	}

	void FRecorder::FireDisconnection()
	{
		Library.Function<RecorderFireFunction>("recorderFireDisconnection")();
	}
} // namespace PluginTest
