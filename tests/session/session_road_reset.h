// The state a test leaves behind once it has run the whole receive road (ports, terminal, timers, the
// idle hook and the screen refresh): put back to the start values.
#pragma once

#include "platform/app/application.h"
#include "services/screen_stack.h"
#include "session/ports.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

inline void ResetSessionRoadForTests()
{
    pf::Application().SetOnIdle(nullptr);
    ResetSessionTimersForTests();
    ResetSessionPortsForTests();
    ResetSessionTerminalForTests();
    ResetTerminalBufferForTests();
    ResetScreenStackForTests();
    ResetCurrScreenRefreshForTests();
    ResetTriggerSettingsForTests();
}
