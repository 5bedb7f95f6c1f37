/*
 * Runs the start window, from the instance check to the hand-over to the main window. The
 * constructor builds the controls and claims an instance slot, FormCreate loads the switches and
 * pictures, and FormShow, run after each show, deals with the splash and measures the machine.
 * LogOnBtnClick then turns the configuration into connection settings and starts the main window.
 * The steps talk through shared records such as LogOn, LogState and Families, so their order
 * matters. LogState.ShuttingDown, raised when there are too many instances, is acted on only in
 * FormShow and at log-on.
 */
#include "shell/intro_form.h"

#include "dataentry/build/data_entry_form.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/about_form.h"
#include "services/access_password.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/form_pictures.h"
#include "services/controls/gradient_panel.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/input_blocking.h"
#include "services/local_msg_server.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/screen_capture.h"
#include "services/shared_dialogs.h"
#include "services/split_lists.h"
#include "services/variables.h"
#include "session/configure_form.h"
#include "session/ports.h"
#include "shell/main_window_init.h"
#include "shell/splash_form.h"
#include "shell/startup.h"
#include "shell/update_status_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Only the writing is conditional: the caller's text is built either way, including any call made
// inside the argument.
void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// The comparison is exact, so "true" or "1" in the file counts as off.
bool IsTrue(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

// The caption of system mode 2, a setting of the build.
#ifndef SELVANE_DOLWIN_CAPTION
#define SELVANE_DOLWIN_CAPTION "Selvane"
#endif

// The design sizes of the form; system mode 2 has its own.
constexpr int DesignClientWidth = 470;
constexpr int DesignClientHeight = 250;

}  // namespace

