// The screen-to-form pass: its change scan and early exits, the title bar from row 1, the family branches
// whose neighbours exist, the order in which it asks its neighbours, a message box inside the pass, the
// Pelk log-in page taken from the runfiles, and function keys outside 1..24.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/build/de_html_views.h"
#include "platform/html/html_view.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "navigation/nav_menu_build.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/virtual_key_map.h"
#include "platform/text/qt_text.h"
#include "screen/finder_settings.h"
#include "screen/popup_recognisers.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/dialog_recorder.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stand for runs of the field pass, of the pop-up finder and of the Jovik pop-up recogniser among the
// neighbours reached (see NoteBuiltNeighbours).
const char* const FieldPass = "TDataEntryForm field reconciliation and placement";
const char* const PopupFinder = "TDataEntryForm.mqFindPopupWindows";
const char* const JovikRecogniser = "TDataEntryForm.CheckForJovikpopupWindow";

class UpdateDisplayTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetUpdateDisplayForTests();
        ResetPopupRecognisersForTests();
        ResetMenuBuildForTests();
        ResetHostMessagesForTests();
        ResetLatePendingForTests();
        ResetCurrScreenRefreshForTests();
        ResetDEPaintForTests();
        ResetDEFormForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        selvane::SetNotYetBuiltObserver([this](const char* routine) {
            NoteBuiltNeighbours();
            reached.emplace_back(routine);
        });
        SetScreenText({"  ACME ORDERS", "", "Customer: ______"});
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        gui.reset();
        ResetDEFormForTests();
        ResetUpdateDisplayForTests();
        ShellFixture::TearDown();
    }

    // One pass without a form, then the log and the neighbours from here on.
    void Pass() { DEUpdateDisplay(); }
    // Records the current screen as shown, as a finished pass would, and forgets what was logged so far.
    void Shown()
    {
        Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
        Screen.LastBuiltScreenAttribs = Screen.CurrScreenAttribs;
        Screen.LastBuiltScreenXAttribs = Screen.CurrScreenXAttribs;
        reached.clear();
        OpenLogFile();
        logLinesNoted = 0;
    }
    bool PlanesRecorded() const
    {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (Screen.LastBuiltScreenChars(r, c) != Screen.CurrScreenChars(r, c) ||
                    Screen.LastBuiltScreenAttribs(r, c) != Screen.CurrScreenAttribs(r, c) ||
                    Screen.LastBuiltScreenXAttribs(r, c) != Screen.CurrScreenXAttribs(r, c))
                    return false;
        return true;
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static int CountLogged(const std::string& text)
    {
        const std::string log = Log();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // The log's texts in order (each line without its time stamp).
    static std::vector<std::string> LogTexts()
    {
        std::vector<std::string> lines;
        const std::string log = Log();
        std::size_t at = log.find('\n');  // the first line is the date
        while (at != std::string::npos && at + 1 < log.size()) {
            const std::size_t end = log.find_first_of("\r\n", at + 1);
            std::string line =
                log.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            if (line.size() > 10) lines.push_back(line.substr(10));
            at = log.find('\n', at + 1);
        }
        return lines;
    }
    // The field pass and the pop-up finders are built: each run of the field pass begins with its
    // "BevelCount=" line, each run of the finder with its "mqFindPopupWindows" line and each run of the Jovik
    // recogniser with its "newCheckForJovikpopupWindow" line, which stand for them among the neighbours
    // reached, in the order they came.
    void NoteBuiltNeighbours()
    {
        const std::vector<std::string> lines = LogTexts();
        for (; logLinesNoted < static_cast<int>(lines.size()); ++logLinesNoted) {
            const std::string& line = lines[logLinesNoted];
            if (line.rfind("BevelCount=", 0) == 0) reached.emplace_back(FieldPass);
            if (line == "mqFindPopupWindows") reached.emplace_back(PopupFinder);
            if (line == "newCheckForJovikpopupWindow") reached.emplace_back(JovikRecogniser);
        }
    }
    int Reached(const std::string& routine)
    {
        NoteBuiltNeighbours();
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    std::vector<std::string> ReachedOf(const std::vector<std::string>& of)
    {
        NoteBuiltNeighbours();
        std::vector<std::string> seen;
        for (const std::string& r : reached)
            if (std::find(of.begin(), of.end(), r) != of.end()) seen.push_back(r);
        return seen;
    }
    // The main window the pass finds among the application's forms.
    TGUIform& MainWindow()
    {
        gui = std::make_unique<TGUIform>();
        pf::Application().AdoptForm(gui.get());
        return *gui;
    }
    TDataEntryForm& CreateForm()
    {
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        Shown();
        return *form;
    }

    std::vector<std::string> reached;
    // A block selection of one cell, not yet drawn.
    static void SelectCell(int row, int col)
    {
        DESelection.somethingIsSelected = 2;
        DESelection.SelStartRow = DESelection.SelEndRow = row;
        DESelection.SelStartCol = DESelection.SelEndCol = col;
        DEPaint.CellSelection(row, col).Hilited = false;
    }
    int logLinesNoted = 0;
    std::unique_ptr<TDataEntryForm> form;
    std::unique_ptr<TGUIform> gui;
};

// ---- the change scan ----------------------------------------------------------------------------------

TEST_F(UpdateDisplayTest, AnUnchangedScreenEndsAfterTheScanAndTouchesNothing)
{
    Shown();
    SelectCell(2, 3);
    Pass();
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"UpdateDisplay-start", "No_Changes_exit"}));
    EXPECT_EQ(Reached(FieldPass), 0);
    EXPECT_FALSE(DEPaint.CellSelection(2, 3).Hilited) << "the selection is not drawn again";
}

