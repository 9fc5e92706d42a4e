// The controller's camera and object updates: the callbacks that the records hand to the library
// with their subscriptions, and their hand-over to the game thread.
//
// Threads: the library calls OnCameraUpdate and OnModelUpdate on a thread of its own (one
// connection's thread at a time, one callback at a time), with an identifier that is valid only
// during the call. A callback copies the identifier's bytes and the numbers into a lock-free queue
// of plain values and touches nothing else: the lists, the records' reference counts and the
// actors belong to the game thread. The first update queued after the queue was last drained posts
// one game-thread task, which drains it: so an update queued before a frame begins is applied in
// that frame, updates are applied in the order they arrived, each in full (none coalesced), and at
// high rates the cost is a copy of the update (KestovanUpdateQueue.h: no allocation unless the
// identifier is long) and one task per frame. Nothing waits on the library's thread. The queue takes one producer at a
// time; a second thread calling back while another is inside a callback stops the program (a debug check).
//
// Each update's identifier is taken as 7-bit text (every byte from 0x80 up a "?"; a null identifier
// the empty text); on the game thread the first listed record with that identifier and a valid
// actor is looked up by those bytes, and its Update runs (KestovanSubscriptions.h); an update that
// finds no record is dropped without a line.
//
// Shut-down: from the engine's exit event (after the worlds have ended play, before any object is
// destroyed; bound by the module's start-up) no update is applied or queued any more, and those
// still queued are discarded, so none can reach an object being destroyed.
#pragma once

#include "CoreMinimal.h"

namespace KestovanPlugin
{
	// Handed with subscribeCameraWithID: the identifier, then thirteen numbers. Library thread.
	void OnCameraUpdate(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8,
						float V9, float V10, float V11, float V12, float V13);
	// Handed with subscribeModelWithID: the identifier, the visibility flag, then twelve numbers.
	// Library thread.
	void OnModelUpdate(const char* Id, int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6,
					   float V7, float V8, float V9, float V10, float V11, float V12);

	// Game thread: applies every queued update, in arrival order, including those queued meanwhile.
	// The task that the callbacks post runs it.
	void ApplyQueuedUpdates();

	// Game thread. Begin accepting updates (the module's start-up; they are accepted from process
	// start too), and stop: discard those queued and drop any that arrive later (the engine's exit).
	void BeginAcceptingUpdates();
	void StopAcceptingUpdates();
} // namespace KestovanPlugin
