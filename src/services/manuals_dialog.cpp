#include "services/manuals_dialog.h"

#include "services/not_yet_built.h"

void ShowManualsDialog()
{
    NotYetBuilt("TGUIform manuals dialog");
}
