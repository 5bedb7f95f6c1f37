#pragma once
// The intro form: the application's main form, the window the user sees before a host connection exists,
// and the form whose closing ends the program. It limits the running instances, reads the start-up
// switches, logs on (the "Log On" button, or by itself when [Application] ProceedToLogon asks), and on
// closing shuts the program down in order.
#include "platform/app/application.h"
#include "platform/app/instance_group.h"
#include "platform/app/timer.h"
#include "platform/app/window_link.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TISGGradient;
class TWebUpdate;

// Posted to the intro form to run the log-on once its show has finished.
constexpr unsigned wm_ProceedToLogon = 1329;
// Posted by a later instance to the first one, which then comes to the front.
constexpr unsigned wm_ActivateFirstInstance = 0x0006;

class TIntroForm : public QWidget, public pf::TMessageHandler
{
    Q_OBJECT
public:
    explicit TIntroForm(QWidget* parent = nullptr);
    ~TIntroForm() override;

    // Runs before FormCreate, while the form's components are being made: limits the instances and sets
    // InstanceNumber. maxInstances comes from [Application] maxInstances.
    void CheckInstances();
    void FormCreate();
    void FormShow();
    void LogOnBtnClick();
    void ExitBtnClick();
    void ConfigureBtnClick();
    void InitBlankStrings();
    int GetBitsPerPixel() const;
    void CheckForUpdate();
    // The SSH preparation of the log-on; false when the log-on must stop (intro_form_ssh.cpp).
    bool PrepareSSHLogOn();

    // The shutdown (intro_form_close.cpp): the waits for the initialisation, a running e-mail and
    // [Application] disconnectDelaySecs, one second a step on a timer; then the form really closes.
    void FormClose();
    // True once the waits are over and the close goes through.
    bool ShutdownDone() const { return shutdownDone_; }
    void IntroImageClick();
    void VideoBtnClick();
    // Opens the custom form designer (intro_form_neighbours.cpp).
    void DesignerBtnClick();

    // The window image capture (message wm_WindowImageCapture), the application's events and the focus
    // logging (intro_form_capture.cpp).
    void WindowImageCapture();
    // The application-wide error handler: an exception that left an event handler goes to the main
    // window's error report (not silent).
    void AppException(const std::exception* e);
    void AppActivate();
    void AppDeactivate();
    void ActiveControlChange(QWidget* control);
    void ActiveFormChange();
    // The focus hooks (with [Application] LogActiveControls): every focus change goes to
    // ActiveControlChange, a change of the active window also to ActiveFormChange.
    void FocusChanged(QWidget* now);
    void ActiveWindowMayHaveChanged();

    // The web update's events (intro_form_close.cpp).
    void WebUpdate1Status(const std::string& text, int statusCode);
    void WebUpdate1FileProgress(const std::string& file, long long size, long long position);
    void WebUpdate1BeforeFileDownload();
    void WebUpdate1Success();
    void WebUpdate1AppRestart(bool& allow);
    void WebUpdate1AppDoClose();
    void WebUpdateNewVersionCancel(bool& cancel);

    bool HandleMessage(pf::TMessage& m) override;

    QPushButton* LogOnBtn = nullptr;
    QPushButton* ConfigureBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* DesignerBtn = nullptr;
    QPushButton* VideoBtn = nullptr;
    QLabel* IntroImage = nullptr;
    TISGGradient* Gradient = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // hidden trace of the web update

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShutdownStep();
    void FinishShutdown();

    std::unique_ptr<pf::TInstanceGroup> instances_;
    std::unique_ptr<pf::TWindowPublisher> instancePublisher_;
    std::unique_ptr<TWebUpdate> webUpdate_;
    bool firstShowDone_ = false;
    bool webShowStatus_ = false;
    std::string webRestartMsg_;
    // The shutdown's state.
    bool shutdownStarted_ = false;
    bool shutdownDone_ = false;
    int initWaitRounds_ = 0;
    int shutdownSeconds_ = 0;  // S: the e-mail wait and the disconnect delay count on one counter
    int disconnectDelay_ = 0;
    bool delayWindowsHidden_ = false;
    std::unique_ptr<pf::TTimer> shutdownTimer_;
    // The active window ActiveFormChange last saw; hadActiveForm_ tells a window that was freed since
    // from none at all.
    QPointer<QWidget> activeForm_;
    bool hadActiveForm_ = false;
};

// The web update component: checks an update description for a newer version. Downloads run only from a
// verified source; none is configured in this build, so every check reports that no update is available.
class TWebUpdate
{
public:
    std::string URL, Host, UserID, Password, Dir;
    // Starts the check; reports through the intro form's events.
    void DoVersionCheck(TIntroForm& form);
};
