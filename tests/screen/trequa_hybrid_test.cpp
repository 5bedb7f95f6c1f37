// The Trequa family's hybrid screens: the menu box above the fields, the marker texts the refresh hides,
// the menu screen a hybrid screen becomes when its fields go, and the selected browse row's highlight.
#include "screen/trequa_hybrid.h"

#include "dataentry/build/de_appearance.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "screen/browse_boxes.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// SetUp stores this value in TrigSettings.inputFieldColor, so the cells that Field paints count as
// input fields to the code under test. Change one without the other and the tests' fields are no
// longer recognised.
constexpr unsigned char FieldColour = 0x70;

// The tests observe a refresh in three ways: the global records it changes, the text it logs, and
// the names of routines reported through the not-yet-built observer, which land in `reached`.
// Since the records are global, SetUp puts them into a known state before each test.
class TrequaHybridTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The resets come before the assignments below; run later, the trigger reset would undo
        // the field colour.
        ResetTriggerSettingsForTests();
        ResetCurrScreenRefreshForTests();
        ResetBrowseBoxesForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        Families.Trequaapp = true;
        TrigSettings.inputFieldColor = FieldColour;
        main = new TGUIform();
        pf::Application().AdoptForm(main);
        // The lambda holds `this`, so the observer must not outlive the fixture; TearDown takes it
        // out again.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
        // Several tests write only one or two rows with SetScreenRow and count on the rest of the
        // screen being blank.
        SetScreenText({});
    }
    void TearDown() override
    {
        // Goes first, so that nothing the form's destruction reaches is added to `reached` and no
        // later call enters a fixture that is gone.
        selvane::SetNotYetBuiltObserver({});
        delete main;
        ResetBrowseBoxesForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // A plain substring search over the whole log: it tells neither when an entry was written nor
    // how often, so a text left by an earlier step matches too.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    // The routines of `of` that were reached, in the order they were first reached.
    std::vector<std::string> ReachedOf(const std::vector<std::string>& of) const
    {
        std::vector<std::string> out;
        // A name is kept if it is in `of` and not yet in `out`. With `of` {A, B}, the calls A, X,
        // B, A give {A, B}: X is foreign and the second A is a repeat.
        for (const std::string& r : reached)
            if (std::find(of.begin(), of.end(), r) != of.end() && std::find(out.begin(), out.end(), r) == out.end())
                out.push_back(r);
        return out;
    }
    static void Field(int row, int col, int len) { SetAttribs(row, col, len, FieldColour); }
    // Slots count from 1. The table's count rises to the highest `n` used, not to the number of
    // calls, so a skipped number is still listed by Kinds.
    static void Slot(int n, int kind, int row)
    {
        NavSlotTable.NavSlots[n].Kind = kind;
        NavSlotTable.NavSlots[n].Row = row;
        NavSlotTable.NavSlotCount = std::max(NavSlotTable.NavSlotCount, n);
    }
    // Lists the slots up to the table's count, freed ones included, so a dropped item shows as
    // NavSlotFree at its old place instead of shortening the list.
    static std::vector<int> Kinds()
    {
        std::vector<int> out;
        for (int n = 1; n <= NavSlotTable.NavSlotCount; ++n)
            out.push_back(NavSlotTable.NavSlots[n].Kind);
        return out;
    }
    // True only if each cell of the span is hidden. One visible cell is enough for false, so the
    // negative checks use a length of 1 to pin down a single cell.
    static bool Hidden(int row, int col, int len)
    {
        for (int c = col; c < col + len; ++c)
            if (!(Screen.CurrScreenXAttribs(row, c) & XAttrHidden)) return false;
        return true;
    }

    TGUIform* main = nullptr;
    std::vector<std::string> reached;
};

// In the order the steps must run. Comparing ReachedOf(ShowSteps) with this list therefore checks
// the order as well as the presence of each step.
const std::vector<std::string> ShowSteps = {"TGUIform.BuildHTMLMenu", "TDataEntryForm.DEPanel1 aligned to the top",
                                            "TDataEntryForm hybrid menu viewer show"};

