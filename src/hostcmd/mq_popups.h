#pragma once
// The host pop-up records of the host message protocol as the data-entry form reads them (the protocol's
// reader, which fills them, is not built yet).

struct TmqPopup
{
    bool Shown = false;   // the pop-up is open
    bool Browse = false;  // it holds a browse list (shown through the lookup panel)
    int DEPinfoNdx = 0;   // the display panel (2..11) of the sub-window it owns, 0 none
    // The pop-up's rectangle and, for a browse pop-up, its browse window (frames included).
    int TRow = 0, BRow = 0, LCol = 0, RCol = 0;
    int BrowseTRow = 0, BrowseBRow = 0, BrowseLCol = 0, BrowseRCol = 0;
};

constexpr int MaxmqPopups = 10;

struct TmqPopupTable
{
    TmqPopup Popups[MaxmqPopups + 1];  // 1-based
    int Count = 0;
};
extern TmqPopupTable mqPopups;

// mqIsPopupFrameCell: the cell lies on the frame of the host pop-up that covers it.
bool mqIsPopupFrameCell(int row, int col);

void ResetmqPopupsForTests();
