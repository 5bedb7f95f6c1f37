// The idle step machine: the pass, its fixed order and the steps I-1 to I-24. The steps from I-31 on
// are in session/idle_step_late.cpp.
#include "session/idle_step.h"

#include "customforms/cde_idle_services.h"
#include "customforms/cde_idle_steps.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_idle_steps.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_steps.h"
#include "designer/designer_services.h"
#include "hostcmd/dialog_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/modal_text_form.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "navigation/browse_idle_steps.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "screen/browse_boxes.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/mail_zip.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"
#include "session/data_arrival.h"
#include "session/dialogs_in_front.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/ssh_relay.h"
#include "session/update_curr_screen.h"
#include "settings/html_msg_form.h"

#include <exception>

// A pass polls rather than reacts: other code leaves requests in shared records such as Pending,
// DataArrival and HostMessages, and the steps pick them up, clear them and call the routine that
// does the work. TGUIform::IdleStep runs the rows of IdleStepTable in order, and StartIdleMachine
// hooks it to the application's idle event and to a timer. StepI4 brings the screen model up to
// date and sets ScreenRefreshed, which StepI5 and StepI9 read later in the same pass, so it has to
// stay ahead of them. Work that must wait while updates are paused tests UP() and leaves its
// request set, so it is postponed, not lost.
TPendingFlags Pending;
TIdleMachine IdleMachine;

