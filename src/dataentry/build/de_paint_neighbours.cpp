#include "dataentry/build/de_paint_neighbours.h"

#include "services/not_yet_built.h"

void DEShowDEformSelection()
{
    NotYetBuilt("TDataEntryForm.ShowDEformSelection");
}

void DEShowTrequaScrollBarForScreen()
{
    NotYetBuilt("TDataEntryForm.showTrequascrollBar");
}

void DEMenuSWpanelBringToFront()
{
    NotYetBuilt("TDataEntryForm.MenuSWpanel.BringToFront");
}
