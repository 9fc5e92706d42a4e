// The plug-in's style set: its nine brushes, their registration, and the icons they name.
#include "CoreMinimal.h"

#include "KestovanEditorStyle.h"
#include "PluginTestSupport.h"

#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "StandIn/Log.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateStyleRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>

using namespace PluginTest;

namespace
{
	const FName StyleSetName(TEXT("KestovanEditorStyle"));

	struct FBrushRow
	{
		const TCHAR* BrushName;
		const TCHAR* RelativePath;
		float Size;
	};

	// The brushes in the order they are added.
	const FBrushRow BrushTable[] = {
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

	class EditorStyleTest : public ::testing::Test
	{
	protected:
		void TearDown() override { UseProject(FString()); }

		// The plug-in manager finds the plug-ins of that project (none for an empty path).
		static void UseProject(const FString& ProjectFile)
		{
			FPaths::SetProjectFilePath(ProjectFile);
			IPluginManager::Get().RefreshPluginsList();
		}

		static FString PluginBaseDir()
		{
			const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("KestovanPlugin"));
			return Plugin.IsValid() ? Plugin->GetBaseDir() : FString();
		}

		// Every brush as the table gives it, its image named by ImageRoot / relative path + ".png".
		static void ExpectTableBrushes(const FKestovanEditorStyle& Style, const FString& ImageRoot)
		{
			TArray<const FSlateBrush*> Resources;
			Style.GetResources(Resources);
			ASSERT_EQ(Resources.Num(), int32(std::size(BrushTable)));
			for (int32 Index = 0; Index < Resources.Num(); ++Index)
			{
				const FBrushRow& Row = BrushTable[Index];
				SCOPED_TRACE(ToUtf8(Row.BrushName));
				const FSlateBrush* Brush = Style.GetOptionalBrush(Row.BrushName, nullptr, nullptr);
				ASSERT_NE(Brush, nullptr);
				EXPECT_EQ(Resources[Index], Brush) << "added in table order";
				EXPECT_EQ(Brush->GetResourceName().ToString(), (ImageRoot / Row.RelativePath) + TEXT(".png"));
				EXPECT_EQ(Brush->ImageSize, FVector2D(Row.Size, Row.Size));
				EXPECT_EQ(Brush->DrawAs, ESlateBrushDrawType::Image);
				EXPECT_EQ(Brush->Margin, FMargin(0.f));
				ASSERT_TRUE(Brush->TintColor.IsColorSpecified());
				EXPECT_EQ(Brush->TintColor.GetSpecifiedColor(), FLinearColor(1.f, 1.f, 1.f, 1.f));
				EXPECT_EQ(Brush->Tiling, ESlateBrushTileType::NoTile);
				EXPECT_EQ(Brush->ImageType, ESlateBrushImageType::FullColor);
			}
		}

		FLogCapture Log;
	};

	struct FPngHeader
	{
		bool bIsPng = false;
		uint32 Width = 0;
		uint32 Height = 0;
		uint8 BitDepth = 0;
		uint8 ColorType = 0;
	};

	// The signature and the IHDR chunk, which a PNG file must begin with.
	FPngHeader ReadPngHeader(const KestovanTest::fs::path& File)
	{
		static const std::array<unsigned char, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
		std::array<unsigned char, 26> Bytes{};
		std::ifstream Stream(File, std::ios::binary);
		FPngHeader Header;
		if (!Stream.read(reinterpret_cast<char*>(Bytes.data()), std::streamsize(Bytes.size())))
		{
			return Header;
		}
		auto BigEndian = [&Bytes](size_t At) {
			return (uint32(Bytes[At]) << 24) | (uint32(Bytes[At + 1]) << 16) | (uint32(Bytes[At + 2]) << 8) |
				   Bytes[At + 3];
		};
		Header.bIsPng = std::equal(Signature.begin(), Signature.end(), Bytes.begin()) && BigEndian(8) == 13 &&
						std::equal(Bytes.begin() + 12, Bytes.begin() + 16, "IHDR");
		Header.Width = BigEndian(16);
		Header.Height = BigEndian(20);
		Header.BitDepth = Bytes[24];
		Header.ColorType = Bytes[25];
		return Header;
	}
} // namespace

// The test project holds the plug-in's descriptor but none of its images: the set is built all the
// same, the brushes keeping the paths of the missing files.
TEST_F(EditorStyleTest, RegistersNineBrushesBelowThePluginsResourcesWithoutReadingThem)
{
	FTestProject Project;
	UseProject(Project.File());
	const FString BaseDir = PluginBaseDir();
	ASSERT_FALSE(BaseDir.IsEmpty());
	ASSERT_FALSE(FPaths::DirectoryExists(BaseDir / TEXT("Resources")));

	FKestovanEditorStyle Style;

	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), &Style);
	EXPECT_EQ(Style.GetStyleSetName(), StyleSetName);
	ExpectTableBrushes(Style, BaseDir / TEXT("Resources"));
	EXPECT_EQ(Log.GetTexts(TEXT("LogKestovan")).Num(), 0);
}

TEST_F(EditorStyleTest, DestructionUnregistersTheSetAndFreesItsName)
{
	FTestProject Project;
	UseProject(Project.File());
	auto Style = std::make_unique<FKestovanEditorStyle>();
	ASSERT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), Style.get());

	Style.reset();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), nullptr);

	// The name can be registered again, which it could not while a set held it.
	Style = std::make_unique<FKestovanEditorStyle>();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), Style.get());
	Style.reset();
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), nullptr);
}

// Without the plug-in known there is no content root: the set is still built and registered, its
// image paths relative, and one warning says why.
TEST_F(EditorStyleTest, AnUnknownPluginGivesAnEmptyContentRootAndOneWarning)
{
	UseProject(FString());
	ASSERT_TRUE(PluginBaseDir().IsEmpty());

	FKestovanEditorStyle Style;

	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(StyleSetName), &Style);
	ExpectTableBrushes(Style, FString());
	TArray<FLogLine> Lines = Log.GetLines().FilterByPredicate([](const FLogLine& Line)
															  { return Line.Category.Equals(TEXT("LogKestovan")); });
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_EQ(Lines[0].Text, TEXT("The plug-in KestovanPlugin is not known to the plug-in manager; the style set "
								  "KestovanEditorStyle has no content root."));
}

// The icons shipped in the plug-in's Resources folder, where the set's brushes point: each one a PNG
// with an alpha channel at its brush's size.
TEST_F(EditorStyleTest, TheShippedIconsHaveTheirBrushesSizesAndTransparency)
{
	UseProject(ToFString(KestovanTest::fs::path(KESTOVAN_SOURCE_DIR) / "KestovanDemo.uproject"));
	ASSERT_FALSE(PluginBaseDir().IsEmpty());
	FKestovanEditorStyle Style;

	for (const FBrushRow& Row : BrushTable)
	{
		SCOPED_TRACE(ToUtf8(Row.BrushName));
		const FSlateBrush* Brush = Style.GetOptionalBrush(Row.BrushName, nullptr, nullptr);
		ASSERT_NE(Brush, nullptr);
		const std::string File = ToUtf8(Brush->GetResourceName().ToString());
		const FPngHeader Header = ReadPngHeader(KestovanTest::fs::u8path(File));
		ASSERT_TRUE(Header.bIsPng) << File;
		EXPECT_EQ(Header.Width, uint32(Row.Size));
		EXPECT_EQ(Header.Height, uint32(Row.Size));
		EXPECT_EQ(Header.BitDepth, 8);
		EXPECT_EQ(Header.ColorType, 6) << "8-bit colour with alpha";
	}
}
