// Session start: TGUIform::Start reads the session settings, lays the main window out, shows the first
// window, runs the main window's initialisation and opens the connection, so that the host's screens
// reach the current-screen model.
#include "customforms/cde_handoff_services.h"
#include "customforms/cde_start_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/input/de_input_services.h"
#include "navigation/browse_form.h"
#include "navigation/main_window_nav.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/comm/modem.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/about_form.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/emulator_setup.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/key_vkeys.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/subsystem_calls.h"
#include "services/text_helpers.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/raw_terminal.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/ssh_relay.h"
#include "session/terminal_window.h"
#include "shell/connection_events.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>

#include <cstdlib>
#include <string>

namespace {

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

bool IsTrue(const pf::TIniFile& ini, const char* section, const char* key, const char* def)
{
    return ini.ReadString(section, key, def) == "True";
}

// A delay in milliseconds; the default when the value is not a number.
int DelayKey(const pf::TIniFile& ini, const char* key, int def)
{
    int value = def;
    if (!pf::TryStrToInt(ini.ReadString("Keys", key, std::to_string(def)), value)) return def;
    return value;
}

// A floating-point value; the default when the text is not a number as a whole.
double FloatKey(const pf::TIniFile& ini, const char* section, const char* key, double def)
{
    const std::string text = pf::Trim(ini.ReadString(section, key, ""));
    if (text.empty()) return def;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : def;
}

// [Keys] UnibolApp = "True" is an old way of naming the Unibol type: it becomes [Application] Type once,
// and takes effect at the next start.
void MigrateUnibolApp(pf::TIniFile& ini)
{
    if (ini.ReadString("Keys", "UnibolApp", "other") != "True") return;
    if (!ini.WriteString("Application", "Type", "Unibol") || !ini.DeleteKey("Keys", "UnibolApp"))
        toLog("Bad_UnibolAppMigration");
}

// Step 3: the folders, the migration, the reaction delays, the disconnect countdown and the
// [Application] keys down to ShowCursor.
void ReadSessionSettings()
{
    pf::TIniFile& ini = ConfigIni();
    TSessionSettings& s = SessionSettings;
    s.DocFolder1 = ini.ReadString("Folders", "DocFolder1", "");
    s.DocFolder2 = ini.ReadString("Folders", "DocFolder2", "");
    s.GlobalPathFolder = ini.ReadString("Folders", "GlobalPathFolder", "");
    MigrateUnibolApp(ini);
    TSessionTimers& t = SessionTimers;
    t.ReactionDelay = DelayKey(ini, "ReactionDelay", 50);
    t.CurrReactionDelay = t.ReactionDelay;
    t.ReactionDelay2 = DelayKey(ini, "ReactionDelay2", 1000);
    ReadDisconnectTimeouts();
    s.RealTimePlannerDates = IsTrue(ini, "Application", "RealTimePlannerDates", "False");
    s.RealTimePlannerTimeoutMS = FloatKey(ini, "Application", "RealTimePlannerTimeoutMS", 10000);
    s.AllowSubFormClose = IsTrue(ini, "Application", "AllowSubFormClose", "False");
    s.TabsHiddenByDefault = IsTrue(ini, "Application", "TabsHiddenByDefault", "False");
    s.issueTwoEscapes = IsTrue(ini, "Application", "issueTwoEscapes", "False");
    s.ignoreBlankHeaderRows = IsTrue(ini, "Application", "ignoreBlankHeaderRows", "False");
    FinderSettings.TypeAheadMode = IsTrue(ini, "Application", "TypeAheadMode", "False");
    s.TypeAheadModeCDE = IsTrue(ini, "Application", "typeAheadModeCDE", "False");
    TypeAhead.KeyStrokeQueuing =
        !FinderSettings.TypeAheadMode && IsTrue(ini, "Application", "KeyStrokeQueuing", "False");
    s.ShowCursorSetting = IsTrue(ini, "Application", "ShowCursor", "False");
    const TFamilySwitches& f = Families;
    if (f.TolvaSwitch || f.Brumelapp || f.PrydaSwitch || f.HanvorSwitch || f.MarliskSwitch || f.Gormelapp ||
        f.Mirlowapp || f.Yorvinapp)
        FinderSettings.ShowTheCaret = s.ShowCursorSetting;
}

// Step 5: the rows that go to the title bar and the title bar's measures.
void ReadTitleRows(TGUIform& form)
{
    const pf::TIniFile& ini = ConfigIni();
    TFinderSettings& fs = FinderSettings;
    fs.PutDERow1inTitleBar = IsTrue(ini, "Keys", "PutDERow1inTitleBar", "False");
    fs.FirstDERow = fs.PutDERow1inTitleBar ? 2 : 1;
    if (Families.HaskinSwitch) fs.FirstDERow = 3;
    const std::string firstDERow = ini.ReadString("Application", "FirstDERow", "");
    int row = 0;
    if (!firstDERow.empty() && pf::TryStrToInt(firstDERow, row)) fs.FirstDERow = row;
    TSessionSettings& s = SessionSettings;
    s.PutMenuRow1inTitleBar = IsTrue(ini, "Keys", "PutMenuRow1inTitleBar", "False");
    s.FirstMenuRow = s.PutMenuRow1inTitleBar ? 2 : 1;
    fs.UnibolFieldList.clear();
    fs.UnibolFieldListChanged = false;

    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    s.TitleCharWidth = TitleCharWidthFor(TextWidthInFont(&form, QString(80, QLatin1Char(' ')), titleFont));
    const QStyle* style = form.style();
    s.TitleButtonChars =
        TitleButtonCharsFor(style->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, &form),
                            style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &form), s.TitleCharWidth);
    s.TitleButtonPad = std::string(static_cast<std::size_t>(LargerOf(s.TitleButtonChars, 0)), ' ');
}

