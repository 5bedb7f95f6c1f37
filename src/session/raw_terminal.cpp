// The raw terminal view of the main window: RawTermStart, RawTermEnd and the raw-terminal panel.
#include "session/raw_terminal.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "hostcmd/host_messages.h"
#include "navigation/browse_idle_services.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/update_curr_screen.h"

#include <QFrame>
#include <QScrollArea>

TRawTerminalState RawTerminal;

namespace {

constexpr int CustomScreenMode = 10;
constexpr int DataEntryUpdatingMode = 3;

const char* TrueFalse(bool b)
{
    return b ? "True" : "False";
}

// Step 5 of the start, both modes: the custom form in front and the HTML pop-up step back.
void StepBackOtherWindows()
{
    const int front = CDEFormInFrontIndex();
    if (front >= 0 && CDEFormVisible(front) && !DataArrival.CDEDesignMode) {
        toLog("CDEforms.Hide=" + std::to_string(front));
        CDEHideForm(front);
        if (front == 1 && CDEFormVisible(0)) {
            CDEEnableForm(0);
            toLog("CDEforms[0].Enabled=T");
        }
    }
    if (HTMLPop1FormVisible()) {
        toLog("HTMLPop1Form.ClosePendingTimer.Enabled:=True5");
        HTMLPop1FormClose();
    }
}

}  // namespace

void TGUIform::RawTermStart()
{
    TDataArrivalState& d = DataArrival;
    TRawTerminalState& r = RawTerminal;
    // 1.
    toLog("RawTermStart");
    if (!HostMessages.MQMsgRawMode && Terminal1.Window) Terminal1.Window->RestoreCurrScreen();
    if (CurrScreenRefresh.TermMode == CustomScreenMode) {
        toLog("TermMode:=DataEntryUpdating");
        CurrScreenRefresh.TermMode = DataEntryUpdatingMode;
    }
    // 2.
    StopPauseUpdates();
    r.SavedDECharWidth = DELayout.DECharWidth;
    toLog(std::string("UseTermModePanel=") + TrueFalse(r.UseTermModePanel));
    if (r.UseTermModePanel) {
        // 3.1 to 3.4; the form's own part (cell size, rebuild, caret) is the data-entry form's.
        r.TopViewerOnSaved = r.TopViewerOn;
        if (!DEFormVisible()) {
            UpdateCurrScreen();
            DESetupDEbtns();
            DEFormShow();
        }
        if (DEMenuSWpanelVisible()) DEHideMenuSWpanel();
        FinderSettings.RawTermPanelMode = true;
        d.RawTermMode = true;
        toLog("RawTermPanelModeStart");
        r.SavedDELastRow = FinderSettings.DELastRow;
        FinderSettings.DELastRow = Screen.ScreenRows;
        DEPanelTerminalStart();
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        DETriggerReceived();
        DEUpdateDisplay();
        DENewCursorPos(Screen.CursorRow, Screen.CursorCol);
    } else {
        // 4.
        pf::Application().SetDefaultCursor();
        d.RawTermMode = true;
        HideNavLabels();
        if (ScrollBoxLeft) ScrollBoxLeft->resize(0, ScrollBoxLeft->height());
        if (PanelTop) {
            if (r.SavedHeaderHeight < 0) r.SavedHeaderHeight = PanelTop->height();
            PanelTop->resize(PanelTop->width(), 0);
        }
        GUIFormResize();
        // The layout has put the raw-terminal panel back in the middle of the right side.
        if (RawTermPanel1) RawTermPanel1->show();
        if (isVisible()) {
            toLog("GUIform-already-visible");
        } else {
            toLog("GUIform.show");
            show();
        }
        ShowTerminal1Control();
        if (BrowseFormVisible()) {
            show();
            BrowseFormHide();
        } else if (DEFormVisible()) {
            HideDataEntryWindow();
        }
    }
    // 5.
    StepBackOtherWindows();
}

