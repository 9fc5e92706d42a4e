#include "Styling/SlateStyleRegistry.h"

#include "Styling/ISlateStyle.h"

namespace
{
	// Never freed: styles held by static objects may leave it during static destruction.
	TMap<FName, const ISlateStyle*>& Repository()
	{
		static auto* Styles = new TMap<FName, const ISlateStyle*>();
		return *Styles;
	}
} // namespace

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName& Name = InSlateStyle.GetStyleSetName();
	checkf(!Name.IsNone(), TEXT("A style set needs a name to be registered"));
	checkf(FindSlateStyle(Name) == nullptr, TEXT("A style set named %s is registered already"), *Name.ToString());
	Repository().Add(Name, &InSlateStyle);
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	return UnRegisterSlateStyle(InSlateStyle.GetStyleSetName());
}

bool FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	return Repository().Remove(StyleSetName) == 1;
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	return Repository().FindRef(InSlateStyleName);
}

void FSlateStyleRegistry::GetAllResources(TArray<const FSlateBrush*>& OutResources)
{
	for (const TPair<FName, const ISlateStyle*>& Pair : Repository())
	{
		Pair.Value->GetResources(OutResources);
	}
}
