// The data-entry form's appearance commands on a real form: what each changes in the fonts, colours and
// switches, what it writes to the configuration files and how it brings the form up to date. The font
// and colour dialogs are the platform's, answered as a user would.
#include "dataentry/build/de_appearance_commands.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "hostcmd/host_messages.h"
#include "platform/app/application.h"
#include "platform/app/choose_dialogs.h"
#include "platform/ini/ini_file.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/dialog_recorder.h"
#include "support/screen_fixture.h"
#include "screen/lookup_form_fixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lookup_test;

// Shows a real form over an empty screen and takes the place of the user. Dialog answers are
// queued beforehand and handed out by Answer, message boxes are kept in boxes, and the names of
// routines reported through the not-yet-built observer are collected in reached.
class DEAppearanceCommandsTest : public LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        // The program-wide records are reset before the form is shown, so that it starts from the
        // same state in each test.
        ResetDEPaintForTests();
        ResetDESelectionForTests();
        ResetDEAppearanceCommandsForTests();
        SetScreenText({});
        ShowForm();
        PanelCellLayout();
        selvane::SetNotYetBuiltObserver([this](const char* r) { reached.emplace_back(r); });
        pf::SetFontResponder([this](QFont& font, QColor& colour) { return Answer(&font, colour); });
        pf::SetColorResponder([this](QColor& colour) { return Answer(nullptr, colour); });
    }
    void TearDown() override
    {
        // The observer and both responders hold this fixture's address, so they are removed before
        // the fixture goes away.
        selvane::SetNotYetBuiltObserver({});
        pf::SetFontResponder({});
        pf::SetColorResponder({});
        ResetDEAppearanceCommandsForTests();
        ResetDESelectionForTests();
        ResetDEPaintForTests();
        LookupFormFixture::TearDown();
    }
    static std::string Ini(const char* section, const char* key)
    {
        return ConfigIni().ReadString(section, key, "<none>");
    }
    // The next font or colour dialog: chooses this font (keeping the colour) or colour, is cancelled, or
    // cannot be shown.
    void ChooseFont(const QFont& font) { answers.push_back({pf::TChooseResult::Ok, font, {}}); }
    void ChooseColour(const QColor& colour) { answers.push_back({pf::TChooseResult::Ok, {}, colour}); }
    void Cancel() { answers.push_back({pf::TChooseResult::Cancel, {}, {}}); }
    void Fail() { answers.push_back({pf::TChooseResult::Failed, {}, {}}); }
    // Serves both dialogs: font is null when the colour dialog asks. A font answer leaves the
    // colour as it was. With no answer queued the dialog counts as cancelled, so an unexpected one
    // changes nothing but the count in dialogs.
    pf::TChooseResult Answer(QFont* font, QColor& colour)
    {
        ++dialogs;
        if (answers.empty()) return pf::TChooseResult::Cancel;
        const TAnswer a = answers.front();
        answers.pop_front();
        if (a.Result == pf::TChooseResult::Ok) {
            if (font) *font = a.Font;
            else colour = a.Colour;
        }
        return a.Result;
    }
    // Looks in the appearance menu first and in the field pop-up second. The result is null when
    // neither holds an item of that name.
    QAction* Item(const char* name) const
    {
        if (QAction* a = form->AppearanceMenu()->findChild<QAction*>(name)) return a;
        return form->DEFieldPopup->findChild<QAction*>(name);
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // The dialog works in points: at 96 pixels per inch 3 points are 4 pixels.
    static QFont Serif(int points, bool bold = false)
    {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPointSize(points);
        f.setBold(bold);
        return f;
    }

    // One queued answer. Font and Colour are used only when Result is Ok, and then only the one
    // the asking dialog wants.
    struct TAnswer
    {
        pf::TChooseResult Result;
        QFont Font;
        QColor Colour;
    };
    std::deque<TAnswer> answers;
    int dialogs = 0;
    DialogRecorder boxes;
    std::vector<std::string> reached;
};

