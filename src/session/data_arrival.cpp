// Data arrival and the string triggers: TGUIform::ApdTriggerAvail, TGUIform::ApdTriggerData and the
// screen classification helpers.
#include "session/data_arrival.h"

#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_screen_services.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_protocol.h"
#include "hostcmd/packets.h"
#include "hostcmd/user_prompt_form.h"
#include "platform/app/window_link.h"
#include "platform/comm/port.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <algorithm>

TDataArrivalState DataArrival;

namespace {

const std::string ESC = "\x1b";

// Returns a reference, so an assignment changes CurrScreenRefresh.TermMode directly and leaves
// PrevTermMode alone. SetTermMode is the way to change both.
int& TermMode()
{
    return CurrScreenRefresh.TermMode;
}

// The old mode is saved before it is overwritten. Setting the same mode twice loses the earlier
// one: after 2, 3, 3 the previous mode is 3.
void SetTermMode(int mode)
{
    DataArrival.PrevTermMode = TermMode();
    TermMode() = mode;
}

bool LoggingOn()
{
    return LogState.LoggingEnabled;
}

// Entry n (1 to 4) of a kind whose handle this is; 0 when none.
int TriggerEntry(TTrigKind kind, uint16_t handle)
{
    // Without this test an entry whose own handle is 0 would match.
    if (handle == 0) return 0;
    for (int n = 1; n <= TrigEntriesPerKind; ++n)
        if (TrigSettings.Triggers[kind][n - 1].Handle == handle) return n;
    return 0;
}

// n counts from 1, as TriggerEntry returns it. Its 0 for "none" has to be ruled out first, as it
// would index before the array.
TTrigInfo& Trigger(TTrigKind kind, int n)
{
    return TrigSettings.Triggers[kind][n - 1];
}

// Deletes the first occurrence of each marker.
void DeleteFirstOccurrences(std::string& s, std::initializer_list<std::string> markers)
{
    for (const std::string& m : markers) {
        const std::size_t at = s.find(m);
        if (at != std::string::npos) s.erase(at, m.size());
    }
}

// The menu-expected step of a menu trigger.
void MenuExpected()
{
    // Recorded even if the mode stays unchanged below, so afterwards the previous and the current
    // mode may be equal.
    DataArrival.PrevTermMode = TermMode();
    NotYetBuilt("TGUIform.CheckPackets host-menu flag");
    if (!Families.KelmarSwitch && ConfigIni().ReadString("Connection", "newJovik", "False") != "True")
        TermMode() = 1;
}

// The Trequa hybrid step with its exit tag.
void TrequaHybridStep(int exitTag)
{
    // The delay is set at each call, but the state moves on from 1 alone, so a second menu end
    // changes and logs nothing more.
    SetReactionDelayTo(200);
    if (DataArrival.TrequaHybridState == 1) {
        toLog("SOShybrid:=hybridExitPending;" + std::to_string(exitTag));
        DataArrival.TrequaHybridState = 3;
    }
}

void LogTrequaDelay(int ms)
{
    toLog("SOSPauseUpdatesInterval=" + std::to_string(ms));
    SetReactionDelayTo(ms);
}

// A menu-end trigger n (2 to 8) that is not the first: deferred, or the menu is expected.
void OtherMenuEnd(int n, const std::string& text, const char* tag, int exitTag)
{
    TDataArrivalState& d = DataArrival;
    d.LastMenuEndTrigger = text;
    // n indexes this array directly: menu ends 2 to 4 come as they are, user-prompt starts 1 to 4
    // come as 5 to 8. When deferred, just the text and the found flag are kept; the mode and the
    // received flags stay as they were.
    if (TrigSettings.DeferMenuEndTrig[n]) {
        d.MenuEndTrigFound[n] = true;
        toLog("MenuEndTrig" + std::to_string(n) + "Found-defer");
        return;
    }
    d.MenuTriggerReceived = true;
    d.MenuTriggerSeen = true;
    toLog(tag);
    MenuExpected();
    if (Families.Trequaapp) TrequaHybridStep(exitTag);
}

}  // namespace

void AttachReceiveHandlers(TGUIform& form)
{
    // If either port is missing, CreateSessionPorts is called before both are used below.
    if (!SessionPorts.ApdWinsockPort1 || !SessionPorts.ApdComPort1) CreateSessionPorts();
    // The handlers keep this plain pointer, so the form has to live as long as the ports can call
    // them. Both ports get handlers, whichever is in use now.
    TGUIform* f = &form;
    for (pf::TPort* port : {static_cast<pf::TPort*>(SessionPorts.ApdWinsockPort1.get()),
                            static_cast<pf::TPort*>(SessionPorts.ApdComPort1.get())}) {
        port->OnTriggerAvail = [f](std::size_t count) { f->ApdTriggerAvail(count); };
        port->OnTriggerData = [f](uint16_t handle) { f->ApdTriggerData(handle); };
    }
}

