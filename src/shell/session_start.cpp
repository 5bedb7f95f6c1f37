// Session start: TGUIform::Start reads the session settings, runs the main window's initialisation and
// opens the connection, so that the host's screens reach the current-screen model.
#include "platform/comm/serial_port.h"
#include "platform/fs/app_folder.h"
#include "platform/comm/tcp_port.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/key_vkeys.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "shell/main_window_init.h"

#include <string>

namespace {

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// A delay in milliseconds; the default when the value is not a number.
int DelayKey(const pf::TIniFile& ini, const char* key, int def)
{
    int value = def;
    if (!pf::TryStrToInt(ini.ReadString("Keys", key, std::to_string(def)), value)) return def;
    return value;
}

void ReadSessionSettings()
{
    const pf::TIniFile& ini = ConfigIni();
    TSessionTimers& t = SessionTimers;
    t.ReactionDelay = DelayKey(ini, "ReactionDelay", 50);
    t.CurrReactionDelay = t.ReactionDelay;
    t.ReactionDelay2 = DelayKey(ini, "ReactionDelay2", 1000);
    Screen.ScreenRows = ini.ReadInteger("Keys", "PageHeight", 25);
}

// Where the network port connects: the SSH relay on this computer, the relay server, or the host.
void SetWinsockAddress(pf::TTcpPort& port)
{
    const pf::TIniFile& ini = ConfigIni();
    const std::string host = GetServerAddress();
    if (SessionPorts.UseSSHConnection) {
        port.WsAddress = "127.0.0.1";
        NotYetBuilt("TSSHRelayForm.ListeningPort");
    } else if (ini.ReadString("IP Addresses", "useTNWServer", "False") == "True" &&
               pf::LowerCase(host) != "localhost") {
        port.WsAddress = ini.ReadString("IP Addresses", "TNWServer", "127.0.0.1");
        port.WsPort = ini.ReadString("IP Addresses", "TNWServerPort", "8085");
    } else {
        const pf::TIniFile& portIni = ConfigFiles.ServerIPini ? *ConfigFiles.ServerIPini : ini;
        port.WsAddress = host;
        port.WsPort = portIni.ReadString("IP Addresses", "ServerPort", "telnet");
    }
}

void LogSessionFacts()
{
    LogWhenEnabled("AppDir=" + pf::AppDir());
}

}  // namespace

void TGUIform::Start()
{
    LogWhenEnabled("GUI-Start1");
    OpenConfigFiles();
    // The family switches that the host's configuration reload reads hold from the start of the session;
    // what only a real reload brings (the packet table's rows for them) still waits for one.
    const bool reloaded = Families.SwitchesReloaded;
    ReadApplicationSwitches();
    Families.SwitchesReloaded = reloaded;
    SetUpWyndAndTolva();
    ReadSessionSettings();
    if (Families.AppTypeCode == 2) LoadVKeysFile();
    Screen.ScreenCols = Families.AppTypeCode == 2 ? 132 : 80;
    // Menu items, panels, the title-bar measures and the first window shown belong to the main window's
    // commands and views.
    NotYetBuilt("TGUIform.Large1Click");

    LoadIniVariables1();
    LogWhenEnabled("GUI-Start2");
    InitializationStuff();
    // The main window's creation made the timers; a session started without it makes them here.
    if (!SessionTimers.IdleLoopTimer) CreateSessionTimers(*this);
    StartIdleMachine(*this);
    LogWhenEnabled("GUI-Start5.2");
    NotYetBuilt("TGUIform.InitNavLabels");
    LogWhenEnabled("GUI-Start5.3");

    TMainWindowInit& init = MainWindowInit;
    init.NoInitThread = ConfigIni().ReadString("Initialization", "NoThread", "True") != "False";
    if (!init.InitStartedFlag) IdleMachine.InitThreadDone = false;
    if (init.NoInitThread) {
        LogWhenEnabled("NoInitThread");
        someInitializationStuff();
        init.InitStartedFlag = true;
        IdleMachine.InitThreadDone = true;
    } else {
        init.InitStartedFlag = true;
        StartInitStuffThread();
        LogWhenEnabled("GUI-Start5.6");
    }

    if (!Families.ExternalEmulatorMode && !Families.BlockMode) {
        CreateSessionPorts();
        if (!Terminal1.Buffer && !CreateTerminal1(Screen.ScreenRows, Screen.ScreenCols))
            toLog("Terminal1Failed:rows=" + std::to_string(Screen.ScreenRows));
        AttachReceiveHandlers(*this);
        if (SessionPorts.UsePhoneConnection) {
            LoadComportSettings();
            LoadScreenTriggerSettings();
            NotYetBuilt("TGUIform.ApdTapiDevice1.Dial");
        } else if (SessionPorts.UseComPortConnection) {
            LoadComportSettings();
            LoadScreenTriggerSettings();
            if (OpenComportSession() == TComportOpenResult::Opened) {
                AddDataTriggers();
                OutputChar('\r');
                LogSessionFacts();
                LogDelimiterSettings();
                SessionState.SessionConnected = true;
            } else {
                ShowMessageText("Comport failed to open correctly.");
            }
        } else {
            pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
            SetWinsockAddress(port);
            LogWhenEnabled("GUI-Start6");
            LoadScreenTriggerSettings();
            LogWhenEnabled("GUI-Start7");
            if (!port.Open()) {
                ShowMessageText("WinSock Port Open failed - Check your network and the connection address.");
                NotYetBuilt("TGUIform.EmergencyExit");
                return;
            }
            LogWhenEnabled("GUI-Start8");
            AddDataTriggers();
            LogSessionFacts();
            LogWhenEnabled("WsAddress=" + port.WsAddress);
            LogWhenEnabled("WsPort=" + port.WsPort);
            LogDelimiterSettings();
        }
    } else {
        LoadScreenTriggerSettings();
        NotYetBuilt("SendCopyDataMsg");
    }
    IdleMachine.StartFinished = true;
}
