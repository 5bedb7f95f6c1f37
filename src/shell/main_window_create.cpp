// The main window's creation handler: the settings it reads, the set-ups it runs, the hidden forms it
// creates and the application hooks it installs.
#include "dataentry/build/de_screen_services.h"
#include "hostcmd/following_windows.h"
#include "hostcmd/host_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/text/string_list.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/file_helpers.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/records/compound_fields.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "services/subsystem_calls.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/receive_ring.h"
#include "session/screen_handoffs.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/terminal_settings.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

#include <array>

#ifndef SELVANE_YARVEL_CAPTION
#define SELVANE_YARVEL_CAPTION "Quillon"
#endif

namespace {

bool IsTrue(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

struct TBoolSetting
{
    const char* Section;
    const char* Key;
    const char* Default;
    bool* Variable;
};

// The menu and input-field switches without side effects, in the order they are read.
// clang-format off
const std::array<TBoolSetting, 11> MenuSwitches = {{
    {"InputFields", "InvertCaseInEditFields", "False", &MainWindowSettings.InvertCaseInEditFields},
    {"InputFields", "ForceUpperCase",         "False", &Families.ForceUpperCase},
    {"Menus",       "BuildHTMLHeader",        "False", &MainWindowSettings.BuildHTMLHeader},
    {"Menus",       "ShowMenuInBrowser",      "False", &DataArrival.ShowMenuInBrowser},
    {"Menus",       "MenuInputFieldExists",   "False", &MainWindowSettings.MenuInputFieldExists},
    {"Menus",       "ShowMenuInputField",     "False", &Families.ShowMenuInputField},
    {"Menus",       "ShowActionKeys",         "False", &MainWindowSettings.ShowActionKeys},
    {"Menus",       "RemoveMenuScreenEndKey", "False", &MainWindowSettings.RemoveMenuScreenEndKey},
    {"Menus",       "PassKeysThruHTML",       "False", &MainWindowSettings.PassKeysThruHTML},
    {"Menus",       "CascadingMenusInBox",    "False", &MainWindowSettings.CascadingMenusInBox},
    {"Menus",       "MenuInBox",              "False", &MainWindowSettings.MenuInBox},
}};
// clang-format on

// The [Application] keys of the host message protocol (read before the application-type set-up).
void ReadProtocolSettings()
{
    TMainWindowSettings& m = MainWindowSettings;
    m.UseMarquenColorsInBrowse = IsTrue("Application", "UseMarquenColorsInBrowse", "True");
    m.mqSuppressStatusBtns = IsTrue("Application", "mqSuppressStatusBtns", "False");
    m.mqUseBevelsForProtectedFields = IsTrue("Application", "mqUseBevelsForProtectedFields", "True");
    m.mqAddComputerNameToLogin = IsTrue("Application", "mqAddComputerNameToLogin", "False");
    m.mqShowAppearanceBtn = IsTrue("Application", "mqShowAppearanceBtn", "False");
    IdleMachine.mqMsgTimeutTimeInMS = ConfigIni().ReadInteger("Application", "mqMsgTimeutTimeInMS", 500);
}

// The separator and the two capture commands at the end of the window's system menu.
void AddPrintScreenToSystemMenu(TGUIform& form)
{
    form.SystemMenu->addSeparator();
    for (const auto& [caption, command] :
         {std::pair{"Print &Screen", SysCmdPrintScreen}, std::pair{"&Print Window", SysCmdPrintWindow}}) {
        QAction* item = form.SystemMenu->addAction(QString::fromLatin1(caption));
        item->setData(command);
        // Captured by copy under a name of its own: clang before 16 cannot capture a structured binding.
        QObject::connect(item, &QAction::triggered, &form, [id = command] { MainWindowSysCommand(id); });
    }
}

void ReadMenuSettings()
{
    TMainWindowSettings& m = MainWindowSettings;
    m.UseStripMenus = IsTrue("Menus", "UseStripMenus", "False");
    Families.Brumelapp = IsTrue("Connection", "Brumelapp", "False");
    CustomHTMLMapping.UseQadrikCustomHTML = IsTrue("Menus", "UseQadrikCustomHTML", "False");
    if (CustomHTMLMapping.UseQadrikCustomHTML) LoadCustomHTMLfileMapping();
    DataArrival.AutoHTMLmenu = IsTrue("Menus", "AutoHTMLmenu", "False");
    if (DataArrival.AutoHTMLmenu) m.DualPanels = false;
    for (const TBoolSetting& setting : MenuSwitches)
        *setting.Variable = IsTrue(setting.Section, setting.Key, setting.Default);
}

void ReadTerminalModeSettings()
{
    TMainWindowSettings& m = MainWindowSettings;
    RawTerminal.UseTermModePanel = IsTrue("TerminalMode", "UseTermModePanel", "True");
    m.UseTermModePanelSaved = RawTerminal.UseTermModePanel;
    Startup.TermModePersistent = IsTrue("TerminalMode", "Persistent", "False");
    TermBufferState.SoundBell = IsTrue("Application", "SoundBell", "True");
    m.BellSoundOn = TermBufferState.SoundBell;
    m.PrintKey2000 = IsTrue("Application", "PrintKey2000", "False");
    if (m.PrintKey2000)
        m.PrintScreenRequestOnly = true;
    else
        m.PrintScreenRequestOnly = IsTrue("Application", "PrintScreenRequestOnly", "False");
    ApplyTerminalSettings(ConfigIni());
    m.UseFieldNumber = IsTrue("TerminalMode", "UseFieldNumber", "False");
    if (m.UseFieldNumber) {
        m.FieldNumberPrompt = ConfigIni().ReadString("TerminalMode", "fieldNumberPrompt", "False");
        m.FieldNumberPromptRow = ConfigIni().ReadInteger("TerminalMode", "fieldNumberPromptRow", 0);
    }
}

}  // namespace

void TGUIform::FormCreate()
{
    // The form's font is realised before anything measures in it.
    setFont(font());
    OpenConfigFiles();
    // The window's timers exist from its creation on; the idle and message hooks take effect when the
    // message loop starts.
    CreateSessionTimers(*this);
    // The timers call this window: they go with it.
    connect(this, &QObject::destroyed, [] { FreeSessionTimers(); });
    StartIdleMachine(*this);
    DataArrival.HostInputChunk.reserve(16384);

    for (int i = 1; i <= 4; ++i)
        DataArrival.AutoResponseString[i] =
            ConfigIni().ReadString("Keys", "AutoResponseString" + std::to_string(i), "");

    // The session starts in raw mode, so that a plain character-mode host is a terminal; a host that
    // speaks the message protocol switches to it with its "mqinit" marker.
    MainWindowSettings.BellSoundOn = false;
    CreateMQmsgForm();
    ReceiveRing.Clear();
    Families.KelmarLookupPanel = true;

    ReadProtocolSettings();
    SetUpAppType();
    SetUpCompoundFields();

    Families.Jovikapp = IsTrue("Connection", "Jovikapp", "False");
    if (Families.Jovikapp) {
        EnsureHTMLpop1Form();
        FinderSettings.newJovik = IsTrue("Connection", "newJovik", "False");
    }

    TMainWindowSettings& m = MainWindowSettings;
    m.DesignerEnabled = ConfigIni().ReadString("Application", "Designer", "False") == "blue";
    m.DesignerBtnVisible = m.DesignerEnabled && m.AdminMode;
    // The intro form is made first and already stands: its button follows the choice made here.
    if (Forms.IntroForm && Forms.IntroForm->DesignerBtn)
        Forms.IntroForm->DesignerBtn->setVisible(m.DesignerBtnVisible);

    SetUpEmulator();

    // Only the Unibol family's screen-end delay uses this timer; its users test for it.
    if (Families.AppTypeCode != 2) SessionTimers.UnibolScrEndDelayTimer.reset();
    // The reconnect timer is kept (stopped) rather than freed: the reconnect reads AutoReconnect again.
    TrigSettings.AutoReconnect = IsTrue("Keys", "AutoReconnect", "False");
    if (!TrigSettings.AutoReconnect && SessionTimers.ReStartTimer)
        SessionTimers.ReStartTimer->SetEnabled(false);

    if (!Families.WyndNT) {
        if (Forms.DataEntryForm)
            FreeDEMenuTimer();
        else
            m.DEMenuTimerRemovalPending = true;
    }

    ReadMenuSettings();
    ReadTerminalModeSettings();

    if (Families.IBM3151Mode) DeactivateTerminal1Control();

    SetCaptionBySystemMode();

    InstallAppMessage(*this);
    NavFromTEList = std::make_unique<pf::TStringList>();
    SnapshotLogfileBtn->setVisible(true);

    m.addPrintScreenToSystemMenu = IsTrue("Menus", "addPrintScreenToSystemMenu", "True");
    if (m.addPrintScreenToSystemMenu) AddPrintScreenToSystemMenu(*this);
    m.addPrintScreenToCustomScreenPopupMenu =
        IsTrue("Menus", "addPrintScreenToCustomScreenPopupMenu", "False");
    m.ProgressBarMinimumFileSize =
        ConfigIni().ReadInteger("Application", "ProgressBarMinimumFileSize", 50000);
}

void TGUIform::SetCaptionBySystemMode()
{
    const bool modeOne = Families.SystemMode == 1;
    switch (Families.SystemMode) {
    case 1:
        setWindowTitle(QStringLiteral(SELVANE_YARVEL_CAPTION));
        FileMenuItem->menuAction()->setVisible(true);
        PrintServerBtn->setVisible(true);
        UsersGuide1->setVisible(false);
        Tutorial1->setVisible(false);
        break;
    case 0:
        if (Families.AppTypeCode == 5) {
            setWindowTitle(QStringLiteral("Quillon"));
            FindOwnMainWindow();
        } else {
            setWindowTitle(QStringLiteral("Quillon Navigator"));
        }
        break;
    default: setWindowTitle(QStringLiteral("Quillon")); break;
    }
    for (QAction* button : {CutBtn, CopyBtn, PasteBtn})
        button->setVisible(!modeOne);
}

bool TGUIform::HasOwnTaskBarButton() const
{
    return !AppSwitches.SingleTaskBarBtn;
}

void TGUIform::FormShow()
{
    InitializationStuff();
    const bool logoShown = LogoImage && !LogoImage->isHidden();
    if (logoShown != InitSettings.ShowLogo && Families.AppTypeCode != 2) {
        if (InitSettings.ShowLogo)
            ShowLogoInHeader();
        else
            HideLogoInHeader();
    }
    if (Families.HalbekSwitch && !DataArrival.CDEDesignMode && !DataArrival.RawTermMode) hide();
    HideTransparentForm();
}

void TGUIform::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show (the window coming back from the task bar) is no show of the form, nor is the
    // window switch's.
    if (!event->spontaneous() && !ShowingBehindTheForms) FormShow();
}
