#pragma once
// Key messages of the host message protocol: one keystroke sent while the protocol is active.

void mqKeyInputMsg(unsigned char key);
// Sends one key of the protocol's key queue (HostMessages.mqKeyQueueEmpty tells whether there is one).
void mqProcessQueuedKey();