// The host's port: from ServerIP.ini when that file is open, else from the main configuration file.
std::string ServerPortSetting()
{
    const pf::TIniFile& portIni = ConfigFiles.ServerIPini ? *ConfigFiles.ServerIPini : ConfigIni();
    return portIni.ReadString("IP Addresses", "ServerPort", "telnet");
}

// Where the network port connects: the SSH relay on this computer, the relay server, or the host.
void SetWinsockAddress(pf::TTcpPort& port)
{
    const pf::TIniFile& ini = ConfigIni();
    const std::string host = GetServerAddress();
    // The relay hands the SSH channel's bytes over as they are: telnet on that leg would take a 0xFF from
    // the host for a command and send its own negotiation into the host's shell.
    port.WsTelnet = !SessionPorts.UseSSHConnection;
    if (SessionPorts.UseSSHConnection) {
        port.WsAddress = "127.0.0.1";
        port.WsPort = std::to_string(SSHRelayLocalPort());
    } else if (IsTrue(ini, "IP Addresses", "useTNWServer", "False") && pf::LowerCase(host) != "localhost") {
        port.WsAddress = ini.ReadString("IP Addresses", "TNWServer", "127.0.0.1");
        port.WsPort = ini.ReadString("IP Addresses", "TNWServerPort", "8085");
    } else {
        port.WsAddress = host;
        port.WsPort = ServerPortSetting();
    }
}

// The lines that tell who and where this client is, after a connection was opened.
void LogSessionFacts()
{
    if (!LogState.LoggingEnabled) return;
    const TMachineFacts m = CurrentMachineFacts();
    toLog(Startup.RegisteredName);
    toLog(m.LocalIPAddress);
    toLog("QL_version=" + m.AppVersion);
    toLog("Temp=" + m.Temp);
    toLog("WindowsDir=" + m.WindowsDir);
    toLog("AppDir=" + m.AppDir);
}

