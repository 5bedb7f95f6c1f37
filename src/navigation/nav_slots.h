#pragma once
// The navigation slots: the items a menu screen yields, in the fixed table the navigation panel, the
// outline page and the HTML menu page are built from. The menu screen parser fills it (not built yet);
// the Trequa hybrid screen trims it to its menu box before the page is built.
#include <string>

constexpr int MaxNavSlots = 120;

// Kind: 0 comment, 1 group, 2 selection, 3 header, 6 free.
constexpr int NavSlotSelection = 2;
constexpr int NavSlotFree = 6;

struct tNavSlot
{
    int Kind = NavSlotFree;
    int Parent = 0;
    int Row = 0;  // host screen row of the item
    int Col = 0;
    std::string Text;
    std::string Selection;
    int LabelIndex = -1;
};

struct TNavSlotTable
{
    tNavSlot NavSlots[MaxNavSlots + 1];  // 1-based; slot 0 unused
    int NavSlotCount = 0;
    int NavFirstItemRow = 0;
};
extern TNavSlotTable NavSlotTable;

void ResetNavSlotsForTests();
