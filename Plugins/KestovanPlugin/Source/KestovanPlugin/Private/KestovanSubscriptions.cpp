/*
 * Keeps the three lists of subscription records and carries out what a record does: bind an actor,
 * switch to another and back, and subscribe or unsubscribe through the socket library's function
 * pointers. The three record classes share no base that holds the actor fields, so their methods
 * pass themselves to templates that reach those fields by name. Lookups by actor walk a list from
 * the front, while lookups by identifier go through the list's hash index; both pass over records
 * whose actor is gone. Subscribing sends the texts and numbers stored in the record and reads
 * nothing from the actor, so ResubscribeAll can repeat it at any time on the game thread.
 */
#include "KestovanSubscriptions.h"

#include "KestovanBoundingBox.h"
#include "KestovanPluginLog.h"
#include "KestovanProcessState.h"
#include "KestovanSocketLibrary.h"
#include "KestovanText.h"
#include "KestovanUpdates.h"

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"
#include "Templates/Casts.h"

namespace KestovanPlugin
{
	// Defined above SubscriptionListsState, so within this file the lists are constructed before
	// the object that is given the function emptying them.
	TSubscriptionList<FBoundingBoxEntryPtr> BoundingBoxEntries;
	TSubscriptionList<FCameraEntryPtr> CameraEntries;
	TSubscriptionList<FMoveableEntryPtr> MoveableEntries;

	namespace
	{
		// Empty lists. Releasing the records sends nothing and touches no actor.
		void ResetSubscriptionLists()
		{
			// Emptying also marks the list's index stale, so the next lookup by identifier
			// rebuilds it. A record that someone still holds through a shared pointer outlives
			// this call, but no lookup finds it any more.
			BoundingBoxEntries.Empty();
			CameraEntries.Empty();
			MoveableEntries.Empty();
		}
		const FProcessStateUnit SubscriptionListsState(&ResetSubscriptionLists);

		// Steps common to the three records' construction, after the base has taken the texts.
		template <typename RecordType> void BindActor(RecordType& Record, AActor* InActor)
		{
			Record.Actor.Reset();
			Record.PreviousActor.Reset();
			Record.bSwitched = false;
			// A null actor is only logged. The record is still built, but SubscribeValid and the
			// lookups skip it until Switch gives it a valid actor.
			if (!InActor)
			{
				UE_LOG(LogKestovan, Warning, TEXT("Actor missing!"));
			}
			Record.Actor = InActor;
		}

		template <typename RecordType> void SwitchActor(RecordType& Record, AActor* NewActor)
		{
			UE_LOG(LogKestovan, Log, TEXT("Actor component switched."));
			// The current actor must be saved before it is overwritten. Only one step is
			// remembered: a record on A that switches to B and then to C holds B as its previous
			// actor, so Unswitch leads back to B.
			Record.PreviousActor = Record.Actor;
			Record.Actor = NewActor;
			Record.bSwitched = true;
		}

		template <typename RecordType> void UnswitchActor(RecordType& Record)
		{
			UE_LOG(LogKestovan, Log, TEXT("Actor component unswitched."));
			// Copy first, then reset, or the actor to return to would be lost. With the previous
			// actor cleared, a second Unswitch in a row leaves the record without an actor.
			Record.Actor = Record.PreviousActor;
			Record.PreviousActor.Reset();
			Record.bSwitched = false;
		}

		// The library's function for a record, when it is loaded; a function it lacks is skipped
		// without a line.
		template <typename FunctionType, typename... ArgumentTypes>
		void CallLibrary(FunctionType Function, ArgumentTypes... Arguments)
		{
			// Tested before the pointer because function pointers are also null while the library
			// is unloaded; this order logs an absent library and stays silent about a single
			// absent export.
			if (!IsSocketLibraryLoaded())
			{
				LogLibraryNotLoaded();
				return;
			}
			if (Function)
			{
				Function(Arguments...);
			}
		}

		bool IsRecordOfActor(const TWeakObjectPtr<AActor>& RecordActor, const AActor* Actor)
		{
			// The validity test has to come first: a stale weak pointer yields null from Get, so
			// without it a null Actor would match every stale record.
			return RecordActor.IsValid() && RecordActor.Get() == Actor;
		}

		// The first record, front to back, that holds a record, passes Test and has a valid actor (tested
		// in this order: Test is the cheaper one).
		template <typename PtrType, typename TestType>
		PtrType FindFirst(const TSubscriptionList<PtrType>& List, TestType Test)
		{
			for (const PtrType& Element : List)
			{
				// The element's own test guards the dereferences after it.
				if (Element.IsValid() && Test(*Element) && Element->Actor.IsValid())
				{
					return Element;
				}
			}
			return PtrType();
		}

