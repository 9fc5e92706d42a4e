// The stand-in's hand-written registration for the engine's own classes: the same records and
// construct functions that generated code has, behind two macros. STANDIN_CLASS_BODY goes where a
// class's GENERATED_BODY() would be (it leaves the body public, and the class defines a constructor
// taking const FObjectInitializer&); STANDIN_IMPLEMENT_CLASS goes in the class's .cpp.
#pragma once

#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Templates/Casts.h"

// Gives a hand-written engine class its reflection members and the code that brings it to life at
// start-up. The body macro goes in the class and the implement macros in one .cpp, where static
// records queue the class for registration and for construction. When the queue is worked through,
// the construct function first constructs the superclass, then fetches the package, and only then
// registers, flags and links its own class. The package function looks its package up by name and
// caches it; it does not create one, so the package must exist before any construct function runs.
#define STANDIN_CLASS_BODY(TClass, TSuperClass, TPackage, TApi)                                                        \
private:                                                                                                               \
	static void StaticRegisterNatives##TClass() {}                                                                     \
	friend TApi UClass* Z_Construct_UClass_##TClass();                                                                 \
                                                                                                                       \
public:                                                                                                                \
	DECLARE_CLASS(TClass, TSuperClass, COMPILED_IN_FLAGS(0), CASTCLASS_None, TEXT(TPackage), TApi)                     \
	DECLARE_SERIALIZER(TClass)                                                                                         \
	DECLARE_VTABLE_PTR_HELPER_CTOR(TApi, TClass)                                                                       \
	DEFINE_VTABLE_PTR_HELPER_CTOR_CALLER(TClass)                                                                       \
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(TClass)

// The construct function adds TClassFlags to the class and links it, as generated code does; the
// records enter the class in the engine's lists during static initialisation.
#define STANDIN_IMPLEMENT_CLASS(TClass, TSuperClass, TClassFlags, TPackage, TPackageConstructFunction)                 \
	STANDIN_IMPLEMENT_CLASS_RECORDS(TClass, TSuperClass, TClassFlags, TPackage, TPackageConstructFunction)             \
	DEFINE_VTABLE_PTR_HELPER_CTOR(TClass)

// Superclass and package come first so that linking never depends on the order of the static
// records. If UChild's record runs before UParent's, constructing UChild constructs UParent on the
// way, and UParent's own record later just gets the cached pointer back. Within the block,
// registration is forced before the flags are added and the class is linked. The flags are ORed
// in, so those the class already has survive. A class already marked CLASS_Constructed skips these
// steps and is only cached. The type info is a static because the class is handed its address,
// which must outlast the call.
#define STANDIN_IMPLEMENT_CLASS_RECORDS(TClass, TSuperClass, TClassFlags, TPackage, TPackageConstructFunction)         \
	UClass* Z_Construct_UClass_##TSuperClass();                                                                        \
	UPackage* TPackageConstructFunction();                                                                             \
	IMPLEMENT_CLASS(TClass, 0)                                                                                         \
	UClass* Z_Construct_UClass_##TClass##_NoRegister()                                                                 \
	{                                                                                                                  \
		return TClass::StaticClass();                                                                                  \
	}                                                                                                                  \
	UClass* Z_Construct_UClass_##TClass()                                                                              \
	{                                                                                                                  \
		static UClass* OuterClass = nullptr;                                                                           \
		if (!OuterClass)                                                                                               \
		{                                                                                                              \
			Z_Construct_UClass_##TSuperClass();                                                                        \
			TPackageConstructFunction();                                                                               \
			OuterClass = TClass::StaticClass();                                                                        \
			if (!(OuterClass->ClassFlags & CLASS_Constructed))                                                         \
			{                                                                                                          \
				UObjectForceRegistration(OuterClass);                                                                  \
				OuterClass->ClassFlags |= (EClassFlags)(TClassFlags);                                                  \
				static TCppClassTypeInfo<TCppClassTypeTraits<TClass>> StaticCppClassTypeInfo;                          \
				OuterClass->SetCppTypeInfo(&StaticCppClassTypeInfo);                                                   \
				OuterClass->StaticLink();                                                                              \
			}                                                                                                          \
		}                                                                                                              \
		check(OuterClass->GetClass());                                                                                 \
		return OuterClass;                                                                                             \
	}                                                                                                                  \
	static FCompiledInDefer Z_CompiledInDefer_UClass_##TClass(Z_Construct_UClass_##TClass, &TClass::StaticClass,       \
															  TEXT(TPackage), TEXT(#TClass), false, nullptr, nullptr,  \
															  nullptr);

// The construct function of a "/Script/<Module>" package.
#define STANDIN_IMPLEMENT_PACKAGE(TPackageConstructFunction, TPackage)                                                 \
	UPackage* TPackageConstructFunction()                                                                              \
	{                                                                                                                  \
		static UPackage* ReturnPackage = nullptr;                                                                      \
		if (!ReturnPackage)                                                                                            \
		{                                                                                                              \
			ReturnPackage = CastChecked<UPackage>(                                                                     \
				StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(TEXT(TPackage)), false, false));          \
			ReturnPackage->SetPackageFlags(PKG_CompiledIn);                                                            \
		}                                                                                                              \
		return ReturnPackage;                                                                                          \
	}
