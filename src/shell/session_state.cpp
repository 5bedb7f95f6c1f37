/*
 * Holds the one shared session record and restores its defaults.
 */
#include "shell/session_state.h"

TSessionState SessionState;

void ResetSessionStateForTests()
{
    SessionState = TSessionState{};
}
