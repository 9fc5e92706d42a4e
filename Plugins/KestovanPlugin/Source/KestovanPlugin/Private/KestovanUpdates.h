// The controller's camera and object updates: the callbacks that the records hand to the library
// with their subscriptions. The library calls them on a thread of its own, with an identifier
// that is valid only during the call.
#pragma once

#include "CoreMinimal.h"

namespace KestovanPlugin
{
	// Handed with subscribeCameraWithID: the identifier, then thirteen numbers.
	void OnCameraUpdate(const char* Id, float V1, float V2, float V3, float V4, float V5, float V6, float V7, float V8,
						float V9, float V10, float V11, float V12, float V13);
	// Handed with subscribeModelWithID: the identifier, the visibility flag, then twelve numbers.
	void OnModelUpdate(const char* Id, int32 Visible, float V1, float V2, float V3, float V4, float V5, float V6,
					   float V7, float V8, float V9, float V10, float V11, float V12);
} // namespace KestovanPlugin
