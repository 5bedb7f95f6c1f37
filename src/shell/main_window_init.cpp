// The main window's one-time set-up, the host message protocol's state and the initialisation step.
#include "shell/main_window_init.h"

#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"

#include <QThread>

#include <cstring>
#include <memory>

TMainWindowInit MainWindowInit;
TInitStepSettings InitStepSettings;

namespace {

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
void ApplyInitStep(const TInitStepSettings& s)
{
    LogWhenEnabled("someInitializationStuff");
    NotYetBuilt("TDataEntryForm.InitDEbtnComponentIndexes");
    LogWhenEnabled("GUI-Start5.5");
    if (SessionState.ExitRequested) return;
    NotYetBuilt("TDataEntryForm.SetEditxBordersAndColors");
    LogWhenEnabled("GUI-Start5.5.1");
    if (SessionState.ExitRequested) return;
    // From here on the idle step machine may hand screens to the data-entry form.
    IdleMachine.InitThreadDone = true;
    NotYetBuilt("TGUIform.InitDEbtnsInfo");
    LogWhenEnabled("GUI-Start5.4");
    InitStepSettings = s;
    if (s.DEtoolbarBtnFile != "none") NotYetBuilt("TDataEntryForm.updateDEtoolbar");
    if (s.BrowseToolbarBtnFile != "none") NotYetBuilt("TBrowseForm.updateBrowseToolbar");
    if (s.DEmenuFile != "none") NotYetBuilt("TDataEntryForm.updateDEmenu");
    CurrScreenRefresh.ConvertDoubleLineCharsToSingle = s.ConvertDoubleLineCharsToSingle;
}

}  // namespace

TInitStepSettings ReadInitStepSettings(const pf::TIniFile& ini)
{
    TInitStepSettings s;
    s.DEtoolbarBtnFile = ini.ReadString("Application", "DEtoolbarBtnFile", "none");
    s.BrowseToolbarBtnFile = ini.ReadString("Application", "browseToolbarBtnFile", "none");
    s.DEmenuFile = ini.ReadString("Menus", "DEmenuFile", "none");
    s.ConvertDoubleLineCharsToSingle = KeyIsTrue(ini, "Connection", "ConvertDoubleLineCharsToSingle", "False");
    s.SendCRonCDEacceptDate = KeyIsTrue(ini, "Application", "sendCRonCDEacceptDate", "False");
    return s;
}

void TGUIform::mqInitializationStuff()
{
    const pf::TIniFile& ini = ConfigIni();
    NotYetBuilt("THostMessages.mqSendRawAcknowledge");
    DataArrival.mqScreenUpdateInterval = ini.ReadInteger("Application", "mqScreenUpdateInterval", 1500);
    // The display switches, the protected-field colour, the status panels and the protocol's memo,
    // button and pop-up tables belong to the host message protocol.
    NotYetBuilt("THostMessages.mqInitializationStuff");
}

void TGUIform::InitializationStuff()
{
    TMainWindowInit& m = MainWindowInit;
    if (!m.FirstInitPending) return;
    for (int r = 1; r <= MaxScreenRows; ++r) std::memset(Screen.CurrScreenChars.Row(r) + 80, ' ', 132 - 80);
    NotYetBuilt("TGUIform.tRows");
    mqInitializationStuff();

    const pf::TIniFile& ini = ConfigIni();
    if (KeyIsTrue(ini, "Connection", "RealTimeLogging", "False")) {
        OpenLogFile();
        LogState.RealTimeLogging = true;
    }
    if (KeyIsTrue(ini, "Connection", "MaxRealTimeLogging", "False")) LogState.MaxRealTimeLogging = true;
    // The finders' keys, inputFieldIgnoreRows among them.
    ReadFinderSettings();
    const std::string alignment = pf::LowerCase(ini.ReadString("Grids", "DefaultAlignment", "Left"));
    m.GridDefaultAlignment = alignment == "left" ? 0 : (alignment == "right" ? 1 : 2);
    m.InterRowSpace = ini.ReadInteger("Borders", "InterRowSpace", 0);
    m.InterRowSpaceOn = m.InterRowSpace > 0;
    // The input-field, grid, menu and log-in switches of this step and the patterns belong to the
    // data-entry form, the navigation and the host log-in prompts.
    NotYetBuilt("TDataEntryForm.InitParameters");

    m.FirstInitPending = false;
    Screen.ScreenCols = 80;
    m.MenuTitleBar = ini.ReadString("Keys", "MenuTitleBar", "Menu Form");
    m.DETitleBar = ini.ReadString("Keys", "DETitleBar", "Data Entry Form");
    setWindowTitle(QString::fromStdString(m.MenuTitleBar));
    NotYetBuilt("TGUIform.GUIFormResize");
    LoadDelimiters();
}

void TGUIform::someInitializationStuff()
{
    ApplyInitStep(ReadInitStepSettings(ConfigIni()));
}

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
    const pf::TIniFile* ini = &ConfigIni();
    QThread* thread = QThread::create([read, ini] { *read = ReadInitStepSettings(*ini); });
    connect(thread, &QThread::finished, this, [this, read] {
        ApplyInitStep(*read);
        InitThreadDone();
    });
    // Not owned by the window: a window that goes while the thread still reads must not take a running
    // thread with it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void ResetMainWindowInitForTests()
{
    MainWindowInit = TMainWindowInit{};
    IniVariables1 = TIniVariables1{};
    InitStepSettings = TInitStepSettings{};
}
