#include "screen/lookup_panel.h"

#include "services/not_yet_built.h"

TLookupModel LookupModel;

bool LookupPanelVisible()
{
    NotYetBuilt("TDataEntryForm.LookupPanel.Visible");
    return false;
}

void LookupPanelKeyDown(int&, unsigned)
{
    NotYetBuilt("TDataEntryForm.LookupPanelKeyDown");
}

void LookupPanelHide(int)
{
    NotYetBuilt("TDataEntryForm.LookupPanelHide");
}

void HideLKPUpDownBtns()
{
    NotYetBuilt("TDataEntryForm.LKPupBtn and LKPdownBtn.Hide");
}

bool UpdateLookupRegionCopy()
{
    NotYetBuilt("UpdateLookupRegionCopy");
    return false;
}

void LKPUpdateHilite()
{
    NotYetBuilt("TDataEntryForm.LKPUpdateHilite");
}

void LKPUpdateDetails()
{
    NotYetBuilt("TDataEntryForm.LKPUpdateDetails");
}

bool LookupEndTimerEnabled()
{
    NotYetBuilt("TDataEntryForm.LookupEndTimer.Enabled");
    return false;
}

void ResetLookupModelForTests()
{
    LookupModel = TLookupModel{};
}

void LookupPanelBringToFront()
{
    NotYetBuilt("TDataEntryForm.LookupPanel.BringToFront");
}
