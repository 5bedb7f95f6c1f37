// What the main window asks of the custom forms (not built yet).
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::handleTouchControls()
{
    NotYetBuilt("TGUIform.handleTouchControls");
}

void TGUIform::EnableCurrentCDEForm()
{
    NotYetBuilt("TGUIform.EnableCurrentCDEForm");
}
