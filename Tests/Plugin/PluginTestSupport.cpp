#include "PluginTestSupport.h"

#include "KestovanConnection.h"
#include "KestovanPluginSettings.h"
#include "KestovanSocketLibrary.h"

#include "RecordingSocketLibrary/RecordingSocketLibrary.h"

#include "HAL/PlatformProcess.h"

namespace PluginTest
{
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
