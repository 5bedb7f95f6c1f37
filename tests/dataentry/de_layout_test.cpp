// The data-entry form's geometry: its layout for a width and a height, host cells to pixels, the
// 80/132-column switch, the two screen-size settings and user resizing.
#include "services/log_test_support.h"

#include "platform/app/choose_dialogs.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/mq_host_buttons.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_layout.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_screen_services.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/logon_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the data-entry form's geometry code against global records and compares the resulting
// widgets with pixel values worked out by hand. SetUp resets the form records and fixes a cell of
// 9 by 20 pixels. Create() then builds the form, and a test changes records before or after that,
// depending on whether the creation or a later call has to read them. The code under test keeps
// its state in globals such as DEForm, FinderSettings and Families, so a loop over several cases
// has to reset them itself between cases.
class DELayoutTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ResetDEFormForTests();
        // The expected tops and heights in the tests are multiples of these numbers; a panel of 24
        // rows, for instance, is 24 x 20 + 6 = 486 pixels high.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    // The observer's lambda holds this fixture's address, so it is removed before the form is
    // destroyed. The form goes before its records are reset, because DEForm.DEPanels points at
    // panels on it.
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        ResetDEFormForTests();
        pf::Application().SetScreenSizeForTests(0, 0);
        LogFixture::TearDown();
    }
    // The form as its creation leaves it, on a screen that already holds text (so the creation runs no
    // pass), with the tool bar at its designed height.
    TDataEntryForm& Create()
    {
        SetScreenText({"CUSTOMER MAINTENANCE"});
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        // The height is fixed because it enters the panel's expected top: 27 for the bar, plus 2,
        // is the 29 in the SetHeight tests.
        if (form->DockBar) form->DockBar->setFixedHeight(27);
        return *form;
    }
    // The ten default buttons and the ten gradient buttons of the button bar, as the button code makes
    // them: 18 pixels high.
    void AddDefaultButtons()
    {
        // The buttons are children of the form and are found again by object name, so Create() has
        // to run first and a form made later needs its own set. Each starts at 0,0, which lets a
        // test tell a button that was placed from one that was left alone.
        for (int k = 1; k <= 10; ++k)
            for (const char* stem : {"DEbtn", "GradBtn"}) {
                auto* b = new QPushButton(form.get());
                b->setObjectName(QString("%1%2").arg(stem).arg(k));
                b->setGeometry(0, 0, 75, 18);
            }
    }
    QWidget* Button(const char* stem, int k) const
    {
        // Gives null when no child has that name. The callers use the result at once, so
        // AddDefaultButtons() must have run on the current form.
        return form->findChild<QWidget*>(QString("%1%2").arg(stem).arg(k));
    }
    int Count(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    void LogToText()
    {
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    bool Logged(const std::string& text) const
    {
        // The text has to be the tail of a line: whatever the log puts in front is ignored, but
        // "DERowHeight3=25" does not match a line ending in "=250".
        for (const std::string& line : TextLogLines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    QAction* MenuItem(const char* name)
    {
        // Asking for the menu creates it on first use, so this works before anything has opened
        // it. The result is null for an unknown name.
        return form->AppearanceMenu()->findChild<QAction*>(name, Qt::FindChildrenRecursively);
    }

    std::unique_ptr<TDataEntryForm> form;
    // Routine names in the order they were reported. A test can copy the list before a call and
    // compare it afterwards to show that the call reached no further one.
    std::vector<std::string> reached;
};

// ---- Pure parts --------------------------------------------------------------------------------------

TEST(DELayoutPure, CharacterWidthIsTruncatedAndButtonsFollowTheFormWidth)
{
    struct TWidth
    {
        int Alphabet, CharWidth;
    };
    // The alphabet's width is divided by 26 letters and the fraction dropped: 233 / 26 = 8.96
    // gives 8, and 234 is the first width that gives 9.
    for (const TWidth& c : {TWidth{233, 8}, TWidth{234, 9}, TWidth{259, 9}, TWidth{260, 10}, TWidth{0, 0}})
        EXPECT_EQ(DECharWidthOfAlphabet(c.Alphabet), c.CharWidth) << c.Alphabet;

    struct TButtons
    {
        int FormWidth, ButtonWidth, RowLeft;
    };
    // Buttons are 110 wide below a form width of 700 and 122 from there on. A row is five buttons
    // and four gaps of 3, centred with the half pixel dropped: at 699 that is (699 - 562) / 2 =
    // 68, at 700 it is (700 - 622) / 2 = 39.
    for (const TButtons& c : {TButtons{640, 110, 39}, TButtons{699, 110, 68}, TButtons{700, 122, 39},
                              TButtons{800, 122, 89}, TButtons{1024, 122, 201}}) {
        EXPECT_EQ(DEButtonWidthFor(c.FormWidth), c.ButtonWidth) << c.FormWidth;
        EXPECT_EQ(DEButtonRowLeft(c.FormWidth, c.ButtonWidth), c.RowLeft) << c.FormWidth;
    }
}

TEST(DELayoutPure, ScreenSizeCellsComeFromTheFormAndThePanel)
{
    // The left offset is taken off both sides before dividing by the columns: (1024 - 2 x 14) / 80
    // = 12.45, cut to 12. The last argument is the current width, which comes back when there are
    // no columns to divide by.
    EXPECT_EQ(DECharWidthForForm(1024, 14, 80, 9), 12);
    EXPECT_EQ(DECharWidthForForm(800, 14, 80, 9), 9);
    EXPECT_EQ(DECharWidthForForm(800, 0, 132, 9), 6);
    EXPECT_EQ(DECharWidthForForm(800, 14, 0, 9), 9);  // no columns: the width stays
    // The panel's height is shared among the rows plus three: 700 / 28 = 25, while 488 / 28 = 17
    // is raised to 21. With -3 rows that divisor would be zero, so the case also covers the guard
    // against dividing by it.
    EXPECT_EQ(DERowHeightForPanel(700, 25), 25);
    EXPECT_EQ(DERowHeightForPanel(488, 25), 21);  // never below 21
    EXPECT_EQ(DERowHeightForPanel(488, -3), 21);
}

// ---- SetWidth ----------------------------------------------------------------------------------------

TEST_F(DELayoutTest, SetWidthLaysOutThePanelTextAndButtons)
{
    TDataEntryForm& f = Create();
    AddDefaultButtons();
    // The text width depends on the screen font as this machine renders it, not on the 9 pixels
    // set in SetUp, so the expected values are measured here in the same way.
    const int letters = QFontMetrics(DEQFont(DEAppearance.DEScreenFont))
                            .horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const int c = letters / 26;
    // Each width differs from the one before, since a repeated width is skipped. 699 and 700 stand
    // on either side of the change in button width.
    for (int w : {640, 699, 700, 800, 1024}) {
        f.SetWidth(w);
        EXPECT_EQ(DEForm.LastDEWidth, w);
        EXPECT_EQ(f.DEPanel->width(), w - 40) << w;
        EXPECT_EQ(DEForm.DETextWidth, 80 * c) << w;
        // Half of what the text leaves free in the panel. With letters 9 pixels wide and a form of
        // 800, that is (760 - 720) / 2 = 20.
        EXPECT_EQ(DEForm.DETextMargin, (w - 40 - 80 * c) / 2) << w;
        const int bw = w < 700 ? 110 : 122;
        const int left = (w - (5 * bw + 12)) / 2;
        for (int k = 1; k <= 5; ++k)
            for (const char* stem : {"DEbtn", "GradBtn"}) {
                EXPECT_EQ(Button(stem, k)->width(), bw) << stem << k << " at " << w;
                EXPECT_EQ(Button(stem, k + 5)->width(), bw) << stem << k + 5 << " at " << w;
                // Buttons 1 to 5 form the upper row and 6 to 10 the lower one, so k and k + 5
                // share a left edge. At 800 the first stands at 89 and the next at 89 + 125 = 214.
                EXPECT_EQ(Button(stem, k)->x(), left + (k - 1) * (bw + 3)) << stem << k << " at " << w;
                EXPECT_EQ(Button(stem, k + 5)->x(), Button(stem, k)->x()) << stem << k + 5 << " at " << w;
            }
    }
}

TEST_F(DELayoutTest, SetWidthTwiceWithTheSameWidthDoesNothingTheSecondTime)
{
    TDataEntryForm& f = Create();
    AddDefaultButtons();
    DEParameters.InitParametersFirstCall = false;  // the parameters are set: a new width rebuilds the form
    f.SetWidth(800);
    Screen.LastBuiltScreenXAttribs(1, 1) = 255;
    // The panel and the button get values that a layout for 800 would replace with 760 and 89. If
    // they survive the second call, it returned before placing anything.
    f.DEPanel->resize(500, f.DEPanel->height());
    Button("DEbtn", 1)->move(3, 0);
    const std::vector<std::string> before = reached;
    f.SetWidth(800);
    EXPECT_EQ(f.DEPanel->width(), 500);
    EXPECT_EQ(Button("DEbtn", 1)->x(), 3);
    EXPECT_EQ(reached, before);  // no neighbour either
    EXPECT_EQ(Screen.LastBuiltScreenXAttribs(1, 1), 255);
}

TEST_F(DELayoutTest, RowStripsFollowTheWidthWithoutSubWindowPanels)
{
    TDataEntryForm& f = Create();
    DEAppearance.UseSubWindows = false;
    Screen.ScreenRows = 24;
    f.SetWidth(700);
    // At 700 the strips have a fixed left of 16 and width of 580, whatever the text margin is, and
    // this includes row 25, beyond the 24 screen rows. EditRowIndexes has to lead back to the same
    // strip.
    for (int n : {1, 2, 25}) {
        EXPECT_EQ(f.EditRow(n)->geometry().topLeft(), QPoint(16, (n - 1) * 20 + 4)) << n;
        EXPECT_EQ(f.EditRow(n)->width(), 580) << n;
        EXPECT_EQ(DEForm.EditRowIndexes[n], f.ComponentIndex(f.EditRow(n))) << n;
    }
    f.SetWidth(1024);
    // At 1024 the strips take the text margin and text width instead, but just up to ScreenRows,
    // so row 24 moves and row 25 does not.
    EXPECT_EQ(f.EditRow(24)->geometry().topLeft(), QPoint(DEForm.DETextMargin, 23 * 20 + 4));
    EXPECT_EQ(f.EditRow(24)->width(), DEForm.DETextWidth);
    EXPECT_EQ(f.EditRow(25)->x(), 16);  // beyond the screen's rows: left where it was
}

// ---- SetHeight ---------------------------------------------------------------------------------------

TEST_F(DELayoutTest, SetHeightPlacesThePanelsAndTheButtonBar)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        int PanelHeight;  // rows x 20 + 6
        int BarTop;       // before the status bar's height is taken off
        int PanelTop;     // -1: centred above the bar below the tool bar
        int NormalHeight;
    };
    // Three button rows of 19 and another 27 come off the form's height: 600 - 57 - 27 = 516.
    const int bar = 600 - 3 * 19 - 27;
    const TCase cases[] = {
        {"plain", [] {}, 24 * 20 + 6, bar, -1, 0},
        {"row 1 in the title bar", [] { FinderSettings.PutDERow1inTitleBar = true; }, 23 * 20 + 6, bar, -1,
         0},
        {"title bar, Haskin",
         [] {
             FinderSettings.PutDERow1inTitleBar = true;
             Families.HaskinSwitch = true;
         },
         22 * 20 + 6, bar, -1, 0},
        {"type 3", [] { Families.AppTypeCode = 3; }, 24 * 20 + 6, bar, -1, 24 * 20 + 6},
        {"type 3, title bar, 22 rows",
         [] {
             Families.AppTypeCode = 3;
             FinderSettings.PutDERow1inTitleBar = true;
             FinderSettings.DELastRow = 22;
         },
         23 * 20 + 6, bar, -1, 21 * 20 + 6},
        {"type 4", [] { Families.AppTypeCode = 4; }, 22 * 20 + 6, bar - 19, -1, 0},
        {"Qadrik", [] { Families.QadrikMode = true; }, 24 * 20 + 6, 600 - 2 * 19 - 38, -1, 0},
        {"Jovik", [] { Families.Jovikapp = true; }, 24 * 20 + 6, bar, 27 + 2, 0},
    };
    for (const TCase& c : cases) {
        // Setup functions switch settings on and never off, so without these resets one case would
        // leak into the next. The old form is destroyed before the records that point into it are
        // cleared.
        form.reset();
        ResetDEFormForTests();
        ResetFamiliesForTests();
        ResetFinderSettingsForTests();
        DELayout.DERowHeight = 20;
        pf::Application().SetScreenSizeForTests(800, 600);
        TDataEntryForm& f = Create();
        AddDefaultButtons();
        c.Setup();
        // Worked out after Setup because it depends on QadrikMode: in that mode the status bar's
        // height is not taken off the bar's top.
        const int barTop = c.BarTop - (Families.QadrikMode ? 0 : f.StatusBarHeight());
        f.SetHeight(600);
        EXPECT_EQ(f.height(), 600) << c.Name;
        EXPECT_EQ(DEForm.LastDEHeight, 600) << c.Name;
        EXPECT_EQ(f.DEPanel->height(), c.PanelHeight) << c.Name;
        EXPECT_EQ(DEForm.DEbtnBarTop, barTop) << c.Name;
        // The panel is centred between tool bar and button bar but never placed above 28. With a
        // status bar of 20, the plain case gives (496 - 27 - 486) / 2 + 29 = 21, raised to 28, and
        // type 4 gives (477 - 27 - 446) / 2 + 29 = 31.
        const int top = c.PanelTop >= 0 ? c.PanelTop : std::max((barTop - 27 - c.PanelHeight) / 2 + 29, 28);
        EXPECT_EQ(f.DEPanel->y(), top) << c.Name;
        // The normal height is set for type 3 alone and can differ from the real height: with the
        // title bar and a last row of 22 it counts 21 rows, 426 pixels, while the panel itself has
        // 23 rows, 466 pixels.
        EXPECT_EQ(DEForm.DEPanel1NormalHeight, c.NormalHeight) << c.Name;
        // The screen panel takes the same place; its last layout is kept.
        TmyPanel* p1 = DEForm.DEPanels[1];
        EXPECT_EQ(p1->y(), top) << c.Name;
        EXPECT_EQ(p1->height(), c.PanelHeight) << c.Name;
        EXPECT_EQ(DEForm.DEPanel1Top, top) << c.Name;
        EXPECT_EQ(DEForm.DEPanel1Height, c.PanelHeight) << c.Name;
        EXPECT_EQ(DEForm.DEPanel1Left, p1->x()) << c.Name;
        EXPECT_EQ(DEForm.DEPanel1Width, p1->width()) << c.Name;
        // Two rows of five, 19 pixels apart; the gradient buttons keep the first one's top.
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(Button("DEbtn", k)->y(), barTop) << c.Name << k;
            EXPECT_EQ(Button("DEbtn", k + 5)->y(), barTop + 19) << c.Name << k + 5;
            EXPECT_EQ(Button("GradBtn", k)->y(), 0) << c.Name << k;
            EXPECT_EQ(Button("GradBtn", k + 5)->y(), 19) << c.Name << k + 5;
        }
    }
}