// A menu box on rows 2 to 6 with its items, the fields below it.
const std::vector<std::string> HybridScreen = {
    "",
    "    [=== Orders ===]",
    "    ! 1. Add       !",
    "    ! 2. Change    !",
    "    ! 3. Delete    !",
    "    {==============}",
};

TEST_F(TrequaHybridTest, AMenuBoxAboveTheFieldsIsShownAsTheMenuOfTheBox)
{
    SetFramedScreen(HybridScreen);
    Field(10, 20, 8);
    Field(12, 20, 8);
    Screen.CursorRow = 10, Screen.CursorCol = 22;
    // The state is 2 while a hybrid screen is pending, 1 once it is shown and 0 when the screen is
    // not hybrid.
    DataArrival.TrequaHybridState = 2;
    // The three items of the box, one of them selecting a field, and an item of the form below the box.
    Slot(1, 1, 3), Slot(2, NavSlotSelection, 4), Slot(3, 1, 5), Slot(4, 1, 10);

    DEHandleTrequahybrid();

    // Four blanks put the left corner in column 5, and the 16 characters of the title row end in
    // column 20. The empty first string is row 1, so the box starts on row 2.
    const TTrequaMenuBox& box = TrequaHybrid.TrequaMenuBox;
    EXPECT_EQ((std::vector<int>{box.tRow, box.bRow, box.lCol, box.rCol}), (std::vector<int>{2, 6, 5, 20}));
    EXPECT_EQ(DataArrival.TrequaHybridState, 1);
    EXPECT_TRUE(Logged("tRow=2bRow=6"));
    EXPECT_TRUE(Logged("lCol=5rCol=20"));
    EXPECT_TRUE(Logged("Trequahybrid:=Hybrid1"));
    // The cursor stands in a field: no item selects one; the item below the box is dropped.
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 0, 1, NavSlotFree}));
    EXPECT_EQ(ReachedOf(ShowSteps), ShowSteps) << "the page is built, the panel shortened, the page shown";
}

TEST_F(TrequaHybridTest, WithTheCursorOutsideTheFieldsTheFieldItemKeepsItsKind)
{
    SetFramedScreen(HybridScreen);
    Field(10, 20, 8);
    // The field covers columns 20 to 27, so 28 is the nearest miss and catches a range check that
    // is one too wide.
    Screen.CursorRow = 10, Screen.CursorCol = 28;  // just right of the field
    FinderSettings.UseBackGroundImage = true;
    DataArrival.TrequaHybridState = 2;
    Slot(1, NavSlotSelection, 3);

    DEHandleTrequahybrid();

    EXPECT_EQ(Kinds(), std::vector<int>{NavSlotSelection});
    EXPECT_EQ(ReachedOf(ShowSteps), (std::vector<std::string>{"TGUIform.BuildHTMLMenu",
                                                              "TDataEntryForm hybrid menu viewer show"}))
        << "over a background image the panel keeps its size";
}

TEST_F(TrequaHybridTest, ScreensThatAreNotHybridLeaveTheHybridView)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Rows;
        int FieldRow;  // 0: no field
        const char* Log;
        // The digit tells the way out: 1 when no box was found, 2 when there is a box but no field
        // below it.
        const char* HideLog;
    };
    const TCase cases[] = {
        // Only the first top row counts: its box has no bottom, the complete box below is not looked at.
        {"the first box has no bottom",
         {"", "  [====]", "  !    !", "", "  [=======]", "  !       !", "  {=======}"},
         12,
         "noMenuBoxFoundTrequahybrid:=notHybrid",
         "hideTrequahybridScreen1"},
        {"the first field is above the box's bottom", HybridScreen, 4, "BevelCount=1Trequahybrid:=notHybrid",
         "hideTrequahybridScreen2"},
        {"no field at all", HybridScreen, 0, "BevelCount=0Trequahybrid:=notHybrid", "hideTrequahybridScreen2"},
        {"corners in the wrong order are no box", {"", "  ]====[", "  !    !", "  }====}"}, 10,
         "noMenuBoxFoundTrequahybrid:=notHybrid", "hideTrequahybridScreen1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Names from the case before would otherwise still count in the check that no show step
        // was reached.
        reached.clear();
        // Logging is set up anew for each case because cases share expected texts, such as
        // "hideTrequahybridScreen2", and an old entry would satisfy the next check.
        ResetLoggingForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        SetFramedScreen(c.Rows);
        // Column 30 lies to the right of the box, so in the second case it is the row alone, 4
        // against a bottom on row 6, that rules the screen out.
        if (c.FieldRow) Field(c.FieldRow, 30, 6);
        // The previous case left 0 here; without setting it again the check for 0 would prove
        // nothing.
        DataArrival.TrequaHybridState = 2;
        DEHandleTrequahybrid();
        EXPECT_EQ(DataArrival.TrequaHybridState, 0);
        EXPECT_TRUE(Logged(c.Log)) << Log();
        EXPECT_TRUE(Logged(c.HideLog));
        EXPECT_EQ(ReachedOf(ShowSteps), std::vector<std::string>{});
    }
}

