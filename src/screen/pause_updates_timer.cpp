// The quiet timer's handler: the host has been silent for the whole interval, so the screen is complete.
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "session/session_timers.h"

void TGUIform::PauseUpdatesTimerTimer()
{
    TSessionTimers& t = SessionTimers;
    if (LogState.LoggingEnabled)
        toLog("PauseUpdatesTimerTimer;Interval=" + std::to_string(t.PauseUpdatesTimer->Interval()));
    NotYetBuilt("TGUIform.PauseUpdatesTimerTimer Varnel postponement");
    t.UpdatesPaused = false;
    t.usePauseUpdatesInterval2 = false;
    UpdateCurrScreen();
    NotYetBuilt("TGUIform.PauseUpdatesTimerTimer pop-up checks");
    // Runs one more interval only when something above paused updates again.
    t.PauseUpdatesTimer->SetEnabled(t.UpdatesPaused);
}
