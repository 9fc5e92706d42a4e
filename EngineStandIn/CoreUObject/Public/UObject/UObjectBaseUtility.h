// UObjectBaseUtility: flag, name and outer helpers shared by every object.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/UObjectBase.h"

class COREUOBJECT_API UObjectBaseUtility : public UObjectBase
{
public:
	void SetFlags(EObjectFlags NewFlags) { SetFlagsTo(GetFlagsInternal() | NewFlags); }
	void ClearFlags(EObjectFlags NewFlags) { SetFlagsTo(GetFlagsInternal() & ~NewFlags); }
	EObjectFlags GetFlags() const { return GetFlagsInternal(); }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (GetFlagsInternal() & FlagsToCheck) != 0; }
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (GetFlagsInternal() & FlagsToCheck) == FlagsToCheck; }

	bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const;
	void SetInternalFlags(EInternalObjectFlags FlagsToSet) const;
	void ClearInternalFlags(EInternalObjectFlags FlagsToClear) const;

	// Flags the object for destruction: weak references to it stop being valid at once, and the
	// next garbage collection destroys it. A rooted object cannot be flagged.
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const { return HasAnyInternalFlags(EInternalObjectFlags::PendingKill); }
	bool IsUnreachable() const { return HasAnyInternalFlags(EInternalObjectFlags::Unreachable); }
	bool IsPendingKillOrUnreachable() const
	{
		return HasAnyInternalFlags(EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable);
	}
	// Rooted objects live until the engine exits.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return HasAnyInternalFlags(EInternalObjectFlags::RootSet); }

	FString GetName() const { return GetFName().ToString(); }
	// Outers joined with "." from the package down, ":" after an outer that is not a package but
	// sits directly in one; StopOuter and everything above it are left out ("None" for this ==
	// StopOuter).
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// "<ClassName> <PathName>".
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	// The package at the top of the outer chain, or null when the top is not a package.
	UPackage* GetOutermost() const;
	bool IsIn(const UObject* SomeOuter) const;
	// A class default object, an archetype, or an object inside one.
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;

	bool IsA(const UClass* SomeBase) const;
	template <class T> bool IsA() const { return IsA(T::StaticClass()); }
	UObject* GetTypedOuter(UClass* Target) const;
	template <typename T> T* GetTypedOuter() const { return (T*)GetTypedOuter(T::StaticClass()); }

	// Flags the outermost package as changed where the engine keeps that flag (an editor session,
	// not in play-in-editor, not for transient objects). True when marked or when the object is
	// transient; false when the request was not honoured, as in a game.
	bool MarkPackageDirty() const;
};
