// The subscription records and the three lists that hold them: what the controller was told about
// each registered component (its identifier, its label and, for boxes and moveable objects, its
// box) and the actor that the controller's updates act on.
//
// Ownership: records are made only by registration (KestovanRegistration.h) and owned only through
// not-thread-safe shared pointers; a list element holds one reference, a lookup hands out another.
// A record is deleted through its concrete type when its last reference goes, which frees its texts
// and nothing more: it is not unsubscribed, nothing is logged and no actor is touched.
//
// Threads: the lists, the records and their reference counts are used on the game thread only;
// registration runs there, and the controller's updates are handed over to it before they look a
// record up. Nothing here takes a lock, and whatever changes a list checks that it runs there.
//
// Lifetime: the lists are empty at program start and live to process exit, when they are
// destroyed after the module has shut down and the library has been released, without
// unsubscribing anything, calling the library or touching an actor.
//
// A record's actor is valid while its weak reference passes the engine's validity test (the actor
// exists and is neither flagged for destruction nor unreachable); a record whose actor is not
// valid is stale, and every lookup passes it over.
#pragma once

#include "CoreMinimal.h"
#include "KestovanSubscriptionList.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <string>

class AActor;

namespace KestovanPlugin
{
	// The bases hold what the controller was told; they are never deleted through, so their
	// destructors are protected and not virtual, and the concrete records are final.
	class FBoundingBoxBase
	{
	public:
		virtual void Subscribe() = 0;
		virtual void Unsubscribe() = 0;

		// UTF-8 texts, sent with every subscription; Id is also the key of the lookups by identifier.
		std::string Label;
		std::string Id;
		// The box quadruple at registration, in engine units and the world frame; never recomputed.
		FVector PO;
		FVector VX;
		FVector VY;
		FVector VZ;

	protected:
		FBoundingBoxBase();
		FBoundingBoxBase(const std::string& InId, const std::string& InLabel, float POX, float POY, float POZ,
						 float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ, float VZX, float VZY,
						 float VZZ);
		FBoundingBoxBase(const FBoundingBoxBase&) = default;
		FBoundingBoxBase& operator=(const FBoundingBoxBase&) = default;
		~FBoundingBoxBase() = default;
	};

	class FCameraBase
	{
	public:
		virtual void Update(float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8, float V9,
							float V10, float V11, float V12, float V13) = 0;
		virtual void Subscribe() = 0;
		virtual void Unsubscribe() = 0;

		std::string Label;
		std::string Id;

	protected:
		FCameraBase() = default;
		FCameraBase(const std::string& InId, const std::string& InLabel);
		FCameraBase(const FCameraBase&) = default;
		FCameraBase& operator=(const FCameraBase&) = default;
		~FCameraBase() = default;
	};

	class FMoveableBase
	{
	public:
		virtual void Update(int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6, float V7,
							float V8, float V9, float V10, float V11, float V12) = 0;
		virtual void Subscribe() = 0;
		virtual void Unsubscribe() = 0;

		std::string Label;
		std::string Id;
		FVector PO;
		FVector VX;
		FVector VY;
		FVector VZ;

	protected:
		FMoveableBase();
		FMoveableBase(const std::string& InId, const std::string& InLabel, float POX, float POY, float POZ, float VXX,
					  float VXY, float VXZ, float VYX, float VYY, float VYZ, float VZX, float VZY, float VZZ);
		FMoveableBase(const FMoveableBase&) = default;
		FMoveableBase& operator=(const FMoveableBase&) = default;
		~FMoveableBase() = default;
	};

	// The operations common to the three records:
	// - The constructor copies the texts (identifier first among the arguments) and binds the actor;
	//   a null actor logs "Actor missing!" and leaves the record stale from the start.
	// - Switch logs "Actor component switched.", keeps the current actor as the previous one and
	//   binds the new one; Unswitch logs "Actor component unswitched." and returns to the previous
	//   actor (none, for a record never switched). Neither tests anything or calls the library.
	// - Subscribe and Unsubscribe test only whether the library is loaded (else they log "Library is
	//   not loaded."), never the connection or the actor; a function the library lacks is skipped.
	//   The library copies the texts it keeps during the call.
	class FBoundingBoxEntry final : public FBoundingBoxBase
	{
	public:
		FBoundingBoxEntry() = default;
		FBoundingBoxEntry(const std::string& InId, const std::string& InLabel, AActor* InActor, float POX, float POY,
						  float POZ, float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ, float VZX,
						  float VZY, float VZZ);

		void Switch(AActor* NewActor);
		void Unswitch();
		// subscribeBoundingBox with Id, Label and the twelve numbers; unSubscribeBoundingBox with Id.
		virtual void Subscribe() override;
		virtual void Unsubscribe() override;

		TWeakObjectPtr<AActor> Actor;
		TWeakObjectPtr<AActor> PreviousActor;
		bool bSwitched = false;
	};

