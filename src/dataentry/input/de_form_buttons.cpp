// What the main window's initialisation step asks of the data-entry form's buttons and menus (not built
// yet).
#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_services.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::InitNavLabels()
{
    NotYetBuilt("TGUIform.InitNavLabels");
}
