// The Trequa family's hybrid screens.
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::updateTrequascreen()
{
    NotYetBuilt("TGUIform.updateTrequascreen");
}
