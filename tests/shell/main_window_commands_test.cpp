// The main window's appearance commands write what they chose to the main configuration file exactly;
// "Set to Defaults" runs its steps in order; the views, the configuration table and the menu bar.
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "navigation/browse_form.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "platform/app/choose_dialogs.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/font_text.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_commands.h"
#include "shell/main_window_init.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Calls the main window's menu commands directly with a TGUIform and checks what they leave in
// three places: the configuration file, the form's widgets and the global records. The font and
// colour dialogs are answered by responders that AnswerFont and AnswerColour install, so a
// responder must be set before the command that opens the dialog. An observer collects the names
// of routines that are reported instead of run. A command that needs a fresh menu does not draw it
// but sets flags in the shared session records, and the tests read those flags. Responders and
// observer hold for the whole process, so TearDown removes them.
class MainWindowCommandsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        WriteConfig("[Application]\r\nType=1\r\n");
        // The observer keeps a pointer to this fixture and fills its reached list, so it must be
        // gone before the fixture is destroyed; TearDown sees to that.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        pf::SetFontResponder({});
        pf::SetColorResponder({});
        selvane::SetNotYetBuiltObserver({});
        ShellFixture::TearDown();
    }
    static std::string Read(const char* section, const std::string& key)
    {
        return ConfigIni().ReadString(section, key, "<none>");
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    void AnswerFont(pf::TChooseResult result, const QFont& font = {}, const QColor& colour = {})
    {
        // The responder holds copies of the arguments, so callers may pass temporaries. Unless the
        // result is Ok, it leaves the font and the colour as the command passed them in.
        pf::SetFontResponder([=](QFont& f, QColor& c) {
            if (result == pf::TChooseResult::Ok) {
                f = font;
                c = colour;
            }
            return result;
        });
    }
    void AnswerColour(pf::TChooseResult result, const QColor& colour = {})
    {
        pf::SetColorResponder([=](QColor& c) {
            if (result == pf::TChooseResult::Ok) c = colour;
            return result;
        });
    }
    // The size is given in pixels because the font descriptions store the height in pixels, as a
    // negative number: 24 pixels become a Height of -24.
    static QFont Font(const char* family, int pixels, bool bold, bool italic)
    {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }
    // Checks the eight keys that make up one stored font. Numbers are written in decimal and
    // switches as True or False; the trace adds the prefix to a failure, as several fonts are
    // checked in one test.
    void ExpectFontKeys(const std::string& prefix, const TFontDesc& f)
    {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Read("Fonts", prefix + "Name"), f.Name);
        EXPECT_EQ(Read("Fonts", prefix + "Size"), std::to_string(f.Size()));
        EXPECT_EQ(Read("Fonts", prefix + "Height"), std::to_string(f.Height));
        EXPECT_EQ(Read("Fonts", prefix + "Color"), std::to_string(f.Color));
        EXPECT_EQ(Read("Fonts", prefix + "Bold"), f.Bold ? "True" : "False");
        EXPECT_EQ(Read("Fonts", prefix + "Italic"), f.Italic ? "True" : "False");
        EXPECT_EQ(Read("Fonts", prefix + "Underline"), f.Underline ? "True" : "False");
        EXPECT_EQ(Read("Fonts", prefix + "Strikeout"), f.StrikeOut ? "True" : "False");
    }

    // Holds the names in the order of the calls and keeps repeats, so a test can also count how
    // often a routine was reached.
    std::vector<std::string> reached;
};

