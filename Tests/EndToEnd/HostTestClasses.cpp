/*
 * Builds a reflected component class by hand and has its instances note the state they meet at two
 * points of their life. A static object queues the class for the engine, which later calls the
 * construct function to add the ID property and link the class. After that, OnRegister and
 * BeginPlay each extend the base behaviour and store one observation.
 */
#include "HostTestClasses.h"

#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/UnrealType.h"

PRAGMA_DISABLE_DEPRECATION_WARNINGS

// Named apart from the plug-in's own package function, which the plug-in defines once it has classes.
STANDIN_IMPLEMENT_PACKAGE(Z_Construct_UPackage__Script_KestovanPlugin_HostTests, "/Script/KestovanPlugin")

UClass* Z_Construct_UClass_UActorComponent();
IMPLEMENT_CLASS(UHostTestTaggedComponent, 0)
UClass* Z_Construct_UClass_UHostTestTaggedComponent()
{
	static UClass* OuterClass = nullptr;
	if (!OuterClass)
	{
		// The parent class and the package come first, because linking builds on the parent's
		// properties.
		Z_Construct_UClass_UActorComponent();
		Z_Construct_UPackage__Script_KestovanPlugin_HostTests();
		OuterClass = UHostTestTaggedComponent::StaticClass();
		if (!(OuterClass->ClassFlags & CLASS_Constructed))
		{
			UObjectForceRegistration(OuterClass);
			OuterClass->ClassFlags |= (EClassFlags)0x20B00080u;
			// The property attaches itself to OuterClass, which is why the pointer is dropped; it
			// must exist before StaticLink lays out the class.
			new (EC_InternalUseOnlyConstructor, OuterClass, TEXT("ID"), RF_Public | RF_Transient | RF_MarkAsNative)
				UStrProperty(CPP_PROPERTY_BASE(ID, UHostTestTaggedComponent), 0x0020080000020001);
			static TCppClassTypeInfo<TCppClassTypeTraits<UHostTestTaggedComponent>> StaticCppClassTypeInfo;
			OuterClass->SetCppTypeInfo(&StaticCppClassTypeInfo);
			OuterClass->StaticLink();
		}
	}
	check(OuterClass->GetClass());
	return OuterClass;
}
static FCompiledInDefer Z_CompiledInDefer_UClass_UHostTestTaggedComponent(Z_Construct_UClass_UHostTestTaggedComponent,
																		  &UHostTestTaggedComponent::StaticClass,
																		  TEXT("/Script/KestovanPlugin"),
																		  TEXT("UHostTestTaggedComponent"), false,
																		  nullptr, nullptr, nullptr);
DEFINE_VTABLE_PTR_HELPER_CTOR(UHostTestTaggedComponent)
PRAGMA_ENABLE_DEPRECATION_WARNINGS

UHostTestTaggedComponent::UHostTestTaggedComponent(const FObjectInitializer& ObjectInitializer)
	: UActorComponent(ObjectInitializer)
{
}

void UHostTestTaggedComponent::OnRegister()
{
	Super::OnRegister();
	// A copy, so later changes to ID don't show here; registering again overwrites it.
	IDAtRegister = ID;
}

void UHostTestTaggedComponent::BeginPlay()
{
	Super::BeginPlay();
	bPlayerAtBeginPlay = UGameplayStatics::GetPlayerController(this, 0) != nullptr;
}
