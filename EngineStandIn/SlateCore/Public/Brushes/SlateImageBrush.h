// FSlateImageBrush: a brush that draws one image file whole (margin ignored), its path kept as the
// brush's resource name.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

struct SLATECORE_API FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(const FName& InImageName, const FVector2D& InImageSize,
					 const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f),
					 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
					 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.f), InTiling, InImageType, InImageSize, InTint)
	{
	}
	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize,
					 const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f),
					 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
					 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(*InImageName), FMargin(0.f), InTiling, InImageType, InImageSize,
					  InTint)
	{
	}
	FSlateImageBrush(const ANSICHAR* InImageName, const FVector2D& InImageSize,
					 const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f),
					 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
					 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(InImageName), FMargin(0.f), InTiling, InImageType, InImageSize,
					  InTint)
	{
	}
	FSlateImageBrush(const WIDECHAR* InImageName, const FVector2D& InImageSize,
					 const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f),
					 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
					 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
		: FSlateBrush(ESlateBrushDrawType::Image, FName(InImageName), FMargin(0.f), InTiling, InImageType, InImageSize,
					  InTint)
	{
	}
};