TEST_F(DEAppearanceCommandsTest, TheScreenFontShowsItsCellSizeStoresEightKeysAndRebuildsTheFields)
{
    // 15 points are 20 pixels at 96 per inch, and a font description keeps a pixel height as a
    // negative number, hence -20 below.
    ChooseFont(Serif(15, true));
    form->SetToolButtonVisible(form->DEfontBtn, true);
    form->DEfontBtn->click();
    const TFontDesc& f = DEAppearance.DEScreenFont;
    EXPECT_EQ(f.Name, "Liberation Serif");
    EXPECT_EQ(f.Height, -20);
    EXPECT_TRUE(f.Bold);
    ASSERT_EQ(boxes.Count(), 2);
    // The expected width is measured in the chosen font rather than written as a number, so it
    // holds whatever that font's metrics are on the machine.
    const int w = TextWidthInFont(form.get(), QStringLiteral("W"), DEQFont(f));
    EXPECT_EQ(boxes.Requests()[0].text.toStdString(), "CharWidth = " + std::to_string(w));
    EXPECT_EQ(boxes.Requests()[1].text.toStdString(), "CharHeight = " + std::to_string(form->TextHeightInFont("W", f)));
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontName"), "Liberation Serif");
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontSize"), std::to_string(f.Size()));
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontHeight"), "-20");
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontColor"), std::to_string(f.Color));
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontBold"), "True");
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontItalic"), "False");
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontUnderline"), "False");
    EXPECT_EQ(Ini("Fonts", "DataEntryScreenFontStrikeout"), "False");
    // The form and its painting panels took the font.
    EXPECT_EQ(form->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(DEForm.DEPanels[1]->font().pixelSize(), 20);
    // The short refresh: the pass finds the screen unchanged, and the next one rebuilds every control.
    EXPECT_EQ(DEFormState.BevelCountPrev, -1);

    // Cancel stores nothing and shows nothing, but the field controls are rebuilt all the same.
    WriteConfig("");
    // The whole file is compared, so a write to any key by the cancelled command would show.
    const std::string before = ReadWholeFile(AppPath("Default.ini"));
    // Set to 0 so that the -1 expected below must come from the cancelled command and not from the
    // first half.
    DEFormState.BevelCountPrev = 0;
    Cancel();
    DEUpdateDEfont();
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(ReadWholeFile(AppPath("Default.ini")), before);
    EXPECT_EQ(DEAppearance.DEScreenFont.Name, "Liberation Serif");
    EXPECT_EQ(DEFormState.BevelCountPrev, -1);
}

// These fonts are each kept in a single key as one text, unlike the screen font with its eight.
// The two condensed commands also show the two size messages, while the field font shows none.
TEST_F(DEAppearanceCommandsTest, TheCondensedAndFieldFontsAreStoredAsFontTexts)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Command;
        const char* Key;
        std::function<TFontDesc()> Font;
        int Messages;
    };
    const TCase cases[] = {
        {"condensed screen", DEUpdateDE132font, "DataEntry132ScreenFont",
         [] { return DEAppearance.CondensedScreenFont; }, 2},
        {"condensed field", DEUpdateDEEditFont132, "DataEntry132EditFont",
         [] { return DEAppearance.CondensedEditFieldFont; }, 2},
        {"field", DEFont1Click, "EditField", [] { return DEAppearance.EditFieldFont; }, 0},
    };
    int points = 6, pixels = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int shown = boxes.Count();
        // The sizes run 9, 12 and 15 points. As multiples of 3 they convert without a remainder,
        // to 12, 16 and 20 pixels, and each case gets a height of its own.
        points += 3;
        pixels = points * 4 / 3;
        ChooseFont(Serif(points));
        c.Command();
        EXPECT_EQ(c.Font().Name, "Liberation Serif");
        EXPECT_EQ(c.Font().Height, -pixels);
        EXPECT_EQ(Ini("Fonts", c.Key), FontToStr(c.Font()));
        EXPECT_EQ(boxes.Count() - shown, c.Messages);
    }
    // The field font reaches the field controls and the character width.
    EXPECT_EQ(form->PoolEdit(1)->font().pixelSize(), pixels);
    EXPECT_EQ(DEAppearance.EditFieldCharWidth,
              TextWidthInFont(form.get(), QStringLiteral("W"), DEQFont(DEAppearance.EditFieldFont)));
    // While 132 columns are shown the condensed field font is the field font.
    FinderSettings.CondensedMode = true;
    // 18 points are 24 pixels, a size not used above, so both checks below show that this command
    // reached the ordinary field font.
    ChooseFont(Serif(18));
    DEUpdateDEEditFont132();
    EXPECT_EQ(DEAppearance.EditFieldFont.Height, -24);
    EXPECT_EQ(form->PoolEdit(1)->font().pixelSize(), 24);
}

