// The main window's ini variables (not built yet).
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::LoadIniVariables1()
{
    NotYetBuilt("TGUIform.LoadIniVariables1");
}
