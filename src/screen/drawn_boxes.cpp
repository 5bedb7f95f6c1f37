/*
 * Finds the framed boxes drawn with line characters on the current host screen, gives them
 * data-entry panels, and maps screen cells to the panel that shows them. FindClosedSWs drives a
 * run: corners are collected, paired into box tops, given bottoms, and adjusted for some
 * application families; then come panels, overlap pairs and the cell maps. The steps share
 * DrawnBoxes, whose lists are filled from index 1, and DEMaps, which carries panels and cell
 * ownership over from the run before. Order matters: panels are matched while RC2SW still holds
 * the earlier ownership, and the maps are filled only once panels and overlaps are known.
 */
#include "screen/drawn_boxes.h"

#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_controls.h"
#include "platform/text/strings.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/app_type.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "screen/trequa_hybrid.h"
#include "session/data_arrival.h"
#include "session/update_curr_screen.h"

#include <algorithm>
#include <string>
#include <utility>

// FindClosedSWs clears the boxes, corners and overlap pairs at its start, so nothing here links
// one screen to the next; that link is DEMaps.DEPinfo and DEMaps.RC2SW.
TDrawnBoxes DrawnBoxes;

namespace {

using std::to_string;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

unsigned char Ch(int row, int col)
{
    return Screen.CurrScreenChars(row, col);
}

// Tees do not count as corners here, so a walk along a Jovikapp border goes on through them.
bool IsCorner(unsigned char c)
{
    return c == FrameTopLeft || c == FrameTopRight || c == FrameBottomLeft || c == FrameBottomRight;
}

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Columns 1 to cols must hold the space character itself; a null or any other character makes the
// row count as filled.
bool BlankRow(int row, int cols)
{
    for (int c = 1; c <= cols; ++c)
        if (Ch(row, c) != ' ') return false;
    return true;
}

// The working state of one search: n boxes made so far.
struct TSearch
{
    TDrawnBoxes& B = DrawnBoxes;
    // Both the number of boxes and the index of the last one. Slot 0 is never filled, which lets
    // NewBox use 0 for "no box".
    int n = 0;

