// Drawn boxes, their panels and the per-cell maps.
#include "screen/drawn_boxes.h"

#include "dataentry/build/de_cell_maps.h"
#include "finder_test_support.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "screen/trequa_hybrid.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/update_curr_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A box as (top, left, bottom, right).
using TRect = std::tuple<int, int, int, int>;

// Collects the boxes in use in slot order, so a comparison checks the order of discovery as well
// as the geometry. The bottom is read from BLrow and the right side from TRcol, so BRrow and BRcol
// are not covered here and need their own checks.
std::vector<TRect> Boxes()
{
    std::vector<TRect> out;
    // Slots count from 1, so slot 0 is never read.
    for (int k = 1; k <= MaxSW; ++k) {
        const tSWinfo& b = DrawnBoxes.SW[k];
        if (b.InUse) out.emplace_back(b.TLrow, b.TLcol, b.BLrow, b.TRcol);
    }
    return out;
}

// Returns the recorded pairs as (behind, front) box numbers in the order they were stored.
// Duplicates are kept, so a test can see when a pair was recorded twice.
std::vector<std::pair<int, int>> Overlaps()
{
    std::vector<std::pair<int, int>> out;
    for (int p = 1; p <= DrawnBoxes.SWoverlapCount; ++p)
        out.emplace_back(DrawnBoxes.SWoverlaps[p].Behind, DrawnBoxes.SWoverlaps[p].Front);
    return out;
}

// Copies the current characters, attributes and extended attributes into the "last built" arrays.
// The next FindClosedSWs then has an identical screen to compare with, which is what lets a test
// see ContentChanged stay false.
void KeepScreenAsBuilt()
{
    Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
    Screen.LastBuiltScreenAttribs = Screen.CurrScreenAttribs;
    Screen.LastBuiltScreenXAttribs = Screen.CurrScreenXAttribs;
}

class DrawnBoxesTest : public FinderTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the panel setting below is the one in force when
        // the test body starts.
        FinderTest::SetUp();
        ResetCurrScreenRefreshForTests();
        FinderSettings.UsePanelsAndLineDraws = true;  // keep the box panels
    }
};

// The first string is row 1, and the first character of a string is column 1. The top corners
// stand in row 2 at columns 4 and 15 and the bottom ones in row 5, which gives the rectangle (2,
// 4, 5, 15) that several tests expect.
const std::vector<std::string> SingleBox = {
    "", "   [==========]", "   !  Name    !", "   !  Town    !", "   {==========}",
};

// Panel 1 is what RC2SW gives for cells outside every box, so the first box, in slot 1, gets panel
// 2. The panel points back to its box through SWndx.
TEST_F(DrawnBoxesTest, SingleBoxTakesPanelTwo)
{
    SetFramedScreen(SingleBox);
    FindClosedSWs();
    ASSERT_EQ(Boxes(), (std::vector<TRect>{{2, 4, 5, 15}}));
    const tSWinfo& b = DrawnBoxes.SW[1];
    EXPECT_TRUE(b.TLfound && b.TRfound && b.BLfound && b.BRfound && b.VertBelowTL);
    EXPECT_EQ(b.BRrow, 5);
    EXPECT_EQ(b.BRcol, 15);
    EXPECT_EQ(b.Panel, 2);
    const TDEPanelInfo& p = DEMaps.DEPinfo[2];
    EXPECT_TRUE(p.InUse && p.Changed);
    EXPECT_EQ(p.SWndx, 1);
    EXPECT_EQ(DEMaps.RC2SW(2, 4), 2);
    EXPECT_EQ(DEMaps.RC2SW(3, 10), 2);
    EXPECT_EQ(DEMaps.RC2SW(5, 15), 2);
    // Row 6 is just below the box and column 3 just left of it. Together with the corner cells
    // checked above, these show that the box's bounds are inclusive.
    EXPECT_EQ(DEMaps.RC2SW(6, 10), 1);
    EXPECT_EQ(DEMaps.RC2SW(3, 3), 1);
    // SWperimeter holds 1 on the border cells only: the top line and both sides are set, while the
    // inner cell (3, 10) stays 0.
    EXPECT_EQ(DEMaps.SWperimeter(2, 10), 1);
    EXPECT_EQ(DEMaps.SWperimeter(4, 4), 1);
    EXPECT_EQ(DEMaps.SWperimeter(4, 15), 1);
    EXPECT_EQ(DEMaps.SWperimeter(3, 10), 0);
    EXPECT_TRUE(DrawnBoxes.SWoverlapCount == 0);
}

