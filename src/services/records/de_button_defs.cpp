/*
 * Holds the shared button table; a reset empties it, making High() -1.
 */
#include "services/records/de_button_defs.h"

TDEButtonDefs DEButtonDefs;

void ResetDEButtonDefsForTests()
{
    DEButtonDefs = TDEButtonDefs{};
}