TIntroForm::TIntroForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IntroForm"));
    setWindowTitle(QStringLiteral("Selvane"));
    // The image and the buttons are children of the gradient, so it is painted behind them. The
    // status bar and the memo belong to the form itself.
    Gradient = new TISGGradient(this);
    Gradient->setObjectName(QStringLiteral("ISGGradient1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Gradient, 1);
    auto* inner = new QVBoxLayout(Gradient);
    IntroImage = new QLabel(Gradient);
    IntroImage->setObjectName(QStringLiteral("IntroImage"));
    IntroImage->setAlignment(Qt::AlignCenter);
    IntroImage->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns the mouse release on it into
    // IntroImageClick.
    IntroImage->installEventFilter(this);
    inner->addWidget(IntroImage, 1);
    auto* buttons = new QHBoxLayout();
    // Each button joins the row as it is made, so the order of the calls below is the order from
    // left to right.
    auto makeButton = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), Gradient);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    LogOnBtn = makeButton("LogOnBtn", "Log On");
    LogOnBtn->setDefault(true);
    ConfigureBtn = makeButton("ConfigureBtn", "Configure Connection");
    DesignerBtn = makeButton("DesignerBtn", "Designer");
    DesignerBtn->setVisible(false);
    VideoBtn = makeButton("VideoBtn", "Video");
    VideoBtn->setVisible(false);
    ExitBtn = makeButton("ExitBtn", "Exit");
    inner->addLayout(buttons);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar->setSizeGripEnabled(false);
    outer->addWidget(StatusBar);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVisible(false);
    connect(LogOnBtn, &QPushButton::clicked, this, [this] { LogOnBtnClick(); });
    connect(ConfigureBtn, &QPushButton::clicked, this, [this] { ConfigureBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(VideoBtn, &QPushButton::clicked, this, [this] { VideoBtnClick(); });
    connect(DesignerBtn, &QPushButton::clicked, this, [this] { DesignerBtnClick(); });
    resize(DesignClientWidth, DesignClientHeight);
    CheckInstances();
}

TIntroForm::~TIntroForm()
{
    // The application's signals go on while the widgets below this class are being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

// Joins the group of running instances. With maxInstances at 10, an instance that finds no place
// left tells the user, wakes the first instance and marks itself for shutdown; otherwise its index
// becomes the instance number.
void TIntroForm::CheckInstances()
{
    const int maxInstances = ConfigIni().ReadInteger("Application", "maxInstances", 10);
    instances_ = std::make_unique<pf::TInstanceGroup>(QStringLiteral("qlinstance"));
    if (!instances_->Join(maxInstances)) {
        // The message quotes the group's own limit, not the setting just read.
        const int limit = instances_->Max();
        ShowMessageText("Max number of instances (" + std::to_string(limit) + ") exceeded.\r" +
                        "Will switch to first instance, and close this one.");
        // This name must be put together exactly as the publisher's below: "qlinstance ", the
        // folder, a space and the index, here 0 for the first instance. A change to one without
        // the other would leave the first instance unfound.
        const pf::TWindowRef first = pf::FindTopLevelWindow(QStringLiteral("qlinstance ") +
                                                            instances_->Folder() + QStringLiteral(" 0"));
        if (!first.IsNull()) pf::PostWindowMessage(first, wm_ActivateFirstInstance, 0, 0);
        // The constructor does not end the program itself. It leaves this flag for FormShow, which
        // terminates before any further start-up work.
        LogState.ShuttingDown = true;
        LogOn.InstanceNumber = "0";
    } else {
        LogOn.InstanceNumber = std::to_string(instances_->Index());
        // The first instance is found by later ones, which ask it to come to the front.
        instancePublisher_ =
            std::make_unique<pf::TWindowPublisher>(QStringLiteral("qlinstance ") + instances_->Folder() +
                                                       u' ' + QString::number(instances_->Index()),
                                                   this);
    }
    AppSwitches.HideUnderscores = false;
}

void TIntroForm::InitBlankStrings()
{
    // The index is the length: entry 0 is empty and entry 5 holds five spaces.
    for (std::size_t i = 0; i < LogOn.BlankStrings.size(); ++i)
        LogOn.BlankStrings[i] = std::string(i, ' ');
}

void TIntroForm::FormCreate()
{
    // 1. The application's events.
    pf::SetExceptionHandler([form = QPointer<TIntroForm>(this)](const std::exception* e) {
        // The handler is kept outside the form and may be called after it is gone; the QPointer is
        // null by then and the call does nothing.
        if (form) form->AppException(e);
    });
    // Each state other than active, such as hidden or suspended, is handled as a deactivation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
        else
            AppDeactivate();
    });
    // 2-4.
    CheckForUpdate();
    // Read ahead of the switches because [Keys] Admin is compared with this name.
    Startup.LocalComputerName = GetLocalComputerName();
    InitBlankStrings();
    OpenConfigFiles();
    const pf::TIniFile& ini = ConfigIni();
    // 5. The focus logging.
    if (ini.ReadString("Application", "LogActiveControls", "True") == "True") {
        // The setting is looked at only here, so turning focus logging on or off in the file takes
        // effect at the next start.
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { FocusChanged(now); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveWindowMayHaveChanged(); });
    }
    // 6. The switches, in their order.
    TLogOnSettings& l = LogOn;
    MenuPages.UseIEforMenus = IsTrue("Menus", "UseIE", "False");
    l.SystemModeText = ini.ReadString("Keys", "SystemMode", "LIVE");
    LogState.LoggingEnabled = IsTrue("Keys", "LoggingEnabled", "True");
    // Admin mode is on for "True" on whichever machine reads the file, or for the one computer
    // whose name the key holds, in the same letter case.
    MainWindowSettings.AdminMode = IsTrue("Keys", "Admin", "False") ||
                                   ini.ReadString("Keys", "Admin", "False") == Startup.LocalComputerName;
    l.LargeScreen = IsTrue("Application", "LargeScreen", "False");
    l.UseGridButton = IsTrue("Grids", "UseGridButton", "False");
    l.FourDigitYears = IsTrue("Dates", "FourDigitYears", "False");
    Families.HalbekSwitch = IsTrue("Connection", "Halbek", "False");
    l.PanelCenter = ini.ReadInteger("Colors", "PanelCenter", 0);
    l.PanelEdges = ini.ReadInteger("Colors", "PanelEdges", 0);
    Gradient->SetEndColor(ConfigColour(l.PanelCenter));
    Gradient->SetStartColor(ConfigColour(l.PanelEdges));
    // The defaults are colour numbers with red in the lowest byte. 12632256 is 0xC0C0C0, equal
    // parts of red, green and blue.
    l.EditFieldHilite = static_cast<uint32_t>(ini.ReadInteger("Colors", "EditFieldHilite", 0x0095FFFF));
    l.EditFieldNormal = static_cast<uint32_t>(ini.ReadInteger("Colors", "EditFieldNormal", 12632256));
    // 7. The system mode.
    if (l.SystemModeText == "LIVE") {
        Families.SystemMode = 0;
        // One character of value zero. Assigning the literal "\0" instead would give an empty
        // string, because a C string ends at its first zero.
        l.CancelKeySequence = std::string(1, '\0');
    } else if (l.SystemModeText == "Yarvel") {
        Families.SystemMode = 1;
        l.CancelKeySequence = "\x7F";
        IntroImage->setAttribute(Qt::WA_TranslucentBackground);
        IntroImage->setAutoFillBackground(false);
    } else if (l.SystemModeText == "Dolwin") {
        Families.SystemMode = 2;
        // Two escape characters, where the other modes have a sequence of a single character.
        l.CancelKeySequence = "\x1B\x1B";
        resize(478, 276);
        setWindowTitle(QStringLiteral(SELVANE_DOLWIN_CAPTION));
        LoadPictureFile(IntroImage, pf::AppDir() + "\\runfiles\\dolwinintroimage.bmp");
        IntroImage->show();
    }
    // 8. The picture and the hints.
    if (Families.SystemMode != 2) {
        // Mode 2 has loaded its own picture above and skips this block, so it leaves PlavoSwitch
        // and the hint times as they were.
        Families.PlavoSwitch = IsTrue("Application", "Plavo", "False");
        const std::string runfiles = pf::AppDir() + "\\runfiles\\";
        // Here the picture is stretched to the label and only the JPEG is tried. Without the
        // switch it keeps its size, and the bitmap is the second choice when the JPEG cannot be
        // loaded.
        if (Families.PlavoSwitch) {
            IntroImage->setScaledContents(true);
            LoadPictureFile(IntroImage, runfiles + "introimage.jpg");
        } else if (!LoadPictureFile(IntroImage, runfiles + "introimage.jpg")) {
            LoadPictureFile(IntroImage, runfiles + "introimage.bmp");
        }
        // How long a hint stays; the delay before it shows ([Application] ShowHintDelay) is the style's.
        const int hidePause = ini.ReadInteger("Application", "ShowHintMilliseconds", 30000);
        for (QPushButton* b : {LogOnBtn, ConfigureBtn, ExitBtn})
            b->setToolTipDuration(hidePause);
        IntroImage->show();
    }
    // 9. Thicker frames keep the client area its designed size.
    l.TitleBarExtra = frameGeometry().height() - height();
    // An extra of 31 pixels adds 4 to the height; 27 or less changes nothing.
    if (l.TitleBarExtra > 27) resize(width(), height() + l.TitleBarExtra - 27);
}

void TIntroForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The show handler may ask for the end of the program; it runs once the show is through.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

// This runs again whenever the form is shown anew, so its steps must bear repeating. Only the
// centring and the freeing of the splash are held to the first time, by firstShowDone_.
void TIntroForm::FormShow()
{
    LogWhenEnabled("IntroForm.FormShow");
    const pf::TIniFile& ini = ConfigIni();
    // 2.
    if (ini.ReadString("Connection", "SelectOnly", "False") == "True")
        ConfigureBtn->setText(QStringLiteral("Select Server"));
    else
        ConfigureBtn->setVisible(MainWindowSettings.AdminMode);
    // 3-4. The splash goes at the first show.
    if (TFormNewSplash* splash = StartupSplash()) {
        // With effects on, the splash is left to finish by itself while a local event loop waits
        // for it. Events are still delivered meanwhile, so other handlers can run in the middle of
        // this method.
        if (AppSwitches.SplashEffectsOn) {
            QEventLoop wait;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &wait, [&wait] {
                // The splash is looked up afresh on each tick, every 50 ms, because it may have
                // been freed since the last one; the outer pointer would then be stale.
                TFormNewSplash* s = StartupSplash();
                if (!s || !s->isVisible()) wait.quit();
            });
            poll.start(50);
            if (splash->isVisible()) wait.exec();
        } else if (splash->isVisible()) {
            splash->ImageClick();
        }
    }
    if (!firstShowDone_) {
        firstShowDone_ = true;
        if (QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            // move takes the top left corner, so half the form is subtracted. On a free area of
            // 1920 by 1040 the centre is (959, 519); a form of 470 by 250 has its own at (234,
            // 124) and goes to (725, 395).
            move(area.center() - rect().center());
        }
        // Freed only after the wait above, which still needs it.
        FreeStartupSplash();
    }
    // 5.
    if (LogState.ShuttingDown) {
        // The return matters: Terminate is only a request here, and without it the address,
        // display and log-on steps below would still run.
        pf::Application().Terminate();
        return;
    }
    // 6.
    Startup.LocalIPAddress = GetLocalIPAddress();
    LogOn.LocalIPBytes = {};
    const std::vector<std::string> parts = SplitToStrArray(Startup.LocalIPAddress, ".");
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
        int value = 0;
        if (pf::TryStrToInt(parts[i], value) && value >= 0 && value <= 255)
            LogOn.LocalIPBytes[i] = static_cast<uint8_t>(value);
    }
    Startup.SessionId = "Selvane." + Startup.LocalIPAddress;
    // 7.
    if (QScreen* screen = this->screen()) {
        const QSize size = screen->size();
        // One side too small is enough, so 1024 by 576 brings the message. It only informs; the
        // start goes on afterwards.
        if (size.width() < 800 || size.height() < 600)
            ShowMessageText("Quillon requires 800 x 600 or better resolution.  \r"
                            "Quillon will run in degraded mode.  \r"
                            "Be warned:  the screens will not look normal.  \r"
                            "Please set the display resolution to 800 x 600 or higher and restart Quillon.");
    }
    // 8.
    LogOn.BitsPerPixel = GetBitsPerPixel();
    // Eight bits are 256 colours, too few for a smooth gradient, so start and end are made equal.
    // A depth of 0, meaning no screen was found, lands here too. LoadIniPanelColors applies the
    // same limit to the main window from LogOn.BitsPerPixel.
    if (LogOn.BitsPerPixel <= 8) {
        Gradient->SetStartColor(Gradient->EndColor());
        if (Forms.DataEntryForm) Forms.DataEntryForm->MakeGradientOneColour();
        // The prompt is created now if need be, so that it already has its single colour when it
        // is first shown.
        TIDPasswordForm* prompt = FindOrCreateIDPasswordForm();
        prompt->Gradient->SetStartColor(prompt->Gradient->EndColor());
    }
    // 9.
    OpenConfigFiles();
    if (ini.ReadString("Application", "ProceedToLogon", "False") == "True") {
        // The form is moved far to the lower right, out of view on ordinary screens, since the
        // log-on goes ahead without the user. The message is posted and not called directly, so
        // that FormShow can finish first.
        move(3000, 3000);
        LogWhenEnabled("Post-wm_ProceedToLogon");
        pf::Application().PostMessage(this, wm_ProceedToLogon);
    }
}