// Counterpart of the pause in ApdTriggerAvail, for use once bytes have been taken out of the ring.
// It lifts just a pause that the full ring caused, and does nothing while the ring is still full.
void ResumeReceiveWhenRoom()
{
    TDataArrivalState& d = DataArrival;
    if (!d.ReceivePausedByRing || ReceiveRing.Full()) return;
    // Cleared before the port resumes: if resuming brings in a batch that fills the ring again,
    // the flag set by that batch must stand.
    d.ReceivePausedByRing = false;
    toLog("InputBufferRoom=" + std::to_string(ReceiveRing.Room()));
    PortInUse().SetReceivePaused(false);
}

// Moves one batch from the port into the ring and to the terminal, then routes it by the terminal
// mode. A paused screen, the design mode or disabled keys end it early, but not before the taken
// bytes are in the ring and passed to mqTerminalPiece.
void TGUIform::ApdTriggerAvail(std::size_t Count)
{
    TDataArrivalState& d = DataArrival;
    // 1. Flags first: even an empty batch makes the screen stale.
    Screen.NeedToUpdateCurrScreen = true;
    Pending.PacketFeedPending = true;
    // Counted here and once more at the end, so a batch that runs through adds 2 and one that
    // leaves early adds 1. The very first batch is the one that sees 1 further down. The remainder
    // keeps the counter below 1000000000.
    d.TriggerAvailCount = (d.TriggerAvailCount + 1) % 1000000000;
    if (d.OKDialogOKPressed) {
        d.OKDialogOKPressed = false;
        d.WyndPasswordMsgShown = false;
    }
    if (Families.AppTypeCode != 4) toLog("ApdTriggerAvail=" + std::to_string(Count));

    // 2. Into the ring, as much as it takes; the rest stays in the port, which stops reading.
    pf::TPort& port = PortInUse();
    const std::size_t waiting = std::min(Count, port.InBuffUsed());
    // With Count 500, 300 bytes in the port and room for 200, waiting is 300 and take is 200; the
    // other 100 stay in the port, which is then paused.
    const std::size_t take = std::min(waiting, static_cast<std::size_t>(ReceiveRing.Room()));
    // Replaced by each batch; the prompt test and the routing below read it again. The ring cannot
    // overflow in the loop that follows, as take is at most its room.
    d.HostInputChunk = port.GetBlock(take);
    for (char c : d.HostInputChunk)
        ReceiveRing.Put(static_cast<unsigned char>(c));
    // The terminal draws what the ring took, before anything else of the receive road looks at the screen;
    // in message mode, or after an "mqinit" marker, the bytes are messages and are not drawn.
    mqTerminalPiece(d.HostInputChunk);
    // Asked of the port itself: a reopened port reads again even if this road had paused it before.
    if (take < waiting && !port.ReceivePaused()) {
        toLog("InputBufferFull");
        d.ReceivePausedByRing = true;
        port.SetReceivePaused(true);
    }
    // The bytes taken, not those announced: what stays in the port is counted when a later batch
    // takes it.
    const int n = static_cast<int>(take);
    // A time of 0 means not yet recorded, so the first bytes over a non-serial connection set it
    // and later ones leave it.
    if (!UsingSerialConnection() && d.mqInitialInputBufferTime == 0 && n > 0) {
        d.mqInitialInputBufferTime = ElapsedSinceFirstCall();
        toLog("mqInitialInputBufferTime=" + std::to_string(d.mqInitialInputBufferTime));
    }
    if (!HostMessages.MQMsgRawMode && d.mqScreenUpdateTime == 0) {
        d.mqScreenUpdateTime = ElapsedSinceFirstCall() + d.mqScreenUpdateInterval;
        toLog("mqScreenUpdateTime=" + std::to_string(d.mqScreenUpdateTime));
    }
    // While the screen is paused the bytes are stored, but no countdown, quiet timer or routing
    // runs for them.
    if (d.pauseScreen) return;

    // In a menu mode the arrival of data itself can count as the menu trigger: once after a browse
    // mode switch, as the flag is cleared here, and with each batch under DynamicMenus.
    if ((TermMode() == 1 || TermMode() == 2) && (d.BrowseModeToggled || Families.DynamicMenus)) {
        d.BrowseModeToggled = false;
        d.MenuTriggerReceived = true;
    }

    // 3. Announced updates count down.
    if (TermMode() == 10 || TermMode() == 3) {
        // With 300 bytes expected, batches of 120 and 200 leave 180 and then 0, and the second one
        // requests the update. At 0 any further batch, even an empty one, meets the test and
        // requests it again.
        if (n >= d.ExpectedByteCount) {
            d.ExpectedByteCount = 0;
            if (TermMode() == 10) {
                Pending.CustomScreenUpdatePending = true;
            } else {
                Pending.UpdateDataEntryDisplay_pending = true;
                toLog("UpdateDataEntryDisplay_pending:=T");
            }
        } else {
            d.ExpectedByteCount -= n;
        }
    }

    // 4. The quiet timer starts anew.
    RestartQuietTimer();

    // 5. Screen routing, not while the designer holds the screen.
    const bool routed = Families.TenzorSwitch || (!d.CDEDesignMode && TermMode() != 10);
    // Under TenzorSwitch the design mode and mode 10 do not hold back the routing; DisableAllKeys
    // does so in either case.
    if (!routed || TrigSettings.DisableAllKeys) return;

    // Armed by the user-prompt start in ApdTriggerData. It is cleared before the bytes are looked
    // at, so just the next routed batch is tested.
    if (Families.SystemMode == 1 && d.UserPromptArmed) {
        d.UserPromptArmed = false;
        // Two bytes of 16 at the front take the prompt back at once: its start trigger and the
        // shell prompt are watched again, its end trigger is removed and the mode becomes 6.
        if (d.HostInputChunk.size() >= 2 && d.HostInputChunk[0] == 16 && d.HostInputChunk[1] == 16) {
            RegisterTriggerIfMissing(port, Trigger(tkUserPromptStart, 1).Handle,
                                     Trigger(tkUserPromptStart, 1).TrigString);
            // Handle 0 means no shell-prompt trigger is registered. With an external emulator the
            // host output comes through WMCopyData, which looks for the prompt itself when
            // ShellPromptWatch is set.
            if (SessionPorts.ShellPromptTriggerHandle == 0) {
                if (Families.ExternalEmulatorMode)
                    d.ShellPromptWatch = true;
                else
                    SessionPorts.ShellPromptTriggerHandle = port.AddDataTrigger("$ ", false);
            }
            RemoveTriggerIfRegistered(port, Trigger(tkUserPromptEnd, 1).Handle);
            SetTermMode(6);
        }
    }
    // What the user-prompt and report windows are given: the batch, less what the routing consumes.
    std::string routedText = d.HostInputChunk;
    // Works on a copy, so the bytes removed for the prompt window are still there for the report
    // steps below. One byte of 16 and the first of each attribute sequence go; later ones stay in
    // the text.
    if (TermMode() == 5) {
        std::string text = routedText;
        const std::size_t dle = text.find('\x10');
        if (dle != std::string::npos) text.erase(dle, 1);
        DeleteFirstOccurrences(text, {ESC + "[7m", ESC + "[5m", ESC + "[m", ESC + "[0m"});
        FindOrCreateUserPromptForm().WriteTerminal(text);
    }
    if (d.ReportWindowState == 8) {
        // The first two bytes of this batch open the report window; they are not part of the report.
        routedText.erase(0, 2);
        // Leaving state 8 makes the opening happen once. Mode 9 is set before the next test, so
        // the rest of this same batch already counts as report text.
        d.ReportWindowState = 0;
        SetTermMode(9);
        NotYetBuilt("TReportForm.Show");
        hide();
    }
    if (TermMode() == 9) {
        std::string text = routedText;
        DeleteFirstOccurrences(text, {ESC + "[7m", ESC + "[5m", ESC + "[m", ESC + "[0m", ESC + "[4m"});
        NotYetBuilt("TReportForm.WriteTerminal");
    }
    if (Families.SystemMode == 2) NotYetBuilt("TGUIform.StatusBar1 row 24");
    // True for the first batch alone, so the setting is read at the start of the session and not
    // with each arrival.
    if (d.TriggerAvailCount == 1 && d.LogonTimeout == 0) {
        d.LogonTimeout = ConfigIni().ReadInteger("Login", "LogonTimeout", 0);
        // Zero, which is also the default, or a negative value means no time limit and no timer.
        if (d.LogonTimeout > 0) {
            toLog("LogonTimeout=" + std::to_string(d.LogonTimeout) + "-secs");
            auto t = std::make_unique<pf::TTimer>();
            // Disabled until interval and handler are set, so the timer cannot run with half its
            // settings. The setting is in seconds and the interval in milliseconds: 60 becomes
            // 60000. DETriggerReceived stops the timer when a data-entry screen arrives.
            t->SetEnabled(false);
            t->SetInterval(d.LogonTimeout * 1000);
            t->OnTimer = [this] { LogonTimeoutTimerTimer(); };
            t->SetEnabled(true);
            SessionTimers.LogonTimeoutTimer = std::move(t);
        }
    }
    if (Families.HanvorSwitch && SessionTimers.UDTresponse) SessionTimers.UDTresponse->SetEnabled(false);
    toLog("**ENDApdTriggerAvail=" + std::to_string(n));
    Screen.NeedToUpdateCurrScreen = true;
    d.TriggerAvailCount = (d.TriggerAvailCount + 1) % 1000000000;
}

