#pragma once
// The host message protocol's field layout as the client reads it (the field-layout handler fills it):
// per host field its place, its lengths, the host's number for it, the pop-up that owns it and whether
// the user may type into it; the current field-enter message; the current select list's options.
#include <cstdint>

struct TmqField
{
    uint16_t MaxLength = 0;      // characters the host accepts: the field's length (len)
    uint16_t DisplayLength = 0;  // characters shown on the screen; 0 none given
    int32_t PopupNo = 0;         // the host pop-up that owns the field, 0 the screen itself
    uint8_t Unprotected = 0;     // 1: the user may type into it
    int stRow = 0;               // host row + 1
    int stCol = 0;               // host column + 1
    int fieldNum = 0;            // the host's number for the field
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

// The last field-enter message: the host's no-break option and the keys that end the field.
struct TmqFieldEnter
{
    bool field_Enter_Nobreak = false;
    int ExitKeyCount = 0;
    uint16_t ExitKeys[51] = {};  // 1-based
};
extern TmqFieldEnter mqFieldEnter;

// The current select list's option bits 0 to 9 (bit 0: the first-item option).
struct TmqSelectInit
{
    bool Options[10] = {};
};
extern TmqSelectInit mqSelectInit;

// Host field n (1..200), or null outside.
const TmqField* mqField(int n);
// The pop-up that owns cell (row, col) of the pop-up cell map; 0 outside the map.
int mqPopupOfCell(int row, int col);

void ResetmqFieldsForTests();