TEST_F(UpdateDisplayTest, TheScanCountsCharactersAttributesAndExtendedAttributes)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Change;
        bool Changed;
    };
    const TCase cases[] = {
        {"a character", [] { Screen.CurrScreenChars(12, 40) = 'x'; }, true},
        {"a colour attribute", [] { Screen.CurrScreenAttribs(12, 40) = 0x1F; }, true},
        {"a colour attribute of a cell that blinked",
         [] {
             Screen.LastBuiltScreenXAttribs(12, 40) = XAttrBlink;
             Screen.CurrScreenXAttribs(12, 40) = XAttrBlink;
             Screen.CurrScreenAttribs(12, 40) = 0x1F;
         },
         false},
        {"an extended attribute", [] { Screen.CurrScreenXAttribs(12, 40) = XAttrBold; }, true},
        {"the forcing mark", [] { Screen.LastBuiltScreenXAttribs(1, 1) = 255; }, true},
        {"the last row", [] { Screen.CurrScreenChars(25, 1) = 'x'; }, true},
        {"the last row of a Unibol screen beyond DELastRow",
         [] {
             Families.AppTypeCode = 2;
             FinderSettings.DELastRow = 24;
             Screen.CurrScreenChars(25, 1) = 'x';
         },
         false},
        {"a column beyond ScreenCols", [] { Screen.CurrScreenChars(12, 81) = 'x'; }, false},
    };
    for (const TCase& c : cases) {
        Families.AppTypeCode = 0;
        SetScreenText({"  ACME ORDERS", "", "Customer: ______"});
        Shown();
        c.Change();
        Pass();
        EXPECT_EQ(CountLogged("No_Changes_exit"), c.Changed ? 0 : 1) << c.Name;
        EXPECT_EQ(Reached(FieldPass), c.Changed ? 1 : 0) << c.Name;
        EXPECT_EQ(CountLogged("UpdateDisplay-end"), c.Changed ? 1 : 0) << c.Name;
    }
}

TEST_F(UpdateDisplayTest, AFinishedPassRecordsTheScreenSoTheNextSeesNoChange)
{
    Shown();
    SetScreenRow(5, "Order number 4711");
    Pass();
    EXPECT_TRUE(PlanesRecorded());
    EXPECT_EQ(CountLogged("UpdateDisplay-end"), 1);
    Pass();
    EXPECT_EQ(CountLogged("No_Changes_exit"), 1);
    EXPECT_EQ(Reached(FieldPass), 1);
}

