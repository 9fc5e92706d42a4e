/*
 * Implements test classes that write the engine's calls into one shared list of strings, which
 * tests compare with the order they expect. The spy actor creates a spy component, so one actor
 * yields lines for both. Hooks that bring an object up call the base first and record afterwards,
 * while hooks that take it down record first, and this decides how the lines of actor and
 * component interleave. The list lives as long as the process, and the test fixture empties it
 * before each test.
 */
#include "StandInTestClasses.h"

#include "UObject/StandInClassMacros.h"

// Defined by StandInTestPackage.cpp or by the header tool's module file, depending on the suite.
// Linking both would define it twice.
UPackage* Z_Construct_UPackage__Script_StandInTests();

STANDIN_IMPLEMENT_CLASS(UStandInSpyComponent, UActorComponent, 0x20B00080u, "/Script/StandInTests",
						Z_Construct_UPackage__Script_StandInTests)
STANDIN_IMPLEMENT_CLASS(UStandInUnroutedComponent, UActorComponent, 0x20B00080u, "/Script/StandInTests",
						Z_Construct_UPackage__Script_StandInTests)
STANDIN_IMPLEMENT_CLASS(AStandInSpyActor, AActor, 0x20900080u, "/Script/StandInTests",
						Z_Construct_UPackage__Script_StandInTests)
STANDIN_IMPLEMENT_CLASS(AStandInMeshSubclassActor, AStaticMeshActor, 0x20900080u, "/Script/StandInTests",
						Z_Construct_UPackage__Script_StandInTests)

TArray<FString>& StandInEvents()
{
	// Created at first use and returned by reference, so callers can empty the list as well as
	// read it.
	static TArray<FString> Events;
	return Events;
}

int32 IndexOfEvent(const TCHAR* Event)
{
	// Matches the whole line, such as "BeginDestroy Victim", and gives the first match or
	// INDEX_NONE.
	return StandInEvents().Find(FString(Event));
}

namespace
{
	void Record(const TCHAR* Event, const UObject* Object)
	{
		// The name is copied into the line, so the entry stays readable after the object is gone.
		StandInEvents().Add(FString(Event) + TEXT(" ") + Object->GetName());
	}

	const TCHAR* ReasonText(EEndPlayReason::Type Reason)
	{
		switch (Reason)
		{
			case EEndPlayReason::Destroyed:
				return TEXT("EndPlay(Destroyed)");
			case EEndPlayReason::RemovedFromWorld:
				return TEXT("EndPlay(RemovedFromWorld)");
			case EEndPlayReason::Quit:
				return TEXT("EndPlay(Quit)");
			// Other reasons, such as a level transition, share one text, so the list cannot tell
			// them apart.
			default:
				return TEXT("EndPlay(Other)");
		}
	}
} // namespace

UStandInSpyComponent::UStandInSpyComponent(const FObjectInitializer& ObjectInitializer)
	: UActorComponent(ObjectInitializer)
{
}

void UStandInSpyComponent::OnRegister()
{
	Super::OnRegister();
	Record(TEXT("OnRegister"), this);
}

void UStandInSpyComponent::OnUnregister()
{
	Record(TEXT("OnUnregister"), this);
	Super::OnUnregister();
}

void UStandInSpyComponent::TickComponent(float DeltaTime, ELevelTick TickType,
										 FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	++TickCount;
}

void UStandInSpyComponent::BeginPlay()
{
	Super::BeginPlay();
	Record(TEXT("ComponentBeginPlay"), this);
}

void UStandInSpyComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Gives "ComponentEndPlay(Destroyed) Spy" when the owner is destroyed. The prefix keeps it
	// apart from the actor's own EndPlay line.
	Record(*(FString(TEXT("Component")) + ReasonText(EndPlayReason)), this);
	Super::EndPlay(EndPlayReason);
}

void UStandInSpyComponent::BeginDestroy()
{
	// The name is gone once the base has run.
	Record(TEXT("BeginDestroy"), this);
	if (!bSkipBaseBeginDestroy)
	{
		Super::BeginDestroy();
	}
}

UStandInUnroutedComponent::UStandInUnroutedComponent(const FObjectInitializer& ObjectInitializer)
	: UActorComponent(ObjectInitializer)
{
}

void UStandInUnroutedComponent::OnRegister() {}

AStandInSpyActor::AStandInSpyActor(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
	// The fixed name is why the component's lines end in "Spy" whichever actor owns it.
	SpyComponent = CreateDefaultSubobject<UStandInSpyComponent>(TEXT("Spy"));
}

void AStandInSpyActor::PostActorCreated()
{
	Super::PostActorCreated();
	Record(TEXT("PostActorCreated"), this);
}

void AStandInSpyActor::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	Record(TEXT("PostInitializeComponents"), this);
}

void AStandInSpyActor::BeginPlay()
{
	// The base starts play for the components, so the spy component's line comes before this
	// actor's.
	Super::BeginPlay();
	Record(TEXT("BeginPlay"), this);
}

void AStandInSpyActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Recorded before the base ends play for the components, so here the actor's line comes first,
	// the reverse of BeginPlay.
	Record(ReasonText(EndPlayReason), this);
	Super::EndPlay(EndPlayReason);
}

void AStandInSpyActor::Destroyed()
{
	Record(TEXT("Destroyed"), this);
	Super::Destroyed();
}

void AStandInSpyActor::BeginDestroy()
{
	Record(TEXT("BeginDestroy"), this);
	Super::BeginDestroy();
}

AStandInMeshSubclassActor::AStandInMeshSubclassActor(const FObjectInitializer& ObjectInitializer)
	: AStaticMeshActor(ObjectInitializer)
{
}
