/*
 * Checks how the data-entry form gets its colours, fonts, button styling and background picture
 * from configuration files, and how those settings reach the widgets. A typical test writes a
 * small ini or style sheet into the application folder, calls a loader, and then reads the shared
 * DEAppearance, DEForm or DEPaint state or the form's own controls. Because that state is global
 * and outlives a single test, the fixture resets the form state around its tests, and the order of
 * write, load and check matters. The pure colour conversions at the start need neither the fixture
 * nor files.
 */
#include "dataentry/build/de_appearance.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_buttons.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/controls/panel_no_erase.h"
#include "services/font_text.h"
#include "services/forms_windows.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "support/shell_fixture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <filesystem>
#include <memory>

namespace {

// Resets the shared form state on both sides of a test: after the base fixture is set up, and
// again before the base is torn down, so values left in the globals by one test do not decide the
// next.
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

// A colour holds blue in the high byte and red in the low one, so 0x95FFFF is red FF, green FF,
// blue 95. With the top bit set, the low part is instead an index into the system colours;
// 0x800000FF has no known index and comes out black.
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

// Four attribute bits are reordered into a class from 0 to 15: bit 16 adds 1, bit 2 adds 2, bit 4
// adds 4 and bit 1 adds 8. For example 21 is 16 + 4 + 1, which gives 1 + 4 + 8 = 13.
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
    // The flag picks which argument counts. When it is off, the class is the first byte without
    // its top bit, so 0xB5 becomes 0x35; when it is on, the first byte is ignored and attribute 2
    // gives class 2.
    DEAppearance.DEColorByAttributes = false;
    EXPECT_EQ(ColourClassOf(0xB5, 2), 0x35);
    DEAppearance.DEColorByAttributes = true;
    EXPECT_EQ(ColourClassOf(0xB5, 2), 2);
}

TEST_F(DEAppearanceTest, AttributeModeDefaultsAndStoredValues)
{
    // The keys count from 1 and the arrays from 0, so Color7 lands in element 6. One value is a
    // plain BGR number and the other a negative system colour, which covers both stored forms.
    WriteConfig("[Keys]\nColor7_BG=255\nColor7_FG=-2147483628\n");
    GetAttributeColors();
    // The default tables repeat after eight entries: the bit worth 8 in the class does not change
    // the default colours.
    const TColor bg[16] = {clSilver, clSilver, clSilver, clSilver, clSilver, clSilver, clNavy, clWhite,
                           clSilver, clSilver, clSilver, clSilver, clSilver, clSilver, clNavy, clWhite};
    const TColor fg[16] = {clNavy, clNavy, clBlue, clBlack, clBlue, clNavy, clWhite, clBlue,
                           clNavy, clNavy, clBlue, clBlack, clBlue, clNavy, clWhite, clBlue};
    for (int k = 0; k < 16; ++k) {
        // Element 6 is the one the ini overrides, so it is left out here and checked on its own
        // below.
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
    // The load has a side effect: it reads the separate DEFont3 keys, then stores the result as
    // one text under DE3Font, which later loads prefer.
    GetAttribFont(3, f);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Height, -20);
    EXPECT_TRUE(f.Italic);
    EXPECT_FALSE(f.Bold);  // "true" is not "True"
    const std::string single = ConfigIni().ReadString("Fonts", "DE3Font", "");
    EXPECT_FALSE(single.empty());
    // Once the single key exists the separate ones are not read again.
    ConfigIni().WriteString("Fonts", "DEFont3", "Times New Roman");
    // The separate key now says Times New Roman, so Arial can only come from the single key.
    GetAttribFont(3, f);
    EXPECT_EQ(f.Name, "Arial");
}