TEST_F(DELayoutTest, SetHeightWithoutSpeedButtonsOnATallScreenAndInhibited)
{
    // Without the tool bar the panel is centred above the bar alone.
    WriteConfig("[Keys]\nDESpeedButtons=False\n");
    TDataEntryForm& f = Create();
    AddDefaultButtons();
    const int barTop = 600 - 3 * 19 - 27 - f.StatusBarHeight();
    f.SetHeight(600);
    EXPECT_FALSE(TrigSettings.DESpeedButtons);
    // With no tool bar there is nothing to subtract or add for it, and the lowest allowed top
    // falls from 28 to 1.
    EXPECT_EQ(f.DEPanel->y(), std::max((barTop - 486) / 2, 1));

    // Qadrik on a screen taller than 600: the form is 640 high and the bar sits above its bottom.
    form.reset();
    ResetDEFormForTests();
    // Empties the configuration so that the switched-off speed buttons of the previous part do not
    // carry over into this form.
    WriteConfig("");
    Families.QadrikMode = true;
    pf::Application().SetScreenSizeForTests(1024, 768);
    TDataEntryForm& q = Create();
    AddDefaultButtons();
    q.SetHeight(700);
    // The requested 700 is replaced by 640, and the bar's top is then counted from 640: 640 - 57 -
    // 54 = 529.
    EXPECT_EQ(q.height(), 640);
    EXPECT_EQ(DEForm.DEbtnBarTop, 640 - 3 * 19 - 54);

    // The automatic components switched off: the bar's top is fixed and the buttons are left alone.
    form.reset();
    ResetDEFormForTests();
    Families.QadrikMode = false;
    WriteConfig("[Application]\ninhibitAutoGUIcomponentsOnDEform=True\n");
    TDataEntryForm& i = Create();
    AddDefaultButtons();
    i.SetHeight(600);
    EXPECT_EQ(DEForm.DEbtnBarTop, 18);
    // The panel is still centred as if the bar stood at 516 with no status bar below it, although
    // the stored bar top is 18: (516 - 27 - 486) / 2 + 29 = 30. The button's 0 in the next check
    // is where AddDefaultButtons() put it.
    EXPECT_EQ(i.DEPanel->y(), std::max((516 - 27 - 486) / 2 + 29, 28));
    EXPECT_EQ(Button("DEbtn", 6)->y(), 0);
}

