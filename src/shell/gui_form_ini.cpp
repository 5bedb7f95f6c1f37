// The main window's ini variables (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::LoadIniVariables1()
{
    NotYetBuilt("TGUIform.LoadIniVariables1");
}
