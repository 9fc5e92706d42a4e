/*
 * Pins down how the Slate classes behave when no user interface runs. Brushes are checked first,
 * by the fields their constructors fill in. A style set is then filled by name, queried, and
 * destroyed at the end of a block, so that a counter outside the block shows which brushes it
 * freed. The registry keeps the address of a set rather than a copy, so a test that registers a
 * local set must unregister it before returning.
 */
#include "CoreMinimal.h"

#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateNoResource.h"
#include "Framework/Application/SlateApplication.h"
#include "StandIn/Log.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

#include <gtest/gtest.h>

namespace
{
	// A brush that counts its destruction, to see who frees it.
	struct FCountedBrush : public FSlateBrush
	{
		explicit FCountedBrush(int32& InFreed) : Freed(InFreed) {}
		// Runs for a delete through an FSlateBrush pointer too, because the base destructor is
		// virtual; the counts below rely on that.
		~FCountedBrush() override { ++Freed; }
		// Held by reference, so the counter has to outlive the brushes that point to it.
		int32& Freed;
	};

	// Null becomes a readable text, so a failed lookup shows up as a mismatch instead of a crash.
	FString ResourceOf(const FSlateBrush* Brush)
	{
		return Brush ? Brush->GetResourceName().ToString() : FString(TEXT("<null>"));
	}
} // namespace

TEST(SlateStyleTest, AnImageBrushDrawsItsFileWholeAtItsSize)
{
	const FSlateImageBrush Image(FString(TEXT("/Plugins/P/Resources/16px/267-plus.png")), FVector2D(16.f, 16.f));
	EXPECT_EQ(Image.DrawAs, ESlateBrushDrawType::Image);
	EXPECT_EQ(ResourceOf(&Image), TEXT("/Plugins/P/Resources/16px/267-plus.png"));
	EXPECT_EQ(Image.ImageSize, FVector2D(16.f, 16.f));
	EXPECT_EQ(Image.Margin, FMargin(0.f));
	// Asserted rather than expected, because the colour read next has meaning only when the tint
	// is a specified colour.
	ASSERT_TRUE(Image.TintColor.IsColorSpecified());
	EXPECT_EQ(Image.TintColor.GetSpecifiedColor(), FLinearColor(1.f, 1.f, 1.f, 1.f));
	EXPECT_EQ(Image.Tiling, ESlateBrushTileType::NoTile);
	EXPECT_EQ(Image.Mirroring, ESlateBrushMirrorType::NoMirror);
	EXPECT_EQ(Image.ImageType, ESlateBrushImageType::FullColor);
	EXPECT_EQ(Image.GetResourceObject(), nullptr);

	const FSlateImageBrush Tinted("Tiled.png", FVector2D(40.f, 20.f), FLinearColor(0.5f, 0.f, 0.f, 1.f),
								  ESlateBrushTileType::Both, ESlateBrushImageType::Linear);
	EXPECT_EQ(ResourceOf(&Tinted), TEXT("Tiled.png"));
	EXPECT_EQ(Tinted.TintColor.GetSpecifiedColor(), FLinearColor(0.5f, 0.f, 0.f, 1.f));
	EXPECT_EQ(Tinted.Tiling, ESlateBrushTileType::Both);
	EXPECT_EQ(Tinted.ImageType, ESlateBrushImageType::Linear);

	// A default brush draws as an image although it names no resource, unlike the no-resource
	// brush below, whose draw type is none.
	const FSlateBrush Default;
	EXPECT_EQ(Default.ImageSize, FVector2D(32.f, 32.f));
	EXPECT_EQ(Default.DrawAs, ESlateBrushDrawType::Image);
	EXPECT_TRUE(Default.GetResourceName().IsNone());
	EXPECT_EQ(Default.TintColor.GetSpecifiedColor(), FLinearColor::White);

	const FSlateNoResource Nothing;
	EXPECT_EQ(Nothing.DrawAs, ESlateBrushDrawType::NoDrawType);
	EXPECT_EQ(Nothing.ImageSize, FVector2D(0.f, 0.f));
}

