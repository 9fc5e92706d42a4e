// FSlateStyleSet: a style whose brushes are set by name and owned by the set from then on; the set
// frees them when it is destroyed. Image paths are formed below the set's content root
// (RootToContentDir); nothing is read from them here. A set is found by other code only once it is
// registered with FSlateStyleRegistry, which it must leave before it is destroyed. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

class SLATECORE_API FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName);
	virtual ~FSlateStyleSet();
	FSlateStyleSet(const FSlateStyleSet&) = delete;
	FSlateStyleSet& operator=(const FSlateStyleSet&) = delete;

	const FName& GetStyleSetName() const override { return StyleSetName; }
	void GetResources(TArray<const FSlateBrush*>& OutResources) const override;

	virtual void SetContentRoot(const FString& InContentRootDir) { ContentRootDir = InContentRootDir; }
	virtual void SetCoreContentRoot(const FString& InCoreContentRootDir) { CoreContentRootDir = InCoreContentRootDir; }

	// The content root joined as a path with RelativePath, then Extension ("Root/Relative.png").
	virtual FString RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const ANSICHAR* RelativePath);
	virtual FString RootToContentDir(const WIDECHAR* RelativePath);
	virtual FString RootToContentDir(const FString& RelativePath);
	virtual FString RootToCoreContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToCoreContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension);

	// Takes ownership of InBrush; a brush set before under that name is freed.
	void Set(const FName PropertyName, FSlateBrush* InBrush);

	const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	const FSlateBrush*
	GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
					 const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const override;
	// The engine's checkerboard image.
	const FSlateBrush* GetDefaultBrush() const override { return DefaultBrush; }

protected:
	FName StyleSetName;
	FString ContentRootDir;
	FString CoreContentRootDir;
	// In the order they were set.
	TMap<FName, FSlateBrush*> BrushResources;
	FSlateBrush* const DefaultBrush;
};
