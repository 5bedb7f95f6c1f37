// The pop-up finders the data-entry build pass asks about each screen: the host message protocol's open
// pop-ups as box panels, a box drawn over a Qadrik menu, the Pelk menu's box, and the Wynd refresh
// after a menu choice.
#include "dataentry/build/de_cell_maps.h"
#include "hostcmd/mq_popups.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "screen/box_chars.h"
#include "screen/drawn_boxes.h"
#include "screen/finder_settings.h"
#include "screen/popup_recognisers.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "session/update_curr_screen.h"

#include <algorithm>
#include <string>

namespace {

using std::to_string;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

const TScreenPlane& Chars = Screen.CurrScreenChars;

std::string RectText(int top, int left, int bottom, int right)
{
    return to_string(top) + "," + to_string(left) + "," + to_string(bottom) + "," + to_string(right);
}

// The host's rectangle for pop-up p brought onto the screen: a rectangle that misses the screen or is
// upside down shows nothing, one that reaches past an edge is cut at it, so that no map or plane is
// addressed outside the screen.
bool FitPopupToScreen(int p, int& top, int& left, int& bottom, int& right)
{
    const int rows = CurrScreenRowsInUse(), cols = CurrScreenColsInUse();
    if (bottom < top || right < left || top > rows || left > cols || bottom < 1 || right < 1) {
        Log("mqPopupOffScreen=" + to_string(p) + " rect=" + RectText(top, left, bottom, right));
        return false;
    }
    const int t = std::max(top, 1), l = std::max(left, 1), b = std::min(bottom, rows),
              r = std::min(right, cols);
    if (t != top || l != left || b != bottom || r != right) {
        Log("mqPopupClamped=" + to_string(p) + " rect=" + RectText(top, left, bottom, right) +
            " to=" + RectText(t, l, b, r));
        top = t, left = l, bottom = b, right = r;
    }
    return true;
}

// The open pop-ups as boxes, in pop-up order; returns the count.
int PopupBoxes()
{
    TDrawnBoxes& B = DrawnBoxes;
    for (tSWinfo& b : B.SW)
        b = tSWinfo{};
    int n = 0;
    for (int p = 1; p <= MaxmqPopups; ++p) {
        const TmqPopup& pop = mqPopups.Popups[p];
        int top = pop.TRow, left = pop.LCol, bottom = pop.BRow, right = pop.RCol;
        if (!pop.Shown || !FitPopupToScreen(p, top, left, bottom, right)) continue;
        tSWinfo& b = B.SW[++n];
        b.InUse = true;
        b.TLrow = b.TRrow = top;
        b.TLcol = b.BLcol = left;
        b.TRcol = b.BRcol = right;
        b.BLrow = b.BRrow = bottom;
        b.Popup = p;
    }
    return n;
}

// Each pop-up record learns the panel that shows it (0 none).
void WritePopupPanels(int n)
{
    for (int p = 1; p <= MaxmqPopups; ++p) {
        mqPopups.Popups[p].DEPinfoNdx = 0;
        TPopupWindowRec& w = PopupRecognisers.PopupWindows[p];
        w.TopRow = w.BottomRow = w.LeftCol = w.RightCol = w.PanelNdx = 0;
    }
    for (int k = 1; k <= n; ++k) {
        const tSWinfo& b = DrawnBoxes.SW[k];
        if (b.Popup <= 0) continue;
        mqPopups.Popups[b.Popup].DEPinfoNdx = b.Panel;
        TPopupWindowRec& w = PopupRecognisers.PopupWindows[b.Popup];
        w.TopRow = b.TLrow;
        w.BottomRow = b.BLrow;
        w.LeftCol = b.TLcol;
        w.RightCol = b.TRcol;
        w.PanelNdx = b.Panel;
    }
}

// The first box character of the row from column `from` on, 0 none.
int FirstBoxCharInRow(int row, int from)
{
    for (int c = from; c <= MaxScreenCols; ++c)
        if (IsBoxChar(Chars(row, c))) return c;
    return 0;
}

bool AnyInRow(int row, int fromCol, int toCol, unsigned char a, unsigned char b)
{
    for (int c = std::max(fromCol, 1); c <= std::min(toCol, MaxScreenCols); ++c)
        if (Chars(row, c) == a || Chars(row, c) == b) return true;
    return false;
}

bool IsCorner(unsigned char c)
{
    return c == FrameTopLeft || c == FrameTopRight || c == FrameBottomLeft || c == FrameBottomRight;
}

// Why box b is not the top-most box of the screen, null when it is: another box's corner on its edges
// or inside it, or a side or its bottom not drawn through, means something lies over it.
const char* NotTopMost(const tSWinfo& b)
{
    if (AnyInRow(b.TLrow, b.TLcol + 1, b.TRcol - 1, FrameTopLeft, FrameTopRight)) return "IsTopMost:=False1";
    if (AnyInRow(b.BLrow, b.TLcol + 1, b.TRcol - 1, FrameBottomLeft, FrameBottomRight))
        return "IsTopMost:=False2";
    for (int r = b.TLrow + 1; r <= b.BLrow - 1; ++r)
        for (int c = b.TLcol; c <= b.TRcol; ++c)
            if (IsCorner(Chars(r, c))) return "IsTopMost:=False3";
    for (int r = b.TLrow + 1; r <= b.BLrow - 1; ++r)
        if (Chars(r, b.TLcol) != FrameVert || Chars(r, b.TRcol) != FrameVert) return "IsTopMost:=False4";
    for (int c = b.TLcol + 1; c <= b.TRcol - 1; ++c)
        if (Chars(b.BLrow, c) != FrameHoriz) return "IsTopMost:=False5";
    return nullptr;
}

bool InQadrikMenuArea(const tSWinfo& b)
{
    return (b.TLrow > 1 && (b.TLcol > 1 || b.TRcol < 80)) || b.TLrow > 4;
}

bool CornersDrawn(const tSWinfo& b)
{
    return Chars(b.TLrow, b.TLcol) == FrameTopLeft && Chars(b.TLrow, b.TRcol) == FrameTopRight &&
           Chars(b.BLrow, b.BLcol) == FrameBottomLeft && Chars(b.BLrow, b.BRcol) == FrameBottomRight;
}

std::string PlaneRow(int row)
{
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), MaxScreenCols);
}

