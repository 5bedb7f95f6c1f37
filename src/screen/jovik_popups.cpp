// The Jovik family's pop-ups and menus (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

int TGUIform::JovikcornersMatched()
{
    NotYetBuilt("TGUIform.JovikcornersMatched");
    return 0;
}