TEST_F(UpdateDisplayTest, TheEarlyExitsLeaveThePlanesForTheNextPass)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Arrange;
        const char* LastLog;       // the exit's last log text
        bool AfterFields = false;  // the exit comes after the field pass
    };
    const TCase cases[] = {
        {"a host dialog shows", [] { LatePending.HostDlgShowing = true; }, "DLGshowing-exit"},
        {"the HTML data-entry page", [] { Families.HTMLDataEntryMode = true; }, "UpdateDisplay-start"},
        {"a Trimbel menu in the screen",
         [] {
             Families.AppTypeCode = 4;
             UpdateDisplayAnswers.TrimbelMenuInUse = [] { return true; };
         },
         "TKmenu_so_clear_edits"},
        {"a sub-window arriving", [] { CurrScreenRefresh.SubWindowArriving = true; },
         "SubWindowArriving-UpdateDisplay-exit"},
        {"a Rulk menu while the background view is hidden",
         [] {
             Families.RulkSwitch = true;
             SetScreenRow(23, " Choice : __");
         },
         "UpdateDisplay-start"},
        {"an embedded menu still being drawn",
         [] {
             Families.UlvaroSwitch = true;
             // Top edge with the title tees, the last inside row still blank.
             SetScreenRow(4, "   \xDA\xC4\xB4 Menu \xC3\xC4\xC4\xC4\xC4\xC4\xBF");
             SetScreenRow(5, "   \xB3 1 Orders     \xB3");
             SetScreenRow(6, "   \xB3              \xB3");
             SetScreenRow(7, "   \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
         },
         "partial.embedded.menu", true},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        ResetLatePendingForTests();
        ResetCurrScreenRefreshForTests();
        ResetUpdateDisplayForTests();
        SetScreenText({"  ACME ORDERS", "", "Customer: ______"});
        Shown();
        SetScreenRow(10, "Something new");
        c.Arrange();
        const int before = CurrScreenRefresh.TermMode;
        Pass();
        const std::vector<std::string> log = LogTexts();
        ASSERT_FALSE(log.empty()) << c.Name;
        EXPECT_EQ(log.back(), c.LastLog) << c.Name;
        EXPECT_EQ(CountLogged("UpdateDisplay-end"), 0) << c.Name;
        EXPECT_EQ(Reached(FieldPass), c.AfterFields ? 1 : 0) << c.Name;
        EXPECT_FALSE(PlanesRecorded()) << c.Name;
        if (std::string(c.Name).find("Rulk") != std::string::npos) {
            EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
            EXPECT_EQ(DataArrival.PrevTermMode, before);
            EXPECT_TRUE(DataArrival.MenuTriggerReceived);
        }
    }
}

TEST_F(UpdateDisplayTest, ExitsReachTheirNeighbours)
{
    Shown();
    Families.HTMLDataEntryMode = true;
    // The header view is looked at first: its page is missing, so the header goes off for the run.
    Families.HTMLheaderForDEActive = true;
    Pass();
    EXPECT_FALSE(Families.HTMLheaderForDEActive);
    EXPECT_EQ(ReachedOf({"MakeHTMLDataEntry"}), (std::vector<std::string>{"MakeHTMLDataEntry"}));

    Families.HTMLDataEntryMode = false;
    Families.AppTypeCode = 4;
    UpdateDisplayAnswers.TrimbelMenuInUse = [] { return true; };
    TDataEntryForm& f = CreateForm();  // the field controls the menu takes away
    for (int n : {1, 200})
        f.PoolEdit(n)->show();
    InputFields.BevelCount = 3;
    reached.clear();
    Pass();
    for (int n : {1, 200})
        EXPECT_TRUE(f.PoolEdit(n)->isHidden()) << n;
    EXPECT_EQ(InputFields.BevelCount, 0);
}

TEST_F(UpdateDisplayTest, NorbreckRunsThePassWhileAHostDialogShows)
{
    Shown();
    SetScreenRow(10, "Something new");
    LatePending.HostDlgShowing = true;
    Families.NorbreckSwitch = true;
    Pass();
    EXPECT_EQ(CountLogged("DLGshowing-exit"), 0);
    EXPECT_EQ(CountLogged("UpdateDisplay-end"), 1);
}

TEST_F(UpdateDisplayTest, KwerinRowOneIsHiddenOnEveryPass)
{
    Families.Kwerinapp = true;
    Shown();
    Pass();
    EXPECT_EQ(CountLogged("No_Changes_exit"), 1);
    for (int c = 1; c <= 80; ++c)
        ASSERT_EQ(Screen.CurrScreenXAttribs(1, c), XAttrHidden) << c;
    EXPECT_EQ(Screen.CurrScreenXAttribs(1, 81), 0);
}

TEST_F(UpdateDisplayTest, TrequaHybridPendingForcesAChange)
{
    Families.Trequaapp = true;
    DataArrival.TrequaHybridState = 1;
    Shown();
    Pass();
    EXPECT_EQ(CountLogged("No_Changes_exit"), 0);
    EXPECT_EQ(Reached(FieldPass), 1);
}

// ---- the neighbours in order --------------------------------------------------------------------------

TEST_F(UpdateDisplayTest, AChangedScreenAsksItsNeighboursInOrder)
{
    Shown();
    SetScreenRow(10, "Something new");
    Families.Jovikapp = true;
    Families.WyndSwitch = true;
    Families.KelmarSwitch = true;
    // New host data, so the Wynd check reads row 24; finding no prompt there it hides the prompt bar.
    DataArrival.TriggerAvailCount = 1;
    LatePending.HandleLookupPending = true;
    Screen.CursorRow = 3;
    Screen.CursorCol = 10;
    DEAppearance.UseSubWindows = true;
    MainWindow();
    SelectCell(2, 3);
    Pass();
    const std::vector<std::string> order = {JovikRecogniser, PopupFinder, FieldPass};
    EXPECT_EQ(ReachedOf(order), order);
    EXPECT_EQ(CountLogged("WyndMsgNotFound"), 1);
    // The mouse selection is drawn again over what the pass painted.
    EXPECT_TRUE(DEPaint.CellSelection(2, 3).Hilited);
    EXPECT_EQ(CountLogged("Special-HandleLookup"), 1);
    // The lookup reader ran (and found no browse box on this terminal screen).
    EXPECT_EQ(CountLogged("mqMsgRawMode-exit-HandleLookup"), 1);
    EXPECT_FALSE(LatePending.HandleLookupPending);
    EXPECT_EQ(DEForm.DEScreenLeftOffset, 14);
    EXPECT_EQ(DEForm.DELayoutRowHeight, 20);
}