// A TColor holds its bytes as blue, green, red, so red 0x12, green 0x34 and blue 0x56 give
// 0x563412. The file holds the same number in decimal.
TEST_F(DEAppearanceCommandsTest, TheColourCommandsStoreTheirColourAndCancelStoresNothing)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Command;
        const char* Key;
        std::function<TColor()> Value;
    };
    QLineEdit* edit = form->PoolEdit(3);
    const TCase cases[] = {
        {"hilite", DEHiliteColor1Click, "EditFieldHilite", [] { return DEAppearance.EditFieldHilite; }},
        {"normal", [edit] { DENormalColor1Click(edit); }, "EditFieldNormal",
         [] { return DEAppearance.EditFieldNormal; }},
        {"lookup panel", DEBackgroundColor1Click, "LookupPanel", [] { return DEAppearance.LookupPanelColor; }},
        {"cursor button", DEBackgroundColor2Click, "CursorBtnColor", [] { return DEAppearance.CursorBtnColor; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TColor before = c.Value();
        Cancel();
        c.Command();
        EXPECT_EQ(c.Value(), before);
        EXPECT_EQ(Ini("Colors", c.Key), "<none>");
        ChooseColour(QColor(0x12, 0x34, 0x56));
        c.Command();
        EXPECT_EQ(c.Value(), 0x563412u);
        EXPECT_EQ(Ini("Colors", c.Key), std::to_string(0x563412));
    }
    // The control the field pop-up was opened on shows the new normal colour; the others too, once
    // restyled.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    // Edit 4 was never handed to a command, so its colour shows that the other pool controls are
    // restyled too.
    EXPECT_EQ(form->PoolEdit(4)->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FinderSettings.EditFieldNormal, 0x563412u);

    // A dialog that cannot be shown says so and changes nothing.
    WriteConfig("");
    Fail();
    DEHiliteColor1Click();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Color selection dialog failed to load."));
    Fail();
    DEFont1Click();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Font selection dialog failed to load"));
    // The file was emptied just before, so any key stored by either failed dialog would show here.
    EXPECT_EQ(ReadWholeFile(AppPath("Default.ini")), "");
    EXPECT_EQ(DEAppearance.EditFieldHilite, 0x563412u);
}

// The command is reached as a user reaches it, through the field's context menu, so the pop-up
// itself has to pass on which control it belongs to.
TEST_F(DEAppearanceCommandsTest, TheFieldPopupsNormalColourColoursTheControlItWasOpenedOn)
{
    QLineEdit* edit = form->PoolEdit(7);
    edit->show();
    ChooseColour(QColor(0x20, 0x40, 0x60));
    emit edit->customContextMenuRequested(QPoint(1, 1));
    QTest::qWait(0);
    // The menu is closed before its item is triggered, so the control has to be remembered beyond
    // the menu's closing.
    form->DEFieldPopup->hide();
    form->DEFieldPopup->findChild<QAction*>("NormalColor1")->trigger();
    EXPECT_EQ(DEAppearance.EditFieldNormal, 0x604020u);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0x20, 0x40, 0x60));
}

TEST_F(DEAppearanceCommandsTest, ThreeDBordersClickedOnceAfterAStartWithThemOn)
{
    // The setting is written before the form is made anew, as it is read during creation.
    WriteConfig("[Borders]\nEdit3dBorders=1\n");
    form.reset();
    ResetDEFormForTests();
    ShowForm();
    ASSERT_TRUE(DEAppearance.Edit3dBorders);
    QAction* item = Item("N3dBorders1");
    ASSERT_TRUE(item->isChecked()) << "checked at design";
    // The first click has to turn the borders off. A command that only brought its switch into
    // line with the mark would need two clicks.
    item->trigger();
    EXPECT_FALSE(DEAppearance.Edit3dBorders);
    EXPECT_FALSE(item->isChecked());
    // This switch is stored as 1 or 0, not as True or False like the ones in the Application
    // section.
    EXPECT_EQ(Ini("Borders", "Edit3dBorders"), "0");
    EXPECT_FALSE(form->PoolEdit(1)->property("Ctl3D").toBool());
    item->trigger();
    EXPECT_TRUE(DEAppearance.Edit3dBorders);
    EXPECT_EQ(Ini("Borders", "Edit3dBorders"), "1");
}