TEST_F(DELayoutTest, SetHeightReadsTheNavigationSwitches)
{
    // The last value is written in lower case on purpose; the others use the exact spelling that
    // counts as on.
    WriteConfig("[Connection]\nCorvane=True\nQadrik74=True\n[Keys]\nQadrikoptimizedArrowNavigation=True\n"
                "[InputFields]\nUseAutoGUIFieldsInCustom=true\n");
    TDataEntryForm& f = Create();
    f.SetHeight(600);
    EXPECT_TRUE(Families.CorvaneSwitch);
    EXPECT_TRUE(DEForm.Qadrik74);
    EXPECT_TRUE(DEForm.QadrikoptimizedArrowNavigation);
    EXPECT_FALSE(DEForm.UseAutoGUIFieldsInCustom);  // "True" exactly
    // The same height again: nothing is read or placed.
    WriteConfig("");
    // Both traces would vanish if the second call did any work: reading the emptied configuration
    // would clear Qadrik74, and placing the panel would move it from 3.
    f.DEPanel->move(f.DEPanel->x(), 3);
    f.SetHeight(600);
    EXPECT_TRUE(DEForm.Qadrik74);
    EXPECT_EQ(f.DEPanel->y(), 3);
}

// ---- Cells to pixels ---------------------------------------------------------------------------------