    // The next box record; 0 when the table is full (logged once per search).
    int NewBox()
    {
        if (n == MaxSW) {
            if (!fullLogged) Log("SWtableFull");
            fullLogged = true;
            return 0;
        }
        // The record starts from its defaults, so a box is not in use until SetBottom, SetFixedBox
        // or the Pelk branch says so.
        B.SW[++n] = tSWinfo{};
        return n;
    }
    // Boxes after k move down one place: removing 2 of 4 turns 3 into 2 and 4 into 3, and clears
    // slot 4. This may run only before panels and overlap pairs store box numbers, and a loop that
    // removes must look at the same k again.
    void RemoveBox(int k)
    {
        for (int m = k; m < n; ++m)
            B.SW[m] = B.SW[m + 1];
        B.SW[n--] = tSWinfo{};
    }
    bool fullLogged = false;
};

// The kind is 0 for a left corner and 1 for a right one. When the list is full the corner is
// dropped and logged, and the search goes on with those already held.
void AddCorner(tCornerInfo* list, int& count, unsigned char kind, int row, int col, const char* listName)
{
    if (count == MaxCorners) {
        Log(std::string(listName) + "Full_at_row=" + to_string(row) + ".col=" + to_string(col));
        return;
    }
    list[++count] = tCornerInfo{kind, row, col, false};
}

void CollectCorners()
{
    TDrawnBoxes& B = DrawnBoxes;
    const int rows = CurrScreenRowsInUse();
    // Going row by row and left to right leaves both lists ordered by row, then column. The
    // pairing code relies on it: a right corner belonging to a left one always comes later in the
    // list. Corners above FirstDERow are not collected.
    for (int r = std::max(FinderSettings.FirstDERow, 1); r <= rows; ++r)
        for (int c = 1; c <= MaxScreenCols; ++c) {
            const unsigned char ch = Ch(r, c);
            if (ch == FrameTopLeft || ch == FrameTopRight)
                AddCorner(B.TopCorners, B.TopCornerCount, ch == FrameTopRight, r, c, "TopCorners");
            else if (ch == FrameBottomLeft || ch == FrameBottomRight)
                AddCorner(B.BottomCorners, B.BottomCornerCount, ch == FrameBottomRight, r, c,
                          "BottomCorners");
        }
}

// A corner marked Used already belongs to a box and must not start or close another.
bool FreeCorner(const tCornerInfo& c, unsigned char kind)
{
    return !c.Used && c.Kind == kind;
}

// The box's bottom row and the columns of its bottom corners, with whether each corner was drawn.
void SetBottom(tSWinfo& b, int row, int leftCol, bool leftFound, int rightCol, bool rightFound)
{
    // A false flag means that the corner's column was inferred rather than read from the screen.
    // AnyFoundCornerWithin ignores such corners.
    b.BLrow = b.BRrow = row;
    b.BLcol = leftCol;
    b.BLfound = leftFound;
    b.BRcol = rightCol;
    b.BRfound = rightFound;
    // Having a bottom is what puts a drawn box in use; one that has only a top is passed over by
    // the later steps.
    b.InUse = true;
}

void MakeTop(TSearch& s, tCornerInfo& left, tCornerInfo& right)
{
    const int k = s.NewBox();
    // The corners are marked Used only after a record was obtained, so a full table leaves them
    // free.
    if (k == 0) return;
    left.Used = right.Used = true;
    tSWinfo& b = s.B.SW[k];
    b.TLrow = left.Row;
    b.TLcol = left.Col;
    b.TRrow = right.Row;
    b.TRcol = right.Col;
    b.TLfound = b.TRfound = true;
    // Records whether a left side really starts under the corner. findBottomClosedSW looks for
    // bottom corners only when it does.
    b.VertBelowTL = Ch(b.TLrow + 1, b.TLcol) == FrameVert;
}

// Step 5: box tops from pairs of top corners on one row.
void FindBoxTops(TSearch& s)
{
    TDrawnBoxes& B = s.B;
    // Neighbours in the list are paired first, which keeps boxes standing side by side apart:
    // corners at columns 1, 20, 30 and 50 give 1-20 and 30-50.
    for (int i = 1; i < B.TopCornerCount; ++i) {
        tCornerInfo &a = B.TopCorners[i], &b = B.TopCorners[i + 1];
        if (FreeCorner(a, 0) && FreeCorner(b, 1) && a.Row == b.Row) MakeTop(s, a, b);
    }
    // What is left may enclose a pair already taken. With left corners at 5 and 10 and right
    // corners at 20 and 40, the first pass takes 10-20 and this one joins 5 with 40.
    for (int i = 1; i <= B.TopCornerCount; ++i) {
        if (!FreeCorner(B.TopCorners[i], 0)) continue;
        for (int j = i + 1; j <= B.TopCornerCount; ++j)
            if (FreeCorner(B.TopCorners[j], 1) && B.TopCorners[j].Row == B.TopCorners[i].Row)
                MakeTop(s, B.TopCorners[i], B.TopCorners[j]);
    }
}

// Step 6: top borders completed in the working copy, so that a title counts as border.
void CompleteTopBorders(const TSearch& s)
{
    TDrawnBoxes& B = DrawnBoxes;
    // The borders are mended in a copy, so the screen characters stay as the host sent them.
    // findBottomClosedSW reads the copy, where a mended title of a lower box stops its downward
    // scan like a drawn line.
    B.SWWorkScreen = Screen.CurrScreenChars;
    auto walks = [&B](int row, int c) {
        const unsigned char ch = B.SWWorkScreen(row, c);
        // For Jovikapp any text between the corners is taken as border; elsewhere only line
        // characters and inverse cells are.
        if (Families.Jovikapp) return !IsCorner(ch) && ch != FrameVert;
        return ch == FrameHoriz || (Screen.CurrScreenXAttribs(row, c) & XAttrInverse) != 0;
    };
    // The border is walked from both ends because a walk stops at the first cell that does not
    // qualify, and the part beyond it may still be reachable from the other corner.
    for (int k = 1; k <= s.n; ++k) {
        const tSWinfo& b = B.SW[k];
        for (int c = b.TLcol + 1; c < b.TRcol && walks(b.TLrow, c); ++c)
            B.SWWorkScreen(b.TLrow, c) = FrameHoriz;
        for (int c = b.TRcol - 1; c > b.TLcol && walks(b.TLrow, c); --c)
            B.SWWorkScreen(b.TLrow, c) = FrameHoriz;
    }
    Log("FindClosedSWs-2");
}

// Step 8: top-left corners that no pair took.
void FindLoneTopLefts(TSearch& s)
{
    TDrawnBoxes& B = s.B;
    for (int t = 1; t <= B.TopCornerCount; ++t) {
        tCornerInfo& top = B.TopCorners[t];
        if (!FreeCorner(top, 0)) continue;
        const int k = s.NewBox();
        // The table is full, so no later corner could get a box either.
        if (k == 0) return;
        tSWinfo& b = B.SW[k];
        b.TLrow = top.Row;
        b.TLcol = top.Col;
        b.TLfound = true;
        b.VertBelowTL = Ch(b.TLrow + 1, b.TLcol) == FrameVert;
        // With a left side drawn, only real bottom corners can close the box. If none fit, it
        // keeps its record but stays out of use.
        if (b.VertBelowTL) {
            // A bottom-left corner below it in its column, with a bottom-right corner on that row.
            for (int j = 1; j <= B.BottomCornerCount; ++j) {
                tCornerInfo& bl = B.BottomCorners[j];
                if (!FreeCorner(bl, 0) || bl.Col != b.TLcol || bl.Row <= b.TLrow) continue;
                top.Used = bl.Used = true;
                for (int m = j + 1; m <= B.BottomCornerCount; ++m) {
                    tCornerInfo& br = B.BottomCorners[m];
                    if (!FreeCorner(br, 1) || br.Row != bl.Row) continue;
                    br.Used = true;
                    b.TRrow = b.TLrow;
                    // The top right corner was not drawn, so its column comes from the bottom
                    // right one and TRfound stays false.
                    b.TRcol = br.Col;
                    b.TRfound = false;
                    SetBottom(b, bl.Row, bl.Col, true, br.Col, true);
                }
            }
            continue;
        }
        // No left side: down to a blank row or to the row above a horizontal line, right to the next
        // vertical line or top-left corner.
        int bottom = 0;
        // A blank row becomes the bottom itself, while a line ends the box one row higher. For a
        // corner on row 5, a blank row 9 gives bottom 9 and a line on row 9 gives bottom 8. The
        // line may be in any column from the corner rightwards.
        for (int r = b.TLrow + 1; r <= std::min(FinderSettings.DELastRow, MaxScreenRows) && bottom == 0;
             ++r) {
            if (BlankRow(r, MaxScreenCols)) {
                bottom = r;
                break;
            }
            for (int c = b.TLcol; c <= MaxScreenCols && bottom == 0; ++c)
                if (Ch(r, c) == FrameHoriz) bottom = r - 1;
        }
        // The column before the next vertical line or top-left corner on the top row; 0 means that
        // neither was met.
        int right = 0;
        for (int c = b.TLcol + 1; c <= MaxScreenCols && right == 0; ++c)
            if (Ch(b.TLrow, c) == FrameVert || Ch(b.TLrow, c) == FrameTopLeft) right = c - 1;
        if (bottom == 0 || right == 0) continue;  // no edge to close it: the box stays out of use
        b.TRrow = b.TLrow;
        b.TRcol = right;
        b.TRfound = false;
        SetBottom(b, bottom, b.TLcol, true, right, false);
    }
}

// Four values are enough, since the code that makes boxes gives both top corners one row, both
// bottom corners one row, and both right corners one column.
bool SameRect(const tSWinfo& b, int top, int left, int bottom, int right)
{
    return b.TLrow == top && b.TLcol == left && b.BLrow == bottom && b.TRcol == right;
}

void SetFixedBox(TSearch& s, int top, int left, int bottom, int right, bool vertBelow)
{
    const int k = s.NewBox();
    if (k == 0) return;
    tSWinfo& b = s.B.SW[k];
    b.TLrow = b.TRrow = top;
    b.BLrow = b.BRrow = bottom;
    b.TLcol = b.BLcol = left;
    b.TRcol = b.BRcol = right;
    // The corners count as found although the screen was not searched for them, so the overlap
    // tests use these boxes like drawn ones.
    b.TLfound = b.TRfound = b.BLfound = b.BRfound = true;
    b.VertBelowTL = vertBelow;
    b.InUse = true;
}

bool BlankRow80(int row)
{
    return BlankRow(row, 80);
}

// Step 9: boxes the families drop or add.
void FilterFamilyBoxes(TSearch& s)
{
    TDrawnBoxes& B = s.B;
    const TTrequaMenuBox& h = TrequaHybrid.TrequaMenuBox;
    const bool hybrid = Families.Trequaapp && DataArrival.TrequaHybridState == 1;
    for (int k = 1; k <= s.n;) {
        const tSWinfo& b = B.SW[k];
        if (hybrid) {
            // Sharing both columns and either the top or the bottom row with the menu box is
            // enough to be dropped.
            if ((b.TLrow == h.tRow && b.TLcol == h.lCol && b.TRcol == h.rCol) ||
                (b.BLrow == h.bRow && b.TLcol == h.lCol && b.TRcol == h.rCol)) {
                s.RemoveBox(k);
                // k stays as it is because the next box has just moved into this slot.
                continue;
            }
        } else {
            Log("2-SW[" + to_string(k) + "].TLrow=" + to_string(b.TLrow) + " BLrow=" + to_string(b.BLrow) +
                " TLcol=" + to_string(b.TLcol) + " TRcol=" + to_string(b.TRcol));
            const int rows = Screen.ScreenRows;
            // A bottom on the row before the last with neither corner drawn is what
            // findBottomClosedSW gives when a column meets no line: with 24 rows in use its scan
            // ends at row 24 and returns 23. Only the last box is tested.
            if (Families.QadrikMode && k == s.n && b.BLrow == rows - 1 && b.BRrow == rows - 1 && !b.BLfound &&
                !b.BRfound) {
                Log("SW[" + to_string(k) + "Removed(PartialSWonly)");
                s.RemoveBox(k);
                continue;
            }
        }
        ++k;
    }
    // Only the first 80 characters of row 1 are searched; a hit adds a box one row high across
    // them.
    if (Families.TolvaSwitch &&
        pf::Pos(" Tolva - ", std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(1)), 80)) >
            0)
        SetFixedBox(s, 1, 1, 1, 80, true);
    if (Families.Trequaapp) {
        const TFieldFinderState& e = FieldFinders;
        if (e.TrequaEditorRegion) SetFixedBox(s, e.eTRow, e.eLCol, e.eBRow, e.eRCol, false);
        if (hybrid) {
            // The box below the menu runs from the row above the first filled row to the row below
            // the last one. With the menu ending on row 10 and text on rows 13 to 20, it covers
            // rows 12 to 21. If the rows are blank, it covers row 11 to row 24.
            int top = h.bRow + 1, bottom = 24;
            for (int r = h.bRow + 1; r <= 24; ++r)
                if (!BlankRow80(r)) {
                    top = r - 1;
                    break;
                }
            for (int r = 24; r > h.bRow; --r)
                if (!BlankRow80(r)) {
                    bottom = r + 1;
                    break;
                }
            SetFixedBox(s, top, 1, bottom, 80, false);
            // This is a shared setting, and FindLoneTopLefts has already used the earlier value in
            // this run.
            FinderSettings.DELastRow = 24;
        }
    }
}