namespace {

// Asked afresh at each test and not kept in a local, because a call made earlier in the same step
// may pause or resume updates.
bool UP()
{
    return SessionTimers.UpdatesPaused;
}

// Returns a reference, so TermMode() = 3 writes the shared record. The steps here pair the value 1
// with a menu trigger and the value 3 with data entry.
int& TermMode()
{
    return CurrScreenRefresh.TermMode;
}

double Now()
{
    return ElapsedSinceFirstCall();
}

// ---- I-1 ------------------------------------------------------------------------------------------

void StepI1(TGUIform& form)
{
    // Requests in this step are cleared before their routine is called, so one raised again during
    // the call stays set for a later pass instead of being wiped afterwards.
    TDataArrivalState& d = DataArrival;
    TPendingFlags& p = Pending;
    if (d.AutoResponsePending && !UP()) {
        d.AutoResponsePending = false;
        // Auto responses answer log-in prompts, and nothing in their configuration tells a user id from
        // a password: none reaches a log or the port trace in clear (the host gets the real bytes).
        for (const std::string& text : d.AutoResponseQueue) {
            // The mask has one star per character: a five-character answer is logged as five
            // stars, which still shows that it was sent and how long it was.
            toLog("OutputAutoResponse:" + std::string(text.size(), '*'));
            form.OutputString(text, true);
        }
        d.AutoResponseQueue.clear();
    }
    // Forces data entry when the terminal is in mode 1 with the browse form in use, no menu
    // trigger has arrived and row 1, column 41 lacks the inverse bit. The mask test ignores other
    // attribute bits at that place.
    if (Families.VarnelWorld && !UP() && !d.MenuTriggerReceived && d.BrowseFormInUse && TermMode() == 1 &&
        (Screen.CurrScreenXAttribs(1, 41) & XAttrInverse) == 0) {
        toLog("ForceVarnelDEtrig");
        form.DETriggerReceived();
    }
    // Goes from the highest number down, so with requests for 3 and 7 form 7 is hidden first.
    // Slots 1 to 20 are used and slot 0 is not looked at.
    for (int n = 20; n >= 1; --n)
        if (p.CDESubFormHideRequest[n]) {
            p.CDESubFormHideRequest[n] = false;
            toLog("HideCDESubForm=" + std::to_string(n));
            CDEHideSubForm(n);
        }
    if (p.SSHConnectPending) {
        p.SSHConnectPending = false;
        PerformSSHconnection();
    }
    if (p.SSHBytesPending > 0) {
        // Zeroed before the fetch: bytes counted while fetchSSHdata runs make the count positive
        // again, and the next pass fetches them.
        p.SSHBytesPending = 0;
        fetchSSHdata();
    }
    if (p.ComboActivatePending) {
        p.ComboActivatePending = false;
        DEActivateCRP();
    }
    if (p.ComponentActivatePending) {
        p.ComponentActivatePending = false;
        DEMakeComponentActive(p.ComponentActivateIndex);
    }
    if (p.CaptureCUIpending) {
        toLog("CaptureCUIpending3:=F");
        p.CaptureCUIpending = false;
        DesignerCaptureCUI();
    }
    if (p.ExitRequestPending) {
        p.ExitRequestPending = false;
        // Leave without the exit warning; the main window's close does the rest.
        SessionState.SkipExitWarning = true;
        SessionState.EmergencyExit = true;
        form.close();
    }
}

// ---- I-2 ------------------------------------------------------------------------------------------

void StepI2(TGUIform& form)
{
    TPendingFlags& p = Pending;
    // The deadline has to be on the clock of Now(), the time elapsed since its first call, not the
    // time of day. Once it has passed, the screen is enabled again without waiting further for the
    // calendar message.
    if (p.CalendarTimeoutPending && Now() > p.CalendarTimeoutDeadline) {
        p.CalendarTimeoutPending = false;
        toLog("PlanningCalendarRealtimeMsgTimeout");
        EnableScreen();
    }
    // The request stays pending while the form is hidden, the index is not positive or the due
    // time has not passed. Once it is taken up it is used up: if the cursor has meanwhile left
    // that field, the field is not activated and nothing is retried.
    if (p.ReActivateFieldPending && p.ReActivateFieldIndex > 0 && DEFormVisible() &&
        Now() > p.ReActivateFieldDue) {
        p.ReActivateFieldPending = false;
        toLog("ReActivateFieldPending:=False5");
        if (DECUIcursorIn(p.ReActivateFieldIndex)) DEMakeComponentActive(p.ReActivateFieldIndex);
    }
    DECursorFollowUp();
    CDEDoIdleLoop();
    if (EmailQueueCurrentSlotInUse() && !EmailSendInProgress) {
        // Set before the send is started, because GenerateEmailMsg only starts a thread and
        // returns; without it the next pass could start a second send for the same queue slot.
        EmailSendInProgress = true;
        form.GenerateEmailMsg();
    }
}

// ---- I-3 ------------------------------------------------------------------------------------------

void StepI3(TGUIform& form)
{
    TPendingFlags& p = Pending;
    if (p.ReloadCalsPending) {
        toLog("ReloadCalsPending:=F");
        p.ReloadCalsPending = false;
        CDEReloadCalendars();
    }
    if (p.ReloadCBlistsPending) {
        toLog("ReloadCBlistsPending:=F");
        p.ReloadCBlistsPending = false;
        CDEReloadComboBoxLists();
    }
    if (p.XLSConvertPending) {
        p.XLSConvertPending = false;
        CDEConvertTextFileToXLS(p.XLSConvertTextFile, p.XLSConvertXLSFile);
    }
    // Unlike the three requests above, this one waits for the end of a pause. The order matters:
    // the switches are read first because the family set-up after them depends on their new
    // values.
    if (p.SettingsReloadPending && !UP()) {
        p.SettingsReloadPending = false;
        ReadApplicationSwitches();
        // A reload may turn the Wynd or Tolva family on: their forms and settings come with it.
        SetUpWyndAndTolva();
        form.LoadIniVariables1();
        DELoadIniVariables2();
    }
}

// ---- I-4: the only place where ordinary host output reaches the model between quiet times ---------

void StepI4(TGUIform& form)
{
    TIdleMachine& m = IdleMachine;
    // Cleared at the start of the step, so it is true only in a pass that really refreshed the
    // model. Steps that read the model use it to avoid repeating their work on an unchanged
    // screen.
    m.ScreenRefreshed = false;
    // Compares counts instead of using a flag, so several arrivals cost one refresh: with 7 last
    // seen and 10 now, the model is updated once and 10 is remembered. During a pause the
    // difference remains, and the first pass after it catches up.
    if (!UP() && DataArrival.TriggerAvailCount != m.LastSeenTriggerAvailCount) {
        // Stored before the update, so output counted while UpdateCurrScreen runs still differs
        // from it and causes another refresh in the next pass.
        m.LastSeenTriggerAvailCount = DataArrival.TriggerAvailCount;
        form.UpdateCurrScreen();
        m.ScreenRefreshed = true;
    }
}

// ---- I-5, I-6 -------------------------------------------------------------------------------------

void StepI5(TGUIform& form)
{
    TIdleMachine& m = IdleMachine;
    // The deferred triggers are judged by what the model shows, so they stay stored until a pass
    // has refreshed it.
    if (m.ScreenRefreshed) form.handleDeferredMenuEndTrig();
    if (Families.MenuInDataEntryForm && m.ScreenRefreshed && Families.RulkSwitch &&
        DEBackgroundHTMLViewerVisible()) {
        // A one-character, zero-terminated string for the text search. One top-left corner in rows
        // 3 to 20 is enough, and the break keeps the buttons from being set up once per matching
        // row.
        const char corner[] = {char(FrameTopLeft), 0};
        for (int r = 3; r <= 20; ++r)
            if (ModelRowContains(r, 80, corner)) {
                toLog("Rulk-BackgroundHTMLViewer.Visible");
                DESetupDEbtns();
                break;
            }
    }
    if (Families.DastrelSwitch && m.ScreenRefreshed) {
        if (ModelRowContains(1, 80, "HFL TORQUE")) {
            // Tests for equality, not for the bit: the cell under the cursor must be inverse and
            // nothing else, so an inverse cell that is also underlined does not count as a menu.
            if (Screen.CurrScreenXAttribs(Screen.CursorRow, Screen.CursorCol) == XAttrInverse) {
                toLog("Dastrex-MenuTrigger");
                DataArrival.MenuTriggerReceived = true;
                DataArrival.PrevTermMode = TermMode();
                TermMode() = 1;
                m.DastrelMenuSeen = true;
            }
        } else if (m.DastrelMenuSeen && TermMode() != 3) {
            toLog("Dastrex-DE-Trigger");
            form.DETriggerReceived();
        }
    }
    // The prompt is exactly 20 characters long and is compared with 20 columns of row 23, so it
    // must begin in column 1; shifted by one column it no longer matches and data entry is
    // triggered.
    if (Families.Kwerinapp && m.ScreenRefreshed && TermMode() == 1 &&
        ModelRowText(23, 20) != "Enter Your Selection") {
        toLog("Kwerin-DE-Trigger");
        form.DETriggerReceived();
    }
    if (Pending.BrowseFormResized) {
        // Cleared whether or not start-up has finished, so a resize from before that point is
        // dropped and not replayed later.
        Pending.BrowseFormResized = false;
        if (m.InitThreadDone && m.StartFinished) DEFormFollowBrowseForm();
    }
}

void StepI6(TGUIform&)
{
    TIdleMachine& m = IdleMachine;
    if (Pending.DEFormResized) {
        Pending.DEFormResized = false;
        if (m.InitThreadDone && m.StartFinished) {
            DEFormResizeFollowUp();
            // StepI17 tests this flag for its Corvane check, so a resize handled here can lead to
            // that check later in the same pass.
            CurrScreenRefresh.NewCursorPos_pending = true;
        }
    }
}

// ---- I-8, I-9 -------------------------------------------------------------------------------------

void StepI8(TGUIform&)
{
    BringDialogsToFront();
}

void StepI9(TGUIform& form)
{
    // The refresh condition is needed because the toolbar follows row 23 of the model, which
    // changes only through a refresh.
    if (Families.HaskinSwitch && IdleMachine.ScreenRefreshed && TermMode() == 3) form.HaskinToolbarCheck();
    if (Families.MarliskSwitch && HostMessages.MarliskMsgPending) {
        // The message is used up even when MarliskToolbarFile returns an empty name, so a refused
        // or unrelated message is not examined again on later passes.
        HostMessages.MarliskMsgPending = false;
        form.MarliskToolbarCheck();
    }
}

// ---- I-10 to I-12: files the host names are bare names in their own folder ------------------------

// "0" the data-entry form, "1" the menu browser, "2" both.
void ForTargets(const std::string& target, const std::string& file, void (*deRoutine)(const std::string&),
                void (*browseRoutine)(const std::string&))
{
    // An empty result means the name was not accepted: it is logged and neither routine runs,
    // whatever the target.
    const std::string name = BareHostFileName(file);
    if (name.empty()) {
        toLog("Bad_HostFileName=" + file);
        return;
    }
    // Blanks around the target are tolerated: " 2 " reaches both routines and "0" only the
    // data-entry one. Another value, such as "5", does nothing and is not logged.
    const std::string t = pf::Trim(target);
    if (t == "0" || t == "2") deRoutine(name);
    if (t == "1" || t == "2") browseRoutine(name);
}

void StepI10(TGUIform&)
{
    TPendingFlags& p = Pending;
    if (p.ToolbarChangePending && !UP()) {
        p.ToolbarChangePending = false;
        ForTargets(p.ToolbarChangeTarget, p.ToolbarChangeFile, DEupdateDEtoolbar, BrowseUpdateBrowseToolbar);
    }
}

void StepI11(TGUIform&)
{
    TPendingFlags& p = Pending;
    if (p.MenuChangePending && !UP()) {
        p.MenuChangePending = false;
        ForTargets(p.MenuChangeTarget, p.MenuChangeFile, DEupdateDEmenu, BrowseUpdateBrowserMenu);
    }
}

void StepI12(TGUIform& form)
{
    TPendingFlags& p = Pending;
    // Leaving here keeps all three requests of this step set until updates resume.
    if (UP()) return;
    if (p.DEPopupMenuChangePending) {
        p.DEPopupMenuChangePending = false;
        const std::string name = BareHostFileName(p.DEPopupMenuFile);
        if (name.empty())
            toLog("Bad_HostFileName=" + p.DEPopupMenuFile);
        else
            DEupdateDEformPopupMenu(name);
    }
    if (p.BrowsePopupMenuChangePending) {
        p.BrowsePopupMenuChangePending = false;
        const std::string name = BareHostFileName(p.BrowsePopupMenuFile);
        if (name.empty())
            toLog("Bad_HostFileName=" + p.BrowsePopupMenuFile);
        else
            BrowseUpdateBrowseFormPopupMenu(name);
    }
    if (p.menuTemplateChangePending) {
        p.menuTemplateChangePending = false;
        int number = 0;
        // Blanks around the number are accepted, so " 3 " selects 3. Text that is not a number is
        // logged, and the request is gone because its flag is already cleared.
        if (pf::TryStrToInt(pf::Trim(p.menuTemplateNumber), number))
            form.updateMenuTemplateFileNames(number);
        else
            toLog("Error-menuTemplateChangePending" + p.menuTemplateNumber);
    }
}

// ---- I-13 -----------------------------------------------------------------------------------------

void StepI13(TGUIform& form)
{
    TPendingFlags& p = Pending;
    if (UP()) return;
    if (Families.Mirlowapp && p.ReleaseTerminalAsk) {
        // Cleared before the question is put: the dialog waits for an answer while events may
        // still be handled, and a pass running in that time would otherwise ask again.
        p.ReleaseTerminalAsk = false;
        const int answer = MessageDlgCentred("Release this terminal?", pf::TMsgDlgType::Confirmation,
                                             pf::mbYes | pf::mbNo, 0);
        // Anything but Yes, including closing the box, sends the refusal. This answer ends with a
        // carriage return, while the disconnect answer below is a single lower-case letter without
        // one.
        form.OutputString(answer == pf::mrYes ? "Y\r" : "N\r");
    }
    if (Families.HanvorSwitch && p.DisconnectAsk) {
        p.DisconnectAsk = false;
        const int answer = MessageDlgCentred("Do you really wish to disconnect?",
                                             pf::TMsgDlgType::Confirmation, pf::mbYes | pf::mbNo, 0);
        form.OutputString(answer == pf::mrYes ? "y" : "n");
    }
    // UP() is tested again although the step began with it, since updates may have been paused
    // while one of the questions above was open.
    if (Families.KelmarSwitch && !UP()) FindKelmarBrowse();
    if (Families.QueskSwitch && p.QueskBrowseCheck && !UP()) FindQueskBrowseBox();
    if (Families.UseGenericBrowseLookup && !UP()) GenericBrowseLookupStep(form);
    if (Families.Ostricapp && TermMode() == 1) {
        // A row with this text means the screen is still a menu. The return leaves the whole step,
        // so code added after this block would be skipped as well.
        for (int r = 1; r <= CurrScreenRowsInUse(); ++r)
            if (ModelRowContains(r, 80, "DESIRED OPTION")) return;
        toLog("Ostricapp-DEtrigger");
        struct TMark
        {
            int Row;
            unsigned char Left, Letter, Right;
        };
        static const TMark Marks[] = {
            {1, FrameTopLeft, 'w', FrameHoriz},
            {1, FrameHoriz, 'w', FrameTopRight},
            {3, FrameBottomLeft, 'v', FrameHoriz},
            {3, FrameHoriz, 'v', FrameBottomRight},
        };
        for (const TMark& mk : Marks) {
            const char pattern[] = {char(mk.Left), char(mk.Letter), char(mk.Right), 0};
            const std::size_t at = ModelRowText(mk.Row, 80).find(pattern);
            // The position found is 0-based and belongs to the frame character left of the letter,
            // while columns count from 1: a corner in column 1 gives 0, and the letter is in
            // column 2. The assignment replaces the cell's whole attribute.
            if (at != std::string::npos) Screen.CurrScreenXAttribs(mk.Row, int(at) + 2) = XAttrHidden;
        }
        Pending.DataEntryScreenReady_Pending = true;
        // Leaving mode 1 also makes this block's condition false, so the conversion is not
        // repeated on the next pass.
        TermMode() = 3;
    }
}

void StepI14(TGUIform& form)
{
    RunUploadStep(form);
}

// ---- I-15 to I-17 ---------------------------------------------------------------------------------

void StepI15(TGUIform&)
{
    TDataArrivalState& d = DataArrival;
    // WyndPasswordMsgShown limits the message to one showing while the text stays on row 24;
    // without it, closing the dialog would bring it back on the next pass.
    if (Families.WyndSwitch && Families.WyndNT && !UP() && !d.WyndPasswordMsgShown && d.BrowseFormInUse &&
        !OKDialogVisible() &&
        ModelRowContains(24, MaxScreenCols, "PROGRAM CANNOT BE RUN WITHOUT VALID PASSWORD")) {
        d.WyndPasswordMsgShown = true;
        pf::Application().SetDefaultCursor();
        OKDialogShowMsg("Program cannot be run without valid password.");
    }
}

void StepI16(TGUIform&)
{
    if (CurrScreenRefresh.SpecialFieldsPending) {
        LoadSpecialDataEntryFields(CurrScreenRefresh.SpecialFieldsFileName);
        // Cleared after the load, not before: if the load throws, IdleStep catches it, the request
        // is still set and the next pass tries again.
        CurrScreenRefresh.SpecialFieldsPending = false;
    }
}

void StepI17(TGUIform& form)
{
    TPendingFlags& p = Pending;
    TDataArrivalState& d = DataArrival;
    if (p.HideDateEditPending) {
        toLog(Families.AstrelSwitch ? "1hideDateEdit1" : "hideDateEdit1");
        DEHideDateEdit1();
        p.HideDateEditPending = false;
    }
    if (p.selectItemPending) {
        p.selectItemPending = false;
        toLog("selectItemPending-selectItem");
        SLFormSelectPendingItem();
    }
    if (!HostMessages.mqKeyQueueEmpty) mqProcessQueuedKey();
    // The receive-ring feed; afterwards the port may read on if the reader made room.
    const int timeoutMs = IdleMachine.mqMsgTimeutTimeInMS;
    // A start time of 0 means that no wait is running. With a start of 1000 and a limit of 500,
    // the timeout holds once Now() is above 1500; it then feeds the data even during a pause,
    // which the ordinary request may not do.
    const bool timeout = mqProtocol.mqProtocolActive && d.mqInitialInputBufferTime > 0 &&
                         Now() - d.mqInitialInputBufferTime > timeoutMs;
    if ((!UP() && p.PacketFeedPending) || timeout) {
        if (timeout) toLog("Timeout:RTC=" + std::to_string(Now()));
        toLog("IdleLoop-Call-mqHandleTriggerAvail");
        // Both are reset before the handler runs, so a packet or a new wait that begins during the
        // call is kept for the next pass.
        p.PacketFeedPending = false;
        d.mqInitialInputBufferTime = 0;
        mqHandleTriggerAvail(&form);
    }
    ResumeReceiveWhenRoom();
    const bool scrollFamilies = Families.KelmarSwitch || Families.KolvexSwitch || Families.PlavoSwitch ||
                                Families.HanvorSwitch || Families.showSBpanelOnLookup;
    // Shares ScrollThumbPending with the Trequaapp branch below. Whichever runs first takes the
    // request, so when both apply the panel is shown and the thumb is not placed.
    if (scrollFamilies && p.ScrollThumbPending && !UP()) {
        p.ScrollThumbPending = false;
        DEShowSBpanel();
    }
    if (Families.Trequaapp) {
        if (!UP() && d.TrequaHybridState == 2) {
            toLog("SOShybrid=hybridPending=>DEtriggerReceived");
            form.DETriggerReceived();
        }
        if (p.ScrollThumbPending && !UP()) {
            p.ScrollThumbPending = false;
            DEPlaceSBthumb(p.ScrollThumbPosition);
        }
    }
    if (Families.CorvaneSwitch && CurrScreenRefresh.NewCursorPos_pending && p.CorvaneOptionsCheck) {
        toLog("Check-for-Options-msg");
        if (TerminalRowText(18).find("Options (") != std::string::npos) {
            // The old mode has to be saved before it is overwritten; swapping these two lines
            // would record 3 as the previous mode.
            d.PrevTermMode = TermMode();
            TermMode() = 3;
            p.DataEntryScreenReady_Pending = true;
            toLog("CV-DataEntryScreenReady_Pending:=True;(Options)");
        } else {
            const std::string row21 = TerminalRowText(21);
            std::size_t at = 0;
            bool inOrder = true;
            for (const char* part : {"Ready ", " option ", " number ", " command"}) {
                // Each search starts at the previous match, not after it, because neighbouring
                // parts may share a blank. In "Ready option number command" the parts are found at
                // 0, 5, 12 and 19; skipping past "Ready " would lose the blank that " option "
                // begins with.
                at = row21.find(part, at);
                if (at == std::string::npos) {
                    inOrder = false;
                    break;
                }
            }
            if (inOrder) {
                // Cleared only once the whole prompt has been recognised. Until then a partly
                // received row 21 leaves the check open for a later pass.
                p.CorvaneOptionsCheck = false;
                if (TerminalRowText(1).find("SPOOL FILE STATUS") != std::string::npos) {
                    d.PrevTermMode = TermMode();
                    TermMode() = 3;
                    p.DataEntryScreenReady_Pending = true;
                    toLog("CV-DataEntryScreenReady_Pending:=True;(SPOOL)");
                } else {
                    d.PrevTermMode = TermMode();
                    TermMode() = 1;
                    d.MenuTriggerReceived = true;
                    toLog("CV-NavTriggerReceivedPending:=True;");
                }
            }
        }
    }
}

// ---- I-18 to I-26 ---------------------------------------------------------------------------------

// Only while the user works in this application and the raw terminal is not shown.
bool DialogsKeepFocus()
{
    return pf::Application().Active() && !DataArrival.RawTermMode;
}

void StepI18(TGUIform&)
{
    // The focus steps are separate rows of the table, so an exception in one does not keep the
    // next from running, and each tests the condition anew.
    if (DialogsKeepFocus()) FocusHTMLmsgFormWhenShown();
}
void StepI19(TGUIform&)
{
    if (DialogsKeepFocus()) FocusHTMLpop1FormWhenShown();
}
void StepI20(TGUIform&)
{
    if (DialogsKeepFocus()) FocusSLFormWhenShown();
}
void StepI21(TGUIform&)
{
    if (DialogsKeepFocus()) FocusYNDialogsWhenShown(DataArrival.ComboDroppedDown);
}
void StepI22(TGUIform&)
{
    if (DialogsKeepFocus()) FocusOKDialogWhenShown();
}

void StepI23(TGUIform& form)
{
    // Tunnel data is processed even while updates are paused; there is no UP() test here.
    if (Pending.ProcessTunnelDataPending) {
        toLog("ProcessTunnelDataPending:=False");
        Pending.ProcessTunnelDataPending = false;
        form.ProcessTunnelData();
    }
    ShowPendingModalText();
}

void StepI24(TGUIform& form)
{
    if (!UP() && TouchCommandsQueued()) form.handleTouchControls();
    if (Pending.CustomScreenUpdatePending && !UP()) {
        Pending.CustomScreenUpdatePending = false;
        // In modes 1 and 2 the request is dropped, not postponed, because its flag has already
        // been cleared.
        if (TermMode() != 1 && TermMode() != 2) CDEUpdateCustomScreen();
    }
}

// Fills table rows that have no work of their own, so their markers still appear in the step log
// at the right place in the order.
void MarkerOnly(TGUIform&) {}

}  // namespace

