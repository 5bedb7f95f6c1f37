#pragma once
// The Trimbel family's menus: the host draws a menu bar on row 1 with pull-down boxes below it, up to
// three levels deep. The data-entry form mirrors it in its own menu bar, TKmenu, and a choice there goes
// back as the cursor keys, Tab and Enter that move the host's highlight to that item and choose it.
//
// TKmenu's items: top-level items (Tag 1) on the bar, the items of a pull-down box (Tag 2) in the menu of
// their top-level item, the items of a box opened from a pull-down item (Tag 3) in the menu of that
// item. Items are only ever added, and all of them go together when the menu bar changes, so an item's
// position is fixed while it lives. An item that gets sub-items becomes a menu; its opening is its click,
// as for the top-level items, so a click on an item with sub-items is heard when its menu opens.
#include <array>
#include <string>

class QAction;

constexpr int TrimbelMenuColCount = 20;  // top-level items whose column is kept
constexpr int SavedM1PosCount = 30;

struct TSavedMenuPos
{
    int X = 0;  // screen pixels
    int Y = 0;
    bool Valid = false;
};

struct TTrimbelMenuState
{
    std::string TrimbelMenuBarText;  // row 1 as last read (vertical lines as blanks), compared each pass
    std::array<int, TrimbelMenuColCount> TrimbelMenuCols{};  // the start column of each top-level word
    int m1ndx = -1;  // the item the host highlights on the bar, in the pull-down, in the third-level box
    int m2ndx = -1;
    int m3ndx = -1;
    // The top-level item the last click sent the host to; -1 once its pull-down was opened again, -2
    // until the first pull-down is built.
    int TrimbelMenuIndex = -2;
    // Where the user last opened each top-level item (the mouse position at the click).
    std::array<TSavedMenuPos, SavedM1PosCount> SavedM1Pos{};
    // Set while the recogniser opens a pull-down itself: that opening is not the user's and records no
    // position.
    bool TrimbelMenuClickSkip = false;
    // Counts the rebuilds of the bar: an item of an earlier bar is gone even while Qt still holds it.
    int Generation = 0;
};
extern TTrimbelMenuState TrimbelMenu;

// What an item of TKmenu stands for.
struct TKmenuItem
{
    int Tag = -1;          // 1 top level, 2 pull-down item, 3 third-level item
    int Index = -1;        // its position among its siblings, from 0
    int Parent = -1;       // the index of its pull-down item (Tag 3) or top-level item (Tag 2)
    int Grandparent = -1;  // Tag 3: the index of the top-level item
    int Generation = -1;
    std::string Caption;  // the host's text as the item shows it (code page 437 bytes)
};
// The record of an item of TKmenu; Tag -1 for any other action.
TKmenuItem TKmenuItemOf(const QAction* item);

// TDataEntryForm.TrimbelMenuInUse: the first 80 characters of row 2 hold a corner or line pair of the
// family's menu frame.
bool DETrimbelMenuInUse();
// TDataEntryForm.FindTrimbelMenu: reads the host menu into TKmenu, updates the highlight indexes and,
// when the host has just opened the box the user asked for, opens the same menu of TKmenu again.
void DEFindTrimbelMenu();
// TDataEntryForm.TKmenuClick: a click on an item of TKmenu (or the opening of its menu) becomes the host's
// keys.
void DETKmenuClick(QAction* sender);

void ResetTrimbelMenuForTests();
