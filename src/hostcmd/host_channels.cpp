// The data tunnel's received texts of types 1 to 4, handed to the idle steps that use them.
#include "hostcmd/data_tunnel.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "session/idle_step.h"

void TGUIform::ProcessTunnelData()
{
    const TDataTunnelState& t = DataTunnel;
    TLatePendingFlags& p = LatePending;
    switch (t.TunnelType) {
    case 1: p.MenuSubWindowBuildPending = true; break;
    case 2: p.MenuSubWindowReceivePending = true; break;
    case 3:
        p.ShowMenuItemsText = t.PopupShowItemsText;
        p.ShowMenuItemsPending = true;
        break;
    case 4:
        p.HideMenuItemsText = t.PopupHideItemsText;
        p.HideMenuItemsPending = true;
        break;
    default: break;
    }
}
