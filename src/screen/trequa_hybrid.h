#pragma once
// The Trequa family's hybrid screens: a drawn menu box at the top of a data-entry screen is shown as a
// menu page above the fields. The screen refresh's part (TGUIform::updateTrequascreen and
// hiliteTrequabrowseRow) is declared in services/gui_form.h. The hybrid state itself is
// DataArrival.TrequaHybridState.

// The menu box found on the hybrid screen; all -1 when none.
struct TTrequaMenuBox
{
    int tRow = -1, bRow = -1, lCol = -1, rCol = -1;
};

struct TTrequaHybrid
{
    TTrequaMenuBox TrequaMenuBox;
};
extern TTrequaHybrid TrequaHybrid;

// TDataEntryForm.HandleTrequahybrid: a pending hybrid screen is shown as its menu above the fields, or
// left when it is not one.
void DEHandleTrequahybrid();

void ResetTrequaHybridForTests();