TEST_F(DEAppearanceCommandsTest, TheSwitchItemsInvertTheirCheckMarkAndStoreIt)
{
    QAction* marquen = Item("UseMarquenColors1");
    // setChecked moves the mark without running the command, since QAction emits triggered only
    // for trigger or a user's choice. It gives the item a known start, from which the next click
    // must lead to off.
    marquen->setChecked(true);
    marquen->trigger();
    EXPECT_FALSE(MainWindowSettings.UseMarquenColorsInBrowse);
    EXPECT_EQ(Ini("Application", "UseMarquenColorsInBrowse"), "False");
    marquen->trigger();
    EXPECT_TRUE(MainWindowSettings.UseMarquenColorsInBrowse);
    EXPECT_EQ(Ini("Application", "UseMarquenColorsInBrowse"), "True");

    // Show the cursor: stored, live, and the caret follows the host cursor again on the timer.
    Screen.CursorRow = 4;
    Screen.CursorCol = 9;
    Item("Show1")->setChecked(false);
    Item("Show1")->trigger();
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    EXPECT_TRUE(SessionSettings.ShowCursorSetting);
    EXPECT_EQ(Ini("Application", "ShowCursor"), "True");
    EXPECT_EQ(DEPaint.CaretRow, 4);
    EXPECT_EQ(DEPaint.CaretCol, 9);
    EXPECT_TRUE(DECaretTimer().Enabled());
    EXPECT_TRUE(Logged("ShowTheCaretDefault:=True"));
    Item("Show1")->trigger();
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    EXPECT_EQ(Ini("Application", "ShowCursor"), "False");
}

// These two commands change fonts of the main window's labels, not of the data-entry form, and
// store them as separate keys under the HiliteLabelFont and NormalLabelFont names.
TEST_F(DEAppearanceCommandsTest, TheLookupLabelFontsGoToTheMainWindowsLabels)
{
    ASSERT_NE(main->NavFont, nullptr);
    ChooseFont(Serif(12, true));
    DESelectedLabels1Click();
    EXPECT_EQ(main->HiliteFont->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Ini("Fonts", "HiliteLabelFontName"), "Liberation Serif");
    // 12 points are 16 pixels, stored as -16.
    EXPECT_EQ(Ini("Fonts", "HiliteLabelFontHeight"), "-16");
    EXPECT_EQ(Ini("Fonts", "HiliteLabelFontBold"), "True");
    EXPECT_EQ(Ini("Fonts", "HiliteLabelFontStrikeout"), "False");
    // The size is read back through QFontInfo, which gives the points of the font really in use
    // even when the label's font was set in pixels.
    EXPECT_EQ(Ini("Fonts", "HiliteLabelFontSize"), std::to_string(QFontInfo(main->HiliteFont->font()).pointSize()));

    QFont nav(QStringLiteral("Liberation Sans"));
    nav.setPointSize(10);
    ChooseFont(nav);
    DEUnselectedLabels1Click();
    EXPECT_EQ(main->NavFont->font().family(), QStringLiteral("Liberation Sans"));
    // The two scroll controls have no font command of their own and must follow the unselected
    // labels' font.
    EXPECT_EQ(main->ForceScrollLeft->font(), main->NavFont->font());
    EXPECT_EQ(main->ForceScrollRight->font(), main->NavFont->font());
    EXPECT_EQ(QFontInfo(main->HdrFont->font()).pointSize(), 12);
    EXPECT_EQ(Ini("Fonts", "NormalLabelFontName"), "Liberation Sans");
    EXPECT_EQ(Ini("Fonts", "NormalLabelFontSize"), "10");
}

// Covers the round trip: the text the command writes must give an equal font when a new form reads
// it.
TEST_F(DEAppearanceCommandsTest, TheCursorButtonsFontIsStoredAndUsed)
{
    ChooseFont(Serif(15));
    DECursorBtnFontClick();
    EXPECT_EQ(Ini("Fonts", "CursorBtn"), FontToStr(DEAppearance.CursorBtnFont));
    // The next start reads it back for the button.
    const TFontDesc chosen = DEAppearance.CursorBtnFont;
    // The form and its records are thrown away, so the font found afterwards can only come from
    // the configuration file.
    form.reset();
    ResetDEFormForTests();
    ShowForm();
    EXPECT_EQ(FontToStr(DEAppearance.CursorBtnFont), FontToStr(chosen));
}

