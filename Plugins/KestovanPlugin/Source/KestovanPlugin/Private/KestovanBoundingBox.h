// The box quadruple: how every box goes to the controller. Twelve single-precision numbers in
// the order PO, VX, VY, VZ: a corner point and the three full-length edges that leave it, in engine
// units and the world frame. For an actor the edges run along its forward, right and up axes; for
// the whole scene along world X, Y and Z, with PO its minimum corner.
//
// These run on the game thread (module start-up, component registration); they keep no state.
#pragma once

#include "CoreMinimal.h"

#include <string>

class AActor;

namespace KestovanPlugin
{
	// The actor's oriented box, centred on its location. Actor must not be null.
	void ComputeActorBox(AActor* Actor, FVector& PO, FVector& VX, FVector& VY, FVector& VZ);

	// The axis-aligned box around every static-mesh actor of the current world. When there is none
	// (or no world), the zero box: both corners at the origin.
	FBox ComputeSceneBounds();

	// Publishes the scene's box under "0" and "Entire bounding box".
	void SendEntireBoundingBox();

	// Subscribes one box with the library, when it is loaded; takes its texts (UTF-8) by value.
	void SendBoundingBox(std::string Id, std::string Label, float POX, float POY, float POZ, float VXX, float VXY,
						 float VXZ, float VYX, float VYY, float VYZ, float VZX, float VZY, float VZZ);

	// Small vector helpers beside the box operations.
	FVector& SetVectorComponents(FVector& Vector, float X, float Y, float Z);
	const FVector& PassVector(const FVector& Vector);
} // namespace KestovanPlugin
