#include "dataentry/build/de_idle_steps.h"

#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

void DELoadIniVariables2()
{
    if (TDataEntryForm* form = DataEntryForm()) form->LoadIniVariables2();
}

void DEFormFollowBrowseForm()
{
    NotYetBuilt("TDataEntryForm follows the menu browser");
}

void DEFormResizeFollowUp()
{
    NotYetBuilt("TBrowseForm follows the data-entry form");
}

void DEHideDateEdit1()
{
    NotYetBuilt("TDataEntryForm.DateEdit1.Hide");
}

void DEShowSBpanel()
{
    NotYetBuilt("TDataEntryForm.SBpanel.Show");
}

void DEPlaceSBthumb(double)
{
    NotYetBuilt("TDataEntryForm.SBthumb placement");
}