// Hidden cells can come from the host or from the finder's hiding of field numbers. Showing the
// numbers again may clear only the finder's marks, since a host-hidden cell may hold a password
// echo.
TEST_F(DEAppearanceCommandsTest, ShowingFieldNumbersAgainClearsOnlyTheProgramsOwnMarks)
{
    Families.WyndSwitch = true;
    Families.HideFieldNumbers = true;
    // The same value as the attribute painted under the xxxx runs below, so that the finder takes
    // those cells as input fields.
    TrigSettings.inputFieldColor = 0x70;
    SetScreenRow(5, "1) Name xxxx");
    SetScreenRow(6, "Password: 2) xxxx");
    // The attribute strings line up with the texts: row 5 has its field in columns 9 to 12, row 6
    // in columns 14 to 17. The numbers "1)" and "2)" stand in columns 1 to 2 and 11 to 12.
    PaintAttribs(5, {"        aaaa", "             aaaa"}, {{'a', 0x70}});
    // The host hid a word of its own (a password echo) and one cell of a field number.
    SetXAttribs(6, 1, 9, XAttrHidden);
    // Column 11 is the digit of "2)". It is hidden by the host before the finder runs, so it must
    // stay hidden although it belongs to a field number.
    SetXAttribs(6, 11, 1, XAttrHidden);
    FindInputFields();
    ASSERT_EQ(InputFields.BevelCount, 2);
    // In row 6 the finder's marks take in the blank at column 10 as well as the number in columns
    // 11 and 12.
    for (const auto& [row, col] : {std::pair{5, 1}, {5, 2}, {6, 10}, {6, 11}, {6, 12}})
        ASSERT_TRUE(Screen.CurrScreenXAttribs(row, col) & XAttrHidden) << row << "," << col;

    // The menu's opening handler sets which items are visible and checked, so it runs before the
    // item is examined.
    DEAppearancePopupMenuPopup();
    QAction* item = Item("ShowFieldNumbers1");
    EXPECT_TRUE(item->isVisible()) << "the Wynd family's item";
    EXPECT_FALSE(item->isChecked());
    // Both flags are cleared so that finding them set afterwards proves the command's full
    // refresh.
    Pending.DataEntryScreenReady_Pending = false;
    CurrScreenRefresh.NewCursorPos_pending = false;
    item->trigger();
    EXPECT_FALSE(Families.HideFieldNumbers);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Ini("Application", "HideFieldNumbers"), "False");
    EXPECT_TRUE(Logged("HideFieldNumbers:=F"));
    // Column 11 is left out of this list; it was the host's and is checked separately.
    for (const auto& [row, col] : {std::pair{5, 1}, {5, 2}, {6, 10}, {6, 12}})
        EXPECT_FALSE(Screen.CurrScreenXAttribs(row, col) & XAttrHidden) << row << "," << col;
    for (int c = 1; c <= 9; ++c)
        EXPECT_TRUE(Screen.CurrScreenXAttribs(6, c) & XAttrHidden) << "the host's own hidden text, column " << c;
    EXPECT_TRUE(Screen.CurrScreenXAttribs(6, 11) & XAttrHidden);
    // The full refresh: the idle step hands the screen and the cursor over again.
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
    EXPECT_TRUE(Logged("Hide-BevelCountPrev=-1"));

    // Hiding them again refreshes the screen from the terminal, where the finder marks them once more.
    item->trigger();
    EXPECT_TRUE(Families.HideFieldNumbers);
    EXPECT_EQ(Ini("Application", "HideFieldNumbers"), "True");
    EXPECT_TRUE(Logged("HideFieldNumbers:=T"));
    EXPECT_TRUE(Logged("UpdateCurrScreen"));
}

