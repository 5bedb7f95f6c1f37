#pragma once
// The main window's session timers and the quiet-time values.
//
// A screen counts as complete when PauseUpdatesTimer fires: no batch arrived for its whole interval.
// Every received batch restarts it while CurrReactionDelay > 0 (0: no quiet timer runs), with the
// interval, first match wins: ReactionDelay2 while AssumeDEAfterMenuTrigGone; 5 x CurrReactionDelay for
// the Wynd family while a menu trigger classified the screen; ReactionDelay2 while
// usePauseUpdatesInterval2; else CurrReactionDelay (QuietInterval). While UpdatesPaused is set the idle
// steps that need a complete screen wait.
//
// The other timers turn a delay into a pending flag or a small action; all are one-shot timers that
// stop themselves in their handler. They are created disabled with the main window
// (CreateSessionTimers), so that nothing is armed before the application exists; tests run them on the
// fake clock.
#include "platform/app/timer.h"

#include <memory>

class TGUIform;

struct TSessionTimers
{
    std::unique_ptr<pf::TTimer> PauseUpdatesTimer;
    std::unique_ptr<pf::TTimer> MenuEndDelayTimer;       // 500 ms
    std::unique_ptr<pf::TTimer> UDTresponse;             // 500 ms unless set when started
    std::unique_ptr<pf::TTimer> BrowseFormHideTimer;     // 1000 ms
    std::unique_ptr<pf::TTimer> AutoNavTimer;            // 3000 ms unless set when started
    std::unique_ptr<pf::TTimer> UnibolScrEndDelayTimer;  // 100 ms; UnibolScrEndDelay when started
    std::unique_ptr<pf::TTimer> SubWindowTimer;          // 3000 ms; 4000 when started
    std::unique_ptr<pf::TTimer> IdleLoopTimer;           // IdleInterval
    std::unique_ptr<pf::TTimer> LogonTimeoutTimer;       // created at the first batch when configured
    // The automatic reconnect's timer (its interval is set before each use); without [Keys]
    // AutoReconnect it is kept stopped for the run.
    std::unique_ptr<pf::TTimer> ReStartTimer;
    // 200 ms: the Marquen message line's one-shot delay; in the Halbek family the disconnect countdown,
    // whose start sets 1000 ms.
    std::unique_ptr<pf::TTimer> WarningMsgTimer;

    int ReactionDelay = 50;      // [Keys] ReactionDelay
    int CurrReactionDelay = 50;  // the delay now in force; 0: no quiet timer
    int ReactionDelay2 = 1000;   // [Keys] ReactionDelay2
    bool UpdatesPaused = false;  // the host is taken to be still sending
    bool usePauseUpdatesInterval2 = false;
    int UnibolScrEndDelay = 500;

    // The field navigation's target, cleared by the automatic-navigation time-out; owned by the
    // data-entry and custom forms' navigation once those are built.
    int TargetEditField = 0;
    int CDETargetEditField = 0;
    bool AutoGUInavigatingInCS = false;
};
extern TSessionTimers SessionTimers;

// Creates the timers (disabled) with their intervals and handlers on the form. Safe to run again: the
// timers are made anew.
void CreateSessionTimers(TGUIform& form);
// Frees the timers (the window that they call is going).
void FreeSessionTimers();
// The quiet interval a received batch restarts the timer with.
int QuietInterval();
// A received batch: when CurrReactionDelay > 0, UpdatesPaused := True and PauseUpdatesTimer restarted
// with QuietInterval().
void RestartQuietTimer();
// Stops PauseUpdatesTimer, sets ReactionDelay and CurrReactionDelay to ms and starts it with that.
void SetReactionDelayTo(int ms);

void ResetSessionTimersForTests();
