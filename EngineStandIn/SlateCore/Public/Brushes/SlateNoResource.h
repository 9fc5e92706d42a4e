// FSlateNoResource: a brush that draws nothing but keeps its size.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

struct SLATECORE_API FSlateNoResource : public FSlateBrush
{
	FSlateNoResource(const FVector2D& InImageSize = FVector2D(0.f, 0.f))
		: FSlateBrush(ESlateBrushDrawType::NoDrawType, NAME_None, FMargin(0.f), ESlateBrushTileType::NoTile,
					  ESlateBrushImageType::NoImage, InImageSize)
	{
	}
};
