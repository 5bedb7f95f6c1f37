#pragma once
// The local message server: a separate program installed beside this one, started at log-on when the
// connection is configured for a server on this machine.

// The start result of a successful start (above 32, as shell starts report it).
constexpr int LocalMsgServerStarted = 42;

// Starts the application folder's Ostrevan\Ostrevan.exe with the argument "autoOpenPort=True", detached,
// in its own folder. Returns LocalMsgServerStarted, or shows "There was a problem starting the Message
// Server" and returns 0 when the program is missing or cannot be started.
int StartLocalMsgServer();
