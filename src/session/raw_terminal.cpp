// The raw terminal view of the main window: RawTermStart, RawTermEnd and the raw-terminal panel.
#include "session/raw_terminal.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "navigation/browse_idle_services.h"
#include "navigation/main_window_nav.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/update_curr_screen.h"

#include <QFontMetrics>
#include <QFrame>
#include <QScrollArea>

// Shared by the start, the end and the cursor event. What a start saves here is valid until the
// matching end, which finally sets UseTermModePanel back to the configured value, so a choice made
// for one spell does not reach the next.
TRawTerminalState RawTerminal;

namespace {

// Both are values of CurrScreenRefresh.TermMode: a spell moves 10 to 3 at its start, and the end
// sets 10 again when it returns to the custom form.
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
    // A negative index means that no custom form is in front. In design mode the form stays where
    // it is.
    if (front >= 0 && CDEFormVisible(front) && !DataArrival.CDEDesignMode) {
        toLog("CDEforms.Hide=" + std::to_string(front));
        CDEHideForm(front);
        // When form 1 goes while form 0 is still visible beneath it, form 0 is enabled so that the
        // user can work in it again.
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

// Steps 3.4 and 3.5 of the start: the panel's layout is kept, the rows run to the screen's last, and the
// cells take the size of "W" in the normal attribute font; the panel grows when the rows need it.
void PanelTerminalStart()
{
    TRawTerminalState& r = RawTerminal;
    TmyPanel* panel = DEForm.DEPanels[1];
    // The position and size are taken before the resize below; without a panel the earlier saved
    // values stay, and the resize is skipped too.
    if (panel) {
        r.SavedPanelWidth = panel->width();
        r.SavedPanelHeight = panel->height();
        r.SavedPanelTop = panel->y();
        r.SavedPanelLeft = panel->x();
    }
    // Saved before the next line overwrites it, as PanelTerminalEnd has no other source for the
    // old row count.
    r.SavedDELastRow = FinderSettings.DELastRow;
    FinderSettings.DELastRow = Screen.ScreenRows;
    const TFontDesc& font = DEAppearance.AttribFonts[DEAppearance.DEColorByAttributes ? 0 : 7];
    const QFontMetrics metrics(DEQFont(font));
    DELayout.DECharHeight = metrics.height();
    DELayout.DECharWidth = metrics.horizontalAdvance(QLatin1Char('W'));
    // Pixels for all rows plus 6: 24 rows of 16 pixels need 390, so a panel 300 high grows to 390
    // and one 500 high is left alone. The panel is never made smaller here.
    const int needed = FinderSettings.DELastRow * DELayout.DECharHeight + 6;
    if (panel && needed > r.SavedPanelHeight) panel->resize(panel->width(), needed);
}

// Step 2.4 of the end: the panel's height and top and the row count come back.
void PanelTerminalEnd()
{
    TRawTerminalState& r = RawTerminal;
    // A saved height of 0 means no layout was recorded, so nothing is put back. Left edge and
    // width are kept as they are now, because the start changed the height alone.
    if (TmyPanel* panel = DEForm.DEPanels[1]; panel && r.SavedPanelHeight > 0) {
        panel->setGeometry(panel->x(), r.SavedPanelTop, panel->width(), r.SavedPanelHeight);
        panel->update();
    }
    if (r.SavedDELastRow > 0) FinderSettings.DELastRow = r.SavedDELastRow;
}

// Steps 3 and 4 of the cursor event: the families whose screens only let some cursor reports through.
// A Kelmar selection box on terminal row 1 (its corners at columns 70 and 80 around "Selection") passes
// only reports on row 2 from column 72; a Trequa add-mode screen only those inside its editor region.
bool CursorReportGoesOn(int row, int col)
{
    if (Families.KelmarSwitch && !DEForm.TypeAheadMode) {
        // The text is indexed from 0, so index 69 is column 70, indexes 70 to 78 hold the nine
        // letters of "Selection", and 79 is column 80. The length test comes first and keeps these
        // reads inside a shorter row.
        const std::string row1 = TerminalRowText(1);
        const bool selectionBox = row1.size() >= 80 && static_cast<unsigned char>(row1[69]) == FrameTopLeft &&
                                  row1.compare(70, 9, "Selection") == 0 &&
                                  static_cast<unsigned char>(row1[79]) == FrameTopRight;
        // With the box showing, a report on row 2, column 72 passes, while row 2, column 71 and
        // row 3, column 72 are dropped.
        if (selectionBox && !(row == 2 && col >= 72)) return false;
    }
    if (Families.Trequaapp && FieldFinders.AddModeScreen) {
        // Row and column of the report count from 1, the buffer from 0 and from its origin row:
        // row 5, column 10 looks at OriginRow() + 4, column 9. Without a buffer the colour is
        // taken as -1.
        const TBuffer* b = Terminal1.Buffer.get();
        const int colour = b ? b->TrueColorAt(b->OriginRow() + row - 1, col - 1) : -1;
        if (colour != FamilySettings.TrequaeditorRegionAttr) return false;
    }
    return true;
}

}  // namespace

// Begins a raw spell in one of two ways, chosen by UseTermModePanel: drawn in the data-entry
// form's panel, or in the main window with its header and left side folded away. RawTermEnd tests
// the same flag to decide what to undo, so the flag must not change during the spell.
void TGUIform::RawTermStart()
{
    TDataArrivalState& d = DataArrival;
    TRawTerminalState& r = RawTerminal;
    // 1.
    toLog("RawTermStart");
    // While host messages are not in raw mode, the terminal window first gets the current screen
    // back, before either view is shown.
    if (!HostMessages.MQMsgRawMode && Terminal1.Window) Terminal1.Window->RestoreCurrScreen();
    // Leaves custom-screen mode for the spell; RawTermEnd also tests this mode when it chooses
    // where to return.
    if (CurrScreenRefresh.TermMode == CustomScreenMode) {
        toLog("TermMode:=DataEntryUpdating");
        CurrScreenRefresh.TermMode = DataEntryUpdatingMode;
    }
    // 2.
    StopPauseUpdates();
    // Taken here because PanelTerminalStart later replaces the width with that of the attribute
    // font; RawTermEnd restores it for both views.
    r.SavedDECharWidth = DELayout.DECharWidth;
    toLog(std::string("UseTermModePanel=") + TrueFalse(r.UseTermModePanel));
    if (r.UseTermModePanel) {
        // 3.
        r.TopViewerOnSaved = r.TopViewerOn;
        // A visible form only needs activating; a hidden one is brought up to date with the host
        // screen and its buttons are set up before it is shown.
        if (DEFormVisible()) {
            DEActivateCRP();
        } else {
            UpdateCurrScreen();
            DESetupDEbtns();
            DEFormShow();
        }
        if (DEMenuSWpanelVisible()) DEHideMenuSWpanel();
        // Clears the field marks of the former screen, so raw mode has no active field and the
        // cursor event finds no marked cell until the map is filled again.
        DEMaps.FieldCells.Fill(0);
        InputFields.ActiveFieldNdx = 0;
        FinderSettings.ShowTheCaret = true;
        FinderSettings.PutDERow1inTitleBar = false;
        FinderSettings.FirstDERow = 1;
        DECaretTimer().SetEnabled(true);
        FinderSettings.RawTermPanelMode = true;
        // A temporary terminal spell keeps the present box-drawing choice; any other switches it
        // off until RawTermEnd restores the default.
        if (!LatePending.TKTempTermMode) StartValues.DrawBoxChars = false;
        d.RawTermMode = true;
        toLog("RawTermPanelModeStart");
        PanelTerminalStart();
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        DETriggerReceived();
        // The form may be missing, so each use of the pointer is guarded. One that was left
        // disabled is enabled, as it would otherwise take no input during the spell.
        TDataEntryForm* de = DataEntryForm();
        if (de && !de->isEnabled()) {
            toLog("DEform-was-disabled");
            de->setEnabled(true);
        }
        DEUpdateDisplay();
        if (de) {
            // The cursor is placed after the display update and the panel is then invalidated, so
            // that it is painted with the cursor at the host's position.
            de->MoveTTYCursor(Screen.CursorRow, Screen.CursorCol);
            de->DEPanel1Invalidate();
        }
    } else {
        // 4.
        pf::Application().SetDefaultCursor();
        d.RawTermMode = true;
        HideNavLabels();
        if (ScrollBoxLeft) ScrollBoxLeft->resize(0, ScrollBoxLeft->height());
        if (PanelTop) {
            // A negative value means nothing is saved yet. With a header 60 high, the first start
            // saves 60 and shrinks it to 0; a second start before the end would read 0, and this
            // test keeps the 60.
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
        // The main window is shown before the menu browser is hidden. The data-entry window is
        // considered only when the browser is not visible.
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

// Undoes a spell and hands the screen on, mostly by raising pending flags instead of building the
// next screen itself. With TermModePersistent set it returns at once and the raw view stays
// exactly as it is, saved values included.
void TGUIform::RawTermEnd()
{
    TDataArrivalState& d = DataArrival;
    TRawTerminalState& r = RawTerminal;
    TPendingFlags& p = Pending;
    // 1.
    if (Startup.TermModePersistent) return;
    toLog("RawTermEnd");
    // The host sends a Unibol screen's field list anew after the spell; the old one no longer fits.
    if (Families.AppTypeCode == 2) FinderSettings.UnibolFieldList.clear();
    // Counterpart of StopPauseUpdates in RawTermStart.
    StartPauseUpdates();
    DELayout.DECharWidth = r.SavedDECharWidth;
    const int returnForm = IdleMachine.ReturnForm;
    if (r.UseTermModePanel) {
        // 2. The form's key events always run its own handlers (the key path of the platform layer has
        // no handlers to swap), so there are none to give back.
        r.TopViewerOn = r.TopViewerOnSaved;
        FinderSettings.RawTermPanelMode = false;
        // The start overwrote the title-row settings without saving them, so they are read anew
        // here instead of being restored from RawTerminal.
        ReadTitleRowSettings();
        StartValues.DrawBoxChars = StartValues.DrawBoxCharsDefault;
        DECaretTimer().SetEnabled(false);
        TDataEntryForm* de = DataEntryForm();
        if (de) de->HideCaret();
        FinderSettings.ShowTheCaret = SessionSettings.ShowCursorSetting;
        // Runs before the next window is chosen, so DEUpdateDisplay below already works with the
        // restored row count and panel height.
        PanelTerminalEnd();
        d.RawTermMode = false;
        toLog("RawTermPanelModeEnd");
        // The order of the tests matters: 2 and 1 win over TermMode, but custom-screen mode takes
        // the data-entry branch even when ReturnForm is 3 or 4. A value outside 0 to 4 shows
        // nothing, unless that mode is set.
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
            // A temporary spell uses up its flag and ends without a redraw or a data-entry-ready
            // signal; the other case asks for both and for a new cursor position.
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
        // The header is restored only if the start saved it; the -1 afterwards tells the next
        // start to measure it again.
        if (PanelTop && r.SavedHeaderHeight >= 0) PanelTop->resize(PanelTop->width(), r.SavedHeaderHeight);
        r.SavedHeaderHeight = -1;
        if (PanelRightBottom) PanelRightBottom->resize(PanelRightBottom->width(), 0);
        // The panel is moved far to the right instead of being hidden; the layout run by the next
        // window-mode start brings it back.
        SetRawTermPanelLeft(2000);
        HideTerminal1Control();
        // The browser comes first whether or not the main window is visible. For other targets a
        // hidden main window means that no screen is handed over, and just the cursor position is
        // marked as pending.
        if (returnForm == 2) {
            BrowseFormShow();
            hide();
        } else if (isVisible()) {
            // With a window 1200 wide, the left side gets 600 in the dual layout and 1190
            // otherwise; GUIFormResize then arranges the rest around it.
            const bool dual = MainWindowSettings.DualPanels;
            if (ScrollBoxLeft)
                ScrollBoxLeft->resize(dual ? width() / 2 : width() - 10, ScrollBoxLeft->height());
            GUIFormResize();
            if (Families.AppTypeCode == 2) {
                // The kind the host's last Unibol screen mark announced: 1 a menu.
                if (LatePending.UnibolScreenKind == 1) {
                    if (InitSettings.ShowLogo) ShowLogoInHeader();
                    p.NavigationScreenReady_pending = true;
                } else {
                    p.DataEntryScreenReady_Pending = true;
                }
            } else if (r.RawTermStartedFromMenu && CurrScreenRefresh.TermMode != CustomScreenMode) {
                // A spell begun from a menu returns to navigation, and the main window stays
                // visible unless AutoHTMLmenu is on.
                p.NavigationScreenReady_pending = true;
                if (d.AutoHTMLmenu) hide();
            } else {
                // Whether the custom form or data entry takes over, the main window is hidden
                // afterwards.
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

// Handles each cursor report of the terminal. The steps filter one another: a report that
// CursorReportGoesOn rejects has already updated the stored cursor and caret, but changes neither
// CursorOnRow22 nor the drawn or pending cursor.
void TGUIform::Terminal1TerminalStatus(int row, int col)
{
    // 1., 2.
    if (!HostMessages.MQMsgRawMode) {
        // Only the stored position and the caret rule are skipped here; the report still goes
        // through the steps below.
        toLog("mq-Ignore-Row=" + std::to_string(row) + ";Col=" + std::to_string(col));
    } else {
        Screen.CursorRow = row;
        Screen.CursorCol = col;
        if (Families.WyndSwitch) {
            // A marked cell turns the caret on only at the start of a bevel and otherwise leaves
            // it unchanged. An unmarked cell turns it off, except in raw mode, where the field
            // marks were cleared and the caret would vanish everywhere.
            const bool marked = DEMaps.FieldCells(row, col) != 0;
            if (marked && DEAtStartOfBevel(row, col)) {
                toLog("showTheCaret:=True1");
                FinderSettings.ShowTheCaret = true;
            } else if (!marked && !DataArrival.RawTermMode) {
                FinderSettings.ShowTheCaret = false;
            }
        }
    }
    // 3., 4.
    if (!CursorReportGoesOn(row, col)) return;
    // 5., 6.
    RawTerminal.CursorOnRow22 = row == 22;
    // In raw mode the cursor moves at once, and only in the panel view with the caret on; outside
    // it the move is left pending.
    if (DataArrival.RawTermMode) {
        if (FinderSettings.RawTermPanelMode && FinderSettings.ShowTheCaret)
            if (TDataEntryForm* de = DataEntryForm()) de->MoveTTYCursor(row, col);
    } else {
        CurrScreenRefresh.NewCursorPos_pending = true;
    }
}

void TGUIform::SetRawTermPanelLeft(int left)
{
    // Changes the left edge alone and does nothing before the panel exists.
    if (RawTermPanel1) RawTermPanel1->move(left, RawTermPanel1->y());
}

void ResetRawTerminalForTests()
{
    RawTerminal = TRawTerminalState{};
}
