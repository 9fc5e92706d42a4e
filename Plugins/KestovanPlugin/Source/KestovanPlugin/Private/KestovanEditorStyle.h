// The plug-in's style set "KestovanEditorStyle": nine icon brushes, each an image in the plug-in's
// Resources folder, for user-interface code to ask the style registry for by name.
//
// Construction builds the brushes (it forms their paths and reads no image) and registers the set;
// destruction unregisters it, then frees the brushes. The registry takes a name once, so at most one
// set lives at a time. When the plug-in manager does not know the plug-in, the set is still built
// and registered, with an empty content root, and a warning says so. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateStyle.h"

class FKestovanEditorStyle : public FSlateStyleSet
{
public:
	FKestovanEditorStyle();
	~FKestovanEditorStyle() override;
};
