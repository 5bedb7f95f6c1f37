/*
 * Builds the progress window: a bar from 0 to 100 without text on a framed panel, centred on the
 * primary screen. Each resize event lays the panel out again through FormResize.
 */
#include "hostcmd/progress_bar_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

TProgBar1Form::TProgBar1Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgBar1Form"));
    setWindowTitle(QStringLiteral("Progress..."));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    ProgBar = new QProgressBar(Panel1);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setRange(0, 100);
    ProgBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ProgBar);
    resize(440, 67);
    // A window not yet shown gets its resize event only when it is shown, so the panel is laid out
    // directly here.
    FormResize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TProgBar1Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TProgBar1Form::FormResize()
{
    // At 440 by 67 the panel becomes 412 by 22.
    Panel1->setGeometry(10, 10, width() - 28, height() - 45);
}
