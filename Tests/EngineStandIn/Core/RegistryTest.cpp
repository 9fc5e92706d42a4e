// Registry reads as the plug-in makes them, against the real registry on Windows and the file-backed
// stand-in elsewhere. Each test writes its values under a key of its own and deletes it afterwards.
#include "CoreMinimal.h"

#include "CoreTestSupport.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
	using FBytes = std::vector<BYTE>;

	// Text of Units UTF-16 units (letters that differ from unit to unit), optionally null-terminated.
	FBytes StringData(int32 Units, bool bTerminated)
	{
		FBytes Data;
		for (int32 Index = 0; Index < Units; ++Index)
		{
			const uint16 Unit = uint16(Index % 26 == 25 ? 0x00E9 : 'A' + Index % 26);
			Data.push_back(BYTE(Unit & 0xFF));
			Data.push_back(BYTE(Unit >> 8));
		}
		if (bTerminated)
		{
			Data.push_back(0);
			Data.push_back(0);
		}
		return Data;
	}

	std::basic_string<TCHAR> Wide(const std::string& Text)
	{
		return std::basic_string<TCHAR>(Text.begin(), Text.end());
	}

	class RegistryTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
#if !PLATFORM_WINDOWS
			Directory = std::make_unique<CoreTestSupport::FTemporaryDirectory>();
			RegistryFile = (Directory->Get() / "registry.reg").string();
			const char* Previous = std::getenv("STANDIN_REGISTRY_FILE");
			bHadPrevious = Previous != nullptr;
			PreviousFile = Previous ? Previous : "";
			setenv("STANDIN_REGISTRY_FILE", RegistryFile.c_str(), 1);
#endif
			KeyPath = Wide("Software\\KestovanStandInTest-" + CoreTestSupport::UniqueSuffix());
		}

		void TearDown() override
		{
			RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyPath.c_str());
#if !PLATFORM_WINDOWS
			if (bHadPrevious)
			{
				setenv("STANDIN_REGISTRY_FILE", PreviousFile.c_str(), 1);
			}
			else
			{
				unsetenv("STANDIN_REGISTRY_FILE");
			}
			Directory.reset();
#endif
		}

		void WriteValue(const TCHAR* Name, DWORD Type, const FBytes& Data)
		{
			HKEY Key = nullptr;
			DWORD Disposition = 0;
			ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
									  KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &Key, &Disposition),
					  ERROR_SUCCESS);
			// Windows counts a null that directly follows string data as stored with it; a unit
			// that is not null there keeps the value exactly as given.
			FBytes Padded = Data;
			Padded.push_back('Z');
			Padded.push_back(0);
			ASSERT_EQ(RegSetValueExW(Key, Name, 0, Type, Padded.data(), DWORD(Data.size())), ERROR_SUCCESS);
			ASSERT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
		}

		// Opens the key as the plug-in does (RegOpenKeyW); null when that fails.
		HKEY OpenKey(LSTATUS* OutStatus = nullptr)
		{
			HKEY Key = nullptr;
			const LSTATUS Status = RegOpenKeyW(HKEY_LOCAL_MACHINE, KeyPath.c_str(), &Key);
			if (OutStatus)
			{
				*OutStatus = Status;
			}
			return Status == ERROR_SUCCESS ? Key : nullptr;
		}

		std::basic_string<TCHAR> KeyPath;
#if !PLATFORM_WINDOWS
		std::unique_ptr<CoreTestSupport::FTemporaryDirectory> Directory;
		std::string RegistryFile;
		bool bHadPrevious = false;
		std::string PreviousFile;
#endif
	};

	constexpr DWORD BufferBytes = 1024;
	constexpr BYTE Sentinel = 0xCD;
} // namespace

TEST_F(RegistryTest, ReportsAMissingKeyAndAMissingValue)
{
	LSTATUS Status = ERROR_SUCCESS;
	EXPECT_EQ(OpenKey(&Status), nullptr);
	EXPECT_EQ(Status, ERROR_FILE_NOT_FOUND);

	WriteValue(TEXT("other"), REG_SZ, StringData(3, true));
	HKEY Key = OpenKey(&Status);
	ASSERT_NE(Key, nullptr) << Status;
	BYTE Buffer[BufferBytes];
	DWORD Size = BufferBytes;
	EXPECT_EQ(RegQueryValueExW(Key, TEXT("location"), nullptr, nullptr, Buffer, &Size), ERROR_FILE_NOT_FOUND);
	EXPECT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ReturnsStringDataExactlyAsStoredAndNeverPastTheBuffer)
{
	struct FCase
	{
		const char* Name;
		FBytes Stored;
		LSTATUS Status;
	};
	const FCase Cases[] = {
		{"exactly 1024 bytes with a terminating null", StringData(511, true), ERROR_SUCCESS},
		{"exactly 1024 bytes without a terminating null", StringData(512, false), ERROR_SUCCESS},
		{"a short text with its null", StringData(5, true), ERROR_SUCCESS},
		{"1026 bytes", StringData(512, true), ERROR_MORE_DATA},
		{"far longer", StringData(2000, false), ERROR_MORE_DATA},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteValue(TEXT("location"), REG_SZ, Case.Stored);
		HKEY Key = OpenKey();
		ASSERT_NE(Key, nullptr);

		// One byte more than the size given, to see that nothing is written past it.
		BYTE Buffer[BufferBytes + 1];
		std::memset(Buffer, Sentinel, sizeof(Buffer));
		DWORD Size = BufferBytes;
		EXPECT_EQ(RegQueryValueExW(Key, TEXT("location"), nullptr, nullptr, Buffer, &Size), Case.Status);
		EXPECT_EQ(Size, DWORD(Case.Stored.size())) << "the size is the stored size, null included only if stored";
		EXPECT_EQ(Buffer[BufferBytes], Sentinel);
		if (Case.Status == ERROR_SUCCESS)
		{
			EXPECT_EQ(FBytes(Buffer, Buffer + Size), Case.Stored);
		}

		// Without a buffer the query gives the size only.
		DWORD Type = REG_NONE;
		DWORD SizeOnly = 0;
		EXPECT_EQ(RegQueryValueExW(Key, TEXT("LOCATION"), nullptr, &Type, nullptr, &SizeOnly), ERROR_SUCCESS);
		EXPECT_EQ(SizeOnly, DWORD(Case.Stored.size()));
		EXPECT_EQ(Type, DWORD(REG_SZ));
		EXPECT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
	}
}

