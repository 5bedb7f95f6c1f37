// Connection events, disconnect and reconnect (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::ReStartTimerTimer()
{
    NotYetBuilt("TGUIform.ReStartTimerTimer");
}
