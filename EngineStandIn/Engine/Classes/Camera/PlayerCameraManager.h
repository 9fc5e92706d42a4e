// How a player's view moves to a new view target.
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"

enum EViewTargetBlendFunction
{
	VTBlend_Linear,
	VTBlend_Cubic,
	VTBlend_EaseIn,
	VTBlend_EaseOut,
	VTBlend_EaseInOut,
	VTBlend_PreBlended,
	VTBlend_MAX,
};

struct FViewTargetTransitionParams
{
	// Seconds; 0 cuts to the new target at once.
	float BlendTime = 0.f;
	TEnumAsByte<EViewTargetBlendFunction> BlendFunction = VTBlend_Cubic;
	float BlendExp = 2.f;
	uint32 bLockOutgoing : 1;

	FViewTargetTransitionParams() : bLockOutgoing(false) {}
};
