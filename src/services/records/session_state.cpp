/*
 * Defines the shared session state record and restores its in-class defaults.
 */
#include "services/records/session_state.h"

TSessionState SessionState;

void ResetSessionStateForTests()
{
    SessionState = TSessionState{};
}
