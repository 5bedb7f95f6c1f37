#pragma once
// A navigation slot filled as the menu screen parser fills it, for the panel's and the outline's tests.
#include "navigation/nav_slots.h"

#include <algorithm>
#include <string>

inline void FillNavSlot(int n, int kind, int row, int col, const std::string& text, const std::string& keys = "")
{
    tNavSlot& s = NavSlotTable.NavSlots[n];
    s.Kind = kind;
    s.Row = row;
    s.Col = col;
    s.Text = text;
    s.Selection = keys;
    NavSlotTable.NavSlotCount = std::max(NavSlotTable.NavSlotCount, n);
}
