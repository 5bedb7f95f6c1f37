// The navigation built from a menu screen (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

void TGUIform::PanelLeftMouseMove()
{
    NotYetBuilt("TGUIform.PanelLeftMouseMove");
}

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

void EnsureHTMLpop1Form()
{
    NotYetBuilt("THTMLpop1Form.Create");
}

void TGUIform::PutRow1inTitleBar()
{
    NotYetBuilt("TGUIform.PutRow1inTitleBar");
}
