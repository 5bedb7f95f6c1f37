// Connection events, disconnect and reconnect: the main window's handlers of the ports' and the
// dialler's events, the toolbar's Disconnect, the reconnect offer, the disconnect countdown's tick and the
// main window's close.
#include "shell/connection_events.h"

#include "hostcmd/disconnect_warning.h"
#include "hostcmd/login_forms.h"
#include "hostcmd/mq_protocol.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "platform/comm/modem.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/message_boxes.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/shared_dialogs.h"
#include "session/configure_form.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/screen_handoffs.h"
#include "session/session_timers.h"
#include "session/ssh_relay.h"
#include "session/trigger_settings.h"
#include "shell/intro_form.h"
#include "shell/startup.h"

#include <QCloseEvent>
#include <QDir>

#include <functional>

// Carries values from one event to a later one: the dial-up connect handler leaves the timer and
// the port generation that SendSecondCR checks, and the disconnect handler leaves the reconnect
// delay it read.
TConnectionEvents ConnectionEvents;

namespace {

constexpr int SecondCRDelayMs = 500;

void Log(const std::string& text)
{
    // The test covers only the writing; callers have already built the text. Blocks that log many
    // lines test LoggingEnabled once themselves.
    if (LogState.LoggingEnabled) toLog(text);
}

const char* TF(bool b)
{
    return b ? "True" : "False";
}

std::string LocalTimeText()
{
    // Converted so that the time has the same code page as the machine facts it is written beside.
    return pf::Utf8ToCp1252(LongTimeNowText());
}

// The machine lines the connection handlers log, in the order each handler gives them.
enum class TFact { IP, Version, Temp, WindowsDir, AppDir };

void LogFacts(std::initializer_list<TFact> order)
{
    // Tested before the facts are gathered, so a session without logging does not pay for reading
    // folders and the environment.
    if (!LogState.LoggingEnabled) return;
    const TMachineFacts m = CurrentMachineFacts();
    for (TFact f : order) {
        switch (f) {
        case TFact::IP: toLog(m.LocalIPAddress); break;
        case TFact::Version: toLog("QL_version=" + m.AppVersion); break;
        case TFact::Temp: toLog("Temp=" + m.Temp); break;
        case TFact::WindowsDir: toLog("WindowsDir=" + m.WindowsDir); break;
        case TFact::AppDir: toLog("AppDir=" + m.AppDir); break;
        }
    }
}

// The log-on forms a drop or a refused reconnect closes.
TIDandPasswordForm* IDandPasswordFormIfAny()
{
    return pf::Application().FindForm<TIDandPasswordForm>();
}

TIDPasswordForm* IDPasswordFormIfAny()
{
    return pf::Application().FindForm<TIDPasswordForm>();
}

void CloseIfVisible(QWidget* form)
{
    // Accepts null, so the lookups above can be passed straight in. A hidden form is left alone
    // and gets no close event.
    if (form && form->isVisible()) form->close();
}

// The trace of the port the connection uses goes to its log file (the port is going away). A trace that
// is off has nothing to add: it was never on, or it was dumped already (the Disconnect's dump is followed
// by the window's close), and that log must not be written over with nothing.
void DumpPortTrace()
{
    pf::TPort* port = UsingSerialConnection() ? static_cast<pf::TPort*>(SessionPorts.ApdComPort1.get())
                                              : static_cast<pf::TPort*>(SessionPorts.ApdWinsockPort1.get());
    if (!port || port->Trace().State() == pf::TTraceState::Off) return;
    if (!port->Trace().SetState(pf::TTraceState::Dump)) Log("PortTraceDumpFailed");
}

// The exit warning, found or created, shown modally and then freed.
void AskExitWarning()
{
    // Gives back no answer: closeEvent looks at EmergencyExit and ConnectionLost in the session
    // state once the dialog has gone.
    TExitWarningForm* warning = pf::Application().FindForm<TExitWarningForm>();
    if (!warning) {
        warning = new TExitWarningForm();  // its construction runs FormCreate
        pf::Application().AdoptForm(warning);
    }
    pf::ShowModalForm(*warning);
    // The registry's pointer is cleared before the form is freed, so nothing reaches a deleted
    // window through it.
    if (Forms.ExitWarningForm == warning) Forms.ExitWarningForm = nullptr;
    delete warning;
}

void SendSecondCR(TGUIform& form)
{
    // Runs half a second after a dialled connection. The timer is switched off first, so one
    // connection gets one delayed carriage return.
    TConnectionEvents& c = ConnectionEvents;
    c.SecondCRTimer->SetEnabled(false);
    // A call that ended in the meantime gets nothing; a new one has its own carriage returns.
    const pf::TSerialPort* port = SessionPorts.ApdComPort1.get();
    // The generation tells one opening of the port from another: if 3 was stored at connect time
    // and the port now reports 4, this timer belongs to an earlier call and nothing is sent.
    if (!port || !port->IsOpen() || port->Generation() != c.SecondCRGeneration) return;
    form.OutputChar('\r');
}

}  // namespace