// Tests one handle against the fixed markers first and then against the trigger tables, in a fixed
// order. Most matches return, so moving a step changes which one wins. The tunnel marks,
// UnibolTrig2, the look-ups, the field advance and the auto responses do not return and let the
// later tests run too.
void TGUIform::ApdTriggerData(uint16_t TriggerHandle)
{
    TDataArrivalState& d = DataArrival;
    const uint16_t h = TriggerHandle;
    if ((!Families.TenzorSwitch && d.CDEDesignMode) || TrigSettings.DisableAllKeys || d.pauseScreen) return;
    // A fixed marker that is not registered may hold 0, and a handle of 0 would then match it in
    // the comparisons below.
    if (h == 0) return;
    TSessionPorts& sp = SessionPorts;
    pf::TPort& port = PortInUse();

    // 1. Tunnel markers; the packet matcher reads the mark.
    if (h == sp.TunnelStartTrigHandle) Packets.TunnelActive = true;
    // Has to stand before the tunnel exit below: with a tunnel open of a type other than 100
    // nothing after that exit runs, and the end marker would go unnoticed.
    if (h == sp.Tunnel100TrigHandle || h == sp.TunnelEndTrigHandle) Packets.TunnelActive = false;
    // 2.
    if (d.TunnelOpen && d.TunnelType != 100) {
        toLog("TrigDataExit");
        return;
    }

    // 3. The families' fixed markers.
    if (h == sp.JovikTrig1Handle) {
        toLog("JovikAuthInitials");
        NotYetBuilt("THTMLpop1Form.ShowCentered JovikAuthorizationCode.htm");
        return;
    }
    if (h == sp.JovikTrig2Handle) {
        toLog("JovikCopyright");
        NotYetBuilt("THTMLpop1Form.ShowCentered JovikCopyright.htm");
        return;
    }
    if (h == sp.JovikTrig3Handle) {
        toLog("CapsLockReq");
        NotYetBuilt("THTMLpop1Form.ShowCentered CapsLockRequired.htm");
        return;
    }
    if (h == sp.MarquenTrig1Handle) {
        toLog("EnterSelection");
        // MarquenTrig4 sets this flag and MarquenTrig2 clears it. The same marker therefore ends a
        // menu after the first of them and a data-entry screen after the second.
        if (d.MarquenMenuStarting) {
            d.MenuTriggerReceived = true;
            SetTermMode(1);
        } else {
            DETriggerReceived();
        }
        return;
    }
    if (h == sp.MarquenTrig2Handle) {
        toLog("FieldTermTrigger");
        d.MarquenMenuStarting = false;
        return;
    }
    if (h == sp.MarquenTrig3Handle) {
        toLog("SGR42mTrigger");
        // Outside modes 1 and 2 the marker is used up without effect.
        if (TermMode() == 1 || TermMode() == 2) DETriggerReceived();
        return;
    }
    if (h == sp.MarquenTrig4Handle) {
        toLog("SGR46mTrigger");
        d.MarquenMenuStarting = true;
        SetTermMode(2);
        toLog("TermMode=MenuStarting");
        return;
    }
    if (h == sp.UnibolTrig2Handle) d.UnibolStatusSeen = true;  // the dispatch goes on
    if (h == sp.UnibolTrig1Handle) {
        toLog("UnibolScrEndTrigger");
        TSessionTimers& t = SessionTimers;
        if (t.UnibolScrEndDelayTimer) {
            // Switching off and on starts the interval from zero, so the delay runs from the
            // latest of several screen ends.
            t.UnibolScrEndDelayTimer->SetEnabled(false);
            t.UnibolScrEndDelayTimer->SetInterval(t.UnibolScrEndDelay);
            t.UnibolScrEndDelayTimer->SetEnabled(true);
        }
        // 10 ms longer than the screen-end delay, so the timer started above is due first: a delay
        // of 40 gives 40 and 50.
        t.CurrReactionDelay = t.UnibolScrEndDelay + 10;
        if (t.PauseUpdatesTimer) {
            t.PauseUpdatesTimer->SetEnabled(false);
            t.PauseUpdatesTimer->SetInterval(t.CurrReactionDelay);
            t.PauseUpdatesTimer->SetEnabled(true);
        }
        return;
    }
    if (h == sp.UnibolTrig3Handle) {
        toLog("Unibol132Trigger");
        DEMode132Char();
        return;
    }
    if (h == sp.UnibolTrig4Handle) {
        toLog("Unibol80Trigger");
        DEMode80Char();
        return;
    }
    if (h == sp.UnibolTrig5Handle) {
        toLog("UnibolMsgPendTrigger");
        return;
    }

    // 4. Terminal mode.
    if (TriggerEntry(tkTerminalModeStart, h)) {
        RawTermStart();
        return;
    }
    if (TriggerEntry(tkTerminalModeEnd, h)) {
        // An end marker outside terminal mode does nothing but is still used up here.
        if (d.RawTermMode) RawTermEnd();
        return;
    }

    // 5. Independent tests.
    if (TriggerEntry(tkLookupStart, h)) DoLookupStart();
    if (TriggerEntry(tkLookupEnd, h)) DoLookupEnd();
    if (TriggerEntry(tkLookupFinished, h)) {
        toLog("LookupFinishedTrig=True");
        DoLookupFinished();
    }
    // The two kinds set and clear one flag, and it keeps its value until the other kind is seen.
    if (TriggerEntry(tkDEAdvanceByCols, h)) d.FieldAdvanceByColumns = true;
    if (TriggerEntry(tkDEAdvanceByRows, h)) d.FieldAdvanceByColumns = false;

    // 6. Auto responses, sent by idle step I-1.
    if (const int n = TriggerEntry(tkAutoResponse, h)) {
        if (port.IsOpen()) port.Trace().AddUserString("AutoResponse[" + std::to_string(n) + "].Trigger");
        // Tokens are expanded now, when the trigger fires, and the answer waits in the queue.
        // Appending keeps several answers in the order of their triggers.
        d.AutoResponseQueue.push_back(ReplaceFx(ExpandKeyTokens(d.AutoResponseString[n])));
        d.AutoResponsePending = true;
        if (Families.SpeedWare && n == 1) {
            // Response 2 only answers after response 1.
            RemoveTriggerIfRegistered(port, Trigger(tkAutoResponse, 1).Handle);
            RegisterTriggerIfMissing(port, Trigger(tkAutoResponse, 2).Handle,
                                     Trigger(tkAutoResponse, 2).TrigString);
        }
    }

    // 7.
    if (Families.SystemMode == 1 && h == sp.PushReturnTrigHandle) {
        // Sent at once and not through the auto-response queue.
        OutputString("\r");
        if (d.RawTermMode && !Families.CorvaneSwitch) RawTermEnd();
        return;
    }

    // 8. User-prompt starts acting as menu-end triggers 5 to 8.
    const int userPromptStart = TriggerEntry(tkUserPromptStart, h);
    if (Families.UserPromptStartAsMenuEnd && userPromptStart) {
        // Start 1 becomes menu end 5 and start 4 becomes 8, so the deferral flags 5 to 8 belong to
        // the user-prompt starts. The return below keeps step 14 from opening the prompt window
        // for them.
        OtherMenuEnd(userPromptStart + 4, Trigger(tkUserPromptStart, userPromptStart).TrigString, "RTNTR:=T1",
                     2);
        return;
    }

    // 9., 10. Menu ends.
    if (const int n = TriggerEntry(tkMenuScreenEnd, h)) {
        // For entry 1 the hybrid step runs and AssumeDEAfterMenuTrigGone is cleared even if the
        // trigger is deferred. For entries 2 to 4 both happen just when it is not deferred.
        if (n == 1) {
            if (Families.Trequaapp) TrequaHybridStep(1);
            if (Families.WyndSwitch) CurrScreenRefresh.AssumeDEAfterMenuTrigGone = false;
            MenuEndTriggerReceived();
            return;
        }
        // Indexed by n, which is 2 to 4 here; the two empty texts only fill places 0 and 1.
        static const char* const Tags[] = {"", "", "RTNTR:=T6", "RTNTR:=T5", "RTNTR:=T4"};
        OtherMenuEnd(n, Trigger(tkMenuScreenEnd, n).TrigString, Tags[n], n);
        if (Families.WyndSwitch && !TrigSettings.DeferMenuEndTrig[n])
            CurrScreenRefresh.AssumeDEAfterMenuTrigGone = false;
        return;
    }

    // 11. Menu starts.
    if (const int n = TriggerEntry(tkMenuScreenStart, h)) {
        // Under Trequaapp a menu start leaves the mode alone and just sets the reaction delay: 200
        // for entries 1 and 3, 5 for entries 2 and 4 unless the mode is already 1.
        if (!Families.Trequaapp) {
            if (d.RawTermMode) NotYetBuilt("Terminal1.Hide");
            SetTermMode(2);
            toLog("TermMode=MenuStarting2");
        } else if (n == 1 || n == 3) {
            LogTrequaDelay(200);
        } else if (TermMode() != 1) {
            LogTrequaDelay(5);
        }
        return;
    }

    // 12. Data-entry ends.
    if (const int n = TriggerEntry(tkDEScreenEnd, h)) {
        if (Families.WyndSwitch) CurrScreenRefresh.AssumeDEAfterMenuTrigGone = false;
        // Stored before DETriggerReceived is called, so the text is current while that call runs.
        CurrScreenRefresh.LastDETrigger = Trigger(tkDEScreenEnd, n).TrigString;
        if (Families.Trequaapp && d.TrequaHybridState == 1) {
            d.TrequaHybridState = 3;
            toLog("SOShybrid:=hybridExitPending;5");
        }
        if (Families.Trequaapp) {
            SetReactionDelayTo(5);
            if (CurrScreenRefresh.LastDETrigger == "@@@") d.TrequaBrowseMarkerSeen = true;
        }
        // Must come before DETriggerReceived, which sets this flag again under Jovikapp; in the
        // other order the panel would be hidden and the flag lost for the new screen.
        if (d.DEMenuPanelShown) {
            d.DEMenuPanelShown = false;
            toLog("MenuSWpanel.Hide1");
            DEHideMenuSWpanel();
        }
        DETriggerReceived();
        return;
    }

    // 13.
    if (TriggerEntry(tkDEScreenStart, h) || d.RawTermMode) return;

    // 14. User-prompt window.
    if (userPromptStart) {
        if (Families.SystemMode == 1) {
            // Swaps the watched triggers for the time of the prompt: its end and the report start
            // are registered, its own start and the shell prompt removed. Step 15, or the armed
            // test in ApdTriggerAvail, brings the start and the shell prompt back and removes the
            // end.
            d.UserPromptArmed = true;
            RegisterTriggerIfMissing(port, Trigger(tkUserPromptEnd, 1).Handle,
                                     Trigger(tkUserPromptEnd, 1).TrigString);
            RegisterTriggerIfMissing(port, Trigger(tkReportWindowStart, 1).Handle,
                                     Trigger(tkReportWindowStart, 1).TrigString);
            RemoveTriggerIfRegistered(port, Trigger(tkUserPromptStart, 1).Handle);
            RemoveTriggerIfRegistered(port, sp.ShellPromptTriggerHandle);
            if (!UsingSerialConnection()) d.ShellPromptWatch = false;
        }
        // Mode 5 is what makes ApdTriggerAvail write the following batches to the prompt window.
        SetTermMode(5);
        FindOrCreateUserPromptForm().show();
        if (d.ReportWindowHidePending) {
            NotYetBuilt("TReportForm.Hide");
            d.ReportWindowHidePending = false;
        }
        hide();
        NotYetBuilt("TDataEntryForm.Hide");
        return;
    }

    // 15.
    if (TriggerEntry(tkUserPromptEnd, h)) {
        if (Families.SystemMode == 1) {
            // The reverse of the swap in step 14, so that the next prompt start and the shell
            // prompt are noticed again.
            RegisterTriggerIfMissing(port, sp.ShellPromptTriggerHandle, "$ ");
            RegisterTriggerIfMissing(port, Trigger(tkUserPromptStart, 1).Handle,
                                     Trigger(tkUserPromptStart, 1).TrigString);
            RemoveTriggerIfRegistered(port, Trigger(tkUserPromptEnd, 1).Handle);
        }
        NotYetBuilt("TReportForm.ClearTerminal");
        SetTermMode(6);
        // Both windows are just marked for hiding here. A new prompt start clears the report mark
        // again.
        d.ReportWindowHidePending = true;
        d.UserPromptHidePending = true;
        return;
    }

    // 16., 17. Report window.
    if (TriggerEntry(tkReportWindowEnd, h)) d.ReportWindowHidePending = true;
    if (TriggerEntry(tkReportWindowStart, h)) {
        if (Families.SystemMode == 1) {
            // Under this system mode the report is not opened here: the mode stays, and
            // ApdTriggerAvail opens the report with the batch that finds the state at 8.
            d.ReportWindowState = 7;
        } else {
            SetTermMode(9);
            NotYetBuilt("TReportForm.Show");
            hide();
        }
        return;
    }

    // 18. Log-in prompts.
    if (TriggerEntry(tkLogin, h))
        UserIDPromptReceived();
    else if (TriggerEntry(tkPassword, h))
        PasswordPromptReceived();
}