const std::vector<TIdleStepRow>& IdleStepTable()
{
    // The order of the rows is the order of execution, so moving a row changes behaviour. The
    // marker is used for the step log and for the message about a failed step.
    static const std::vector<TIdleStepRow> Table = {
        {"I-1", StepI1},      {"I-2", StepI2},   {"I-3", StepI3},      {"I-4", StepI4},
        {"I-5", StepI5},      {"I-6", StepI6},   {"I-8", StepI8},      {"I-9", StepI9},
        {"I-10", StepI10},    {"I-11", StepI11}, {"I-12", StepI12},    {"I-13", StepI13},
        {"I-14", StepI14},    {"I-15", StepI15}, {"I-16", StepI16},    {"I-17", StepI17},
        {"I-18", StepI18},    {"I-19", StepI19}, {"I-20", StepI20},    {"I-21", StepI21},
        {"I-22", StepI22},    {"I-23", StepI23}, {"I-24", StepI24},    {"I-25", MarkerOnly},
        {"I-26", MarkerOnly}, {"I-31", StepI31}, {"I-35", StepI35},    {"I-36", StepI36},
        {"I-38", StepI38},    {"I-40", StepI40}, {"I-41", StepI41},    {"I-42", StepI42},
        {"I-43", StepI43},    {"I-44", StepI44}, {"I-45", StepI45},    {"I-46", StepI46},
        {"I-47", StepI47},    {"I-48", StepI48}, {"I-49", StepI49},    {"I-50", StepI50},
        {"I-51", StepI51},    {"I-52", StepI52}, {"I-53", StepI53},    {"I-54", StepI54},
        {"I-55", MarkerOnly}, {"I-56", StepI56}, {"I-57", MarkerOnly},
    };
    return Table;
}

