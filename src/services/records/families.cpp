/*
 * Holds the shared switches; a reset restores defaults, some of them on.
 */
#include "services/records/families.h"

TFamilySwitches Families;

void ResetFamiliesForTests()
{
    Families = TFamilySwitches{};
}