// Makes the arriving screen a data-entry screen. Mode 3 starts the byte countdown in
// ApdTriggerAvail, and the pending flag asks for the screen to be built later rather than inside
// this call. Host triggers and WMCopyData both end here.
void TGUIform::DETriggerReceived()
{
    TDataArrivalState& d = DataArrival;
    toLog("DETriggerReceived");
    // Swallows exactly one trigger: the flag is cleared as it is used, and neither the mode nor a
    // pending flag changes.
    if (d.IgnoreNextDETrigger) {
        d.IgnoreNextDETrigger = false;
        toLog("IgnoreNextDETrigger:=F");
        return;
    }
    // A data-entry screen means the log-on got through, so its time limit no longer applies.
    if (d.LogonTimeout > 0 && SessionTimers.LogonTimeoutTimer)
        SessionTimers.LogonTimeoutTimer->SetEnabled(false);
    if (d.CloseMainFormPending) {
        toLog("CloseMainFormPending");
    } else if (TermMode() == 10 && !Families.TolvaSwitch && !Families.TenzorSwitch &&
               !Families.honorDEendKeyInCSmode) {
        NotYetBuilt("TCDEForm main custom form visible");
    }
    SetTermMode(3);
    if (LoggingOn()) {
        toLog("TermMode=DataEntryUpdating");
        toLog(std::string("BrowserMode") + (d.BrowseFormInUse ? "True" : "False"));
        toLog(std::string("BrowserHasSentToServer") + (d.BrowserHasSentToServer ? "True" : "False"));
    }
    // Cancels the delayed menu step that NavTriggerReceived may have started, as the screen turned
    // out not to be a menu.
    if (SessionTimers.MenuEndDelayTimer) SessionTimers.MenuEndDelayTimer->SetEnabled(false);
    if (Families.Trequaapp && d.TrequaHybridState != 2) d.TrequaNavHybrid = false;
    if (Families.Jovikapp) d.DEMenuPanelShown = true;
    if (Families.KelmarSwitch) {
        // Under KelmarSwitch the screen counts as ready only if a row looks like a prompt, and the
        // first such row is enough. The menu flags are left alone on this path.
        for (int r = 1; r <= CurrScreenRowsInUse(); ++r) {
            // "Name:" qualifies and ":Name" does not, as the search starts at the second byte. On
            // an empty row that start lies past the end and find reports nothing.
            const std::string text = TerminalRowText(r);
            // ':' after the first position, or '#' from the second on.
            if (text.find(':', 1) != std::string::npos || text.find('#', 1) != std::string::npos) {
                toLog("DataEntryScreenReady_Pending2:=True");
                Pending.DataEntryScreenReady_Pending = true;
                break;
            }
        }
    } else {
        toLog("DataEntryScreenReady_Pending:=True");
        Pending.DataEntryScreenReady_Pending = true;
        d.MenuTriggerReceived = false;
        d.MenuTriggerSeen = false;
        toLog("RTNTR:=F2");
        if (d.HTMLmenuPending) {
            d.HTMLmenuPending = false;
            toLog("1HTMLmenuPending:=false");
        }
    }
    if (d.DEScreenState == 3) d.DEScreenState = 2;
}

