// The screen hand-offs: settle the session state for a completed screen and give it to the form that shows
// it; the main window's message filter and its own messages.
#include "session/screen_handoffs.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/input/de_input_services.h"
#include "hostcmd/handoff_windows.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "navigation/browse_idle_services.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"
#include "platform/app/window_link.h"
#include "platform/comm/port.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "screen/drawn_lines.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/host_prompts.h"
#include "screen/trequa_hybrid.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QPointer>

#include <algorithm>

TScreenHandoffs ScreenHandoffs;

namespace {

int& TermMode()
{
    return CurrScreenRefresh.TermMode;
}

// The outgoing mode is saved before it is overwritten, so PrevTermMode holds the mode just left.
// Setting the mode already in force makes the two equal.
void SetTermMode(int mode)
{
    DataArrival.PrevTermMode = TermMode();
    TermMode() = mode;
}

// Returned by reference because callers have its Handle filled, removed or set to 0 in the stored
// trigger itself.
TTrigInfo& FirstTrigger(TTrigKind kind)
{
    return TrigSettings.Triggers[kind][0];
}

// UserPromptClosed only sets these flags. The forms go here, called once the menu or outline has
// been put up, and each flag is cleared first so that one request hides its form once.
void HidePendingPromptAndReport()
{
    TDataArrivalState& d = DataArrival;
    if (d.UserPromptHidePending) {
        d.UserPromptHidePending = false;
        HideUserPromptForm();
    }
    if (d.ReportWindowHidePending) {
        d.ReportWindowHidePending = false;
        HideReportForm();
    }
}

// The window that will show a menu page: the data-entry form or the menu browser.
void MenuWindowRect(int& left, int& top, int& width, int& height)
{
    if (Families.MenuInDataEntryForm)
        DEFormRect(left, top, width, height);
    else
        BrowseFormRect(left, top, width, height);
}

void MoveMenuWindow(int left, int top)
{
    if (Families.MenuInDataEntryForm)
        DEFormSetPosition(left, top);
    else
        BrowseFormSetPosition(left, top);
}

void ShowMenuWindow()
{
    if (Families.MenuInDataEntryForm)
        DEFormShow();
    else
        BrowseFormShow();
}

// Index 0 is the base custom form and higher indices are sub-forms, so 0 is a real form here and
// not "none".
bool CustomFormInFrontShown()
{
    return CDEFormVisible(CDEFormInFrontIndex());
}

// ---- F10 --------------------------------------------------------------------------------------------

TF10Facts F10FactsNow()
{
    TF10Facts f;
    const int front = CDEFormInFrontIndex();
    // The test for front > 0 leaves out the base custom form: with that one in front, F10 takes
    // the ordinary routes even if it holds a browser.
    f.SubFormBrowserTakesF10 = AppSwitches.IESubformHandlesF10 && front > 0 && CDEFormVisible(front) &&
                               CDEFormHoldsWebBrowser(front);
    f.ExternalEmulator = Families.AppTypeCode == 5;
    f.RawTerminalData = HostMessages.MQMsgRawMode;
    f.WyndDataEntryFormShown = Families.WyndSwitch && DEFormVisible();
    // Nothing is lost by reporting 0 in raw mode, since RouteF10 decides raw mode before it looks
    // at the memo.
    f.VisibleMemo = f.RawTerminalData ? 0 : VisibleMemoEditor();
    f.ActiveFieldNdx = InputFields.ActiveFieldNdx;
    f.WaitingForKeyboardInput = HostMessages.mqWaitingForKeyboardInput;
    return f;
}

// The text of the active field: its edit box's, or its special control's for the other kinds.
std::string ActiveFieldText(int n)
{
    // Guards the 1-based Bevels array; an index outside 1 to MaxBevels yields an empty text. Kind
    // 0 is read through the field's EditNdx, the other kinds by the field number itself.
    if (n < 1 || n > MaxBevels) return std::string();
    const tBevels& b = InputFields.Bevels[n];
    return b.Kind != 0 ? DESpecialControlText(n) : DEEditControlText(b.EditNdx);
}

// ---- Winsock retry ----------------------------------------------------------------------------------

void CloseWinsockPortAfterError(TGUIform& form)
{
    toLog("wm_CloseWinsockPort1");
    // The retry covers only the time before the first connection. After that the message changes
    // nothing here, neither the port nor the count.
    if (SessionState.WinsockPort1wasConnected) return;
    toLog("ClosingWinsockPort-BeforeRemoveTriggers");
    // The triggers come off while the port is still open. ReopenWinsockPort mirrors this: it opens
    // the port first and adds them afterwards.
    form.RemoveDataTriggers();
    toLog("ClosingWinsockPort-BeforeClosingPort");
    if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
    toLog("ClosingWinsockPort-AfterClosingPort");
    // Starting from 0, the first and second errors each post a reopen and the third closes the
    // main window. The reopen is posted, not called, so it runs after this handler has returned.
    const int count = ++ScreenHandoffs.WinsockErrorCount;
    toLog("NewWinsockErrorCount=" + std::to_string(count));
    if (count < 3)
        pf::Application().PostMessage(&form, wm_OpenWinsockPort1);
    else
        form.close();
}

void ReopenWinsockPort(TGUIform& form)
{
    // Tracing is set up before Open below, so that the opening itself can be traced.
    if (LogState.LoggingEnabled) {
        if (SessionPorts.ApdComPort1) SessionPorts.ApdComPort1->Trace().SetState(pf::TTraceState::On);
        if (SessionPorts.ApdWinsockPort1) {
            pf::TPortTrace& trace = SessionPorts.ApdWinsockPort1->Trace();
            trace.SetLogFileName((pf::AppDir() + "\\" + Startup.SessionId + ".LOG").substr(0, 255));
            trace.SetState(pf::TTraceState::On);
        }
    }
    // With the host's output coming through the external emulator, the port stays closed and gets
    // no triggers; only the trace settings above have been applied.
    if (Families.ExternalEmulatorMode) return;
    if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Open();
    form.AddDataTriggers();
}

// ---- user prompt closed -----------------------------------------------------------------------------

void UserPromptClosed()
{
    // Prepares for the next prompt: its start trigger is armed, and in system mode 1 the shell
    // prompt is watched for and the end trigger dropped. The windows on screen are only marked
    // here; HidePendingPromptAndReport hides them when the next menu or outline is up.
    const bool serial = UsingSerialConnection();
    // No triggers on the network port while the host's output comes through an external emulator.
    const bool triggers = serial || !Families.ExternalEmulatorMode;
    pf::TPort& port = PortInUse();
    if (triggers)
        RegisterTriggerIfMissing(port, FirstTrigger(tkUserPromptStart).Handle,
                                 FirstTrigger(tkUserPromptStart).TrigString);
    if (Families.SystemMode == 1) {
        // A handle other than 0 means the shell prompt trigger is already registered. Where
        // triggers may not be used, the ShellPromptWatch flag takes its place.
        if (SessionPorts.ShellPromptTriggerHandle == 0) {
            if (triggers)
                RegisterTriggerIfMissing(port, SessionPorts.ShellPromptTriggerHandle, "$ ");
            else
                DataArrival.ShellPromptWatch = true;
        }
        // A reference, so that the 0 below lands in the trigger record. In that case the handle is
        // only forgotten and the port is not called.
        uint16_t& end = FirstTrigger(tkUserPromptEnd).Handle;
        if (triggers)
            RemoveTriggerIfRegistered(port, end);
        else
            end = 0;
    }
    if (ReportFormExists()) {
        // The report's text is cleared at once, while its window stays until the pending hide is
        // carried out.
        ReportFormClearTerminal();
        DataArrival.ReportWindowHidePending = true;
    }
    if (UserPromptFormExists()) DataArrival.UserPromptHidePending = true;
    SetTermMode(6);
}

// ---- the message table ------------------------------------------------------------------------------

struct TMessageRow
{
    // AppMessage compares this with the arriving message and runs the first row that matches, so a
    // second row with the same number would not be reached.
    unsigned Msg;
    bool OwnOnly;       // posted by nobody inside the system: taken from this program only, never a peer
    bool MarksHandled;  // the message goes no further
    // A plain function pointer: the lambdas in the table can capture nothing and work on the form
    // they are given.
    void (*Run)(TGUIform& form);
};

// In the order the filter tests them, after F10.
// clang-format off
const TMessageRow MessageRows[] = {
    // message                 own only  handled  what it does
    {wm_CloseWinsockPort1,     false,    false,   CloseWinsockPortAfterError},
    {wm_OpenWinsockPort1,      false,    false,   ReopenWinsockPort},
    {wm_GetPassword,           true,     false,   [](TGUIform& f) { f.getPassword(); }},
    {wm_GetUserID,             true,     false,   [](TGUIform& f) { f.getUserID(); }},
    {wm_EnableScreen,          false,    false,   [](TGUIform&) { EnableScreen(); }},
    {wm_SendUserID,            true,     true,    [](TGUIform& f) { f.HandleSendUserID(); }},
    {wm_DataEntryScreenReady,  true,     true,    [](TGUIform& f) { f.HandleDataEntryScreenReady(); }},
    {wm_NavScreenReady,        true,     true,    [](TGUIform& f) { f.HandleNavScreenReady(); }},
    {wm_UserPromptClosed,      false,    true,    [](TGUIform&) { UserPromptClosed(); }},
};
// clang-format on

// ---- HandleHTMLmenu's steps -------------------------------------------------------------------------

// Step 2: the window that shows the menu is centred over the custom form in front.
void CentreMenuWindowOverCustomForm()
{
    int cl = 0, ct = 0, cw = 0, ch = 0;
    CDEFormRect(CDEFormInFrontIndex(), cl, ct, cw, ch);
    int l = 0, t = 0, w = 0, h = 0;
    MenuWindowRect(l, t, w, h);
    // Only the position is changed. The menu window keeps its own size, which is read just to work
    // out the offsets.
    const TCentredPosition p = CentredOver(cl, ct, cw, ch, w, h);
    MoveMenuWindow(p.Left, p.Top);
}

// Step 5. False when the embedded menu of the host message protocol took the page: nothing more is done.
bool LoadMenuPage()
{
    // The order of the cases is a priority: a page aimed at a frame, then the embedded menu, then
    // a step in the history, then a plain load. A request that loses stays pending; a history
    // index, for instance, survives the loading of a targeted frame.
    THostMessages& mq = HostMessages;
    TMenuPages& pages = MenuPages;
    if (mq.HTMLtargetedFilePending) {
        // Cleared before the load, so one request loads one frame and the next menu takes the
        // normal path.
        mq.HTMLtargetedFilePending = false;
        toLog("theFrame=" + mq.theFrame);
        if (pages.UseIEforMenus) {
            BrowseWebBrowserLoadFrame(pages.HTMLmenuFile, mq.theFrame);
        } else {
            BrowseFrameViewerLoadFrame(pages.HTMLmenuFile, mq.theFrame);
            BrowseFrameViewerRefresh();
        }
    } else if (mq.mqEmbeddedMenuInitMsgRcvd) {
        // Takes back the 2 that HandleHTMLmenu has just stored. The false below makes it stop
        // there, so no window is swapped and any queued keys stay in the queue.
        IdleMachine.ReturnForm = 0;
        DEmqLoadEmbeddedMenu();
        return false;
    } else if (pages.PendingHistoryNdx > -1) {
        // Entry 0 is a valid place in the history, which is why "none" is -1 and why -1 is put
        // back after use.
        toLog("HistoryNdxToLoad=" + std::to_string(pages.PendingHistoryNdx));
        if (Families.MenuInDataEntryForm)
            DEBackgroundHTMLViewerGoToHistory(pages.PendingHistoryNdx);
        else
            BrowseFrameViewerGoToHistory(pages.PendingHistoryNdx);
        pages.PendingHistoryNdx = -1;
    } else if (Families.MenuInDataEntryForm) {
        // UseIEforMenus is not consulted in this case: inside the data-entry form the background
        // HTML viewer shows the menu either way.
        DEShowMenuInDEform();
        DERefreshBackgroundHTMLViewer();
        DESetBackgroundHTMLViewerActiveFrame("Main");
    } else if (pages.UseIEforMenus) {
        BrowseWebBrowserNavigate(pages.HTMLmenuFile);
    } else {
        BrowseLoadFile(pages.HTMLmenuFile);
        BrowseFrameViewerRefresh();
        BrowseFrameViewerSetActiveFrame("Main");
    }
    return true;
}

// Step 7: the menu's window comes to the front, and the window it replaces goes.
void BringMenuWindowForward(TGUIform& form)
{
    // Arrives as 2 from HandleHTMLmenu. It becomes 1 when the main window was visible and 0 when
    // the data-entry form was, or when that form shows the menu itself; with a custom form in
    // front it stays 2.
    int& returnForm = IdleMachine.ReturnForm;
    if (CustomFormInFrontShown()) {
        const int front = CDEFormInFrontIndex();
        if (front > 0) {
            // The flag stays up until every sub-form is closed and the base form is in front
            // again, so code run by these closings finds it set.
            CDESetClosingAllSubForms(true);
            // front was read before the loop, so the bound holds even if a closing changes the
            // index. With front at 3, forms 1, 2 and 3 are closed in that order and form 0 is
            // enabled last.
            for (int i = 1; i <= front; ++i) {
                CDEEnableForm(i);
                CDECloseForm(i);
            }
            CDESetFormInFrontIndex(0);
            CDEEnableForm(0);
            CDESetClosingAllSubForms(false);
        }
        // The menu is shown before the base form is hidden, so the program is not left without a
        // window in between.
        ShowMenuWindow();
        CDEHideForm(0);
    } else if (Families.MenuInDataEntryForm) {
        DEFormShow();
        if (form.isVisible()) form.hide();
        returnForm = 0;
    } else {
        BrowseFormShow();
        // Visibility has to be read before anything is hidden. The data-entry form can still be
        // tested below because HandleHTMLmenu hides it only after this function returns.
        if (form.isVisible()) {
            returnForm = 1;
            form.hide();
        } else if (DEFormVisible()) {
            returnForm = 0;
        }
    }
}

// Step 12: the keys typed while the screen was coming go to the menu browser, oldest first.
void ReplayTypeAhead(TGUIform& form)
{
    TTypeAhead& q = TypeAhead;
    int guard = TypeAheadSlots;  // a full turn of the ring at most, whatever the indices say
    while (q.ReadNdx != q.WriteNdx && guard-- > 0) {
        // An index outside the slots restarts at 0 before it is used; otherwise the next line
        // would reach past the array.
        if (q.ReadNdx < 0 || q.ReadNdx >= TypeAheadSlots) q.ReadNdx = 0;
        TTypeAheadSlot& slot = q.Slots[q.ReadNdx];
        toLog("Dequeue2=" + std::to_string(slot.Key));
        toLog("DequeueTail2=" + std::to_string(q.ReadNdx));
        // The slot is released and the index moved on before the key is delivered, so a replay
        // started from a key handler would not deliver the same key again. The index wraps: from
        // the last slot it goes to 0.
        slot.Used = 0;
        q.ReadNdx = (q.ReadNdx + 1) % TypeAheadSlots;
        if (slot.Key == pf::VK_TAB) {
            // Tab does not go to the browser window like the other keys. The main window's key
            // handler gets it directly, with 4096 added to its code; the sum is kept in a local so
            // that the slot's key stays as queued.
            int key = slot.Key + 4096;
            form.FormKeyDown(key, slot.Shift);
        } else {
            pf::PostKeyToWindow(BrowseFormWindow(), slot.Key, slot.Shift);
        }
    }
    toLog("Dequeue2Exit");
}

// ---- HandleDataEntryScreenReady's Unibol menu -------------------------------------------------------

// The first column of c in row r of the model (1-based), 0 when none.
int ColumnOf(int row, unsigned char c)
{
    // Columns count from 1, so 0 cannot be confused with a hit. The row is not checked here and
    // must be one in use; FindUnibolMenuBox limits it beforehand.
    const int cols = CurrScreenColsInUse();
    for (int col = 1; col <= cols; ++col)
        if (Screen.CurrScreenChars(row, col) == c) return col;
    return 0;
}

}  // namespace