// Changed is about the rectangle and ContentChanged about the cells inside it. The test runs the
// finder on the same box unchanged, then with one cell altered, then with the box moved.
TEST_F(DrawnBoxesTest, SameBoxKeepsItsPanelAndNoticesChangedCells)
{
    SetFramedScreen(SingleBox);
    FindClosedSWs();
    // This has to come between the two runs. Without it the second run would compare the box with
    // a "last built" screen that never held it, and ContentChanged could not be expected to be
    // false.
    KeepScreenAsBuilt();
    FindClosedSWs();
    EXPECT_EQ(DrawnBoxes.SW[1].Panel, 2);
    EXPECT_FALSE(DEMaps.DEPinfo[2].Changed);
    EXPECT_FALSE(DEMaps.DEPinfo[2].ContentChanged);

    // Cell (3, 8) is the "a" of "Name", inside the box. The rectangle is untouched, so only
    // ContentChanged may turn true.
    Screen.CurrScreenChars(3, 8) = 'X';
    FindClosedSWs();
    EXPECT_FALSE(DEMaps.DEPinfo[2].Changed);
    EXPECT_TRUE(DEMaps.DEPinfo[2].ContentChanged);

    // The box moves: a new rectangle takes a free panel, the old one is released.
    SetFramedScreen({"", "", "   [==========]", "   !          !", "   {==========}"});
    FindClosedSWs();
    EXPECT_EQ(DrawnBoxes.SW[1].Panel, 2);  // the first free panel again: panel 2 was released first
    EXPECT_TRUE(DEMaps.DEPinfo[2].Changed);
    EXPECT_EQ(DEMaps.DEPinfo[2].TopRow, 3);
}

// With the setting off, the box is still listed in DrawnBoxes, but its panel is given up again and
// its cells go back to panel 1 in RC2SW.
TEST_F(DrawnBoxesTest, DefaultSettingsFindTheBoxButReleaseItsPanel)
{
    FinderSettings.UsePanelsAndLineDraws = false;
    SetFramedScreen(SingleBox);
    // A mark planted outside the box shows that a run without panels leaves SWperimeter alone: the
    // mark survives, and the box's own border at (2, 10) is not written either.
    DEMaps.SWperimeter(10, 10) = 1;  // from an earlier screen
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 4, 5, 15}}));
    EXPECT_FALSE(DEMaps.DEPinfo[2].InUse);
    EXPECT_EQ(DEMaps.RC2SW(3, 10), 1);
    EXPECT_EQ(DEMaps.SWperimeter(10, 10), 1);  // kept as it was
    EXPECT_EQ(DEMaps.SWperimeter(2, 10), 0);
}

TEST_F(DrawnBoxesTest, NoBoxWithoutPanelsForSubWindows)
{
    FinderSettings.usePanelsForSubWindows = false;
    SetFramedScreen(SingleBox);
    FindClosedSWs();
    EXPECT_EQ(Boxes(), std::vector<TRect>{});
    // Checks all 2000 cells. ASSERT_EQ leaves the test at the first wrong cell, so a failure
    // prints one position and not a flood of them.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(DEMaps.RC2SW(r, c), 1) << r << "," << c;
}

// The title must not cut the top border in two: the corners at columns 4 and 15 still belong to
// one box. Cell (2, 9) is the "i" of "Title". With Jovikapp on, the work copy holds a horizontal
// line there; otherwise it keeps the letter.
TEST_F(DrawnBoxesTest, TitleInTheTopBorderGivesTheSameBox)
{
    for (bool jovik : {false, true}) {
        SCOPED_TRACE(jovik ? "Jovik" : "other");
        Families.Jovikapp = jovik;
        SetFramedScreen({"", "   [== Title =]", "   !  Name    !", "   !  Town    !", "   {==========}"});
        FindClosedSWs();
        EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 4, 5, 15}}));
        EXPECT_EQ(DrawnBoxes.SWWorkScreen(2, 9), jovik ? FrameHoriz : 'i');
    }
}

