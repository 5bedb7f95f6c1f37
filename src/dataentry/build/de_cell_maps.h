#pragma once
// The data-entry form's per-cell maps and display-panel records that the screen recognisers fill and the
// form's layout, painting and hit tests read.

constexpr int DEMapRows = 25;
constexpr int DEMapCols = 200;

// A map of rows 1..25 by columns 1..200. Reads outside give 0 and writes outside go to a scratch cell, so
// a box or field that reaches past the map can never touch memory next to it.
template <class T> struct TDECellMap
{
    T Cells[DEMapRows][DEMapCols] = {};

    static bool InRange(int row, int col)
    {
        return row >= 1 && row <= DEMapRows && col >= 1 && col <= DEMapCols;
    }
    T& operator()(int row, int col)
    {
        if (!InRange(row, col)) {
            Scratch = 0;
            return Scratch;
        }
        return Cells[row - 1][col - 1];
    }
    T operator()(int row, int col) const { return InRange(row, col) ? Cells[row - 1][col - 1] : T(0); }
    void Fill(T value)
    {
        for (auto& row : Cells)
            for (T& cell : row)
                cell = value;
    }

private:
    T Scratch = 0;
};

// One display panel: DEPanel1 shows the whole screen, DEPanel2..11 serve drawn boxes.
struct TDEPanelInfo
{
    int LeftCol = 0, RightCol = 0, TopRow = 0, BottomRow = 0;
    int ComponentNdx = 0;         // the panel's component on the form
    bool Changed = false;         // the panel must be laid out again
    bool ContentChanged = false;  // a cell shown on it changed since the last build
    int SWndx = 0;                // the box it shows
    bool InUse = false;
};
constexpr int DEPanelCount = 11;

struct TDECellMaps
{
    TDECellMap<unsigned char> FieldCells;    // 1 where a cell belongs to an input field
    TDECellMap<int> RC2SW;                   // the panel that shows a cell (1 = the screen panel)
    TDECellMap<unsigned char> SWperimeter;   // 1 on every border cell of every box
    TDECellMap<unsigned char> DrawnLines;    // cells of drawn lines, passed over by the painting
    TDEPanelInfo DEPinfo[DEPanelCount + 1];  // 1-based
};
extern TDECellMaps DEMaps;

void ResetDECellMapsForTests();
