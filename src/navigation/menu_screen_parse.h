#pragma once
// Menu screen parsing (TGUIform.BuildNavFromTE): the menu screen read row by row, each row rewritten by
// the configured host family into the shape the item reader understands, the title rows found, and every
// row of the requested range cut into items, each one navigation slot (nav_slots.h): a comment, or a
// selection with the keys the host expects.
//
// Pure over the program-wide records: the current-screen model, the terminal's own rows (Terminal1),
// the menu screen of the host message protocol, the family switches and [Keys] settings. The parse never
// writes past slot 120: a screen with more items stops there with the log line "NavSlotsFull".
#include "navigation/nav_slots.h"

#include <string>
#include <vector>

struct TMenuParseState
{
    // One line per screen row: entry 0 empty, entry r row r (80 characters after the family rewrite);
    // the item reader consumes them from the left.
    std::vector<std::string> NavLines;
    tNavSlot NavItem;         // the item just read; Kind 6: no more items on the line
    int NavColumnOffset = 0;  // characters of the row consumed before the line the reader works on
    // The Marquen menu box.
    int LastMenuRow = 24;
    int MenuBoxLeftCol = 0, MenuBoxRightCol = 0;
    bool BoxedMenuOverScreen = false;  // text stands left of the menu box: the screen under it is kept
    // Family state of one parse.
    int DastrelBoxTop = 7, DastrelBoxBottom = 13, DastrelItemCol = 13;
    bool KwerinTableSeen = false;
    bool PF1ReturnToMainMenuFound = false;
};
extern TMenuParseState MenuParse;

// One item cut from the start of a line by SplitNavItem.
struct TNavSplit
{
    bool Found = false;
    std::string Text;
    int Pos = 0;  // 1-based position of the text in the line as it was
    bool Selection = false;
};
// The item splitter: reads one item from the start of `line` and removes what it consumed. belowTitle:
// the line's row lies below the title rows.
TNavSplit SplitNavItem(std::string& line, bool belowTitle);

// TGUIform.NextNavItem: one item of row `row` read into MenuParse.NavItem; returns the rest of the line.
std::string NextNavItem(int row, const std::string& line);

// The title finders.
void FindProgressHeader();
void FindMarquenTitle();
void FindTranHeader();

// The line of row r as the configured family rewrites it (the parse's step 9); some families write
// their changes into the current-screen model too.
std::string MenuScreenLine(int row);

// The parse itself (BuildNavFromTE after the screen refresh): fills NavSlots 1..NavSlotCount and
// NavFirstItemRow from rows fromRow to toRow. The caller frees the slots first.
void ParseMenuScreen(int fromRow, int toRow);

// A row lies in the title rows / below them ([Keys] FirstTitleRow, NumberTitleRows as the title finders
// left them).
bool IsTitleRow(int row);
bool IsBelowTitleRows(int row);