bool HanvorMenuState()
{
    return Families.HanvorSwitch && Families.MenuInDataEntryForm && CurrScreenRefresh.TermMode == 1;
}

// Step 10: the Hanvor menu box replaces every box found.
void HanvorMenuBox(TSearch& s)
{
    // Removing from the end means that no box has to be moved.
    while (s.n > 0)
        s.RemoveBox(s.n);
    // The frame on rows 17 to 19, columns 25 to 56, only serves as the sign that the menu is
    // shown. The box goes to the configured place with the same size: 10 and 20 there give rows 10
    // to 12, columns 20 to 51. Without the frame no box remains.
    if (Ch(17, 25) == FrameTopLeft && Ch(17, 56) == FrameTopRight && Ch(19, 25) == FrameBottomLeft &&
        Ch(19, 56) == FrameBottomRight) {
        Log("Hanvor-menuSubwindowfound");
        const int R = FamilySettings.HanvortopRowForDEpanelOnMenu,
                  C = FamilySettings.HanvorleftColForDEpanelOnMenu;
        SetFixedBox(s, R, C, R + 2, C + 31, false);
    }
}

// Borders count as inside, so boxes that merely share an edge cell can meet this test.
bool CornerWithin(int row, int col, const tSWinfo& j)
{
    return Within(row, j.TLrow, j.BLrow) && Within(col, j.TLcol, j.TRcol);
}