TEST_F(DELayoutTest, RowColToTopLeftCountsFromTheFirstShownRow)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        int Row, Col, Left, Top;
    };
    // Left is (Col - 1) x 9 + 14 and top is (Row - first shown row) x 20 + 4, plus the paint
    // shifts. The first shown row is 1 normally, 2 with the title bar, and 3 for Hanvor or for
    // type 4 with the title bar, so there row 4 is the second shown row, at 24. Jovik brings it
    // back to 1 even with Haskin on.
    const TCase cases[] = {
        {"row 1", [] {}, 1, 1, 14, 4},
        {"inside", [] {}, 5, 10, 14 + 9 * 9, 4 + 4 * 20},
        {"title bar", [] { FinderSettings.PutDERow1inTitleBar = true; }, 2, 1, 14, 4},
        {"type 4 with the title bar",
         [] {
             Families.AppTypeCode = 4;
             FinderSettings.PutDERow1inTitleBar = true;
         },
         4, 1, 14, 4 + 20},
        {"Hanvor", [] { Families.HanvorSwitch = true; }, 3, 2, 23, 4},
        {"Jovik over Haskin",
         [] {
             Families.HaskinSwitch = true;
             Families.Jovikapp = true;
         },
         1, 1, 14, 4},
        {"shifted",
         [] {
             DEForm.DEPaintTopShift = 7;
             DEForm.DEPaintLeftShift = -3;
         },
         2, 2, 14 + 9 - 3, 4 + 20 + 7},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        ResetFinderSettingsForTests();
        ResetDEFormForTests();
        // These are set after the reset, which would otherwise clear them, and before Setup, which
        // adds the shifts for the last case.
        DEForm.DELayoutRowHeight = 20;
        DEForm.DELayoutCharWidth = 9;
        DEForm.DEScreenTopOffset = 4;
        DEForm.DEScreenLeftOffset = 14;
        c.Setup();
        int left = 0, top = 0;
        // The form is constructed but FormCreate is not called: the conversion works from the
        // records set above, and a creation could replace them.
        TDataEntryForm f;
        f.RowColToTopLeft(c.Row, c.Col, left, top);
        EXPECT_EQ(left, c.Left) << c.Name;
        EXPECT_EQ(top, c.Top) << c.Name;
    }
}

