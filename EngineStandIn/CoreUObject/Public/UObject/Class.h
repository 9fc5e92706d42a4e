// The reflection types: UField (a named member of a struct), UStruct (fields and a super struct) and
// UClass (a class of objects: its flags, its constructor caller and its class default object).
//
// A class compiled into the program is made once, by its static-class accessor, and lives for the
// rest of the program, with its property objects and its package. Its class default object is made
// at registration (ProcessNewlyLoadedUObjects) through the constructor caller and lives until the
// engine's exit purge; a later start makes it again.
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

class UProperty;

class COREUOBJECT_API UField : public UObject
{
private:
	static void StaticRegisterNativesUField() {}

public:
	DECLARE_CLASS(UField, UObject, COMPILED_IN_FLAGS(CLASS_Abstract), CASTCLASS_None, TEXT("/Script/CoreUObject"),
				  COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UField)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UField)
	UField() = default;
	explicit UField(FVTableHelper& Helper) : UObject(Helper) {}

	// The next field of the same struct.
	UField* Next = nullptr;
};

class COREUOBJECT_API UStruct : public UField
{
private:
	static void StaticRegisterNativesUStruct() {}

public:
	DECLARE_CLASS(UStruct, UField, COMPILED_IN_FLAGS(0), CASTCLASS_None, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UStruct)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UStruct)
	UStruct() = default;
	explicit UStruct(FVTableHelper& Helper) : UField(Helper) {}

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	// True for this struct and for every struct derived from SomeBase.
	bool IsChildOf(const UStruct* SomeBase) const;
	int32 GetPropertiesSize() const { return PropertiesSize; }

	// Adds a property made for this struct (its constructor does this).
	void AddCppProperty(UProperty* Property);
	// Builds the chain of properties, the super struct's after this struct's own.
	virtual void StaticLink(bool bRelinkExistingProperties = false);
	// The property of that name in this struct or its supers, or null.
	UProperty* FindPropertyByName(FName InName) const;

	UField* Children = nullptr;
	UProperty* PropertyLink = nullptr;

protected:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
};

// What a class can say about its C++ type.
struct ICppClassTypeInfo
{
	virtual ~ICppClassTypeInfo() = default;
	virtual bool IsAbstract() const = 0;
};

template <typename CPPCLASS> struct TCppClassTypeTraits
{
	enum
	{
		IsAbstract = std::is_abstract<CPPCLASS>::value
	};
};

template <typename TTraits> struct TCppClassTypeInfo : ICppClassTypeInfo
{
	bool IsAbstract() const override { return TTraits::IsAbstract; }
};

class COREUOBJECT_API UClass : public UStruct
{
private:
	static void StaticRegisterNativesUClass() {}

public:
	DECLARE_CLASS(UClass, UStruct, COMPILED_IN_FLAGS(0), CASTCLASS_None, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	DEFINE_DEFAULT_CONSTRUCTOR_CALL(UClass)
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(UClass)
	UClass() = default;
	explicit UClass(FVTableHelper& Helper) : UStruct(Helper) {}

	typedef void (*ClassConstructorType)(const FObjectInitializer&);
	typedef UObject* (*ClassVTableHelperCtorCallerType)(FVTableHelper& Helper);
	typedef void (*ClassAddReferencedObjectsType)(UObject*, FReferenceCollector&);
	typedef UClass* (*StaticClassFunctionType)();

	UClass* GetSuperClass() const { return (UClass*)GetSuperStruct(); }
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	EClassFlags GetClassFlags() const { return ClassFlags; }

	// The class default object, made first when bCreateIfNeeded and the class is registered.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T> T* GetDefaultObject() const { return (T*)GetDefaultObject(); }

	void SetCppTypeInfo(ICppClassTypeInfo* InCppTypeInfo) { CppTypeInfo = InCppTypeInfo; }
	const ICppClassTypeInfo* GetCppTypeInfo() const { return CppTypeInfo; }

	EClassFlags ClassFlags = CLASS_None;
	EClassCastFlags ClassCastFlags = CASTCLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	ClassVTableHelperCtorCallerType ClassVTableHelperCtorCaller = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	// Counts the names made for this class's objects; "<ClassName>_<ClassUnique - 1>".
	int32 ClassUnique = 0;

private:
	friend struct FObjectSystemInternals;
	friend COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR*, const TCHAR*, UClass*&, void (*)(), uint32,
														  EClassFlags, EClassCastFlags, const TCHAR*,
														  ClassConstructorType, ClassVTableHelperCtorCallerType,
														  ClassAddReferencedObjectsType, StaticClassFunctionType,
														  StaticClassFunctionType, bool);

	UObject* CreateDefaultObject();

	UObject* ClassDefaultObject = nullptr;
	ICppClassTypeInfo* CppTypeInfo = nullptr;
};

// Makes a class compiled into the program: the body of every static-class accessor. The class gets
// its package and its class when it is registered (UObjectForceRegistration or the engine's
// registration at start-up).
COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
											   void (*RegisterNativeFunc)(), uint32 InSize, EClassFlags InClassFlags,
											   EClassCastFlags InClassCastFlags, const TCHAR* InConfigName,
											   UClass::ClassConstructorType InClassConstructor,
											   UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
											   UClass::ClassAddReferencedObjectsType InClassAddReferencedObjects,
											   UClass::StaticClassFunctionType InSuperClassFn,
											   UClass::StaticClassFunctionType InWithinClassFn,
											   bool bIsDynamic = false);

template <class T> const T* GetDefault()
{
	return (const T*)T::StaticClass()->GetDefaultObject();
}

template <class T> T* GetMutableDefault()
{
	return (T*)T::StaticClass()->GetDefaultObject();
}

// The field of that name and type in the struct or its supers, or null.
template <class T> T* FindField(const UStruct* Owner, FName FieldName)
{
	if (Owner == nullptr)
	{
		return nullptr;
	}
	for (const UStruct* Struct = Owner; Struct; Struct = Struct->GetSuperStruct())
	{
		for (UField* Field = Struct->Children; Field; Field = Field->Next)
		{
			if (Field->GetFName() == FieldName && Field->IsA(T::StaticClass()))
			{
				return (T*)Field;
			}
		}
	}
	return nullptr;
}
template <class T> T* FindField(const UStruct* Owner, const TCHAR* FieldName)
{
	const FName Name(FieldName, FNAME_Find);
	return Name.IsNone() ? nullptr : FindField<T>(Owner, Name);
}

COREUOBJECT_API UClass* Z_Construct_UClass_UField();
COREUOBJECT_API UClass* Z_Construct_UClass_UStruct();
COREUOBJECT_API UClass* Z_Construct_UClass_UClass();
COREUOBJECT_API UPackage* Z_Construct_UPackage__Script_CoreUObject();