// ---- settings and pure helpers ---------------------------------------------------------------------

void ReadDisconnectTimeouts()
{
    const pf::TIniFile& ini = ConfigIni();
    TDisconnectCountdown& c = DisconnectCountdown;
    // Both limits are counted in ticks of WarningMsgTimerTimer, and the count starts again from
    // zero whenever the settings are read.
    c.DisconnectTimeoutTicks = ini.ReadInteger("Connection", "DisconnectTimeout", 60);
    c.DisconnectAlertTicks = ini.ReadInteger("Connection", "DisconnectAlertTimeout", 10);
    c.DisconnectTicks = 0;
}

int ReadReconnectDelay()
{
    // Read as text so that a bad entry can be logged as it was written. Unreadable or negative
    // values give 2; zero is accepted. The result is in milliseconds and goes directly to the
    // restart timer.
    const std::string text = ConfigIni().ReadString("Keys", "ReconnectDelay", "2");
    int ms = 2;
    // The failure path returns a literal 2 because ms may hold the rejected negative number.
    if (!pf::TryStrToInt(text, ms) || ms < 0) {
        Log("Bad_ReconnectDelay=" + text);
        return 2;
    }
    return ms;
}

bool IsMessageServerSession(const std::string& address, const std::string& portText,
                            const std::string& publicServer)
{
    // Matches without regard to case, with the port either inside the address or apart from it:
    // "localhost:8081" matches whatever portText says, while "localhost" matches only with
    // portText "8081".
    const std::string upper = pf::UpperCase(address);
    auto names = [&](const std::string& host) {
        return upper == host + ":8081" || (upper == host && portText == "8081");
    };
    if (names("LOCALHOST")) return true;
    const std::string publicHost = pf::UpperCase(publicServer);
    // An empty public server has to be ruled out first, since otherwise an empty address with port
    // 8081 would match it.
    return !publicHost.empty() && names(publicHost);
}

TMachineFacts CurrentMachineFacts()
{
    TMachineFacts m;
    m.LocalIPAddress = Startup.LocalIPAddress;
    m.AppVersion = Startup.AppVersion;
    std::string temp = GetEnvVar("TEMP");
    // Qt's temporary folder is used when TEMP is unset or empty, so the line still names a folder.
    if (temp.empty()) temp = QDir::tempPath().toStdString();
    m.Temp = pf::Utf8ToCp1252(temp);
    m.WindowsDir = pf::Utf8ToCp1252(GetWindowsFolder());
    m.AppDir = pf::Utf8ToCp1252(pf::AppDir());
    return m;
}

std::string DisconnectFileName()
{
    // The local address is part of the name, so clients with different addresses that run from one
    // folder write separate files.
    return pf::AppDir() + "\\disconnect." + Startup.LocalIPAddress + ".txt";
}

std::string WinsockErrorFileName()
{
    return pf::AppDir() + "\\QLwsError." + Startup.LocalIPAddress + ".txt";
}

