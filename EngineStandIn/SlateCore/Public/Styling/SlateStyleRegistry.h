// FSlateStyleRegistry: the process's styles by name, so that user-interface code can find a style
// it did not make. It does not own the styles: a style stays registered from RegisterSlateStyle to
// UnRegisterSlateStyle and must leave before it is destroyed. A name is taken once: registering a
// second style under a registered name stops the program. The stand-in has no renderer, so
// registration loads no images. Game thread only.
#pragma once

#include "CoreMinimal.h"

class ISlateStyle;
struct FSlateBrush;

class SLATECORE_API FSlateStyleRegistry
{
public:
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	// False when no style of that name was registered.
	static bool UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static bool UnRegisterSlateStyle(const FName StyleSetName);
	// The registered style of that name, or null.
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
	// Appends the brushes of every registered style, style by style in the order they registered.
	static void GetAllResources(TArray<const FSlateBrush*>& OutResources);
};
