#pragma once
// The pop-up and menu recognisers that the data-entry build pass asks about each new screen, and the
// pop-up records they leave for it.

namespace pf {
class TTimer;
}

// One host pop-up as the sub-window finder placed it: its screen rectangle and display panel, and whether
// the OK button was shown for it.
struct TPopupWindowRec
{
    int TopRow = 0, BottomRow = 0, LeftCol = 0, RightCol = 0;
    int PanelNdx = 0;
    bool OKBtnShown = false;
    bool operator==(const TPopupWindowRec&) const = default;
};
constexpr int PopupWindowCount = 10;

struct TPopupRecognisers
{
    TPopupWindowRec PopupWindows[PopupWindowCount + 1];  // 1-based, filled by mqFindPopupWindows
    // What CheckForPopupOnProgressMenu found over the Qadrik menu: 0 nothing, 2 line drawing or a box in
    // the menu area, 1 a top-most box handed to the screen-region window.
    int QadrikMenuPopupState = 0;
};
extern TPopupRecognisers PopupRecognisers;

// TDataEntryForm.CheckForPopupOnProgressMenu: a line-drawn pop-up over a Qadrik menu.
void DECheckForPopupOnProgressMenu();
// TDataEntryForm.mqFindPopupWindows: orders the host's pop-ups, gives them display panels and fills
// PopupWindows and the panel records.
void DEmqFindPopupWindows();
// TDataEntryForm.Pelkmenu: the Pelk main menu is on the screen; its rectangle when the screen has no input
// fields (a value it cannot find is left as the caller gave it).
bool DEPelkmenu(int& firstRow, int& lastRow, int& leftCol, int& rightCol);
// TDataEntryForm.QadrikMenuTimerTimer: the menu timer's tick; with WyndNT one forced screen refresh, taken
// as a data-entry screen unless a menu trigger came meanwhile. The tick stops the timer.
void DEQadrikMenuTimerTimer(pf::TTimer& timer);

void ResetPopupRecognisersForTests();
