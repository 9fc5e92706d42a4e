// The registry stand-in's API: Win32 registry calls over the registry file, with key handles
// kept in this process. See windows.h beside it for the contract.

#include <windows.h>

#include "RegistryData.h"
#include "RegistryStorage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
	using namespace WindowsStandIn;

	// What an HKEY points to unless it is predefined. It holds only a path, so calls look the key
	// up afresh in the loaded registry, and a key can be deleted while handles to it stay open.
	struct FKeyHandle
	{
		std::u16string Path;
	};

	// Guards LiveHandles and the lifetime of the handles in it.
	std::mutex HandleMutex;
	// A handle is looked up here by pointer value before it is dereferenced, so a closed or
	// invented HKEY is refused without reading its memory.
	std::set<FKeyHandle*> LiveHandles;

	// Null and empty text become the same, so a null value name finds the value whose name is
	// empty.
	std::u16string FromWide(LPCWSTR Text)
	{
		return Text ? std::u16string(Text) : std::u16string();
	}

	bool IsPredefined(HKEY Key)
	{
		return Key == HKEY_CLASSES_ROOT || Key == HKEY_CURRENT_USER || Key == HKEY_LOCAL_MACHINE || Key == HKEY_USERS;
	}

	// The full path of an open key, or false for a handle that is neither predefined nor live.
	bool PathOfHandle(HKEY Key, std::u16string& OutPath)
	{
		if (Key == HKEY_CLASSES_ROOT)
		{
			OutPath = u"HKEY_CLASSES_ROOT";
		}
		else if (Key == HKEY_CURRENT_USER)
		{
			OutPath = u"HKEY_CURRENT_USER";
		}
		else if (Key == HKEY_LOCAL_MACHINE)
		{
			OutPath = u"HKEY_LOCAL_MACHINE";
		}
		else if (Key == HKEY_USERS)
		{
			OutPath = u"HKEY_USERS";
		}
		else
		{
			// The path is copied under the lock; otherwise RegCloseKey on another thread could
			// delete the handle during the read.
			std::lock_guard<std::mutex> Lock(HandleMutex);
			FKeyHandle* Handle = reinterpret_cast<FKeyHandle*>(Key);
			if (LiveHandles.count(Handle) == 0)
			{
				return false;
			}
			OutPath = Handle->Path;
		}
		return true;
	}

	// Each call makes a separate handle, even for a path already open, and the caller owns it
	// until RegCloseKey.
	HKEY NewHandle(const std::u16string& Path)
	{
		FKeyHandle* Handle = new FKeyHandle{Path};
		std::lock_guard<std::mutex> Lock(HandleMutex);
		LiveHandles.insert(Handle);
		return reinterpret_cast<HKEY>(Handle);
	}

	// Joins the handle's path and the subkey, so HKEY_CURRENT_USER with "A\B" gives
	// HKEY_CURRENT_USER\A\B before normalising. A null or empty subkey means the key itself.
	LSTATUS ResolveSubKey(HKEY Key, LPCWSTR SubKey, std::u16string& OutPath)
	{
		std::u16string Base;
		if (!PathOfHandle(Key, Base))
		{
			return ERROR_INVALID_HANDLE;
		}
		const std::u16string Sub = FromWide(SubKey);
		OutPath = NormalisePath(Sub.empty() ? Base : Base + u'\\' + Sub);
		return OutPath.empty() ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
	}

	LSTATUS OpenKey(HKEY Key, LPCWSTR SubKey, PHKEY Result)
	{
		if (!Result)
		{
			return ERROR_INVALID_PARAMETER;
		}
		*Result = nullptr;
		// A root opens without loading the registry, so this succeeds even when the load would
		// fail.
		if (IsPredefined(Key) && (!SubKey || !*SubKey))
		{
			*Result = Key;
			return ERROR_SUCCESS;
		}
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(Key, SubKey, Path); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		if (!KeyExists(Registry, Path))
		{
			return ERROR_FILE_NOT_FOUND;
		}
		*Result = NewHandle(Path);
		return ERROR_SUCCESS;
	}
} // namespace

