#pragma once
// Drawn boxes (sub-windows): FindClosedSWs finds the boxes that host applications draw with line
// characters, decides which box lies in front of which, gives each box one of the data-entry form's ten
// box panels (DEMaps.DEPinfo 2..11) and fills the per-cell maps DEMaps.RC2SW (the panel that shows a
// cell) and DEMaps.SWperimeter (box borders).
#include "services/records/current_screen.h"

// One box. Its rectangle, border included, is TLrow..BLrow by TLcol..TRcol.
struct tSWinfo
{
    bool InUse = false;  // the record holds a complete box
    int Panel = 0;       // the DEPinfo index (2..11) of its display panel; 0 none
    int TLrow = 0, TLcol = 0;
    bool TLfound = false;  // a corner character stands there (false: the corner was inferred)
    int TRrow = 0, TRcol = 0;
    bool TRfound = false;
    int BLrow = 0, BLcol = 0;
    bool BLfound = false;
    int BRrow = 0, BRcol = 0;
    bool BRfound = false;
    bool VertBelowTL = false;  // the box has a drawn left side
    bool ExtraFlag = false;    // kept clear by the host pop-up finder; nothing reads it yet
    int Popup = 0;             // the host pop-up record the box shows, 0 none
};

struct tCornerInfo
{
    unsigned char Kind = 0;  // 0 left corner, 1 right corner
    int Row = 0, Col = 0;
    bool Used = false;  // a box took it
};

struct TSWoverlap
{
    int Behind = 0, Front = 0;  // SW indices
};

constexpr int MaxSW = 10;
constexpr int MaxCorners = 20;
constexpr int MaxSWoverlaps = 90;

struct TDrawnBoxes
{
    tSWinfo SW[MaxSW + 1];  // 1-based; consumers take every record with InUse
    tCornerInfo TopCorners[MaxCorners + 1];
    tCornerInfo BottomCorners[MaxCorners + 1];
    int TopCornerCount = 0, BottomCornerCount = 0;
    TScreenPlane SWWorkScreen;  // the text plane with box tops completed
    TSWoverlap SWoverlaps[MaxSWoverlaps + 1];
    int SWoverlapCount = 0;
};
extern TDrawnBoxes DrawnBoxes;

// TDataEntryForm.FindClosedSWs.
void FindClosedSWs();
// Finds the bottom of box n, whose top is known.
void findBottomClosedSW(int n);
// Records that box `behind` lies behind box `front`; returns the new pair count (unchanged when the
// table is full).
int OverlayedBy(int behind, int front);
// The panel step both box finders share, over boxes 1..boxCount of SW: a panel whose box kept its
// rectangle keeps it (ContentChanged tells whether a cell it shows changed since the last build), boxes
// without a panel take free ones, and panels left without a box are released.
void AssignSWPanels(int boxCount);
// No box panels on this screen: every panel in use is released, and the overlaps are forgotten.
void ReleaseAllSWPanels();
// SWoverlaps in order of the box behind.
void SortSWoverlaps();
// RC2SW := 1 (the screen panel) over the screen.
void ResetRC2SW();
// RC2SW over boxes 1..boxCount := their panels, then again for the boxes in front, in pair order, so a
// box in front owns the cells where it covers another.
void FillRC2SWFromBoxes(int boxCount);
// Box a lies within box b.
bool IsInsideSW(const tSWinfo& a, const tSWinfo& b);
// Whether the line character ch at (row, column) lies on a box border, for the painting.
bool onSWperimeter(int row, int column, unsigned char ch);

void ResetDrawnBoxesForTests();
