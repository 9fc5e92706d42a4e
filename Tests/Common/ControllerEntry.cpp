// The controller's registry entry for one scope. One source for both platforms: on Windows
// <windows.h> is the system's and WCHAR is wchar_t; elsewhere it is the registry stand-in's, whose
// file STANDIN_REGISTRY_FILE names, and WCHAR is char16_t. Both are UTF-16 units.

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// ## pastes the prefix onto the argument as written, so Text must be a string literal, not a
// variable or a macro that names one.
#define KESTOVAN_WIDE(Text) L##Text
#else
#define KESTOVAN_WIDE(Text) u##Text
#endif
#include <windows.h>

#include "KestovanText/Utf.h"

#include "KestovanTestSupport.h"

#include <cstdio>
#include <stdexcept>

namespace KestovanTest
{
	namespace
	{
		const WCHAR* const ControllerKey = KESTOVAN_WIDE("Software\\kestovan\\editor");
		const WCHAR* const LocationValue = KESTOVAN_WIDE("location");

		// The shared header includes no platform header, so it writes the type's number itself.
		// Here both are visible, and a difference stops the build.
		static_assert(RegistryStringType == REG_SZ, "the registry's string type");

		[[noreturn]] void Fail(const std::string& What, LSTATUS Status)
		{
			throw std::runtime_error("controller entry: " + What + " (status " + std::to_string(Status) + ")");
		}

		// The key opened with Access, or null when it does not exist.
		HKEY OpenKey(REGSAM Access)
		{
			HKEY Key = nullptr;
			// KEY_WOW64_64KEY, also given in CreateKey, makes a 32-bit build open the same key as
			// a 64-bit one instead of being redirected.
			const LSTATUS Status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, ControllerKey, 0, Access | KEY_WOW64_64KEY, &Key);
			if (Status == ERROR_FILE_NOT_FOUND)
			{
				return nullptr;
			}
			if (Status != ERROR_SUCCESS)
			{
				Fail("cannot open the key", Status);
			}
			return Key;
		}

		// Opens the key when it already exists and leaves its values alone, so callers need no
		// check first. The caller closes the handle.
		HKEY CreateKey()
		{
			HKEY Key = nullptr;
			const LSTATUS Status =
				RegCreateKeyExW(HKEY_LOCAL_MACHINE, ControllerKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
								KEY_READ | KEY_WRITE | KEY_WOW64_64KEY, nullptr, &Key, nullptr);
			if (Status != ERROR_SUCCESS)
			{
				Fail("cannot create the key", Status);
			}
			return Key;
		}

		// Low byte first whatever the machine's own byte order: unit 0x20AC becomes AC 20.
		void AppendUnit(std::vector<uint8_t>& Out, uint32_t Unit)
		{
			Out.push_back(uint8_t(Unit & 0xFF));
			Out.push_back(uint8_t(Unit >> 8));
		}
	} // namespace

	// "A" gives 41 00 00 00 when terminated and 41 00 when not. A character above U+FFFF takes two
	// units, so four bytes.
	std::vector<uint8_t> Utf16Data(const std::string& Utf8, bool bTerminated)
	{
		std::vector<uint8_t> Out;
		for (const char16_t Unit : Kestovan::Text::Utf8ToUtf16(Utf8))
		{
			AppendUnit(Out, Unit);
		}
		if (bTerminated)
		{
			AppendUnit(Out, 0);
		}
		return Out;
	}

	FScopedControllerEntry::FScopedControllerEntry()
	{
#ifndef _WIN32
		// Must come before the reads below, so that they and the later writes go to this entry's
		// own file.
		RegistryFile.emplace("STANDIN_REGISTRY_FILE", Utf8(Folder / "registry.reg"));
#endif
		bHadKey = HasKey();
		PreviousData = ReadLocation(&PreviousType);
	}

	// Three earlier states are told apart: no key, a key with the value, and a key without it. An
	// exception leaving a destructor would end the process, so a failure is only printed.
	FScopedControllerEntry::~FScopedControllerEntry()
	{
		// Off Windows this writes into the entry's own file, which goes with the folder.
		try
		{
			if (!bHadKey)
			{
				RemoveKey();
			}
			else if (PreviousData)
			{
				SetLocationData(PreviousType, *PreviousData);
			}
			else
			{
				// The test may have removed the key, and RemoveLocation does nothing without one,
				// so the key is made again first.
				RegCloseKey(CreateKey());
				RemoveLocation();
			}
		}
		catch (const std::exception& Error)
		{
			std::fprintf(stderr, "%s: the earlier entry could not be put back\n", Error.what());
		}
	}

	void FScopedControllerEntry::SetLocation(const std::string& Utf8)
	{
		SetLocationData(REG_SZ, Utf16Data(Utf8, true));
	}

	void FScopedControllerEntry::SetLocationData(uint32_t Type, const std::vector<uint8_t>& Data)
	{
		const HKEY Key = CreateKey();
		const LSTATUS Status = RegSetValueExW(Key, LocationValue, 0, Type, Data.data(), DWORD(Data.size()));
		// Closed before the status is looked at, because Fail throws and would leave the handle
		// open.
		RegCloseKey(Key);
		if (Status != ERROR_SUCCESS)
		{
			Fail("cannot set the location", Status);
		}
	}

	void FScopedControllerEntry::RemoveLocation()
	{
		const HKEY Key = OpenKey(KEY_SET_VALUE);
		if (!Key)
		{
			return;
		}
		const LSTATUS Status = RegDeleteValueW(Key, LocationValue);
		RegCloseKey(Key);
		// A value that is already gone counts as removed, so calling this twice is harmless.
		if (Status != ERROR_SUCCESS && Status != ERROR_FILE_NOT_FOUND)
		{
			Fail("cannot remove the location", Status);
		}
	}

	void FScopedControllerEntry::RemoveKey()
	{
		const LSTATUS Status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, ControllerKey);
		if (Status != ERROR_SUCCESS && Status != ERROR_FILE_NOT_FOUND)
		{
			Fail("cannot remove the key", Status);
		}
	}

	std::optional<std::vector<uint8_t>> FScopedControllerEntry::ReadLocation(uint32_t* OutType) const
	{
		const HKEY Key = OpenKey(KEY_QUERY_VALUE);
		if (!Key)
		{
			return std::nullopt;
		}
		DWORD Type = 0;
		DWORD Size = 0;
		// With no buffer this call only reports the type and the size in bytes, which sizes Data
		// for the second call.
		LSTATUS Status = RegQueryValueExW(Key, LocationValue, nullptr, &Type, nullptr, &Size);
		std::vector<uint8_t> Data(Size);
		// A value of zero bytes skips the second call and comes back as an empty vector, which is
		// distinct from nullopt for a missing value.
		if (Status == ERROR_SUCCESS && Size > 0)
		{
			Status = RegQueryValueExW(Key, LocationValue, nullptr, &Type, Data.data(), &Size);
			// Size now holds the second call's count, so a value that shrank between the calls
			// leaves no stale zero bytes at the end.
			Data.resize(Size);
		}
		RegCloseKey(Key);
		if (Status == ERROR_FILE_NOT_FOUND)
		{
			return std::nullopt;
		}
		if (Status != ERROR_SUCCESS)
		{
			Fail("cannot read the location", Status);
		}
		if (OutType)
		{
			*OutType = Type;
		}
		return Data;
	}

	bool FScopedControllerEntry::HasKey() const
	{
		const HKEY Key = OpenKey(KEY_QUERY_VALUE);
		if (Key)
		{
			RegCloseKey(Key);
		}
		return Key != nullptr;
	}
} // namespace KestovanTest
