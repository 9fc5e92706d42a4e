#include "KestovanEditorStyle.h"

#include "KestovanPluginLog.h"

#include "Brushes/SlateImageBrush.h"
#include "Interfaces/IPluginManager.h"
#include "Styling/SlateStyleRegistry.h"

namespace
{
	const TCHAR* const KestovanStyleSetName = TEXT("KestovanEditorStyle");
	const TCHAR* const KestovanPluginName = TEXT("KestovanPlugin");

	struct FKestovanBrushRow
	{
		const TCHAR* BrushName;
		// Below the content root, with "/" between folders; ".png" is appended.
		const TCHAR* RelativePath;
		float Size;
	};

	// In the order the brushes are added.
	const FKestovanBrushRow BrushRows[] = {
		{TEXT("KestovanEditor.MainBig"), TEXT("Editor40"), 40.f},
		{TEXT("KestovanEditor.MainSmall"), TEXT("Editor16"), 16.f},
		{TEXT("KestovanEditor.Add"), TEXT("16px/267-plus"), 16.f},
		{TEXT("KestovanEditor.Remove"), TEXT("16px/268-minus"), 16.f},
		{TEXT("KestovanEditor.Clear"), TEXT("16px/173-bin"), 16.f},
		{TEXT("KestovanEditor.BBox"), TEXT("16px/140-enlarge2"), 16.f},
		{TEXT("KestovanEditor.Open"), TEXT("16px/285-play3"), 16.f},
		{TEXT("KestovanEditor.Close"), TEXT("16px/287-stop2"), 16.f},
		{TEXT("KestovanEditor.Update"), TEXT("16px/302-loop"), 16.f},
	};

	// The plug-in's Resources folder, or empty (with a warning) when the plug-in manager does not
	// know the plug-in: the brushes then keep paths relative to the working folder.
	FString FindContentRoot()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(KestovanPluginName);
		if (!Plugin.IsValid())
		{
			UE_LOG(LogKestovan, Warning,
				   TEXT("The plug-in %s is not known to the plug-in manager; the style set %s has no content root."),
				   KestovanPluginName, KestovanStyleSetName);
			return FString();
		}
		return Plugin->GetBaseDir() / TEXT("Resources");
	}
} // namespace

FKestovanEditorStyle::FKestovanEditorStyle() : FSlateStyleSet(KestovanStyleSetName)
{
	SetContentRoot(FindContentRoot());
	for (const FKestovanBrushRow& Row : BrushRows)
	{
		// The set owns the brush from here on.
		Set(Row.BrushName, new FSlateImageBrush(RootToContentDir(Row.RelativePath, TEXT(".png")),
												FVector2D(Row.Size, Row.Size), FLinearColor(1.f, 1.f, 1.f, 1.f),
												ESlateBrushTileType::NoTile, ESlateBrushImageType::FullColor));
	}
	FSlateStyleRegistry::RegisterSlateStyle(*this);
}

FKestovanEditorStyle::~FKestovanEditorStyle()
{
	FSlateStyleRegistry::UnRegisterSlateStyle(*this);
}