// Two switches with different rules: the background image can be turned on and off freely, while
// transparency is stored only when there is a picture to show through.
TEST_F(DEAppearanceCommandsTest, TheBackgroundCommandsStoreTheirSwitchAndRefreshTheForm)
{
    Pending.DataEntryScreenReady_Pending = false;
    Item("BackgroundImage1")->trigger();
    EXPECT_EQ(Ini("Images", "UseBackGroundImage"), "True");
    EXPECT_TRUE(FinderSettings.UseBackGroundImage);
    EXPECT_TRUE(Item("BackgroundImage1")->isChecked());
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending) << "the full refresh";
    Item("BackgroundImage1")->trigger();
    EXPECT_EQ(Ini("Images", "UseBackGroundImage"), "False");
    EXPECT_FALSE(FinderSettings.UseBackGroundImage);
    EXPECT_FALSE(Item("BackgroundImage1")->isChecked());

    // Transparent without a picture: the message, the check mark, opaque cells.
    Item("TransparentBackground1")->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("There is a problem with the background image.\r"
                                                "Check the .css files in the runfiles folder."));
    EXPECT_TRUE(Item("TransparentBackground1")->isChecked());
    EXPECT_TRUE(DEAppearance.InvisibleBackGroundImage);
    // Without a picture the variable and the mark both change, but the file does not, so the
    // choice is not kept for the next start.
    EXPECT_EQ(Ini("Images", "InvisibleBackGroundImage"), "<none>");

    // With a picture it turns the stored switch over, and hides the caret's button when on.
    DEAppearance.BackgroundTileWidth = DEAppearance.BackgroundTileHeight = 8;
    DEPaint.CursorBtn = new TGradBtn(DEForm.DEPanels[1]);
    DEPaint.CursorBtn->show();
    // The variable is still true from the attempt without a picture. The mark is cleared first,
    // and the true expected after the click shows that the command does not simply invert the
    // variable.
    Item("TransparentBackground1")->setChecked(false);
    Item("TransparentBackground1")->trigger();
    EXPECT_TRUE(DEAppearance.InvisibleBackGroundImage);
    EXPECT_EQ(Ini("Images", "InvisibleBackGroundImage"), "True");
    EXPECT_TRUE(Item("TransparentBackground1")->isChecked());
    EXPECT_TRUE(DEPaint.CursorBtn->isHidden());
    Item("TransparentBackground1")->trigger();
    EXPECT_FALSE(DEAppearance.InvisibleBackGroundImage);
    EXPECT_EQ(Ini("Images", "InvisibleBackGroundImage"), "False");
}

