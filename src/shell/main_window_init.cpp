// The main window's one-time set-up, the host message protocol's state and the initialisation step.
#include "shell/main_window_init.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/mq_session_setup.h"
#include "navigation/browse_form.h"
#include "navigation/browse_idle_steps.h"
#include "navigation/nav_handoff_services.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_patterns.h"
#include "services/records/init_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_commands.h"
#include "shell/startup.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QThread>
#include <QToolBar>

#include <cstring>
#include <memory>

// Sets the main window up in two stages. The first show runs the one-time set-up: it reads most of
// its settings into shared records such as InitSettings, then sizes the terminal, applies logo,
// toolbar and titles, and lays the window out; a pending flag in MainWindowInit makes later shows
// skip it. The second stage is split into a reading half that touches no form and an applying half
// that does, so the reading can run on a worker thread or directly on the caller's. Its applying
// half also raises the flag in IdleMachine that lets screens reach the data-entry form.
TMainWindowInit MainWindowInit;
TInitStepSettings InitStepSettings;

namespace {

// The comparison is exact and case-sensitive: "True" is on, while "true", "1" or "yes" all count
// as off.
bool KeyIsTrue(const pf::TIniFile& ini, const char* section, const char* key, const char* def)
{
    return ini.ReadString(section, key, def) == "True";
}

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// Steps 1 to 6 of the initialisation step with the settings already read: the form work, so always on
// the main thread.
void ApplyInitStep(TGUIform& form, const TInitStepSettings& s)
{
    TDataEntryForm* de = Forms.DataEntryForm;
    LogWhenEnabled("someInitializationStuff");
    // Without a data-entry form the two calls on it are skipped, but the rest of the step still
    // runs.
    if (de) de->InitDEbtnComponentIndexes();
    LogWhenEnabled("GUI-Start5.5");
    // An exit requested while the form work ran ends the step here, before InitStepSettings is
    // filled and before any toolbar or menu file is applied.
    if (SessionState.ExitRequested) return;
    if (de) de->SetEditxBordersAndColors();
    LogWhenEnabled("GUI-Start5.5.1");
    if (SessionState.ExitRequested) return;
    // From here on the idle step machine may hand screens to the data-entry form.
    IdleMachine.InitThreadDone = true;
    form.InitDEbtnsInfo();
    LogWhenEnabled("GUI-Start5.4");
    // The whole record is kept because SendCRonCDEacceptDate is not applied below; this copy is
    // where it stays available.
    InitStepSettings = s;
    // "none" is the default ReadInitStepSettings supplies and means no file. The test is exact, so
    // "None" would be taken as a file name.
    if (s.DEtoolbarBtnFile != "none") DEupdateDEtoolbar(s.DEtoolbarBtnFile);
    if (s.BrowseToolbarBtnFile != "none") BrowseUpdateBrowseToolbar(s.BrowseToolbarBtnFile);
    if (s.DEmenuFile != "none") DEupdateDEmenu(s.DEmenuFile);
    CurrScreenRefresh.ConvertDoubleLineCharsToSingle = s.ConvertDoubleLineCharsToSingle;
}

// Step 4 of the one-time set-up: its settings, the log switches and the patterns, in their order.
void ReadOneTimeSettings()
{
    const pf::TIniFile& ini = ConfigIni();
    TInitSettings& s = InitSettings;
    s.CRPTabStop = KeyIsTrue(ini, "InputFields", "CRPTabStop", "False");
    s.F8beforeFieldData = KeyIsTrue(ini, "InputFields", "F8beforeFieldData", "False");
    s.AccountForTaskBar = KeyIsTrue(ini, "Application", "AccountForTaskBar", "True");
    s.NoScrollInEmbeddedBrowser = KeyIsTrue(ini, "Application", "NoScrollInEmbeddedBrowser", "False");
    // The log file is opened before the switch goes on. MaxRealTimeLogging below only raises its
    // own switch and opens nothing.
    if (KeyIsTrue(ini, "Connection", "RealTimeLogging", "False")) {
        OpenLogFile();
        LogState.RealTimeLogging = true;
    }
    if (KeyIsTrue(ini, "Connection", "MaxRealTimeLogging", "False")) LogState.MaxRealTimeLogging = true;
    IdleMachine.LogIdleSteps = KeyIsTrue(ini, "Connection", "idleLoopLogging", "False");
    s.UseCustomLoginForm = KeyIsTrue(ini, "Login", "useCustomLoginForm", "False");
    s.UseSingleIDpasswordForm = KeyIsTrue(ini, "Login", "useSingleIDpasswordForm", "False");
    s.ForceDisabledTextBlack = KeyIsTrue(ini, "Colors", "ForceDisabledTextBlack", "False");
    // The finders' keys, inputFieldIgnoreRows among them. The Jovik pop-up variant is read only for the
    // Jovik family, by the window's creation: the finders' reading must not undo that.
    const bool newJovik = FinderSettings.newJovik;
    ReadFinderSettings();
    FinderSettings.newJovik = newJovik;
    CompileInitPatterns(Families.Kwerinapp);
    s.LimitCustomEditsToCUIwidth = KeyIsTrue(ini, "InputFields", "LimitCustomEditsToCUIwidth", "False");
    s.GridRowHeight = ini.ReadInteger("Grids", "RowHeight", 21);
    s.PutActionKeyInCol0 = KeyIsTrue(ini, "Menus", "putActionKeyInCol0", "False");
    s.ShowDebugMessages = KeyIsTrue(ini, "Menus", "ShowDebugMessages", "False");
    s.AutoAlignNumbers = KeyIsTrue(ini, "Grids", "AutoAlignNumbers", "True");
    const std::string alignment = pf::LowerCase(ini.ReadString("Grids", "DefaultAlignment", "Left"));
    // The value was lower-cased first, so "RIGHT" gives 1. Anything other than left or right, a
    // misspelling included, gives 2.
    s.GridDefaultAlignment = alignment == "left" ? 0 : (alignment == "right" ? 1 : 2);
    s.InterRowSpace = ini.ReadInteger("Borders", "InterRowSpace", 0);
    // Zero or a negative number turns the spacing off, though the number itself is kept: -2 stays
    // -2 with the switch false.
    s.InterRowSpaceOn = s.InterRowSpace > 0;
    s.SavedInterRowSpace = s.InterRowSpace;
    s.SavedInterRowSpaceOn = s.InterRowSpaceOn;
    s.PendFieldData = KeyIsTrue(ini, "Application", "PendFieldData", "False");
}

}  // namespace