TEST_F(UpdateDisplayTest, LayoutValuesFollowTheModes)
{
    struct TCase
    {
        bool Condensed, Tolva, RawPanel, Header;
        int Left, RowHeight, Top;
    };
    const TCase cases[] = {
        {false, false, false, false, 14, 20, 4},
        {true, true, false, false, 0, 20, 4},
        {false, true, false, false, 28, 20, 4},
        {false, false, true, true, 14, 16, 4 + 30},
    };
    DELayout.DECharHeight = 16;
    FamilySettings.HTMLheaderForDEHeight = 30;
    for (const TCase& c : cases) {
        FinderSettings.CondensedMode = c.Condensed;
        Families.TolvaSwitch = c.Tolva;
        FinderSettings.RawTermPanelMode = c.RawPanel;
        Families.HTMLheaderForDE = c.Header;
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        Pass();
        EXPECT_EQ(DEForm.DEScreenLeftOffset, c.Left);
        EXPECT_EQ(DEForm.DELayoutRowHeight, c.RowHeight);
        EXPECT_EQ(DEForm.DEScreenTopOffset, c.Top);
        EXPECT_EQ(DEForm.DELayoutCharWidth, 9);
    }
}

// ---- the title bar ------------------------------------------------------------------------------------

std::string Padded(const std::string& s, std::size_t width)
{
    std::string r = s;
    r.resize(width, ' ');
    return r;
}

TEST_F(UpdateDisplayTest, TitleBarCaptionFromRowOne)
{
    // Five pixels a character: a blank is 5 pixels, the padding (3 x 36 - 16) / 5 = 18 blanks and the
    // width available 800 - 4 x 36 - 8 - 4 = 644 pixels.
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 5; };
    const std::string order = "SALES  ORDER ENTRY        12/05/24";
    const std::string pad(18, ' ');
    struct TCase
    {
        const char* Name;
        TTitleBarInput In;
        std::string Caption;
    };
    TTitleBarInput plain;
    plain.Row1 = Padded("  " + order, 132);
    TTitleBarInput unibol = plain;
    unibol.AppTypeCode = 2;
    TTitleBarInput trimbel;
    trimbel.AppTypeCode = 4;
    trimbel.Row1 = Padded("ignored  row one", 132);
    trimbel.Row2 = Padded("ACME  Orders", 126) + "Page 1";
    TTitleBarInput tolva;
    tolva.Tolva = true;
    tolva.Row1 = Padded("\xDA\xC4\xC4 Tolva \xC4\xC4  Stock  \xC4\xBF", 132);
    TTitleBarInput hanvor;
    hanvor.Hanvor = true;
    hanvor.Row1 = Padded("   Hanvor Payroll   ", 132);
    const TCase cases[] = {
        // (644 - 5 x (18 + 34) - 1) / 5 = 76 blanks, centred.
        {"centred", plain, pad + std::string(38, ' ') + order + std::string(38, ' ')},
        // 16 pixels more for the Unibol type: 73 blanks, the odd one behind.
        {"Unibol", unibol, pad + std::string(36, ' ') + order + std::string(37, ' ')},
        // Row 2 in three parts: (644 - 5 x (18 + 6) - 5 x 4 - 1) / 10 = 50 blanks before the middle.
        {"Trimbel", trimbel, "ACME" + std::string(50, ' ') + "Orders" + "Page 1"},
        // Frame characters removed; (644 - 5 x (18 + 5) - 5 x 5 - 1) / 10 = 50.
        {"Tolva", tolva, "Tolva" + std::string(50, ' ') + "Stock"},
        {"Hanvor", hanvor, "Hanvor Payroll"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TitleBarCaption(c.In, width), c.Caption) << c.Name;
    EXPECT_EQ(UpdateDisplayState.TitleBarBlankWidth, 5);
}

TEST_F(UpdateDisplayTest, TitleBarCaptionOfANarrowFormHasNoPadBlanks)
{
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 5; };
    TTitleBarInput in;
    in.Row1 = Padded("  ORDERS", 132);
    in.FormWidth = 100;
    EXPECT_EQ(TitleBarCaption(in, width), std::string(18, ' ') + "ORDERS");
    in.ScreenCols = 0;  // never a division by nothing
    EXPECT_EQ(TitleBarCaption(in, width), std::string(18, ' ') + "ORDERS");
}