		template <typename PtrType> PtrType FindByActor(const TSubscriptionList<PtrType>& List, AActor* Actor)
		{
			return FindFirst(List, [Actor](const typename PtrType::ElementType& Record)
							 { return IsRecordOfActor(Record.Actor, Actor); });
		}

		template <typename PtrType> PtrType FindById(const TSubscriptionList<PtrType>& List, const FString& Id)
		{
			// The same conversion that made the records' identifiers at registration.
			const std::string Utf8 = KestovanText::ToUtf8(Id);
			// Records sharing an identifier are chained in list order. If elements 0 and 3 have
			// the same Id and the actor of 0 is gone, the chain goes on to 3 and returns it.
			return List.FindById(Utf8.data(), Utf8.size());
		}

		template <typename PtrType> void SubscribeValid(const TSubscriptionList<PtrType>& List)
		{
			// The loop holds plain pointers into the list's storage, so nothing called from
			// Subscribe may add or remove records.
			for (const PtrType& Element : List)
			{
				if (Element.IsValid() && Element->Actor.IsValid())
				{
					Element->Subscribe();
				}
			}
		}
	} // namespace

	// Zeroed explicitly because FVector's default constructor leaves its components uninitialized.
	FBoundingBoxBase::FBoundingBoxBase() : PO(0.f, 0.f, 0.f), VX(0.f, 0.f, 0.f), VY(0.f, 0.f, 0.f), VZ(0.f, 0.f, 0.f) {}

	// The identifier comes first among the arguments but Label is the first member. Both are
	// strings, so swapping them at a call would compile without a complaint.
	FBoundingBoxBase::FBoundingBoxBase(const std::string& InId, const std::string& InLabel, float POX, float POY,
									   float POZ, float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ,
									   float VZX, float VZY, float VZZ)
		: Label(InLabel), Id(InId), PO(POX, POY, POZ), VX(VXX, VXY, VXZ), VY(VYX, VYY, VYZ), VZ(VZX, VZY, VZZ)
	{
	}

	FCameraBase::FCameraBase(const std::string& InId, const std::string& InLabel) : Label(InLabel), Id(InId) {}

	FMoveableBase::FMoveableBase() : PO(0.f, 0.f, 0.f), VX(0.f, 0.f, 0.f), VY(0.f, 0.f, 0.f), VZ(0.f, 0.f, 0.f) {}

	FMoveableBase::FMoveableBase(const std::string& InId, const std::string& InLabel, float POX, float POY, float POZ,
								 float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ, float VZX, float VZY,
								 float VZZ)
		: Label(InLabel), Id(InId), PO(POX, POY, POZ), VX(VXX, VXY, VXZ), VY(VYX, VYY, VYZ), VZ(VZX, VZY, VZZ)
	{
	}

	FBoundingBoxEntry::FBoundingBoxEntry(const std::string& InId, const std::string& InLabel, AActor* InActor,
										 float POX, float POY, float POZ, float VXX, float VXY, float VXZ, float VYX,
										 float VYY, float VYZ, float VZX, float VZY, float VZZ)
		: FBoundingBoxBase(InId, InLabel, POX, POY, POZ, VXX, VXY, VXZ, VYX, VYY, VYZ, VZX, VZY, VZZ)
	{
		// Done in the body because the actor fields belong to this class, not to the base that
		// takes the texts and the box.
		BindActor(*this, InActor);
	}

	void FBoundingBoxEntry::Switch(AActor* NewActor)
	{
		SwitchActor(*this, NewActor);
	}

	void FBoundingBoxEntry::Unswitch()
	{
		UnswitchActor(*this);
	}

	void FBoundingBoxEntry::Subscribe()
	{
		// The numbers go out in the order PO, VX, VY, VZ, as stored at construction. Switch leaves
		// them alone, so a switched record still sends its first box. The text pointers refer to
		// the record's own strings, which stay unchanged during the call.
		CallLibrary(KestovanSocket::subscribeBoundingBox, Id.c_str(), Label.c_str(), PO.X, PO.Y, PO.Z, VX.X, VX.Y, VX.Z,
					VY.X, VY.Y, VY.Z, VZ.X, VZ.Y, VZ.Z);
	}

	void FBoundingBoxEntry::Unsubscribe()
	{
		// Only the identifier is sent, so the call cannot tell apart two records that share one.
		// The record's place in the list is not affected.
		CallLibrary(KestovanSocket::unSubscribeBoundingBox, Id.c_str());
	}

	FCameraEntry::FCameraEntry(const std::string& InId, const std::string& InLabel, AActor* InActor)
		: FCameraBase(InId, InLabel)
	{
		BindActor(*this, InActor);
	}