// Works only on the given ini file and a local record, with no form or global written, which is
// what allows StartInitStuffThread to run it off the main thread.
TInitStepSettings ReadInitStepSettings(const pf::TIniFile& ini)
{
    TInitStepSettings s;
    s.DEtoolbarBtnFile = ini.ReadString("Application", "DEtoolbarBtnFile", "none");
    s.BrowseToolbarBtnFile = ini.ReadString("Application", "browseToolbarBtnFile", "none");
    s.DEmenuFile = ini.ReadString("Menus", "DEmenuFile", "none");
    s.ConvertDoubleLineCharsToSingle =
        KeyIsTrue(ini, "Connection", "ConvertDoubleLineCharsToSingle", "False");
    s.SendCRonCDEacceptDate = KeyIsTrue(ini, "Application", "sendCRonCDEacceptDate", "False");
    return s;
}

void TGUIform::mqInitializationStuff()
{
    const pf::TIniFile& ini = ConfigIni();
    TMqSessionSettings& m = MqSessionSettings;
    m.mqSendRawAcknowledge = true;
    m.mqDisplayContinualScreenUpdates =
        KeyIsTrue(ini, "Application", "mqDisplayContinualScreenUpdates", "True");
    m.mqScreenUpdateTimeoutMS = ini.ReadInteger("Application", "mqScreenUpdateTimeoutInMS", 1000);
    DataArrival.mqScreenUpdateInterval = ini.ReadInteger("Application", "mqScreenUpdateInterval", 1500);
    m.mqProtectedFieldColor = ini.ReadInteger("Colors", "mqProtectedFieldColor", 14473946);
    mqResetStatusPanels();
    mqResetProtocolTables();
}

