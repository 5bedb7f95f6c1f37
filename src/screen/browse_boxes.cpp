#include "screen/browse_boxes.h"

#include "services/not_yet_built.h"

void FindKelmarBrowse()
{
    NotYetBuilt("TDataEntryForm.FindKelmarBrowse");
}

void FindQueskBrowseBox()
{
    NotYetBuilt("TDataEntryForm.FindQueskBrowseBox");
}

void GenericBrowseLookupStep(TGUIform&)
{
    NotYetBuilt("TDataEntryForm.handleGenericBrowseLookup");
}
