// The demo application's host message protocol mode (`demohost --protocol`).
#pragma once

namespace demohost {

// Runs on the application's terminal after the log-in: announces the protocol, serves the customer
// screen as messages and reads the client's keys until F3. Returns the exit code.
int RunProtocolMode();

}  // namespace demohost
