// The session timers of the main window and the quiet-time rule.
#include "session/session_timers.h"

#include "dataentry/input/de_focus.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_protocol.h"
#include "platform/app/application.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"

// The timer pointers are null until CreateSessionTimers runs and again after FreeSessionTimers,
// while the delays and flags are usable throughout.
TSessionTimers SessionTimers;

namespace {

std::unique_ptr<pf::TTimer> MakeTimer(int intervalMs, std::function<void()> handler)
{
    auto t = std::make_unique<pf::TTimer>();
    t->SetEnabled(false);
    t->SetInterval(intervalMs);
    t->OnTimer = std::move(handler);
    return t;
}

// Stop, set the interval, start: a fresh countdown even when the interval did not change.
void RestartWith(pf::TTimer& t, int intervalMs)
{
    t.SetEnabled(false);
    t.SetInterval(intervalMs);
    t.SetEnabled(true);
}

}  // namespace

// The handlers keep a plain pointer to the form, so FreeSessionTimers has to run before the form
// is destroyed. Delays and flags already set are kept.
void CreateSessionTimers(TGUIform& form)
{
    TSessionTimers& t = SessionTimers;
    TGUIform* f = &form;
    // CurrReactionDelay is 0 after StopPauseUpdates, which is no usable interval, so 50 ms stands
    // in until a restart sets the real one.
    t.PauseUpdatesTimer =
        MakeTimer(t.CurrReactionDelay > 0 ? t.CurrReactionDelay : 50, [f] { f->PauseUpdatesTimerTimer(); });
    t.MenuEndDelayTimer = MakeTimer(500, [f] { f->MenuEndDelayTimerTimer(); });
    t.UDTresponse = MakeTimer(500, [f] { f->UDTresponseTimer(); });
    t.BrowseFormHideTimer = MakeTimer(1000, [f] { f->BrowseFormHideTimerTimer(); });
    t.AutoNavTimer = MakeTimer(3000, [f] { f->AutoNavTimerTimer(); });
    t.UnibolScrEndDelayTimer = MakeTimer(100, [f] { f->UnibolScrEndDelayTimerTimer(); });
    t.SubWindowTimer = MakeTimer(3000, [f] { f->SubWindowTimerTimer(); });
    t.IdleLoopTimer = MakeTimer(IdleMachine.IdleInterval, [f] { f->IdleLoopTimerTimer(); });
    t.LogonTimeoutTimer.reset();
    t.ReStartTimer = MakeTimer(1000, [f] { f->ReStartTimerTimer(); });
    t.WarningMsgTimer = MakeTimer(200, [f] { f->WarningMsgTimerTimer(); });
}

// Frees the timers alone; delays, flags and navigation targets keep their values for a later
// CreateSessionTimers.
void FreeSessionTimers()
{
    TSessionTimers& t = SessionTimers;
    for (std::unique_ptr<pf::TTimer>* timer :
         {&t.PauseUpdatesTimer, &t.MenuEndDelayTimer, &t.UDTresponse, &t.BrowseFormHideTimer, &t.AutoNavTimer,
          &t.UnibolScrEndDelayTimer, &t.SubWindowTimer, &t.IdleLoopTimer, &t.LogonTimeoutTimer,
          &t.ReStartTimer, &t.WarningMsgTimer})
        timer->reset();
}

// The order of the tests matters: with both delay flags clear, a Wynd menu trigger at a delay of
// 50 gives 250 ms, but AssumeDEAfterMenuTrigGone overrides it with ReactionDelay2.
int QuietInterval()
{
    const TSessionTimers& t = SessionTimers;
    if (CurrScreenRefresh.AssumeDEAfterMenuTrigGone) return t.ReactionDelay2;
    if (Families.WyndSwitch && DataArrival.MenuTriggerReceived) return 5 * t.CurrReactionDelay;
    if (t.usePauseUpdatesInterval2) return t.ReactionDelay2;
    return t.CurrReactionDelay;
}

// With the delay at 0 UpdatesPaused is left as it was. Otherwise it is set even if the timer has
// not been created.
void RestartQuietTimer()
{
    TSessionTimers& t = SessionTimers;
    if (t.CurrReactionDelay <= 0) return;
    t.UpdatesPaused = true;
    if (t.PauseUpdatesTimer) RestartWith(*t.PauseUpdatesTimer, QuietInterval());
}