void TGUIform::InitializationStuff()
{
    TMainWindowInit& m = MainWindowInit;
    // FormShow calls this on every show that is not spontaneous; only the first gets past here.
    if (!m.FirstInitPending) return;
    for (int r = 1; r <= MaxScreenRows; ++r)
        std::memset(Screen.CurrScreenChars.Row(r) + 80, ' ', 132 - 80);
    MenuPages.PendingHistoryNdx = -1;
    const TFamilySwitches& f = Families;
    // The label stays only if at least one of these four switches is on, so they must be settled
    // before the first show.
    if (!f.Gormelapp && !f.PrydaSwitch && !f.HaskinSwitch && !f.HanvorSwitch) tRows->hide();
    mqInitializationStuff();
    ReadOneTimeSettings();

    Video1->menuAction()->setVisible(false);
    if (Forms.BrowseForm) Forms.BrowseForm->HideVideo1();
    SetupPopupMenuObject();
    if (Forms.DataEntryForm) Forms.DataEntryForm->InitParameters();

    // Cleared before the sizing and title work, so a show triggered from there on returns at the
    // guard.
    m.FirstInitPending = false;
    Screen.ScreenCols = 80;
    FinderSettings.CondensedMode = false;
    // ScreenCols must already be 80 here. The terminal is sized first and its pixel size read
    // back, then the panel is made 8 larger each way: 640 by 400 gives 648 by 408.
    SizeTerminal1Control(Screen.ScreenCols, Screen.ScreenRows);
    int termWidth = 0, termHeight = 0;
    Terminal1ControlSize(termWidth, termHeight);
    RawTermPanel1->resize(termWidth + 8, termHeight + 8);

    const pf::TIniFile& ini = ConfigIni();
    TInitSettings& s = InitSettings;
    s.ShowLogo = KeyIsTrue(ini, "Keys", "ShowLogo", "False");
    if (s.ShowLogo) {
        const std::string logo = pf::ResolveName(pf::AppDir() + "\\runfiles\\logo.bmp");
        QPixmap picture;
        // A picture that fails to load is reported without asking LoggingEnabled, and the set-up
        // goes on with an empty pixmap. ShowLogo stays true, and FormShow acts on it next.
        if (!picture.load(QString::fromStdString(logo))) toLog("Bad_LogoImage=" + logo);
        LogoImage->setPixmap(picture);
    }
    SessionPorts.MenuAsLookup = false;
    s.TransparentLogo = KeyIsTrue(ini, "Keys", "TransparentLogo", "False");
    TrigSettings.MenuSpeedButtons = KeyIsTrue(ini, "Keys", "MenuSpeedButtons", "True");
    HideMainMenuItems(*this);
    NavSpeedBar->setVisible(TrigSettings.MenuSpeedButtons);
    // The dock also holds the date and clock edits, so switching the speed buttons off hides those
    // too.
    DockGuiFormTop->setVisible(TrigSettings.MenuSpeedButtons);

    // A startup title "Host1" gives the prefix "Host1 - ". Only the data-entry form's title uses
    // it; the main window takes MenuTitleBar alone, replacing the caption set at creation.
    const std::string prefix = Startup.HasWindowTitle ? Startup.WindowTitle + " - " : std::string();
    s.MenuTitleBar = ini.ReadString("Keys", "MenuTitleBar", "Menu Form");
    s.DETitleBar = ini.ReadString("Keys", "DETitleBar", "Data Entry Form");
    setWindowTitle(pf::FromCp1252(s.MenuTitleBar));
    if (Forms.DataEntryForm) Forms.DataEntryForm->setWindowTitle(pf::FromCp1252(prefix + "Selvane client"));

    GUIFormResize();
    LoadDelimiters();
}

// The direct variant: reading and form work both run on the calling thread, which must therefore
// be the main one.
void TGUIform::someInitializationStuff()
{
    ApplyInitStep(*this, ReadInitStepSettings(ConfigIni()));
}

// Raises the same flag as ApplyInitStep, which matters when that returned early on an exit
// request.
void TGUIform::InitThreadDone()
{
    LogWhenEnabled("InitThreadDone");
    IdleMachine.InitThreadDone = true;
}

void TGUIform::StartInitStuffThread()
{
    // Only the reading runs beside the main thread; the step's form work follows on the main thread
    // once the thread has ended.
    auto read = std::make_shared<TInitStepSettings>();
    // The worker reads through this plain pointer, so the configuration object must outlive the
    // thread and stay unchanged while it reads.
    const pf::TIniFile* ini = &ConfigIni();
    QThread* thread = QThread::create([read, ini] { *read = ReadInitStepSettings(*ini); });
    // With the window as context, the handler runs on the window's thread and is dropped if the
    // window is gone. The signal comes after the read has ended, so the shared record is complete
    // without a lock.
    connect(thread, &QThread::finished, this, [this, read] {
        ApplyInitStep(*this, *read);
        InitThreadDone();
    });
    // Not owned by the window: a window that goes while the thread still reads must not take a running
    // thread with it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

// IdleMachine, TrigSettings and FinderSettings, which the set-up also writes, get no direct reset
// here.
void ResetMainWindowInitForTests()
{
    MainWindowInit = TMainWindowInit{};
    IniVariables1 = TIniVariables1{};
    InitStepSettings = TInitStepSettings{};
    ResetInitSettingsForTests();
    ResetInitPatternsForTests();
    ResetMqSessionSettingsForTests();
}