TEST_F(TrequaHybridTest, TheHostsMarkerTextsAreHiddenAndTheScrollingBoxRowIsTheLowestMarker)
{
    CurrScreenRefresh.LastDETrigger = ":::";
    SetScreenRow(5, "  ::: list  :::");
    SetScreenRow(9, "::: more");
    // Text below both markers: the scroll row must come from the lowest row with a marker, not the
    // lowest row in use.
    SetScreenRow(20, "no marker");
    main->updateTrequascreen();
    EXPECT_TRUE(Hidden(5, 3, 3));
    EXPECT_FALSE(Hidden(5, 13, 1)) << "only the row's first marker is hidden";
    EXPECT_TRUE(Hidden(9, 1, 3));
    EXPECT_FALSE(Hidden(9, 4, 1));
    EXPECT_EQ(BrowseBoxes.TrequaScrollBarTRow, 9);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), std::string("TBrowseForm.StatusBar2")), 2)
        << "rows 22 and 23 go to the browser's second status bar";
}

// A browse list: its title on the bottom border, the selected row lit in the cell after its left border
// only.
const std::vector<std::string> BrowseList = {
    "",
    "  [=== Customers ==========]",
    "  ! 100100 Anders & Co    !",
    "  ! 100110 Bertram Ltd    !",
    "  ! 100120 Castell        !",
    "  {==Browse Mode *@@=======}",
};