bool AnyFoundCornerWithin(const tSWinfo& i, const tSWinfo& j)
{
    return (i.TLfound && CornerWithin(i.TLrow, i.TLcol, j)) ||
           (i.TRfound && CornerWithin(i.TRrow, i.TRcol, j)) ||
           (i.BLfound && CornerWithin(i.BLrow, i.BLcol, j)) ||
           (i.BRfound && CornerWithin(i.BRrow, i.BRcol, j));
}

// Takes the pairs in both orders and records i as lying in front of j when i fits inside j or has
// a drawn corner within it.
void ContainmentPairs(const TSearch& s, const char* tag)
{
    const TDrawnBoxes& B = DrawnBoxes;
    for (int i = 1; i <= s.n; ++i)
        for (int j = 1; j <= s.n; ++j) {
            if (i == j || !B.SW[i].InUse || !B.SW[j].InUse) continue;
            // When j fits inside i, the pair is left to the turn with the roles swapped. Boxes
            // with equal rectangles are therefore skipped both ways and reach CrossingPair, where
            // rule 1 puts the later one in front.
            if (IsInsideSW(B.SW[j], B.SW[i])) continue;
            if (IsInsideSW(B.SW[i], B.SW[j]) || AnyFoundCornerWithin(B.SW[i], B.SW[j])) {
                OverlayedBy(j, i);
                Log(std::string(tag) + ".j=" + to_string(j) + ".i=" + to_string(i));
            }
        }
}

// Either order counts, so a pair that containment has settled is not judged again by CrossingPair.
bool Recorded(int a, int b)
{
    const TDrawnBoxes& B = DrawnBoxes;
    for (int p = 1; p <= B.SWoverlapCount; ++p) {
        const TSWoverlap& o = B.SWoverlaps[p];
        if ((o.Behind == a && o.Front == b) || (o.Behind == b && o.Front == a)) return true;
    }
    return false;
}

