// Lookup windows announced by the host's triggers (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::DoLookupStart()
{
    NotYetBuilt("TGUIform.DoLookupStart");
}

void TGUIform::DoLookupEnd()
{
    NotYetBuilt("TGUIform.DoLookupEnd");
}

void TGUIform::DoLookupFinished()
{
    NotYetBuilt("TGUIform.DoLookupFinished");
}

void TGUIform::HandleLookup()
{
    NotYetBuilt("TGUIform.HandleLookup");
}