TEST_F(TrequaHybridTest, TheBrowseMarkersAreHiddenAndTheSelectedRowIsLitAcross)
{
    struct TCase
    {
        const char* Name;
        bool ProgressNT;
        bool ByAttributes;
    };
    const TCase cases[] = {{"colour bytes", false, false},
                           {"extended attributes", false, true},
                           {"ProgressNT leaves field cells alone", true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetFramedScreen(BrowseList);
        // Keeps "@@@" on the screen apart from the "*@@" in the box's title, which is why the seen
        // flag must survive the refresh.
        SetScreenRow(8, "  @@@ marker");
        FinderSettings.DELastRow = 24;
        Families.ProgressNT = c.ProgressNT;
        DEAppearance.DEColorByAttributes = c.ByAttributes;
        CurrScreenRefresh.LastDETrigger = "@@@";
        DataArrival.TrequaBrowseMarkerSeen = true;
        // Rows 4 and 5 lit in the blank after the border (colour 0x70, inverse); the first from the bottom
        // is the selected one.
        for (int r : {4, 5}) {
            SetAttribs(r, 3, 26, 0x07);
            SetAttribs(r, 4, 1, 0x70);
            SetXAttribs(r, 4, 1, XAttrInverse);
        }
        // Columns 12 and 13 are the "Ca" of "Castell". Painted after the loop, whose 0x07 fill
        // would cover them; they keep this colour under ProgressNT and turn 0x70 in the plain
        // colour case.
        SetAttribs(5, 12, 2, TrigSettings.ProgressNTfieldColor);

        main->updateTrequascreen();

        EXPECT_TRUE(Hidden(6, 18, 3)) << "the title's asterisk and the two cells after it";
        EXPECT_FALSE(Hidden(6, 17, 1));
        EXPECT_TRUE(Hidden(8, 3, 3)) << "the marker text";
        if (c.ByAttributes) {
            EXPECT_EQ(Screen.CurrScreenXAttribs(5, 5) & XAttrInverse, XAttrInverse);
            EXPECT_EQ(Screen.CurrScreenXAttribs(5, 27) & XAttrInverse, XAttrInverse);
            EXPECT_EQ(Screen.CurrScreenAttribs(5, 5), 0x07) << "the colour byte stays";
        } else {
            EXPECT_EQ(Screen.CurrScreenAttribs(5, 5), 0x70);
            EXPECT_EQ(Screen.CurrScreenAttribs(5, 27), 0x70) << "up to the right border";
            EXPECT_EQ(Screen.CurrScreenAttribs(5, 28), 0x07) << "the border itself stays";
            EXPECT_EQ(Screen.CurrScreenAttribs(5, 12),
                      c.ProgressNT ? TrigSettings.ProgressNTfieldColor : 0x70);
        }
        // Row 4 is lit in column 4 just like row 5, but the search from the bottom has already
        // stopped at row 5.
        EXPECT_EQ(Screen.CurrScreenAttribs(4, 5), 0x07) << "only the selected row changes";
        EXPECT_EQ(Screen.CurrScreenXAttribs(4, 5), 0);
        EXPECT_TRUE(DataArrival.TrequaBrowseMarkerSeen) << "the marker is still on the screen";
        SetScreenText({});
    }
}

TEST_F(TrequaHybridTest, TheBrowseMarkerFlagGoesWhenNoRowHoldsTheMarker)
{
    DataArrival.TrequaBrowseMarkerSeen = true;
    // Two of the three characters must not pass for the marker; the flag starts out true, so false
    // shows that the refresh cleared it.
    SetScreenRow(7, "@@ not quite");
    main->updateTrequascreen();
    EXPECT_FALSE(DataArrival.TrequaBrowseMarkerSeen);
}

TEST_F(TrequaHybridTest, AHybridScreenWithoutFieldsIsAMenuScreenOfItsLowestMarker)
{
    SetScreenRow(18, "  ### menu");
    SetScreenRow(20, "  ^^^ end");
    CurrScreenRefresh.TermMode = 2;
    DataArrival.TrequaHybridState = 1;
    main->updateTrequascreen();
    // Row 20 lies below row 18, so its "^^^" wins over the "###".
    EXPECT_EQ(DataArrival.LastMenuEndTrigger, "^^^");
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(DataArrival.PrevTermMode, 2);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_EQ(DataArrival.TrequaHybridState, 1) << "the hybrid view is left by the menu hand-off";

    // A row holding both markers records "###".
    SetScreenRow(20, " ^^^ ### ");
    main->updateTrequascreen();
    EXPECT_EQ(DataArrival.LastMenuEndTrigger, "###");

    // With a field left the screen stays a form.
    DataArrival.MenuTriggerReceived = false;
    // The passes above left the mode at 1 and the trigger flag set; both are put back so that a
    // wrong hand-off would show.
    CurrScreenRefresh.TermMode = 2;
    Field(22, 10, 5);
    main->updateTrequascreen();
    EXPECT_FALSE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 2);
}

TEST_F(TrequaHybridTest, APendingHybridScreenWithoutFieldsIsCleared)
{
    SetScreenRow(21, "###");
    // Unlike the shown state 1, which the refresh leaves alone, a pending 2 is reset to 0 before
    // the screen goes on as a menu.
    DataArrival.TrequaHybridState = 2;
    main->updateTrequascreen();
    EXPECT_TRUE(Logged("clearErroneousTrequahybridPending"));
    EXPECT_TRUE(Logged("hideTrequahybridScreen3"));
    EXPECT_EQ(DataArrival.TrequaHybridState, 0);
    EXPECT_EQ(DataArrival.LastMenuEndTrigger, "###");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
}

}  // namespace
