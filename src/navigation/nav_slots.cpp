/*
 * Holds the one shared slot table and resets it together with the parser's state.
 */
#include "navigation/nav_slots.h"

#include "navigation/menu_screen_parse.h"

TNavSlotTable NavSlotTable;

void ResetNavSlotsForTests()
{
    NavSlotTable = TNavSlotTable{};
    MenuParse = TMenuParseState{};
}
