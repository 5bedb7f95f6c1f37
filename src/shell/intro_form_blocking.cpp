// Input blocking. The overlay is a top-level window of its own, so it takes the clicks and keys meant for
// the window under it; the other way is an event filter on the whole application, which sees every
// input event before any widget does. Either way the wait cursor shows.
#include "shell/intro_form_blocking.h"

#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/beep.h"
#include "platform/app/dialogs.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

QPointer<TTransparentForm>& Overlay()
{
    static QPointer<TTransparentForm> overlay;
    return overlay;
}

// BlockInputFilter: non-client mouse input is swallowed silently, keys with a beep, mouse buttons,
// moves and the wheel silently except the release of the left button, which beeps.
class TBlockInputFilter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            pf::Beep();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pf::Beep();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

std::unique_ptr<TBlockInputFilter>& Filter()
{
    static std::unique_ptr<TBlockInputFilter> filter;
    return filter;
}

// A box shown while the screen is blocked first asks the intro form to end the blocking; the box's own
// loop delivers the request.
void InstallBoxHook()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    pf::SetBeforeDialogHook([] {
        if (InputBlocking.ScreenDisabled && Forms.IntroForm)
            pf::Application().PostMessage(Forms.IntroForm, wm_EndInputBlocking);
    });
}

bool Shown(const QWidget* w)
{
    return w && w->isVisible();
}

}  // namespace

TTransparentForm::TTransparentForm()
{
    setObjectName(QStringLiteral("TransparentForm"));
    setWindowTitle(QStringLiteral("TransparentForm"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::WaitCursor);
    setFocusPolicy(Qt::StrongFocus);
}

TTransparentForm* TransparentForm()
{
    return Overlay().data();
}

void TTransparentForm::FormShow()
{
    QWidget* cover = nullptr;
    if (Shown(static_cast<QWidget*>(Forms.BrowseForm))) {
        cover = static_cast<QWidget*>(Forms.BrowseForm);
        Log("TransparentFormOverBrowser");
    } else if (Shown(static_cast<QWidget*>(Forms.DataEntryForm))) {
        cover = static_cast<QWidget*>(Forms.DataEntryForm);
        Log("TransparentFormOverDEform");
    } else if (QWidget* cde = CDEFormInFrontWindow(); Shown(cde)) {
        cover = cde;
        Log("TransparentFormOverCDE-" + std::to_string(CDEFormInFrontIndex()));
    } else if (Shown(static_cast<QWidget*>(Forms.IntroForm))) {
        cover = static_cast<QWidget*>(Forms.IntroForm);
        Log("TransparentFormOverIntroForm");
    }
    if (!cover) {
        Log("TransparentForm.FormShow-ignored");
        hide();
        return;
    }
    setGeometry(cover->frameGeometry());
    raise();
    activateWindow();
    setFocus();
}

void TTransparentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TTransparentForm::paintEvent(QPaintEvent*)
{
    // Not quite clear: a window whose pixels are all transparent lets some systems pass the clicks on.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
}

void TTransparentForm::mouseReleaseEvent(QMouseEvent*)
{
    pf::Beep();
}

void TTransparentForm::keyPressEvent(QKeyEvent*)
{
    pf::Beep();
}

void DisableScreen()
{
    TInputBlocking& b = InputBlocking;
    if (b.ScreenDisabled) {
        Log("DisableScreen-ignored");
        return;
    }
    Log("DisableScreen");
    InstallBoxHook();
    b.InputDisabled = true;
    b.ScreenDisabled = true;
    if (IniVariables1.UseTransparentDisableUIForm) {
        if (!Overlay()) Overlay() = new TTransparentForm();
        Overlay()->show();
    } else {
        pf::Application().SetWaitCursor(true);
        Filter() = std::make_unique<TBlockInputFilter>();
        qApp->installEventFilter(Filter().get());
    }
}

void EnableScreen()
{
    TInputBlocking& b = InputBlocking;
    if (!b.ScreenDisabled) {
        Log("EnableScreen-ignored");
        b.InputDisabled = false;
        return;
    }
    Log("EnableScreen");
    b.InputDisabled = false;
    b.ScreenDisabled = false;
    if (IniVariables1.UseTransparentDisableUIForm) {
        Log("TransparentForm.Hide");
        if (Overlay()) Overlay()->hide();
    } else {
        pf::Application().SetDefaultCursor();
        if (Filter()) qApp->removeEventFilter(Filter().get());
        Filter().reset();
    }
}

void HideTransparentForm()
{
    Log("HideTransparentForm");
    TInputBlocking& b = InputBlocking;
    if (!b.ScreenDisabled || !IniVariables1.UseTransparentDisableUIForm) return;
    if (Overlay()) {
        Log("TransparentForm.Hide");
        Overlay()->hide();
    }
    b.ScreenDisabled = false;
    b.InputDisabled = false;
}

void ResetInputBlockingForTests()
{
    if (Filter()) {
        qApp->removeEventFilter(Filter().get());
        Filter().reset();
        pf::Application().SetDefaultCursor();
    }
    delete Overlay().data();
    InputBlocking = TInputBlocking();
}
