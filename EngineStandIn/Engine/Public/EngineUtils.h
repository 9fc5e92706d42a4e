// Actor iteration. TActorIterator<T>(World) visits the world's actors of class T (subclasses
// included), in object-array order, as they stand when the iterator is made; with the default flags
// it skips actors flagged for destruction (also those flagged during the walk) and actors of levels
// that are not part of the shown world (not visible, or being removed). Class default objects and
// archetypes are never visited. Game thread only: the iterator checks it.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

enum class EActorIteratorFlags
{
	AllActors = 0x00000000,
	SkipPendingKill = 0x00000001,
	// Editor selection is not part of the stand-in: this flag stops the program.
	OnlySelectedActors = 0x00000002,
	OnlyActiveLevels = 0x00000004,
};
ENUM_CLASS_FLAGS(EActorIteratorFlags)

class ENGINE_API FActorIteratorBase
{
public:
	explicit operator bool() const { return Index < Actors.Num(); }

protected:
	FActorIteratorBase(UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags);
	void Advance();
	AActor* Current() const
	{
		check(Index < Actors.Num());
		return Actors[Index];
	}

private:
	bool IsActorSuitable(AActor* Actor) const;

	UWorld* World;
	EActorIteratorFlags Flags;
	TArray<AActor*> Actors;
	int32 Index = -1;
};

template <typename ActorType> class TActorIterator : public FActorIteratorBase
{
public:
	explicit TActorIterator(UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass(),
							EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels |
														  EActorIteratorFlags::SkipPendingKill)
		: FActorIteratorBase(InWorld, InClass, InFlags)
	{
	}

	ActorType* operator*() const { return static_cast<ActorType*>(Current()); }
	ActorType* operator->() const { return static_cast<ActorType*>(Current()); }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}
};

class ENGINE_API FActorIterator : public TActorIterator<AActor>
{
public:
	explicit FActorIterator(UWorld* InWorld, EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels |
																		   EActorIteratorFlags::SkipPendingKill)
		: TActorIterator<AActor>(InWorld, AActor::StaticClass(), InFlags)
	{
	}
};