void CrossingPair(int i, int k)
{
    const tSWinfo &a = DrawnBoxes.SW[i], &b = DrawnBoxes.SW[k];
    auto sideIn = [](const tSWinfo& x, const tSWinfo& y) {  // x's left or right column within y's columns
        return Within(x.TLcol, y.TLcol, y.TRcol) || Within(x.TRcol, y.TLcol, y.TRcol);
    };
    // The first rule that fits decides, and its number goes to the log. Rules 1 to 4 put in front
    // the box whose top or bottom row and one side fall within the other.
    int behind = 0, front = 0, rule = 0;
    if (Within(b.TLrow, a.TLrow, a.BLrow) && sideIn(b, a)) {
        behind = i, front = k, rule = 1;
    } else if (Within(b.BLrow, a.TLrow, a.BLrow) && sideIn(b, a)) {
        behind = i, front = k, rule = 2;
    } else if (Within(a.TLrow, b.TLrow, b.BLrow) && sideIn(a, b)) {
        behind = k, front = i, rule = 3;
    } else if (Within(a.BLrow, b.TLrow, b.BLrow) && sideIn(a, b)) {
        behind = k, front = i, rule = 4;
    } else if (a.TLcol > b.TLcol) {
        // The box further right is in front when its left side cuts through the other's top border.
        if (Ch(b.TLrow, a.TLcol) == FrameVert)
            behind = k, front = i, rule = 5;
        else
            behind = i, front = k, rule = 6;
    } else if (Ch(a.TLrow, b.TLcol) == FrameVert) {
        behind = i, front = k, rule = 7;
    } else {
        behind = k, front = i, rule = 8;
    }
    OverlayedBy(behind, front);
    Log("OverlayedBy." + to_string(rule) + ".j=" + to_string(i) + ".k=" + to_string(k));
}

// Step 12: which box lies in front of which.
void FindOverlaps(const TSearch& s)
{
    TDrawnBoxes& B = DrawnBoxes;
    // Containment is settled first, as it is the clearer evidence; the guesses of CrossingPair are
    // for pairs it left open.
    ContainmentPairs(s, "1OverlayedBy.9");
    if (s.n > 1)
        for (int i = 1; i < s.n; ++i)
            for (int k = i + 1; k <= s.n; ++k) {
                const tSWinfo &a = B.SW[i], &b = B.SW[k];
                if (!a.InUse || !b.InUse || Recorded(i, k)) continue;
                // True when the rectangles share at least one cell, a common border included.
                if (a.TRcol >= b.TLcol && b.TRcol >= a.TLcol && a.TRrow <= b.BRrow && b.TRrow <= a.BRrow)
                    CrossingPair(i, k);
            }
    ContainmentPairs(s, "2OverlayedBy.9");
    SortSWoverlaps();
    for (int k = 1; k <= s.n; ++k) {
        const tSWinfo& b = B.SW[k];
        Log("SW[" + to_string(k) + "].TLrow=" + to_string(b.TLrow) + " BLrow=" + to_string(b.BLrow) +
            " TLcol=" + to_string(b.TLcol) + " TRcol=" + to_string(b.TRcol) +
            " DEPinfoNdx=" + to_string(b.Panel));
    }
}

// Border cells are written too. The box's Panel must be set by then, so AssignSWPanels has to run
// first.
void FillBoxPanel(int k)
{
    const tSWinfo& b = DrawnBoxes.SW[k];
    if (!b.InUse) return;
    for (int r = b.TLrow; r <= b.BLrow; ++r)
        for (int c = b.TLcol; c <= b.TRcol; ++c)
            DEMaps.RC2SW(r, c) = b.Panel;
}

// Steps 15 and 16: box borders, and the panel that shows each cell; boxes in front win.
void FillCellMaps(const TSearch& s)
{
    const TDrawnBoxes& B = DrawnBoxes;
    const int rows = CurrScreenRowsInUse(), cols = std::min(Screen.ScreenCols, DEMapCols);
    // Borders of the previous screen are wiped first, since the loop below only sets cells to 1.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            DEMaps.SWperimeter(r, c) = 0;
    for (int k = 1; k <= s.n; ++k) {
        const tSWinfo& b = B.SW[k];
        // An edge can still be 0 when the Pelk search met no line on that side; such a box has no
        // full border to mark.
        if (!b.InUse || b.TLcol <= 0 || b.TRcol <= 0 || b.TLrow <= 0 || b.BLrow <= 0) continue;
        for (int r = b.TLrow; r <= b.BLrow; ++r)
            DEMaps.SWperimeter(r, b.TLcol) = DEMaps.SWperimeter(r, b.TRcol) = 1;
        // The corners were marked with the sides, so the horizontal edges start one column in.
        for (int c = b.TLcol + 1; c <= b.TRcol - 1; ++c)
            DEMaps.SWperimeter(b.TLrow, c) = DEMaps.SWperimeter(b.BLrow, c) = 1;
    }
    Log("Set-RC2SW");
    // Writes over the map that ResetRC2SW has just set to 1, so cells outside the boxes keep panel
    // 1.
    FillRC2SWFromBoxes(s.n);
}

}  // namespace