// ---- pure parts -------------------------------------------------------------------------------------

TF10Route RouteF10(const TF10Facts& f)
{
    // The first test that holds decides, so the order is the priority. With no raw data, no memo
    // and field 4 active, F10 leaves the field; if the host is waiting for keyboard input, the
    // same facts give a plain key message. Raw mode must come before the memo and field tests,
    // which concern the protocol only.
    if (f.SubFormBrowserTakesF10) return TF10Route::BrowserElement;
    if (f.ExternalEmulator) return TF10Route::Swallowed;
    if (f.RawTerminalData)
        return f.WyndDataEntryFormShown ? TF10Route::DataEntryKeyHandler : TF10Route::HostSequence;
    if (f.VisibleMemo > 0) return TF10Route::MemoIgnores;
    if (f.ActiveFieldNdx > 0 && !f.WaitingForKeyboardInput) return TF10Route::FieldLeaveMessage;
    return TF10Route::KeyInputMessage;
}

// Left 100, width 800 and inner width 600 give 100 + 200 / 2 = 200. Left 20, width 400 and inner
// width 501 give 20 - 50 = -30, which is raised to 1.
TCentredPosition CentredOver(int left, int top, int width, int height, int innerWidth, int innerHeight)
{
    // Truncated towards zero, as the halves of a negative difference are.
    return {std::max(1, left + (width - innerWidth) / 2), std::max(1, top + (height - innerHeight) / 2)};
}

