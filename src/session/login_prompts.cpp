// The host's log-in prompts answered with a log-in dialog (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::getUserID()
{
    NotYetBuilt("TGUIform.getUserID");
}

void TGUIform::getPassword()
{
    NotYetBuilt("TGUIform.getPassword");
}

void TGUIform::InitExtendedPWprompts()
{
    NotYetBuilt("TGUIform.InitExtendedPWprompts");
}