// Keeps a panel whose rectangle equals that of a box, so that an unchanged box is not marked as
// changed, then gives the remaining boxes free panels. Panel 1 stands for the cells outside boxes
// and is never handed out. Must run before ResetRC2SW.
void AssignSWPanels(int boxCount)
{
    TDrawnBoxes& B = DrawnBoxes;
    TDEPanelInfo* panels = DEMaps.DEPinfo;
    for (int k = 2; k <= DEPanelCount; ++k) {
        TDEPanelInfo& p = panels[k];
        int found = 0;
        for (int m = 1; m <= boxCount && found == 0 && p.InUse; ++m) {
            const tSWinfo& b = B.SW[m];
            // Testing for Panel 0 keeps two panels from claiming the same box.
            if (b.InUse && b.Panel == 0 && SameRect(b, p.TopRow, p.LeftCol, p.BottomRow, p.RightCol))
                found = m;
        }
        if (found == 0) {
            // Freed before the second pass, so a new box can take this panel over in the same run.
            p.InUse = false;
            p.Changed = true;
            continue;
        }
        p.Changed = false;
        p.ContentChanged = false;
        // RC2SW still holds the ownership from before this run's reset, so only cells this panel
        // was showing are compared; a change in a cell covered by another box does not count. One
        // difference in character or either attribute is enough.
        for (int r = p.TopRow; r <= p.BottomRow && !p.ContentChanged; ++r)
            for (int c = p.LeftCol; c <= p.RightCol && !p.ContentChanged; ++c)
                if (DEMaps.RC2SW(r, c) == k &&
                    (Screen.CurrScreenChars(r, c) != Screen.LastBuiltScreenChars(r, c) ||
                     Screen.CurrScreenAttribs(r, c) != Screen.LastBuiltScreenAttribs(r, c) ||
                     Screen.CurrScreenXAttribs(r, c) != Screen.LastBuiltScreenXAttribs(r, c)))
                    p.ContentChanged = true;
        B.SW[found].Panel = k;
        p.SWndx = found;
    }
    for (int m = 1; m <= boxCount; ++m) {
        tSWinfo& b = B.SW[m];
        if (!b.InUse || b.Panel != 0) continue;
        // The lowest free panel is taken. If none is free, the box keeps Panel 0.
        for (int k = 2; k <= DEPanelCount; ++k) {
            TDEPanelInfo& p = panels[k];
            if (p.InUse) continue;
            if (DEHideSBpanelOnPanel(k)) Log("HideSBpanelNoResize");
            p.TopRow = b.TLrow;
            p.BottomRow = b.BLrow;
            p.LeftCol = b.TLcol;
            p.RightCol = b.TRcol;
            p.InUse = true;
            p.Changed = true;
            Log("DEPinfo[j].changed-" + to_string(k));
            Log("AssignPanel-" + to_string(k) + "_for_SW=" + to_string(m));
            b.Panel = k;
            p.SWndx = m;
            // Reached only when a box takes a new panel; boxes matched to their old panel leave a
            // lookup running.
            LookupModel.LookupInProgress = false;
            break;
        }
    }
    // Releasing waits until the second pass is over, so a panel that was freed and taken again is
    // not released.
    for (int k = 2; k <= DEPanelCount; ++k)
        if (!panels[k].InUse) DEReleasePanel(k);
}

// Pairs end up in rising order of the box behind. The swaps do not keep the order of pairs that
// share the same one.
void SortSWoverlaps()
{
    TDrawnBoxes& B = DrawnBoxes;
    for (int p = 1; p < B.SWoverlapCount; ++p)
        for (int q = p + 1; q <= B.SWoverlapCount; ++q)
            if (B.SWoverlaps[q].Behind < B.SWoverlaps[p].Behind) std::swap(B.SWoverlaps[p], B.SWoverlaps[q]);
}

