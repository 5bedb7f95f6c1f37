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
};
extern TSessionState SessionState;

void ResetSessionStateForTests();
