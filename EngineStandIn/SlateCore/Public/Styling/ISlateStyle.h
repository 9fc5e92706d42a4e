// ISlateStyle: a named set of user-interface resources that widgets ask for by name. The stand-in's
// styles hold brushes only (no fonts, sounds, colours or widget styles).
#pragma once

#include "CoreMinimal.h"
#include "Styling/StyleDefaults.h"

struct FSlateBrush;

class SLATECORE_API ISlateStyle
{
public:
	ISlateStyle() {}
	virtual ~ISlateStyle() {}

	virtual const FName& GetStyleSetName() const = 0;
	// Appends the style's brushes, in the order they were set.
	virtual void GetResources(TArray<const FSlateBrush*>& OutResources) const = 0;

	// The brush under PropertyName (joined with Specifier when one is given); when there is none,
	// a warning and the style's default brush.
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	// The same, but silent, with DefaultBrush when there is none.
	virtual const FSlateBrush*
	GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
					 const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;
};