TEST_F(RegistryTest, KeepsAShortValueWithoutItsNull)
{
	const FBytes Stored = StringData(5, false);
	WriteValue(TEXT("location"), REG_SZ, Stored);
	HKEY Key = OpenKey();
	ASSERT_NE(Key, nullptr);
	BYTE Buffer[BufferBytes];
	std::memset(Buffer, Sentinel, sizeof(Buffer));
	DWORD Size = BufferBytes;
	ASSERT_EQ(RegQueryValueExW(Key, TEXT("location"), nullptr, nullptr, Buffer, &Size), ERROR_SUCCESS);
	EXPECT_EQ(Size, DWORD(Stored.size()));
	EXPECT_EQ(FBytes(Buffer, Buffer + Size), Stored);
	// Like Windows, a string without its null gets one after the data where the buffer has room;
	// the size still reports the data alone.
	EXPECT_EQ(Buffer[Size], 0);
	EXPECT_EQ(Buffer[Size + 1], 0);
	EXPECT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, OpensTheGivenHandleAgainWithoutASubkey)
{
	HKEY Root = nullptr;
	EXPECT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, nullptr, &Root), ERROR_SUCCESS);
	EXPECT_EQ(Root, HKEY_LOCAL_MACHINE);
	EXPECT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, TEXT(""), &Root), ERROR_SUCCESS);
	EXPECT_EQ(Root, HKEY_LOCAL_MACHINE);
	EXPECT_EQ(RegCloseKey(Root), ERROR_SUCCESS);
}

#if !PLATFORM_WINDOWS
namespace
{
	// Reads a value as the plug-in does: the data up to its first null unit, or all of it.
	LSTATUS ReadString(const TCHAR* Path, const TCHAR* Name, FString& OutText, DWORD* OutSize = nullptr)
	{
		HKEY Key = nullptr;
		LSTATUS Status = RegOpenKeyW(HKEY_LOCAL_MACHINE, Path, &Key);
		if (Status != ERROR_SUCCESS)
		{
			return Status;
		}
		BYTE Buffer[BufferBytes] = {};
		DWORD Size = BufferBytes;
		Status = RegQueryValueExW(Key, Name, nullptr, nullptr, Buffer, &Size);
		RegCloseKey(Key);
		if (Status == ERROR_SUCCESS)
		{
			std::basic_string<TCHAR> Text;
			for (DWORD Index = 0; Index + 1 < Size; Index += 2)
			{
				const TCHAR Unit = TCHAR(Buffer[Index] | (Buffer[Index + 1] << 8));
				if (Unit == 0)
				{
					break;
				}
				Text.push_back(Unit);
			}
			OutText = FString(Text);
			if (OutSize)
			{
				*OutSize = Size;
			}
		}
		return Status;
	}
} // namespace

