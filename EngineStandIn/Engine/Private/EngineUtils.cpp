/*
 * Iterates over the actors of one world by first copying matching objects out of the global object
 * array and then stepping through that copy. The constructor filters by class and object state,
 * while Advance applies the world, level and pending-kill tests only when it reaches an entry.
 * Actors spawned after construction are therefore not visited.
 */
#include "EngineUtils.h"

#include "CoreGlobals.h"
#include "Engine/Level.h"
#include "UObject/UObjectArray.h"

FActorIteratorBase::FActorIteratorBase(UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags)
	: World(InWorld), Flags(InFlags)
{
	checkf(IsInGameThread(), TEXT("Actors are iterated on the game thread only"));
	checkf(World != nullptr, TEXT("Actor iteration needs a world"));
	checkf(!EnumHasAnyFlags(Flags, EActorIteratorFlags::OnlySelectedActors),
		   TEXT("Editor selection is not part of the engine stand-in"));
	UClass* Class = InClass ? InClass : AActor::StaticClass();
	const bool bSkipPendingKill = EnumHasAnyFlags(Flags, EActorIteratorFlags::SkipPendingKill);
	for (int32 Index = 0; Index < GUObjectArray.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
		if (Item->Object == nullptr || Item->IsUnreachable() || (bSkipPendingKill && Item->IsPendingKill()))
		{
			continue;
		}
		UObject* Object = static_cast<UObject*>(Item->Object);
		if (Object->IsA(Class) && !Object->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
		{
			Actors.Add(static_cast<AActor*>(Object));
		}
	}
	Advance();
}

void FActorIteratorBase::Advance()
{
	do
	{
		// The step comes before the test, so the constructor's own call is what lands on the first
		// suitable actor.
		++Index;
	} while (Index < Actors.Num() && !IsActorSuitable(Actors[Index]));
}

bool FActorIteratorBase::IsActorSuitable(AActor* Actor) const
{
	// Tested again here because an actor may have been marked after the copy was made.
	if (EnumHasAnyFlags(Flags, EActorIteratorFlags::SkipPendingKill) && Actor->IsPendingKill())
	{
		return false;
	}
	if (EnumHasAnyFlags(Flags, EActorIteratorFlags::OnlyActiveLevels))
	{
		const ULevel* Level = Actor->GetLevel();
		if (Level == nullptr || !Level->bIsVisible || Level->bIsBeingRemoved)
		{
			return false;
		}
	}
	return Actor->GetWorld() == World;
}
