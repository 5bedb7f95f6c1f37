// The data-entry form as a window: its show, activation and close, the system commands of its system
// menu and title bar, and the windows that follow it when it moves.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/disconnect_warning.h"
#include "hostcmd/sl_form_follow.h"
#include "navigation/browse_form.h"
#include "navigation/main_window_nav.h"
#include "navigation/menu_template_style.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/screen_capture.h"
#include "services/shared_dialogs.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "settings/msg_form_follow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QToolButton>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// Every shown form of the program minimised, or brought back, except the one the window manager has
// already handled.
void MinimiseApplication(QWidget* done)
{
    for (const auto& form : pf::Application().Forms())
        if (form && form != done && form->isVisible() && !form->isMinimized()) form->showMinimized();
}

void RestoreApplication(QWidget* done)
{
    for (const auto& form : pf::Application().Forms())
        if (form && form != done && form->isMinimized()) form->showNormal();
}

}  // namespace

void TDataEntryForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TDataEntryForm::FormShow()
{
    Log("TDataEntryForm.FormShow");
    setEnabled(true);
    HideTransparentForm();
    if (DateMenuItem) DateMenuItem->setVisible(false);
    if (!Families.HalbekSwitch)
        pf::Application().SetTitle(Startup.HasWindowTitle ? QString::fromStdString(Startup.WindowTitle)
                                                          : windowTitle());
    SetToolButtonVisible(AppearanceBtn, MainWindowSettings.mqShowAppearanceBtn);
    if (Families.Trequaapp) SetToolButtonVisible(DisconnectBtn, false);
    if (!MainWindowSettings.DesignerEnabled) SetToolButtonVisible(ShowCDEBtn, false);
    // Outside the window: the resting places take the focus without being seen.
    for (QLineEdit* hidden : {CursorRestingPlace, SavedKeyStrokesEdit})
        if (hidden) hidden->move(3000, hidden->y());
    DEActivateCRP();
    DEUpdateDisplay();
    if (Families.AppTypeCode == 2 && ModelRowText(1, Screen.ScreenCols).find("SIGN ON") != std::string::npos)
        DEShowEmbeddedHTML("signon.htm", 1, 1, 80, 7);
}

void TDataEntryForm::FormActivate()
{
    Log("DEFormActivate");
}

