/*
 * Holds the one shared set of family switches and its reset to defaults.
 */
#include "shell/families.h"

TFamilySwitches Families;

void ResetFamiliesForTests()
{
    Families = TFamilySwitches{};
}
