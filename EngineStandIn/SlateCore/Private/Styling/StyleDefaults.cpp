#include "Styling/StyleDefaults.h"

#include "Brushes/SlateNoResource.h"

const FSlateBrush* FStyleDefaults::GetNoBrush()
{
	// Never freed: styles may hand it out until the process ends.
	static const FSlateNoResource* const NoBrush = new FSlateNoResource();
	return NoBrush;
}
