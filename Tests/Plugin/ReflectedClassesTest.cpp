// The plug-in's four classes as the engine's reflection knows them once it has registered the
// classes compiled in: found by path, their flags, bases and defaults, the property ID, and an ID
// that content carries, loaded unchanged.
#include "CoreMinimal.h"

#include "ComponentKinds.h"
#include "KestovanActorBBoxComponent.h"
#include "KestovanActorCameraComponent.h"
#include "KestovanActorMoveableComponent.h"
#include "KestovanPluginActor.h"
#include "KestovanSubscriptions.h"
#include "PluginTestSupport.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/Paths.h"
#include "StandIn/EngineLoop.h"
#include "StandIn/Log.h"
#include "StandIn/SceneBuilder.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using namespace PluginTest;

namespace
{
	// ID's place in each component, reached as the member itself: a pointer to a protected member may
	// be formed through a derived class, which is never made.
	template <typename ComponentType> struct TIdMember : ComponentType
	{
		static FString ComponentType::*Get() { return &TIdMember::ID; }
	};

	template <typename ComponentType> const FString* IdMemberOf(const UActorComponent* Component)
	{
		return &(static_cast<const ComponentType*>(Component)->*TIdMember<ComponentType>::Get());
	}

	struct FClassCase
	{
		const TCHAR* Path;
		UClass* (*Class)();
		UClass* (*Super)();
		uint32 Flags;
		// ID's member in an object of the class, or null for the actor.
		const FString* (*IdMember)(const UActorComponent*);
	};

	const FClassCase ClassCases[] = {
		{TEXT("/Script/KestovanPlugin.KestovanActorBBoxComponent"), &UKestovanActorBBoxComponent::StaticClass,
		 &UActorComponent::StaticClass, 0x20B00080u, &IdMemberOf<UKestovanActorBBoxComponent>},
		{TEXT("/Script/KestovanPlugin.KestovanActorCameraComponent"), &UKestovanActorCameraComponent::StaticClass,
		 &UActorComponent::StaticClass, 0x20B00080u, &IdMemberOf<UKestovanActorCameraComponent>},
		{TEXT("/Script/KestovanPlugin.KestovanActorMoveableComponent"), &UKestovanActorMoveableComponent::StaticClass,
		 &UActorComponent::StaticClass, 0x20B00080u, &IdMemberOf<UKestovanActorMoveableComponent>},
		{TEXT("/Script/KestovanPlugin.KestovanPluginActor"), &AKestovanPluginActor::StaticClass, &AActor::StaticClass,
		 0x20900080u, nullptr},
	};

	class ReflectedClassesTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			if (FStandInEngine::IsRunning())
			{
				FStandInEngine::Exit();
			}
		}

		FPluginState State;
		FLogCapture Log;
	};

	void Start(const TFunction<void(UWorld*)>& LoadContent = nullptr)
	{
		FStandInEngineOptions Options;
		Options.NumPlayerControllers = 0;
		Options.LoadContent = LoadContent;
		ASSERT_TRUE(FStandInEngine::Start(Options));
	}
} // namespace

TEST_F(ReflectedClassesTest, TheFourClassesAreFoundByTheirPathsWithTheirFlags)
{
	Start();
	for (const FClassCase& Case : ClassCases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Path)));
		UClass* Class = FindObject<UClass>(nullptr, Case.Path);
		ASSERT_NE(Class, nullptr);
		EXPECT_EQ(Class, Case.Class());
		EXPECT_EQ(Class->GetSuperClass(), Case.Super());
		EXPECT_EQ(uint32(Class->ClassFlags), Case.Flags);
		EXPECT_EQ(Class->ClassCastFlags, CASTCLASS_None);
		EXPECT_EQ(Class->ClassWithin, UObject::StaticClass());
		EXPECT_TRUE(Class->ClassConfigName == FName(TEXT("Engine")));
		ASSERT_NE(Class->GetCppTypeInfo(), nullptr);
		EXPECT_FALSE(Class->GetCppTypeInfo()->IsAbstract());
		UPackage* Package = Class->GetOutermost();
		EXPECT_TRUE(Package->GetName().Equals(TEXT("/Script/KestovanPlugin")));
		EXPECT_EQ(uint32(Package->GetPackageFlags()) & uint32(PKG_CompiledIn), uint32(PKG_CompiledIn));

		// Its fields are ID alone for a component and none for the actor: no property besides, and
		// no reflected function.
		std::vector<std::string> Fields;
		for (UField* Field = Class->Children; Field; Field = Field->Next)
		{
			Fields.push_back(ToUtf8(Field->GetName()));
		}
		EXPECT_EQ(Fields, Case.IdMember ? std::vector<std::string>{"ID"} : std::vector<std::string>{});
	}
}

