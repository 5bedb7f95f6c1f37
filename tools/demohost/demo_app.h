// The order-entry application that the demo host runs on each connection's pseudo-terminal
// (`demohost --app`, with TERM set from the client's terminal type).
#pragma once

namespace demohost {

// Runs until the user logs off or the terminal hangs up; returns the exit code. With tickMs > 0 the
// customer screen writes a status line of its own after every tickMs milliseconds without input. With
// answerField the yes/no questions end in an answer field holding the default.
int RunDemoApp(int tickMs = 0, bool answerField = false);

}  // namespace demohost