// Unlike StartPauseUpdates this leaves UpdatesPaused alone, and it changes the configured delay
// too, so a later stop and start returns to ms.
void SetReactionDelayTo(int ms)
{
    TSessionTimers& t = SessionTimers;
    t.ReactionDelay = ms;
    t.CurrReactionDelay = ms;
    if (t.PauseUpdatesTimer) RestartWith(*t.PauseUpdatesTimer, ms);
}

// Brings the delay in force back from the configured one, undoing StopPauseUpdates. A configured
// delay of 0 or less keeps the quiet timer out of use.
void TGUIform::StartPauseUpdates()
{
    TSessionTimers& t = SessionTimers;
    if (t.ReactionDelay <= 0) return;
    t.CurrReactionDelay = t.ReactionDelay;
    t.UpdatesPaused = true;
    // Its previous interval, started anew.
    if (t.PauseUpdatesTimer) t.PauseUpdatesTimer->Restart();
}

// Zeroing the delay matters as much as stopping the timer: RestartQuietTimer then returns early,
// so later batches cannot arm it again.
void TGUIform::StopPauseUpdates()
{
    TSessionTimers& t = SessionTimers;
    t.CurrReactionDelay = 0;
    t.UpdatesPaused = false;
    if (t.PauseUpdatesTimer) t.PauseUpdatesTimer->SetEnabled(false);
}

void TGUIform::MenuEndDelayTimerTimer()
{
    SessionTimers.MenuEndDelayTimer->SetEnabled(false);
    Pending.NavigationScreenReady_pending = true;
}

// In raw mode the expiry is merely logged and the timer stopped; message processing ends here only
// under the host message protocol.
void TGUIform::UDTresponseTimer()
{
    toLog("mQTimerExpired");
    if (!HostMessages.MQMsgRawMode) doEndOfMsgsProcessing(this);
    SessionTimers.UDTresponse->SetEnabled(false);
}

void TGUIform::BrowseFormHideTimerTimer()
{
    NotYetBuilt("TBrowseForm.Hide");
    SessionTimers.BrowseFormHideTimer->SetEnabled(false);
}

// Targets, interim field and combo change are cleared together so that no half-finished navigation
// resumes later. The quiet timer is started even when nothing was under way.
void TGUIform::AutoNavTimerTimer()
{
    TSessionTimers& t = SessionTimers;
    // A navigation that did not reach its field in time is given up.
    if (t.TargetEditField > 0 || t.CDETargetEditField > 0 || DEFocus.InterimField > 0 || t.AutoGUInavigatingInCS) {
        toLog("AutoNavTimeout");
        DEFocus.InterimField = 0;
        t.CDETargetEditField = 0;
        t.TargetEditField = 0;
        DEFocus.ComboChangePending = 0;
        NotYetBuilt("TDataEntryForm.ClearClickedCell");
        toLog("AutoGUInavigatingInCS:=F1");
        t.AutoGUInavigatingInCS = false;
        pf::Application().SetDefaultCursor();
        CurrScreenRefresh.NewCursorPos_pending = true;
    }
    StartPauseUpdates();
    t.AutoNavTimer->SetEnabled(false);
}

void TGUIform::UnibolScrEndDelayTimerTimer()
{
    toLog("UnibolScrEndDelayTimer");
    SessionTimers.UnibolScrEndDelayTimer->SetEnabled(false);
    Pending.UnibolScreenEndPending = true;
}

void TGUIform::SubWindowTimerTimer()
{
    CurrScreenRefresh.SubWindowArriving = false;
    SessionTimers.SubWindowTimer->SetEnabled(false);
}

// The timer is created on demand, so its pointer is tested before it is stopped.
void TGUIform::LogonTimeoutTimerTimer()
{
    toLog("LogonTimeoutTimerTimer");
    // The host did not reach a recognised screen in time: the user gets the plain terminal.
    RawTermStart();
    if (SessionTimers.LogonTimeoutTimer) SessionTimers.LogonTimeoutTimer->SetEnabled(false);
}

// Assigning a fresh record frees the timers and restores the default delays of 50, 50 and 1000 ms.
void ResetSessionTimersForTests()
{
    SessionTimers = TSessionTimers{};
}
