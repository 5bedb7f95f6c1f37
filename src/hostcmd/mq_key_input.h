#pragma once
// Key messages of the host message protocol: one keystroke sent while the protocol is active.

void mqKeyInputMsg(unsigned char key);