// With 236 in row 5, column 10, and 234 in row 6 and in row 12, column 40, the search for the
// bottom starts at row 7. Row 6 is passed over and the box is rows 5 to 12, columns 10 to 40.
// Without both markers Found stays false and the numbers stay 0.
TUnibolMenuBox FindUnibolMenuBox(int lastRow)
{
    TUnibolMenuBox box;
    lastRow = std::min(lastRow, CurrScreenRowsInUse());
    int r = 0;
    for (int row = 1; row <= lastRow && r == 0; ++row)
        if (ColumnOf(row, 236) > 0) r = row;
    if (r == 0) return box;
    // Only the first row with a top marker is tried.
    for (int s = r + 2; s <= lastRow; ++s) {
        if (ColumnOf(s, 234) == 0) continue;
        box.Found = true;
        box.TopRow = r;
        box.BottomRow = s;
        box.LeftCol = ColumnOf(r, 236);
        box.RightCol = ColumnOf(s, 234);
        break;
    }
    return box;
}

// ---- the filter -------------------------------------------------------------------------------------

void F10AsHostKey(TGUIform& form, const TF10Facts& facts, bool& Handled)
{
    switch (RouteF10(facts)) {
    // Leaves before the assignment at the end, so the message travels on to the browser; the other
    // routes all finish as handled.
    case TF10Route::BrowserElement: Handled = false; return;
    case TF10Route::Swallowed: break;
    case TF10Route::DataEntryKeyHandler: {
        int key = pf::VK_F10;
        DEFormKeyDown(key, 0);
        break;
    }
    case TF10Route::HostSequence: {
        // The result of OutputString is not used: F10 counts as handled even when the port is
        // closed and nothing goes out.
        std::string keys;
        form.GetFKeyValue(10, keys);
        form.OutputString(keys);
        break;
    }
    case TF10Route::MemoIgnores:
        toLog("MemoVisible[" + std::to_string(facts.VisibleMemo) + "]-Ignore-F10");
        break;
    case TF10Route::FieldLeaveMessage:
        // The field's text is read at this moment, so the host gets what stands in the field when
        // F10 is pressed.
        mqFieldLeaveMsg(ActiveFieldText(facts.ActiveFieldNdx), facts.ActiveFieldNdx,
                        mqMapVirtualKey(pf::VK_F10, 0));
        break;
    case TF10Route::KeyInputMessage: mqKeyInputMsg(mqMapVirtualKey(pf::VK_F10, 0)); break;
    }
    Handled = true;
}

