#pragma once
// The receiving half of the host message protocol: the dispatcher that takes whole messages out of the
// receive ring and runs each type's handling, the end of a burst, and the switch between raw mode (plain
// terminal bytes) and message mode.
//
// The session starts in raw mode, so a plain character-mode host is served as a terminal and never parsed
// as messages. A host that speaks the protocol sends the in-band marker FF FE "mqinit" FE FF (packet 26),
// which switches to message mode and is echoed back; messages 2, 20 and 41 switch back to raw mode.
//
// Bad frames: a header whose lengths are negative or beyond the body (8192) or text (100000) buffers is
// rejected with a log line; the reader skips to the next "mqinit" marker in the ring (nB1first only ever
// moves forward), and the stream goes on from there.
#include "hostcmd/mq_frames.h"

#include <cstdint>
#include <string>

class TGUIform;

struct TmqProtocol
{
    // The message being handled: its header, body (positions 1..8192 of the original are [0..8191]) and
    // text; both buffers are zeroed before each fetch.
    TmqHeader InHeader;
    std::string Body;
    std::string Text;
    uint16_t LastMsgID = 0;  // the id every outgoing message carries

    int mqLastMsgType = 0;         // 0 after each end of burst; 778 leaves it alone
    int mqBurstLastMsgType = 0;    // mqLastMsgType at the last end of burst
    bool mqBurstEnded = false;
    int mqSessionCount = 0;        // +1 per message 1, -1 per message 2
    int mqOldPasswordTries = 0;    // wrong old passwords of this connection (reset when it opens)
    bool mqPassivelyWaitingForKeyboardInput = false;
    bool mqDrawScreen = false;
    bool mqBurstInProgress = false;
    bool mqProtocolActive = false;
    bool mqMenuActive = false;
    bool HTMLMenuShowing = false;
    // The current raw mode is one a protocol host handed over with message 2, 20 or 41 (the start-up raw
    // mode of a plain host is not): only then does the dispatcher run the raw terminal view after bytes.
    bool mqRawHandedOver = false;
    // A header with impossible lengths was seen: the reader looks for the next "mqinit" marker.
    bool mqResyncing = false;

    // End-of-burst flags set by the handlers.
    bool mqMenuInitMsgRcvd = false;
    bool mqEmbeddedMenu = false;
    bool mqMenuEndRcvd = false;
    bool mqDETriggerPending = false;
    bool mqScreenUpdateDisplayPending = false;
    bool mqButtonOpDisplayPending = false;
    bool mqEmbeddedMenuInitDisplayPending = false;
    bool mqFullScreenMenuInitDisplayPending = false;

    // Pending flags for the idle machine.
    bool HideSelectListPending = false;

    // The terminal feed: stream offsets (bytes since the ring was cleared) of what the port's data feed
    // has seen, what the reader has taken out of the ring, and up to where the terminal has been given
    // (or was decided not to be given) the bytes. The port's feed draws a piece at once only while raw
    // mode holds and the terminal is caught up; it stops after an "mqinit" marker (MarkerEnd), whose
    // following bytes are messages. Whatever the feed left undrawn the reader draws in raw mode.
    long long PieceOffset = 0;
    long long ReadOffset = 0;
    long long TermFedTo = 0;
    long long MarkerEnd = -1;  // stream offset just past the last marker the feed stopped at; -1 none
    int FeedMarkerNdx = 0;     // how much of the marker the feed has matched
};
extern TmqProtocol mqProtocol;

// One dispatcher run (the idle machine's feed step) for the main window `form` (null: the one the
// application has).
void mqHandleTriggerAvail(TGUIform* form = nullptr);
// The end of a burst: one screen update out of the messages handled.
void doEndOfMsgsProcessing(TGUIform* form = nullptr);
void mqTimerStart();
void mqTimerStop();
// The raw-mode edit box of the data-entry form shown and focused when the init message enabled it.
void showMQNTrawModeEdit();
// Packet 26 (the "mqinit" marker, hostcmd/family_packets.cpp) and the end of a resynchronisation: the
// host hands the terminal back to the message protocol.
void mqFromRawPacket(TGUIform& form);

// The port's data feed of the terminal: draws the piece (or the part of it before an "mqinit" marker)
// while raw mode holds; every piece passes here.
void mqTerminalPiece(const std::string& piece);

// A new connection: the per-connection counts start again.
void mqConnectionOpened();

void ResetmqProtocolForTests();