// Accepting the colours writes the configuration file in every case. A resizable form also writes
// the font file for its width: the small-screen one at 800, the large-screen one at 1024.
TEST_F(DEAppearanceCommandsTest, AnAcceptedAttributeEditAlsoWritesTheScreenSizeFile)
{
    struct TCase
    {
        const char* Name;
        bool Resizeable;
        int Width;
        const char* Written;
    };
    const TCase cases[] = {
        {"800 wide", true, 800, "runfiles/SmallScreenFonts.ini"},
        {"wider", true, 1024, "runfiles/LargeScreenFonts.ini"},
        {"not resizable", false, 800, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both files are emptied in each pass, so one that is not empty afterwards was written in
        // that pass.
        WriteAppFile("runfiles/SmallScreenFonts.ini", "");
        WriteAppFile("runfiles/LargeScreenFonts.ini", "");
        AppSwitches.DEResizeable = c.Resizeable;
        form->resize(c.Width, 600);
        // The table counts from 0 and the keys from 1, so entry 3 is stored as Color4_BG.
        DEAppearance.AttribColors[3] = 0x0A0B0C;
        DEColourEditAccepted();
        EXPECT_EQ(Ini("Keys", "Color4_BG"), std::to_string(0x0A0B0C));
        for (const char* file : {"runfiles/SmallScreenFonts.ini", "runfiles/LargeScreenFonts.ini"}) {
            const bool written = !ReadWholeFile(AppPath(file)).empty();
            // Written is null in the last case. Testing it first keeps a std::string from being
            // made of a null pointer, and then neither file may have been written.
            EXPECT_EQ(written, c.Written && std::string(c.Written) == file) << file;
        }
    }
    // The editors themselves are the settings windows'; the command asks for the current mode's.
    DEFontsbasedonColors1Click();
    EXPECT_FALSE(DEAppearance.DEColorByAttributes);
    // The editor is only reported to the observer by name, so no modal window waits for an answer
    // here.
    EXPECT_TRUE(Reached("TSetColorsFromColorsForm.ShowModal"));
    EXPECT_EQ(Ini("Keys", "DEColorType"), "<none>") << "the mode is for this run only";
    DEFontsbasedonAttributes1Click();
    EXPECT_TRUE(DEAppearance.DEColorByAttributes);
    EXPECT_TRUE(Reached("TSetColorsFromAttributesForm.ShowModal"));
}

TEST_F(DEAppearanceCommandsTest, TheMenuShowsWhatTheFamilyAndTheSettingsAllow)
{
    QMenu* menu = form->AppearanceMenu();
    // Gives false for a missing item as well as for a hidden one.
    auto visible = [this](const char* name) { return Item(name) && Item(name)->isVisible(); };
    Families.HalbekSwitch = true;
    pf::Application().SetClipboardText(QString());
    DEAppearancePopupMenuPopup();
    std::vector<std::string> shown;
    for (QAction* a : menu->actions())
        if (a->isVisible()) shown.push_back(a->objectName().toStdString());
    // The names are gathered in menu order, so this checks the order as well as the choice: Halbek
    // has these four items and no others.
    EXPECT_EQ(shown, (std::vector<std::string>{"Copy2", "Paste2", "PrintScreen2", "PrintWindow1"}));
    EXPECT_FALSE(Item("Copy2")->isEnabled());
    EXPECT_FALSE(Item("Paste2")->isEnabled());
    // Copy depends on a selection and Paste on clipboard text. Both are supplied together and the
    // menu is opened again, because the items are brought up to date only on opening.
    DESelection.somethingIsSelected = 1;
    pf::Application().SetClipboardText(QStringLiteral("x"));
    DEAppearancePopupMenuPopup();
    EXPECT_TRUE(Item("Copy2")->isEnabled());
    EXPECT_TRUE(Item("Paste2")->isEnabled());

    Families.HalbekSwitch = false;
    // Condensed mode brings its screen font item into the menu and checks the 132-column item,
    // while the item for the condensed field font stays hidden.
    FinderSettings.CondensedMode = true;
    FinderSettings.UseBackGroundImage = true;
    SessionSettings.ShowCursorSetting = true;
    DEAppearancePopupMenuPopup();
    EXPECT_FALSE(visible("ShowFieldNumbers1"));
    EXPECT_TRUE(visible("UseMarquenColors1"));
    EXPECT_TRUE(Item("BackgroundImage1")->isChecked());
    EXPECT_TRUE(Item("Show1")->isChecked());
    EXPECT_TRUE(Item("N123ColumnMode1")->isChecked());
    EXPECT_TRUE(visible("CondensedModeFont1"));
    EXPECT_FALSE(visible("CondensedModeEditFieldFont1"));
    EXPECT_TRUE(visible("Cursor1"));
    AppSwitches.DEResizeable = false;
    DEAppearancePopupMenuPopup();
    EXPECT_FALSE(visible("ScreenSize1"));
    AppSwitches.DEResizeable = true;
    DEAppearancePopupMenuPopup();
    EXPECT_TRUE(visible("ScreenSize1"));
}

// Each Alt click moves one step on through rows 22, 23 and 24 and the last user message, then
// starts over at row 22.
TEST_F(DEAppearanceCommandsTest, AltClicksOnTheStatusBarWalkRows22To24AndTheUserMessage)
{
    SetScreenRow(22, "Row twenty-two");
    SetScreenRow(23, "Row twenty-three");
    SetScreenRow(24, "Row twenty-four");
    HostMessages.mqLastUserMessage = "Posted";
    form->DEStatusBar->show();
    // A plain click must neither show a hint nor use up a step: the first Alt click below still
    // gives row 22.
    QTest::mouseClick(form->DEStatusBar, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form->DEStatusBar->toolTip().isEmpty()) << "no hint without Alt";
    std::vector<std::string> hints;
    // Five clicks for four steps, so the last one shows the return to the beginning.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(form->DEStatusBar, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        hints.push_back(form->DEStatusBar->toolTip().toStdString());
    }
    // The hint puts the row's full 80 columns straight after its number, with no blank between.
    // "Row twenty-two" has 14 characters, so 66 blanks follow it.
    auto row = [](int n, const std::string& text) { return "Row " + std::to_string(n) + text + std::string(80 - text.size(), ' '); };
    EXPECT_EQ(hints, (std::vector<std::string>{row(22, "Row twenty-two"), row(23, "Row twenty-three"),
                                               row(24, "Row twenty-four"), "UserMsg-Text=Posted",
                                               row(22, "Row twenty-two")}));
}

}  // namespace