bool PelkTitleOnRow4()
{
    const std::string row = PlaneRow(4);
    for (const char* title : {"Pelk - Main Menu", "Group Marketing", "Daily Operating Controls",
                              "Parts Inventory Management", "Service/Bodyshop Management"})
        if (row.find(title) != std::string::npos) return true;
    return false;
}

int FindInRow(int row, unsigned char ch)
{
    for (int c = 1; c <= MaxScreenCols; ++c)
        if (Chars(row, c) == ch) return c;
    return 0;
}

}  // namespace

void DEmqFindPopupWindows()
{
    TDrawnBoxes& B = DrawnBoxes;
    Log("mqFindPopupWindows");
    B.SWoverlapCount = 0;
    const int n = PopupBoxes();
    AssignSWPanels(n);
    // The host stacks its pop-ups in number order: every later one lies in front of every earlier one.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            OverlayedBy(i, j);
            Log("OverlayedBy.10.i=" + to_string(i) + ".j=" + to_string(j));
        }
    if (B.SWoverlapCount > 1) SortSWoverlaps();
    for (int k = 1; k <= n; ++k) {
        const tSWinfo& b = B.SW[k];
        Log("mqPopup=" + to_string(b.Popup) + " mqSW[" + to_string(k) + "].TLrow=" + to_string(b.TLrow) +
            " mqBLrow=" + to_string(b.BLrow) + " mqTLcol=" + to_string(b.TLcol) +
            " mqTRcol=" + to_string(b.TRcol) + " mqDEPinfoNdx=" + to_string(b.Panel));
    }
    ResetRC2SW();
    if (FinderSettings.CondensedMode || FinderSettings.RawTermPanelMode) {
        ReleaseAllSWPanels();
        return;
    }
    Log("mqSet-RC2SW");
    FillRC2SWFromBoxes(n);
    WritePopupPanels(n);
}

void DECheckForPopupOnProgressMenu()
{
    int& state = PopupRecognisers.QadrikMenuPopupState;
    state = 0;
    for (int r = 5; r <= 20; ++r) {
        const int c = FirstBoxCharInRow(r, 2);
        if (c > 1 && c < 80) {
            Log("LineDrawFoundInMenu-r=" + to_string(r) + ",c=" + to_string(c));
            state = 2;
            break;
        }
    }
    if (FinderSettings.UseBeveledLines && Families.QadrikMode) FindClosedSWs();
    for (int n = 1; n <= MaxSW; ++n) {
        const tSWinfo& b = DrawnBoxes.SW[n];
        if (!b.InUse) continue;
        Log("3-SW[" + to_string(n) + "].TLrow=" + to_string(b.TLrow) + " BLrow=" + to_string(b.BLrow) +
            " TLcol=" + to_string(b.TLcol) + " TRcol=" + to_string(b.TRcol));
        if (!InQadrikMenuArea(b)) {
            Log("IsTopMost:=False6");
            continue;
        }
        Log("InMenuArea");
        state = 2;
        if (!CornersDrawn(b)) {
            Log("CornerMissing");
            continue;
        }
        if (const char* why = NotTopMost(b)) {
            Log(why);
            continue;
        }
        state = 1;
        Log("Call-PopForm1.HandleRegion");
        PopForm1HandleRegion(b.TLrow, b.TLcol, b.BLrow, b.TRcol);
        break;
    }
}

bool DEPelkmenu(int& firstRow, int& lastRow, int& leftCol, int& rightCol)
{
    Log("Top-Pelkmenu");
    if (!PelkTitleOnRow4()) return false;
    if (InputFields.BevelCount > 0) return true;
    bool found = false;
    for (int t : {10, 8, 6, 4}) {
        const int c = FindInRow(t, FrameTopLeft);
        if (c == 0) continue;
        found = true;
        firstRow = t;
        leftCol = c + 1;
        rightCol = 60;
        for (int k = 80; k >= c + 3; --k)
            if (Chars(t, k) == FrameTopRight) {
                rightCol = k - 1;
                break;
            }
        for (int r = t + 1; r <= 22; ++r)
            if (Chars(r, c) == FrameBottomLeft) {
                lastRow = r - 1;
                break;
            }
        break;
    }
    Log("lCol=" + to_string(leftCol) + " rCol=" + to_string(rightCol) + " tRow=" + to_string(firstRow) +
        " bRow=" + to_string(lastRow));
    return found;
}

void DEQadrikMenuTimerTimer(pf::TTimer& timer)
{
    if (Families.WyndNT) {
        Log("QadrikMenuTimerTimer-WyndNT");
        CurrScreenRefresh.AssumeDEAfterMenuTrigGone = true;
        Screen.NeedToUpdateCurrScreen = true;
        if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->UpdateCurrScreen();
    }
    timer.SetEnabled(false);
}