void TGUIform::RawTermEnd()
{
    TDataArrivalState& d = DataArrival;
    TRawTerminalState& r = RawTerminal;
    TPendingFlags& p = Pending;
    // 1.
    if (Startup.TermModePersistent) return;
    toLog("RawTermEnd");
    StartPauseUpdates();
    DELayout.DECharWidth = r.SavedDECharWidth;
    const int returnForm = IdleMachine.ReturnForm;
    if (r.UseTermModePanel) {
        // 2.
        r.TopViewerOn = r.TopViewerOnSaved;
        FinderSettings.RawTermPanelMode = false;
        DEPanelTerminalEnd();
        FinderSettings.DELastRow = r.SavedDELastRow > 0 ? r.SavedDELastRow : FinderSettings.DELastRow;
        d.RawTermMode = false;
        toLog("RawTermPanelModeEnd");
        if (returnForm == 2) {
            toLog("ReturnForm=Browser");
            BrowseFormShow();
            DEFormHide();
        } else if (returnForm == 1) {
            toLog("ReturnForm=GUI");
            show();
            p.NavigationScreenReady_pending = true;
        } else if (returnForm == 0 || CurrScreenRefresh.TermMode == CustomScreenMode) {
            toLog("(ReturnForm=DE)or(TermMode=CustomScreen)");
            if (LatePending.TKTempTermMode) {
                LatePending.TKTempTermMode = false;
                toLog("TKTempTermMode:=F");
            } else {
                Screen.LastBuiltScreenXAttribs(1, 1) = 255;
                DEUpdateDisplay();
                CurrScreenRefresh.NewCursorPos_pending = true;
                p.DataEntryScreenReady_Pending = true;
            }
        } else if (returnForm == 3) {
            CurrScreenRefresh.TermMode = CustomScreenMode;
            CDEFormInFrontShow();
        } else if (returnForm == 4) {
            toLog("ReturnForm=noForm");
            show();
            close();
        }
    } else {
        // 3.
        d.RawTermMode = false;
        if (PanelTop && r.SavedHeaderHeight >= 0) PanelTop->resize(PanelTop->width(), r.SavedHeaderHeight);
        r.SavedHeaderHeight = -1;
        if (PanelRightBottom) PanelRightBottom->resize(PanelRightBottom->width(), 0);
        SetRawTermPanelLeft(2000);
        HideTerminal1Control();
        if (returnForm == 2) {
            BrowseFormShow();
            hide();
        } else if (isVisible()) {
            const bool dual = MainWindowSettings.DualPanels;
            if (ScrollBoxLeft)
                ScrollBoxLeft->resize(dual ? width() / 2 : width() - 10, ScrollBoxLeft->height());
            GUIFormResize();
            if (Families.AppTypeCode == 2) {
                if (CurrScreenRefresh.TermMode == 1) {
                    ShowLogoInHeader();
                    p.NavigationScreenReady_pending = true;
                } else {
                    p.DataEntryScreenReady_Pending = true;
                }
            } else if (r.RawTermStartedFromMenu && CurrScreenRefresh.TermMode != CustomScreenMode) {
                p.NavigationScreenReady_pending = true;
                if (d.AutoHTMLmenu) hide();
            } else {
                if (returnForm == 3) {
                    CurrScreenRefresh.TermMode = CustomScreenMode;
                    CDEFormInFrontShow();
                } else {
                    p.DataEntryScreenReady_Pending = true;
                    if (Families.MenuInDataEntryForm && (Families.RulkSwitch || Families.HanvorSwitch))
                        CurrScreenRefresh.TermMode = DataEntryUpdatingMode;
                }
                hide();
            }
        }
        CurrScreenRefresh.NewCursorPos_pending = true;
    }
    // 4.
    r.UseTermModePanel = MainWindowSettings.UseTermModePanelSaved;
}

void TGUIform::Terminal1TerminalStatus(int row, int col)
{
    // 1., 2.
    if (!HostMessages.MQMsgRawMode) {
        toLog("mq-Ignore-Row=" + std::to_string(row) + ";Col=" + std::to_string(col));
    } else {
        Screen.CursorRow = row;
        Screen.CursorCol = col;
    }
    // 5., 6. (the family rules of steps 2 to 4 belong to their families' screens, not built yet)
    RawTerminal.CursorOnRow22 = row == 22;
    if (DataArrival.RawTermMode) {
        if (FinderSettings.RawTermPanelMode) DENewCursorPos(row, col);
    } else {
        CurrScreenRefresh.NewCursorPos_pending = true;
    }
}

void TGUIform::SetRawTermPanelLeft(int left)
{
    if (RawTermPanel1) RawTermPanel1->move(left, RawTermPanel1->y());
}

void ResetRawTerminalForTests()
{
    RawTerminal = TRawTerminalState{};
}

void DEPanelTerminalStart()
{
    NotYetBuilt("TDataEntryForm.RawTermPanelStart");
}

void DEPanelTerminalEnd()
{
    NotYetBuilt("TDataEntryForm.RawTermPanelEnd");
}

void HideNavLabels()
{
    NotYetBuilt("TGUIform.HideNavLabels");
}

void BrowseFormHide()
{
    NotYetBuilt("TBrowseForm.Hide");
}

void HTMLPop1FormClose()
{
    NotYetBuilt("THTMLpop1Form.Close");
}

void CDEFormInFrontShow()
{
    NotYetBuilt("CDEforms[CDEFormNdx].Show");
}
