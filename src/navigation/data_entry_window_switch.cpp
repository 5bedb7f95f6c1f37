#include "navigation/data_entry_window_switch.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_field_controls.h"
#include "hostcmd/handoff_windows.h"
#include "navigation/browse_idle_services.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/input_fields.h"
#include "session/data_arrival.h"
#include "session/session_timers.h"

TDEWindowSwitch DEWindowSwitch;

namespace {

void StartBrowseFormHideTimer()
{
    // The browser goes a moment later, so that the window taking its place is up first.
    if (pf::TTimer* timer = SessionTimers.BrowseFormHideTimer.get()) timer->SetEnabled(true);
}

}  // namespace

void TGUIform::ShowDataEntryWindow()
{
    toLog("ShowDataEntryWindow");
    TDataEntryForm* de = DataEntryForm();
    if (de) de->setEnabled(true);
    // The raw terminal drawn inside the form has no fields over it.
    if (FinderSettings.RawTermPanelMode) {
        for (int n = 1; n <= MaxBevels; ++n)
            DEHideBevel(n);
        InputFields.BevelCount = 0;
    }
    // The form's show runs the build pass itself; a form already up is rebuilt.
    if (de && de->isVisible())
        de->UpdateDisplay();
    else if (de)
        de->show();
    TDEWindowSwitch& s = DEWindowSwitch;
    if (s.UserPromptShowing && UserPromptFormExists()) {
        HideUserPromptForm();
        s.UserPromptShowing = false;
    }
    if (s.ReportWindowShowing && ReportFormExists()) {
        HideReportForm();
        s.ReportWindowShowing = false;
    }
    // Qt has no hidden native window under a widget that stays visible: the main window is hidden as a
    // widget, and HideDataEntryWindow shows it again without running its show handler. The program's
    // own visible state stays with it.
    if (isVisible()) s.MainWindowOffScreen = true;
    hide();
    if (BrowseFormVisible()) {
        toLog("DE.BrowseForm.Hide");
        StartBrowseFormHideTimer();
    }
    const int front = CDEFormInFrontIndex();
    if (front >= 0 && !DataArrival.CDEDesignMode && CDEFormVisible(front)) CDEHideForm(front);
}

void TGUIform::HideDataEntryWindow()
{
    TDataEntryForm* de = DataEntryForm();
    if (de && de->isVisible() && width() == de->width() && height() == de->height()) move(de->pos());
    ShowingBehindTheForms = true;
    show();
    ShowingBehindTheForms = false;
    DEWindowSwitch.MainWindowOffScreen = false;
    if (BrowseFormVisible() && !DataArrival.AutoHTMLmenu) {
        StartBrowseFormHideTimer();
        toLog("HideDataEntryWindow.BrowseForm.HidePending");
    }
    if (de) de->hide();
}

bool MainWindowLogicallyVisible(const TGUIform& form)
{
    return form.isVisible() || DEWindowSwitch.MainWindowOffScreen;
}

void ResetDEWindowSwitchForTests()
{
    DEWindowSwitch = TDEWindowSwitch{};
}