std::vector<std::string> DisconnectFileLines(const TDisconnectFacts& f)
{
    // Builds text only and reads no global state, so the caller must fill in the facts beforehand.
    // The order of the lines is fixed.
    std::vector<std::string> lines = {
        "IPAdrs=" + f.Machine.LocalIPAddress,
        "QLversion=" + f.Machine.AppVersion,
        "Temp=" + f.Machine.Temp,
        "WindowsDir=" + f.Machine.WindowsDir,
        "Appdir=" + f.Machine.AppDir,
        "ApdWsDisconnect_at_" + f.Time,
        std::string("CloseOnDisconnect=") + TF(f.CloseOnDisconnect),
        std::string("WinsockPort1wasConnected=") + TF(f.WinsockPort1wasConnected),
    };
    // A form that does not exist gets no line at all, which keeps "absent" apart from "exists but
    // hidden". The file therefore has 10 to 12 lines.
    if (f.IDandPasswordFormExists)
        lines.push_back(std::string("IDandPassWordForm.Visible=") + TF(f.IDandPasswordFormVisible));
    if (f.IDPasswordFormExists)
        lines.push_back(std::string("IDPassWordForm.Visible=") + TF(f.IDPasswordFormVisible));
    lines.push_back(std::string("GUIformIsClosing=") + TF(f.GUIformIsClosing));
    lines.push_back(std::string("AutoReconnect=") + TF(f.AutoReconnect));
    return lines;
}

bool WriteDiagnosticFile(const std::string& name, const std::vector<std::string>& lines)
{
    // The result tells whether the file was written; the event handlers here ignore it and carry
    // on.
    pf::TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    if (pf::WriteFileBytes(name, list.Text())) return true;
    // The session's end must not wait on a diagnostic file: the failure is only logged.
    Log("DiagnosticFileNotWritten=" + pf::Utf8ToCp1252(pf::ResolveName(name)));
    return false;
}

// ---- binding ---------------------------------------------------------------------------------------

void AttachConnectionHandlers(TGUIform& form)
{
    // Ports are created only when one of the three does not exist yet, so attaching to a full set
    // keeps them.
    if (!SessionPorts.ApdWinsockPort1 || !SessionPorts.ApdComPort1 || !SessionPorts.ApdTapiDevice1)
        CreateSessionPorts();
    // The handlers hold this bare pointer, so the form must outlive the ports or have its handlers
    // removed before it goes.
    TGUIform* f = &form;
    pf::TTcpPort& ws = *SessionPorts.ApdWinsockPort1;
    ws.OnConnect = [f] { f->ApdWinsockPort1WsConnect(); };
    ws.OnDisconnect = [f] { f->ApdWsDisconnect(); };
    ws.OnError = [f](int code) { f->ApdWinsockPort1WsError(code); };
    pf::TModemDialer& tapi = *SessionPorts.ApdTapiDevice1;
    tapi.OnTapiConnect = [f](const std::string&) { f->ApdTapiDevice1TapiConnect(); };
    tapi.OnTapiFail = [f](const std::string&) { f->ApdTapiDevice1TapiFail(); };
    tapi.OnTapiPortClose = [f] { f->ApdTapiDevice1TapiPortClose(); };
}

// ---- the handlers ----------------------------------------------------------------------------------

void TGUIform::ApdWinsockPort1WsConnect()
{
    Log("WsConnect");
    mqConnectionOpened();
    TSessionState& s = SessionState;
    // WinsockPort1wasConnected is what later lets ApdWsDisconnect and ReStartTimerTimer tell a
    // dropped session from an attempt that did not get through.
    s.ConnectionLost = false;
    s.WinsockPort1wasConnected = true;
    s.SessionConnected = true;

    // Only the exact text "True" switches it on; "true" or "1" counts as off.
    s.UnibolNT = ConfigIni().ReadString("Connection", "UnibolNT", "False") == "True";
    if (Families.AppTypeCode == 2 && s.UnibolNT) LatePending.TelnetNegotiatePending = true;

    // The configuration form is needed only for its address and port texts. It is freed at the end
    // of the handler, with the registry's pointer cleared first.
    TConfigureForm* configure = FindOrCreateConfigureForm();
    const std::string publicServer = ConfigIni().ReadString("IP Addresses", "PublicMsgServer", "");
    if (IsMessageServerSession(configure->ServerAddressText(), configure->PortText(), publicServer))
        OutputString("FILE=\"Msg-LoadMsgServerMenu.txt\"");
    if (Forms.ConfigureForm == configure) Forms.ConfigureForm = nullptr;
    delete configure;
}

