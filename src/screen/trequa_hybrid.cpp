// The Trequa family's hybrid screens.
#include "screen/trequa_hybrid.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::updateTrequascreen()
{
    NotYetBuilt("TGUIform.updateTrequascreen");
}

void DEHandleTrequahybrid()
{
    NotYetBuilt("TDataEntryForm.HandleTrequahybrid");
}
