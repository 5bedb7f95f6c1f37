// The navigation built from a menu screen (not built yet).
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::ClearNavObjects()
{
    NotYetBuilt("TGUIform.ClearNavObjects");
}

void TGUIform::ClearHeaderObjects()
{
    NotYetBuilt("TGUIform.ClearHeaderObjects");
}

void TGUIform::BuildNavFromTE(int, int)
{
    NotYetBuilt("TGUIform.BuildNavFromTE");
}

void TGUIform::DisplayAsOutlineFromTE()
{
    NotYetBuilt("TGUIform.DisplayAsOutlineFromTE");
}

void TGUIform::updateMenuTemplateFileNames(int)
{
    NotYetBuilt("TGUIform.updateMenuTemplateFileNames");
}
