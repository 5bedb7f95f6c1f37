#pragma once
// The client's side of the host message protocol's keyboard and replies: the messages it sends (keys,
// field leave, mouse, select-list results, log-in, new password, still here, the raw-mode
// acknowledgements), the keystroke queue, and the translation of virtual keys into host key codes.
//
// Every frame goes to the port of the session's own connection (network, serial or modem) in one write,
// and only when the port's free output space takes it whole. A frame that does not fit is not sent and
// is logged ("mqFrameNotSent"); a field-leave that was not sent leaves the field modified and active, so
// the user's edit is not taken for sent. The texts of the log-in and password messages are traced as
// asterisks. In raw mode the host reads terminal bytes: no frame but the to-raw acknowledgement goes
// out then (logged "mqFrameNotSent-RawMode").
#include <cstdint>
#include <string>

// ---- outgoing messages ----
// Host message 5 (key input) with a 16-bit host key code.
void mqKeyInputMsg(uint16_t key);
// Host message 13 (field leave): the field's text, its 1-based index in the input-field table and the key
// that left it.
void mqFieldLeaveMsg(const std::string& text, int fieldNdx, uint16_t key);
// Host message 19 (mouse input): the button (1 a click), the host row and the column.
void mqSendMouseInput(int button, int row, int col);
// Host message 21 (input results): the chosen item and its text.
void sendmqInputResults(int item, const std::string& text);
// Host message 770 (log-in) from the session's user ID.
void mqLoginMsg();
// Host message 772 (log-in reply) with the session's password.
void mqLoginReplyMsg();
// Host message 776 (new password).
void sendNewPasswordMsg(const std::string& oldPassword, const std::string& newPassword);
// Host message 779 (still here).
void mqSendStillHereMsg();
// The acknowledgement of a switch to raw mode (message 20, body 0 0).
void mqSendToRawAcknowledgeMsg();
// The echo of the "mqinit" marker after the switch back to message mode.
void mqSendFromRawAcknowledgeMsg();
// The frame of the last message sent (tests and the trace read it).
const std::string& mqLastFrameSent();

// ---- keystroke queue and host key codes ----
// The protocol's 16-bit host key code of a virtual key and shift state (bit 1 Shift, 2 Alt, 4 Ctrl); 0:
// the key is not sent.
uint16_t mqMapVirtualKey(int virtualKey, unsigned shift);
// Appends one keystroke (virtual key, shift byte) to the keystroke queue; a full queue (999 keys
// pending) refuses it with a log line.
void enQ(int virtualKey, unsigned shift);
// The oldest queued keystroke, false when the queue is empty.
bool deQ(int& virtualKey, unsigned& shift);
bool mqKeyQueueEmpty();
// Empties the queue.
void mqDumpQ();
// The key (a host key code) ends the editing of the active field; records the overstrike state in
// HostMessages.mqOverstrike and may queue a Delete or a blank.
bool mqKeyLeavesField(uint16_t key);
// Sends or types one key of the keystroke queue when the host or a field is ready for it.
void mqProcessQueuedKey();
// The virtual key of a character as the host buttons type it (0: none).
int mqCharToVirtualKey(unsigned char c);

void ResetmqKeyQueueForTests();