void TGUIform::AppMessage(pf::TMessage& Msg, bool& Handled)
{
    // System keys end here whether or not they are F10. Handled is untouched for the others, which
    // therefore go on to their window.
    if (Msg.Msg == pf::WM_SYSKEYDOWN) {
        if (Msg.WParam == pf::VK_F10) F10AsHostKey(*this, F10FactsNow(), Handled);
        return;
    }
    // A message without a row leaves the loop with Handled as it was, so foreign messages pass
    // through the filter unchanged.
    for (const TMessageRow& row : MessageRows) {
        if (row.Msg != Msg.Msg) continue;
        if (row.OwnOnly && Msg.FromPeer) {
            // Another program may not make the session act as if it had posted this itself.
            toLog("PeerMessageDropped=" + std::to_string(Msg.Msg));
            // Marked as handled so that the dropped message does not reach its window either.
            Handled = true;
            return;
        }
        row.Run(*this);
        // Handled is only ever raised here. A row that does not mark it lets the message go on to
        // the window, where HandleMessage declines it.
        if (row.MarksHandled) Handled = true;
        return;
    }
}

bool TGUIform::HandleMessage(pf::TMessage& m)
{
    // The window's own numbered messages were acted on by the application's filter (AppMessage).
    if (m.Msg != pf::WM_COPYDATA || m.LParam == 0) return false;
    // LParam carries the address of the copy-data record, hence the test for 0 before it is
    // dereferenced.
    WMCopyData(*reinterpret_cast<const pf::TCopyData*>(m.LParam));
    return true;
}

