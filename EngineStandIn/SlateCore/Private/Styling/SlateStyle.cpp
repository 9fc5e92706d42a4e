/*
 * Keeps a named set of brushes and builds the paths of their image files. The set owns the brushes
 * handed to Set, and lookups return plain pointers into it, which become invalid when a brush is
 * replaced or the set is destroyed.
 */
#include "Styling/SlateStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyle, Log, All);

namespace
{
	// The specifier is appended as it stands, so it must bring its own separator: "Icon" and
	// ".Small" give "Icon.Small".
	FName JoinName(const FName Name, const ANSICHAR* Specifier)
	{
		if (Specifier == nullptr)
		{
			return Name;
		}
		return FName(*(Name.ToString() + FString(Specifier)));
	}
} // namespace

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName)
	: StyleSetName(InStyleSetName),
	  DefaultBrush(new FSlateImageBrush(FPaths::EngineDir() / TEXT("Content/Slate/Checkerboard.png"),
										FVector2D(16.f, 16.f), FLinearColor::White, ESlateBrushTileType::Both))
{
}

// Each entry is deleted once, so one brush must not be stored under two names.
FSlateStyleSet::~FSlateStyleSet()
{
	for (const TPair<FName, FSlateBrush*>& Pair : BrushResources)
	{
		delete Pair.Value;
	}
	delete DefaultBrush;
}

// Appends to the array without clearing it; the default brush is not included.
void FSlateStyleSet::GetResources(TArray<const FSlateBrush*>& OutResources) const
{
	for (const TPair<FName, FSlateBrush*>& Pair : BrushResources)
	{
		OutResources.Add(Pair.Value);
	}
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension)
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension)
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension)
{
	// The extension is added without a dot of its own: "Icons/Add" needs ".png", not "png".
	return (ContentRootDir / RelativePath) + Extension;
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath)
{
	return ContentRootDir / FString(RelativePath);
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath)
{
	return ContentRootDir / FString(RelativePath);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath)
{
	return ContentRootDir / RelativePath;
}

FString FSlateStyleSet::RootToCoreContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension)
{
	return RootToCoreContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToCoreContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension)
{
	return RootToCoreContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension)
{
	return (CoreContentRootDir / RelativePath) + Extension;
}

void FSlateStyleSet::Set(const FName PropertyName, FSlateBrush* InBrush)
{
	checkf(InBrush != nullptr, TEXT("Style set %s: the brush %s is null"), *StyleSetName.ToString(),
		   *PropertyName.ToString());
	// A reference into the map, so the assignment below updates the entry; a new name starts with
	// a null slot.
	FSlateBrush*& Slot = BrushResources.FindOrAdd(PropertyName);
	// Setting the same brush again must not delete it, since the slot would then keep a dangling
	// pointer.
	if (Slot != InBrush)
	{
		delete Slot;
	}
	Slot = InBrush;
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName StyleName = JoinName(PropertyName, Specifier);
	if (FSlateBrush* const* Found = BrushResources.Find(StyleName))
	{
		return *Found;
	}
	UE_LOG(LogSlateStyle, Warning, TEXT("Style set %s has no brush %s."), *StyleSetName.ToString(),
		   *StyleName.ToString());
	// A missing brush still yields a drawable one, so callers need no null check.
	return DefaultBrush;
}

// Does not log a missing brush; the caller's default, which may be null, is returned instead.
const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier,
													const FSlateBrush* const InDefaultBrush) const
{
	const FName StyleName = JoinName(PropertyName, Specifier);
	FSlateBrush* const* Found = BrushResources.Find(StyleName);
	return Found ? *Found : InDefaultBrush;
}
