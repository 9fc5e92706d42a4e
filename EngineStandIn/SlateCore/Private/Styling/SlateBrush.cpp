/*
 * Sets up the description of a Slate image: how it is drawn, its size, margin and tint, and the
 * resource behind it.
 */
#include "Styling/SlateBrush.h"

// Describes a brush without an image; the resource fields are left to their declarations.
FSlateBrush::FSlateBrush()
	: ImageSize(32.f, 32.f), Margin(0.f), TintColor(FLinearColor::White), DrawAs(ESlateBrushDrawType::Image),
	  Tiling(ESlateBrushTileType::NoTile), Mirroring(ESlateBrushMirrorType::NoMirror),
	  ImageType(ESlateBrushImageType::NoImage)
{
}

// Mirroring is not a parameter: brushes made here start unmirrored.
FSlateBrush::FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
						 ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
						 const FVector2D& InImageSize, const FLinearColor& InTint, UObject* InObjectResource,
						 bool bInDynamicallyLoaded)
	: ImageSize(InImageSize), Margin(InMargin), TintColor(InTint), DrawAs(InDrawType), Tiling(InTiling),
	  Mirroring(ESlateBrushMirrorType::NoMirror), ImageType(InImageType), ResourceName(InResourceName),
	  ResourceObject(InObjectResource), bIsDynamicallyLoaded(bInDynamicallyLoaded)
{
}
