// FSlateBrush: how a user-interface element is drawn: an image (named by ResourceName, usually the
// path of an image file) at a size, with a tint, tiling and margin. A brush only describes; nothing
// is read from its file until the renderer loads it, and the stand-in has no renderer.
#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "Layout/Margin.h"
#include "Math/Vector2D.h"
#include "Styling/SlateColor.h"

class UObject;

namespace ESlateBrushDrawType
{
	enum Type
	{
		NoDrawType,
		Box,
		Border,
		Image
	};
}

namespace ESlateBrushTileType
{
	enum Type
	{
		NoTile,
		Horizontal,
		Vertical,
		Both
	};
}

namespace ESlateBrushMirrorType
{
	enum Type
	{
		NoMirror,
		Horizontal,
		Vertical,
		Both
	};
}

namespace ESlateBrushImageType
{
	enum Type
	{
		NoImage,
		FullColor,
		Linear
	};
}

struct SLATECORE_API FSlateBrush
{
	// 32 by 32, no margin, white, an image without a resource, no tiling.
	FSlateBrush();
	virtual ~FSlateBrush() {}

	FVector2D ImageSize;
	FMargin Margin;
	FSlateColor TintColor;
	TEnumAsByte<ESlateBrushDrawType::Type> DrawAs;
	TEnumAsByte<ESlateBrushTileType::Type> Tiling;
	TEnumAsByte<ESlateBrushMirrorType::Type> Mirroring;
	TEnumAsByte<ESlateBrushImageType::Type> ImageType;

	const FName GetResourceName() const { return ResourceName; }
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

protected:
	FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
				ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
				const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor::White,
				UObject* InObjectResource = nullptr, bool bInDynamicallyLoaded = false);

	FName ResourceName;
	UObject* ResourceObject = nullptr;
	bool bIsDynamicallyLoaded = false;
};