TEST_F(ReflectedClassesTest, IdIsAVisibleReadOnlyTextInAProtectedSection)
{
	Start();
	for (const FClassCase& Case : ClassCases)
	{
		if (!Case.IdMember)
		{
			continue;
		}
		SCOPED_TRACE(ToUtf8(FString(Case.Path)));
		UProperty* Property = Case.Class()->FindPropertyByName(FName(TEXT("ID")));
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->GetClass(), UStrProperty::StaticClass());
		EXPECT_TRUE(Property->GetClass()->GetName().Equals(TEXT("StrProperty")));
		EXPECT_EQ(Property->GetOuter(), Case.Class());
		// Edit, EditConst, Protected and the protected native access: shown read-only, not to
		// visual scripts, and stored with the content (not transient).
		EXPECT_EQ(uint64(Property->GetPropertyFlags()), 0x0020080000020001ull);

		UObject* Default = Case.Class()->GetDefaultObject(false);
		ASSERT_NE(Default, nullptr);
		const UActorComponent* Component = CastChecked<UActorComponent>(Default);
		EXPECT_EQ(Property->ContainerPtrToValuePtr<FString>(Default), Case.IdMember(Component));
		EXPECT_TRUE(IdOf(Component).IsEmpty());
	}
}

// The class default objects are made while the classes register: each component's constructor logs,
// the actor's does not, and the actor's closes on destruction like any other.
TEST_F(ReflectedClassesTest, ClassDefaultObjectsAreMadeAtStartWithTheirDefaults)
{
	Start();
	EXPECT_EQ(ToUtf8Lines(Log.GetTexts(TEXT("LogKestovan"))),
			  std::vector<std::string>(3, "The actor component is created."));
	const AKestovanPluginActor* Actor = GetDefault<AKestovanPluginActor>();
	EXPECT_TRUE(Actor->bCloseOnDestroy);
	EXPECT_FALSE(Actor->PrimaryActorTick.bCanEverTick);
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		const UActorComponent* Default = CastChecked<UActorComponent>(Kind.Class()->GetDefaultObject(false));
		EXPECT_FALSE(Default->IsRegistered());
		EXPECT_EQ(Default->PrimaryComponentTick.bCanEverTick, Kind.bCanEverTick);
	}
}

// Content that names the classes by path loads into them, and an ID it carries stays as saved: the
// component registers under it.
TEST_F(ReflectedClassesTest, ContentNamingTheClassesLoadsWithItsIdentifiers)
{
	Start(
		[](UWorld* World)
		{
			UClass* ActorClass = FindObject<UClass>(nullptr, TEXT("/Script/KestovanPlugin.KestovanPluginActor"));
			FStandInScene::AddActor(World->PersistentLevel, ActorClass, FTransform::Identity, FName(TEXT("Kestovan")));
			AActor* Stage = FStandInScene::AddStaticMeshActor(
				World->PersistentLevel, FTransform::Identity, FBox(FVector(-1.f, -1.f, -1.f), FVector(1.f, 1.f, 1.f)),
				ECollisionEnabled::QueryAndPhysics, EComponentMobility::Static, FName(TEXT("Stage")));
			const TCHAR* Paths[] = {TEXT("/Script/KestovanPlugin.KestovanActorBBoxComponent"),
									TEXT("/Script/KestovanPlugin.KestovanActorCameraComponent"),
									TEXT("/Script/KestovanPlugin.KestovanActorMoveableComponent")};
			for (const TCHAR* Path : Paths)
			{
				UActorComponent* Component =
					FStandInScene::AddComponent(Stage, FindObject<UClass>(nullptr, Path), NAME_None);
				// "saved " and the class's name: the part of its path after the dot.
				SetId(Component, FString(TEXT("saved ")) + FPaths::GetExtension(Path));
			}
		});

	UWorld* World = FStandInEngine::GetWorld();
	AActor* Placed = nullptr;
	AActor* Stage = nullptr;
	for (AActor* Actor : World->PersistentLevel->Actors)
	{
		if (Actor && Actor->GetName().Equals(TEXT("Kestovan")))
		{
			Placed = Actor;
		}
		if (Actor && Actor->GetName().Equals(TEXT("Stage")))
		{
			Stage = Actor;
		}
	}
	ASSERT_NE(Placed, nullptr);
	EXPECT_EQ(Placed->GetClass(), AKestovanPluginActor::StaticClass());
	ASSERT_NE(Stage, nullptr);
	for (const FComponentKind& Kind : ComponentKinds)
	{
		SCOPED_TRACE(Kind.Name);
		UActorComponent* Component = Stage->GetComponentByClass(Kind.Class());
		ASSERT_NE(Component, nullptr);
		const FString Saved = FString(TEXT("saved ")) + Kind.Class()->GetName();
		EXPECT_TRUE(IdOf(Component).Equals(Saved, ESearchCase::CaseSensitive)) << ToUtf8(IdOf(Component));
		ASSERT_EQ(Kind.NumRecords(), 1);
		EXPECT_EQ(Kind.RecordId(0), ToUtf8(Saved));
		EXPECT_EQ(Kind.RecordActor(0), Stage);
	}
	EXPECT_FALSE(Log.Contains(TEXT("Actor component id reset.")));
}