TEST_F(MainWindowCommandsTest, NormalLabelFontIsWrittenAsKeysAndTheHeaderIsTwoPointsLarger)
{
    TGUIform form;
    form.resize(800, 600);
    form.GUIFormResize();
    AnswerFont(pf::TChooseResult::Ok, Font("DejaVu Sans", 24, true, false), QColor(0x10, 0x20, 0x30));
    Selections_Normal1Click(form);

    TFontDesc expected;
    expected.Name = "DejaVu Sans";
    expected.Height = -24;
    expected.Bold = true;
    // Stored colours have red in the lowest byte and blue in the highest, so red 0x10, green 0x20
    // and blue 0x30 become 0x302010.
    expected.Color = 0x302010;
    ExpectFontKeys("NormalLabelFont", expected);
    // At 96 pixels per inch, 24 pixels are 24 * 72 / 96 = 18 points.
    EXPECT_EQ(Read("Fonts", "NormalLabelFontSize"), "18");
    EXPECT_EQ(form.NavFont->font().pixelSize(), 24);
    EXPECT_EQ(form.ForceScrollLeft->font().pixelSize(), 24);
    EXPECT_EQ(form.ForceScrollRight->font().pixelSize(), 24);
    // 18 points + 2 = 20 points = 27 pixels at 96 pixels per inch.
    EXPECT_EQ(form.HdrFont->font().pixelSize(), 27);
    EXPECT_TRUE(Pending.NavigationScreenReady_pending);
    // The character width is the average over the 26 capitals, rounded down by the integer
    // division; the same sum is done here with the font the label really has.
    EXPECT_EQ(MainWindowLayout.NavCharWidth,
              QFontMetrics(form.NavFont->font()).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26);
}

