#pragma once
// The disconnect countdown of the Halbek family: when the host does not answer a close, the main window's
// WarningMsgTimer ticks once a second and this window counts the seconds down; at zero the session ends.
// The closes that ask the host (the data-entry form's, a custom form's) start the countdown; the main
// window's timer handler counts and shows the window; the host's tunnel messages and the window's own
// button stop it.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The countdown's lengths and its counter, in ticks of one second.
struct TDisconnectCountdown
{
    int DisconnectTimeoutTicks = 60;  // [Connection] DisconnectTimeout: the countdown's length
    int DisconnectAlertTicks = 10;    // [Connection] DisconnectAlertTimeout: the window is shown after it
    int DisconnectTicks = 0;          // ticks since the countdown started
};
extern TDisconnectCountdown DisconnectCountdown;

// "Disconnect Warning".
class TDisconnectWarning : public QDialog
{
    Q_OBJECT
public:
    explicit TDisconnectWarning(QWidget* parent = nullptr);

    // The seconds left, in navy while 5 or more, in red below.
    void ShowRemaining(int remaining);
    // Shows the window modally once the timer's handler has returned, unless it is showing already: the
    // handler's own timer must go on ticking while the window is up, and a modal loop entered inside a
    // timer's handler holds that timer.
    void ShowModalSoon();
    // Stops the countdown and closes the window.
    void AbortDisconnectBtnClick();

    QLabel* CountDown = nullptr;
    QPushButton* AbortDisconnectBtn = nullptr;

private:
    bool showQueued_ = false;
};

// The window, created on demand and owned by the application; null until then.
extern QPointer<TDisconnectWarning> DisconnectWarning;
TDisconnectWarning* FindOrCreateDisconnectWarning();

void ResetDisconnectCountdownForTests();