TEST_F(DELayoutTest, HostButtonsArePlacedOnTheirPanel)
{
    DEForm.DELayoutRowHeight = 20;
    DEForm.DELayoutCharWidth = 9;
    DEForm.DEScreenTopOffset = 4;
    DEForm.DEScreenLeftOffset = 14;
    DEForm.DEPaintTopShift = 2;
    // Panel 3 starts at host row 5, column 10. Its cells are counted from that corner, and neither
    // the screen offsets nor the paint shift is added to them.
    DEMaps.DEPinfo[3].TopRow = 5;
    DEMaps.DEPinfo[3].LeftCol = 10;
    int top = 0, left = 0;
    // The screen panel counts from row 1, whatever the family.
    FinderSettings.PutDERow1inTitleBar = true;
    // Row 3 is two rows down, at 46, although row 1 is in the title bar; RowColToTopLeft would
    // count it as one row down in that setting.
    DEPanelCellToTopLeft(1, 3, 4, top, left);
    EXPECT_EQ(top, 2 * 20 + 4 + 2);
    EXPECT_EQ(left, 3 * 9 + 14);
    // A sub-window panel counts from its own corner, one pixel in.
    DEPanelCellToTopLeft(3, 7, 12, top, left);
    EXPECT_EQ(top, 2 * 20 + 1);
    EXPECT_EQ(left, 2 * 9 + 1);
    // The host's button table: until it is there, a button stands at row 0, column 0 of the screen panel.
    LogToText();
    TDataEntryForm& f = Create();
    // Set again because the form has been created since, so that the expected pixels do not depend
    // on the metrics its creation leaves.
    DEForm.DELayoutRowHeight = 20;
    DEForm.DELayoutCharWidth = 9;
    int panel = -1;
    f.MsgFieldToTopLeft(4, top, panel, left);
    EXPECT_EQ(panel, DEMaps.DEPinfo[1].ComponentNdx);
    // Row 0 and column 0 lie one cell before the first, which makes the top negative: -20 + 4 + 2
    // = -14, and the left -9 + 14 = 5.
    EXPECT_EQ(top, -20 + 4 + 2);
    EXPECT_EQ(left, -9 + 14);
    EXPECT_TRUE(Logged("mqRC2TopLeft2-r=0;c=0;t=" + std::to_string(top) + ";l=" + std::to_string(left) +
                       ";P=" + std::to_string(panel)));
    // A defined button stands at its own cell.
    mqBtns[4].ID = 9;
    mqBtns[4].Row = 3;
    mqBtns[4].Col = 7;
    f.MsgFieldToTopLeft(4, top, panel, left);
    EXPECT_TRUE(Logged("mqRC2TopLeft2-r=3;c=7;t=" + std::to_string(top) + ";l=" + std::to_string(left) +
                       ";P=" + std::to_string(panel)));
}

TEST_F(DELayoutTest, TextHeightIsMeasuredInTheFont)
{
    TDataEntryForm& f = Create();
    DEAppearance.AttribFonts[3].Name = "Courier New";
    DEAppearance.AttribFonts[3].Height = -20;
    // Measured with the form as the paint device, so that both sides use the same resolution.
    const int expected = QFontMetrics(DEQFont(DEAppearance.AttribFonts[3]), &f).height();
    EXPECT_GT(expected, 0);
    EXPECT_EQ(f.TextHeightInFont("W", DEAppearance.AttribFonts[3]), expected);
    EXPECT_EQ(AttribFontTextHeight(3, "W"), expected);
    EXPECT_GT(AttribFontTextHeight(3, "W"), AttribFontTextHeight(0, "W"));
    // Numbers outside the font table give a height of 0 instead of reading beyond it; 128 is the
    // first one too high.
    for (int n : {-1, 128, 100000})
        EXPECT_EQ(AttribFontTextHeight(n, "W"), 0) << n;
}

// ---- 80 / 132 columns --------------------------------------------------------------------------------

TEST_F(DELayoutTest, CondensedModeAndBackRestoreTheSavedValues)
{
    TDataEntryForm& f = Create();
    // The screen has more rows than the last row set below, so the switch to condensed mode has a
    // visible effect on DELastRow: it goes from 22 to 25.
    Screen.ScreenRows = 25;
    FinderSettings.DELastRow = 22;
    DESettings.ConfiguredDELastRow = 22;
    InitSettings.InterRowSpace = 3;
    InitSettings.InterRowSpaceOn = true;
    DEForm.DEPaintLeftShift = 5;
    DEAppearance.EditFieldFont.Name = "Courier New";
    DEAppearance.CondensedEditFieldFont.Name = "Arial Narrow";
    TmyPanel* p1 = DEForm.DEPanels[1];
    p1->setGeometry(12, 30, 748, 488);
    LogToText();

    f.Mode132Char();
    EXPECT_TRUE(FinderSettings.CondensedMode);
    EXPECT_EQ(Screen.ScreenCols, 132);
    EXPECT_EQ(DEMaps.DEPinfo[1].RightCol, 132);
    EXPECT_EQ(DELayout.DECharWidth, 6);
    EXPECT_EQ(InitSettings.InterRowSpace, 0);
    EXPECT_FALSE(InitSettings.InterRowSpaceOn);
    EXPECT_EQ(FinderSettings.DELastRow, 25);
    EXPECT_EQ(DEForm.DEPaintLeftShift, 0);
    // The panel moves to the left edge and becomes 132 columns x 6 pixels = 792 wide, while its
    // top and height stay as they were.
    EXPECT_EQ(p1->geometry(), QRect(0, 30, 792, 488));
    EXPECT_EQ(DEAppearance.EditFieldFont.Name, "Arial Narrow");
    EXPECT_EQ(DEAppearance.SavedEditFieldFont.Name, "Courier New");
    EXPECT_TRUE(DEPaint.RepaintPanel1Pending);
    EXPECT_TRUE(Pending.UpdateDataEntryDisplay_pending);
    EXPECT_EQ(Screen.LastBuiltScreenXAttribs(1, 1), 255);
    EXPECT_EQ(DEFormState.BevelCountPrev, -1);
    EXPECT_TRUE(Screen.NeedToUpdateCurrScreen);
    EXPECT_EQ(DataArrival.TriggerAvailCount, 1);
    EXPECT_TRUE(Logged("StartCondensedMode"));

    // Again: only the two log lines.
    const size_t lines = TextLogLines().size();
    f.Mode132Char();
    const std::vector<std::string> all = TextLogLines();
    ASSERT_EQ(all.size(), lines + 2);
    EXPECT_TRUE(all[lines].ends_with(" Mode132Char"));
    EXPECT_TRUE(all[lines + 1].ends_with(" Mode132Char-end"));
    // A second switch must not save again: the current values are already the condensed ones, and
    // storing 6 and 0 over 9 and 3 would leave Mode80Char() nothing to go back to.
    EXPECT_EQ(DEForm.SavedDECharWidth, 9);
    EXPECT_EQ(InitSettings.SavedInterRowSpace, 3);

    // Both requests are still set from the switch to condensed mode. Clearing them shows that the
    // one checked below comes from Mode80Char().
    DEPaint.RepaintPanel1Pending = false;
    Pending.UpdateDataEntryDisplay_pending = false;
    f.Mode80Char();
    EXPECT_FALSE(FinderSettings.CondensedMode);
    EXPECT_EQ(Screen.ScreenCols, 80);
    EXPECT_EQ(DEMaps.DEPinfo[1].RightCol, 80);
    EXPECT_EQ(DELayout.DECharWidth, 9);
    EXPECT_EQ(InitSettings.InterRowSpace, 3);
    EXPECT_TRUE(InitSettings.InterRowSpaceOn);
    EXPECT_EQ(FinderSettings.DELastRow, 22);
    EXPECT_EQ(p1->geometry(), QRect(12, 30, 748, 488));
    EXPECT_EQ(DEAppearance.EditFieldFont.Name, "Courier New");
    // The pass runs at once here (and takes the repaint request); the idle step's rebuild follows.
    EXPECT_TRUE(Pending.UpdateDataEntryDisplay_pending);
    // The pass that ran here rebuilt every field control and recorded the table.
    EXPECT_TRUE(Logged("Hide-BevelCountPrev=-1"));
    EXPECT_EQ(DEFormState.BevelCountPrev, InputFields.BevelCount);
    EXPECT_EQ(DataArrival.TriggerAvailCount, 3);  // two re-check requests
    EXPECT_TRUE(Logged("EndCondensedMode"));

    const size_t after = TextLogLines().size();
    // Outside condensed mode there is nothing to restore, so the call writes its two log lines and
    // leaves the character width at 9.
    f.Mode80Char();
    EXPECT_EQ(TextLogLines().size(), after + 2);
    EXPECT_EQ(DELayout.DECharWidth, 9);
}

