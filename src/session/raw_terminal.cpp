// The raw terminal view of the main window (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::RawTermStart()
{
    NotYetBuilt("TGUIform.RawTermStart");
}

void TGUIform::RawTermEnd()
{
    NotYetBuilt("TGUIform.RawTermEnd");
}