TEST_F(UpdateDisplayTest, OnlyAChangeInRowOneRewritesTheCaption)
{
    TDataEntryForm& f = CreateForm();
    FinderSettings.PutDERow1inTitleBar = true;
    const QString designed = f.windowTitle();
    SetScreenRow(10, "Something new");
    f.UpdateDisplay();
    EXPECT_EQ(f.windowTitle(), designed);

    SetScreenRow(1, "  ACME ORDERS    Week 12");
    f.UpdateDisplay();
    EXPECT_NE(f.windowTitle(), designed);
    EXPECT_TRUE(f.windowTitle().contains("ACME ORDERS    Week 12"));
    TTitleBarInput in;
    in.Row1 = std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(1)), 132);
    in.Row2 = std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(2)), 132);
    in.FormWidth = f.width();
    EXPECT_EQ(f.windowTitle(), pf::FromCp437(TitleBarCaption(in)));

    // Off: row 1 stays on the screen.
    FinderSettings.PutDERow1inTitleBar = false;
    const QString now = f.windowTitle();
    SetScreenRow(1, "  OTHER");
    f.UpdateDisplay();
    EXPECT_EQ(f.windowTitle(), now);
}

// ---- family branches ----------------------------------------------------------------------------------

TEST_F(UpdateDisplayTest, PelkMenuWithoutFieldsBuildsTheMenuPage)
{
    CreateForm();  // the background view is the form's
    MainWindow();
    DialogRecorder boxes;
    Families.Pelkapp = true;
    UpdateDisplayAnswers.Pelkmenu = [](int& first, int& last, int& left, int& right) {
        first = 4;
        last = 18;
        left = 10;
        right = 70;
        return true;
    };
    TrigSettings.NumberTitleRows = 3;
    MenuBuild.MenuTopRow = 2;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    EXPECT_TRUE(FinderSettings.PelkMenuShown);
    EXPECT_TRUE(DataArrival.AutoHTMLmenu);
    EXPECT_EQ(ReachedOf({"TGUIform.BuildHTMLMenu"}), (std::vector<std::string>{"TGUIform.BuildHTMLMenu"}));
    // The menu's rows were read into the navigation slots.
    bool rowTen = false;
    for (int s = 1; s <= NavSlotTable.NavSlotCount; ++s)
        rowTen = rowTen || (NavSlotTable.NavSlots[s].Row == 10 &&
                            NavSlotTable.NavSlots[s].Text.rfind("Something new", 0) == 0);
    EXPECT_TRUE(rowTen);
    ASSERT_NE(DEHtmlViews(), nullptr);
    EXPECT_TRUE(DEHtmlViews()->BackgroundHTMLViewer->isEnabled());
    const std::vector<std::string> log = LogTexts();
    const std::vector<std::string> steps = {"Pelkmenu.Before.BuildNavFromTE", "Pelkmenu.After.BuildNavFromTE",
                                            "Pelkmenu.After.DisplayAsOutlineFromTE",
                                            "Pelkmenu.After.BuildHTMLmenu", "BGMenuViewerFileNotFound: "};
    std::vector<std::string> seen;
    for (const std::string& l : log)
        if (std::find(steps.begin(), steps.end(), l) != steps.end()) seen.push_back(l);
    EXPECT_EQ(seen, steps);
    // The saved values come back; the rectangle stays for the page builder.
    EXPECT_EQ(TrigSettings.NumberTitleRows, 3);
    EXPECT_EQ(MenuBuild.MenuTopRow, 2);
    EXPECT_EQ(MenuBuild.EmbeddedTopRow, 4);
    EXPECT_EQ(MenuBuild.EmbeddedRightCol, 70);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "BGMenuViewerFileNotFound: ");
    EXPECT_EQ(CountLogged("UpdateDisplay-end"), 1);
}

TEST_F(UpdateDisplayTest, PelkMenuWithFieldsDisablesTheBackgroundView)
{
    CreateForm();  // the background view is the form's
    Families.Pelkapp = true;
    UpdateDisplayAnswers.Pelkmenu = [](int& first, int& last, int& left, int& right) {
        first = 4, last = 18, left = 10, right = 70;
        return true;
    };
    InputFields.BevelCount = 2;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    ASSERT_NE(DEHtmlViews(), nullptr);
    EXPECT_FALSE(DEHtmlViews()->BackgroundHTMLViewer->isEnabled());
    EXPECT_EQ(NavSlotTable.NavSlotCount, 0) << "no menu was read";
    EXPECT_FALSE(DataArrival.AutoHTMLmenu);
}

