// The raw terminal view of the main window (not built yet).
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::RawTermStart()
{
    NotYetBuilt("TGUIform.RawTermStart");
}

void TGUIform::RawTermEnd()
{
    NotYetBuilt("TGUIform.RawTermEnd");
}