void TGUIform::ApdTapiDevice1TapiConnect()
{
    mqConnectionOpened();
    SessionState.SessionConnected = true;
    // The triggers are in place before the first carriage return goes out, so the host's reply to
    // it meets them.
    AddDataTriggers();
    OutputChar('\r');
    // The second carriage return follows half a second later, without holding the event loop.
    TConnectionEvents& c = ConnectionEvents;
    // Created at the first dialled connection and used again for later ones; Restart begins a full
    // interval each time.
    if (!c.SecondCRTimer) {
        c.SecondCRTimer = std::make_unique<pf::TTimer>();
        c.SecondCRTimer->SetEnabled(false);
        c.SecondCRTimer->SetInterval(SecondCRDelayMs);
        // It calls this window: it goes with it.
        connect(this, &QObject::destroyed, [] { ConnectionEvents.SecondCRTimer.reset(); });
    }
    c.SecondCRTimer->OnTimer = [this] { SendSecondCR(*this); };
    // Remembers which opening of the serial port the delayed carriage return is meant for;
    // SendSecondCR compares it when the timer fires.
    c.SecondCRGeneration = SessionPorts.ApdComPort1 ? SessionPorts.ApdComPort1->Generation() : 0;
    c.SecondCRTimer->Restart();
    LogFacts({TFact::IP, TFact::Version, TFact::WindowsDir, TFact::Temp, TFact::AppDir});
    SessionState.ConnectionLost = false;
}

void TGUIform::ApdWsDisconnect()
{
    // Reached both from the port's own event and from DisconnectBtnClick. It records the state
    // first, then takes one of three ways: arm the reconnect question, do nothing for a port that
    // had not connected, or mark the connection lost and close.
    Log("WsDisconnect");
    // The session is down: a new log-on is no longer a second one.
    SessionState.SessionConnected = false;
    if (MenuPages.UseIEforMenus) BrowseWebBrowserDetachPageEvents();

    TSessionState& s = SessionState;
    LogFacts({TFact::IP, TFact::Version, TFact::Temp, TFact::WindowsDir, TFact::AppDir});
    TDisconnectFacts facts;
    facts.Machine = CurrentMachineFacts();
    facts.Time = LocalTimeText();
    facts.CloseOnDisconnect = TrigSettings.CloseOnDisconnect;
    facts.WinsockPort1wasConnected = s.WinsockPort1wasConnected;
    // The visibility of the log-on forms is noted here because they may be closed further down,
    // and the file is to show them as they were at the drop.
    if (TIDandPasswordForm* idAndPassword = IDandPasswordFormIfAny()) {
        facts.IDandPasswordFormExists = true;
        facts.IDandPasswordFormVisible = idAndPassword->isVisible();
    }
    if (TIDPasswordForm* idPassword = IDPasswordFormIfAny()) {
        facts.IDPasswordFormExists = true;
        facts.IDPasswordFormVisible = idPassword->isVisible();
    }
    facts.GUIformIsClosing = s.GUIformIsClosing;
    facts.AutoReconnect = TrigSettings.AutoReconnect;
    WriteDiagnosticFile(DisconnectFileName(), DisconnectFileLines(facts));

    // CloseOnDisconnect outranks AutoReconnect: with both set, no reconnection is offered and the
    // window closes.
    if (!TrigSettings.CloseOnDisconnect && TrigSettings.AutoReconnect) {
        ConnectionEvents.ReconnectDelay = ReadReconnectDelay();
        if (pf::TTimer* restart = SessionTimers.ReStartTimer.get()) {
            restart->SetInterval(ConnectionEvents.ReconnectDelay);
            restart->SetEnabled(true);
        }
        if (Families.KelmarSwitch && SessionTimers.UDTresponse) SessionTimers.UDTresponse->SetEnabled(false);
        // ConnectionLost stays as it is on this path; ReStartTimerTimer sets it if the user
        // declines.
        return;
    }
    // A port that never connected closes nothing: the error path retries the connection.
    if (!s.WinsockPort1wasConnected) return;
    // Must be set before close(), because closeEvent then skips the exit warning and accepts the
    // close instead of asking.
    s.ConnectionLost = true;
    CloseIfVisible(IDandPasswordFormIfAny());
    CloseIfVisible(IDPasswordFormIfAny());
    // A window that is already closing is not closed a second time from inside its own close.
    if (!s.GUIformIsClosing) close();
}

