// The data tunnel's received data (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::ProcessTunnelData()
{
    NotYetBuilt("TGUIform.ProcessTunnelData");
}
