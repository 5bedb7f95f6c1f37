#include "shell/startup.h"

#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "session/session_timers.h"
#include "session/ssh_relay.h"
#include "shell/intro_form.h"
#include "shell/splash_form.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdlib>

TStartupForms Forms;

namespace {

// The splash has no owner: it frees itself once it is done, or goes with the end of the start-up.
QPointer<TFormNewSplash> Splash;

// The three switches the start-up itself reads from the main configuration file.
void ReadStartupSwitches()
{
    const pf::TIniFile& ini = ConfigIni();
    AppSwitches.SingleTaskBarBtn = ini.ReadString("Application", "SingleTaskBarBtn", "True") == "True";
    AppSwitches.SplashEffectsOn = ini.ReadString("Connection", "InhibitSplashEffects", "False") == "False";
    AppSwitches.SlavePrintRaw = pf::UpperCase(ini.ReadString("Application", "SlavePrint", "RAW")) == "RAW";
}

// Ends the run once the intro form has been shown, when the environment asks for it (measurements).
class TQuitAfterShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, &pf::Application(), [] { pf::Application().Terminate(); });
        }
        return false;
    }
};

}  // namespace

TFormNewSplash* StartupSplash()
{
    return Splash.data();
}

void FreeStartupSplash()
{
    if (Splash) Splash->deleteLater();
    Splash = nullptr;
}

bool StartupSteps(const TProcessStart& start)
{
    // 1. The application folder; until step 10 the boxes carry the executable's name.
    pf::SetAppDir(start.ExeFolder);
    pf::Application().SetTitle(QString::fromStdString(start.ExeName));
    Startup.ConfigMissing = false;
    // 2. The configuration package.
    if (!PrepareStartupConfig(start.ExeName)) return false;
    // 4-6. The command line and the configuration file.
    const TCommandLine commandLine = ParseCommandLine(start.Args);
    Startup.HasWindowTitle = commandLine.HasWindowTitle;
    Startup.WindowTitle = commandLine.WindowTitle;
    ChooseConfigFile(commandLine);
    Startup.SessionId = "slvn";
    if (Startup.ConfigMissing) return false;
    // 7-8. Fonts, configuration files, switches.
    RegisterTerminalFonts();
    OpenConfigFiles();
    ReadStartupSwitches();
    // 9. The splash, which lives on its own until its timer or a click.
    Splash = new TFormNewSplash();
    Splash->FormCreate();
    Splash->Show();
    Splash->ShowWithEffect();
    // 10. Start values, the title and the forms.
    GiveStartValues();
    pf::Application().SetTitle(QStringLiteral("Selvane"));
    CreateStartupForms();
    SessionTimers.ReactionDelay = 50;
    SessionTimers.CurrReactionDelay = 50;
    return true;
}

int RunStartup(const TProcessStart& start)
{
    const bool started = StartupSteps(start);
    if (started) {
        TQuitAfterShow quitAfterShow;
        if (std::getenv("SELVANE_QUIT_AFTER_SHOW") && Forms.IntroForm)
            Forms.IntroForm->installEventFilter(&quitAfterShow);
        pf::Application().Run();
    }
    // 11. The forms go before the process ends, and the SSH relay with its port log.
    pf::Application().Shutdown();
    DestroySSHform();
    delete Splash.data();
    return started ? 0 : 1;
}

void ResetStartupForTests()
{
    Startup = TStartup{};
    StartValues = TStartValues{};
    Forms = TStartupForms{};
    delete Splash.data();
}
