/*
 * Holds the single set of cell maps that the form shares.
 */
#include "dataentry/build/de_cell_maps.h"

TDECellMaps DEMaps;

void ResetDECellMapsForTests()
{
    DEMaps = TDECellMaps{};
}
