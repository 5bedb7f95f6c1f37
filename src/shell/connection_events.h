#pragma once
// The main window's reactions to the connection: connect, failure, drop, reconnect and close.
//
// The network port's connect, drop and error and the dialler's connect, failure and port close reach the
// TGUIform handlers of the same names (AttachConnectionHandlers). A drop after a connected session closes
// the main window without the exit warning, which ends the program; with [Keys] CloseOnDisconnect off and
// AutoReconnect on, the user is offered a reconnect after [Keys] ReconnectDelay ms instead. Each drop
// rewrites the disconnect file, each network error the error file (both in the application folder,
// named after this machine's address), whatever the logging says.
#include "platform/app/timer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGUIform;

struct TConnectionEvents
{
    int ReconnectDelay = 2;  // [Keys] ReconnectDelay, ms, read on each drop
    // The modem call's second carriage return, 500 ms after the first, and the connection it belongs to.
    std::unique_ptr<pf::TTimer> SecondCRTimer;
    uint64_t SecondCRGeneration = 0;
};
extern TConnectionEvents ConnectionEvents;

// Binds the ports' connect, disconnect and error events (and the dialler's) to the main window's handlers.
// Binding again (every session start does) replaces the earlier binding.
void AttachConnectionHandlers(TGUIform& form);
// Reads [Connection] DisconnectTimeout and DisconnectAlertTimeout for the disconnect countdown and sets
// its tick count to 0; the session start calls it.
void ReadDisconnectTimeouts();

// [Keys] ReconnectDelay in ms; a text that is not a whole number, or a negative one, gives 2 and logs
// "Bad_ReconnectDelay=" with the text.
int ReadReconnectDelay();
// A session with the local message server ("LOCALHOST" at port 8081, written as "LOCALHOST:8081" or with
// the port text "8081") or with the public one, [IP Addresses] PublicMsgServer, likewise; letter case
// does not matter. An empty public address names no server.
bool IsMessageServerSession(const std::string& address, const std::string& portText,
                            const std::string& publicServer);

// What the diagnostic files and the connection log lines tell about this machine, as Windows-1252 text.
struct TMachineFacts
{
    std::string LocalIPAddress;
    std::string AppVersion;
    std::string Temp;        // the TEMP variable, else the system's temporary folder
    std::string WindowsDir;  // the stand-in for the Windows folder (GetWindowsFolder)
    std::string AppDir;
};
TMachineFacts CurrentMachineFacts();
// AppDir\disconnect.<local IP>.txt and AppDir\QLwsError.<local IP>.txt.
std::string DisconnectFileName();
std::string WinsockErrorFileName();
// The disconnect file's lines, in order; a log-on form's line only when that form exists.
struct TDisconnectFacts
{
    TMachineFacts Machine;
    std::string Time;  // the time of the drop, local time format
    bool CloseOnDisconnect = true;
    bool WinsockPort1wasConnected = false;
    bool IDandPasswordFormExists = false;
    bool IDandPasswordFormVisible = false;
    bool IDPasswordFormExists = false;
    bool IDPasswordFormVisible = false;
    bool GUIformIsClosing = false;
    bool AutoReconnect = false;
};
std::vector<std::string> DisconnectFileLines(const TDisconnectFacts& facts);
// Writes the lines, each followed by CR LF, over the file; false (logged) when it cannot be written.
bool WriteDiagnosticFile(const std::string& name, const std::vector<std::string>& lines);

void ResetConnectionEventsForTests();