void TGUIform::IdleStep()
{
    TIdleMachine& m = IdleMachine;
    ++m.PassCount;
    // The idle timer fires only after IdleInterval without a pass.
    if (pf::TTimer* t = SessionTimers.IdleLoopTimer.get()) {
        // Stopping and restarting the timer begins a full interval from the start of this pass.
        // The pointer is tested because a pass may run without a timer.
        t->SetEnabled(false);
        t->SetInterval(m.IdleInterval);
        t->SetEnabled(true);
    }
    // Looked up on each pass, so a changed setting can take effect without a restart. Only the
    // exact text "True" turns it on, and with logging off the lookup is skipped.
    m.LogIdleSteps =
        LogState.LoggingEnabled && ConfigIni().ReadString("Connection", "idleLoopLogging", "False") == "True";
    // Must be reset here, or a pass once ended early would stop all later passes before their
    // first step.
    m.PassEnded = false;
    for (const TIdleStepRow& row : IdleStepTable()) {
        if (m.PassEnded) break;  // step I-54: the rest waits while the application is not active
        if (m.LogIdleSteps) toLog(row.Marker);
        // A failing step must not end the pass or reach the event loop: it is logged and the next runs.
        try {
            // A step that throws loses the rest of its own work for this pass, and requests it had
            // already cleared are not restored.
            row.Run(*this);
        } catch (const std::exception& e) {
            toLog(std::string("Bad_IdleStep-") + row.Marker + ":" + e.what());
        } catch (...) {
            toLog(std::string("Bad_IdleStep-") + row.Marker);
        }
    }
}