TEST_F(UpdateDisplayTest, PelkLoginPageComesFromTheRunfiles)
{
    CreateForm();  // the background view is the form's
    Families.Pelkapp = true;
    DialogRecorder boxes;
    Shown();
    SetScreenRow(18, "   Supportable Days: 12");
    Pass();
    EXPECT_EQ(CountLogged("BGHTMLViewerFileNotFound: c:\\quillon\\html\\pelk-login.htm"), 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "BGHTMLViewerFileNotFound: c:\\quillon\\html\\pelk-login.htm");
    ASSERT_NE(DEHtmlViews(), nullptr);
    EXPECT_TRUE(DEHtmlViews()->BackgroundHTMLViewer->isHidden());
    // With the page in the runfiles it is loaded into the real view: html_system_tests.
}

TEST_F(UpdateDisplayTest, RulkChoiceOverAVisibleMenuChecksForSubWindows)
{
    CreateForm();  // the background view is the form's
    // The stand-in background view is never visible, so the menu branch ends the pass; a screen without
    // the prompt enables the view and goes on.
    Families.RulkSwitch = true;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    ASSERT_NE(DEHtmlViews(), nullptr);
    EXPECT_TRUE(DEHtmlViews()->BackgroundHTMLViewer->isEnabled());
    EXPECT_EQ(CountLogged("UpdateDisplay-end"), 1);
    EXPECT_FALSE(DataArrival.MenuTriggerReceived);
}

TEST_F(UpdateDisplayTest, UlvaroEmbeddedMenuIsBuiltFromItsBox)
{
    MainWindow();
    Families.UlvaroSwitch = true;
    Shown();
    SetScreenRow(4, "   \xDA\xC4\xB4 Menu \xC3\xC4\xC4\xC4\xC4\xC4\xBF");
    SetScreenRow(5, "   \xB3 1 Orders     \xB3");
    SetScreenRow(6, "   \xB3 9 Exit       \xB3");
    SetScreenRow(7, "   \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    Pass();
    EXPECT_EQ(CountLogged("ss=9 Exit"), 1);
    EXPECT_EQ(CountLogged("EmbedMenu.After.BuildHTMLmenu"), 1);
    EXPECT_EQ(MenuBuild.EmbeddedTopRow, 4);
    EXPECT_EQ(MenuBuild.EmbeddedBottomRow, 7);
    EXPECT_EQ(MenuBuild.EmbeddedLeftCol, 4);
    EXPECT_EQ(MenuBuild.EmbeddedRightCol, 19);
    EXPECT_FALSE(UpdateDisplayState.EmbeddedMenuExpected);
    // No page was built by the stand-in builder: no panel is shown.
    EXPECT_EQ(Reached("TDataEntryForm.MenuSWpanel.Show"), 0);
    EXPECT_TRUE(PlanesRecorded());
}

TEST_F(UpdateDisplayTest, QadrikMenuStateIsResetOffTheMenuScreen)
{
    Families.QadrikMode = true;
    UpdateDisplayState.QadrikMenuShown = true;
    UpdateDisplayState.Qadrik74row5Str = "old";
    FinderSettings.QadrikMenuSelectionInputFieldPending = true;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    EXPECT_FALSE(UpdateDisplayState.QadrikMenuShown);
    EXPECT_TRUE(UpdateDisplayState.Qadrik74row5Str.empty());
    EXPECT_FALSE(FinderSettings.QadrikMenuSelectionInputFieldPending);
    EXPECT_EQ(CountLogged("Qadrik74row5Str:=null"), 1);
    EXPECT_EQ(CountLogged("QadrikMenuSelectionInputFieldPending=False3"), 1);
}

TEST_F(UpdateDisplayTest, QadrikCustomMenuRecordsTheScreenAndEndsThePass)
{
    Families.QadrikMode = true;
    UpdateDisplayState.QadrikCustomHTMLmenuInUse = true;
    Shown();
    SetScreenRow(1, std::string(65, ' ') + "Selection");
    Pass();
    const std::vector<std::string> log = LogTexts();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "QadrikCustomHTMLmenuInUse=True");
    EXPECT_EQ(log.back(), "ExitUpdateDisplayEarly");
    EXPECT_TRUE(PlanesRecorded());
}

