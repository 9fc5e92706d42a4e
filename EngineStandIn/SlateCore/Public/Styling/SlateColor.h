// FSlateColor: a colour given outright, or taken from the widget's foreground when it is drawn.
// The stand-in draws nothing, so only a specified colour is ever read back.
#pragma once

#include "CoreMinimal.h"

namespace ESlateColorStylingMode
{
	enum Type
	{
		UseColor_Specified,
		UseColor_Specified_Link,
		UseColor_Foreground,
		UseColor_Foreground_Subdued
	};
}

struct SLATECORE_API FSlateColor
{
	// Magenta, so that a colour nobody set stands out.
	FSlateColor() : SpecifiedColor(1.f, 0.f, 1.f, 1.f), ColorUseRule(ESlateColorStylingMode::UseColor_Specified) {}
	FSlateColor(const FLinearColor& InColor)
		: SpecifiedColor(InColor), ColorUseRule(ESlateColorStylingMode::UseColor_Specified)
	{
	}

	static FSlateColor UseForeground()
	{
		FSlateColor Color;
		Color.ColorUseRule = ESlateColorStylingMode::UseColor_Foreground;
		return Color;
	}

	bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
	// The colour given outright; stops the program for a colour taken from the foreground.
	const FLinearColor& GetSpecifiedColor() const
	{
		checkf(IsColorSpecified(), TEXT("This colour is taken from the foreground: it has no colour of its own"));
		return SpecifiedColor;
	}

	bool operator==(const FSlateColor& Other) const
	{
		return ColorUseRule == Other.ColorUseRule && SpecifiedColor == Other.SpecifiedColor;
	}
	bool operator!=(const FSlateColor& Other) const { return !(*this == Other); }

private:
	FLinearColor SpecifiedColor;
	ESlateColorStylingMode::Type ColorUseRule;
};
