/*
 * Each function here only reports its own name to NotYetBuilt; the tag of a click is not used.
 */
#include "dataentry/input/de_window_neighbours.h"

#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

void PlavoSystemBtnClick(int)
{
    NotYetBuilt("TDataEntryForm.PlavoSystemBtnClick");
}

void mqSystemBtnClick(int)
{
    NotYetBuilt("TDataEntryForm.mqSystemBtnClick");
}

void TDataEntryForm::SetupPopupMenuObject()
{
    NotYetBuilt("TDataEntryForm.SetupPopupMenuObject");
}
