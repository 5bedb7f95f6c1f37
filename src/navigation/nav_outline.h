#pragma once
// The outline of a parsed menu screen (TGUIform.DisplayAsOutlineFromTE, nav_outline.cpp): title-row items
// become header labels, comments that head selections become groups, the other entries get a display
// order and the screen's item columns are measured; then the menu is shown on the main window's panels
// or, with [Menus] AutoHTMLmenu, as an HTML menu page in the menu browser.
//
// The order list holds 100 entries and the column marks 132 columns: what lies beyond stops there, with
// the log lines "NavItemOrderFull" and "MenuColumnsPast132".

// TGUIform.FindColumnRun: the first run of used columns (NavSlotTable.MenuColumnUsed) from `start` to
// the screen's last column; a run whose first column is the last column is not found.
struct TColumnRun
{
    bool Found = false;
    int Start = 0, End = 0;
};
TColumnRun FindColumnRun(int start);

// The grouping pass (steps 2 to 4): headers placed by the caller's PlaceHeaderLabel; returns the number
// of top-level entries.
class TGUIform;
int GroupNavSlots(TGUIform& form);
// The single-panel order and the item columns (steps 6 and 7); returns the lowest row of an item.
int OrderNavSlotsAndMeasureColumns();