void InstallAppMessage(TGUIform& form)
{
    // The filter belongs to the application and can outlive the form. A QPointer turns null when
    // the form is destroyed, and messages then pass unfiltered instead of reaching a dead object.
    QPointer<TGUIform> f(&form);
    pf::Application().SetMessageFilter([f](QObject*, pf::TMessage& m) {
        if (!f) return false;
        bool handled = false;
        f->AppMessage(m, handled);
        return handled;
    });
}

// ---- the hand-offs ----------------------------------------------------------------------------------

void TGUIform::HandleSendUserID()
{
    mqLoginMsg();
}

void TGUIform::HandleDataEntryScreenReady()
{
    TDataArrivalState& d = DataArrival;
    // 1.
    DEFormState.HTMLClickPending = false;
    // In persistent terminal mode only the pending click is dropped; fields, triggers and windows
    // stay as they are.
    if (Startup.TermModePersistent) return;
    // 2.
    if (Families.MenuInDataEntryForm) DEHideBackgroundHTMLViewer();
    toLog("HandleDataEntryScreenReady");
    // 3. The shell prompt is looked for only on menus.
    d.ShellPromptWatch = false;
    // HandleNavScreenReady arms the watch again. Left on, a "$ " inside the text of a data-entry
    // screen could be taken for a shell prompt.
    RemoveTriggerIfRegistered(PortInUse(), SessionPorts.ShellPromptTriggerHandle);
    // 4. to 9.
    UpdateCurrScreen();
    // State 2 is set by HandleHTMLmenu when the screen that came with a menu also has input
    // fields.
    if (Families.Trequaapp && d.TrequaHybridState == 2) DEHandleTrequahybrid();
    if (Families.PrydaSwitch) d.LastPrydaMenuId.clear();
    DESetupDEbtns();
    if (Families.AppTypeCode == 3 && !d.RawTermMode) DEAdjustStatusRows();
    if (Families.AppTypeCode == 4 && !d.RawTermMode) Pending.TrimbelMsgCheckPending = true;
    if (FinderSettings.UseBeveledLines || FinderSettings.usePanelsForSubWindows) SetupDrawnLinesInfo();
    // 10. A menu inside a Unibol data-entry screen, between a top and a bottom marker.
    if (Families.AppTypeCode == 2 && Families.CorvaneSwitch) {
        const TUnibolMenuBox box = FindUnibolMenuBox(FinderSettings.DELastRow);
        if (box.Found) {
            const int cols = CurrScreenColsInUse();
            // Blanks what stands beside the box so that it is not read as menu text. For rows 5 to
            // 12 and columns 10 to 40, rows 6 to 11 lose columns 1 to 9 and everything from column
            // 41 on.
            for (int r = box.TopRow + 1; r < box.BottomRow; ++r) {
                for (int c = 1; c < box.LeftCol; ++c)
                    Screen.CurrScreenChars(r, c) = ' ';
                for (int c = box.RightCol + 1; c <= cols; ++c)
                    Screen.CurrScreenChars(r, c) = ' ';
            }
            // The objects of the previous menu go first, so the outline holds only what is built
            // from this box.
            ClearNavObjects();
            ClearHeaderObjects();
            // For a box in rows 5 to 12 this reads rows 6 to 10: the marker rows and the row just
            // above the bottom one are left out.
            BuildNavFromTE(box.TopRow + 1, box.BottomRow - 2);
            DisplayAsOutlineFromTE();
        }
    }
    // 11.
    if (Families.AppTypeCode == 2) {
        // A search limited to position 0, in effect "starts with"; the same text further along the
        // row does not count.
        if (TerminalRowText(14).rfind("<QUILLON_MENU>", 0) == 0) {
            d.MenuInUnibolStatusScreen = true;
            toLog("MenuInUnibolStatusScreen:=True");
        } else {
            d.MenuInUnibolStatusScreen = false;
            // The panel is not closed here, only marked for closing.
            if (DEMenuSWpanelVisible()) DEFormState.MenuSWpanelClosePending = true;
        }
    }
    // 12. to 14.
    pf::Application().SetDefaultCursor();
    // The window is shown after the fields, lines and any embedded menu have been prepared, so it
    // does not come up with the previous content.
    ShowDataEntryWindow();
    if (Families.Trequaapp && d.TrequaHybridState == 3) hideTrequahybridScreen(4);
    // In raw mode the request is kept, and a later data-entry screen outside raw mode carries it
    // out.
    if (!HostMessages.MQMsgRawMode && HostMessages.mqMenuPanelClosePending) {
        HostMessages.mqMenuPanelClosePending = false;
        DEHideMenuSWpanel();
    }
}

