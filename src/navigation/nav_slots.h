#pragma once
// The navigation slots: the items a menu screen yields, in the fixed table the navigation panel, the
// outline page and the HTML menu page are built from. The menu screen parser fills it
// (menu_screen_parse.h), the outline completes it (groups, headers, display order, item columns); the
// Trequa hybrid screen trims it to its menu box before the page is built.
#include <string>

constexpr int MaxNavSlots = 120;
constexpr int MaxNavItemOrder = 100;
constexpr int MaxMenuColumns = 4;
// A slot without a bound label, and no highlighted label.
constexpr int NoNavLabel = 65535;

// Kind: 0 comment, 1 group, 2 selection, 3 header, 6 free.
constexpr int NavSlotComment = 0;
constexpr int NavSlotGroup = 1;
constexpr int NavSlotSelection = 2;
constexpr int NavSlotHeader = 3;
constexpr int NavSlotFree = 6;

constexpr int MaxNavTextLength = 132;
constexpr int MaxNavSelectionLength = 6;

struct tNavSlot
{
    int Kind = NavSlotFree;
    int Parent = 0;  // 0 top level, else the group slot it belongs to
    int Row = 0;     // host screen row of the item
    int Col = 0;     // screen column of its text
    std::string Text;
    std::string Selection;  // the keys sent when the item is chosen
    int LabelIndex = NoNavLabel;  // the bound label's index in the main window's pool
};

struct TMenuColumn
{
    int Start = 0, Width = 0, Shift = 0;
};

struct TNavSlotTable
{
    tNavSlot NavSlots[MaxNavSlots + 1];  // 1-based; slot 0 unused
    int NavSlotCount = 0;
    int NavFirstItemRow = -1;

    // The panel's hover and click memory: pool indices of the highlighted labels, the captions last
    // highlighted on each side (a rebuilt panel highlights them again) and the caption last clicked.
    int HoveredLeftNav = NoNavLabel;
    int HoveredRightNav = NoNavLabel;
    std::string LastLeftNavCaption, LastRightNavCaption, LastNavCaption;
    // A click on the Marquen item "Toggle Browse Mode ": the next screen is a menu screen.
    bool ToggleBrowseModeClicked = false;

    // The outline's display order and the screen's item columns (read by the HTML menu page builder).
    int NavItemOrder[MaxNavItemOrder + 1] = {};  // 1-based
    int NavItemOrderCount = 0;
    TMenuColumn MenuColumns[MaxMenuColumns + 1];  // 1-based
    int VColCount = 0;
    int TotalColumnWidth = 0;
    unsigned char MenuColumnUsed[132 + 1] = {};  // 1-based screen columns covered by an item text
    int LastItemRow = 0;  // the lowest row of an item of the last outline

    // The outline's pages: the menu page the last HTML build returned and the footer frame's height (the
    // page the menu browser is to show next is MenuPages.HTMLmenuFile, nav_handoff_services.h).
    std::string HTMLMenuFile, FooterHeight;
    // Set by the data-entry form around its outline call: slots, order and columns only.
    bool OutlineSlotsOnly = false;
    // An HTML menu file named by the host or the data-entry form is showing.
    bool HTMLMenuFileShowing = false;
};
extern TNavSlotTable NavSlotTable;

// Resets the slot table, the parser's state and the panel's memory.
void ResetNavSlotsForTests();
