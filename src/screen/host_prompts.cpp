#include "screen/host_prompts.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

void DECheckTrimbelMessages()
{
    NotYetBuilt("TDataEntryForm.CheckTrimbelMessages");
}

void DEAdjustStatusRows()
{
    NotYetBuilt("TDataEntryForm.AdjustStatusRows");
}

void TGUIform::CheckTolvamsg()
{
    NotYetBuilt("TGUIform.CheckTolvamsg");
}

void TGUIform::checkBrenikmsg()
{
    NotYetBuilt("TGUIform.checkBrenikmsg");
}

void TGUIform::checkBrenikmsgOnRptMenu()
{
    NotYetBuilt("TGUIform.checkBrenikmsgOnRptMenu");
}

void TGUIform::handleHalbekAbort()
{
    NotYetBuilt("TGUIform.handleHalbekAbort");
}
