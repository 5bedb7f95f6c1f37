/*
 * Holds the host's current field layout, field-enter keys and select options as three shared
 * globals, with bounds-checked readers that answer null or 0 outside their ranges.
 */
#include "hostcmd/mq_fields.h"

TmqFieldTable mqFields;
TmqFieldEnter mqFieldEnter;
TmqSelectInit mqSelectInit;

const TmqField* mqField(int n)
{
    return n >= 1 && n <= MaxmqFields ? &mqFields.Fields[n] : nullptr;
}

int mqPopupOfCell(int row, int col)
{
    if (row < 1 || row > 25 || col < 1 || col > 132) return 0;
    return mqFields.PopupCells[row - 1][col - 1];
}

void ResetmqFieldsForTests()
{
    mqFields = TmqFieldTable{};
    mqFieldEnter = TmqFieldEnter{};
    mqSelectInit = TmqSelectInit{};
}