TEST_F(DELayoutTest, TheSessionsColumnSwitchReachesTheForm)
{
    Create();
    // The session calls free functions that take no form, so a form has to have been created for
    // them to act on. The 748 checked at the end is the panel width from that creation, saved by
    // the first switch and put back by the second.
    DEMode132Char();
    EXPECT_EQ(Screen.ScreenCols, 132);
    EXPECT_EQ(DEForm.DEPanels[1]->width(), 792);
    DEMode80Char();
    EXPECT_EQ(Screen.ScreenCols, 80);
    EXPECT_EQ(DEForm.DEPanels[1]->width(), 748);
}

TEST_F(DELayoutTest, TheAppearanceMenuSwitchesColumnsAndSizes)
{
    TDataEntryForm& f = Create();
    QMenu* menu = f.AppearanceMenu();
    EXPECT_EQ(menu, f.AppearanceMenu());  // made once
    EXPECT_EQ(menu->objectName(), "AppearancePopupMenu");
    struct TItem
    {
        const char* Name;
        const char* Caption;
    };
    for (const TItem& i :
         {TItem{"N123ColumnMode1", "Condensed Mode(132 col)"},
          TItem{"CondensedModeFont1", "Condensed Mode Font"},
          TItem{"CondensedModeEditFieldFont1", "Condensed Mode Edit Field Font"},
          TItem{"SmallScreen1", "Small Screen (800 x 600)"},
          TItem{"LargeScreen1", "Large Screen (1024 x 768)"}, TItem{"Dimensions1", "Dimensions"}}) {
        ASSERT_NE(MenuItem(i.Name), nullptr) << i.Name;
        EXPECT_EQ(MenuItem(i.Name)->text(), i.Caption);
    }
    MenuItem("N123ColumnMode1")->trigger();
    EXPECT_TRUE(FinderSettings.CondensedMode);
    // The same item works in both directions: what it does depends on the mode the form is in when
    // it is triggered.
    MenuItem("N123ColumnMode1")->trigger();
    EXPECT_FALSE(FinderSettings.CondensedMode);

    MenuItem("LargeScreen1")->trigger();
    EXPECT_EQ(f.size(), QSize(1024, 768));
    MenuItem("SmallScreen1")->trigger();
    EXPECT_EQ(f.size(), QSize(800, 600));

    // The two condensed fonts are chosen in the font dialog (cancelled here).
    int fontDialogs = 0;
    // The responder answers in place of the font dialog and refers to a local counter, so it has
    // to be removed before the test ends.
    pf::SetFontResponder([&fontDialogs](QFont&, QColor&) {
        ++fontDialogs;
        return pf::TChooseResult::Cancel;
    });
    MenuItem("CondensedModeFont1")->trigger();
    MenuItem("CondensedModeEditFieldFont1")->trigger();
    pf::SetFontResponder({});
    EXPECT_EQ(fontDialogs, 2);
    FormAnswerer dialogs;  // the cursor button dialog closed with Done
    // The click is queued before the item is triggered, because the dialog has to be answered
    // while the trigger is still running.
    dialogs.QueueClick("DoneBtn");
    MenuItem("Dimensions1")->trigger();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Captions()[0], "Cursor Button Properties");
}

// ---- Screen sizes ------------------------------------------------------------------------------------

