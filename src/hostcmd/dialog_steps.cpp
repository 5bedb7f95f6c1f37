#include "hostcmd/dialog_steps.h"

#include "hostcmd/host_messages.h"
#include "services/gui_form.h"
#include "services/records/packet_table.h"
#include "session/receive_ring.h"
#include "services/not_yet_built.h"

bool OKDialogVisible()
{
    NotYetBuilt("TOKDialogForm.Visible");
    return false;
}

void OKDialogShowMsg(const std::string&)
{
    NotYetBuilt("TOKDialogForm.ShowMsg");
}

void SLFormSelectPendingItem()
{
    NotYetBuilt("TSLForm.selectItem");
}

void mqHandleTriggerAvail(TGUIform& form)
{
    if (!HostMessages.MQMsgRawMode) {
        NotYetBuilt("mqHandleTriggerAvail");
        return;
    }
    // The raw test is made for every byte: a packet that switches to message mode acts at the next one.
    TReceiveRing& ring = ReceiveRing;
    while (!ring.Empty() && HostMessages.MQMsgRawMode) {
        Packets.StuffChar = ring.nB1[static_cast<std::size_t>(ring.nB1first)];
        ring.nB1first = TReceiveRing::NextSlot(ring.nB1first);
        form.CheckPackets();
    }
    // The raw view's refresh after the bytes (the raw terminal shown once no "mqinit" marker is pending).
    NotYetBuilt("mqHandleTriggerAvail.RawModeDisplay");
}

void FocusSLFormWhenShown()
{
    NotYetBuilt("TSLForm focus");
}

void FocusYNDialogsWhenShown(bool)
{
    NotYetBuilt("TYNDialogForm focus");
}

void FocusOKDialogWhenShown()
{
    NotYetBuilt("TOKDialogForm focus");
}

void TGUIform::PrinterSetup1Click()
{
    NotYetBuilt("TGUIform.PrinterSetup1Click");
}
