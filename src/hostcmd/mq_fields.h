#pragma once
// The host message protocol's field table as the data-entry form reads it (the protocol's reader, which
// fills it, is not built yet): per host field its lengths, the pop-up that owns it and whether the user
// may type into it.
#include <cstdint>

struct TmqField
{
    uint16_t MaxLength = 0;      // characters the host accepts
    uint16_t DisplayLength = 0;  // characters shown on the screen; 0 none given
    int32_t PopupNo = 0;         // the host pop-up that owns the field, 0 the screen itself
    uint8_t Unprotected = 0;     // 1: the user may type into it
};

constexpr int MaxmqFields = 200;

struct TmqFieldTable
{
    TmqField Fields[MaxmqFields + 1];  // 1-based
    // The pop-up cell map: the host pop-up that owns each screen cell (rows 1..25, columns 1..132), 0
    // the screen itself.
    int32_t PopupCells[25][132] = {};
};
extern TmqFieldTable mqFields;

// Host field n (1..200), or null outside.
const TmqField* mqField(int n);
// The pop-up that owns cell (row, col) of the pop-up cell map; 0 outside the map.
int mqPopupOfCell(int row, int col);

void ResetmqFieldsForTests();