void TGUIform::DETriggerFound()
{
    DETriggerReceived();
}

// The counterpart of OtherMenuEnd for entry 1, shared by ApdTriggerData and WMCopyData. The text
// is kept even when the trigger is deferred; the received flags and the mode change just when it
// is not.
void TGUIform::MenuEndTriggerReceived()
{
    TDataArrivalState& d = DataArrival;
    d.LastMenuEndTrigger = Trigger(tkMenuScreenEnd, 1).TrigString;
    if (TrigSettings.DeferMenuEndTrig[1]) {
        d.MenuEndTrigFound[1] = true;
        toLog("MenuEndTrig1Found-defer");
        return;
    }
    if (Families.VarnelWorld && SessionTimers.usePauseUpdatesInterval2) {
        toLog("usePauseUpdatesInterval2:=F");
        SessionTimers.usePauseUpdatesInterval2 = false;
    }
    d.MenuTriggerReceived = true;
    d.MenuTriggerSeen = true;
    toLog("RTNTR:=T2");
    MenuExpected();
}

void TGUIform::NavTriggerReceived()
{
    TDataArrivalState& d = DataArrival;
    d.MenuInUnibolStatusScreen = false;
    toLog("NavTriggerReceived");
    d.ComboDroppedDown = false;
    if (Families.QueskSwitch) NotYetBuilt("TCDEForm busy state");
    if (Families.Trequaapp) d.TrequaNavHybrid = true;
    if (Families.PrydaSwitch) {
        std::string id;
        // Columns 5 to 12 of row 3 give eight characters that identify the menu. If they equal the
        // last ones the menu is not built again, though the flags above have been reset by then.
        // The screen model must be up to date before this call.
        for (int c = 5; c <= 12; ++c)
            id += static_cast<char>(Screen.CurrScreenChars(3, c));
        if (id == d.LastPrydaMenuId) return;
        d.LastPrydaMenuId = id;
    }
    if (d.AutoHTMLmenu && d.ShowMenuInBrowser) {
        if (d.RawTermMode) {
            if (Families.CorvaneSwitch) return;
            // Terminal mode has to end before the menu is shown; under CorvaneSwitch it stays and
            // no menu is built.
            RawTermEnd();
        }
        d.BrowseFormInUse = true;
        // Both lists are emptied first, or entries of the previous menu could remain beside those
        // the build adds from rows 1 to MenuLastRow.
        ClearNavObjects();
        ClearHeaderObjects();
        BuildNavFromTE(1, TrigSettings.MenuLastRow);
        DisplayAsOutlineFromTE();
    } else if (!d.BrowseFormInUse) {
        if (SessionTimers.MenuEndDelayTimer) {
            // Starts the 500 ms anew with each trigger. A data-entry trigger within that time
            // stops the timer in DETriggerReceived.
            SessionTimers.MenuEndDelayTimer->SetEnabled(false);
            SessionTimers.MenuEndDelayTimer->SetInterval(500);
            SessionTimers.MenuEndDelayTimer->SetEnabled(true);
        }
    } else {
        toLog("NavTriggerReceived-BrowserMode=True");
    }
}

