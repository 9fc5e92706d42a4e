/*
 * Starts the engine in each test, then looks up classes, default objects and properties by name
 * and compares them with the C++ declarations and the flags in the registration code. StartEngine
 * has to come first, because the default objects are made while the classes register during the
 * start. The fixture stops the engine at teardown, but the static members of
 * UStandInReflectedComponent outlive it, so its counter is compared by difference. The last test
 * covers what NewObject refuses.
 */
#include "StandInEngineTestSupport.h"
#include "StandInReflectedActor.h"
#include "StandInReflectedComponent.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/ChildActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

using FReflectionTest = FStandInEngineTest;

TEST_F(FReflectionTest, GeneratedRegistrationMakesAClassFoundByItsPath)
{
	// Read before StartEngine because the default object is built during the start. The counter is
	// static and is not reset between tests, so an absolute value would depend on which tests ran
	// earlier in the process.
	const int32 ConstructionsBefore = UStandInReflectedComponent::ConstructionCount;
	StartEngine();
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/StandInTests.StandInReflectedComponent"));
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class, UStandInReflectedComponent::StaticClass());
	// With ANY_PACKAGE the short name is enough, where the lookup above needs the package path.
	// Both leave out the C++ prefix U.
	EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("StandInReflectedComponent")), Class);
	EXPECT_TRUE(Class->GetName().Equals(TEXT("StandInReflectedComponent")));
	EXPECT_EQ(Class->GetSuperClass(), UActorComponent::StaticClass());
	EXPECT_EQ(Class->GetClass(), UClass::StaticClass());
	EXPECT_EQ(uint32(Class->ClassFlags), 0x20B00080u);
	// The type info tells whether the C++ class has pure virtual functions, which is separate from
	// the abstract bit in ClassFlags.
	EXPECT_FALSE(Class->GetCppTypeInfo()->IsAbstract());
	// The UCLASS line gives no config name, so this one has to come from a base class.
	EXPECT_TRUE(Class->ClassConfigName == FName(TEXT("Engine")));
	UPackage* Package = Class->GetOutermost();
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->GetName().Equals(TEXT("/Script/StandInTests")));
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));

	// The class default object is made through the constructor caller while the classes register.
	UObject* Default = Class->GetDefaultObject(false);
	// Passing false keeps GetDefaultObject from creating one, so a non-null result shows that the
	// start had already made it.
	ASSERT_NE(Default, nullptr);
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_TRUE(Default->GetPathName().Equals(TEXT("/Script/StandInTests.Default__StandInReflectedComponent")));
	EXPECT_EQ(UStandInReflectedComponent::ConstructionCount, ConstructionsBefore + 1);
	EXPECT_TRUE(CastChecked<UStandInReflectedComponent>(Default)->GetID().IsEmpty());
}

TEST_F(FReflectionTest, GeneratedRegistrationOfAnActorTakesItsBasesFlags)
{
	StartEngine();
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/StandInTests.StandInReflectedActor"));
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class, AStandInReflectedActor::StaticClass());
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	// Native, required API, constructed, and the has-instanced-reference it inherits from AActor.
	EXPECT_EQ(uint32(Class->ClassFlags), 0x20900080u);
	EXPECT_FALSE(Class->GetCppTypeInfo()->IsAbstract());
	// A member without UPROPERTY gets no property object. It still exists in C++, and its
	// initialiser has run by the time the default object is read below.
	EXPECT_EQ(Class->FindPropertyByName(FName(TEXT("bUnreflectedFlag"))), nullptr);
	UObject* Default = Class->GetDefaultObject(false);
	ASSERT_NE(Default, nullptr);
	EXPECT_TRUE(CastChecked<AStandInReflectedActor>(Default)->bUnreflectedFlag);

	// Both classes share the package that the generated module file makes.
	UPackage* Package = Class->GetOutermost();
	EXPECT_EQ(Package, UStandInReflectedComponent::StaticClass()->GetOutermost());
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
	EXPECT_TRUE(Package->GetGuid().IsValid());
}

TEST_F(FReflectionTest, AStringPropertyIsReadAndWrittenByName)
{
	UWorld* World = StartEngine();
	UStrProperty* Property = FindField<UStrProperty>(UStandInReflectedComponent::StaticClass(), TEXT("ID"));
	ASSERT_NE(Property, nullptr);
	EXPECT_EQ(UStandInReflectedComponent::StaticClass()->FindPropertyByName(FName(TEXT("ID"))), Property);
	EXPECT_EQ(FindField<UStrProperty>(UStandInReflectedComponent::StaticClass(), TEXT("Missing")), nullptr);
	// The same literal that the generated code passes to the UStrProperty constructor. It has four
	// bits set, 0x0020000000000000, 0x0000080000000000, 0x20000 and 0x1, and the next check names
	// four flags, so together the two checks leave room for no other flag.
	EXPECT_EQ(uint64(Property->GetPropertyFlags()), 0x0020080000020001ull);
	EXPECT_TRUE(
		Property->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_Protected | CPF_NativeAccessSpecifierProtected));
	EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Transient | CPF_BlueprintVisible));
	EXPECT_EQ(Property->GetOuter(), UStandInReflectedComponent::StaticClass());
	// A dot separates the package from the class, and a colon separates the class from an object
	// inside it.
	EXPECT_TRUE(Property->GetPathName().Equals(TEXT("/Script/StandInTests.StandInReflectedComponent:ID")));

	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	UStandInReflectedComponent* Component = NewObject<UStandInReflectedComponent>(Actor);
	// The write goes through the property's stored offset, so it reaches the protected ID, which
	// has no setter.
	Property->SetPropertyValue_InContainer(Component, FString(TEXT("A1B2")));
	EXPECT_TRUE(Component->GetID().Equals(TEXT("A1B2")));
	EXPECT_TRUE(Property->GetPropertyValue_InContainer(Component).Equals(TEXT("A1B2")));
	// GetID returns a reference, so this compares addresses: the component's address plus the
	// property's offset must be the member itself. A getter that returned a copy would break the
	// check.
	EXPECT_EQ(Property->ContainerPtrToValuePtr<FString>(Component), &Component->GetID());
}