// Colour mode keeps each class's font under its own key of the second configuration file; the colour
// editors read and write one class at a time.
TEST_F(DEAppearanceTest, ColourModeFontsAreReadAndWrittenOneClassAtATime)
{
    TFontDesc arial;
    arial.Name = "Arial";
    arial.Height = -20;
    arial.Bold = true;
    // Class 15 gets a valid font text and class 16 a malformed one; class 17 is left without a
    // key.
    WriteAppFile("2Default.ini", "[ColorBasedFonts]\nDEColorBased15Font=" + FontToStr(arial) + "\n"
                                 "DEColorBased16Font=not a font\n");
    TFontDesc f;
    GetColorBasedFont(15, f);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Height, -20);
    EXPECT_TRUE(f.Bold);
    // A missing or malformed text, or a class outside 0..127, leaves the font as it is.
    for (const int c : {16, 17, 128, -1}) {
        // Each turn starts from a copy already holding Arial, so a loader that cleared or
        // defaulted the font on failure would show up.
        TFontDesc kept = f;
        GetColorBasedFont(c, kept);
        EXPECT_EQ(kept.Name, "Arial") << c;
    }
    // The colour mode's load reads every class through it.
    WriteConfig("[Keys]\nDEColorType=Colors\n");
    GetColorBasedInfo();
    EXPECT_EQ(DEAppearance.AttribFonts[15].Name, "Arial");

    // Two classes are changed in memory but only 15 is saved, so a save that wrote the whole array
    // would leave a key for class 14.
    DEAppearance.AttribFonts[15].Name = "Times New Roman";
    DEAppearance.AttribFonts[14].Name = "Courier New";
    SaveColorBasedFont(15);
    SaveColorBasedFont(128);
    TFontDesc back;
    StrToFont(SecondConfigIni().ReadString("ColorBasedFonts", "DEColorBased15Font", ""), back);
    EXPECT_EQ(back.Name, "Times New Roman");
    EXPECT_EQ(SecondConfigIni().ReadString("ColorBasedFonts", "DEColorBased14Font", ""), "") << "only class 15";
    EXPECT_EQ(SecondConfigIni().ReadString("ColorBasedFonts", "DEColorBased128Font", ""), "");
    EXPECT_EQ(ConfigIni().ReadString("ColorBasedFonts", "DEColorBased15Font", ""), "") << "not the main file";
}

// The form's settings load styles the button bar's gradient buttons, colours the lookup panel and shows
// the 3-D border setting in the field pop-up's check mark; a reload does the same again.
TEST_F(DEAppearanceTest, TheSettingsLoadReachesTheButtonsTheLookupPanelAndTheBorderMark)
{
    // The numbers are decimal BGR: 255 is red, 16711680 is 0xFF0000 (blue) and 65280 is 0x00FF00
    // (green). Three different values show that no setting ends up in another's place.
    WriteConfig("[Keys]\nDEBtnColor=255\nDEBtnFontColor=16711680\n[Colors]\nLookupPanel=65280\n"
                "[Borders]\nEdit3dBorders=0\n");
    auto form = std::make_unique<TDataEntryForm>();
    form->FormCreate();
    // Finds the menu action by name on each call, so every check reads its current state.
    auto bordersItem = [&] { return form->DEFieldPopup->findChild<QAction*>("N3dBorders1"); };
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        auto* b = form->findChild<TGradBtn*>(QString("GradBtn%1").arg(n));
        ASSERT_NE(b, nullptr) << n;
        // One configured colour fills both ends of the gradient, which leaves the button face
        // flat.
        EXPECT_EQ(b->BeginColor(), 255u) << n;
        EXPECT_EQ(b->EndColor(), 255u) << n;
        EXPECT_EQ(b->FontColor(), 0xFF0000u) << n;
        EXPECT_EQ(b->TextStyle(), tsNormal) << n;
        EXPECT_TRUE(b->font().bold()) << n;
    }
    TLookupPanelControls* lookup = LookupControls();
    ASSERT_NE(lookup, nullptr);
    auto* panel = qobject_cast<TPanelNoErase*>(lookup->LookupPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Color(), 65280u);
    ASSERT_NE(bordersItem(), nullptr);
    EXPECT_FALSE(DEAppearance.Edit3dBorders);
    EXPECT_FALSE(bordersItem()->isChecked());
    EXPECT_FALSE(form->PoolEdit(1)->property("Ctl3D").toBool());

    // The host asks for a reload: the panel made meanwhile and the mark follow the file.
    WriteConfig("[Keys]\nDEBtnColor=128\n[Colors]\nLookupPanel=255\n[Borders]\nEdit3dBorders=1\n");
    // The form is not created again: the reload has to update the existing lookup panel, since the
    // same pointer is checked afterwards.
    form->LoadIniVariables2();
    EXPECT_EQ(panel->Color(), 255u);
    EXPECT_TRUE(bordersItem()->isChecked());
    EXPECT_TRUE(form->PoolEdit(1)->property("Ctl3D").toBool());
    EXPECT_EQ(form->findChild<TGradBtn*>("GradBtn30")->BeginColor(), 128u);
    // Without the key the mark as it stands is the default.
    bordersItem()->setChecked(false);
    WriteConfig("[Keys]\n");
    form->LoadIniVariables2();
    EXPECT_FALSE(DEAppearance.Edit3dBorders);
    EXPECT_FALSE(bordersItem()->isChecked());
    form.reset();
    ResetLookupModelForTests();
}

