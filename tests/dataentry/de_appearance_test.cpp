#include "dataentry/build/de_appearance.h"

#include "dataentry/build/data_entry_form.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "support/shell_fixture.h"

#include <filesystem>

namespace {

class DEAppearanceTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
    }
    void TearDown() override
    {
        ResetDEFormForTests();
        ShellFixture::TearDown();
    }
};

TEST(DEColours, ValuesAreBGRAndSystemColoursUseTheClassicScheme)
{
    struct TCase
    {
        TColor Value;
        QColor Expected;
    };
    const TCase cases[] = {
        {0x800000, QColor(0, 0, 0x80)},          {0xFF0000, QColor(0, 0, 0xFF)},
        {0x95FFFF, QColor(0xFF, 0xFF, 0x95)},    {0, QColor(0, 0, 0)},
        {clBtnFace, QColor(0xD4, 0xD0, 0xC8)},   {clBtnHighlight, QColor(0xFF, 0xFF, 0xFF)},
        {clBtnShadow, QColor(0x80, 0x80, 0x80)}, {0x800000FF, QColor(0, 0, 0)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TColorToQColor(c.Value), c.Expected) << std::hex << c.Value;
    // Stored as signed decimal integers in the configuration.
    EXPECT_EQ(static_cast<TColor>(-2147483628), clBtnHighlight);
}

TEST(DEColours, AttributeClassesCountBlinkBoldInverseUnderline)
{
    struct TCase
    {
        unsigned char X;
        int Class;
    };
    const TCase cases[] = {{0, 0},
                           {16, 1},
                           {2, 2},
                           {18, 3},
                           {4, 4},
                           {20, 5},
                           {6, 6},
                           {22, 7},
                           {1, 8},
                           {17, 9},
                           {3, 10},
                           {19, 11},
                           {5, 12},
                           {21, 13},
                           {7, 14},
                           {23, 15},
                           // hidden text and the high bits do not count
                           {8, 0},
                           {32 + 64 + 128, 0},
                           {255, 15}};
    for (const TCase& c : cases)
        EXPECT_EQ(AttributeClassOf(c.X), c.Class) << int(c.X);
    DEAppearance.DEColorByAttributes = false;
    EXPECT_EQ(ColourClassOf(0xB5, 2), 0x35);
    DEAppearance.DEColorByAttributes = true;
    EXPECT_EQ(ColourClassOf(0xB5, 2), 2);
}

TEST_F(DEAppearanceTest, AttributeModeDefaultsAndStoredValues)
{
    WriteConfig("[Keys]\nColor7_BG=255\nColor7_FG=-2147483628\n");
    GetAttributeColors();
    const TColor bg[16] = {clSilver, clSilver, clSilver, clSilver, clSilver, clSilver, clNavy, clWhite,
                           clSilver, clSilver, clSilver, clSilver, clSilver, clSilver, clNavy, clWhite};
    const TColor fg[16] = {clNavy, clNavy, clBlue, clBlack, clBlue, clNavy, clWhite, clBlue,
                           clNavy, clNavy, clBlue, clBlack, clBlue, clNavy, clWhite, clBlue};
    for (int k = 0; k < 16; ++k) {
        if (k == 6) continue;
        EXPECT_EQ(DEAppearance.AttribColors[k], bg[k]) << k;
        EXPECT_EQ(DEAppearance.AttribTextColors[k], fg[k]) << k;
    }
    EXPECT_EQ(DEAppearance.AttribColors[6], 255u);
    EXPECT_EQ(DEAppearance.AttribTextColors[6], clBtnHighlight);
    EXPECT_EQ(DEAppearance.DEPanelBevelTopColor, clBtnHighlight);
    EXPECT_EQ(DEAppearance.DEPanelBevelBottomColor, clBtnShadow);
    EXPECT_EQ(DEAppearance.PanelBevelWidth, 1);
    // Entries past the sixteen keep what they held.
    EXPECT_EQ(DEAppearance.AttribColors[16], 0u);
}

TEST_F(DEAppearanceTest, SeparateFontKeysAreConvertedOnce)
{
    WriteConfig("[Fonts]\nDEFont3=Arial\nDEFont3Height=-20\nDEFont3Italic=True\nDEFont3Bold=true\n");
    TFontDesc f;
    GetAttribFont(3, f);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Height, -20);
    EXPECT_TRUE(f.Italic);
    EXPECT_FALSE(f.Bold);  // "true" is not "True"
    const std::string single = ConfigIni().ReadString("Fonts", "DE3Font", "");
    EXPECT_FALSE(single.empty());
    // Once the single key exists the separate ones are not read again.
    ConfigIni().WriteString("Fonts", "DEFont3", "Times New Roman");
    GetAttribFont(3, f);
    EXPECT_EQ(f.Name, "Arial");
}