TEST_F(FReflectionTest, TheEnginesClassesRegisterThroughTheSameLists)
{
	StartEngine();
	struct FCase
	{
		UClass* Class;
		const TCHAR* Path;
		UClass* Super;
		uint32 Flags;
	};
	// Flags are compared whole, so one extra or absent bit fails a row. Plain actors and
	// components differ by 0x00200000 (0x20900080 against 0x20B00080). The lowest bit, set for
	// UActorComponent and UPrimitiveComponent, is clear again for USceneComponent and
	// UStaticMeshComponent, so a subclass does not inherit it.
	const FCase Cases[] = {
		{AActor::StaticClass(), TEXT("/Script/Engine.Actor"), UObject::StaticClass(), 0x20900080u},
		{UActorComponent::StaticClass(), TEXT("/Script/Engine.ActorComponent"), UObject::StaticClass(), 0x20B00081u},
		{USceneComponent::StaticClass(), TEXT("/Script/Engine.SceneComponent"), UActorComponent::StaticClass(),
		 0x20B00080u},
		{UPrimitiveComponent::StaticClass(), TEXT("/Script/Engine.PrimitiveComponent"), USceneComponent::StaticClass(),
		 0x20B00081u},
		{UStaticMeshComponent::StaticClass(), TEXT("/Script/Engine.StaticMeshComponent"),
		 UPrimitiveComponent::StaticClass(), 0x20B00080u},
		{AStaticMeshActor::StaticClass(), TEXT("/Script/Engine.StaticMeshActor"), AActor::StaticClass(), 0x20900080u},
		{ACameraActor::StaticClass(), TEXT("/Script/Engine.CameraActor"), AActor::StaticClass(), 0x20900080u},
		{UCameraComponent::StaticClass(), TEXT("/Script/Engine.CameraComponent"), USceneComponent::StaticClass(),
		 0x20B00080u},
		{UChildActorComponent::StaticClass(), TEXT("/Script/Engine.ChildActorComponent"),
		 USceneComponent::StaticClass(), 0x20B00080u},
		{APlayerController::StaticClass(), TEXT("/Script/Engine.PlayerController"), AController::StaticClass(),
		 0x20900280u},
		{UWorld::StaticClass(), TEXT("/Script/Engine.World"), UObject::StaticClass(), 0x20100080u},
		{ULevel::StaticClass(), TEXT("/Script/Engine.Level"), UObject::StaticClass(), 0x20100080u},
	};
	for (const FCase& Case : Cases)
	{
		// Puts the class path into a failure message, since the checks below read the same for
		// each row.
		SCOPED_TRACE(StandInToUtf8(FString(Case.Path)));
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Case.Class);
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		EXPECT_EQ(uint32(Case.Class->ClassFlags), Case.Flags);
		EXPECT_NE(Case.Class->GetDefaultObject(false), nullptr);
		EXPECT_TRUE(Case.Class->GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn));
	}
	// The constructor of UStandInReflectedComponent stored this while building its own default
	// object, so it tells the order during the start and not the state now.
	EXPECT_TRUE(UStandInReflectedComponent::bEngineDefaultsExistedForDefault)
		<< "the engine's default objects come before the others'";
}

TEST_F(FReflectionTest, AnAbstractClassHasADefaultObjectButNoInstances)
{
	UWorld* World = StartEngine();
	EXPECT_NE(UActorComponent::StaticClass()->GetDefaultObject(false), nullptr);
	AActor* Actor = FStandInScene::AddActor<AActor>(World->PersistentLevel);
	// A death test runs its statement in a child process, so the abort leaves this one running and
	// the next check can follow. With the fixture's threadsafe style the child runs this test
	// again from its beginning, engine start included.
	EXPECT_DEATH(NewObject<UActorComponent>(Actor), "the class is abstract");
	// The template argument and the class argument disagree, which compiles because the latter is
	// a plain UClass pointer. The mismatch can only be caught at run time.
	EXPECT_DEATH(NewObject<AStaticMeshActor>(Actor, UCameraComponent::StaticClass()),
				 "must be a child of StaticMeshActor");
}
