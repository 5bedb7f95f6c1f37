// The demo host's listener: one telnet connection at a time on 127.0.0.1, each relayed to the demo
// application running on a pseudo-terminal.
#pragma once

#include <string>

namespace demohost {

struct TServerOptions
{
    int Port = 0;              // 0: the system picks a free port
    std::string LogFile;       // empty: no logs
    bool Once = false;         // serve one connection, then exit
    int TimeoutSeconds = 600;  // the whole run's lifetime
    int Rows = 0;              // rows of the application's terminal; 0: as the terminal type's entry says
    int TickMs = 0;            // the application's own status writes on a quiet customer screen; 0: none
    bool ReleasePrompt = false;  // the application asks its release question at log-off
    bool DateField = false;    // the customer screen also asks for a date ("Last order", MM/DD/YYYY)
    bool Protocol = false;     // after the log-in the application speaks the host message protocol
    bool AnswerField = false;  // yes/no questions end in an answer field holding the default
    std::string AppPath;       // the executable started with --app on the pseudo-terminal
};

// Prints "listening on PORT" as the first line of stdout once the socket listens. Returns the exit code:
// 0 after --once or at the end of the lifetime, 1 when the socket cannot be set up.
int RunServer(const TServerOptions& options);

// Rows of the terminal as its terminfo entry gives them (`lines`); 25 when the entry has none.
int TerminalRows(const std::string& term);

}  // namespace demohost