TEST_F(UpdateDisplayTest, QadrikArrowNavigationRemembersRowFive)
{
    Families.QadrikMode = true;
    // The switch is the form's, read from [Keys] when its height is set; the form then goes again, so
    // the pass below runs on its own as before.
    WriteConfig("[Keys]\nQadrikoptimizedArrowNavigation=True\n");
    CreateForm().SetHeight(600);
    form.reset();
    ASSERT_TRUE(DEForm.QadrikoptimizedArrowNavigation);
    Shown();
    SetScreenRow(1, std::string(67, ' ') + "Option");
    SetScreenRow(5, "  1. Orders");
    Pass();
    EXPECT_TRUE(UpdateDisplayState.QadrikMenuShown);
    EXPECT_TRUE(FinderSettings.QadrikMenuSelectionInputFieldPending);
    EXPECT_EQ(CountLogged("QadrikMenuSelectionInputFieldPending=T"), 1);
    FinderSettings.QadrikMenuSelectionInputFieldPending = false;
    SetScreenRow(10, "same menu");
    SetScreenRow(12, std::string(39, ' ') + char(FrameVert));
    Pass();
    EXPECT_EQ(CountLogged("SameMenu-DontOutputThePeriod"), 1);
    // The second pass saw the menu shown before and asked for a pop-up over it: the line drawn over the
    // menu is one, so the menu is not built again.
    EXPECT_EQ(CountLogged("LineDrawFoundInMenu-r=12,c=40"), 1);
    EXPECT_EQ(PopupRecognisers.QadrikMenuPopupState, 2);
    EXPECT_EQ(CountLogged("QadrikMenuSelectionInputFieldPending=False2"), 1);
}

TEST_F(UpdateDisplayTest, QadrikArrowNavigationOffInTheIniLeavesRowFiveAlone)
{
    Families.QadrikMode = true;
    WriteConfig("[Keys]\nQadrikoptimizedArrowNavigation=False\n");
    CreateForm().SetHeight(600);
    form.reset();
    Shown();
    SetScreenRow(1, std::string(67, ' ') + "Option");
    SetScreenRow(5, "  1. Orders");
    Pass();
    EXPECT_TRUE(UpdateDisplayState.QadrikMenuShown);
    EXPECT_FALSE(FinderSettings.QadrikMenuSelectionInputFieldPending);
    EXPECT_EQ(CountLogged("QadrikMenuSelectionInputFieldPending=T"), 0);
    EXPECT_TRUE(UpdateDisplayState.Qadrik74row5Str.empty());
}

TEST_F(UpdateDisplayTest, IndexSearchFlagIsKeptOnlyWhileItsPromptShows)
{
    FinderSettings.MQIndexSearchFound = true;
    Shown();
    SetScreenRow(12, "  Enter Index Search Data:");
    SetScreenRow(14, "  Press  Enter  To Start Search");
    Pass();
    EXPECT_TRUE(FinderSettings.MQIndexSearchFound);
    EXPECT_EQ(CountLogged("MQIndexSearchFound:=True1"), 1);
    SetScreenRow(12, "");
    Pass();
    EXPECT_FALSE(FinderSettings.MQIndexSearchFound);
    EXPECT_EQ(CountLogged("MQIndexSearchFound:=False"), 2);
}

TEST_F(UpdateDisplayTest, WyndPromptChangeMarksTheBevelledCellsChanged)
{
    Families.WyndSwitch = true;
    AppSwitches.UseDisabled = true;
    DEPaint.BevelFieldCells(6, 20) = true;
    Shown();
    SetScreenRow(24, "  ENTER FIELD TO CHANGE: __");
    Pass();
    EXPECT_TRUE(FinderSettings.WyndFieldsEnabled);
    // The pass recorded the screen after marking, so the mark is gone again, but the saved copy keeps it.
    EXPECT_EQ(ScreenStack.SaveScreenXAttribs(6, 20), 255);
    EXPECT_EQ(ScreenStack.SaveScreenXAttribs(6, 21), 0);
    EXPECT_EQ(CountLogged("CheckWyndMsg"), 1);
}

TEST_F(UpdateDisplayTest, CaptureAndCharByCharFlagsCloseThePass)
{
    Families.WyndSwitch = true;
    UpdateDisplayState.CaptureCUIpending2 = true;
    UpdateDisplayState.CharByCharRegionChanged = true;
    DEPaint.BevelFieldCells(3, 11) = true;
    Screen.CursorRow = 3;
    Screen.CursorCol = 11;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    EXPECT_TRUE(Pending.CaptureCUIpending);
    EXPECT_FALSE(UpdateDisplayState.CaptureCUIpending2);
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    const std::vector<std::string> log = LogTexts();
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 7, log.end()),
              (std::vector<std::string>{"CaptureCUIpending2:=F", "CaptureCUIpending3:=T",
                                        "CharByCharRegionChanged:=False", "showTheCaret:=True4",
                                        "DequeueKeysWhenNotInEditField1", "DequeueKeysWhenNotInEditField2",
                                        "UpdateDisplay-end"}));
}