// What the commands write is what the next session start reads back.
TEST_F(MainWindowCommandsTest, WrittenLabelAndTerminalFontsAreReadBack)
{
    {
        // This form ends with the block, so the second form can get the fonts only from the
        // configuration file.
        TGUIform form;
        // 22 pixels are 16.5 points, which the whole-number size key cannot hold. The labels come
        // back with 22 pixels only if the height key is used.
        AnswerFont(pf::TChooseResult::Ok, Font("DejaVu Serif", 22, false, true), QColor(0, 0x80, 0));
        Selections_Normal1Click(form);
        Selections_Hilight1Click(form);
        // The font text keeps the size in points: 16 pixels are 12 points exactly.
        AnswerFont(pf::TChooseResult::Ok, Font("DejaVu Sans Mono", 16, false, false), QColor(0, 0, 0));
        TerminalFont1Click(form);
    }
    // The terminal font lives in a global, not in the form. It is emptied so that the values
    // checked below must come from LoadIniFonts.
    TerminalFontDesc = TFontDesc();
    TGUIform next;
    LoadIniFonts(next, ConfigIni());
    for (QLabel* label : {next.NavFont, next.HiliteFont}) {
        EXPECT_EQ(label->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(label->font().pixelSize(), 22);
        EXPECT_TRUE(label->font().italic());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    }
    EXPECT_EQ(TerminalFontDesc.Name, "DejaVu Sans Mono");
    EXPECT_EQ(TerminalFontDesc.Height, -16);
}

// Cancelled or failed, the navigation font is measured again and the menu rebuilt all the same; a failed
// dialog says so; nothing is written.
TEST_F(MainWindowCommandsTest, NormalLabelFontCancelledOrFailedStillMeasures)
{
    for (pf::TChooseResult result : {pf::TChooseResult::Cancel, pf::TChooseResult::Failed}) {
        DialogRecorder boxes;
        TGUIform form;
        form.ScrollBoxLeft->resize(0, 100);
        Pending.NavigationScreenReady_pending = false;
        // A measured width and ratio cannot be -1, so any change shows that the measuring ran
        // after the cancelled or failed dialog.
        MainWindowLayout.NavCharWidth = -1;
        MainWindowLayout.NavCharWidthRatio = -1;
        AnswerFont(result);
        Selections_Normal1Click(form);
        EXPECT_TRUE(Pending.NavigationScreenReady_pending);
        EXPECT_GT(MainWindowLayout.NavCharWidth, 0);
        EXPECT_DOUBLE_EQ(MainWindowLayout.NavCharWidthRatio, 1.0);  // the panel has no width
        EXPECT_EQ(Read("Fonts", "NormalLabelFontName"), "<none>");
        if (result == pf::TChooseResult::Failed) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QStringLiteral("Font selection dialog failed to load"));
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
}

TEST_F(MainWindowCommandsTest, SelectedLabelFontAsksForTheMenuAgain)
{
    TGUIform form;
    // The command keeps the current mode, 3, in PrevTermMode and then sets TermMode to 1, with
    // MenuTriggerReceived set as if the menu had been announced again.
    CurrScreenRefresh.TermMode = 3;
    AnswerFont(pf::TChooseResult::Ok, Font("DejaVu Serif", 20, false, true), QColor(255, 0, 0));
    Selections_Hilight1Click(form);
    EXPECT_EQ(Read("Fonts", "HiliteLabelFontName"), "DejaVu Serif");
    EXPECT_EQ(Read("Fonts", "HiliteLabelFontItalic"), "True");
    // Pure red is 255, as red is the lowest byte of a stored colour.
    EXPECT_EQ(Read("Fonts", "HiliteLabelFontColor"), "255");
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(DataArrival.PrevTermMode, 3);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
}

// The terminal font is one text in the font-as-text form, which the session start reads back.
TEST_F(MainWindowCommandsTest, TerminalFontIsWrittenAsText)
{
    TGUIform form;
    AnswerFont(pf::TChooseResult::Ok, Font("DejaVu Sans Mono", 16, true, false), QColor(0, 0, 0x80));
    TerminalFont1Click(form);
    const std::string text = Read("Fonts", "TerminalFont");
    // Blue 0x80 in the highest byte gives 0x800000, or 8388608. The height of 16 pixels is stored
    // as -16 and, at 96 pixels per inch, makes 12 points. Of the four closing flags the first is
    // bold, the only one set here.
    EXPECT_EQ(text, "8388608|-16|DejaVu Sans Mono|" + std::to_string(TerminalFontDesc.Pitch) + "|96|12|ynnn");
    TFontDesc back;
    StrToFont(text, back);
    EXPECT_EQ(back.Name, "DejaVu Sans Mono");
    EXPECT_EQ(back.Height, -16);
    EXPECT_TRUE(back.Bold);
    EXPECT_EQ(Terminal1.Font.family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(MainWindowCommandsTest, PanelColoursGoToAllThreeGradientsAndTheirKeys)
{
    TGUIform form;
    AnswerColour(pf::TChooseResult::Ok, QColor(0x11, 0x22, 0x33));
    Center1Click(form);
    // The file stores the bytes in the order blue, green, red, so the colour 0x11, 0x22, 0x33 is
    // written as 0x332211 in decimal.
    EXPECT_EQ(Read("Colors", "PanelCenter"), std::to_string(0x332211));
    EXPECT_EQ(form.ISGGradientLeft->EndColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(form.ISGGradientTop->EndColor(), QColor(0x11, 0x22, 0x33));
    // The right gradient runs the other way round: the centre colour is its start, while it is the
    // end of the left and top ones. Edges1Click below sets the opposite ends.
    EXPECT_EQ(form.ISGGradientRight->StartColor(), QColor(0x11, 0x22, 0x33));

    AnswerColour(pf::TChooseResult::Ok, QColor(0x44, 0x55, 0x66));
    Edges1Click(form);
    EXPECT_EQ(Read("Colors", "PanelEdges"), std::to_string(0x665544));
    EXPECT_EQ(form.ISGGradientLeft->StartColor(), QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(form.ISGGradientTop->StartColor(), QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(form.ISGGradientRight->EndColor(), QColor(0x44, 0x55, 0x66));

    DialogRecorder boxes;
    AnswerColour(pf::TChooseResult::Failed);
    Edges1Click(form);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Color selection dialog failed to load"));
    // The key still has the colour of the successful choice before, so a failed dialog writes
    // nothing.
    EXPECT_EQ(Read("Colors", "PanelEdges"), std::to_string(0x665544));
}

TEST_F(MainWindowCommandsTest, TerminalColourIsWritten)
{
    TGUIform form;
    AnswerColour(pf::TChooseResult::Ok, QColor(0, 0x80, 0));
    TerminalColor1Click(form);
    // Green is the middle byte, so 0x008000 reads the same in either byte order; the panel colours
    // are the ones that test the order.
    EXPECT_EQ(Read("Colors", "TerminalColor"), std::to_string(0x008000));
    EXPECT_EQ(Terminal1.BackgroundColor, 0x008000);
}

// Step by step: the fonts of the labels, the terminal and the data-entry screen, the panel colours, the
// colour globals, the edit field font with 3-D borders, and the menu asked for again. The scroll labels
// end in the selected-label font, as step 2 comes after step 1.
TEST_F(MainWindowCommandsTest, SetToDefaultsInItsEightSteps)
{
    TGUIform form;
    CurrScreenRefresh.TermMode = 4;
    DEAppearance.DEScreenFont.Name = "Changed";
    DEAppearance.Edit3dBorders = false;
    TDataEntryForm de;
    de.FormCreate();
    // The menu item is found by its object name. It is unchecked by hand so that the check mark
    // seen at the end must come from the command.
    QAction* borders = de.DEFieldPopup->findChild<QAction*>("N3dBorders1");
    ASSERT_NE(borders, nullptr);
    borders->setChecked(false);
    // FormCreate ran since these two were first changed and may have set them again, so they are
    // changed once more just before the command.
    DEAppearance.DEScreenFont.Name = "Changed";
    DEAppearance.Edit3dBorders = false;
    SettoDefaults1Click(form);

    ExpectFontKeys("NormalLabelFont", DefaultNavFontDesc());
    EXPECT_EQ(Read("Fonts", "NormalLabelFontName"), "Arial");
    EXPECT_EQ(Read("Fonts", "NormalLabelFontHeight"), "-20");
    EXPECT_EQ(Read("Fonts", "NormalLabelFontColor"), "16777215");
    ExpectFontKeys("HiliteLabelFont", DefaultHiliteFontDesc());
    EXPECT_EQ(Read("Fonts", "HiliteLabelFontItalic"), "True");
    EXPECT_EQ(Read("Fonts", "HiliteLabelFontColor"), "65535");
    EXPECT_TRUE(form.ForceScrollLeft->font().italic());
    EXPECT_TRUE(form.ForceScrollRight->font().italic());
    EXPECT_FALSE(form.NavFont->font().italic());
    // 17 points are 17 * 96 / 72 = 22.67 pixels, rounded to 23.
    EXPECT_EQ(form.HdrFont->font().pixelSize(), 23);  // 15 points + 2

    ExpectFontKeys("TerminalFont", DefTermFontDesc());
    // The terminal font is stored twice, as single keys and as one text, and the two must describe
    // the same font.
    EXPECT_EQ(Read("Fonts", "TerminalFont"), FontToStr(DefTermFontDesc()));
    ExpectFontKeys("DataEntryScreenFont", DEAppearance.DefDEScreenFont);
    EXPECT_EQ(DEAppearance.DEScreenFont.Name, DEAppearance.DefDEScreenFont.Name);

    // 8388608 is 0x800000, dark blue with blue in the highest byte, and 8421504 is 0x808080, a
    // middle grey; the gradients below show the same two colours.
    EXPECT_EQ(Read("Colors", "PanelCenter"), "8388608");
    EXPECT_EQ(Read("Colors", "PanelEdges"), "8421504");
    EXPECT_EQ(form.ISGGradientLeft->EndColor(), QColor(0, 0, 0x80));
    EXPECT_EQ(form.ISGGradientRight->EndColor(), QColor(0x80, 0x80, 0x80));
    // The bevel colours have the top bit set and are written as signed 32-bit numbers, hence the
    // minus sign: 0x80000014 becomes -2147483628 and 0x80000010 becomes -2147483632.
    EXPECT_EQ(Read("Colors", "BevelTopColor"), "-2147483628");
    EXPECT_EQ(Read("Colors", "BevelBottomColor"), "-2147483632");
    EXPECT_EQ(Read("Colors", "EditFieldHilite"), "16777215");
    EXPECT_EQ(Read("Colors", "EditFieldNormal"), "12632256");

    EXPECT_EQ(Read("Fonts", "EditField"), FontToStr(DEAppearance.EditFont));
    EXPECT_EQ(FontToStr(DEAppearance.EditFieldFont), FontToStr(DEAppearance.EditFont));
    // This switch is written as 1, unlike the font switches, which are written as True or False.
    EXPECT_EQ(Read("Borders", "Edit3dBorders"), "1");
    EXPECT_TRUE(DEAppearance.Edit3dBorders);
    EXPECT_TRUE(borders->isChecked());

    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(DataArrival.PrevTermMode, 4);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
}

TEST_F(MainWindowCommandsTest, SetToDefaultsInRawTerminalModeDoesNotAskForTheMenu)
{
    TGUIform form;
    // In raw terminal mode the fonts and colours are still set back, but the last step is left
    // out: no menu is asked for and TermMode keeps its 4.
    DataArrival.RawTermMode = true;
    CurrScreenRefresh.TermMode = 4;
    SettoDefaults1Click(form);
    EXPECT_EQ(Read("Colors", "PanelCenter"), "8388608");
    EXPECT_EQ(Read("Fonts", "NormalLabelFontName"), "Arial");
    EXPECT_FALSE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 4);
}

TEST_F(MainWindowCommandsTest, MenuScreenTypeIsWrittenAndChecked)
{
    TGUIform form;
    form.resize(800, 600);
    SinglePanelViewClick(form);
    EXPECT_EQ(Read("MenuScreenType", "Panels"), "Single");
    EXPECT_FALSE(MainWindowSettings.DualPanels);
    EXPECT_TRUE(form.SinglePanelView->isChecked());
    EXPECT_FALSE(form.DualPanelView->isChecked());
    // The width is compared with NavPanelWidth for a single panel, so the test follows the
    // layout's own rule instead of a fixed number of pixels.
    EXPECT_EQ(form.ScrollBoxLeft->width(), NavPanelWidth(form.width(), false));
    DualPanelViewClick(form);
    EXPECT_EQ(Read("MenuScreenType", "Panels"), "Dual");
    EXPECT_TRUE(MainWindowSettings.DualPanels);
    EXPECT_TRUE(form.DualPanelView->isChecked());
    EXPECT_FALSE(form.SinglePanelView->isChecked());
}

TEST_F(MainWindowCommandsTest, ConfigureShowsTheTableAndFollowsItsSpeedButtonChoice)
{
    TGUIform form;
    form.resize(800, 600);
    MainWindowSettings.DualPanels = false;
    Configure1Click(form);
    // The observer only hears the name of the routine, so no user can choose anything in a table.
    // The test makes the choice itself by rewriting the configuration before the second call.
    EXPECT_TRUE(Reached("TSetKeysForm.ShowModal"));
    EXPECT_EQ(form.ScrollBoxLeft->width(), 800);  // the whole window: the layout did not run again
    EXPECT_FALSE(form.NavSpeedBar->isHidden());
    EXPECT_TRUE(Pending.NavigationScreenReady_pending);

    // The table switched the speed buttons off: the bar goes and the layout runs.
    Pending.NavigationScreenReady_pending = false;
    WriteConfig("[Keys]\r\nMenuSpeedButtons=False\r\n");
    Configure1Click(form);
    EXPECT_FALSE(TrigSettings.MenuSpeedButtons);
    // With the speed buttons off the layout runs and gives the left side its computed width again,
    // in place of the full 800 pixels above.
    EXPECT_EQ(form.ScrollBoxLeft->width(), NavPanelWidth(form.width(), false));
    EXPECT_TRUE(form.NavSpeedBar->isHidden());
    EXPECT_TRUE(form.DockGuiFormTop->isHidden());
    EXPECT_TRUE(Pending.NavigationScreenReady_pending);
}

TEST_F(MainWindowCommandsTest, SpeedButtonsToggle)
{
    TGUIform form;
    // The form is never shown, so isVisible would be false for its children in any case. isHidden
    // tells whether the widget itself was hidden.
    ASSERT_FALSE(form.NavSpeedBar->isHidden());
    SpeedButtons1Click(form);
    EXPECT_TRUE(form.NavSpeedBar->isHidden());
    EXPECT_TRUE(form.DockGuiFormTop->isHidden());
    // The second click has to bring back both the bar and the top dock, as the two change
    // together.
    SpeedButtons1Click(form);
    EXPECT_FALSE(form.NavSpeedBar->isHidden());
    EXPECT_FALSE(form.DockGuiFormTop->isHidden());
}

TEST_F(MainWindowCommandsTest, ClockButtonTogglesTheClock)
{
    TGUIform form;
    ASSERT_FALSE(form.ClockEdit->isHidden());
    ClockBtnClick(form);
    EXPECT_TRUE(form.ClockEdit->isHidden());
    ClockBtnClick(form);
    EXPECT_FALSE(form.ClockEdit->isHidden());
}

// Without ShowWindowsMenu the menu bar keeps only what is outside File, Appearance, Reports, Video and
// Help.
TEST_F(MainWindowCommandsTest, HideMainMenuItemsFollowsShowWindowsMenu)
{
    for (bool show : {true, false}) {
        // The switch is set before the form is built and HideMainMenuItems is called, so each pass
        // begins with a new menu bar.
        SessionSettings.ShowWindowsMenu = show;
        TGUIform form;
        HideMainMenuItems(form);
        for (QMenu* menu : {form.FileMenuItem, form.AppearanceMenuItem, form.ReportsMenuItem,
                            form.HelpMenuItem})
            EXPECT_EQ(menu->menuAction()->isVisible(), show) << menu->title().toStdString();
        // Video stays hidden in both passes, whatever ShowWindowsMenu says, so it is not in the
        // list above.
        EXPECT_FALSE(form.Video1->menuAction()->isVisible());
    }
}

TEST_F(MainWindowCommandsTest, HelpDocumentsGoToTheViewerWindow)
{
    TGUIform form;
    UsersGuide1Click(form);
    Tutorial1Click(form);
    // Both documents go through the same viewer window, so its name must be reported once for each
    // click.
    EXPECT_EQ(std::count(reached.begin(), reached.end(), std::string("THTMLForm.Show")), 2);
}

TEST_F(MainWindowCommandsTest, AMoveOverTheNavigationSideUnhighlights)
{
    TGUIform form;
    form.resize(800, 600);
    form.GUIFormResize();
    // A highlighted selection on the left side.
    form.InitNavLabels();
    // The slot must be a selection, and the label must say so too, to be highlighted under the
    // mouse.
    NavSlotTable.NavSlots[1].Kind = NavSlotSelection;
    TLabelNav* label = form.SlotLabel(1);
    ASSERT_TRUE(label);
    label->ObjType = "selection";
    form.LabelNav1MouseMove(*label);
    // Slots count from 1 and the hovered label from 0, so slot 1 is the hovered label 0.
    ASSERT_EQ(NavSlotTable.HoveredLeftNav, 0);
    ASSERT_EQ(label->palette().color(QPalette::WindowText), form.HiliteFont->palette().color(QPalette::WindowText));

    // The event is sent straight to the gradient and handled before sendEvent returns, so neither
    // a real pointer nor a visible window is needed.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.ISGGradientLeft, &move);
    EXPECT_EQ(NavSlotTable.HoveredLeftNav, NoNavLabel);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), form.NavFont->palette().color(QPalette::WindowText));
}

TEST_F(MainWindowCommandsTest, ShowBrowserShowsTheMenuBrowser)
{
    TGUIform form;
    TBrowseForm browser;
    // The command reaches the browser through this global. It points at a local object, so it is
    // cleared before the test ends.
    Forms.BrowseForm = &browser;
    ShowBrowser1Click(form);
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_TRUE(browser.isVisible());
    Forms.BrowseForm = nullptr;
}

// A click on the panel below the client area shows the hourglass only with NumberTitleRows 100.
TEST_F(MainWindowCommandsTest, PanelRightBottomClickShowsTheHourglassOnlyForRow100)
{
    TGUIform form;
    // The panel gets a definite size, because mouseClick without a position clicks in the middle
    // of the widget.
    form.PanelRightBottom->resize(50, 20);
    for (int rows : {2, 100}) {
        TrigSettings.NumberTitleRows = rows;
        QTest::mouseClick(form.PanelRightBottom, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, rows == 100) << rows;
        // The cursor holds for the whole application, so it is set back after each pass; otherwise
        // the hourglass of row 100 would stay on for later tests.
        pf::Application().SetDefaultCursor();
    }
}

}  // namespace
