// Custom message forms and in-screen combo boxes: recognisers that run on every fresh screen.
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::handleInScreenComboboxes()
{
    NotYetBuilt("TGUIform.handleInScreenComboboxes");
}

void TGUIform::handleYNmsgs()
{
    NotYetBuilt("TGUIform.handleYNmsgs");
}

void TGUIform::handleProgressMsgs()
{
    NotYetBuilt("TGUIform.handleProgressMsgs");
}