// Maps Windows font names to the Liberation families, whatever the charset in these cases, with a
// fallback for the terminal font.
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
    // Two answers are accepted because the family depends on whether QL80 is available on the
    // machine running the test.
    EXPECT_TRUE(family == "QL80" || family == "Liberation Mono") << family.toStdString();
    TFontDesc bold;
    bold.Name = "Courier New";
    bold.Height = -16;
    bold.Bold = true;
    const QFont q = DEQFont(bold);
    // A negative height is a character height in pixels, so -16 becomes pixel size 16.
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    // QFontInfo reports the font Qt really resolved, not the one requested, so this check needs
    // the Liberation fonts to be installed.
    EXPECT_EQ(QFontInfo(q).family(), "Liberation Mono");
}

TEST_F(DEAppearanceTest, ASwitchWithoutTheSizeFileKeepsTheUsersColours)
{
    WriteConfig("[Keys]\nColor1_BG=12345\n");
    GetAttributeColors();
    ASSERT_EQ(DEAppearance.AttribColors[0], 12345u);
    // Without the size file the loader returns false and must not write defaults over the colours
    // already loaded, here 12345 from the main configuration.
    EXPECT_FALSE(GetAttributeColorsSmallScreen());
    EXPECT_EQ(DEAppearance.AttribColors[0], 12345u);
    EXPECT_FALSE(GetAttributeColorsLargeScreen());
    EXPECT_EQ(DEAppearance.AttribColors[0], 12345u);
    // With the file its set is loaded, its missing keys giving the class defaults.
    WriteAppFile("runfiles/SmallScreenFonts.ini", "[Keys]\nColor2_BG=99\n");
    EXPECT_TRUE(GetAttributeColorsSmallScreen());
    EXPECT_EQ(DEAppearance.AttribColors[1], 99u);
    // Color1 is absent from the size file, and the result is the class default, not the main
    // configuration's 12345: a set that loads replaces the colours as a whole.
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
    // Overwrites memory between save and load, so the values checked below can only have come from
    // the file.
    DEAppearance.AttribColors[5] = 0;
    DEAppearance.AttribFonts[5].Name = "x";
    ASSERT_TRUE(GetAttributeColorsLargeScreen());
    EXPECT_EQ(DEAppearance.AttribColors[5], 0x123456u);
    EXPECT_EQ(DEAppearance.AttribFonts[5].Name, "Arial");
}

