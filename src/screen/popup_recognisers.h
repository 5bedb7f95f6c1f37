#pragma once
// The pop-up and menu recognisers that the data-entry build pass asks about each new screen (not built
// yet), and the pop-up records they leave for it.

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
    // A line-drawn pop-up stands over the Qadrik menu (set by CheckForPopupOnProgressMenu), 0 none.
    int QadrikMenuPopupState = 0;
};
extern TPopupRecognisers PopupRecognisers;

// TDataEntryForm.CheckForJovikpopupWindow: the Jovik family's pop-up recogniser.
void DECheckForJovikpopupWindow();
// TDataEntryForm.CheckForPopupOnProgressMenu: a line-drawn pop-up over a Qadrik menu.
void DECheckForPopupOnProgressMenu();
// TDataEntryForm.mqFindPopupWindows: orders the host's pop-ups, gives them display panels and fills
// PopupWindows and the panel records.
void DEmqFindPopupWindows();
// TDataEntryForm.Pelkmenu: the Pelk main menu is on the screen; its rectangle.
bool DEPelkmenu(int& firstRow, int& lastRow, int& leftCol, int& rightCol);

void ResetPopupRecognisersForTests();
