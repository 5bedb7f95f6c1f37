// Data arrival and the string triggers.
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::DETriggerReceived()
{
    NotYetBuilt("TGUIform.DETriggerReceived");
}