// The colour depth of the screen the form is on, else of the primary screen; 0 when there is none.
int TIntroForm::GetBitsPerPixel() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

// Returns true for a message it has dealt with. The first three are accepted only from this
// program itself; the activation request is taken from peers as well, because a later instance
// sends it from CheckInstances.
bool TIntroForm::HandleMessage(pf::TMessage& m)
{
    if (m.Msg == wm_ProceedToLogon && !m.FromPeer) {
        LogWhenEnabled("IntroForm.ProceedToLogon");
        LogOnBtnClick();
        return true;
    }
    if (m.Msg == wm_EndInputBlocking && !m.FromPeer) {
        EnableScreen();
        return true;
    }
    if (m.Msg == wm_WindowImageCapture && !m.FromPeer) {
        WindowImageCapture();
        return true;
    }
    if (m.Msg == wm_ActivateFirstInstance) {
        // A later instance gave way to this one: the window in use comes to the front.
        QWidget* front = Forms.GUIform && Forms.GUIform->isVisible() ? static_cast<QWidget*>(Forms.GUIform)
                                                                     : static_cast<QWidget*>(this);
        // Once the main window is visible it is the one in use; until then it is this form.
        BringFormToFront(front);
        front->activateWindow();
        return true;
    }
    return false;
}

void TIntroForm::ExitBtnClick()
{
    // close() delivers its event at once, so both flags have to be set before it for anything that
    // reads them during closing.
    SessionState.ExitRequested = true;
    LogState.ShuttingDown = true;
    close();
}