// Both boxes use columns 1 to 6, so the columns alone cannot pair the corners. The top at row 2
// must take the nearest bottom, row 4, and not row 8, which belongs to the box starting at row 5.
TEST_F(DrawnBoxesTest, StackedBoxesEachTakeTheirOwnBottom)
{
    SetFramedScreen({
        "",
        "[====]",
        "!    !",
        "{====}",
        "[====]",
        "!    !",
        "!    !",
        "{====}",
    });
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 1, 4, 6}, {5, 1, 8, 6}}));
}

// Only the top-left corner is drawn. The right side comes out as column 13, one before the
// vertical line at column 14, and the bottom as row 5, one above the horizontal line in row 6.
// BLfound is true although no bottom corner is drawn.
TEST_F(DrawnBoxesTest, LoneTopLeftCornerReachesToTheNextLines)
{
    SetFramedScreen({
        "",
        "",
        "  [ Options  !",
        "   first",
        "   second",
        " ==========",
    });
    FindClosedSWs();
    ASSERT_EQ(Boxes(), (std::vector<TRect>{{3, 3, 5, 13}}));
    EXPECT_FALSE(DrawnBoxes.SW[1].TRfound);
    EXPECT_TRUE(DrawnBoxes.SW[1].BLfound);
}

TEST_F(DrawnBoxesTest, BrokenFrameTakesItsBottomFromTheLines)
{
    // No bottom corners: the bottom line is found below the box's columns.
    SetFramedScreen({
        "",
        "  [======]",
        "  !      !",
        "  !      !",
        "  ========",
    });
    // The line in row 5 is not part of the box: the bottom becomes row 4, the row above it.
    // BLfound stays false, unlike in the lone-corner case.
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 3, 4, 10}}));
    EXPECT_FALSE(DrawnBoxes.SW[1].BLfound);
}