void TGUIform::UserIDPromptReceived()
{
    // The system prompt is no longer watched once the user ID is asked for on a serial line.
    if (Families.SystemMode == 1 && UsingSerialConnection())
        RemoveTriggerIfRegistered(PortInUse(), SessionPorts.SystemPromptTrigHandle);
    // Just a request: nothing is sent from inside the receive handler, and a repeated prompt
    // before it is served adds nothing.
    Pending.GetUserIDPending = true;
}

void TGUIform::PasswordPromptReceived()
{
    Pending.GetPasswordPending = true;
}

namespace {

// True when `pattern` stands somewhere in `text`, a '?' in it matching any byte; an empty pattern
// stands nowhere (a trigger without text never fires).
bool ContainsWithAnyChar(const std::string& text, const std::string& pattern)
{
    // Besides the empty pattern this rules out one longer than the text, so the loop below always
    // has a place to try.
    if (pattern.empty() || pattern.size() > text.size()) return false;
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        std::size_t i = 0;
        // "a?c" in "xabc" fails at 0 on the 'x'; at 1 the 'a' and 'c' match and '?' takes the 'b',
        // so i reaches 3 and the pattern is found.
        while (i < pattern.size() && (pattern[i] == '?' || pattern[i] == text[at + i]))
            ++i;
        if (i == pattern.size()) return true;
    }
    return false;
}

}  // namespace