TEST_F(RegistryTest, ReadsTheRegFileAsAnInstallerWritesIt)
{
	CoreTestSupport::WriteFile(RegistryFile, "Windows Registry Editor Version 5.00\r\n"
											 "\r\n"
											 "; the controller's entry\r\n"
											 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestovan\\Editor]\r\n"
											 "\"Location\"=\"C:\\\\Tools\\\\Controller\\\\Editor.exe\"\r\n"
											 "\"Raw\"=hex(1):43,00,3a,00,\\\r\n"
											 "  5c,00\r\n"
											 "\"Count\"=dword:0000002a\r\n");
	FString Text;
	DWORD Size = 0;
	ASSERT_EQ(ReadString(TEXT("Software\\kestovan\\editor"), TEXT("location"), Text, &Size), ERROR_SUCCESS);
	EXPECT_TRUE(Text.Equals(TEXT("C:\\Tools\\Controller\\Editor.exe")));
	EXPECT_EQ(Size, DWORD((Text.Len() + 1) * 2)) << "a quoted string is stored with its null";
	ASSERT_EQ(ReadString(TEXT("Software\\kestovan\\editor"), TEXT("Raw"), Text, &Size), ERROR_SUCCESS);
	EXPECT_TRUE(Text.Equals(TEXT("C:\\")));
	EXPECT_EQ(Size, 6u) << "hex(1) data is kept byte for byte, here without a null";

	// The same file as the Windows registry editor writes it: UTF-16LE with a byte-order mark.
	const std::string Utf8 =
		"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\r\n"
		"\"location\"=\"D:\\\\\xC3\x9C"
		"ber\\\\Editor.exe\"\r\n";
	const FUTF8ToTCHAR Wide(Utf8.c_str());
	std::string Utf16 = "\xFF\xFE";
	for (int32 Index = 0; Index < Wide.Length(); ++Index)
	{
		Utf16.push_back(char(Wide.Get()[Index] & 0xFF));
		Utf16.push_back(char(Wide.Get()[Index] >> 8));
	}
	CoreTestSupport::WriteFile(RegistryFile, Utf16);
	ASSERT_EQ(ReadString(TEXT("Software\\kestovan\\editor"), TEXT("location"), Text), ERROR_SUCCESS);
	EXPECT_EQ(StandInToUtf8(Text), "D:\\\xC3\x9C"
								   "ber\\Editor.exe");

	// Ill-formed UTF-8 reads as U+FFFD and never takes the character after it.
	CoreTestSupport::WriteFile(RegistryFile, "Windows Registry Editor Version 5.00\n"
											 "[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\n"
											 "\"location\"=\"D:\\\\\xC3(x)\xED\xA0\x80\"\n");
	ASSERT_EQ(ReadString(TEXT("Software\\kestovan\\editor"), TEXT("location"), Text), ERROR_SUCCESS);
	EXPECT_EQ(StandInToUtf8(Text), "D:\\\xEF\xBF\xBD(x)\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(RegistryTest, RefusesAMalformedFileAsUnreadable)
{
	const char* Files[] = {
		"REGEDIT5\n[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\n\"location\"=\"C:\\\\x\"\n",
		"Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\Software\\kestovan\\editor]\n",
		"Windows Registry Editor Version 5.00\n\"location\"=\"outside any key\"\n",
		"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\n\"location\"=\"open\n",
		"Windows Registry Editor Version "
		"5.00\n[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\n\"location\"=hex:4,00\n",
	};
	for (const char* File : Files)
	{
		SCOPED_TRACE(File);
		CoreTestSupport::WriteFile(RegistryFile, File);
		FString Text = TEXT("unchanged");
		testing::internal::CaptureStderr();
		EXPECT_EQ(ReadString(TEXT("Software\\kestovan\\editor"), TEXT("location"), Text), ERROR_BADDB);
		EXPECT_NE(testing::internal::GetCapturedStderr().find("registry stand-in: "), std::string::npos)
			<< "the fault is named";
		EXPECT_TRUE(Text.Equals(TEXT("unchanged")));
	}
	CoreTestSupport::WriteFile(RegistryFile, "");
}

TEST_F(RegistryTest, WritesValuesBackSoThatTheyReadTheSame)
{
	WriteValue(TEXT("location"), REG_SZ, StringData(4, true));
	WriteValue(TEXT("unterminated"), REG_SZ, StringData(4, false));
	const std::string Written = CoreTestSupport::ReadFile(RegistryFile);
	EXPECT_EQ(Written.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << Written;
	EXPECT_NE(Written.find("\"location\"=\"ABCD\""), std::string::npos) << Written;
	EXPECT_NE(Written.find("\"unterminated\"=hex(1):41,00,42,00,43,00,44,00"), std::string::npos) << Written;

	FString Text;
	DWORD Size = 0;
	ASSERT_EQ(ReadString(KeyPath.c_str(), TEXT("unterminated"), Text, &Size), ERROR_SUCCESS);
	EXPECT_EQ(Size, 8u);
	EXPECT_TRUE(Text.Equals(TEXT("ABCD")));
}

TEST_F(RegistryTest, UsesAFileUnderTheHomeFolderWhenNoneIsNamed)
{
	const char* Home = std::getenv("HOME");
	const std::string PreviousHome = Home ? Home : "";
	setenv("HOME", Directory->Get().string().c_str(), 1);
	unsetenv("STANDIN_REGISTRY_FILE");
	CoreTestSupport::WriteFile(
		Directory->Get() / ".kestovan-standin" / "registry.reg",
		"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software\\kestovan\\editor]\n"
		"\"location\"=\"/opt/kestovan/editor\"\n");
	FString Text;
	const LSTATUS Status = ReadString(TEXT("Software\\kestovan\\editor"), TEXT("location"), Text);
	setenv("HOME", PreviousHome.c_str(), 1);
	setenv("STANDIN_REGISTRY_FILE", RegistryFile.c_str(), 1);
	ASSERT_EQ(Status, ERROR_SUCCESS);
	EXPECT_TRUE(Text.Equals(TEXT("/opt/kestovan/editor")));
}
#endif