void TGUIform::HandleNavScreenReady()
{
    TDataArrivalState& d = DataArrival;
    // 1. to 5.
    toLog("HandleNavScreenReady");
    d.MenuInUnibolStatusScreen = false;
    // Set by HandleHTMLmenu. While the browser shows the menus no outline is built, and the prompt
    // triggers stay as they are.
    if (d.BrowseFormInUse) {
        toLog("BrowserMode-ignore-NavScreen");
        return;
    }
    // The browser is hidden by a timer, not at once. HandleHTMLmenu stops the same timer, so a
    // menu page that arrives in time keeps the window on screen.
    if (BrowseFormVisible() && SessionTimers.BrowseFormHideTimer)
        SessionTimers.BrowseFormHideTimer->SetEnabled(true);
    if (d.RawTermMode) {
        // With this switch the raw terminal stays up and the hand-off ends; otherwise raw mode is
        // closed and the outline is built as usual.
        if (Families.CorvaneSwitch) return;
        RawTermEnd();
    }
    if (FinderSettings.PutDERow1inTitleBar) PutRow1inTitleBar();
    // 6. The triggers of the next prompt. On the network, system mode 2 arms nothing, and with the host's
    // output in an external emulator no trigger is registered or removed (the handles are cleared).
    const bool serial = UsingSerialConnection();
    if (serial || Families.SystemMode != 2) {
        const bool triggers = serial || !Families.ExternalEmulatorMode;
        pf::TPort& port = PortInUse();
        d.ShellPromptWatch = true;
        if (Families.SystemMode == 1) {
            if (!Families.ExternalEmulatorMode)
                RegisterTriggerIfMissing(port, SessionPorts.ShellPromptTriggerHandle, "$ ");
            // After a menu the next thing to expect is the start of a prompt, so the start trigger
            // is armed and the end trigger is dropped until a prompt is running.
            uint16_t& end = FirstTrigger(tkUserPromptEnd).Handle;
            if (triggers) {
                RegisterTriggerIfMissing(port, FirstTrigger(tkUserPromptStart).Handle,
                                         FirstTrigger(tkUserPromptStart).TrigString);
                RemoveTriggerIfRegistered(port, end);
            } else {
                end = 0;
            }
        }
    }
    // 7., 8.
    SetRawTermPanelLeft(2000);
    ClearNavObjects();
    ClearHeaderObjects();
    HideDataEntryWindow();
    BuildNavFromTE(1, TrigSettings.MenuLastRow);
    pf::Application().SetDefaultCursor();
    DisplayAsOutlineFromTE();
    // Comes last, so the old prompt and report windows cover the screen until the outline is
    // displayed.
    HidePendingPromptAndReport();
}

