// What the main window asks of the custom forms (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

void TGUIform::handleTouchControls()
{
    NotYetBuilt("TGUIform.handleTouchControls");
}

void TGUIform::EnableCurrentCDEForm()
{
    NotYetBuilt("TGUIform.EnableCurrentCDEForm");
}

// The touch-command form and the custom form details form.
void EnsureTenzorCustomForms()
{
    NotYetBuilt("TCDEForm.Create");
    NotYetBuilt("TCGUIDetailsForm.Create");
}