	void FCameraEntry::Switch(AActor* NewActor)
	{
		SwitchActor(*this, NewActor);
	}

	void FCameraEntry::Unswitch()
	{
		UnswitchActor(*this);
	}

	void FCameraEntry::Subscribe()
	{
		// Every camera passes the same callback; the identifier the library hands back with each
		// update is what tells the records apart.
		CallLibrary(KestovanSocket::subscribeCameraWithID, Id.c_str(), Label.c_str(), &OnCameraUpdate);
	}

	void FCameraEntry::Unsubscribe()
	{
		CallLibrary(KestovanSocket::unSubscribeCamera, Id.c_str());
	}

	FMoveableEntry::FMoveableEntry(const std::string& InId, const std::string& InLabel, AActor* InActor, float POX,
								   float POY, float POZ, float VXX, float VXY, float VXZ, float VYX, float VYY,
								   float VYZ, float VZX, float VZY, float VZZ)
		: FMoveableBase(InId, InLabel, POX, POY, POZ, VXX, VXY, VXZ, VYX, VYY, VYZ, VZX, VZY, VZZ)
	{
		BindActor(*this, InActor);
		// The controller moves this actor, which a static mesh would refuse.
		if (Actor.IsValid())
		{
			UStaticMeshComponent* Mesh =
				Cast<UStaticMeshComponent>(Actor->GetComponentByClass(UStaticMeshComponent::StaticClass()));
			// An actor without a static mesh component is left as it is, and its record is built
			// all the same.
			if (Mesh)
			{
				Mesh->SetMobility(EComponentMobility::Movable);
			}
		}
	}

	void FMoveableEntry::Switch(AActor* NewActor)
	{
		SwitchActor(*this, NewActor);
	}

	void FMoveableEntry::Unswitch()
	{
		UnswitchActor(*this);
	}

	void FMoveableEntry::Subscribe()
	{
		CallLibrary(KestovanSocket::subscribeModelWithID, Id.c_str(), Label.c_str(), PO.X, PO.Y, PO.Z, VX.X, VX.Y, VX.Z,
					VY.X, VY.Y, VY.Z, VZ.X, VZ.Y, VZ.Z, &OnModelUpdate);
	}

	void FMoveableEntry::Unsubscribe()
	{
		CallLibrary(KestovanSocket::unSubscribeModel, Id.c_str());
	}

	FBoundingBoxEntryPtr FindBoundingBoxByActor(AActor* Actor)
	{
		return FindByActor(BoundingBoxEntries, Actor);
	}

	FBoundingBoxEntryPtr FindBoundingBoxById(FString Id)
	{
		return FindById(BoundingBoxEntries, Id);
	}

	bool IsBoundingBoxActorListed(AActor* Actor)
	{
		return FindByActor(BoundingBoxEntries, Actor).IsValid();
	}

	FCameraEntryPtr FindCameraByActor(AActor* Actor)
	{
		return FindByActor(CameraEntries, Actor);
	}

	FCameraEntryPtr FindCameraById(FString Id)
	{
		return FindById(CameraEntries, Id);
	}

	bool IsCameraActorListed(AActor* Actor)
	{
		return FindByActor(CameraEntries, Actor).IsValid();
	}

	FMoveableEntryPtr FindMoveableByActor(AActor* Actor)
	{
		return FindByActor(MoveableEntries, Actor);
	}

	FMoveableEntryPtr FindMoveableById(FString Id)
	{
		return FindById(MoveableEntries, Id);
	}

	bool IsMoveableActorListed(AActor* Actor)
	{
		return FindByActor(MoveableEntries, Actor).IsValid();
	}

	// 7-bit text's bytes equal their UTF-8 form, so they compare with the records' identifiers as
	// they stand.
	FCameraEntryPtr FindCameraBySevenBitId(const char* Id, int32 Length)
	{
		// Length alone bounds the comparison, so Id needs no terminating zero: "cam12" with Length
		// 4 finds "cam1". Length must not be negative, since the cast would turn it into a huge
		// size.
		return CameraEntries.FindById(Id, size_t(Length));
	}

	FMoveableEntryPtr FindMoveableBySevenBitId(const char* Id, int32 Length)
	{
		return MoveableEntries.FindById(Id, size_t(Length));
	}

	void ResubscribeAll()
	{
		// Nothing is unsubscribed first. While the library is not loaded, each record with a valid
		// actor logs its own warning, so three such records give three lines.
		SubscribeValid(CameraEntries);
		SubscribeValid(BoundingBoxEntries);
		SubscribeValid(MoveableEntries);
		SendEntireBoundingBox();
	}
} // namespace KestovanPlugin
