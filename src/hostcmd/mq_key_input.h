#pragma once
// Key messages of the host message protocol: one keystroke sent while the protocol is active.
#include <cstdint>
#include <string>

// Host message 19 (mouse input): the code (1 a click), the row and the column.
void mqSendMouseInput(int code, int row, int col);
// Host message 5 (key input) with a 16-bit key code.
void mqKeyInputMsg(uint16_t key);
// The protocol's 16-bit key code of a virtual key and shift state.
uint16_t mqMapVirtualKey(int virtualKey, unsigned shift);
// Appends one keystroke (virtual key, shift byte) to the protocol's keystroke queue.
void enQ(int virtualKey, unsigned shift);
// The key (a protocol key code) ends the editing of the current field; records the overstrike state in
// HostMessages.mqOverstrike.
bool mqKeyLeavesField(uint16_t key);
// Host message 13 (field leave): the field's text, its 1-based index and the key that left it.
void mqFieldLeaveMsg(const std::string& text, int fieldNdx, uint16_t key);
// Host message 770 (log-in) with the log-in text.
void mqLoginMsg();
// Host message 776: the old and the new password (the new one alone when the old one is blank).
void sendNewPasswordMsg(const std::string& oldPassword, const std::string& newPassword);
// Sends one key of the protocol's key queue (HostMessages.mqKeyQueueEmpty tells whether there is one).
void mqProcessQueuedKey();
