// Registration code for StandInReflectedComponent.h, in the header tool's form.
#include "GeneratedCppIncludes.h"
#include "StandInReflectedComponent.h"
PRAGMA_DISABLE_DEPRECATION_WARNINGS
void EmptyLinkFunctionForGeneratedCodeStandInReflectedComponent() {}
// Cross Module References
UClass* Z_Construct_UClass_UStandInReflectedComponent_NoRegister();
UClass* Z_Construct_UClass_UStandInReflectedComponent();
ENGINE_API UClass* Z_Construct_UClass_UActorComponent();
UPackage* Z_Construct_UPackage__Script_StandInTests();
// End Cross Module References
void UStandInReflectedComponent::StaticRegisterNativesUStandInReflectedComponent() {}
UClass* Z_Construct_UClass_UStandInReflectedComponent_NoRegister()
{
	return UStandInReflectedComponent::StaticClass();
}
UClass* Z_Construct_UClass_UStandInReflectedComponent()
{
	static UClass* OuterClass = nullptr;
	// The static pointer makes later calls return the same class at once.
	if (!OuterClass)
	{
		// The base class and the package come first, because linking the class below builds on its
		// super class.
		Z_Construct_UClass_UActorComponent();
		Z_Construct_UPackage__Script_StandInTests();
		OuterClass = UStandInReflectedComponent::StaticClass();
		// Keeps the ID property from being added twice to a class that is already built.
		if (!(OuterClass->ClassFlags & CLASS_Constructed))
		{
			UObjectForceRegistration(OuterClass);
			OuterClass->ClassFlags |= (EClassFlags)0x20B00080u;

			// OuterClass as the outer attaches the property to the class. CPP_PROPERTY_BASE
			// supplies the member's offset, which this function can reach although ID is
			// protected, because the generated header makes it a friend.
			UProperty* NewProp_ID =
				new (EC_InternalUseOnlyConstructor, OuterClass, TEXT("ID"), RF_Public | RF_Transient | RF_MarkAsNative)
					UStrProperty(CPP_PROPERTY_BASE(ID, UStandInReflectedComponent), 0x0020080000020001);
			(void)NewProp_ID;
			static TCppClassTypeInfo<TCppClassTypeTraits<UStandInReflectedComponent>> StaticCppClassTypeInfo;
			OuterClass->SetCppTypeInfo(&StaticCppClassTypeInfo);
			// Has to follow the property, since linking walks the class's fields to build its
			// property chain.
			OuterClass->StaticLink();
		}
	}
	check(OuterClass->GetClass());
	return OuterClass;
}
IMPLEMENT_CLASS(UStandInReflectedComponent, 3184620521);
// A file-scope object, so its constructor runs during static initialisation and queues the two
// functions for the engine's start.
static FCompiledInDefer Z_CompiledInDefer_UClass_UStandInReflectedComponent(
	Z_Construct_UClass_UStandInReflectedComponent, &UStandInReflectedComponent::StaticClass,
	TEXT("/Script/StandInTests"), TEXT("UStandInReflectedComponent"), false, nullptr, nullptr, nullptr);
DEFINE_VTABLE_PTR_HELPER_CTOR(UStandInReflectedComponent);
PRAGMA_ENABLE_DEPRECATION_WARNINGS