void TIntroForm::ConfigureBtnClick()
{
    TConfigureForm* form = FindOrCreateConfigureForm();
    BringFormToFront(form);
    // The pointer is shared only for the life of this call. The form is deleted at the end whether
    // or not it was opened, and the pointer is cleared so that nobody finds a destroyed form.
    Forms.ConfigureForm = form;
    bool open = true;
    if (AppSwitches.PasswordConfig) {
        if (!AccessPasswordAccepted(TAccessLevel::Support)) {
            // The password dialog belongs to the main window and its result is not returned, hence
            // the second check after it. Without a main window nothing is asked, the second check
            // decides alone, and a refusal keeps the form closed.
            if (Forms.GUIform) Forms.GUIform->LowLevelPWDformShowModal();
            open = AccessPasswordAccepted(TAccessLevel::Support);
        }
    }
    if (open) pf::ShowModalForm(*form);
    delete form;
    Forms.ConfigureForm = nullptr;
}

// Reached from the button and from wm_ProceedToLogon. Each early return leaves the main window
// unstarted; Start comes last because the connection type, folders and input rules must be in
// place by then.
void TIntroForm::LogOnBtnClick()
{
    // 1.
    LogWhenEnabled("LogOnBtnClick");
    const pf::TIniFile& ini = ConfigIni();
    TLogOnSettings& l = LogOn;
    // 2. The local message server, when the connection is configured for it.
    l.AutoStartLocalMsgServer = IsTrue("Connection", "autoStartLocalMsgServer", "False");
    if (l.AutoStartLocalMsgServer) {
        // The form is not shown here; it only supplies the configured address and port text, and
        // is then deleted and its shared pointer cleared.
        TConfigureForm* form = FindOrCreateConfigureForm();
        const std::string address = pf::UpperCase(form->ServerAddressText());
        // "localhost" in whatever letter case counts, with the port in the address or in its own
        // field. The server is started inside the log call's argument, so it starts even when
        // logging is off.
        if (address == "LOCALHOST:8081" || (address == "LOCALHOST" && form->PortText() == "8081"))
            LogWhenEnabled("startMsgServer:EFresult=" + std::to_string(StartLocalMsgServer()));
        delete form;
        Forms.ConfigureForm = nullptr;
    }
    // 3-4.
    if (LogState.ShuttingDown) {
        ExitBtn->click();
        return;
    }
    // A second log-on during a session leaves that session alone and shows only in the log.
    if (SessionState.SessionConnected) {
        LogWhenEnabled("Error:DuplicateLogonClick");
        return;
    }
    // 5-6.
    l.ConnectionType = ini.ReadString("Connection", "ConnectionType", "");
    SessionPorts.UseSSHConnection = l.ConnectionType == "ssh";
    // When the SSH preparation returns false the log-on ends here without a further message from
    // this method.
    if (SessionPorts.UseSSHConnection && !PrepareSSHLogOn()) return;
    // 7-8.
    l.TapiDevice = ini.ReadString("Connection", "TapiDevice", "");
    const std::string& type = l.ConnectionType;
    // The names are lower case and matched exactly, and a missing key gives an empty type, which
    // is refused as well.
    if (type != "phone" && type != "network" && type != "comport" && type != "ssh") {
        ShowMessageText("Invalid Connection Type.\rCorrect Configuration.");
        QGuiApplication::restoreOverrideCursor();
        // The form may be off the screen at this point, so it is shown before its configuration
        // button is pressed for the user. After correcting the type the user has to log on again.
        show();
        ConfigureBtn->click();
        return;
    }
    // 9.
    SessionPorts.UsePhoneConnection = type == "phone";
    SessionPorts.UseComPortConnection = type == "comport";
    // What is left after phone and comport is "network" or "ssh", so both count as Winsock
    // connections.
    l.UseWinsockConnection = !SessionPorts.UsePhoneConnection && !SessionPorts.UseComPortConnection;
    if (SessionPorts.UsePhoneConnection) l.ServerPhone = ini.ReadString("Phone Number", "ServerPhone", "");
    // 10.
    Families.HalbekSwitch = IsTrue("Connection", "Halbek", "False");
    l.HTMLmenuFolder = ini.ReadString("Folders", "HTMLmenuFolder", "");
    // 11. The folders and the input rules.
    if (Families.HalbekSwitch) {
        // For Halbek these two rules are fixed and the keys of the same names are not read. The
        // folders come from its own INI file, whose name must be built before the four lookups
        // below.
        l.EnterAsTab = true;
        l.CaseSensitiveFieldIDs = true;
        l.HalbekIniName = GetWindowsFolder() + "\\" + ini.ReadString("Connection", "Halbek-INI", "");
        Folders.FormFolder = GetFormFolder(l.HalbekIniName);
        Folders.HTMLFolder = GetHTMLFolder(l.HalbekIniName);
        Folders.ComboFolder = GetComboFolder(l.HalbekIniName);
        Folders.ButtonGraphicFolder = GetButtonGraphicFolder(l.HalbekIniName);
    } else {
        l.EnterAsTab = IsTrue("Application", "enterAsTab", "False");
        // Read only when Enter acts as Tab; otherwise CRForcesKeyField keeps its earlier value.
        if (l.EnterAsTab) l.CRForcesKeyField = IsTrue("Application", "CRForcesKeyField", "False");
        l.CaseSensitiveFieldIDs = IsTrue("Application", "CaseSensitiveFieldIDs", "False");
        Variables.CaseSensitiveQLvariables = IsTrue("Application", "caseSensitiveQLvariables", "False");
        Folders.FormFolder = pf::AppDir() + "\\custom\\";
        Folders.HTMLFolder = pf::AppDir() + "\\html\\";
        Folders.ButtonGraphicFolder = pf::AppDir() + "\\buttongraphic\\";
    }
    // 12.
    l.AutoSyncCDEwithApp = !Families.HalbekSwitch && IsTrue("Connection", "AutoSyncCDEwithApp", "False");
    // The second switch starts equal to the first, which is off for Halbek whatever the file says.
    l.CDEAutoSyncCDEwithApp = l.AutoSyncCDEwithApp;
    // Without a key the initialisation runs without a thread. Only a text other than "True" allows
    // one, and not for Halbek.
    MainWindowInit.NoInitThread =
        Families.HalbekSwitch || ini.ReadString("Initialization", "NoThread", "True") == "True";
    // 13.
    if (Forms.GUIform) Forms.GUIform->Start();
}

bool TIntroForm::eventFilter(QObject* watched, QEvent* event)
{
    // The release of whichever mouse button counts. The event is still passed on, so the label
    // handles it as usual.
    if (watched == IntroImage && event->type() == QEvent::MouseButtonRelease) IntroImageClick();
    return QWidget::eventFilter(watched, event);
}
