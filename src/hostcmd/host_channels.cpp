// The e-mail sender and the data tunnel's received data (not built yet).
#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::GenerateEmailMsg()
{
    NotYetBuilt("TGUIform.GenerateEmailMsg");
}

void TGUIform::ProcessTunnelData()
{
    NotYetBuilt("TGUIform.ProcessTunnelData");
}