extern "C"
{
	LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
	{
		// Without a subkey this old form gives back the very handle it was given, open or predefined.
		std::u16string Path;
		// No new handle is made, so closing the result also closes the one passed in. A null
		// phkResult falls through to OpenKey, which refuses it.
		if (phkResult && (!lpSubKey || !*lpSubKey) && PathOfHandle(hKey, Path))
		{
			*phkResult = hKey;
			return ERROR_SUCCESS;
		}
		return OpenKey(hKey, lpSubKey, phkResult);
	}

	// The options and the access mask are ignored; a handle carries no rights.
	LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
	{
		return OpenKey(hKey, lpSubKey, phkResult);
	}

	LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR, DWORD, REGSAM,
								   LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
	{
		if (!phkResult || Reserved != 0)
		{
			return ERROR_INVALID_PARAMETER;
		}
		*phkResult = nullptr;
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(hKey, lpSubKey, Path); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		// Taken before the load and held until return, so that reading, changing and saving form
		// one step among holders of this lock.
		FWriteLock Lock;
		if (!Lock.IsHeld())
		{
			return ERROR_CANTWRITE;
		}
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		const bool bExists = FindKey(Registry, Path) != nullptr;
		// A path without a backslash is a bare root, which gets no entry of its own.
		if (!bExists && Path.find(u'\\') != std::u16string::npos)
		{
			Registry.Keys.push_back(FRegKey{Path, {}});
			if (const LSTATUS Status = SaveRegistry(Registry); Status != ERROR_SUCCESS)
			{
				return Status;
			}
		}
		if (lpdwDisposition)
		{
			*lpdwDisposition = bExists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
		}
		*phkResult = NewHandle(Path);
		return ERROR_SUCCESS;
	}

	LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
									LPDWORD lpcbData)
	{
		if (lpReserved || (lpData && !lpcbData))
		{
			return ERROR_INVALID_PARAMETER;
		}
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
		{
			return ERROR_INVALID_HANDLE;
		}
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		const FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
		{
			return ERROR_FILE_NOT_FOUND;
		}
		const std::u16string Name = FromWide(lpValueName);
		auto Found = std::find_if(Key->Values.begin(), Key->Values.end(),
								  [&](const FRegValue& V) { return EqualsNoCase(V.Name, Name); });
		if (Found == Key->Values.end())
		{
			return ERROR_FILE_NOT_FOUND;
		}
		// Written before the size checks, so the caller learns the type even when the buffer is
		// too small.
		if (lpType)
		{
			*lpType = Found->Type;
		}
		const DWORD Size = DWORD(Found->Data.size());
		// Without a size pointer the call only tests that the value exists and reports its type.
		if (!lpcbData)
		{
			return ERROR_SUCCESS;
		}
		// Nothing is copied in part: six stored bytes and a four-byte buffer give ERROR_MORE_DATA
		// and a size of 6. With a null lpData the call succeeds and reports the size.
		if (lpData && *lpcbData < Size)
		{
			*lpcbData = Size;
			return ERROR_MORE_DATA;
		}
		if (lpData && Size > 0)
		{
			std::memcpy(lpData, Found->Data.data(), Size);
			// As Windows does: string data stored without its null gets one after it when the
			// buffer has room. The size still reports the stored data alone.
			const bool bString = Found->Type == REG_SZ || Found->Type == REG_EXPAND_SZ || Found->Type == REG_MULTI_SZ;
			// Four bytes holding "ab" in a six-byte buffer get a null at bytes 4 and 5, and the
			// reported size stays 4. With five bytes of room nothing is added.
			if (bString && Size >= 2 && Size + 2 <= *lpcbData && (lpData[Size - 2] != 0 || lpData[Size - 1] != 0))
			{
				lpData[Size] = 0;
				lpData[Size + 1] = 0;
			}
		}
		*lpcbData = Size;
		return ERROR_SUCCESS;
	}

	LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
								  DWORD cbData)
	{
		if (Reserved != 0 || (!lpData && cbData > 0))
		{
			return ERROR_INVALID_PARAMETER;
		}
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
		{
			return ERROR_INVALID_HANDLE;
		}
		if (Path.find(u'\\') == std::u16string::npos)
		{
			return ERROR_ACCESS_DENIED; // values directly under a root are not kept
		}
		FWriteLock Lock;
		if (!Lock.IsHeld())
		{
			return ERROR_CANTWRITE;
		}
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
		{
			if (!KeyExists(Registry, Path))
			{
				return ERROR_FILE_NOT_FOUND; // deleted since it was opened
			}
			// KeyExists can accept a path that has no entry in Keys, so one is added to hold the
			// value. Key is taken after push_back, which may move the entries.
			Registry.Keys.push_back(FRegKey{Path, {}});
			Key = &Registry.Keys.back();
		}
		// Type and bytes are passed on as given: a string without its null is not completed here
		// but when it is queried.
		SetValue(*Key, FRegValue{FromWide(lpValueName), dwType, std::vector<BYTE>(lpData, lpData + cbData)});
		return SaveRegistry(Registry);
	}

	LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
	{
		std::u16string Path;
		if (!PathOfHandle(hKey, Path))
		{
			return ERROR_INVALID_HANDLE;
		}
		FWriteLock Lock;
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		FRegKey* Key = FindKey(Registry, Path);
		if (!Key)
		{
			return ERROR_FILE_NOT_FOUND;
		}
		const std::u16string Name = FromWide(lpValueName);
		auto Found = std::find_if(Key->Values.begin(), Key->Values.end(),
								  [&](const FRegValue& V) { return EqualsNoCase(V.Name, Name); });
		if (Found == Key->Values.end())
		{
			return ERROR_FILE_NOT_FOUND;
		}
		// Only the value goes; the key's entry stays, even with no values left.
		Key->Values.erase(Found);
		return SaveRegistry(Registry);
	}

	LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey)
	{
		std::u16string Path;
		if (const LSTATUS Status = ResolveSubKey(hKey, lpSubKey, Path); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		FWriteLock Lock;
		FRegistry Registry;
		if (const LSTATUS Status = LoadRegistry(Registry); Status != ERROR_SUCCESS)
		{
			return Status;
		}
		if (!KeyExists(Registry, Path))
		{
			return ERROR_FILE_NOT_FOUND;
		}
		// With a subkey the key itself goes too; without one only its values and subkeys do.
		const bool bKeepKey = !lpSubKey || !*lpSubKey;
		// Removes the key's own entry together with those beneath it, ignoring case. Open handles
		// to them stay live, but later calls through them look up a path that is gone.
		Registry.Keys.erase(std::remove_if(Registry.Keys.begin(), Registry.Keys.end(),
										   [&](const FRegKey& K)
										   { return StartsWithKeyNoCase(K.Path, Path) || EqualsNoCase(K.Path, Path); }),
							Registry.Keys.end());
		// The key's own entry was removed above, so an empty one is put back to keep the key in
		// existence; a bare root needs none.
		if (bKeepKey && Path.find(u'\\') != std::u16string::npos)
		{
			Registry.Keys.push_back(FRegKey{Path, {}});
		}
		return SaveRegistry(Registry);
	}

	LSTATUS WINAPI RegCloseKey(HKEY hKey)
	{
		if (IsPredefined(hKey))
		{
			return ERROR_SUCCESS;
		}
		FKeyHandle* Handle = reinterpret_cast<FKeyHandle*>(hKey);
		{
			std::lock_guard<std::mutex> Lock(HandleMutex);
			// Erasing decides who owns the deletion: if two threads close the same handle, one
			// goes on to delete it and the other gets ERROR_INVALID_HANDLE.
			if (LiveHandles.erase(Handle) == 0)
			{
				return ERROR_INVALID_HANDLE;
			}
		}
		// No lock is needed now, since PathOfHandle can no longer find the handle in the set.
		delete Handle;
		return ERROR_SUCCESS;
	}
}