void TDataEntryForm::closeEvent(QCloseEvent* event)
{
    // An accepted close hides the form; the forms registry frees it as the program ends.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TDataEntryForm::FormClose()
{
    if (Families.HalbekSwitch) {
        // The host decides: it is told, and the countdown disconnects when it does not answer.
        TDisconnectWarning* warning = FindOrCreateDisconnectWarning();
        warning->move(x() + (width() - warning->width()) / 2, y() + (height() - warning->height()) / 2);
        DisconnectCountdown.DisconnectTicks = 0;
        if (pf::TTimer* timer = SessionTimers.WarningMsgTimer.get()) {
            timer->SetInterval(1000);
            timer->SetEnabled(true);
        }
        pf::Application().SetWaitCursor(true);
        if (TGUIform* main = MainWindow())
            main->OutputString("\xFD"
                               "C\xFD"
                               "FormClose\xFE\r");
        return false;
    }
    if (Families.Trequaapp) return false;
    TExitWarningForm* exitWarning = pf::Application().FindForm<TExitWarningForm>();
    if (!exitWarning) {
        exitWarning = new TExitWarningForm();
        pf::Application().AdoptForm(exitWarning);
    }
    pf::ShowModalForm(*exitWarning);
    delete exitWarning;
    if (!SessionState.EmergencyExit) return false;
    // The user chose to leave: the main window's close runs as if its own close had been asked for.
    if (TGUIform* main = MainWindow()) main->close();
    return true;
}

bool TDataEntryForm::HasOwnTaskBarButton() const
{
    return !AppSwitches.SingleTaskBarBtn;
}

bool TDataEntryForm::WMSysCommand(int command, bool alreadyDone)
{
    // There is no hidden application window: its enabling and hiding have nothing to act on.
    switch (command & 0xFFF0) {
    case SC_PrintScreen:
        if (!MainWindowSettings.addPrintScreenToSystemMenu) return false;
        Log("DataEntryForm-SC_PRINTSCREEN");
        RequestScreenCapture(true);
        return true;
    case SC_PrintWindow:
        if (!MainWindowSettings.addPrintScreenToSystemMenu) return false;
        Log("DataEntryForm-SC_PRINTWINDOW");
        RequestScreenCapture(false);
        return true;
    case SC_Minimize:
        Log("DataEntryForm-SC_MINIMIZE");
        MinimiseApplication(alreadyDone ? this : nullptr);
        return AppSwitches.SingleTaskBarBtn;
    case SC_Restore:
        Log("DataEntryForm-SC_RESTORE");
        RestoreApplication(alreadyDone ? this : nullptr);
        return AppSwitches.SingleTaskBarBtn;
    case SC_ScreenSave: Log("DataEntryForm-SC_SCREENSAVE"); return false;
    case SC_Maximize: {
        if (!AppSwitches.DEResizeable) return false;
        if (pf::Application().ScreenWidth() >= 1000)
            SwitchToLargeScreenSettings();
        else
            SwitchToSmallScreenSettings();
        return false;
    }
    default: return false;
    }
}

void TDataEntryForm::RunSystemCommand(int command)
{
    if (WMSysCommand(command)) return;
    windowManagerStateChange_ = true;
    switch (command & 0xFFF0) {
    case SC_Minimize:
        if (!isMinimized()) showMinimized();
        break;
    case SC_Maximize: showMaximized(); break;
    case SC_Restore: showNormal(); break;
    default: break;
    }
    windowManagerStateChange_ = false;
}

void TDataEntryForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Only the title bar's buttons: the window manager has changed the state already. A state set from
    // code (a form started maximised) is no system command.
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous() || windowManagerStateChange_)
        return;
    const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    windowManagerStateChange_ = true;
    if (isMinimized() && !(was & Qt::WindowMinimized))
        WMSysCommand(SC_Minimize, true);
    else if (isMaximized() && !(was & Qt::WindowMaximized))
        WMSysCommand(SC_Maximize, true);
    else if (!isMinimized() && !isMaximized() && (was & (Qt::WindowMinimized | Qt::WindowMaximized)))
        WMSysCommand(SC_Restore, true);
    windowManagerStateChange_ = false;
}

bool TDataEntryForm::WMMenuChar()
{
    if (!AltKeySent) return false;
    AltKeySent = false;
    return true;
}

bool TDataEntryForm::event(QEvent* event)
{
    // An Alt combination that went to the host must not also open a menu of the form.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier) && WMMenuChar()) {
        event->accept();
        return true;
    }
    const bool done = QMainWindow::event(event);
    // A menu bar set, shown or hidden asks the window to lay itself out again.
    if (event->type() == QEvent::LayoutRequest) FollowMenuBar();
    return done;
}

void TDataEntryForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    WMMove();
}

void TDataEntryForm::WMMove()
{
    DEForm.DEFormMoved = true;
    if (SessionState.ConnectionLost) return;
    if (MSGformVisible()) MSGformPositionForm();
    if (BeingMoved) {
        Log("DataEntryForm.FormMove-ignored");
        return;
    }
    if (!IdleMachine.InitThreadDone || !isVisible()) return;
    Log("DataEntryForm.FormMove");
    if (TGUIform* main = MainWindow()) {
        main->BeingMoved = true;
        main->move(x(), y());
        main->BeingMoved = false;
    }
    if (HTMLPop1FormVisible()) {
        Log("DataEntryForm.HTMLPop1Form-update");
        int top = 0, left = 0;
        HTMLPop1FormSavedOffsets(top, left);
        HTMLPop1FormSetPosition(left + x(), top + y());
    }
    if (TBrowseForm* browser = pf::Application().FindForm<TBrowseForm>()) {
        Log("DataEntryForm.BrowseForm-update");
        browser->BeingMoved = true;
        browser->move(x() + (width() - browser->width()) / 2, y() + (height() - browser->height()) / 2);
        browser->BeingMoved = false;
    }
    if (SLFormVisible()) {
        int row = 1, col = 1;
        SLFormAnchor(row, col);
        SLFormSetPosition(x() + (col - 1) * 10,
                          y() + 15 + DEForm.DEPanel1Top + (row - 1) * DEForm.DELayoutRowHeight);
    }
}
