#pragma once
// State of the host message protocol that the rest of the session reads: whether the host is talking
// raw terminal bytes or protocol messages.
#include <cstdint>
#include <string>

struct THostMessages
{
    // True: the host sends raw terminal bytes, which the terminal draws; false: the host message
    // protocol is active and draws the screen itself. Raw until the protocol's reader is there to
    // switch it.
    bool MQMsgRawMode = true;
    // The protocol's key queue holds no key (idle step I-17 sends one queued key per pass otherwise).
    bool mqKeyQueueEmpty = true;
    // The last Marlisk host message and its mark, set by the host packet handler; idle step I-9 clears
    // the mark and loads the toolbar file the message names.
    std::string MarliskMsg;
    // The text of the last user message the host sent through the message protocol (empty until one
    // came); the data-entry form's status-bar hint shows it.
    std::string mqLastUserMessage;
    bool MarliskMsgPending = false;
    // The host handed the terminal back to the protocol ("mqinit" packet): the next whole message first
    // blanks the screen.
    bool mqClearScreenPending = false;
    // Set by the protocol's handlers and read by the screen hand-offs: the protocol waits for a key; it
    // announced an embedded menu; its end-of-burst processing asks for the menu panel to close; the next
    // menu page goes into the frame named theFrame only.
    bool mqWaitingForKeyboardInput = false;
    bool mqEmbeddedMenuInitMsgRcvd = false;
    bool mqMenuPanelClosePending = false;
    bool HTMLtargetedFilePending = false;
    // The browse list: the topmost open pop-up that holds one (0 none), whether it is active, and
    // whether it takes the whole screen.
    int mqBrowsePopup = 0;
    bool mqBrowseActive = false;
    bool mqFullScreenBrowse = false;
    // The host re-initialised its pop-ups since the data-entry form last built its field controls.
    bool mqPopupsChanged = false;
    std::string theFrame;
    // The text of the last field-enter message (the host's value of the field it enters), and its data
    // type (the sixth word of its body; 21 to 32 are date layouts; 0 until one has come).
    std::string FieldEnterText;
    int FieldEnterDataType = 0;
    // The init message's two-digit-year pivot (the seventeenth word of its body; 0 until one has come):
    // years below it are 20yy.
    int CenturyPivot = 0;
    // The init message's option 4: the data-entry form keeps its raw-mode input line active.
    bool mqRawLineOption = false;
    // The key the protocol has posted and whose arrival the form's key rules wait for (its virtual key
    // and shift byte).
    bool mqPostedKeyPending = false;
    uint16_t mqPostedKey = 0;
    uint8_t mqPostedKeyShift = 0;
    // The overstrike state mqKeyLeavesField recorded.
    bool mqOverstrike = false;
};
extern THostMessages HostMessages;

// mqLastMsgWasFieldEnter: the last burst of host messages ended with a field-enter message (type 12).
bool mqLastMsgWasFieldEnter();

// The "mqinit" marker is sent back to the host once the protocol has been initialised (the raw-mode
// acknowledgement).
void mqSendFromRawAcknowledgeMsg();

void ResetHostMessagesForTests();