TEST_F(DELayoutTest, LargeScreenSettingsComeFromTheFormsSize)
{
    TDataEntryForm& f = Create();
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    DEForm.DEScreenLeftOffset = 14;
    InitSettings.InterRowSpace = 2;
    // The character width comes from the form's width and the row height from the screen panel's
    // height, so the two are set independently here: (1024 - 28) / 80 = 12 and 700 / 28 = 25. The
    // padding is the row height less the space between rows, 23.
    f.resize(1024, 768);
    DEForm.DEPanels[1]->resize(980, 700);
    LogToText();
    f.SwitchToLargeScreenSettings();
    EXPECT_EQ(DELayout.DECharWidth, (1024 - 28) / 80);
    EXPECT_EQ(DELayout.DERowHeight, 700 / 28);
    EXPECT_EQ(DELayout.DERowPadding, 700 / 28 - 2);
    EXPECT_EQ(DELayout.DECharHeight, QFontMetrics(DEQFont(DEAppearance.AttribFonts[0]), &f).height());
    EXPECT_TRUE(LogOn.LargeScreen);
    EXPECT_EQ(ConfigIni().ReadString("Application", "LargeScreen", ""), "True");
    EXPECT_TRUE(Logged("SwitchToLargeScreenSettings"));
    EXPECT_TRUE(Logged("DERowHeight3=25"));
    // The form's size is not changed.
    EXPECT_EQ(f.size(), QSize(1024, 768));

    // Colour mode takes the screen font's height; a short panel still gives rows of 21.
    DEAppearance.DEColorByAttributes = false;
    DEAppearance.DEScreenFont.Height = -30;
    // 400 / 28 = 14 is below the smallest row height, so 21 is used. The form is still 1024 wide
    // at this point, as switching the settings does not resize it.
    DEForm.DEPanels[1]->resize(980, 400);
    f.SwitchToSmallScreenSettings();
    EXPECT_EQ(DELayout.DECharHeight, QFontMetrics(DEQFont(DEAppearance.DEScreenFont), &f).height());
    EXPECT_EQ(DELayout.DERowHeight, 21);
    EXPECT_FALSE(LogOn.LargeScreen);
    EXPECT_EQ(ConfigIni().ReadString("Application", "LargeScreen", ""), "False");
    EXPECT_TRUE(Logged("DERowHeight4=21"));
}

TEST_F(DELayoutTest, SizeFilesAreCopiedOnceEachTimeTheDirectionChanges)
{
    // The list names the files to copy from the size's folder up into runfiles.
    WriteAppFile("runfiles/largescreen/fileList.txt", "menu.htm\r\n");
    WriteAppFile("runfiles/largescreen/menu.htm", "large");
    const std::string copied = AppPath("runfiles/menu.htm");
    TDataEntryForm& f = Create();
    f.SwitchToLargeScreenSettings();
    EXPECT_EQ(ReadWholeFile(copied), "large");
    EXPECT_TRUE(DEForm.LargeScreenFilesCopied);
    EXPECT_FALSE(DEForm.SmallScreenFilesCopied);
    // A copy is made once per switch: the file changed since stays.
    WriteAppFile("runfiles/menu.htm", "changed");
    f.SwitchToLargeScreenSettings();
    EXPECT_EQ(ReadWholeFile(copied), "changed");
    // No small-screen folder: nothing copied, but the flags change all the same.
    f.SwitchToSmallScreenSettings();
    EXPECT_EQ(ReadWholeFile(copied), "changed");
    EXPECT_TRUE(DEForm.SmallScreenFilesCopied);
    EXPECT_FALSE(DEForm.LargeScreenFilesCopied);
    // The small flag is already set, so this call copies nothing. The large flag was cleared by
    // the first small switch, which is why the next line copies again and replaces the changed
    // file.
    f.SwitchToSmallScreenSettings();
    f.SwitchToLargeScreenSettings();
    EXPECT_EQ(ReadWholeFile(copied), "large");
}

TEST_F(DELayoutTest, ASizeSwitchWithoutItsColourFileKeepsTheUsersColours)
{
    WriteConfig("[Keys]\nColor1_BG=12345\nColor1_FG=54321\n");
    TDataEntryForm& f = Create();
    // The colour has to be loaded from the configuration by the creation; without that the checks
    // after the switch would prove nothing.
    ASSERT_EQ(DEAppearance.AttribColors[0], 12345u);
    f.SwitchToSmallScreenSettings();
    EXPECT_EQ(DEAppearance.AttribColors[0], 12345u);
    EXPECT_EQ(ConfigIni().ReadInteger("Keys", "Color1_BG", 0), 12345);
    // The default of -7 comes back because the key is absent. Had the switch stored the whole
    // colour table, a value would be found here.
    EXPECT_EQ(ConfigIni().ReadInteger("Keys", "Color2_BG", -7), -7);  // no defaults written for the rest

    // With the file its colours become the current ones and are stored.
    WriteAppFile("runfiles/LargeScreenFonts.ini", "[Keys]\nColor1_BG=777\n");
    f.SwitchToLargeScreenSettings();
    EXPECT_EQ(DEAppearance.AttribColors[0], 777u);
    EXPECT_EQ(ConfigIni().ReadInteger("Keys", "Color1_BG", 0), 777);
}

