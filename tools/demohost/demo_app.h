// The order-entry application that the demo host runs on each connection's pseudo-terminal
// (`demohost --app`, with TERM set from the client's terminal type).
#pragma once

namespace demohost {

// Runs until the user logs off or the terminal hangs up; returns the exit code. With tickMs > 0 the
// customer screen writes a status line of its own after every tickMs milliseconds without input. With
// releasePrompt the log-off first asks "RELEASE THIS TERMINAL? (Y/N) " as the Mirlow family's hosts do.
// With dateField the customer screen has one more field, a date that shows "  /  /    " while empty.
// With answerField the yes/no questions end in an answer field holding the default. With protocol, the
// session after the log-in speaks the host message protocol instead (demo_protocol.h).
int RunDemoApp(int tickMs = 0, bool releasePrompt = false, bool dateField = false, bool answerField = false,
               bool protocol = false);

}  // namespace demohost