	class FCameraEntry final : public FCameraBase
	{
	public:
		FCameraEntry() = default;
		FCameraEntry(const std::string& InId, const std::string& InLabel, AActor* InActor);

		void Switch(AActor* NewActor);
		void Unswitch();
		// Game thread. Logs "Camera (%f,%f,%f) (%f,%f,%f) FOV(%f)" with V1 to V7 as received, at
		// Verbose (a line per update would flood the log; -LogCmds="LogKestovan Verbose" shows it); then,
		// while the actor is valid: moves it to (V1, V2, V3) turned to Pitch V5, Yaw -V4, Roll V6
		// (no sweep, no teleport), cuts player 0's view to it, logs "Camera cannot move!" when the
		// move was refused and, for a camera actor, sets its camera's field of view to V7. V8 to V13
		// are not read. Changes no field of the record.
		virtual void Update(float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8, float V9,
							float V10, float V11, float V12, float V13) override;
		// subscribeCameraWithID with Id, Label and OnCameraUpdate; unSubscribeCamera with Id.
		virtual void Subscribe() override;
		virtual void Unsubscribe() override;

		TWeakObjectPtr<AActor> Actor;
		TWeakObjectPtr<AActor> PreviousActor;
		bool bSwitched = false;
	};

	class FMoveableEntry final : public FMoveableBase
	{
	public:
		FMoveableEntry() = default;
		// Also makes the actor's first static-mesh component movable, when the actor is valid.
		FMoveableEntry(const std::string& InId, const std::string& InLabel, AActor* InActor, float POX, float POY,
					   float POZ, float VXX, float VXY, float VXZ, float VYX, float VYY, float VYZ, float VZX,
					   float VZY, float VZZ);

		void Switch(AActor* NewActor);
		void Unswitch();
		// Game thread. Logs "Moveable (%f,%f,%f)" with V1 to V3, at Verbose; then, while the actor is valid:
		// moves it as a camera's update does, logs "Moveable cannot move!" when the move was refused
		// and hides it when Visible is 0, shows it for any other value. V7 to V12 are not read.
		virtual void Update(int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6, float V7,
							float V8, float V9, float V10, float V11, float V12) override;
		// subscribeModelWithID with Id, Label, the twelve numbers and OnModelUpdate; unSubscribeModel
		// with Id.
		virtual void Subscribe() override;
		virtual void Unsubscribe() override;

		TWeakObjectPtr<AActor> Actor;
		TWeakObjectPtr<AActor> PreviousActor;
		bool bSwitched = false;
	};

	typedef TSharedPtr<FBoundingBoxEntry, ESPMode::NotThreadSafe> FBoundingBoxEntryPtr;
	typedef TSharedPtr<FCameraEntry, ESPMode::NotThreadSafe> FCameraEntryPtr;
	typedef TSharedPtr<FMoveableEntry, ESPMode::NotThreadSafe> FMoveableEntryPtr;

	// In insertion order. Registration appends; removal takes out; nothing else changes them, not
	// the connection, a change of level or a record going stale. Each keeps an index by identifier
	// (KestovanSubscriptionList.h) for the lookups by identifier.
	extern TSubscriptionList<FBoundingBoxEntryPtr> BoundingBoxEntries;
	extern TSubscriptionList<FCameraEntryPtr> CameraEntries;
	extern TSubscriptionList<FMoveableEntryPtr> MoveableEntries;

	// The lookups walk their list from the front and return the first record whose actor is valid
	// and matches, or an empty pointer; they log nothing. By actor: that very actor (a null one
	// matches nothing). By identifier: the identifier's UTF-8 form equals the record's Id byte for
	// byte (case-sensitive, no trimming; a prefix does not match). The listed tests say whether the
	// lookup by actor would find a record.
	FBoundingBoxEntryPtr FindBoundingBoxByActor(AActor* Actor);
	FBoundingBoxEntryPtr FindBoundingBoxById(FString Id);
	bool IsBoundingBoxActorListed(AActor* Actor);
	FCameraEntryPtr FindCameraByActor(AActor* Actor);
	FCameraEntryPtr FindCameraById(FString Id);
	bool IsCameraActorListed(AActor* Actor);
	FMoveableEntryPtr FindMoveableByActor(AActor* Actor);
	FMoveableEntryPtr FindMoveableById(FString Id);
	bool IsMoveableActorListed(AActor* Actor);

	// The lookups of the controller's updates: as FindCameraById and FindMoveableById for the engine
	// text that the identifier's Length bytes make as 7-bit text (SevenBitText), given as those
	// bytes, each below 0x80, so that no text is made per update.
	FCameraEntryPtr FindCameraBySevenBitId(const char* Id, int32 Length);
	FMoveableEntryPtr FindMoveableBySevenBitId(const char* Id, int32 Length);

	// Sends every record whose actor is valid again, cameras first, then boxes, then moveable
	// objects, each with what it holds (no box is recomputed), then publishes the scene's box.
	void ResubscribeAll();
} // namespace KestovanPlugin
