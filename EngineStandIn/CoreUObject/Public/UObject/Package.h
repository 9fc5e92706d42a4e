// UPackage: the outermost object of a group of objects ("/Script/Engine", "/Game/Maps/Main").
#pragma once

#include "CoreTypes.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"

// Keeps a flag mask, a GUID and a changed mark for each package; the setters only store their
// value, so calling one triggers no save or notification.
class COREUOBJECT_API UPackage : public UObject
{
private:
	static void StaticRegisterNativesUPackage() {}

public:
	DECLARE_CLASS(UPackage, UObject, COMPILED_IN_FLAGS(0), CASTCLASS_None, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UPackage)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UPackage)
	UPackage() = default;
	explicit UPackage(FVTableHelper& Helper) : UObject(Helper) {}

	// Adds bits and keeps those already set: 0x1 followed by 0x4 gives 0x5.
	void SetPackageFlags(uint32 NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(uint32 NewFlags) { PackageFlags &= ~NewFlags; }
	// One shared bit is enough; a zero mask gives false.
	bool HasAnyPackageFlags(uint32 FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }
	uint32 GetPackageFlags() const { return PackageFlags; }

	void SetGuid(FGuid NewGuid) { Guid = NewGuid; }
	FGuid GetGuid() const { return Guid; }

	void SetDirtyFlag(bool bInIsDirty) { bDirty = bInIsDirty; }
	bool IsDirty() const { return bDirty; }

private:
	uint32 PackageFlags = 0;
	FGuid Guid;
	bool bDirty = false;
};

COREUOBJECT_API UClass* Z_Construct_UClass_UPackage();