// The port log: named after the session and on when logging is on, off otherwise.
void SetPortLogs()
{
    for (pf::TPort* port : {static_cast<pf::TPort*>(SessionPorts.ApdWinsockPort1.get()),
                            static_cast<pf::TPort*>(SessionPorts.ApdComPort1.get())}) {
        if (!port) continue;
        if (LogState.LoggingEnabled) {
            port->Trace().SetLogFileName(pf::AppDir() + "\\" + Startup.SessionId + ".LOG");
            port->Trace().SetState(pf::TTraceState::On);
        } else {
            port->Trace().SetState(pf::TTraceState::Off);
        }
    }
}

// The designer has no host: an empty screen becomes a blank page for it to work on.
void BlankEmptyScreen()
{
    if (Screen.CurrScreenChars(1, 1) != 0) return;
    for (int r = 1; r <= Screen.ScreenRows; ++r)
        for (int c = 1; c <= Screen.ScreenCols; ++c) {
            Screen.CurrScreenChars(r, c) = ' ';
            Screen.CurrScreenAttribs(r, c) = 0;
            Screen.CurrScreenXAttribs(r, c) = 0;
        }
}

}  // namespace

void TGUIform::Start()
{
    LogWhenEnabled("GUI-Start1");
    OpenConfigFiles();
    HTMLDataEntryPages.HTMLDataEntryRows = 20;
    // The family switches that the host's configuration reload reads hold from the start of the session;
    // the display switches of that reload, and the packet table's rows for the families, still wait for it.
    ReadFamilySwitches();
    SetUpWyndAndTolva();
    const pf::TIniFile& ini = ConfigIni();

    EmulatorSetup.EmuType = ini.ReadString("Keys", "EmuType", "ANSI");
    if (EmulatorSetup.EmuType == "IBM3151" && Terminal1.Emulator) Terminal1.Emulator->Reset();
    ReadSessionSettings();

    if (Families.AppTypeCode == 2) LoadVKeysFile();
    Screen.ScreenCols = Families.AppTypeCode == 2 ? 132 : 80;
    SizeTerminal1Control(Screen.ScreenCols, Screen.ScreenRows);
    ReadTitleRows(*this);

    TMainWindowSettings& m = MainWindowSettings;
    m.DualPanels =
        !DataArrival.AutoHTMLmenu && ini.ReadString("MenuScreenType", "Panels", "Single") == "Dual";
    ScrollBoxLeft->resize(m.DualPanels ? MainWindowLayout.MainWindowWidth / 2 : width() - 10,
                          ScrollBoxLeft->height());
    DualPanelView->setChecked(m.DualPanels);
    SinglePanelView->setChecked(!m.DualPanels);

    Screen.ScreenRows = ini.ReadInteger("Keys", "PageHeight", 25);
    TSessionSettings& s = SessionSettings;
    s.EscPrintEnd = "\x1b[4i";
    s.EscTunnelEnd = "\x1b[86;1i";
    const unsigned char lineEnds[5] = {13, 10, 12, 0, 0};
    std::copy(lineEnds, lineEnds + 5, s.PrintLineEnds);

    s.ShowWindowsMenu = IsTrue(ini, "Keys", "ShowWindowsMenu", "True");
    if (s.ShowWindowsMenu) {
        const bool admin = IsTrue(ini, "Keys", "Admin", "False");
        Configure1->setVisible(admin);
        AppearanceMenuItem->menuAction()->setVisible(admin);
    }
    SessionState.NetworkUserName = GetNetworkUserName();
    SessionState.CurrentUserName = SessionState.NetworkUserName;
    Startup.LocalComputerName = GetLocalComputerName();
    if (!Families.Trequaapp)
        StatusBarPanel0->setText(pf::FromCp1252("User:  " + SessionState.NetworkUserName));

    PrintChecks1->setVisible(Families.SystemMode == 1);
    SessionState.SkipExitWarning = false;
    DataArrival.RawTermMode = false;
    RawTermPanel1->move(2000, RawTermPanel1->y());
    ReportsMenuItem->menuAction()->setVisible(Families.SystemMode == 0 || Families.SystemMode == 1);

    if (!Families.ExternalEmulatorMode) {
        CreateSessionPorts();
        SetWinsockAddress(*SessionPorts.ApdWinsockPort1);
        // A modem on a serial port stands in for the dialling device: there are no device names to choose.
    }

    LoadIniVariables1();
    LogWhenEnabled("GUI-Start2");
    Large1Click();

    MainWindowLayout.NavCharWidthRatio = NavCharWidthRatioFor(
        TextWidthInFont(
            this,
            QStringLiteral(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789012345678901234567"),
            NavFont->font()),
        ScrollBoxLeft->width());
    PanelRightBottom->resize(PanelRightBottom->width(), 0);
    for (QLabel* label : {ForceScrollLeft, ForceScrollRight, HdrFont})
        label->setFont(NavFont->font());
    QFont header = NavFont->font();
    if (header.pointSizeF() > 0)
        header.setPointSizeF(header.pointSizeF() + 2);
    else
        header.setPixelSize(header.pixelSize() + (2 * logicalDpiY() + 36) / 72);
    HdrFont->setFont(header);

    TDataEntryForm* de = Forms.DataEntryForm;
    const bool designer = DataArrival.CDEDesignMode;
    if (designer) {
        if (de) de->show();
        RawTerminal.UseTermModePanel = true;
        BlankEmptyScreen();
        DEUpdateDisplay();
        DETriggerReceived();
    } else {
        if (IsTrue(ini, "Menus", "MaximizeBrowser", "False") && Forms.BrowseForm)
            Forms.BrowseForm->setWindowState(Forms.BrowseForm->windowState() | Qt::WindowMaximized);
        const std::string loggingOnPage = pf::AppDir() + "\\runfiles\\loggingOn.htm";
        if (Families.HalbekSwitch) {
            if (de) de->HideToolbar();
            CDECreateFormIfMissing(0);
            CDESetFormInFrontIndex(0);
            CDESetFormCaption(0, "Intro Screen");
            const std::string introScreen = ini.ReadString("CustomScreens", "IntroScreen", "");
            CDEReadCustomScreenFile(0, !introScreen.empty() && pf::FileExists(introScreen)
                                           ? introScreen
                                           : Folders.FormFolder + "IntroScreen.dat");
            CDEShowForm(0);
            LogWhenEnabled("GUI-Start4");
            InitializationStuff();
            LogWhenEnabled("GUI-Start5");
        } else if (DataArrival.AutoHTMLmenu && pf::FileExists(loggingOnPage)) {
            if (Families.MenuInDataEntryForm) {
                LogWhenEnabled("GUI-Start3x");
                if (de) {
                    de->ShowPageInMenuView(loggingOnPage);
                    de->show();
                }
                pf::Application().ProcessMessages();
                LogWhenEnabled("GUI-Start4x");
                InitializationStuff();
                LogWhenEnabled("GUI-Start5x");
            } else {
                LogWhenEnabled("GUI-Start3");
                BrowseLoadFile(loggingOnPage);
                getBrowseFormCaption();
                if (Forms.BrowseForm) Forms.BrowseForm->show();
                pf::Application().ProcessMessages();
                LogWhenEnabled("GUI-Start4");
                InitializationStuff();
                LogWhenEnabled("GUI-Start5");
            }
        } else {
            show();
        }
    }

    if (TIntroForm* intro = Forms.IntroForm) {
        if (!AppSwitches.SingleTaskBarBtn) {
            LogWhenEnabled("GUI-Start5.1");
            intro->hide();
        } else {
            intro->move(10000, intro->y());
        }
        if (intro->IntroImage) intro->IntroImage->clear();
    }
    // The main window's creation made the timers; a session started without it makes them here.
    if (!SessionTimers.IdleLoopTimer) CreateSessionTimers(*this);
    StartIdleMachine(*this);
    LogWhenEnabled("GUI-Start5.2");
    InitNavLabels();
    LogWhenEnabled("GUI-Start5.3");
    if (SessionSettings.HourGlassOnFileTransfer) pf::Application().SetWaitCursor(true);

    // NoInitThread comes from the log-on, which read [Initialization] NoThread.
    TMainWindowInit& init = MainWindowInit;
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

    {
        // The version form records the program's version as it is created.
        TFrmVerMain version;
    }

    if (designer) {
        // The designer works on the screen it has: no connection.
    } else if (!Families.ExternalEmulatorMode && !Families.BlockMode) {
        StartConnection();
    } else {
        LoadScreenTriggerSettings();
        const std::string host = GetServerAddress();
        const std::string port = ServerPortSetting();
        if (Families.BlockMode) {
            s.ExternalHostAddress = host;
            s.ExternalHostPort = pf::StringReplace(port, "telnet", "23", true, false);
        }
        if (Families.AppTypeCode == 5) {
            if (WindowLinks.VexmoorWindow.IsNull()) FindVexmoorWindow();
            if (Families.Use5250)
                SendCopyDataMsg(0, "TN5250");
            else if (Families.UseWang)
                SendCopyDataMsg(0, "Wang VS");
            SendCopyDataMsg(1, s.ExternalHostAddress + ":" + s.ExternalHostPort);
        }
    }
    IdleMachine.StartFinished = true;
}

void TGUIform::StartConnection()
{
    SetPortLogs();
    if (!Terminal1.Buffer && !CreateTerminal1(Screen.ScreenRows, Screen.ScreenCols))
        toLog("Terminal1Failed:rows=" + std::to_string(Screen.ScreenRows));
    // Both ports feed the terminal (the terminal window is connected to the port in use).
    AttachReceiveHandlers(*this);
    AttachConnectionHandlers(*this);
    if (SessionPorts.UsePhoneConnection) {
        LoadComportSettings();
        LoadScreenTriggerSettings();
        // The session goes on in the dialler's connect event; a call that cannot even start fails now.
        if (!SessionPorts.ApdTapiDevice1->Dial(LogOn.ServerPhone)) ApdTapiDevice1TapiFail();
        return;
    }
    if (SessionPorts.UseComPortConnection) {
        LoadComportSettings();
        LoadScreenTriggerSettings();
        if (OpenComportSession() != TComportOpenResult::Opened) {
            ShowMessageText("Comport failed to open correctly.");
            pf::Application().SetDefaultCursor();
            return;
        }
        AddDataTriggers();
        OutputChar('\r');
        LogSessionFacts();
        LogDelimiterSettings();
        SessionState.SessionConnected = true;
        return;
    }
    // A network port has no DTR line, and its device layer is always the network's.
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    LogWhenEnabled("GUI-Start6");
    LoadScreenTriggerSettings();
    LogWhenEnabled("GUI-Start7");
    if (!port.Open()) {
        ShowMessageText("WinSock Port Open failed - Check your network and the connection address.");
        pf::Application().SetDefaultCursor();
        SessionState.SkipExitWarning = true;
        SessionState.EmergencyExit = true;
        close();
    } else {
        LogWhenEnabled("GUI-Start8");
    }
    AddDataTriggers();
    if (!LogState.LoggingEnabled) return;
    LogSessionFacts();
    toLog("WsAddress=" + port.WsAddress);
    toLog("WsPort=" + port.WsPort);
    toLog("UseIEforMenus=" + BoolToTF(MenuPages.UseIEforMenus));
    LogDelimiterSettings();
    if (SessionPorts.UseSSHConnection) {
        toLog("UseSSH=T");
        toLog("Host=" + GetServerAddress());
        toLog("UserID=" + SSHRelayUserID());
    }
}
