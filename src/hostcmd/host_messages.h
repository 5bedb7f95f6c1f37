#pragma once
// State of the host message protocol that the rest of the session reads: whether the host is talking
// raw terminal bytes or protocol messages.

struct THostMessages
{
    // True: the host sends raw terminal bytes, which the terminal draws; false: the host message
    // protocol is active and draws the screen itself. Raw until the protocol's reader is there to
    // switch it.
    bool MQMsgRawMode = true;
    // The protocol's key queue holds no key (idle step I-17 sends one queued key per pass otherwise).
    bool mqKeyQueueEmpty = true;
};
extern THostMessages HostMessages;

void ResetHostMessagesForTests();