// A cell lying in both rectangles must get the panel of the front box. (5, 8) is inside both and
// goes to the inner box, while (3, 8) is only inside the outer one.
TEST_F(DrawnBoxesTest, NestedBoxLiesInFrontOfItsOuterBox)
{
    SetFramedScreen({
        "",
        "[==================]",
        "!                  !",
        "!   [======]       !",
        "!   !      !       !",
        "!   {======}       !",
        "!                  !",
        "{==================}",
    });
    FindClosedSWs();
    ASSERT_EQ(Boxes(), (std::vector<TRect>{{2, 1, 8, 20}, {4, 5, 6, 12}}));
    // Recorded by both containment passes.
    EXPECT_EQ(Overlaps(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
    EXPECT_EQ(DEMaps.RC2SW(5, 8), DrawnBoxes.SW[2].Panel);
    EXPECT_EQ(DEMaps.RC2SW(3, 8), DrawnBoxes.SW[1].Panel);
}

// Box 1 ends at column 6 and box 2 starts at column 7, so they share no cell and no overlap is
// recorded. The two middle cells, next to each other, map to different panels, 2 and 3.
TEST_F(DrawnBoxesTest, TouchingBoxesDoNotOverlap)
{
    SetFramedScreen({"", "[====][====]", "!    !!    !", "{====}{====}"});
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{2, 1, 4, 6}, {2, 7, 4, 12}}));
    EXPECT_EQ(Overlaps(), (std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(DEMaps.RC2SW(3, 6), 2);
    EXPECT_EQ(DEMaps.RC2SW(3, 7), 3);
}

// Box 1's right side is hidden from row 4 down and its bottom-right corner is covered, so its
// right column, 14, can only be read from its top border. Its bottom row comes from the
// bottom-left corner in row 6.
TEST_F(DrawnBoxesTest, BoxOverAnotherBoxsCornerIsInFront)
{
    SetFramedScreen({
        "",
        "[============]",
        "!            !",
        "!      [===========]",
        "!      !           !",
        "{======!           !",
        "       {===========}",
    });
    FindClosedSWs();
    ASSERT_EQ(Boxes(), (std::vector<TRect>{{2, 1, 6, 14}, {4, 8, 7, 20}}));
    // Calling front() on an empty vector is undefined, so the test must stop here if nothing was
    // recorded. Only the first pair is checked; the number of pairs is left open.
    ASSERT_FALSE(Overlaps().empty());
    EXPECT_EQ(Overlaps().front(), (std::pair<int, int>{1, 2}));  // box 2's top-left lies inside box 1
    EXPECT_EQ(DEMaps.RC2SW(5, 10), DrawnBoxes.SW[2].Panel);
    EXPECT_EQ(DEMaps.RC2SW(3, 10), DrawnBoxes.SW[1].Panel);
}

// The rectangles cross at rows 5 to 7 and columns 20 to 25, and are the same kind of crossing in
// both drawings. Only the character at the crossing differs: at (5, 20) a vertical line puts the
// narrow box 1 in front, and a horizontal line puts the wide box 2 there. Cell (6, 22) lies in
// both and follows the front box.
TEST_F(DrawnBoxesTest, CrossingBoxesFrontIsDecidedByTheLineAtTheCrossing)
{
    // A tall narrow box (1) over a wide flat one (2): neither holds a corner of the other.
    SetFramedScreen({
        "",
        "",
        "                   [====]",
        "                   !    !",
        "    [==============!    !=============]",
        "    !              !    !             !",
        "    {==============!    !=============}",
        "                   !    !",
        "                   !    !",
        "                   {====}",
    });
    FindClosedSWs();
    ASSERT_EQ(Boxes(), (std::vector<TRect>{{3, 20, 10, 25}, {5, 5, 7, 39}}));
    EXPECT_EQ(Overlaps(), (std::vector<std::pair<int, int>>{{2, 1}}));  // the narrow box's side is drawn
    EXPECT_EQ(DEMaps.RC2SW(6, 22), DrawnBoxes.SW[1].Panel);

    // Drawn the other way, the wide box's border runs through.
    SetFramedScreen({
        "",
        "",
        "                   [====]",
        "                   !    !",
        "    [=====================================]",
        "    !                                     !",
        "    {=====================================}",
        "                   !    !",
        "                   !    !",
        "                   {====}",
    });
    FindClosedSWs();
    EXPECT_EQ(Overlaps(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(DEMaps.RC2SW(6, 22), DrawnBoxes.SW[2].Panel);
}

TEST_F(DrawnBoxesTest, HanvorMenuBoxReplacesEveryBox)
{
    Families.HanvorSwitch = Families.MenuInDataEntryForm = true;
    CurrScreenRefresh.TermMode = 1;
    // The vector counts from 0, so rows[2] is screen row 3 and rows[16] is row 17. The small box
    // in rows 3 to 5 is well formed, yet only the menu box at rows 17 to 19, columns 25 to 56, may
    // remain.
    std::vector<std::string> rows(19, "");
    rows[2] = "[===]";
    rows[3] = "!   !";
    rows[4] = "{===}";
    rows[16] = std::string(24, ' ') + "[" + std::string(30, '=') + "]";
    rows[17] = std::string(24, ' ') + "!" + std::string(30, ' ') + "!";
    rows[18] = std::string(24, ' ') + "{" + std::string(30, '=') + "}";
    SetFramedScreen(rows);
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{17, 25, 19, 56}}));
}