TEST_F(UpdateDisplayTest, BlockModeGivesTheFieldLastEnteredTheFocus)
{
    Families.BlockMode = true;
    InputFields.BevelCount = 2;
    InputFields.Bevels[1] = tBevels{};
    InputFields.Bevels[1].Row = 3, InputFields.Bevels[1].Col = 11;
    InputFields.Bevels[2].Row = 5, InputFields.Bevels[2].Col = 11;
    DEFieldFocus.BlockFieldRow = 5;
    DEFieldFocus.BlockFieldCol = 11;
    Shown();
    SetScreenRow(10, "Something new");
    Pass();
    // The field's index, not its edit's component index.
    EXPECT_EQ(CountLogged("MakeComponentActive=2"), 1);
}

// ---- a message box inside the pass --------------------------------------------------------------------

TEST_F(UpdateDisplayTest, AMessageBoxInsideThePassDefersANestedPass)
{
    Families.QadrikMode = true;
    Shown();
    SetScreenRow(1, std::string(65, ' ') + "Selection");
    SetScreenRow(23, "  ERROR: no such item");
    SetScreenRow(25, "Press space bar to continue.");
    int boxes = 0;
    const pf::TDialogResponder previous = pf::CurrentDialogResponder();
    pf::SetDialogResponder([&](const pf::TDialogRequest& request, QString*) {
        ++boxes;
        EXPECT_EQ(request.text, "ERROR: no such item");
        // While the box is up the host answers and the idle step asks for the pass again.
        SetScreenRow(23, "");
        SetScreenRow(25, "");
        SetScreenRow(8, "Item list");
        DEUpdateDisplay();
        EXPECT_EQ(CountLogged("UpdateDisplay-start"), 1);
        return pf::mrOk;
    });
    Pass();
    pf::SetDialogResponder(previous);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(CountLogged("UpdateDisplay-reentry-deferred"), 1);
    // The nested request ran once after the pass, on what the host sent during the box.
    std::vector<std::string> marks;
    for (const std::string& l : LogTexts())
        if (l == "UpdateDisplay-start" || l == "UpdateDisplay-end" || l == "No_Changes_exit")
            marks.push_back(l);
    EXPECT_EQ(marks, (std::vector<std::string>{"UpdateDisplay-start", "UpdateDisplay-end",
                                               "UpdateDisplay-start", "UpdateDisplay-end"}));
    EXPECT_EQ(Reached(FieldPass), 2);
    EXPECT_TRUE(PlanesRecorded());
    EXPECT_FALSE(UpdateDisplayState.Running);
}

TEST_F(UpdateDisplayTest, ANestedRequestWithoutNewScreenFindsNoChange)
{
    Families.QadrikMode = true;
    Shown();
    SetScreenRow(1, std::string(65, ' ') + "Selection");
    SetScreenRow(25, "Press space bar to continue.");
    const pf::TDialogResponder previous = pf::CurrentDialogResponder();
    QString text;
    pf::SetDialogResponder([&](const pf::TDialogRequest& request, QString*) {
        text = request.text;
        DEUpdateDisplay();
        return pf::mrOk;
    });
    Pass();
    pf::SetDialogResponder(previous);
    EXPECT_EQ(text, "Continue?");
    EXPECT_EQ(CountLogged("UpdateDisplay-start"), 2);
    EXPECT_EQ(CountLogged("No_Changes_exit"), 1);
}

// ---- function keys outside 1..24 ----------------------------------------------------------------------

TEST_F(UpdateDisplayTest, FunctionKeysOutsideOneToTwentyFourAreUnmapped)
{
    ResetKeyMapForTests();
    // The keys are pressed alone, whatever modifiers an earlier test left Qt believing are held.
    pf::SetKeyboardState(0);
    // Entries for the keys next to the function-key range: the keypad's divide key (111) and the key after
    // F24 (136) must never stand in for "F0" or "F25".
    for (const char* line : {"Divide=111,14,/", "F1=112,14,\x1bOP", "F24=135,14,F24!", "Next=136,14,NEXT"}) {
        const std::string l = line;
        KeyMap.KeyMapValues.Add(l);
        KeyMap.KeyMapNames.Add(l.substr(0, l.find('=')));
    }
    TGUIform& gui = MainWindow();
    struct TCase
    {
        int N;
        std::string Expected;
    };
    const TCase cases[] = {{0, ""}, {-1, ""}, {25, ""}, {1000, ""}, {1, "\x1bOP"}, {24, "F24!"}};
    for (const TCase& c : cases) {
        std::string text = "stale";
        gui.GetFKeyValue(c.N, text);
        EXPECT_EQ(text, c.Expected) << c.N;
    }
    for (const char* token : {"<F0>", "<F25>"}) {
        std::string text = token;
        TranslateFnToken(text);
        EXPECT_EQ(text, token);
    }
}

}  // namespace
