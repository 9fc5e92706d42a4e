#include "RegistryData.h"

#include <algorithm>
#include <utility>

namespace WindowsStandIn
{
	namespace
	{
		char16_t FoldCase(char16_t C)
		{
			return (C >= u'a' && C <= u'z') ? char16_t(C - u'a' + u'A') : C;
		}

		std::u16string CanonicalRoot(const std::u16string& Root)
		{
			static const std::pair<const char16_t*, const char16_t*> Roots[] = {
				{u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE"},
				{u"HKLM", u"HKEY_LOCAL_MACHINE"},
				{u"HKEY_CURRENT_USER", u"HKEY_CURRENT_USER"},
				{u"HKCU", u"HKEY_CURRENT_USER"},
				{u"HKEY_CLASSES_ROOT", u"HKEY_CLASSES_ROOT"},
				{u"HKCR", u"HKEY_CLASSES_ROOT"},
				{u"HKEY_USERS", u"HKEY_USERS"},
				{u"HKU", u"HKEY_USERS"},
			};
			for (const auto& [Name, Canonical] : Roots)
			{
				if (EqualsNoCase(Root, Name))
				{
					return Canonical;
				}
			}
			return std::u16string();
		}
	} // namespace

	bool EqualsNoCase(const std::u16string& A, const std::u16string& B)
	{
		if (A.size() != B.size())
		{
			return false;
		}
		for (size_t I = 0; I < A.size(); ++I)
		{
			if (FoldCase(A[I]) != FoldCase(B[I]))
			{
				return false;
			}
		}
		return true;
	}

	bool StartsWithKeyNoCase(const std::u16string& Path, const std::u16string& Prefix)
	{
		return Path.size() > Prefix.size() && Path[Prefix.size()] == u'\\' &&
			   EqualsNoCase(Path.substr(0, Prefix.size()), Prefix);
	}

	std::u16string NormalisePath(const std::u16string& Path)
	{
		std::vector<std::u16string> Parts;
		std::u16string Part;
		for (char16_t C : Path + u'\\')
		{
			if (C == u'\\' || C == u'/')
			{
				if (!Part.empty())
				{
					Parts.push_back(Part);
				}
				Part.clear();
			}
			else
			{
				Part.push_back(C);
			}
		}
		if (Parts.empty())
		{
			return std::u16string();
		}
		std::u16string Out = CanonicalRoot(Parts[0]);
		if (Out.empty())
		{
			return Out;
		}
		for (size_t I = 1; I < Parts.size(); ++I)
		{
			Out += u'\\' + Parts[I];
		}
		return Out;
	}

	FRegKey* FindKey(FRegistry& Registry, const std::u16string& Path)
	{
		auto Found = std::find_if(Registry.Keys.begin(), Registry.Keys.end(),
								  [&](const FRegKey& K) { return EqualsNoCase(K.Path, Path); });
		return Found == Registry.Keys.end() ? nullptr : &*Found;
	}

	const FRegKey* FindKey(const FRegistry& Registry, const std::u16string& Path)
	{
		return FindKey(const_cast<FRegistry&>(Registry), Path);
	}

	bool KeyExists(const FRegistry& Registry, const std::u16string& Path)
	{
		if (Path.find(u'\\') == std::u16string::npos)
		{
			return true; // a root
		}
		return std::any_of(Registry.Keys.begin(), Registry.Keys.end(),
						   [&](const FRegKey& K)
						   { return EqualsNoCase(K.Path, Path) || StartsWithKeyNoCase(K.Path, Path); });
	}

	void SetValue(FRegKey& Key, FRegValue Value)
	{
		auto Existing = std::find_if(Key.Values.begin(), Key.Values.end(),
									 [&](const FRegValue& V) { return EqualsNoCase(V.Name, Value.Name); });
		if (Existing != Key.Values.end())
		{
			*Existing = std::move(Value);
		}
		else
		{
			Key.Values.push_back(std::move(Value));
		}
	}
} // namespace WindowsStandIn