// The cases go through both family rules and the fallback to the configured pair. With Col 10 and
// Len 5, the character that decides for Kelmar is the one in column 15, just after the field.
TEST_F(DEAppearanceTest, FieldColoursFollowTheFamilyMarks)
{
    struct TCase
    {
        bool Kelmar, Norbreck, Multiple;
        int Col, Len;
        unsigned char Behind, FirstXAttrib;
        TColor Hilite, Normal;
    };
    const TColor hi = 0x95FFFF, lo = clSilver;
    const TCase cases[] = {
        // Kelmar: the character behind the field decides, the same colour with and without focus.
        {true, false, false, 10, 5, '*', 0, 0x00AA00, 0x00AA00},
        {true, false, false, 10, 5, '!', 0, 0x0000BB, 0x0000BB},
        {true, false, false, 10, 5, 'x', 0, hi, lo},
        {true, false, false, 75, 6, '*', 0, hi, lo},  // 75 + 6 = 81 reaches past the 80 columns
        // Norbreck: inverse plus underline exactly.
        {false, true, true, 10, 5, ' ', 18, 0x0F0F0F, 0x0E0E0E},
        {false, true, true, 10, 5, ' ', 19, hi, lo},
        {false, true, false, 10, 5, ' ', 18, 0, 0},  // the special colours are 0 unless configured
        {false, false, false, 10, 5, '*', 18, hi, lo},
    };
    for (const TCase& c : cases) {
        // Clears the characters and attributes written by the previous case, which would otherwise
        // still be on the screen and could decide this one.
        ResetCurrentScreenForTests();
        Screen.ScreenCols = 80;
        Families.KelmarSwitch = c.Kelmar;
        Families.NorbreckSwitch = c.Norbreck;
        Families.useMultipleEditFieldColors = c.Multiple;
        FamilySettings.asteriskFieldColor = 0x00AA00;
        FamilySettings.ExclPointFieldColor = 0x0000BB;
        FamilySettings.specialhiliteColor1 = 0x0F0F0F;
        FamilySettings.specialEditColor1 = 0x0E0E0E;
        tBevels& b = InputFields.Bevels[3];
        b.Row = 4;
        b.Col = c.Col;
        b.Len = c.Len;
        // The guard keeps the test itself from writing past the row: for Col 75 and Len 6 the cell
        // would be column 81, so that case stores no character and expects the configured colours.
        if (c.Col + c.Len <= 80) Screen.CurrScreenChars(4, c.Col + c.Len) = c.Behind;
        // The attribute goes on the field's first cell. 18 is 16 + 2 and matches; 19 has bit 1 as
        // well and falls back to the configured colours.
        Screen.CurrScreenXAttribs(4, c.Col) = c.FirstXAttrib;
        SCOPED_TRACE(testing::Message() << c.Kelmar << c.Norbreck << c.Multiple << " col " << c.Col << " "
                                        << c.Behind << " " << int(c.FirstXAttrib));
        EXPECT_EQ(HiliteColorForBevel(3), c.Hilite);
        EXPECT_EQ(NormalColorForBevel(3), c.Normal);
    }
    // Field numbers outside the table give the configured colours.
    EXPECT_EQ(NormalColorForBevel(0), lo);
    EXPECT_EQ(HiliteColorForBevel(201), hi);
}

// Only a plain file name directly inside the backgrounds folder, in a properly closed url(), gives
// a picture; otherwise the result is an empty string.
TEST_F(DEAppearanceTest, StyleSheetNamesTheBackgroundPicture)
{
    struct TCase
    {
        const char* Sheet;
        const char* Picture;  // empty: none
    };
    const TCase cases[] = {
        {"body {\n  background: url(backgrounds/stone.jpg);\n}\n", "stone.jpg"},
        // The first "background:" line decides, even when a later one names a picture.
        {"body { background: #C0C0C0; }\np { background: url(backgrounds/later.jpg) }\n", ""},
        {"body { background: url(backgrounds/open.jpg;\n", ""},
        {"body { color: red; }\n", ""},
        // A name that leaves the backgrounds folder is refused.
        {"body { background: url(backgrounds/../../secret.jpg) }\n", ""},
        {"body { background: url(backgrounds/sub/x.jpg) }\n", ""},
    };
    for (const TCase& c : cases) {
        const std::string sheet = WriteAppFile("runfiles/quillon.css", c.Sheet);
        // The expected path is joined with backslashes, as the function returns it, even though
        // the style sheet uses forward slashes.
        const std::string expected =
            *c.Picture ? pf::AppDir() + "\\runfiles\\backgrounds\\" + c.Picture : std::string();
        EXPECT_EQ(BackgroundPictureOfStyleSheet(sheet), expected) << c.Sheet;
    }
    // A style sheet that cannot be found counts as one that names no picture.
    EXPECT_EQ(BackgroundPictureOfStyleSheet(AppPath("runfiles/missing.css")), "");
}

