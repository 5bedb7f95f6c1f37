// The Trequa family's hybrid screens.
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::updateTrequascreen()
{
    NotYetBuilt("TGUIform.updateTrequascreen");
}