// Does for the external emulator what ApdTriggerAvail and ApdTriggerData do for a port, but looks
// for the trigger texts in the block itself. Only entry 1 of each kind is searched, and one block
// can fire several of them. The data-entry end is tested last, so its mode overrides one set by a
// menu end in the same block.
void TGUIform::WMCopyData(const pf::TCopyData& block)
{
    // Host output comes only from the emulator window the session connected to; a block from any other
    // program is not host output.
    if (!pf::CopyDataCameFrom(block, WindowLinks.VexmoorWindow)) {
        toLog("WMCopyData-UnknownSender=" + block.senderPeer.toStdString() + " pid=" +
              std::to_string(block.senderPid) + "; " + std::to_string(block.data.size()) + " bytes dropped");
        return;
    }
    TDataArrivalState& d = DataArrival;
    // A block accepted from the emulator counts as proof that the session is connected.
    SessionState.WinsockPort1wasConnected = true;
    SessionState.SessionConnected = true;
    if (Families.AppTypeCode == 5) {
        // The whole block is kept: the external path reads it as it came, however long.
        d.ExternalInputId = block.id;
        d.ExternalInput = block.data;
        d.ExternalInputPending = true;
        return;
    }
    const std::string& data = block.data;
    if (Terminal1.Buffer)
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (d.ShellPromptWatch && data.find("$ ") != std::string::npos) {
        // The shell prompt on screen ends the session here: the form closes and the triggers in
        // the block are not looked at.
        close();
        return;
    }
    if (Families.SystemMode == 1 && ContainsWithAnyChar(data, "\x1BQ1\"^;")) {
        // Tested ahead of the menu end below, so a block holding both takes the mode the menu end
        // sets.
        SetTermMode(2);
        toLog("TermMode=MenuStarting");
    }
    if (ContainsWithAnyChar(data, Trigger(tkLogin, 1).TrigString)) UserIDPromptReceived();
    if (ContainsWithAnyChar(data, Trigger(tkPassword, 1).TrigString)) PasswordPromptReceived();
    if (ContainsWithAnyChar(data, Trigger(tkMenuScreenEnd, 1).TrigString)) MenuEndTriggerReceived();
    if (ContainsWithAnyChar(data, Trigger(tkDEScreenEnd, 1).TrigString)) DETriggerFound();
    if (TermMode() == 3) {
        // Taking off at most what is left keeps the count from going below 0: 300 expected and 500
        // received give 0, not -200.
        d.ExpectedByteCount -= std::min(d.ExpectedByteCount, static_cast<int>(data.size()));
        if (d.ExpectedByteCount == 0) {
            Pending.UpdateDataEntryDisplay_pending = true;
            TSessionTimers& t = SessionTimers;
            // The display is already marked for update; with a reaction delay it is held back
            // until PauseUpdatesTimer runs out, and each block that arrives at 0 starts that wait
            // again.
            if (t.CurrReactionDelay > 0) {
                t.UpdatesPaused = true;
                if (t.PauseUpdatesTimer) {
                    t.PauseUpdatesTimer->SetEnabled(false);
                    t.PauseUpdatesTimer->SetInterval(t.CurrReactionDelay);
                    t.PauseUpdatesTimer->SetEnabled(true);
                }
            }
        }
        // Set for each block in mode 3, also while expected bytes are still outstanding.
        Pending.DataEntryScreenReady_Pending = true;
    }
}

// Resets this state alone; the receive ring, the Pending flags, the ports and the session timers
// keep theirs, so a test that uses them has to reset them itself.
void ResetDataArrivalForTests()
{
    DataArrival = TDataArrivalState{};
}
