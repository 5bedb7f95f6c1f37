#pragma once
// Program-wide facts about the running session that many modules read: whether a host session is up and
// who the user is. Session start and the connection handlers write them.
#include <string>

struct TSessionState
{
    bool SessionConnected = false;          // set by the connect handlers, cleared when the connection ends
    bool WinsockPort1wasConnected = false;  // the host session was up at least once in this run
    std::string NetworkUserName;            // the network user name, taken at session start
    std::string CurrentUserName;            // its working copy; replaces "$log" in drop-down source paths
    bool ExitRequested = false;             // the user asked to leave; long loops stop early
    // The session's end, as the connection handlers and the closes of the windows see it.
    bool ConnectionLost = false;    // the connection dropped: the main window closes without the exit warning
    bool GUIformIsClosing = false;  // the main window's close has been accepted
    bool SkipExitWarning = false;   // the exit warning was answered with Exit Now (or needs no asking)
    bool EmergencyExit = false;     // leave without asking
    bool IDPasswordAccepted = false;  // the host log-on prompt was closed with OK
    // [Connection] UnibolNT, read on each network connect: the host is a Unibol NT server, which wants the
    // telnet options negotiated and the right Ctrl key to send CR.
    bool UnibolNT = false;
};
extern TSessionState SessionState;

void ResetSessionStateForTests();
