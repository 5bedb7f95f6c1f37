// The intro form's services: the orderly shutdown when it closes, the web update's events, the picture
// and the video button.
#include "dataentry/build/data_entry_form.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/window_link.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/about_form.h"
#include "services/config_files.h"
#include "services/file_helpers.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/logging.h"
#include "services/mail_zip.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/shared_dialogs.h"
#include "session/idle_step.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/splash_form.h"
#include "shell/startup.h"
#include "shell/update_status_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

constexpr int InitWaitRoundsMax = 30;
constexpr int EmailWaitSecondsMax = 600;

void Trace(TIntroForm& form, const std::string& text)
{
    if (form.Memo1) form.Memo1->appendPlainText(QString::fromStdString(text));
}

TUpdateStatusForm* ShownStatusForm()
{
    TUpdateStatusForm* status = UpdateStatusForm;
    return status && status->isVisible() ? status : nullptr;
}

}  // namespace

// ---- The shutdown -----------------------------------------------------------------------------------

void TIntroForm::closeEvent(QCloseEvent* event)
{
    if (shutdownDone_) {
        QWidget::closeEvent(event);
        return;
    }
    // The waits run on a timer, with the event loop going; the form really closes once they are over.
    event->ignore();
    if (!shutdownStarted_) FormClose();
}

void TIntroForm::FormClose()
{
    shutdownStarted_ = true;
    SessionState.ExitRequested = true;
    LogState.ShuttingDown = true;
    initWaitRounds_ = 0;
    shutdownSeconds_ = 0;
    disconnectDelay_ = ConfigIni().ReadInteger("Application", "disconnectDelaySecs", 0);
    delayWindowsHidden_ = false;
    shutdownTimer_ = std::make_unique<pf::TTimer>();
    shutdownTimer_->SetEnabled(false);
    shutdownTimer_->SetInterval(1000);
    shutdownTimer_->OnTimer = [this] { ShutdownStep(); };
    ShutdownStep();
}

void TIntroForm::ShutdownStep()
{
    shutdownTimer_->SetEnabled(false);
    // Each wait below runs one second per step: the step looks again when the second is over.
    auto waitASecond = [this] { shutdownTimer_->SetEnabled(true); };
    // 2. The initialisation, when it was started and has not finished.
    if (MainWindowInit.InitStartedFlag && !IdleMachine.InitThreadDone &&
        initWaitRounds_ < InitWaitRoundsMax) {
        ++initWaitRounds_;
        waitASecond();
        return;
    }
    // 3. A running e-mail.
    if (EmailSendInProgress && shutdownSeconds_ < EmailWaitSecondsMax) {
        StatusBar->showMessage(QStringLiteral("Email in Progress...please wait"));
        hide();
        ++shutdownSeconds_;
        waitASecond();
        return;
    }
    // 4. The disconnect delay; the seconds spent on the e-mail count towards it.
    if (disconnectDelay_ > 0) {
        if (!delayWindowsHidden_) {
            delayWindowsHidden_ = true;
            if (Forms.BrowseForm) Forms.BrowseForm->hide();
            if (Forms.DataEntryForm) Forms.DataEntryForm->hide();
            if (Forms.GUIform) Forms.GUIform->hide();
            hide();
            if (IDPasswordForm) IDPasswordForm->hide();
        }
        if (shutdownSeconds_ < disconnectDelay_) {
            ++shutdownSeconds_;
            waitASecond();
            return;
        }
    }
    FinishShutdown();
}

void TIntroForm::FinishShutdown()
{
    // 5. The Corvane host tells why its session could not start on the screen it leaves behind.
    if (Families.CorvaneSwitch) {
        for (int row = 1; row <= Screen.ScreenRows - 1; ++row) {
            if (ModelRowText(row, 80).find("Session start-up failed:") == std::string::npos) continue;
            ShowMessageText("Session start-up failed:\r" + pf::TrimRight(ModelRowText(row + 1, 80)));
        }
    }
    shutdownDone_ = true;
    shutdownTimer_.reset();
    close();
    // A form hidden by the waits closes without the application seeing its main form go: end it here.
    pf::Application().Terminate();
}

// ---- The picture and the video ------------------------------------------------------------------------

void TIntroForm::IntroImageClick()
{
    TFrmVerMain* about = FindOrCreateForm<TFrmVerMain>();
    about->show();
}

void TIntroForm::VideoBtnClick()
{
    const int result = PlayProductVideo();
    if (LogState.LoggingEnabled) toLog("Video_returnCode=" + std::to_string(result));
}

// ---- The web update -----------------------------------------------------------------------------------

