/*
 * Shows the seconds left before a disconnect and lets the user stop it. Nothing here counts: the
 * ticks live in the shared DisconnectCountdown, and a caller passes the remaining number to
 * ShowRemaining. ShowModalSoon defers the modal display to the event loop, and the button switches
 * off the shared timer. The window is created on first request and reused while it exists.
 */
#include "hostcmd/disconnect_warning.h"

#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "services/logging.h"
#include "session/session_timers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

TDisconnectCountdown DisconnectCountdown;
QPointer<TDisconnectWarning> DisconnectWarning;

TDisconnectWarning::TDisconnectWarning(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DisconnectWarning"));
    setWindowTitle(QStringLiteral("Disconnect Warning"));

    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(QStringLiteral("The Host has not responded."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("This program will disconnect when time runs out."), this);
    label2->setObjectName(QStringLiteral("Label2"));
    CountDown = new QLabel(this);
    CountDown->setObjectName(QStringLiteral("CountDown"));
    CountDown->setAlignment(Qt::AlignCenter);
    QFont big = CountDown->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    CountDown->setFont(big);
    AbortDisconnectBtn = new QPushButton(QStringLiteral("Abort Disconnect"), this);
    AbortDisconnectBtn->setObjectName(QStringLiteral("AbortDisconnectBtn"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, pressing Enter
    // could abort the disconnect by accident.
    AbortDisconnectBtn->setAutoDefault(false);

    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(CountDown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AbortDisconnectBtn);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(AbortDisconnectBtn, &QPushButton::clicked, this, [this] { AbortDisconnectBtnClick(); });
}

void TDisconnectWarning::ShowRemaining(int remaining)
{
    CountDown->setText(QString::number(remaining));
    QPalette palette = CountDown->palette();
    palette.setColor(QPalette::WindowText, remaining >= 5 ? QColor(0, 0, 128) : QColor(255, 0, 0));
    CountDown->setPalette(palette);
}

void TDisconnectWarning::ShowModalSoon()
{
    // Between the posting and its run the window is still invisible, so showQueued_ is what keeps
    // a second call from queueing another display.
    if (isVisible() || showQueued_) return;
    showQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the modal loop starts, so the flag does not stay set for as long as
            // the window is up. Visibility is tested again because the window may have been shown
            // in the meantime.
            showQueued_ = false;
            if (!isVisible()) pf::ShowModalForm(*this);
        },
        Qt::QueuedConnection);
}

void TDisconnectWarning::AbortDisconnectBtnClick()
{
    if (SessionTimers.WarningMsgTimer) SessionTimers.WarningMsgTimer->SetEnabled(false);
    if (LogState.LoggingEnabled) toLog("AbortDisconnectBtnClick");
    pf::Application().SetDefaultCursor();
    close();
}

TDisconnectWarning* FindOrCreateDisconnectWarning()
{
    // The QPointer turns null by itself when the window is destroyed, so the next call builds a
    // new one instead of using a dangling pointer.
    if (!DisconnectWarning) {
        DisconnectWarning = new TDisconnectWarning();
        pf::Application().AdoptForm(DisconnectWarning);
    }
    return DisconnectWarning;
}

void ResetDisconnectCountdownForTests()
{
    DisconnectCountdown = TDisconnectCountdown{};
    delete DisconnectWarning.data();
    DisconnectWarning = nullptr;
}
