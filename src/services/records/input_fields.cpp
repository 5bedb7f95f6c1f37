/*
 * Holds the shared field table; a reset drops widget pointers without deleting the widgets.
 */
#include "services/records/input_fields.h"

TInputFieldTable InputFields;

void ResetInputFieldsForTests()
{
    for (auto& b : InputFields.Bevels)
        b = tBevels{};
    InputFields.BevelCount = 0;
}