void TIntroForm::CheckForUpdate()
{
    const std::string updateIni = pf::AppDir() + "\\Update.ini";
    if (!pf::FileExists(updateIni)) return;
    // 1. The status window, under the splash when it shows, never below the screen.
    if (!UpdateStatusForm) UpdateStatusForm = new TUpdateStatusForm();
    TUpdateStatusForm* status = UpdateStatusForm;
    const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                        : QRect(0, 0, 1024, 768);
    int left = area.left() + (area.width() - status->width()) / 2;
    int top = area.top() + (area.height() - status->height()) / 2;
    if (const QWidget* splash = StartupSplash(); splash && splash->isVisible())
        top = splash->geometry().bottom() + 1;
    top = std::min(top, area.bottom() + 1 - status->height());
    status->move(left, top);
    status->setWindowTitle(QStringLiteral("Checking for update..."));
    status->theStatus->clear();
    status->show();
    // 2. The update's settings.
    pf::TIniFile ini(updateIni);
    webShowStatus_ = ini.ReadString("Update", "ShowStatus", "False") == "True";
    webRestartMsg_ =
        ini.ReadString("Update", "RestartMsg", "The application will now be restarted...please click OK.");
    if (!webUpdate_) webUpdate_ = std::make_unique<TWebUpdate>();
    webUpdate_->URL = ini.ReadString("Update", "URL", "PellinorUpdate.inf");
    webUpdate_->Host = ini.ReadString("Update", "Host", "");
    webUpdate_->UserID = ini.ReadString("Update", "UserID", "");
    webUpdate_->Password = ini.ReadString("Update", "Password", "");
    webUpdate_->Dir = ini.ReadString("Update", "Dir", "");
    // 3-4.
    webUpdate_->DoVersionCheck(*this);
    if (UpdateStatusForm && !UpdateStatusForm->OKbtn->isVisible()) {
        delete UpdateStatusForm;
        UpdateStatusForm = nullptr;
    }
}

void TWebUpdate::DoVersionCheck(TIntroForm& form)
{
    // Nothing is fetched or run unless it can be verified, and this build has no verified update source:
    // the check ends as a check that found no newer version.
    if (LogState.LoggingEnabled) toLog("WebUpdate:NoVerifiedSource");
    form.WebUpdate1Status("No verified update source is configured.", 4);
}

void TIntroForm::WebUpdate1Status(const std::string& text, int statusCode)
{
    Trace(*this, text);
    if (TUpdateStatusForm* status = ShownStatusForm())
        status->theStatus->setText(QString::fromStdString(text));
    if (!webShowStatus_) return;
    MessageDlgCentred(text, pf::TMsgDlgType::Information, pf::mbOK, 0);
    if (statusCode == 4)
        MessageDlgCentred("No new version available", pf::TMsgDlgType::Information, pf::mbOK, 0);
    else if (statusCode == 2)
        MessageDlgCentred(text + "\rUpdate discontinued", pf::TMsgDlgType::Information, pf::mbOK, 0);
}

void TIntroForm::WebUpdate1FileProgress(const std::string& file, long long size, long long position)
{
    Trace(*this, file);
    TUpdateStatusForm* status = ShownStatusForm();
    if (!status || size <= 0) return;
    status->ProgressBar1->setValue(static_cast<int>(position * 100 / size));
}

void TIntroForm::WebUpdate1BeforeFileDownload()
{
    if (TUpdateStatusForm* status = ShownStatusForm())
        status->setWindowTitle(QStringLiteral("Program update in process - downloading files..."));
}

void TIntroForm::WebUpdate1Success()
{
    if (TUpdateStatusForm* status = ShownStatusForm())
        status->setWindowTitle(QStringLiteral("Updated files successfully downloaded."));
}

void TIntroForm::WebUpdate1AppRestart(bool& allow)
{
    allow = true;
}

void TIntroForm::WebUpdate1AppDoClose()
{
    QGuiApplication::restoreOverrideCursor();
    // The restarter installed beside the program takes over once this one has gone.
    const std::string restarter = pf::ResolveName(pf::AppDir() + "\\RestartSplash");
    if (QFileInfo(QString::fromStdString(restarter)).isExecutable())
        QProcess::startDetached(QString::fromStdString(restarter), {},
                                QString::fromStdString(pf::ResolveName(pf::AppDir())));
    else
        toLog("RestartSplashMissing");
    LogState.ShuttingDown = true;
    pf::Application().Terminate();
}

void TIntroForm::WebUpdateNewVersionCancel(bool& cancel)
{
    const std::string exe = pf::ExtractFileName(QCoreApplication::applicationFilePath().toStdString());
    for (;;) {
        const int running = instances_ ? instances_->Count() : 1;
        if (running <= 1) return;
        const int answer = MessageDlgCentred(
            "There is an update needed, but there are " + std::to_string(running) + " instances of " + exe +
                " running.\rTo perform the update, please close all other instances, then click OK.\r"
                "To cancel the update, click Cancel.",
            pf::TMsgDlgType::Error, pf::mbOK | pf::mbCancel, 0);
        if (answer == pf::mrCancel) {
            cancel = true;
            return;
        }
    }
}
