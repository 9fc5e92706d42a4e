/*
 * Turns an actor and an identifier into a subscription record, or points an existing record at the
 * actor. Each operation logs the names, works out the box where its kind has one, searches its own
 * list by identifier and only then builds a record. The lists are the state shared with the rest
 * of the plug-in, and records are held by shared pointers, so one that no list takes ends with the
 * operation.
 */
#include "KestovanRegistration.h"

#include "KestovanBoundingBox.h"
#include "KestovanPluginLog.h"
#include "KestovanSubscriptions.h"
#include "KestovanText.h"

#include "CoreGlobals.h"
#include "GameFramework/Actor.h"

namespace KestovanPlugin
{
	namespace
	{
		// The name and its separate copy, the label, both logged with the identifier.
		FString LogNames(const TCHAR* Kind, AActor* Actor, const FString& Id)
		{
			const FString Name = Actor->GetName();
			const FString Label = Name;
			UE_LOG(LogKestovan, Log, TEXT("%s Name: %s"), Kind, *Name);
			UE_LOG(LogKestovan, Log, TEXT("%s Label: %s"), Kind, *Label);
			UE_LOG(LogKestovan, Log, TEXT("%s ID: %s"), Kind, *Id);
			return Label;
		}

		// Appends unless the actor is listed already, then subscribes in both cases.
		// The caller's reference is the last one of a record that was not appended.
		template <typename PtrType, typename ListedType>
		void ListAndSubscribe(TSubscriptionList<PtrType>& List, const PtrType& Record, AActor* Actor,
							  ListedType IsListed)
		{
			// For example, an actor listed under "A" that registers again as "B" finds no record
			// for "B", so one is built and subscribed, but the list keeps only "A".
			if (!IsListed(Actor))
			{
				check(IsInGameThread());
				List.Add(Record);
			}
			Record->Subscribe();
		}
	} // namespace

	bool RegisterBoundingBox(AActor* Actor, FString Id)
	{
		if (!Actor)
		{
			return false;
		}
		const FString Label = LogNames(TEXT("BBox"), Actor, Id);
		FVector PO, VX, VY, VZ;
		// Done before the lookup, so the box lines are logged for a switch as well, although only
		// a new record uses the values.
		ComputeActorBox(Actor, PO, VX, VY, VZ);
		if (const FBoundingBoxEntryPtr Found = FindBoundingBoxById(Id))
		{
			Found->Switch(Actor);
			return true;
		}
		// The corner goes first, then the three edges. An unrotated cube of 100 units centred at
		// the origin gives PO (-50, -50, -50), VX (100, 0, 0), VY (0, 100, 0) and VZ (0, 0, 100).
		const FBoundingBoxEntryPtr Record =
			MakeShareable(new FBoundingBoxEntry(KestovanText::ToUtf8(Id), KestovanText::ToUtf8(Label), Actor, PO.X,
												PO.Y, PO.Z, VX.X, VX.Y, VX.Z, VY.X, VY.Y, VY.Z, VZ.X, VZ.Y, VZ.Z));
		ListAndSubscribe(BoundingBoxEntries, Record, Actor, &IsBoundingBoxActorListed);
		return true;
	}

	bool RegisterCamera(AActor* Actor, FString Id)
	{
		if (!Actor)
		{
			return false;
		}
		const FString Label = LogNames(TEXT("Camera"), Actor, Id);
		if (const FCameraEntryPtr Found = FindCameraById(Id))
		{
			Found->Switch(Actor);
			return true;
		}
		// A camera has no box, so its record takes only the two texts and the actor.
		const FCameraEntryPtr Record =
			MakeShareable(new FCameraEntry(KestovanText::ToUtf8(Id), KestovanText::ToUtf8(Label), Actor));
		ListAndSubscribe(CameraEntries, Record, Actor, &IsCameraActorListed);
		return true;
	}

	bool RegisterMoveable(AActor* Actor, FString Id)
	{
		if (!Actor)
		{
			return false;
		}
		const FString Label = LogNames(TEXT("Moveable"), Actor, Id);
		// The box lines keep their "BBox" prefix for moveable objects too.
		FVector PO, VX, VY, VZ;
		ComputeActorBox(Actor, PO, VX, VY, VZ);
		if (const FMoveableEntryPtr Found = FindMoveableById(Id))
		{
			Found->Switch(Actor);
			return true;
		}
		const FMoveableEntryPtr Record =
			MakeShareable(new FMoveableEntry(KestovanText::ToUtf8(Id), KestovanText::ToUtf8(Label), Actor, PO.X, PO.Y,
											 PO.Z, VX.X, VX.Y, VX.Z, VY.X, VY.Y, VY.Z, VZ.X, VZ.Y, VZ.Z));
		// Only the moveable list is asked, so an actor already listed as a box or camera is still
		// appended here.
		ListAndSubscribe(MoveableEntries, Record, Actor, &IsMoveableActorListed);
		return true;
	}
} // namespace KestovanPlugin