TEST_F(DEAppearanceTest, FontsMapToInstalledTwins)
{
    struct TCase
    {
        const char* Name;
        int Charset;
        const char* Family;
    };
    const TCase cases[] = {{"Courier New", 1, "Liberation Mono"},
                           {"Arial", 0, "Liberation Sans"},
                           {"Times New Roman", 1, "Liberation Serif"},
                           {"MS Sans Serif", 1, "Liberation Sans"}};
    for (const TCase& c : cases) {
        TFontDesc f;
        f.Name = c.Name;
        f.Charset = c.Charset;
        EXPECT_EQ(DEFontFamilyFor(f), QString(c.Family)) << c.Name;
    }
    TFontDesc term;
    term.Name = "Term";
    term.Charset = 255;
    const QString family = DEFontFamilyFor(term);
    EXPECT_TRUE(family == "QL80" || family == "Liberation Mono") << family.toStdString();
    TFontDesc bold;
    bold.Name = "Courier New";
    bold.Height = -16;
    bold.Bold = true;
    const QFont q = DEQFont(bold);
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    EXPECT_EQ(QFontInfo(q).family(), "Liberation Mono");
}

TEST_F(DEAppearanceTest, ASwitchWithoutTheSizeFileKeepsTheUsersColours)
{
    WriteConfig("[Keys]\nColor1_BG=12345\n");
    GetAttributeColors();
    ASSERT_EQ(DEAppearance.AttribColors[0], 12345u);
    EXPECT_FALSE(GetAttributeColorsSmallScreen());
    EXPECT_EQ(DEAppearance.AttribColors[0], 12345u);
    EXPECT_FALSE(GetAttributeColorsLargeScreen());
    EXPECT_EQ(DEAppearance.AttribColors[0], 12345u);
    // With the file its set is loaded, its missing keys giving the class defaults.
    WriteAppFile("runfiles/SmallScreenFonts.ini", "[Keys]\nColor2_BG=99\n");
    EXPECT_TRUE(GetAttributeColorsSmallScreen());
    EXPECT_EQ(DEAppearance.AttribColors[1], 99u);
    EXPECT_EQ(DEAppearance.AttribColors[0], clSilver);
}

TEST_F(DEAppearanceTest, ScreenSizeSetRoundTrips)
{
    // The sets live in the installation's runfiles folder, which the installation brings.
    std::filesystem::create_directories(AppPath("runfiles"));
    GetAttributeColors();
    DEAppearance.AttribColors[5] = 0x123456;
    DEAppearance.AttribFonts[5].Name = "Arial";
    SaveAttributeColorsLargeScreen();
    DEAppearance.AttribColors[5] = 0;
    DEAppearance.AttribFonts[5].Name = "x";
    ASSERT_TRUE(GetAttributeColorsLargeScreen());
    EXPECT_EQ(DEAppearance.AttribColors[5], 0x123456u);
    EXPECT_EQ(DEAppearance.AttribFonts[5].Name, "Arial");
}

}  // namespace