TEST(SlateStyleTest, ASetFormsPathsBelowItsContentRootAndOwnsItsBrushes)
{
	// Declared outside the block so that it can still be read after the set's destructor has run.
	int32 Freed = 0;
	FCountedBrush* Replaced = nullptr;
	{
		FSlateStyleSet Style(TEXT("TestStyle"));
		EXPECT_EQ(Style.GetStyleSetName(), FName(TEXT("TestStyle")));
		EXPECT_EQ(Style.RootToContentDir(TEXT("16px/a"), TEXT(".png")), TEXT("16px/a.png")) << "no root yet";
		Style.SetContentRoot(TEXT("/Project/Plugins/P/Resources"));
		EXPECT_EQ(Style.RootToContentDir(TEXT("16px/a"), TEXT(".png")),
				  TEXT("/Project/Plugins/P/Resources/16px/a.png"));
		EXPECT_EQ(Style.RootToContentDir("Big", TEXT(".png")), TEXT("/Project/Plugins/P/Resources/Big.png"));
		EXPECT_EQ(Style.RootToContentDir(FString(TEXT("Big"))), TEXT("/Project/Plugins/P/Resources/Big"));

		// Set takes ownership, so nothing here deletes the brushes. After the next Set under the
		// same name this pointer dangles and must not be dereferenced.
		Replaced = new FCountedBrush(Freed);
		Style.Set(TEXT("Test.First"), Replaced);
		FCountedBrush* First = new FCountedBrush(Freed);
		Style.Set(TEXT("Test.First"), First);
		EXPECT_EQ(Freed, 1) << "the brush set before under that name is freed";
		FCountedBrush* Second = new FCountedBrush(Freed);
		Style.Set(TEXT("Test.Second"), Second);
		// Setting the same pointer again must not count as a replacement: freeing it would leave
		// the set holding a destroyed brush.
		Style.Set(TEXT("Test.Second"), Second);
		EXPECT_EQ(Freed, 1) << "the same brush again stays";

		EXPECT_EQ(Style.GetBrush(TEXT("Test.First")), First);
		EXPECT_EQ(Style.GetBrush(TEXT("test.first")), First) << "names ignore letter case";
		EXPECT_EQ(Style.GetBrush(TEXT("Test."), "Second"), Second) << "a specifier is joined to the name";
		TArray<const FSlateBrush*> Resources;
		Style.GetResources(Resources);
		// The brushes come in the order in which their names were first set, and the replaced one
		// is gone.
		EXPECT_EQ(Resources, (TArray<const FSlateBrush*>{First, Second}));

		// A missing brush: the checkerboard with a warning, or silently the caller's default.
		FLogCapture Log;
		const FSlateBrush* Missing = Style.GetBrush(TEXT("Test.Missing"));
		EXPECT_EQ(Missing, Style.GetDefaultBrush());
		EXPECT_TRUE(ResourceOf(Missing).EndsWith(TEXT("Slate/Checkerboard.png"))) << *ResourceOf(Missing);
		// Exactly one line: the failed lookup warns, while fetching the default brush adds
		// nothing.
		EXPECT_EQ(Log.GetTexts(TEXT("LogSlateStyle")),
				  (TArray<FString>{TEXT("Style set TestStyle has no brush Test.Missing.")}));
		// Cleared so that the count of zero below covers just the three optional lookups.
		Log.Clear();
		EXPECT_EQ(Style.GetOptionalBrush(TEXT("Test.Missing")), FStyleDefaults::GetNoBrush());
		EXPECT_EQ(Style.GetOptionalBrush(TEXT("Test.Missing"), nullptr, First), First);
		EXPECT_EQ(Style.GetOptionalBrush(TEXT("Test.Second")), Second);
		EXPECT_EQ(Log.GetLines().Num(), 0);
	}
	// One freed by replacement, then First and Second by the destructor; setting Second twice does
	// not free it twice.
	EXPECT_EQ(Freed, 3) << "the set frees its brushes";
}

TEST(SlateStyleTest, TheRegistryFindsASetFromRegistrationToUnregistration)
{
	// In this style the death statement runs in a child process that executes the test again from
	// its start, so the child also reaches it with Style registered.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const FName Name(TEXT("RegisteredStyle"));
	FSlateStyleSet Style(Name);
	Style.Set(TEXT("Registered.Brush"), new FSlateImageBrush("Brush.png", FVector2D(16.f, 16.f)));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(Name), nullptr);

	FSlateStyleRegistry::RegisterSlateStyle(Style);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(Name), &Style);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("registeredstyle")), &Style);
	TArray<const FSlateBrush*> All;
	FSlateStyleRegistry::GetAllResources(All);
	EXPECT_TRUE(All.Contains(Style.GetBrush(TEXT("Registered.Brush"))));

	// A name is taken once, by whichever set holds it.
	FSlateStyleSet Twin(Name);
	// The abort happens in the child process, so in this one Twin stays unregistered and Style
	// keeps the name.
	EXPECT_DEATH(FSlateStyleRegistry::RegisterSlateStyle(Twin),
				 "A style set named RegisteredStyle is registered already");

	EXPECT_TRUE(FSlateStyleRegistry::UnRegisterSlateStyle(Style));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(Name), nullptr);
	// Unregistering a set that is no longer there reports false, whether it is given as a set or
	// by name.
	EXPECT_FALSE(FSlateStyleRegistry::UnRegisterSlateStyle(Style));
	EXPECT_FALSE(FSlateStyleRegistry::UnRegisterSlateStyle(Name));

	// Free again, the name takes another set.
	FSlateStyleRegistry::RegisterSlateStyle(Twin);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(Name), &Twin);
	// Removal by name works as well, and it leaves the registry without a pointer to the local
	// Twin.
	EXPECT_TRUE(FSlateStyleRegistry::UnRegisterSlateStyle(Name));
}

TEST(SlateStyleTest, TheStandInRunsWithoutAUserInterface)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_DEATH(FSlateApplication::Get(), "runs without a user interface");
}
