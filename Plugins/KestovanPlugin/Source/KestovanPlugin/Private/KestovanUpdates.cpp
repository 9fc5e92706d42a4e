#include "KestovanUpdates.h"

#include "KestovanPluginLog.h"
#include "KestovanProcessState.h"
#include "KestovanSubscriptions.h"
#include "KestovanUpdateQueue.h"

#include "Async/Async.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "CoreGlobals.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreDelegates.h"
#include "Templates/Casts.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace KestovanPlugin
{
	namespace
	{
		// Never destroyed: a library thread that outlives the module (a release without disconnect on
		// Windows) may still call back at process exit.
		FUpdateQueue& Queue()
		{
			static FUpdateQueue* const Instance = new FUpdateQueue();
			return *Instance;
		}

		// Each on a cache line of its own: the library's thread changes the first two at every update,
		// the game thread reads the third at every update, so sharing a line would move it between
		// the two at every update.
		//
		// Whether a drain task is posted and has not begun yet.
		alignas(64) std::atomic<bool> bDrainPosted{false};
		// Whether a callback runs now; a second one at the same time breaks the queue. Entering and
		// leaving also orders the queue's producer side from one library thread to the next (one per
		// connection).
		alignas(64) std::atomic<int32> ProducersInside{0};
		// Cleared from the engine's exit to the next start-up.
		alignas(64) std::atomic<bool> bAccepting{true};
		FDelegateHandle ExitBinding;

		void DiscardQueued()
		{
			FUpdateQueue& Updates = Queue();
			FQueuedUpdate Dropped;
			while (Updates.Dequeue(Dropped))
			{
			}
		}

		// Fill writes the update into its queue slot in place.
		template <typename FillType> void HandOver(FillType Fill)
		{
			// A load and a store rather than a read-modify-write: the check catches a second thread that
			// comes while one is inside, not two that enter in the same instant, and costs no locked
			// instruction per update. The acquire pairs with the previous callback's release.
			const int32 CallbacksAlreadyInside = ProducersInside.load(std::memory_order_acquire);
			checkSlow(CallbacksAlreadyInside == 0);
			(void)CallbacksAlreadyInside;
			ProducersInside.store(1, std::memory_order_relaxed);
			if (bAccepting.load(std::memory_order_acquire))
			{
				FUpdateQueue& Updates = Queue();
				Fill(Updates.BeginEnqueue());
				Updates.EndEnqueue();
				// A read-modify-write, not a load first: it orders the update's publication before
				// the test, against the drain's clearing before it reads the queue, so that no update
				// is left queued with no drain to come.
				if (!bDrainPosted.exchange(true, std::memory_order_acq_rel))
				{
					AsyncTask(ENamedThreads::GameThread, [] { ApplyQueuedUpdates(); });
				}
			}
			ProducersInside.store(0, std::memory_order_release);
		}

		void Apply(const FUpdateSlot& Update)
		{
			const float* V = Update.Values;
			if (Update.Kind == EUpdateKind::Camera)
			{
				if (const FCameraEntryPtr Record = FindCameraBySevenBitId(Update.GetId(), Update.GetIdLength()))
				{
					Record->Update(V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10], V[11], V[12]);
				}
			}
			else if (const FMoveableEntryPtr Record = FindMoveableBySevenBitId(Update.GetId(), Update.GetIdLength()))
			{
				Record->Update(Update.Visible, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8], V[9], V[10],
							   V[11]);
			}
		}

		// Moves and turns the record's actor as both updates do; bOutMoved says whether the engine
		// moved it. The actor, or null when it was not valid before the move or is not after it
		// (whatever the move set off may have destroyed it): then nothing more is done to it.
		AActor* MoveActor(const TWeakObjectPtr<AActor>& Actor, float V1, float V2, float V3, float V4, float V5,
						  float V6, bool& bOutMoved)
		{
			// Get is null exactly when the actor is not valid.
			AActor* const Target = Actor.Get();
			if (!Target)
			{
				return nullptr;
			}
			bOutMoved = Target->SetActorLocationAndRotation(FVector(V1, V2, V3), FRotator(V5, -V4, V6), false, nullptr,
															ETeleportType::None);
			return Actor.IsValid() ? Target : nullptr;
		}

		// Back to process start: nothing queued, no drain posted, updates accepted, no exit binding.
		void ResetUpdates()
		{
			if (ExitBinding.IsValid())
			{
				FCoreDelegates::OnExit.Remove(ExitBinding);
				ExitBinding.Reset();
			}
			DiscardQueued();
			bDrainPosted.store(false);
			bAccepting.store(true);
		}
		const FProcessStateUnit UpdatesState(&ResetUpdates);
	} // namespace

	void OnCameraUpdate(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8,
						float V9, float V10, float V11, float V12, float V13)
	{
		HandOver(
			[=](FUpdateSlot& Slot)
			{
				Slot.Kind = EUpdateKind::Camera;
				Slot.Visible = 0;
				const float Values[13] = {V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13};
				std::copy(Values, Values + 13, Slot.Values);
				Slot.SetSevenBitId(Id);
			});
	}

	void OnModelUpdate(const char* Id, int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6,
					   float V7, float V8, float V9, float V10, float V11, float V12)
	{
		HandOver(
			[=](FUpdateSlot& Slot)
			{
				Slot.Kind = EUpdateKind::Model;
				Slot.Visible = Visible;
				const float Values[13] = {V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, 0.f};
				std::copy(Values, Values + 13, Slot.Values);
				Slot.SetSevenBitId(Id);
			});
	}

	void ApplyQueuedUpdates()
	{
		check(IsInGameThread());
		// Cleared before the queue is read: an update queued from here on posts a task of its own,
		// and one queued before is seen by the loop below.
		bDrainPosted.exchange(false, std::memory_order_acq_rel);
		FUpdateQueue& Updates = Queue();
		// Apply reads the update (its identifier for the lookup, its numbers as the arguments of
		// Update) before it calls into the engine.
		while (Updates.DequeueInPlace(
			[](const FUpdateSlot& Update)
			{
				if (bAccepting.load(std::memory_order_relaxed))
				{
					Apply(Update);
				}
			}))
		{
		}
	}

	void BeginAcceptingUpdates()
	{
		check(IsInGameThread());
		if (ExitBinding.IsValid())
		{
			FCoreDelegates::OnExit.Remove(ExitBinding);
		}
		ExitBinding = FCoreDelegates::OnExit.AddStatic(&StopAcceptingUpdates);
		// The library is not loaded yet, so nothing calls back. What a previous run left is dropped:
		// its updates, and the mark of a drain task that the engine's exit dropped unrun (which would
		// keep every later update from posting one).
		DiscardQueued();
		bDrainPosted.store(false, std::memory_order_release);
		bAccepting.store(true, std::memory_order_release);
	}

	void StopAcceptingUpdates()
	{
		check(IsInGameThread());
		bAccepting.store(false, std::memory_order_release);
		if (ExitBinding.IsValid())
		{
			FCoreDelegates::OnExit.Remove(ExitBinding);
			ExitBinding.Reset();
		}
		// A drain task may still be posted; it finds nothing, or only updates that it drops.
		DiscardQueued();
	}

	void FCameraEntry::Update(float V1, float V2, float V3, float V4, float V5, float V6, float V7, float, float, float,
							  float, float, float)
	{
		UE_LOG(LogKestovan, Verbose, TEXT("Camera (%f,%f,%f) (%f,%f,%f) FOV(%f)"), V1, V2, V3, V4, V5, V6, V7);
		bool bMoved = false;
		AActor* const Target = MoveActor(Actor, V1, V2, V3, V4, V5, V6, bMoved);
		if (!Target)
		{
			return;
		}
		if (APlayerController* const Player = UGameplayStatics::GetPlayerController(Target, 0))
		{
			FViewTargetTransitionParams Cut;
			Cut.BlendTime = 0.f;
			Cut.BlendFunction = VTBlend_Cubic;
			Cut.BlendExp = 2.f;
			Cut.bLockOutgoing = false;
			Player->SetViewTarget(Target, Cut);
		}
		if (!Actor.IsValid())
		{
			return;
		}
		if (!bMoved)
		{
			UE_LOG(LogKestovan, Warning, TEXT("Camera cannot move!"));
		}
		ACameraActor* const CameraActor = Cast<ACameraActor>(Target);
		if (CameraActor && CameraActor->GetCameraComponent())
		{
			CameraActor->GetCameraComponent()->SetFieldOfView(V7);
		}
	}

	void FMoveableEntry::Update(int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6, float, float,
								float, float, float, float)
	{
		UE_LOG(LogKestovan, Verbose, TEXT("Moveable (%f,%f,%f)"), V1, V2, V3);
		bool bMoved = false;
		AActor* const Target = MoveActor(Actor, V1, V2, V3, V4, V5, V6, bMoved);
		if (!Target)
		{
			return;
		}
		if (!bMoved)
		{
			UE_LOG(LogKestovan, Warning, TEXT("Moveable cannot move!"));
		}
		// The whole flag is tested: any value but 0 shows the actor.
		Target->SetActorHiddenInGame(Visible == 0);
	}
} // namespace KestovanPlugin
