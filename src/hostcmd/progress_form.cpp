/*
 * Keeps one progress window and lets callers ask for it, hide it or show it. The window is looked
 * up through the application object on each call, so no pointer is stored here. Only
 * ShowProgressForm creates one; while none exists the queries answer false and hiding does
 * nothing. The window itself is a bar on a panel that FormResize fits again after each resize.
 */
#include "hostcmd/progress_form.h"

#include "hostcmd/window_commands.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"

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
    FormResize();
    // rect() starts at 0,0, so subtracting its centre gives the top-left corner that centres the
    // window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void TProgBar1Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TProgBar1Form::FormResize()
{
    Panel1->setGeometry(10, 10, width() - 28, height() - 45);
}

namespace {

TProgBar1Form* ProgressForm()
{
    return pf::Application().FindForm<TProgBar1Form>();
}

}  // namespace

bool ProgressFormExists()
{
    return ProgressForm() != nullptr;
}

bool ProgressFormVisible()
{
    TProgBar1Form* form = ProgressForm();
    return form && form->isVisible();
}

void HideProgressForm()
{
    if (TProgBar1Form* form = ProgressForm()) form->hide();
}

void ShowProgressForm(int position, const std::string& caption)
{
    TProgBar1Form* form = ProgressForm();
    if (!form) {
        form = new TProgBar1Form();
        pf::Application().AdoptForm(form);
    }
    // Qt ignores a position outside 0 to 100, and the bar then keeps its former value.
    form->ProgBar->setValue(position);
    form->setWindowTitle(pf::FromCp1252(caption));
    if (!form->isVisible()) form->show();
}
