// The command packets of the window, page and menu group (not built yet).
#include "hostcmd/command_packet_calls.h"
#include "services/not_yet_built.h"

void RunWindowPageMenuCommand(TCommandCall&)
{
    NotYetBuilt("TGUIform.CheckPackets.WindowPageMenuCommand");
}