void ResetRC2SW()
{
    // Columns beyond the width of the map are left out, as in FillCellMaps.
    const int rows = CurrScreenRowsInUse(), cols = std::min(Screen.ScreenCols, DEMapCols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            DEMaps.RC2SW(r, c) = 1;
}

void ReleaseAllSWPanels()
{
    for (int k = 2; k <= DEPanelCount; ++k)
        if (DEMaps.DEPinfo[k].InUse) {
            DEReleasePanel(k);
            DEMaps.DEPinfo[k].InUse = false;
        }
    // The pairs are dropped with the panels; the box records themselves stay in SW.
    DrawnBoxes.SWoverlapCount = 0;
}

void FillRC2SWFromBoxes(int boxCount)
{
    const TDrawnBoxes& B = DrawnBoxes;
    // Boxes are first painted in number order, so where they overlap the later number wins until
    // the pairs correct it.
    for (int k = 1; k <= boxCount; ++k)
        FillBoxPanel(k);
    // The front box of each pair is painted again, followed by the boxes recorded in front of it,
    // which it may just have covered. With 3 in front of 1 and 2 in front of 3, box 3 is repainted
    // and then 2, so 2 ends on top despite its lower number.
    for (int p = 1; p <= B.SWoverlapCount; ++p) {
        const int front = B.SWoverlaps[p].Front;
        FillBoxPanel(front);
        for (int q = 1; q <= B.SWoverlapCount; ++q)
            if (B.SWoverlaps[q].Behind == front) FillBoxPanel(B.SWoverlaps[q].Front);
    }
}

// Shared edges count as inside, so two equal rectangles are inside each other.
bool IsInsideSW(const tSWinfo& a, const tSWinfo& b)
{
    return a.TLrow >= b.TLrow && a.BLrow <= b.BLrow && a.TLcol >= b.TLcol && a.BRcol <= b.BRcol;
}

// Takes box numbers and returns the index of the new pair. When the table is full the pair is
// dropped and logged, and the unchanged count comes back.
int OverlayedBy(int behind, int front)
{
    TDrawnBoxes& B = DrawnBoxes;
    if (B.SWoverlapCount == MaxSWoverlaps) {
        Log("SWoverlapsFull.j=" + to_string(behind) + ".i=" + to_string(front));
        return B.SWoverlapCount;
    }
    B.SWoverlaps[++B.SWoverlapCount] = TSWoverlap{behind, front};
    return B.SWoverlapCount;
}

void findBottomClosedSW(int n)
{
    TDrawnBoxes& B = DrawnBoxes;
    tSWinfo& b = B.SW[n];
    if (b.VertBelowTL) {
        // The list runs down the screen, so the nearest fitting bottom-left corner is tried first.
        for (int j = 1; j <= B.BottomCornerCount && !b.BLfound; ++j) {
            tCornerInfo& bl = B.BottomCorners[j];
            if (!FreeCorner(bl, 0) || bl.Row <= b.TLrow || bl.Col != b.TLcol) continue;
            // A top-left corner between them means another box stacked below this one.
            bool stacked = false;
            for (int t = 1; t <= B.TopCornerCount && !stacked; ++t) {
                const tCornerInfo& tc = B.TopCorners[t];
                stacked = tc.Kind == 0 && tc.Col == b.TLcol && tc.Row > b.TLrow && tc.Row < bl.Row;
            }
            if (stacked) continue;
            bl.Used = true;
            // The right column is carried down from the top and flagged as not found until the
            // loop below meets a corner exactly there.
            SetBottom(b, bl.Row, bl.Col, true, b.TRcol, false);
            for (int m = j + 1; m <= B.BottomCornerCount; ++m)
                if (B.BottomCorners[m].Row == b.BRrow && B.BottomCorners[m].Col == b.BRcol) {
                    B.BottomCorners[m].Used = true;
                    b.BRfound = true;
                }
        }
        // Without a usable left corner, a bottom-right corner under the top's right end gives the
        // row, and the left column is carried down from the top.
        if (!b.BLfound)
            for (int j = 1; j <= B.BottomCornerCount; ++j) {
                const tCornerInfo& br = B.BottomCorners[j];
                if (!FreeCorner(br, 1) || br.Row <= b.TLrow || br.Col != b.TRcol) continue;
                SetBottom(b, br.Row, b.TLcol, false, br.Col, true);
            }
    }
    // SetBottom is what sets InUse, so this means that a corner closed the box.
    if (b.InUse) return;
    // No bottom corners: the box reaches down to the line under it, in any of its columns.
    const int rows = CurrScreenRowsInUse();
    // Each column is followed down to a line or top corner, and the deepest result wins. For a top
    // on row 5, a line on row 10 across the full width gives 9; if one column misses it and meets
    // nothing, 24 rows in use give 23.
    int bottom = 0;
    for (int c = b.TLcol; c <= b.TRcol; ++c) {
        int r = b.TLrow + 1;
        for (; r < rows; ++r) {
            const unsigned char ch = B.SWWorkScreen(r, c);
            if (ch == FrameHoriz || ch == FrameTopLeft || ch == FrameTopRight) break;
        }
        bottom = std::max(bottom, r - 1);
    }
    Log("SWbottomNotFound" + to_string(bottom));
    SetBottom(b, bottom, b.TLcol, false, b.TRcol, false);
}

void FindClosedSWs()
{
    TDrawnBoxes& B = DrawnBoxes;
    B.TopCornerCount = B.BottomCornerCount = 0;
    for (tSWinfo& b : B.SW)
        b = tSWinfo{};
    B.SWoverlapCount = 0;
    TSearch s;
    const TFinderSettings& f = FinderSettings;

    // With this setting off the box count stays 0, yet AssignSWPanels still runs below and frees
    // the panels left from the previous screen.
    if (f.usePanelsForSubWindows) {
        if (f.PelkMenuShown) {
            // The Pelk menu: one box around the first input field, bounded by the lines around it.
            if (InputFields.BevelCount > 0) {
                const tBevels& fld = InputFields.Bevels[1];
                const int r = fld.Row, c = fld.Col;
                const int rows = CurrScreenRowsInUse(), cols = CurrScreenColsInUse();
                // The table was cleared above, so this is box 1. For a field at row 10, column 20,
                // length 5, the lines above and below are sought in column 19, the left side from
                // column 19 and the right side from column 25.
                tSWinfo& b = B.SW[s.NewBox()];
                for (int k = r - 1; k >= 1 && b.TLrow == 0; --k)
                    if (Ch(k, c - 1) == FrameHoriz) b.TLrow = b.TRrow = k;
                for (int k = r + 1; k <= rows && b.BLrow == 0; ++k)
                    if (Ch(k, c - 1) == FrameHoriz) b.BLrow = b.BRrow = k;
                for (int k = c - 1; k >= 1 && b.TLcol == 0; --k)
                    if (Ch(r, k) == FrameVert) b.TLcol = b.BLcol = k;
                for (int k = c + fld.Len; k <= cols && b.TRcol == 0; ++k)
                    if (Ch(r, k) == FrameVert) b.TRcol = b.BRcol = k;
                b.TLfound = b.TRfound = b.BLfound = b.BRfound = b.VertBelowTL = b.InUse = true;
            }
        } else {
            CollectCorners();
            FindBoxTops(s);
            CompleteTopBorders(s);
            // Going backwards lets the lower of two tops made in the same pass claim its bottom
            // corners before the upper one looks for its own.
            for (int k = s.n; k >= 1; --k)
                findBottomClosedSW(k);
            FindLoneTopLefts(s);
            FilterFamilyBoxes(s);
        }
    }
    // Tested outside the setting above, so the menu box can appear even when no boxes were
    // searched for. The result is also needed below to keep its panel.
    const bool hanvorMenu = HanvorMenuState();
    if (hanvorMenu) HanvorMenuBox(s);

    AssignSWPanels(s.n);
    if (s.n > 0) FindOverlaps(s);

    ResetRC2SW();
    // These modes show no box panels. RC2SW has just been reset, so returning here leaves its
    // cells on panel 1. With beveled lines, any of the listed exceptions keeps the panels.
    if (f.CondensedMode || f.RawTermPanelMode ||
        (f.UseBeveledLines && !f.newJovik && !Families.KelmarSwitch && !f.UsePanelsAndLineDraws &&
         !hanvorMenu)) {
        ReleaseAllSWPanels();
        return;
    }
    FillCellMaps(s);
}

// Tells whether a line character belongs to a panel's edge or is drawn inside one. It reads RC2SW,
// so the answer is for the boxes of the last FindClosedSWs run.
bool onSWperimeter(int row, int column, unsigned char ch)
{
    // Besides counting the screen's edge as perimeter, this keeps the neighbour lookups below from
    // leaving the screen.
    if (row == 1 || row == Screen.ScreenRows || column == 1 || column == Screen.ScreenCols) return true;
    const TDECellMap<int>& m = DEMaps.RC2SW;
    switch (ch) {
    // A horizontal line is an edge when the panel changes above or below it: panel 2 under panel 1
    // qualifies, while a rule with panel 2 on both sides does not. Vertical lines compare left and
    // right instead.
    case FrameHoriz: return m(row, column) != m(row - 1, column) || m(row, column) != m(row + 1, column);
    case FrameVert: return m(row, column) != m(row, column - 1) || m(row, column) != m(row, column + 1);
    case FrameTopLeft:
    case FrameTopRight:
    case FrameBottomLeft:
    case FrameBottomRight:
    case FrameLeftTee:
    case FrameRightTee:
    case FrameTopTee:
    case FrameBottomTee: return true;
    default: return false;
    }
}

void ResetDrawnBoxesForTests()
{
    // DEMaps is not touched, so panels in use and cell ownership outlast this call.
    DrawnBoxes = TDrawnBoxes{};
}