// Runs several families one after another on one fixture. Each switch is turned off before the
// next part, because a switch left on would also act on the screens that follow.
TEST_F(DrawnBoxesTest, FamilyBoxes)
{
    // A box top without a bottom reaches down to the screen's last row but one.
    const std::vector<std::string> openBox = {"", "", "  [====]", "  !    !"};
    SetFramedScreen(openBox);
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{3, 3, 24, 8}}));
    Families.QadrikMode = true;  // a partial box only: removed
    FindClosedSWs();
    EXPECT_EQ(Boxes(), std::vector<TRect>{});
    Families.QadrikMode = false;

    // No frame is drawn here. The text in row 1 alone yields a box one row high across all 80
    // columns.
    Families.TolvaSwitch = true;
    SetFramedScreen({" Tolva - Orders"});
    FindClosedSWs();
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{1, 1, 1, 80}}));
    Families.TolvaSwitch = false;

    Families.Trequaapp = true;
    FieldFinders.TrequaEditorRegion = true;
    FieldFinders.eTRow = 5, FieldFinders.eBRow = 9, FieldFinders.eLCol = 10, FieldFinders.eRCol = 40;
    SetFramedScreen(SingleBox);
    DataArrival.TrequaHybridState = 1;  // the hybrid menu box is the single box: dropped
    TrequaHybrid.TrequaMenuBox = {2, 5, 4, 15};
    // Set to 20 so that the value 24 checked at the end can be seen to come from the run.
    FinderSettings.DELastRow = 20;
    // The menu box in rows 2 to 5 holds text too, but the first text row that counts is 8 and the
    // last is 12. The hybrid box therefore spans rows 7 to 13.
    SetScreenRow(8, "text");
    SetScreenRow(12, "more");
    FindClosedSWs();
    // The editor region, then the hybrid screen's box from the row before the first text to the row after
    // the last.
    EXPECT_EQ(Boxes(), (std::vector<TRect>{{5, 10, 9, 40}, {7, 1, 13, 80}}));
    EXPECT_EQ(FinderSettings.DELastRow, 24);
}

TEST_F(DrawnBoxesTest, TablesAreBounded)
{
    // Thirteen small boxes: 26 top corners, 26 bottom corners; only ten boxes fit the table.
    std::string top, middle, bottom;
    // Each pass adds three columns, so the box for k covers columns 3k + 1 to 3k + 3. The
    // thirteenth ends at column 39, so the screen's width plays no part in the limit.
    for (int k = 0; k < 13; ++k) {
        top += "[=]";
        middle += "! !";
        bottom += "{=}";
    }
    SetFramedScreen({"", top, middle, bottom});
    FindClosedSWs();
    EXPECT_EQ(DrawnBoxes.TopCornerCount, MaxCorners);
    EXPECT_EQ(DrawnBoxes.BottomCornerCount, MaxCorners);
    EXPECT_EQ(Boxes().size(), 10u);

    // The count is cleared so that the calls below fill the table by themselves. The same pair is
    // stored again and again, as duplicates are not filtered, until the table is full; further
    // calls must leave the count at its limit.
    DrawnBoxes.SWoverlapCount = 0;
    for (int i = 0; i < 100; ++i)
        OverlayedBy(1, 2);
    EXPECT_EQ(DrawnBoxes.SWoverlapCount, MaxSWoverlaps);
}

TEST_F(DrawnBoxesTest, PerimeterTestForThePainting)
{
    SetFramedScreen(SingleBox);
    FindClosedSWs();
    struct TCase
    {
        int Row, Col;
        unsigned char Ch;
        bool Expected;
    };
    // The answer depends on the character passed in, not only on the place. For (2, 8), RC2SW is 1
    // above and 2 in the cell, so a horizontal line there is a border; for (3, 8) it is 2 in both.
    // At (10, 30) a corner or left tee counts even on panel 1, but a cross or a vertical line does
    // not.
    const TCase cases[] = {
        {2, 8, FrameHoriz, true},    // the box's top border: RC2SW changes from above
        {3, 8, FrameHoriz, false},   // inside the box
        {3, 4, FrameVert, true},     // its left side
        {10, 30, FrameVert, false},  // a line on the screen panel
        {10, 30, FrameTopLeft, true}, {10, 30, FrameLeftTee, true},
        {10, 30, FrameCross, false},  {1, 30, 'x', true},  // the screen's edge
        {10, 80, 'x', true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(onSWperimeter(c.Row, c.Col, c.Ch), c.Expected) << c.Row << "," << c.Col;
}

}  // namespace