void TGUIform::HandleHTMLmenu()
{
    TDataArrivalState& d = DataArrival;
    // 1. to 4.
    if (Startup.TermModePersistent) return;
    toLog("HandleHTMLmenu");
    // Has to run while the custom form is still visible, because BringMenuWindowForward closes its
    // sub-forms and hides it.
    if (CustomFormInFrontShown()) CentreMenuWindowOverCustomForm();
    BrowseFormEnable();
    if (Families.Trequaapp) {
        // Brings BevelCount up to date for the current screen before it is tested.
        FindInputFields();
        if (InputFields.BevelCount > 0) d.TrequaHybridState = 2;
    }
    d.MenuInUnibolStatusScreen = false;
    // Stops a hide that HandleNavScreenReady may have started; otherwise the timer could take away
    // the menu about to be shown.
    if (SessionTimers.BrowseFormHideTimer) SessionTimers.BrowseFormHideTimer->SetEnabled(false);
    d.BrowseFormInUse = true;
    pf::Application().SetDefaultCursor();
    // The starting value; the steps below replace it with 1 or 0 according to the window that was
    // showing.
    IdleMachine.ReturnForm = 2;
    // 5. to 7.
    if (!LoadMenuPage()) return;
    getBrowseFormCaption();
    BringMenuWindowForward(*this);
    // 8. to 12.
    if (!Families.MenuInDataEntryForm) {
        if (DEFormVisible()) DEFormHide();
        if (Families.WyndSwitch) {
            // Spoils the record of the last built data-entry screen: -1 is a count no real screen
            // can have.
            Screen.LastBuiltScreenXAttribs(1, 1) = 255;
            DEFormState.BevelCountPrev = -1;
        }
    }
    // State 2, possibly set a moment ago, is deliberately absent from this test:
    // HandleDataEntryScreenReady still needs it.
    if (Families.Trequaapp && (d.TrequaHybridState == 3 || d.TrequaHybridState == 1))
        hideTrequahybridScreen(3);
    // The authorization page stays open; other pages start closing. The whole path is compared
    // exactly, so the same file name in another folder counts as another page.
    if (HTMLPop1FormVisible() &&
        HTMLPop1FormCurrentPage() != pf::AppDir() + "\\runfiles\\JovikAuthorizationCode.htm") {
        HTMLPop1FormStartCloseTimer();
        toLog("HTMLPop1Form.ClosePendingTimer.Enabled:=True4");
    }
    HidePendingPromptAndReport();
    // Comes last because the keys are meant for the menu, which must be loaded and in front to
    // receive them.
    if (TypeAhead.KeyStrokeQueuing) ReplayTypeAhead(*this);
}

void TGUIform::hideTrequahybridScreen(int CallerCode)
{
    // CallerCode serves only the log: 3 is the menu hand-off and 4 the data-entry one.
    toLog("hideTrequahybridScreen" + std::to_string(CallerCode));
    // The state is reset even when the viewer is not visible and nothing is left to take down.
    DataArrival.TrequaHybridState = 0;
    if (!DEHybridMenuViewerVisible()) return;
    DEHideHybridMenuViewer();
    DERemoveMainMenu();
    if (!FinderSettings.UseBackGroundImage) DERestoreDEPanel1Layout();
}

void ResetScreenHandoffsForTests()
{
    ScreenHandoffs = TScreenHandoffs{};
}
