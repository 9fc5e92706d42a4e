// The object system's own classes, registered through the same deferred lists as every other.
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/StandInClassMacros.h"
#include "UObject/UnrealType.h"

// The package is named by a construct function, so each class below can make sure it exists before
// the class itself is set up.
STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_CoreUObject, "/Script/CoreUObject")

// UObject is its own super class.
IMPLEMENT_CLASS(UObject, 0)
UClass* Z_Construct_UClass_UObject_NoRegister()
{
	return UObject::StaticClass();
}
// Finishes UObject's class once and hands back the cached pointer on later calls. It is written
// out by hand because UObject has no super class whose construct function could run first.
UClass* Z_Construct_UClass_UObject()
{
	static UClass* OuterClass = nullptr;
	if (!OuterClass)
	{
		Z_Construct_UPackage__Script_CoreUObject();
		OuterClass = UObject::StaticClass();
		// CLASS_Constructed marks a finished class, so the setup below is skipped for a class that
		// already has it.
		if (!(OuterClass->ClassFlags & CLASS_Constructed))
		{
			// Gives the class its package and its own class, UClass, if it still waits in the
			// pending list, and does nothing otherwise. The check on GetClass() below relies on
			// it.
			UObjectForceRegistration(OuterClass);
			OuterClass->ClassFlags |= (EClassFlags)(CLASS_Abstract | CLASS_Native | CLASS_Constructed);
			static TCppClassTypeInfo<TCppClassTypeTraits<UObject>> StaticCppClassTypeInfo;
			OuterClass->SetCppTypeInfo(&StaticCppClassTypeInfo);
			// With no super struct, the property chain made here ends in null. Classes derived
			// from UObject append this chain to their own.
			OuterClass->StaticLink();
		}
	}
	check(OuterClass->GetClass());
	return OuterClass;
}
static FCompiledInDefer Z_CompiledInDefer_UClass_UObject(Z_Construct_UClass_UObject, &UObject::StaticClass,
														 TEXT("/Script/CoreUObject"), TEXT("UObject"), false, nullptr,
														 nullptr, nullptr);

STANDIN_IMPLEMENT_CLASS_RECORDS(UField, UObject, CLASS_Abstract | CLASS_Native | CLASS_Constructed,
								"/Script/CoreUObject", Z_Construct_UPackage__Script_CoreUObject)
STANDIN_IMPLEMENT_CLASS_RECORDS(UStruct, UField, CLASS_Native | CLASS_Constructed, "/Script/CoreUObject",
								Z_Construct_UPackage__Script_CoreUObject)
STANDIN_IMPLEMENT_CLASS_RECORDS(UClass, UStruct, CLASS_Native | CLASS_Constructed, "/Script/CoreUObject",
								Z_Construct_UPackage__Script_CoreUObject)
STANDIN_IMPLEMENT_CLASS_RECORDS(UPackage, UObject, CLASS_Native | CLASS_Transient | CLASS_Constructed,
								"/Script/CoreUObject", Z_Construct_UPackage__Script_CoreUObject)
STANDIN_IMPLEMENT_CLASS_RECORDS(UProperty, UField, CLASS_Abstract | CLASS_Native | CLASS_Constructed,
								"/Script/CoreUObject", Z_Construct_UPackage__Script_CoreUObject)
STANDIN_IMPLEMENT_CLASS_RECORDS(UStrProperty, UProperty, CLASS_Native | CLASS_Constructed, "/Script/CoreUObject",
								Z_Construct_UPackage__Script_CoreUObject)