TEST_F(DEAppearanceTest, BackgroundPictureIsTiledTwoByTwo)
{
    std::filesystem::create_directories(AppPath("runfiles/backgrounds"));
    // Width and height differ, so swapped dimensions would fail the size checks below.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 20, 20, Qt::black);  // a mark in the top-left corner of each tile
    }
    ASSERT_TRUE(picture.save(QString::fromStdString(AppPath("runfiles/backgrounds/stone.jpg")), "JPG"));
    // Set to false beforehand because a successful load must leave the flag at this value, while a
    // failed one forces it to true.
    DEAppearance.InvisibleBackGroundImage = false;
    ASSERT_TRUE(LoadBackgroundImage(pf::AppDir() + "\\runfiles\\backgrounds\\stone.jpg"));
    const QImage& tiled = DEPaint.BackgroundBitmap;
    EXPECT_EQ(tiled.size(), QSize(600, 400));
    EXPECT_EQ(DEAppearance.BackgroundTileWidth, 300);
    EXPECT_EQ(DEAppearance.BackgroundTileHeight, 200);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(300, 0), QPoint(0, 200), QPoint(300, 200)}) {
        // Point (5, 5) lies inside the 20-pixel mark and (100, 100) outside it, for example (305,
        // 205) and (400, 300) in the last tile. The grey limits leave room for JPEG loss, which
        // keeps black and white from being exact.
        EXPECT_LT(qGray(tiled.pixel(corner + QPoint(5, 5))), 60) << corner.x() << "," << corner.y();
        EXPECT_GT(qGray(tiled.pixel(corner + QPoint(100, 100))), 200) << corner.x() << "," << corner.y();
    }
    EXPECT_FALSE(DEAppearance.InvisibleBackGroundImage);  // the kept value is back

    // A missing file or a file that is no picture loads nothing and keeps the cells opaque.
    WriteAppFile("runfiles/backgrounds/notjpeg.jpg", "plain text");
    for (const char* name : {"missing.jpg", "notjpeg.jpg"}) {
        // Set back to false for each name, so the true value checked below must come from this
        // failed load and not from the one before.
        DEAppearance.InvisibleBackGroundImage = false;
        EXPECT_FALSE(LoadBackgroundImage(pf::AppDir() + "\\runfiles\\backgrounds\\" + name)) << name;
        EXPECT_TRUE(DEAppearance.InvisibleBackGroundImage) << name;
    }
    // No name and no active style sheet: nothing either.
    DEAppearance.InvisibleBackGroundImage = false;
    EXPECT_FALSE(LoadBackgroundImage(""));
    EXPECT_TRUE(DEAppearance.InvisibleBackGroundImage);
}

TEST_F(DEAppearanceTest, ScreenFontSetsTheTextWidthAndMargin)
{
    DELayout.DECharWidth = 9;
    DELayout.DERowHeight = 20;
    DELayout.DERowPadding = 20;
    Screen.ScreenCols = 80;
    auto form = std::make_unique<TDataEntryForm>();
    form->FormCreate();
    DEAppearance.DEScreenFont.Name = "Courier New";
    DEAppearance.DEScreenFont.Height = -14;
    form->ApplyUpdatedDEfont();
    const QFont font = DEQFont(DEAppearance.DEScreenFont);
    const int w = TextWidthInFont(form.get(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", font);
    // The width is the average letter width, rounded down by integer division, times the 80
    // columns. If the alphabet measured 208 pixels, that would be 8 * 80 = 640, and the margin
    // (750 - 640) / 2 = 55.
    EXPECT_EQ(DEForm.DETextWidth, (w / 26) * 80);
    EXPECT_EQ(DEForm.DETextMargin, (750 - DEForm.DETextWidth) / 2);
    EXPECT_EQ(form->DEPanel->font(), font);
    EXPECT_EQ(DEForm.DEPanels[3]->font(), font);
    // The edit fields have a font setting of their own, so changing the screen font must not reach
    // them.
    EXPECT_EQ(form->PoolEdit(1)->font(), DEQFont(DEAppearance.EditFieldFont));
    // The first form is destroyed before the shared state is reset, and the second is created only
    // after the configuration is rewritten, so it starts with the inhibit setting in place.
    form.reset();
    ResetDEFormForTests();

    // With the automatic controls inhibited only the form, DEPanel and the width and margin follow.
    WriteConfig("[Application]\ninhibitAutoGUIcomponentsOnDEform=True\n");
    form = std::make_unique<TDataEntryForm>();
    form->FormCreate();
    // Taken before the update, so the comparison below shows that the panel kept its font while
    // DEPanel changed.
    const QFont before = DEForm.DEPanels[1]->font();
    DEAppearance.DEScreenFont.Height = -22;
    form->ApplyUpdatedDEfont();
    EXPECT_EQ(form->DEPanel->font(), DEQFont(DEAppearance.DEScreenFont));
    EXPECT_EQ(DEForm.DEPanels[1]->font(), before);
    form.reset();
}

}  // namespace