void TGUIform::AppIdle()
{
    IdleStep();
}

void TGUIform::IdleLoopTimerTimer()
{
    toLog("IdleLoopTimerTimer");
    IdleStep();
    // IdleStep has already restarted the timer, but a step may have stopped or removed it since;
    // enabling it again, after a fresh pointer test, keeps the passes coming when no idle event
    // arrives.
    if (SessionTimers.IdleLoopTimer) SessionTimers.IdleLoopTimer->SetEnabled(true);
}

void StartIdleMachine(TGUIform& form)
{
    // Read before the hooks are set, so that the first pass already works with these settings.
    ReadLateIdleSettings();
    TGUIform* f = &form;
    // The hook keeps a plain pointer to the form and does not own it, so the form has to live as
    // long as idle events can call it.
    pf::Application().SetOnIdle([f] { f->AppIdle(); });
    if (SessionTimers.IdleLoopTimer) {
        SessionTimers.IdleLoopTimer->SetInterval(IdleMachine.IdleInterval);
        SessionTimers.IdleLoopTimer->SetEnabled(true);
    }
}

void ResetIdleMachineForTests()
{
    // Resets only the idle machine's own state. DataArrival, HostMessages and the idle helpers
    // keep theirs, and ResetIdleHelpersForTests covers the last of these.
    Pending = TPendingFlags{};
    IdleMachine = TIdleMachine{};
    ResetLatePendingForTests();
}
