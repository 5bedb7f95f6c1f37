#include "screen/lookup_panel.h"

#include "services/not_yet_built.h"

TLookupModel LookupModel;

bool LookupPanelVisible()
{
    NotYetBuilt("TDataEntryForm.LookupPanel.Visible");
    return false;
}

void LookupPanelHide(int)
{
    NotYetBuilt("TDataEntryForm.LookupPanelHide");
}

void HideLKPUpDownBtns()
{
    NotYetBuilt("TDataEntryForm.LKPupBtn and LKPdownBtn.Hide");
}

void ResetLookupModelForTests()
{
    LookupModel = TLookupModel{};
}