void TGUIform::ReStartTimerTimer()
{
    // Switched off before the question appears: a modal dialog keeps the event loop running, and
    // the timer could otherwise fire again and stack a second question.
    if (SessionTimers.ReStartTimer) SessionTimers.ReStartTimer->SetEnabled(false);
    const int answer = MessageDlgCentred("Would you like to reconnect?", pf::TMsgDlgType::Confirmation,
                                         pf::mbYes | pf::mbNo, 0);
    if (answer == pf::mrYes) {
        Start();
        return;
    }
    TSessionState& s = SessionState;
    // Declining after an attempt that did not connect leaves the main window open.
    if (!s.WinsockPort1wasConnected) return;
    s.ConnectionLost = true;
    TIDPasswordForm* prompt = IDPasswordFormIfAny();
    // When the password prompt is showing, it is closed in place of the main window.
    if (prompt && prompt->isVisible())
        prompt->close();
    else if (!s.GUIformIsClosing)
        close();
}

void TGUIform::ApdWinsockPort1WsError(int ErrCode)
{
    if (LogState.LoggingEnabled) {
        toLog("WsError:" + std::to_string(ErrCode));
        LogFacts({TFact::IP, TFact::Version, TFact::Temp, TFact::WindowsDir, TFact::AppDir});
        const pf::TTcpPort* port = SessionPorts.ApdWinsockPort1.get();
        toLog("WsAddress=" + (port ? port->WsAddress : std::string()));
        toLog("WsPort=" + (port ? port->WsPort : std::string()));
        toLog(std::string("UseIEforMenus=") + TF(MenuPages.UseIEforMenus));
        LogDelimiterSettings();
        if (SessionPorts.UseSSHConnection) {
            toLog("UseSSH=T");
            toLog("Host=" + SSHRelayHostName());
            toLog("UserID=" + SSHRelayUserID());
        }
    }
    // Written whether or not logging is on, so a failed connection leaves its error code on disk
    // in any case.
    WriteDiagnosticFile(WinsockErrorFileName(), {"ApdWinsockPort1WsError_at_" + LocalTimeText(),
                                                 "ErrCode=" + std::to_string(ErrCode)});

    pf::Application().SetDefaultCursor();
    // Kept because the error is dealt with after this handler has returned.
    LatePending.LastWinsockError = ErrCode;
    // A timeout only raises a pending flag. Other errors post a message, so the port is not closed
    // from within its own error event.
    if (ErrCode == pf::wserr::WSAETIMEDOUT)
        LatePending.WinsockErrorPending = true;
    else
        pf::Application().PostMessage(this, wm_CloseWinsockPort1);
}

void TGUIform::ApdTapiDevice1TapiFail()
{
    Log(std::string("ApdTapiDevice1TapiFail-GUIformIsClosing=") + TF(SessionState.GUIformIsClosing));
    // Set before close() so that closeEvent lets the window go without the exit warning.
    SessionState.ConnectionLost = true;
    SessionState.SessionConnected = false;
    if (!SessionState.GUIformIsClosing) close();
}

void TGUIform::ApdTapiDevice1TapiPortClose()
{
    Log(std::string("ApdTapiDevice1TapiPortClose-GUIformIsClosing=") + TF(SessionState.GUIformIsClosing));
    // Handled like a failed call: with the line gone there is nothing left to confirm, so
    // closeEvent must find ConnectionLost already set.
    SessionState.ConnectionLost = true;
    SessionState.SessionConnected = false;
    if (!SessionState.GUIformIsClosing) close();
}

