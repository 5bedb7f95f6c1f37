// The host pop-ups as box panels, a box over the Qadrik menu, the Pelk menu's box and the menu timer's
// refresh.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_panel.h"
#include "dataentry/input/de_buttons.h"
#include "services/controls/grad_btn.h"
#include "finder_test_support.h"
#include "hostcmd/mq_popups.h"
#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "screen/drawn_boxes.h"
#include "screen/finder_settings.h"
#include "screen/popup_recognisers.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/update_curr_screen.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A rectangle as (top, left, bottom, right).
using TRect = std::tuple<int, int, int, int>;

// Shared fixture for the finder tests. A test fills the host's pop-up table or a framed screen,
// runs a finder, then reads the results back from the global box, panel and pop-up records. What
// leaves no record is checked through the text log and through the names of the routines that were
// reached.
class PopupFindersTest : public FinderTest
{
protected:
    void SetUp() override
    {
        FinderTest::SetUp();
        ResetmqPopupsForTests();
        ResetPopupRecognisersForTests();
        ResetCurrScreenRefreshForTests();
        // CountLogged reads the text log file, so logging has to be on and the file open before a
        // test runs a finder.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // The observer captures this fixture by pointer, so it must be removed before the fixture
        // is destroyed. TearDown does that first.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        ResetmqPopupsForTests();
        ResetPopupRecognisersForTests();
        ResetCurrScreenRefreshForTests();
        FinderTest::TearDown();
    }
    static int CountLogged(const std::string& text)
    {
        // The whole file is read again on each call and nothing clears it between cases, so counts
        // grow through a test. Looped tests take the count before the step and expect a
        // difference.
        return CountOccurrences(ReadWholeFile(TextLogFileName()), text);
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    // Sets only the shown flag and the rectangle. The panel number from an earlier search stays in
    // the record, so a second call with the same n moves an open pop-up rather than making a new
    // one.
    static void OpenPopup(int n, int top, int left, int bottom, int right)
    {
        TmqPopup& p = mqPopups.Popups[n];
        p.Shown = true;
        p.TRow = top, p.LCol = left, p.BRow = bottom, p.RCol = right;
    }
    static std::vector<TRect> Boxes()
    {
        std::vector<TRect> out;
        // Slots count from 1, and those not in use are skipped. Three corners give the four sides:
        // top and left from the top-left corner, bottom from the bottom-left, right from the
        // top-right.
        for (int k = 1; k <= MaxSW; ++k) {
            const tSWinfo& b = DrawnBoxes.SW[k];
            if (b.InUse) out.emplace_back(b.TLrow, b.TLcol, b.BLrow, b.TRcol);
        }
        return out;
    }
    static std::vector<std::pair<int, int>> Overlaps()
    {
        std::vector<std::pair<int, int>> out;
        // Behind and Front are box slots, not pop-up numbers: pop-ups 3 and 7 in slots 1 and 2
        // come out as the pair {1, 2}.
        for (int p = 1; p <= DrawnBoxes.SWoverlapCount; ++p)
            out.emplace_back(DrawnBoxes.SWoverlaps[p].Behind, DrawnBoxes.SWoverlaps[p].Front);
        return out;
    }
    static std::vector<int> PanelsInUse()
    {
        std::vector<int> out;
        // Starts at 2 because panel 1 is the screen panel, which shows the cells that no box
        // covers.
        for (int k = 2; k <= DEPanelCount; ++k)
            if (DEMaps.DEPinfo[k].InUse) out.push_back(k);
        return out;
    }
    static std::vector<int> PopupPanels()
    {
        std::vector<int> out;
        // The result counts from 0 and pop-ups from 1, so element p - 1 belongs to pop-up p. A
        // value of 0 means the pop-up has no panel.
        for (int p = 1; p <= MaxmqPopups; ++p)
            out.push_back(mqPopups.Popups[p].DEPinfoNdx);
        return out;
    }
    // Every cell of the 25 x 80 screen shows the screen panel.
    static bool AllOnScreenPanel()
    {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (DEMaps.RC2SW(r, c) != 1) return false;
        return true;
    }

    std::vector<std::string> reached;
};

// ---- the host's pop-ups ---------------------------------------------------------------------------------

TEST_F(PopupFindersTest, OpenPopupsTakePanelsInPopupOrderAndLaterOnesLieInFront)
{
    // Left over from a drawn-box search: a stale box and set flags that must not survive.
    DrawnBoxes.SW[1].VertBelowTL = DrawnBoxes.SW[1].ExtraFlag = DrawnBoxes.SW[1].TLfound = true;
    // If this stale slot survived the search, Boxes would return a third rectangle.
    DrawnBoxes.SW[5].InUse = true;
    // Opened in the order 7, 3 on purpose. Slots follow the pop-up number, so pop-up 3 gets slot 1
    // and panel 2, and pop-up 7 gets slot 2 and panel 3.
    OpenPopup(7, 10, 30, 14, 60);
    OpenPopup(3, 2, 3, 5, 20);
    DEmqFindPopupWindows();

    EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 3, 5, 20}, {10, 30, 14, 60}}));
    const tSWinfo& b = DrawnBoxes.SW[1];
    EXPECT_EQ(b.Popup, 3);
    EXPECT_EQ(DrawnBoxes.SW[2].Popup, 7);
    // The rectangle 2, 3, 5, 20 must also fill the corner fields that Boxes does not read, such as
    // the bottom-right corner at row 5, column 20.
    EXPECT_EQ(std::make_tuple(b.TRrow, b.TRcol, b.BLcol, b.BRrow, b.BRcol), std::make_tuple(2, 20, 3, 5, 20));
    EXPECT_FALSE(b.TLfound || b.TRfound || b.BLfound || b.BRfound || b.VertBelowTL || b.ExtraFlag);
    // They do not touch, and still make a pair: pop-up 3 behind.
    EXPECT_EQ(Overlaps(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(CountLogged("OverlayedBy.10.i=1.j=2"), 1);
    EXPECT_EQ(PopupPanels(), (std::vector<int>{0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    // This record is indexed by pop-up number and holds top, bottom, left, right and then the
    // panel, an order that differs from TRect.
    EXPECT_EQ(PopupRecognisers.PopupWindows[7], (TPopupWindowRec{10, 14, 30, 60, 3, false}));
    // The map holds panel numbers, not slots. Row 3, column 10 lies in the box of slot 1 and gives
    // panel 2; row 8, column 8 lies in neither box and gives the screen panel.
    EXPECT_EQ(DEMaps.RC2SW(3, 10), 2);
    EXPECT_EQ(DEMaps.RC2SW(12, 40), 3);
    EXPECT_EQ(DEMaps.RC2SW(8, 8), 1);
    EXPECT_EQ(CountLogged("mqPopup=7 mqSW[2].TLrow=10 mqBLrow=14 mqTLcol=30 mqTRcol=60 mqDEPinfoNdx=3"), 1);
    EXPECT_EQ(CountLogged("AssignPanel-3_for_SW=2"), 1);

    // Pop-up 3 moves under part of pop-up 7: the later pop-up owns the cells they share.
    OpenPopup(3, 8, 20, 12, 40);
    // With the last built characters equal to the current ones, no differing text can mark pop-up
    // 7's panel as changed.
    Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
    DEmqFindPopupWindows();
    // Row 11, column 35 lies in both rectangles (rows 8-12, columns 20-40 and rows 10-14, columns
    // 30-60) and goes to the later pop-up. Column 25 lies only in pop-up 3.
    EXPECT_EQ(DEMaps.RC2SW(11, 35), DrawnBoxes.SW[2].Panel);
    EXPECT_EQ(DEMaps.RC2SW(11, 25), DrawnBoxes.SW[1].Panel);
    // Pop-up 7 kept its rectangle and so its panel, unchanged; pop-up 3's panel is laid out afresh.
    EXPECT_EQ(DrawnBoxes.SW[2].Panel, 3);
    EXPECT_FALSE(DEMaps.DEPinfo[3].Changed);
    EXPECT_FALSE(DEMaps.DEPinfo[3].ContentChanged);
    EXPECT_TRUE(DEMaps.DEPinfo[DrawnBoxes.SW[1].Panel].Changed);
}

// The same finders over a real data-entry form, whose painter shows the panels they assign.
class PopupPanelsTest : public PopupFindersTest
{
protected:
    void SetUp() override
    {
        PopupFindersTest::SetUp();
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        DEForm.DEPanels[1]->setGeometry(10, 28, 748, 488);
    }
    void TearDown() override
    {
        // The form is destroyed before the shared form state is reset, and the base fixture is
        // taken down last, the reverse of SetUp.
        form.reset();
        ResetDEFormForTests();
        PopupFindersTest::TearDown();
    }
    // The box panels the form shows.
    std::vector<int> ShownPanels() const
    {
        std::vector<int> out;
        // isVisibleTo tells whether a panel would be visible if the form were, so the form itself
        // need not be on screen. Panels that do not exist are skipped.
        for (int k = 2; k <= DEPanelCount; ++k)
            if (DEForm.DEPanels[k] && DEForm.DEPanels[k]->isVisibleTo(form.get())) out.push_back(k);
        return out;
    }
    std::unique_ptr<TDataEntryForm> form;
};

TEST_F(PopupPanelsTest, NoOpenPopupReleasesEveryPanel)
{
    // Pop-up p covers rows p to p + 2 and columns 2p to 2p + 10. Pop-ups 1 and 10 do not touch,
    // yet every pair counts as an overlap: 10 * 9 / 2 = 45.
    for (int p = 1; p <= MaxmqPopups; ++p)
        OpenPopup(p, p, 2 * p, p + 2, 2 * p + 10);
    DEmqFindPopupWindows();
    ASSERT_EQ(PanelsInUse().size(), 10u);
    ASSERT_EQ(DrawnBoxes.SWoverlapCount, 45);
    // The panels must really be showing first, or the later check that none are shown would prove
    // nothing.
    form->UpdateDisplay2();
    ASSERT_EQ(ShownPanels(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    ResetmqPopupsForTests();
    // No UpdateDisplay2 follows here, so the search itself has to take the released panels off the
    // form.
    DEmqFindPopupWindows();
    EXPECT_EQ(Boxes(), std::vector<TRect>{});
    EXPECT_EQ(PanelsInUse(), std::vector<int>{});
    EXPECT_EQ(ShownPanels(), std::vector<int>{}) << "the closed pop-ups' panels leave the form";
    EXPECT_EQ(DrawnBoxes.SWoverlapCount, 0);
    EXPECT_TRUE(AllOnScreenPanel());
    EXPECT_EQ(PopupPanels(), std::vector<int>(10, 0));
}

// One pop-up of two closes: its panel goes, with the OK button and the index-search strip on it; the
// other stays.
TEST_F(PopupPanelsTest, AClosedPopupsPanelLeavesTheFormWithWhatSitsOnIt)
{
    OpenPopup(2, 5, 10, 9, 40);
    OpenPopup(4, 12, 20, 16, 50);
    DEmqFindPopupWindows();
    form->UpdateDisplay2();
    ASSERT_EQ(ShownPanels(), (std::vector<int>{2, 3}));
    // Read while the pop-up is still open, as the checks below need the number of the panel that
    // is about to go.
    const int closing = mqPopups.Popups[2].DEPinfoNdx;
    TmyPanel* panel = DEForm.DEPanels[closing];
    TGradBtn* ok = DEButtons.OKBtn;
    ASSERT_TRUE(ok);
    ok->setParent(panel);
    // In Qt, setParent hides a widget, so the button has to be shown again on its new parent.
    ok->show();
    // Marks the button as shown in the record of the pop-up that owns this panel, so that closing
    // has a flag to clear.
    for (TPopupWindowRec& w : PopupRecognisers.PopupWindows)
        if (w.PanelNdx == closing) w.OKBtnShown = true;
    DEShowIndexSearchBtnOnPanel(closing);
    ASSERT_FALSE(DEButtons.IndexSearchBtnPanel->isHidden());

    // Only the flag changes. The rectangle stays in the table, so the search has to go by Shown.
    mqPopups.Popups[2].Shown = false;
    DEmqFindPopupWindows();
    form->UpdateDisplay2();
    EXPECT_EQ(ShownPanels(), std::vector<int>{mqPopups.Popups[4].DEPinfoNdx});
    EXPECT_TRUE(ok->isHidden());
    EXPECT_TRUE(DEButtons.IndexSearchBtnPanel->isHidden());
    // Parent 0 means the strip sits on no panel.
    EXPECT_EQ(DEButtons.IndexSearchBtnParent, 0);
    for (const TPopupWindowRec& w : PopupRecognisers.PopupWindows)
        EXPECT_FALSE(w.OKBtnShown);
}

TEST_F(PopupPanelsTest, CondensedOrRawTerminalPanelModeReleasesEveryPanel)
{
    for (bool condensed : {true, false}) {
        SCOPED_TRACE(condensed ? "condensed" : "raw terminal panel");
        // Clearing the cell maps and both modes gives each round the same start, so the two
        // pop-ups get panels 2 and 3 again.
        ResetDECellMapsForTests();
        FinderSettings.CondensedMode = FinderSettings.RawTermPanelMode = false;
        OpenPopup(2, 5, 10, 9, 40);
        OpenPopup(4, 7, 20, 12, 50);
        DEmqFindPopupWindows();
        ASSERT_EQ(PanelsInUse(), (std::vector<int>{2, 3}));
        form->UpdateDisplay2();
        ASSERT_EQ(ShownPanels(), (std::vector<int>{2, 3}));

        // The host's switch to 132 columns, or the raw terminal drawn in the form's panel.
        if (condensed)
            form->Mode132Char();
        else
            FinderSettings.RawTermPanelMode = true;
        // As with closed pop-ups, the search alone must empty the form. Here both pop-ups are
        // still marked as shown, so the release comes from the mode.
        DEmqFindPopupWindows();
        EXPECT_EQ(PanelsInUse(), std::vector<int>{});
        EXPECT_EQ(ShownPanels(), std::vector<int>{}) << "no box panel stays on the form";
        EXPECT_EQ(DrawnBoxes.SWoverlapCount, 0);
        EXPECT_TRUE(AllOnScreenPanel());
        // The pop-up records keep the panels they had.
        EXPECT_EQ(mqPopups.Popups[2].DEPinfoNdx, 2);
        EXPECT_EQ(mqPopups.Popups[4].DEPinfoNdx, 3);
        // Back to 80 columns, so that the raw terminal round is not released by the condensed
        // mode.
        if (condensed) form->Mode80Char();
    }
}

TEST_F(PopupFindersTest, PopupRectangleOffTheScreenIsCutOrLeftOut)
{
    struct TCase
    {
        const char* Name;
        TRect Host;
        std::optional<TRect> Box;  // none: the pop-up shows nothing
        // Text the search must log once more in this case; null where no log line is checked.
        const char* Logged;
    };
    // A rectangle that partly covers the 25 x 80 screen is cut to it, so a bottom of 30 becomes 25
    // and a left of 0 becomes 1. One that is upside down or has no cell on the screen gives no box
    // and no panel.
    const TCase cases[] = {
        {"inside", {3, 5, 8, 40}, TRect{3, 5, 8, 40}, nullptr},
        {"past the last row",
         {20, 5, 30, 40},
         TRect{20, 5, 25, 40},
         "mqPopupClamped=1 rect=20,5,30,40 to=20,5,25,40"},
        {"past the last column", {3, 70, 8, 200}, TRect{3, 70, 8, 80}, "mqPopupClamped=1"},
        {"above the first row", {-4, 0, 3, 10}, TRect{1, 1, 3, 10}, "mqPopupClamped=1"},
        {"bottom above top", {10, 5, 4, 40}, std::nullopt, "mqPopupOffScreen=1 rect=10,5,4,40"},
        {"wholly below the screen", {26, 5, 30, 40}, std::nullopt, "mqPopupOffScreen=1"},
        {"wholly left of the screen", {3, -20, 8, 0}, std::nullopt, "mqPopupOffScreen=1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Panel numbers start afresh for each case, which is why pop-up 1 can be expected on panel
        // 2 whenever it has a box.
        ResetDECellMapsForTests();
        // Several cases log the same prefix into one file, so only the increase belongs to this
        // case.
        const int before = c.Logged ? CountLogged(c.Logged) : 0;
        OpenPopup(1, std::get<0>(c.Host), std::get<1>(c.Host), std::get<2>(c.Host), std::get<3>(c.Host));
        OpenPopup(2, 14, 10, 16, 20);  // a sound one after it still shows
        DEmqFindPopupWindows();
        std::vector<TRect> expected;
        if (c.Box) expected.push_back(*c.Box);
        expected.emplace_back(14, 10, 16, 20);
        EXPECT_EQ(Boxes(), expected);
        // 0 is expected for a left-out pop-up even though the case before may have given it panel
        // 2.
        EXPECT_EQ(mqPopups.Popups[1].DEPinfoNdx, c.Box ? 2 : 0);
        if (c.Logged) {
            EXPECT_EQ(CountLogged(c.Logged), before + 1);
        }
        EXPECT_EQ(DEMaps.RC2SW(5, 81), 0);  // nothing beyond the screen's columns was written
    }
}

// ---- a box over the Qadrik menu --------------------------------------------------------------------------

TEST_F(PopupFindersTest, BoxOverTheQadrikMenu)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Screen;
        std::optional<TRect> HostPopup;  // the box from the host's table instead of the drawn-box search
        // In these cases 1 is a closed top-most box, which is handed to the region routine; 2 is
        // line drawing that does not form such a box; 0 is the menu's own frame.
        int State;
        const char* Logged;
    };
    std::vector<std::string> lineOnly(12, "");
    // Index 11 is row 12, and 39 blanks put the mark in column 40, the position named in the
    // expected log text.
    lineOnly[11] = std::string(39, ' ') + "!";
    // The frame starts at index 5 after 19 blanks, so the box spans rows 6 to 9 and columns 20 to
    // 41, the same rectangle the host pop-up cases pass in.
    const std::vector<std::string> closedBox = {
        "",
        "",
        "",
        "",
        "",
        "                   [====================]",
        "                   ! 1. Print           !",
        "                   ! 2. Cancel          !",
        "                   {====================}",
    };
    std::vector<std::string> cornerOnTop = closedBox;
    // Puts a second top-left corner at row 6, column 31, in the middle of the top edge.
    cornerOnTop[5][30] = '[';
    std::vector<std::string> cornerMissing = closedBox;
    // Replaces the bottom-right corner at row 9, column 41 with a plain edge.
    cornerMissing[8][40] = '=';
    const TCase cases[] = {
        {"line drawing at row 12, column 40", lineOnly, std::nullopt, 2, "LineDrawFoundInMenu-r=12,c=40"},
        {"a closed top-most box", closedBox, std::nullopt, 1, "Call-PopForm1.HandleRegion"},
        {"another corner on its top edge", cornerOnTop, TRect{6, 20, 9, 41}, 2, "IsTopMost:=False1"},
        {"a corner missing", cornerMissing, TRect{6, 20, 9, 41}, 2, "CornerMissing"},
        {"the menu's own frame",
         {"[" + std::string(78, '=') + "]", "!", "{" + std::string(78, '=') + "}"},
         TRect{1, 1, 3, 80},
         0,
         "IsTopMost:=False6"},
    };
    Families.QadrikMode = true;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        reached.clear();
        // Without this, a host box from one case would still be open in the next.
        ResetmqPopupsForTests();
        SetFramedScreen(c.Screen);
        // Beveled lines are on only for cases without a host pop-up, so each case has a single
        // source for its box.
        FinderSettings.UseBeveledLines = !c.HostPopup;
        if (c.HostPopup) {
            OpenPopup(1, std::get<0>(*c.HostPopup), std::get<1>(*c.HostPopup), std::get<2>(*c.HostPopup),
                      std::get<3>(*c.HostPopup));
            DEmqFindPopupWindows();
        }
        // Taken after the pop-up search, so that only lines logged by the menu check are counted.
        const int before = CountLogged(c.Logged);
        PopupRecognisers.QadrikMenuPopupState = 7;  // reset by every check
        DECheckForPopupOnProgressMenu();
        EXPECT_EQ(PopupRecognisers.QadrikMenuPopupState, c.State);
        EXPECT_EQ(CountLogged(c.Logged), before + 1);
        EXPECT_EQ(Reached("TPopForm1.HandleRegion"), c.State == 1 ? 1 : 0);
    }
}

// ---- the Pelk menu --------------------------------------------------------------------------------------

TEST_F(PopupFindersTest, PelkMenuBox)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Screen;
        int Cols;
        bool Fields;
        bool Result;
        TRect Box;  // (top, bottom, left, right) as returned; -1 is the value the caller gave
    };
    // The title is 19 characters long, so the corner added after it in row 4 stands in column 22.
    // Row 10 has another corner, in column 5, and that is the one expected to be used.
    const std::string title = "   Pelk - Main Menu";
    std::vector<std::string> twoCorners(18, "");
    twoCorners[3] = title + "  [====]";
    // The corners stand in columns 5 and 46, and the returned columns lie just inside them, 6 and
    // 45. The bottom is also inside, 17 for a corner in row 18, but the top is the corner's own
    // row, 10.
    twoCorners[9] = "    [" + std::string(40, '=') + "]";
    twoCorners[17] = "    {" + std::string(40, '=') + "}";
    std::vector<std::string> noTopRight = twoCorners;
    // The edge runs on without a closing corner, and the right side then comes back as 60.
    noTopRight[9] = "    [" + std::string(41, '=');
    std::vector<std::string> noBottom = twoCorners;
    // With no bottom-left corner the bottom is left as the caller set it, while the other three
    // sides are still returned.
    noBottom[17].clear();
    std::vector<std::string> wideTitle(8, "");
    // The title begins in column 100, so it is found only if the search covers the full 132
    // columns.
    wideTitle[3] = std::string(99, ' ') + "Parts Inventory Management";
    wideTitle[5] = "  [==]";
    std::vector<std::string> noCorner(4, "");
    noCorner[3] = "   Group Marketing";
    const TCase cases[] = {
        {"corners in rows 10 and 4", twoCorners, 80, false, true, {10, 17, 6, 45}},
        {"no top-right corner", noTopRight, 80, false, true, {10, 17, 6, 60}},
        {"no bottom-left corner", noBottom, 80, false, true, {10, -1, 6, 45}},
        {"a title past column 80", wideTitle, 132, false, true, {6, -1, 4, 5}},
        {"input fields on the screen", twoCorners, 80, true, true, {-1, -1, -1, -1}},
        {"no corner", noCorner, 80, false, false, {-1, -1, -1, -1}},
        {"no title",
         {"", "", "", "   Main Menu", "", "", "", "", "", "   [==]"},
         80,
         false,
         false,
         {-1, -1, -1, -1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetFramedScreen(c.Screen, c.Cols);
        // With an input field on the screen the result is true but none of the four sides is
        // written, so true alone does not mean that a box was returned.
        InputFields.BevelCount = c.Fields ? 1 : 0;
        int top = -1, bottom = -1, left = -1, right = -1;
        EXPECT_EQ(DEPelkmenu(top, bottom, left, right), c.Result);
        EXPECT_EQ(TRect(top, bottom, left, right), c.Box);
    }
}

// ---- the menu timer -------------------------------------------------------------------------------------

class QadrikMenuTimerTest : public PopupFindersTest
{
protected:
    void SetUp() override
    {
        PopupFindersTest::SetUp();
        ResetTerminalBufferForTests();
        // A fatal failure here leaves SetUp early. GoogleTest then skips the test body but still
        // runs TearDown, which copes with a form that was not created.
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
        pf::Application().AdoptForm(&gui);
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
    }
    void TearDown() override
    {
        // The form goes first, then the terminal, then the buffer state, the reverse of how SetUp
        // built them.
        form.reset();
        ResetDEFormForTests();
        ResetSessionTerminalForTests();
        ResetTerminalBufferForTests();
        PopupFindersTest::TearDown();
    }

    // Declared first, so the fake clock exists before the forms and their timers are built and is
    // destroyed after them.
    FakeClock clock;
    TGUIform gui;
    std::unique_ptr<TDataEntryForm> form;
};

// Both rounds run the same timer. The refresh shows in the model, which holds 'z' until the
// terminal's text is copied back and the first cell becomes the 'O' of "Order entry".
TEST_F(QadrikMenuTimerTest, WithWyndNTOneMenuChoiceGivesOneForcedRefresh)
{
    for (bool wyndNT : {true, false}) {
        SCOPED_TRACE(wyndNT ? "WyndNT" : "without WyndNT");
        Families.WyndNT = wyndNT;
        // Put back for each round, so that the second does not depend on what the first round's
        // refresh left.
        CurrScreenRefresh.AssumeDEAfterMenuTrigGone = false;
        SetScreenText({"Order entry"});
        // Loads the text into the terminal first. Only then is the model overwritten, which leaves
        // the terminal as the one place that still holds it.
        Terminal1.Buffer->RestoreFromCurrScreen();
        Screen.CurrScreenChars.Fill('z');  // the model is behind the terminal
        const int refreshes = CountLogged("QadrikMenuTimerTimer-WyndNT");
        const int menuGoneChecks = CountLogged("AssumeDEAfterMenuTrigGone3:=F");

        pf::TTimer& timer = *form->QadrikMenuTimer;
        timer.SetInterval(1500);
        timer.Restart();
        // One millisecond short of the 1500 interval nothing may have happened; the next
        // millisecond brings the tick.
        clock.Advance(1499);
        EXPECT_EQ(Screen.CurrScreenChars(1, 1), 'z');
        clock.Advance(1);
        // The timer stops itself on its tick in both rounds, with or without a refresh. The 6000
        // ms that follow would be four more intervals if it had kept running.
        EXPECT_FALSE(timer.Enabled());
        clock.Advance(6000);  // and no second tick
        EXPECT_EQ(CountLogged("QadrikMenuTimerTimer-WyndNT"), refreshes + (wyndNT ? 1 : 0));
        // The refresh took the screen as a data-entry screen, the menu trigger having gone.
        EXPECT_EQ(CountLogged("AssumeDEAfterMenuTrigGone3:=F"), menuGoneChecks + (wyndNT ? 1 : 0));
        EXPECT_EQ(Screen.CurrScreenChars(1, 1), wyndNT ? 'O' : 'z');
    }
}

}  // namespace
