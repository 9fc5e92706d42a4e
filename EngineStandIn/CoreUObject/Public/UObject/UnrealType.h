// Properties: the reflected members of a class. Only text properties (UStrProperty) exist in the
// stand-in; a property knows its name (its object name), its flags and its offset in the object,
// and reads and writes the value in an object by that offset.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/Class.h"

class COREUOBJECT_API UProperty : public UField
{
private:
	static void StaticRegisterNativesUProperty() {}

public:
	DECLARE_CLASS(UProperty, UField, COMPILED_IN_FLAGS(CLASS_Abstract), CASTCLASS_None, TEXT("/Script/CoreUObject"),
				  COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UProperty)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UProperty)
	UProperty() = default;
	explicit UProperty(FVTableHelper& Helper) : UField(Helper) {}
	// A property of a class compiled into the program; its outer must be that class.
	UProperty(ECppProperty, int32 InOffset, uint64 InFlags);

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	bool HasAnyPropertyFlags(uint64 FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	bool HasAllPropertyFlags(uint64 FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	int32 GetSize() const { return ArrayDim * ElementSize; }

	template <typename ValueType> ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		check(ArrayIndex >= 0 && ArrayIndex < ArrayDim);
		return (ValueType*)((uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		check(ArrayIndex >= 0 && ArrayIndex < ArrayDim);
		return (const ValueType*)((const uint8*)ContainerPtr + Offset_Internal + ElementSize * ArrayIndex);
	}

	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	UProperty* PropertyLinkNext = nullptr;

protected:
	int32 Offset_Internal = 0;
};

// An FString member.
class COREUOBJECT_API UStrProperty : public UProperty
{
private:
	static void StaticRegisterNativesUStrProperty() {}

public:
	DECLARE_CLASS(UStrProperty, UProperty, COMPILED_IN_FLAGS(0), CASTCLASS_None, TEXT("/Script/CoreUObject"),
				  COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UStrProperty)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UStrProperty)
	UStrProperty() = default;
	explicit UStrProperty(FVTableHelper& Helper) : UProperty(Helper) {}
	UStrProperty(ECppProperty, int32 InOffset, uint64 InFlags);

	// Reads and writes the value in an object (or struct) of the property's class.
	const FString& GetPropertyValue_InContainer(const void* Container) const
	{
		return *ContainerPtrToValuePtr<FString>(Container);
	}
	void SetPropertyValue_InContainer(void* Container, const FString& Value) const
	{
		*ContainerPtrToValuePtr<FString>(Container) = Value;
	}
};

// The later engines' name for the same property kind.
typedef UStrProperty FStrProperty;

COREUOBJECT_API UClass* Z_Construct_UClass_UProperty();
COREUOBJECT_API UClass* Z_Construct_UClass_UStrProperty();