void TGUIform::DisconnectBtnClick()
{
    Log("Client_Disconnect");
    LogFacts({TFact::IP, TFact::Version, TFact::WindowsDir, TFact::AppDir, TFact::Temp});
    // Taken before the port is closed. The dump also keeps the later one in closeEvent from
    // writing again, as a trace that is off is skipped there.
    DumpPortTrace();
    // The main window stays open: the ports' events decide what follows.
    if (SessionPorts.UseComPortConnection) {
        if (SessionPorts.ApdComPort1 && SessionPorts.ApdComPort1->IsOpen()) SessionPorts.ApdComPort1->Close();
    } else if (SessionPorts.UsePhoneConnection) {
        pf::TModemDialer* tapi = SessionPorts.ApdTapiDevice1.get();
        if (tapi && tapi->State() != pf::TModemDialer::TState::Idle) tapi->CancelCall();
    } else if (pf::TTcpPort* ws = SessionPorts.ApdWinsockPort1.get(); ws && ws->IsOpen()) {
        ws->Close();
        // The network port closed by the program raises no event of its own; the session's port raised
        // its disconnect event here, so the session ends, or offers to reconnect, as after a drop.
        const std::function<void()> disconnected = ws->OnDisconnect;
        if (disconnected) disconnected();
    }
}

void TGUIform::WarningMsgTimerTimer()
{
    pf::TTimer* timer = SessionTimers.WarningMsgTimer.get();
    // Outside the Halbek family there is no countdown: the first tick stops the timer and leaves a
    // pending flag.
    if (!Families.HalbekSwitch) {
        if (timer) timer->SetEnabled(false);
        LatePending.MQmsg24Pending = true;
        return;
    }
    // With the default limits of 60 and 10, tick 10 shows the warning with 50 remaining, and tick
    // 60 brings the remainder to 0, stops the timer and requests the exit.
    TDisconnectCountdown& c = DisconnectCountdown;
    ++c.DisconnectTicks;
    const int remaining = c.DisconnectTimeoutTicks - c.DisconnectTicks;
    TDisconnectWarning* warning = FindOrCreateDisconnectWarning();
    warning->ShowRemaining(remaining);
    // Tested for equality, so the modal display is asked for on one tick only, although the
    // remaining time is updated on each.
    if (c.DisconnectTicks == c.DisconnectAlertTicks) warning->ShowModalSoon();
    if (remaining < 1) {
        if (timer) timer->SetEnabled(false);
        Pending.ExitRequestPending = true;
    }
}

// FormClose: the close goes ahead only when the session is over or the user chose to leave.
void TGUIform::closeEvent(QCloseEvent* event)
{
    TSessionState& s = SessionState;
    // SkipExitWarning suppresses only the question. Without EmergencyExit or ConnectionLost the
    // close is still refused below.
    if (!s.SkipExitWarning && !s.ConnectionLost) AskExitWarning();
    if (s.EmergencyExit || s.ConnectionLost) {
        // The window is hidden, not freed: the forms registry owns it and frees it as the program ends.
        s.GUIformIsClosing = true;
        DumpPortTrace();
        // After a lost connection there is nothing to hang up, so the ports are closed only when
        // the user leaves a live session.
        if (!s.ConnectionLost) {
            if (SessionPorts.UsePhoneConnection) {
                if (SessionPorts.ApdTapiDevice1) SessionPorts.ApdTapiDevice1->CancelCall();
            } else if (SessionPorts.UseComPortConnection) {
                if (SessionPorts.ApdComPort1) SessionPorts.ApdComPort1->Close();
            } else if (pf::TTcpPort* ws = SessionPorts.ApdWinsockPort1.get()) {
                // The handlers are removed before Close, so the closing port cannot call back into
                // a window that is on its way out.
                ws->OnDisconnect = nullptr;
                ws->OnError = nullptr;
                ws->OnTriggerAvail = nullptr;
                ws->OnTriggerData = nullptr;
                ws->Close();
            }
        }
        event->accept();
        // Closing the intro form ends the program.
        if (Forms.IntroForm) Forms.IntroForm->close();
    } else {
        event->ignore();
    }
    if (SessionPorts.ApdTapiDevice1) SessionPorts.ApdTapiDevice1->OnTapiFail = nullptr;
}

void ResetConnectionEventsForTests()
{
    // Replacing the whole state also destroys a second-carriage-return timer that is still
    // waiting, so it cannot fire into the next test.
    ConnectionEvents = TConnectionEvents{};
}