TEST_F(DELayoutTest, SetScreenSizeResizesCentresAndRebuilds)
{
    struct TCase
    {
        bool Large;
        int ScreenW, ScreenH;
        QSize Size;
        QPoint Pos;
    };
    // The position is half the free space with the fraction dropped, and never negative: (1281 -
    // 800) / 2 = 240 and (601 - 600) / 2 = 0, while a form larger than the screen is put at 0,0 so
    // that its top left corner stays visible.
    for (const TCase& c :
         {TCase{true, 1280, 1024, {1024, 768}, {128, 128}}, TCase{false, 1280, 1024, {800, 600}, {240, 212}},
          TCase{false, 1281, 601, {800, 600}, {240, 0}}, TCase{true, 640, 480, {1024, 768}, {0, 0}}}) {
        form.reset();
        ResetDEFormForTests();
        TDataEntryForm& f = Create();
        pf::Application().SetScreenSizeForTests(c.ScreenW, c.ScreenH);
        LogToText();
        // Any value but -1 will do: the -1 found in the log afterwards must then have been set by
        // the size switch.
        DEFormState.BevelCountPrev = 3;
        // The count grows from case to case, so the check is on the difference.
        const int count = DataArrival.TriggerAvailCount;
        if (c.Large)
            f.Set1024x768();
        else
            f.Set800x600();
        EXPECT_EQ(f.size(), c.Size) << c.ScreenW;
        EXPECT_EQ(f.pos(), c.Pos) << c.ScreenW;
        EXPECT_EQ(LogOn.LargeScreen, c.Large);
        // The pass that ran rebuilt every field control and recorded the table.
        EXPECT_TRUE(Logged("Hide-BevelCountPrev=-1")) << c.ScreenW;
        EXPECT_EQ(DEFormState.BevelCountPrev, InputFields.BevelCount) << c.ScreenW;
        EXPECT_EQ(DataArrival.TriggerAvailCount, count + 1);
    }
}

// ---- User resizing -----------------------------------------------------------------------------------

TEST_F(DELayoutTest, UserResizeKeepsAtLeastTheSmallSize)
{
    struct TCase
    {
        int ScreenW;
        QSize Resized, Kept;
    };
    AppSwitches.DEResizeable = true;
    TDataEntryForm& f = Create();
    // The size is raised to at least 800 by 600, then the width is cut to the screen's. The screen
    // has the last word: on a screen 700 wide, 640 becomes 800 and then 700.
    for (const TCase& c : {TCase{1600, {1200, 900}, {1200, 900}}, TCase{1600, {640, 480}, {800, 600}},
                           TCase{1600, {700, 900}, {800, 900}}, TCase{1600, {1200, 500}, {1200, 600}},
                           TCase{1000, {1200, 900}, {1000, 900}}, TCase{700, {640, 480}, {700, 600}}}) {
        pf::Application().SetScreenSizeForTests(c.ScreenW, 1200);
        f.resize(c.Resized);
        // The handler is called directly, because the form is not shown and its resize handler has
        // not been attached by the test.
        f.FormResize();
        EXPECT_EQ(f.size(), c.Kept) << c.Resized.width() << "x" << c.Resized.height() << " on " << c.ScreenW;
    }
    // Not resizeable: the handler leaves the size alone.
    AppSwitches.DEResizeable = false;
    f.resize(640, 480);
    f.FormResize();
    EXPECT_EQ(f.size(), QSize(640, 480));
}

TEST_F(DELayoutTest, TheFirstUserResizeOnlyLogsTheLaterOnesWaitForTheIdleStep)
{
    AppSwitches.DEResizeable = true;
    pf::Application().SetScreenSizeForTests(1600, 1200);
    TDataEntryForm& f = Create();
    LogToText();
    f.SetResizeHandlerAttached(true);
    f.show();
    QApplication::processEvents();
    // Showing the window can itself bring a resize event, which would use up the first-time case.
    // Clearing both flags makes the next resize count as the first.
    DEForm.DEFormSizeSeen = false;
    Pending.DEFormResized = false;

    f.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), QSize(1200, 900));
    EXPECT_TRUE(Logged("DE.FormResize:H=900;W=1200"));
    EXPECT_TRUE(Logged("DEFormSizeHasBeenUpdated"));
    EXPECT_TRUE(DEForm.DEFormSizeSeen);
    EXPECT_FALSE(Pending.DEFormResized);

    f.resize(640, 480);
    // The second resize is corrected from 640 by 480 to the small size inside the handler and
    // leaves a request for the idle step. The correction must not leave the handler detached, or
    // later resizes would go unnoticed.
    QApplication::processEvents();
    EXPECT_EQ(f.size(), QSize(800, 600));
    EXPECT_TRUE(Pending.DEFormResized);
    EXPECT_TRUE(f.ResizeHandlerAttached());

    // Detached, a resize is the window's own business.
    Pending.DEFormResized = false;
    f.SetResizeHandlerAttached(false);
    f.resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_FALSE(Pending.DEFormResized);
    f.hide();
}

TEST_F(DELayoutTest, ResizesBeforeTheInitialisationHasFinishedAreIgnored)
{
    AppSwitches.DEResizeable = true;
    TDataEntryForm& f = Create();
    // While this is false a call must not even count as the first one. Otherwise the first call
    // after the initialisation would be taken for a later one and would request a rebuild at once.
    IdleMachine.InitThreadDone = false;
    f.UpdateSize();
    f.UpdateSize();
    EXPECT_FALSE(DEForm.DEFormSizeSeen);
    EXPECT_FALSE(Pending.DEFormResized);
    IdleMachine.InitThreadDone = true;
    f.UpdateSize();
    EXPECT_TRUE(DEForm.DEFormSizeSeen);
    EXPECT_FALSE(Pending.DEFormResized);
    f.UpdateSize();
    EXPECT_TRUE(Pending.DEFormResized);
}

}  // namespace
