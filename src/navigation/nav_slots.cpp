#include "navigation/nav_slots.h"

TNavSlotTable NavSlotTable;

void ResetNavSlotsForTests()
{
    NavSlotTable = TNavSlotTable{};
}
