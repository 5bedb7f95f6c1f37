// The second half of an idle pass, steps I-31 to I-57: the quiet screen classified for the families
// that need it, host-driven dialogs and prompts, the two screen hand-offs (menu screens to the
// navigation, data-entry screens to the data-entry form), the data-entry display after an announced
// update and the cursor follow-up. Where a step hands over to a window or recogniser that is not built
// yet, it calls that owner's neighbour routine.
#include "session/idle_step.h"

#include "customforms/cde_idle_services.h"
#include "dataentry/build/de_idle_services.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/packet_marks.h"
#include "navigation/browse_idle_services.h"
#include "navigation/browse_status_bar.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/comm/tcp_port.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/text/strings.h"
#include "screen/drawn_lines.h"
#include "dataentry/build/data_entry_form.h"
#include "screen/finder_settings.h"
#include "screen/host_prompts.h"
#include "screen/lookup_panel.h"
#include "screen/trimbel_menu.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/shared_dialogs.h"
#include "services/split_lists.h"
#include "session/data_arrival.h"
#include "session/idle_helpers.h"
#include "session/ports.h"
#include "session/raw_terminal.h"
#include "session/screen_handoffs.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_window.h"
#include "session/update_curr_screen.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStyle>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <utility>

// Steps here talk to each other through raised flags, and the table's order decides whether a
// follow-up happens in the same pass or the next. A menu trigger settled in I-47 or I-48 becomes
// either a navigation hand-off or DataEntryScreenReady_Pending, which I-49 can serve at once. I-50
// then refreshes the model and redraws the data-entry form, and I-51 and I-52 move the cursor on
// the result. Flags raised for an earlier step, such as LookupEndPending from I-50 for I-44, wait
// one pass. The terminal mode, the arrival state and the screen model are shared, so moving a step
// changes what later ones see.
TLatePendingFlags LatePending;

namespace {

// The terminal name in the answer to the Unibol status query: eight letters.
const char* const UnibolTerminalName = "SELVTERM";

// The Halbek family frames the answers it gets with the bytes 253 and 254.
const std::string HalbekD1(1, '\xFD'), HalbekD2(1, '\xFE');

// Read afresh at each test instead of being kept in a local, because routines called earlier in a
// step may run long enough for the state to change. While it is true the screen model may lack the
// newest rows.
bool UP()
{
    return SessionTimers.UpdatesPaused;
}

// Mode 1 leads to the navigation, 3 to the data-entry form, and 10 sends cursor moves to the
// custom form. The reference allows direct assignment, which leaves PrevTermMode alone; use
// SetTermMode where the former mode has to be remembered.
int& TermMode()
{
    return CurrScreenRefresh.TermMode;
}

// The old mode must be saved before it is overwritten. From mode 3, SetTermMode(1) leaves
// PrevTermMode at 3; a second SetTermMode(1) makes PrevTermMode 1 as well, so the 3 is then lost.
void SetTermMode(int mode)
{
    DataArrival.PrevTermMode = TermMode();
    TermMode() = mode;
}

// Steps I-35 and I-41 raise this through the reference, early enough for I-51 to take it up in the
// same pass.
bool& NewCursorPosPending()
{
    return CurrScreenRefresh.NewCursorPos_pending;
}

bool AppActive()
{
    return pf::Application().Active();
}

// Tells the watcher of the hand-offs; the step then calls the routine.
void HandOff(const char* receiver)
{
    if (IdleMachine.OnHandOff) IdleMachine.OnHandOff(receiver);
}

// Searches the current-screen model, not the terminal, so the answer is as old as the last
// refresh. Steps that need the newest text call form.UpdateCurrScreen() first, as I-47 and I-50
// do.
bool RowContains(int row, const std::string& text)
{
    return ModelRowContains(row, MaxScreenCols, text);
}

std::string FrameText(unsigned char frame, const char* text)
{
    return std::string(1, static_cast<char>(frame)) + text;
}

// The Jovik family follows the cursor while the host still sends only on a password prompt: the colour
// 62 under the host cursor or "PASSWORD" on its row.
bool JovikPasswordCursor()
{
    const TCurrentScreenModel& s = Screen;
    // Without a pending cursor move the test ends before the model is read. I-50 and I-51 both ask
    // this question, so the display is redrawn and the cursor followed under the same condition;
    // changing it for one alone would let the cursor move on a form that was not updated.
    return NewCursorPosPending() &&
           (s.CurrScreenAttribs(s.CursorRow, s.CursorCol) == 62 || RowContains(s.CursorRow, "PASSWORD"));
}

// Date and time come from a single clock reading. Two readings around midnight could pair the old
// date with 00:00.
void CurrentDateAndTime(std::string& date, std::string& time)
{
    const QDateTime now = QDateTime::currentDateTime();
    date = ShortDateText(FamilySettings.ShortDateFormat, now.date().year(), now.date().month(),
                         now.date().day());
    time = ShortTimeText(now.time().hour(), now.time().minute(), now.time().second());
}

// ---- I-46 helpers --------------------------------------------------------------------------------------

TPixelRect WindowRect(const QWidget& w)
{
    // The frame geometry includes title bar and borders, so the strip is placed against the
    // window's outer edge.
    const QRect r = w.frameGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

// The continue strip for a prompt on row 23 or 24: watched text and row, message and buttons, then
// centred at the bottom of the main window, the menu browser and the data-entry form in turn (the last
// visible one wins), shown when hidden.
void ShowContinueStrip(TGUIform& form, const std::string& message, bool continueButton,
                       const std::string& watchedText, int watchedRow)
{
    // Text and row are stored for step I-44, which closes the form as soon as that row no longer
    // holds the text.
    LatePending.ContinueWatchedText = watchedText;
    LatePending.ContinueWatchedRow = watchedRow;
    ContinueFormSetMessage(message, continueButton);
    const int width = ContinueFormMessageWidth(message) + 20;
    const int height = ContinueFormHeight();
    ContinueFormSetWidth(width);
    // Each visible window overwrites the bounds set for the one before, so the order of the three
    // calls below is the order of precedence, lowest first.
    auto place = [&](bool visible, const TPixelRect& window) {
        if (!visible) return;
        const TPixelRect at = ContinueFormAtBottomOf(window, width, height);
        ContinueFormSetBounds(at.Left, at.Top, width, height);
    };
    place(form.isVisible(), WindowRect(form));
    TPixelRect browse, de;
    BrowseFormRect(browse.Left, browse.Top, browse.Width, browse.Height);
    place(BrowseFormVisible(), browse);
    DEFormRect(de.Left, de.Top, de.Width, de.Height);
    place(DEFormVisible(), de);
    ContinueFormShow();
}

// Turns a message box drawn in characters into the continue form laid over it: the box is located
// in the model, its cell rectangle converted to pixels through the data-entry form's layout, and
// its first message row kept as the text to watch.
void ShowMarquenMsgBox()
{
    const TMarquenMsgBox box = FindMarquenMsgBox(FinderSettings.DELastRow);
    // The pixel position is derived from the data-entry form, so without that form there is
    // nothing to place the box against. Step I-46 has already lowered the flag, which means the
    // request is dropped here, not retried.
    if (!box.Found || !DEFormVisible()) return;
    TDEFormPlacement de;
    int width = 0, height = 0;
    DEFormRect(de.Left, de.Top, width, height);
    DEPanelPlacement(de.PanelLeft, de.PanelTop, de.ScreenLeftOffset, de.ScreenTopOffset);
    de.CaptionHeight = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    de.RowHeight = DELayout.DERowHeight;
    de.CharWidth = DELayout.DECharWidth;
    const int heightBefore = ContinueFormHeight();
    const TPixelRect r = MarquenMsgBoxRect(box, de, heightBefore);
    // Takes exactly the first message row, since each row in Message has RightCol - LeftCol - 1
    // characters. With edges in columns 10 and 50 that is 39 characters, columns 11 to 49, and
    // they stand on row TopRow + 1.
    LatePending.ContinueWatchedText =
        box.Message.substr(0, static_cast<std::size_t>(box.RightCol - box.LeftCol - 1));
    LatePending.ContinueWatchedRow = box.TopRow + 1;
    ContinueFormSetMessage(box.Message, true);
    ContinueFormSetBounds(r.Left, r.Top, r.Width, r.Height);
    ContinueFormShow();
    // The next box takes the form's current height as its minimum and the strip uses it unchanged,
    // so a tall box left in place would enlarge both.
    ContinueFormSetHeight(heightBefore);
}

// ---- I-48 helpers --------------------------------------------------------------------------------------

bool KelmarBannerOnScreen()
{
    return RowContains(1, "W e l c o m e   t o   K e l m a r");
}

// One mark on any row in use is enough. A password prompt is among the marks, so such a screen
// counts as a menu and is not sent to data entry.
bool WyndMenuOnScreen()
{
    for (int r = 1; r <= CurrScreenRowsInUse(); ++r)
        for (const char* mark : {"ENTER SELECTION -", "Enter Password:", "@@@ENTER", "|||ENTER"})
            if (TerminalRowContains(r, mark, 1)) return true;
    return false;
}

// Either mark on any row in use decides; the bottom-up order affects how soon the search ends, not
// its result.
bool TrequaMenuOnScreen()
{
    for (int r = CurrScreenRowsInUse(); r >= 1; --r)
        if (RowContains(r, "###") || RowContains(r, "^^^")) return true;
    return false;
}

// A screen that is no menu goes to the data-entry hand-off.
void DataEntryScreenPending()
{
    // Flag and mode belong together: outside HTML data-entry mode, step I-49 lowers the flag but
    // hands the screen over only in mode 3. Both are set before I-49 runs, so the hand-off can
    // follow in this pass.
    Pending.DataEntryScreenReady_Pending = true;
    TermMode() = 3;
}

void NavTrigger(TGUIform& form)
{
    HandOff("TGUIform.NavTriggerReceived");
    form.NavTriggerReceived();
}

// Screens are ignored until the welcome banner has been seen once; from then on the classification
// stays active. A recognised menu goes to the navigation, other screens become data entry, and the
// first such change may also start the keep-alive timer.
void KelmarClassify(TGUIform& form)
{
    TIdleMachine& m = IdleMachine;
    if (!m.KelmarBannerSeen && KelmarBannerOnScreen()) m.KelmarBannerSeen = true;
    if (!m.KelmarBannerSeen) return;
    bool isMenu = false;
    HandOff("TGUIform.KelmarHandleNavTriggerRcvd");
    form.KelmarHandleNavTriggerRcvd(isMenu);
    if (isMenu) {
        TermMode() = 1;
        NavTrigger(form);
        return;
    }
    // Already in data-entry mode: the hand-off is not raised again, and the keep-alive start below
    // is passed over too.
    if (TermMode() == 3) return;
    DataEntryScreenPending();
    // KelmarKeepAliveStarted keeps this to one start per run, so later screens do not set the
    // one-minute interval (60000 ms) again. The interval is changed while the timer is off. If the
    // timer does not exist yet, the mark stays down and a later screen can still start it.
    if (Families.useKeepAliveMsg && !m.KelmarKeepAliveStarted && SessionTimers.UDTresponse) {
        m.KelmarKeepAliveStarted = true;
        SessionTimers.UDTresponse->SetEnabled(false);
        SessionTimers.UDTresponse->SetInterval(60000);
        SessionTimers.UDTresponse->SetEnabled(true);
    }
}

// ---- I-49 helpers --------------------------------------------------------------------------------------

pf::TMsgDlgType DialogType(int dlgType)
{
    // Type 1 is served by the default branch. ShowHostDialog has replaced numbers outside 1 to 4
    // before it calls this.
    switch (dlgType) {
    case 2: return pf::TMsgDlgType::Error;
    case 3: return pf::TMsgDlgType::Information;
    case 4: return pf::TMsgDlgType::Confirmation;
    default: return pf::TMsgDlgType::Warning;
    }
}

// Combines the requested buttons into one bit set; a request that names none yields 0.
pf::TMsgDlgButtons DialogButtons(const THostDlgRequest& r)
{
    pf::TMsgDlgButtons b = 0;
    if (r.Yes) b |= pf::mbYes;
    if (r.No) b |= pf::mbNo;
    if (r.OK) b |= pf::mbOK;
    if (r.Cancel) b |= pf::mbCancel;
    if (r.Abort) b |= pf::mbAbort;
    if (r.Retry) b |= pf::mbRetry;
    if (r.Ignore) b |= pf::mbIgnore;
    if (r.All) b |= pf::mbAll;
    return b;
}

// Shows the box, waits for the button, sends the answer and gives the focus back. Idle passes may
// run while the box is open: HostDlgShowing stops I-49 from opening a second one, and
// ShowDLGpending goes down before the box opens so that a request arriving meanwhile stays raised
// for a later pass.
void ShowHostDialog(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    EnableScreen();
    p.HostDlgShowing = true;
    p.ShowDLGpending = false;
    toLog("ShowDLGpending_was_True");
    // A copy, because the next host request may overwrite HostDlg while this box is still open,
    // and the answer must be built from the request that was shown.
    const THostDlgRequest request = p.HostDlg;
    int type = request.DlgType;
    // An unknown type repeats the look of the previous dialog: type 7 after an error box (2) is
    // shown as an error again. The initial value 1 covers a bad type in the very first request.
    if (type < 1 || type > 4) {
        toLog("Bad_DlgType=" + std::to_string(type));
        type = p.LastHostDlgType;
    }
    p.LastHostDlgType = type;
    int result = 0;
    // Remembered in a local because the flag is lowered below, before the test that decides
    // whether an ordinary answer is sent.
    const bool tenzor = p.TenzorDlgPending;
    if (tenzor) {
        // The Tenzor host names the box itself and takes a plain CR for its button.
        const THostMsgCaption kept = HostMsg;
        // The caption reaches the box through the shared HostMsg record, so its former content is
        // saved above and put back once the box has closed. Without that, later boxes would carry
        // this caption.
        HostMsg.HostMsgCaptionSet = true;
        HostMsg.HostMsgCaption = p.HostDlgCaption;
        MessageDlgCentred(request.Text, DialogType(type), DialogButtons(request), 0);
        HostMsg = kept;
        form.OutputString("\r");
        p.TenzorDlgPending = false;
    } else {
        result = MessageDlgCentred(request.Text, DialogType(type), DialogButtons(request), 0);
    }
    if (!request.CustomDialog && !tenzor) {
        std::string answer = HostDialogAnswer(request, result);
        // The one-shot CR is used up by the first answer whose request asks for no CR of its own;
        // a request with AnswerWithCR or CRInsteadOfAnswer leaves the mark standing for a later
        // dialog.
        if (!request.AnswerWithCR && !request.CRInsteadOfAnswer && PacketMarks.OneShotCR) {
            PacketMarks.OneShotCR = false;
            answer += '\r';
        }
        form.OutputString(answer);
    }
    // The first focusable window in this order gets the focus; when none qualifies it stays where
    // the closed box left it.
    if (BrowseFormFocusable()) {
        toLog("GoingToFocusBrowseForm");
        BrowseFormSetFocus();
    } else if (DEFormFocusable()) {
        toLog("GoingToFocusDataEntryForm");
        DEFormSetFocus();
    } else if (CDEFormInFrontFocusable()) {
        toLog("GoingToFocusCDE=" + std::to_string(CDEFormInFrontIndex()));
        CDEFormInFrontSetFocus();
    }
    p.HostDlgShowing = false;
}

// ---- I-50 helpers --------------------------------------------------------------------------------------

bool PlavoRecordLookupOnScreen()
{
    // The lookup is recognised by position: frame corners on rows 4 and 11 in columns 1 and 8, and
    // attribute 23 in column 4 of at least one inner row, 5 to 10. Any counted bevel rules it out
    // before the cells are read.
    const TScreenPlane& c = Screen.CurrScreenChars;
    if (InputFields.BevelCount != 0) return false;
    if (c(4, 1) != FrameTopLeft || c(4, 8) != FrameTopRight || c(11, 1) != FrameBottomLeft ||
        c(11, 8) != FrameBottomRight)
        return false;
    for (int r = 5; r <= 10; ++r)
        if (Screen.CurrScreenAttribs(r, 4) == 23) return true;
    return false;
}

// Reads the refreshed model in step I-50 and leaves the work to other steps. LookupEndPending is
// served by I-44 in the next pass, HandleLookupPending by I-53 later in this one.
void LookupHints()
{
    TLatePendingFlags& p = LatePending;
    TLookupModel& l = LookupModel;
    // While a panel waits to be closed no new hint is taken, so a lookup cannot be opened or ended
    // in the middle of the close test.
    if (p.LookupPanelClosePending) return;
    if (Families.KolvexSwitch && RowContains(25, "Use cursor keys")) p.LookupEndPending = true;
    // The frame character right after the word demands a title set into a box edge; the same word
    // in running text does not match.
    if (Families.Pelkapp && (RowContains(8, "Lookup" + std::string(1, char(FrameHoriz))) ||
                             RowContains(6, "Enquiry" + std::string(1, char(FrameHoriz)))))
        p.LookupEndPending = true;
    if (!Families.PlavoSwitch) return;
    // These lists end the panel lookup and switch to the form's scroll buttons, the reverse of the
    // record lookup below. They are tested first, so a screen that matches both is treated as a
    // list.
    if (RowContains(4, "View customers") || RowContains(4, "View characteristics") ||
        RowContains(4, "View sales order:")) {
        l.LKPUpDownBtnsWanted = false;
        HideLKPUpDownBtns();
        DESettings.LookupScrollButtonsUsed = true;
        p.LookupEndPending = true;
    } else if (PlavoRecordLookupOnScreen()) {
        l.LookupRectKnown = true;
        l.LKPUpDownBtnsWanted = true;
        DESettings.LookupScrollButtonsUsed = false;
        // The rectangle includes the frame: rows 4 to 11 and columns 1 to 8, hence a width of 8 -
        // 1 + 1 = 8. The usable rows lie one inside the frame, 5 to 10. Keep these numbers in step
        // with PlavoRecordLookupOnScreen.
        l.LKPtRow = 4;
        l.LKPbRow = 11;
        l.LKPlCol = 1;
        l.LKPrCol = 8;
        l.LKPWidth = 8;
        l.LKPFirstRow = 5;
        l.LKPLastRow = 10;
        toLog("Plavo.Record.Lookup");
        p.HandleLookupPending = true;
    }
}

// Decides after a display update whether the lookup has left the screen. For application type 1
// the proof is either the box corner or the " ARROWS " line on row 22 or 23; other types close at
// once. While the proof is still on the screen the flag stays raised, and the next display update
// tests again.
void LookupPanelCloseTest()
{
    TLatePendingFlags& p = LatePending;
    TPacketMarks& marks = PacketMarks;
    if (!p.LookupPanelClosePending) return;
    if (Families.AppTypeCode == 1 && marks.LookupBoxMode) {
        const int r = marks.LookupCornerRow, c = marks.LookupCornerCol;
        // The box counts as unchanged when its recorded bottom right corner still has both the
        // frame character and the panel's attribute, and no change was marked. Checking the
        // character alone would miss another box that ends in the same cell.
        const bool boxStays = Screen.CurrScreenChars(r, c) == FrameBottomRight &&
                              Screen.CurrScreenAttribs(r, c) == LookupModel.LookupPanelAttr &&
                              !marks.LookupChangeMarked;
        if (boxStays) return;
        p.LookupPanelClosePending = false;
        // All three marks are cleared together with the request, so the next lookup box starts
        // without traces of this one.
        marks.LookupChangeMarked = false;
        marks.LookupHandled = false;
        marks.LookupBoxMarked = false;
        LookupPanelHide(2);
    } else if (Families.AppTypeCode == 1) {
        if (RowContains(22, " ARROWS ") || RowContains(23, " ARROWS ")) return;
        p.LookupPanelClosePending = false;
        LookupPanelHide(3);
    } else {
        p.LookupPanelClosePending = false;
        LookupPanelHide(7);
    }
}

// I-51 lets I-52 follow the cursor in the same pass.
bool FollowCursorThisPass = false;

}  // namespace

// ---- Pure helpers --------------------------------------------------------------------------------------

std::string ActiveControlReply(const std::string& fieldId)
{
    // The Halbek reply uses its fixed bytes and ignores the configured delimiters: field id "17"
    // becomes FD, ACTIVECONTROL, FD, 17, FE, CR. An empty id is still framed, so the request gets
    // an answer either way.
    if (Families.HalbekSwitch) return HalbekD1 + "ACTIVECONTROL" + HalbekD1 + fieldId + HalbekD2 + "\r";
    const TDelimiterSettings& d = Delimiters;
    return d.DelimiterD1 + "ACTIVECONTROL" + d.DelimiterD1 + fieldId + d.DelimiterD2 + "\x8A" + d.DelimiterD4;
}

// Translates the button into a number or word and then frames it for the family. A result that is
// not in the table, such as a box closed in another way, becomes "10" or "Else", so the host is
// not left without a reply.
std::string HostDialogAnswer(const THostDlgRequest& request, int modalResult)
{
    struct TAnswer
    {
        int Result;
        const char* Number;
        const char* Word;
    };
    static const TAnswer Answers[] = {
        {pf::mrOk, "3", "OK"},       {pf::mrCancel, "4", "Cancel"}, {pf::mrAbort, "6", "Abort"},
        {pf::mrRetry, "7", "Retry"}, {pf::mrIgnore, "8", "Ignore"}, {pf::mrYes, "1", "Yes"},
        {pf::mrNo, "2", "No"},       {pf::mrAll, "9", "All"},
    };
    // Leaves before framing and before AnswerWithCR is looked at, so exactly one CR goes out even
    // when both options are set.
    if (request.CRInsteadOfAnswer) return "\r";
    std::string answer = request.NumericAnswer ? "10" : "Else";
    for (const TAnswer& a : Answers)
        if (a.Result == modalResult) answer = request.NumericAnswer ? a.Number : a.Word;
    std::string text;
    // Type 6 is tested before Halbek and takes bare upper-case text: Yes gives "YES" and a CR, or
    // "1" and a CR when numeric. A CR asked for by the request comes on top of the family's own,
    // so AnswerWithCR here sends two.
    if (Families.AppTypeCode == 6)
        text = pf::UpperCase(answer) + "\r";
    else if (Families.HalbekSwitch)
        text = HalbekD1 + answer + HalbekD2 + "\r";
    else
        text = Delimiters.DelimiterD6 + answer + Delimiters.DelimiterD7 +
               (Families.AppendCRtoDialogButton ? "\r" : "");
    if (request.AnswerWithCR) text += '\r';
    return text;
}

std::string ShortDateText(const std::string& programFormat, int year, int month, int day)
{
    const QDate date(year, month, day);
    const QLocale locale = QLocale::system();
    // Without a program format the system decides. Both branches convert from Unicode to code page
    // 1252, the encoding of the program's other texts.
    if (programFormat.empty())
        return pf::Utf8ToCp1252(locale.toString(date, QLocale::ShortFormat).toStdString());
    // The settings write the month with m, which Qt reads as minutes.
    std::string format = programFormat;
    // Qt needs lower-case d and y and upper-case M, whatever case the settings use; other
    // characters pass unchanged. "DD.mm.YYYY" becomes "dd.MM.yyyy", and 5 March 2024 is written
    // 05.03.2024.
    for (char& ch : format) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower == 'm') ch = 'M';
        if (lower == 'd' || lower == 'y') ch = lower;
    }
    return pf::Utf8ToCp1252(
        locale.toString(date, QString::fromStdString(pf::Cp1252ToUtf8(format))).toStdString());
}

std::string ShortTimeText(int hour, int minute, int second)
{
    return pf::Utf8ToCp1252(
        QLocale::system().toString(QTime(hour, minute, second), QLocale::ShortFormat).toStdString());
}

// Works outwards from the prompt, which is set into the box's bottom edge: the sides are sought on
// the row above it and the top edge straight up from the prompt's first column. The first row with
// a prompt decides the result.
TMarquenMsgBox FindMarquenMsgBox(int lastRow)
{
    TMarquenMsgBox box;
    const TScreenPlane& c = Screen.CurrScreenChars;
    const int cols = CurrScreenColsInUse();
    // The configured last row may exceed the model, so it is capped before it is used as an index.
    lastRow = std::min(lastRow, MaxScreenRows);
    for (int r = 1; r <= lastRow; ++r) {
        const std::size_t at = ModelRowText(r, cols).find(FrameText(FrameHoriz, " Press  Enter  "));
        if (at == std::string::npos) continue;
        // find counts from 0, columns from 1. The pattern is 16 characters long, so a match at 29
        // covers columns 30 to 45; the right side is sought from 45 on and the left side from 29
        // down.
        const int p = static_cast<int>(at) + 1;
        int right = 0, left = 0, top = 0;
        for (int col = p + 15; col <= cols && right == 0; ++col)
            if (c(r - 1, col) == FrameVert) right = col;
        for (int col = p - 1; col >= 1 && left == 0; --col)
            if (c(r - 1, col) == FrameVert) left = col;
        // The nearest horizontal piece above the prompt is taken as the top, so a separator line
        // inside a box would end the message there.
        for (int row = r - 1; row >= 1 && top == 0; --row)
            if (c(row, p) == FrameHoriz) top = row;
        // With one edge missing the search ends with Found still false; nothing has been stored
        // yet, and later rows are not tried.
        if (right == 0 || left == 0 || top == 0) return box;
        box.Found = true;
        box.PromptRow = r;
        box.TopRow = top;
        box.LeftCol = left;
        box.RightCol = right;
        // Keeps the columns between the side edges: cutting the row at right - 1 and dropping the
        // first `left` characters leaves left + 1 to right - 1.
        for (int row = top + 1; row <= r - 1; ++row)
            box.Message += ModelRowText(row, right - 1).substr(static_cast<std::size_t>(left)) + "\r";
        return box;
    }
    return box;
}

// Cells are counted from 1, so the offset uses TopRow - 1 and LeftCol - 1, while both edges count
// in the size. A box over rows 8 to 12 and columns 20 to 60, with cells 8 wide and 20 high, gives
// 41 * 8 + 40 = 368 by 5 * 20 + 20 = 120 pixels. The left shift of 20 is half the extra width,
// which keeps the form centred on the box.
TPixelRect MarquenMsgBoxRect(const TMarquenMsgBox& box, const TDEFormPlacement& de, int formHeight)
{
    TPixelRect r;
    r.Height = std::max(formHeight, (box.PromptRow - box.TopRow + 1) * de.RowHeight + 20);
    r.Width = (box.RightCol - box.LeftCol + 1) * de.CharWidth + 40;
    r.Top = de.Top + de.CaptionHeight + de.PanelTop + de.ScreenTopOffset + de.RowHeight * (box.TopRow - 1);
    r.Left = de.Left + de.PanelLeft - 20 + de.ScreenLeftOffset + de.CharWidth * (box.LeftCol - 1);
    return r;
}

// Leaves 10 pixels below the form. A window at 100, 50 of 800 by 600 with a form of 300 by 60
// gives left 100 + 250 = 350 and top 50 + 600 - 60 - 10 = 580. A form wider than the window sticks
// out on both sides.
TPixelRect ContinueFormAtBottomOf(const TPixelRect& window, int formWidth, int formHeight)
{
    return {window.Left + (window.Width - formWidth) / 2, window.Top + window.Height - formHeight - 10,
            formWidth, formHeight};
}

// ---- The steps -----------------------------------------------------------------------------------------

void StepI31(TGUIform& form)
{
    // Does not wait for the host to be quiet, since the reply depends on the focus and not on the
    // screen. The focused control is looked up when the step runs, not when the request arrived.
    if (!LatePending.ActiveControlRequest) return;
    LatePending.ActiveControlRequest = false;
    form.OutputString(ActiveControlReply(CDEFieldIDofActiveControl()));
}

void StepI35(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    // Returning before any flag is touched keeps both the message check and the end of the
    // temporary mode for a quiet pass.
    if (UP()) return;
    if (Pending.TrimbelMsgCheckPending) {
        Pending.TrimbelMsgCheckPending = false;
        HandOff("TDataEntryForm.CheckTrimbelMessages");
        DECheckTrimbelMessages();
    }
    if (p.TKTempTermMode) {
        const int row = p.TKTempTermModeReturnRow;
        // A row outside 3 to 22 is not watched; the temporary mode ends at once, otherwise it
        // would wait for a text that is never looked for.
        if (row < 3 || row > 22) {
            p.TKTempTermModeEndPending = true;
            toLog("TKTempTermModeEndPending:=T2");
        } else if (TerminalRowContains(row, p.TKTempTermModeReturnStr)) {
            p.TKTempTermModeEndPending = true;
            toLog("TKTempTermModeEndPending:=T");
        }
    }
    // Tested apart from the watch above, so an end found there is carried out in this same pass.
    if (p.TKTempTermModeEndPending) {
        p.TKTempTermModeEndPending = false;
        toLog("TKTempTermModeEndPending:=F");
        RawTerminal.UseTermModePanel = true;
        HandOff("TGUIform.RawTermEnd");
        form.RawTermEnd();
        // The cursor has to be placed anew once the raw terminal is gone; steps I-51 and I-52 do
        // that later in the pass.
        NewCursorPosPending() = true;
    }
}

void StepI36(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    if (!p.WinsockErrorPending) return;
    // Lowered before the message is shown, so that a pass running while the message is open does
    // not report the same error again.
    p.WinsockErrorPending = false;
    if (p.LastWinsockError == pf::wserr::WSAETIMEDOUT) {
        CloseLowLevelPWDform();
        ShowMessageText(
            "Attempted connection timed out.  Verify connection info, close application and try again.");
        // Posted instead of called, so the port is closed from the message loop after this step
        // has returned. Other errors are reported and no close is requested here.
        pf::Application().PostMessage(&form, wm_CloseWinsockPort1);
    } else {
        ShowMessageText("Winsock Error occurred: " + std::to_string(p.LastWinsockError));
    }
}

namespace {

// Handles each part by itself, so a bad one does not stop the rest. With ten items, "2;x;40"
// changes item 2, logs x and passes over 40. The digit test and the length limit also keep
// std::stoi from throwing on text, signs or overflow.
void ShowOrHideMenuItems(TGUIform& form, const std::string& list, bool visible)
{
    for (const std::string& part : SplitToStrArray(list, ";")) {
        const bool digits = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            toLog("Bad_MenuItemNumber=" + part);
            continue;
        }
        // More digits than any menu has items: no such item.
        const int n = part.size() > 6 ? 0 : std::stoi(part);
        if (n >= 1 && n <= form.PopupMenuItemCount()) form.SetPopupMenuItemVisible(n, visible);
    }
}

// The request stays pending until images are allowed. A form that is already open is given the new
// image instead of being opened again.
void ImageStep(bool& pending, int n)
{
    if (!pending || !ImagesAllowed()) return;
    pending = false;
    if (ImageFormVisible(n))
        ImageFormShowImage(n);
    else
        ShowImageForm(n);
}

}  // namespace

void StepI38(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    // Showing comes before hiding, so an item named in both lists ends up hidden.
    if (p.ShowMenuItemsPending) {
        p.ShowMenuItemsPending = false;
        ShowOrHideMenuItems(form, p.ShowMenuItemsText, true);
    }
    if (p.HideMenuItemsPending) {
        p.HideMenuItemsPending = false;
        ShowOrHideMenuItems(form, p.HideMenuItemsText, false);
    }
    if (p.TelnetNegotiatePending) {
        p.TelnetNegotiatePending = false;
        // IAC WILL SUPPRESS-GO-AHEAD, IAC DO SUPPRESS-GO-AHEAD, IAC DO ECHO: telnet commands, so they go
        // through the port's control write, unescaped.
        static const std::string Options = {'\xFF', '\xFB', '\x03', '\xFF', '\xFD',
                                            '\x03', '\xFF', '\xFD', '\x01'};
        pf::TTcpPort* port = SessionPorts.ApdWinsockPort1.get();
        // A missing port and a refused write are treated alike: one log line and no retry, because
        // the flag is already down.
        if (!port || !port->WriteControl(Options)) toLog("TelnetNegotiate:Refused");
    }
    ImageStep(p.FirstImagePending, 1);
}

void StepI40(TGUIform&)
{
    ImageStep(LatePending.SecondImagePending, 2);
}

void StepI41(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    if (Pending.UnibolScreenEndPending) {
        Pending.UnibolScreenEndPending = false;
        // A menu only raises the trigger, which I-47 and I-48 classify later in this pass once the
        // host is quiet; a data-entry screen goes to its trigger routine directly. An unknown kind
        // is logged and dropped.
        if (p.UnibolScreenKind == 1) {
            DataArrival.MenuTriggerReceived = true;
            SetTermMode(1);
            NewCursorPosPending() = true;
        } else if (p.UnibolScreenKind == 2) {
            HandOff("TGUIform.DETriggerReceived");
            form.DETriggerReceived();
            NewCursorPosPending() = true;
        } else {
            toLog("Bad_UnibolScreenKind=" + std::to_string(p.UnibolScreenKind));
        }
    }
    // A negative width is skipped. The button is kept 2 pixels narrower than its panel, 118 for
    // 120, and is set only when it differs, so passes without a resize do not touch the layout.
    const int panelWidth = DEIndexSearchPanelWidth();
    if (panelWidth >= 0 && DEIndexSearchButtonWidth() != panelWidth - 2)
        DESetIndexSearchButtonWidth(panelWidth - 2);
}

// One clock reading serves all four places, so they cannot show different minutes. It runs in
// every pass, as no flag guards it.
void StepI42(TGUIform& form)
{
    std::string date, time;
    CurrentDateAndTime(date, time);
    form.SetDateAndClockEdits(date, time);
    DESetDateAndClockEdits(date, time);
    SetReportWindowDateAndClock(date, time);
    SetUserPromptDateAndClock(date, time);
}

void StepI43(TGUIform&)
{
    const TFamilySwitches& f = Families;
    if (f.Trequaapp || f.TolvaSwitch || f.AstrelSwitch) return;
    // While the family's own text is in the status bar, the date must not overwrite it.
    if (f.KelmarSwitch && KelmarStatusBarShowsText()) return;
    std::string date, time;
    CurrentDateAndTime(date, time);
    SetBrowseStatusPanelText(1, date + "  " + time);
    // Step I-46 writes row 23 to this same panel; with the setting on, the later write of a pass
    // is what remains visible.
    if (IdleMachine.ShowDateTimeInDE) DESetStatusPanelText(1, date + "  " + time);
}

void StepI44(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    TDataArrivalState& d = DataArrival;
    if (p.ContinueFormShowing) {
        const int row = p.ContinueWatchedRow;
        // The range is tested first, so the terminal is not asked for a row that does not exist.
        // An invalid row closes the form, which could otherwise stay open for good.
        if (row < 1 || row > Screen.ScreenRows || !TerminalRowContains(row, p.ContinueWatchedText)) {
            ContinueFormClose();
            p.ContinueFormShowing = false;
        }
    }
    if (p.LookupEndPending) {
        p.LookupEndPending = false;
        // The lookup marks are cleared before the hand-off, so DoLookupEnd already finds no known
        // rectangle and no handled lookup.
        PacketMarks.LookupHandled = false;
        LookupModel.LookupRectKnown = false;
        HandOff("TGUIform.DoLookupEnd");
        form.DoLookupEnd();
    }
    if (d.UnibolStatusSeen) {
        d.UnibolStatusSeen = false;
        form.OutputString(std::string("\x1bP5u:") + UnibolTerminalName + "\x1b\\");
    }
    // Building comes before receiving, so that when both are pending in one pass the window exists
    // before its content is taken over.
    if (p.MenuSubWindowBuildPending) {
        p.MenuSubWindowBuildPending = false;
        DEBuildMenuSubWindow();
    }
    if (p.MenuSubWindowReceivePending) {
        p.MenuSubWindowReceivePending = false;
        DEReceiveMenuSubWindow();
    }
    // Waits for a quiet host and, where pendHTMLmenuUntilAppActive is set, for the application to
    // be in front. Until then the flag stays up and I-49 holds back its message checks.
    if (d.HTMLmenuPending && !UP() && (AppActive() || !Families.pendHTMLmenuUntilAppActive)) {
        d.HTMLmenuPending = false;
        toLog("2HTMLmenuPending:=False");
        HandOff("TGUIform.HandleHTMLmenu");
        form.HandleHTMLmenu();
    }
}

void StepI45(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    // Each flag goes down before its prompt is called, so a pass that runs while the prompt is
    // open does not start it twice. The user ID comes before the password, which gives that order
    // when both are waiting.
    if (p.mqNewPasswordPending) {
        p.mqNewPasswordPending = false;
        HandOff("TGUIform.mqgetNewPassword");
        form.mqgetNewPassword();
    }
    if (p.mqLoginPending) {
        p.mqLoginPending = false;
        HandOff("TGUIform.mqGetUserIDandPassword");
        form.mqGetUserIDandPassword();
    }
    if (Pending.GetUserIDPending) {
        Pending.GetUserIDPending = false;
        HandOff("TGUIform.getUserID");
        form.getUserID();
    }
    // With the Wynd family a password prompt waits while the host is still sending a data-entry screen.
    if (Pending.GetPasswordPending &&
        (!Families.WyndSwitch || (!Pending.DataEntryScreenReady_Pending && !DEFormVisible()) || !UP())) {
        Pending.GetPasswordPending = false;
        HandOff("TGUIform.getPassword");
        form.getPassword();
    }
}

void StepI46(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    if (p.MQMsgBoxPending) {
        p.MQMsgBoxPending = false;
        toLog("Handling_MQMsgBoxPending");
        ShowMarquenMsgBox();
    }
    // The spacing is part of the match: this prompt has two blanks around Enter, so a differently
    // spaced line is not recognised.
    const char* const EnterToCont = "Press  Enter  To Cont";
    const char* const AnyKeyToCont = "Press any key to cont";
    if (p.MQmsg24Pending) {
        p.MQmsg24Pending = false;
        toLog("Handling_MQmsg24Pending");
        const std::string row24 = TerminalRowText(24);
        const std::string row23 = pf::Trim(TerminalRowText(23));
        const std::string message = row23.empty() ? "Click to Continue" : row23;
        // A prompt on row 24 leaves row 23 as the message, or a default text when that row is
        // blank. A prompt on row 23 is its own message. With neither prompt left on the screen the
        // request lapses.
        if (row24.find(EnterToCont) != std::string::npos)
            ShowContinueStrip(form, message, true, EnterToCont, 24);
        else if (row23.find(AnyKeyToCont) != std::string::npos)
            ShowContinueStrip(form, message, true, AnyKeyToCont, 23);
    }
    if (p.MQmsg23Pending) {
        p.MQmsg23Pending = false;
        toLog("Handling_MQmsg23Pending");
        const std::string row24 = TerminalRowText(24);
        const std::string row23 = pf::Trim(TerminalRowText(23));
        const bool continuePrompt =
            row24.find(EnterToCont) != std::string::npos || row24.find(AnyKeyToCont) != std::string::npos;
        // Row 23 is left alone under a continue prompt or a delete question. This return ends the
        // whole step, so code added below would be skipped in these cases.
        if (continuePrompt || row23.find("Del ?") != std::string::npos) return;
        if (row23.find("? (Y/N)") != std::string::npos) {
            toLog("MQmsg23_Found");
            // The question gets no continue button, as it needs Y or N. It is also the watched
            // text, so the strip closes once the question leaves row 23.
            ShowContinueStrip(form, row23, false, row23, 23);
        } else if (DEFunctionKeyButtonCount() == 0) {
            DESetStatusPanelText(1, row23);
        }
    }
}

void StepI47(TGUIform& form)
{
    TDataArrivalState& d = DataArrival;
    TIdleMachine& m = IdleMachine;
    // This family's trigger is used up here, so step I-48 finds it lowered and does not classify
    // the screen a second time. The model is refreshed before the corners are compared; exactly 24
    // matches mean a menu, any other number data entry.
    if (FinderSettings.newJovik && d.MenuTriggerReceived && !UP()) {
        d.MenuTriggerReceived = false;
        d.MenuTriggerSeen = false;
        form.UpdateCurrScreen();
        HandOff("TGUIform.JovikcornersMatched");
        if (form.JovikcornersMatched() == 24) {
            TermMode() = 1;
            NavTrigger(form);
        } else {
            DataEntryScreenPending();
        }
    }
    // The remembered count limits the check to once per new trigger; without it the password
    // prompt would open again in each quiet pass.
    if (Families.Brumelapp && !UP() && d.TriggerAvailCount != m.BrumelLastTriggerAvailCount) {
        m.BrumelLastTriggerAvailCount = d.TriggerAvailCount;
        form.UpdateCurrScreen();
        if (ModelRowContains(1, 80, "Password?")) {
            HandOff("TGUIform.getPassword");
            form.getPassword();
        }
        // The terminal is in menu mode but the screen shows neither menu sign, so it is passed on
        // as data entry although the host sent no trigger for that.
        if (TermMode() == 1 && !RowContains(24, "..") && !RowContains(1, " ENTER SELECTION: ")) {
            toLog("fakeDataEntryTrigger");
            DataEntryScreenPending();
        }
    }
    // The marks are sought only when step I-4 refreshed the model in this pass, and a trigger
    // already raised is not overwritten. A hit is classified by I-48 directly afterwards.
    if (Families.KelmarSwitch && m.ScreenRefreshed && !d.MenuTriggerReceived) {
        HandOff("TGUIform.KelmarMarksFound");
        d.MenuTriggerReceived = form.KelmarMarksFound();
    }
}

void StepI48(TGUIform& form)
{
    TDataArrivalState& d = DataArrival;
    const TFamilySwitches& f = Families;
    // Runs ahead of the trigger test because this change of screen is inferred, not announced: a
    // menu was seen, the quick-code line is gone and row 20 does not hold the exit question.
    if (f.HanvorSwitch && IdleMachine.ScreenRefreshed && TermMode() == 1 && IdleHelpers.HanvorMenuSeen &&
        !RowContains(20, "Do you really wish to exit? (Y/N):")) {
        if (!HanvorQuickCodeLineShown()) {
            toLog("Hanvor-DE-\"Trigger\"");
            HandOff("TGUIform.DETriggerReceived");
            form.DETriggerReceived();
        }
    }
    // A trigger that arrives while the host is still sending stays raised, so the classification
    // below sees the finished screen.
    if (!d.MenuTriggerReceived || UP()) return;
    // A screen has arrived, so the logon timeout no longer applies.
    if (d.LogonTimeout > 0 && SessionTimers.LogonTimeoutTimer)
        SessionTimers.LogonTimeoutTimer->SetEnabled(false);
    d.MenuTriggerReceived = false;
    d.MenuTriggerSeen = false;
    toLog("RTNTR:=F1");
    // The first matching family decides, and the trigger is already used up. A screen that fits no
    // branch, for example one in another mode than 1, therefore causes no hand-off.
    if (f.KelmarSwitch) {
        KelmarClassify(form);
    } else if (f.WyndSwitch) {
        if (f.WyndNT) DEStopMenuTimer();
        if (WyndMenuOnScreen()) {
            HideYNDialogs();
            if (TermMode() == 1) NavTrigger(form);
        } else {
            DataEntryScreenPending();
        }
    } else if (f.SpeedWare) {
        // The search starts at index 1, so the text counts from column 2 on and not in column 1.
        // Its absence means a menu, its presence data entry.
        if (ModelRowText(2, MaxScreenCols).find("List selected", 1) == std::string::npos) {
            if (TermMode() == 1) NavTrigger(form);
        } else {
            DataEntryScreenPending();
        }
    } else if (TermMode() == 1 && (!f.Trequaapp || TrequaMenuOnScreen())) {
        NavTrigger(form);
    }
}

void StepI49(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    TDataArrivalState& d = DataArrival;
    if (Pending.NavigationScreenReady_pending) {
        Pending.NavigationScreenReady_pending = false;
        toLog("NavigationScreenReady_pending:= False");
        HandOff("TGUIform.HandleNavScreenReady");
        form.HandleNavScreenReady();
        if (!Terminal1ControlVisible()) ShowTerminal1Control();
    }
    // A data-entry screen is never handed off while the host is still sending, except in block mode.
    if (Pending.DataEntryScreenReady_Pending && IdleMachine.InitThreadDone && (!UP() || Families.BlockMode)) {
        // Lowered before the mode is tested: outside HTML mode, a screen whose mode is no longer 3
        // is dropped and not kept for later.
        Pending.DataEntryScreenReady_Pending = false;
        if (Families.HTMLDataEntryMode) {
            HandOff("MakeHTMLDataEntry");
            MakeHTMLDataEntry();
        } else if (TermMode() == 3) {
            HandOff("TGUIform.HandleDataEntryScreenReady");
            form.HandleDataEntryScreenReady();
        }
    }
    // Waits for the application to be in front and for an open host dialog to close; the Norbreck
    // family also lets a waiting menu go first. The call returns after the user has answered, so
    // the rest of this step is held up until then.
    if (p.ShowDLGpending && !p.HostDlgShowing && AppActive() &&
        (!Families.NorbreckSwitch || (!d.MenuTriggerReceived && !d.HTMLmenuPending)))
        ShowHostDialog(form);
    // No flag guards these checks; they run in every pass with a quiet host, outside raw terminal
    // mode and with no HTML menu waiting.
    if (!UP() && !d.RawTermMode && !d.HTMLmenuPending) {
        if (Families.TolvaSwitch) {
            HandOff("TGUIform.CheckTolvamsg");
            form.CheckTolvamsg();
        }
        if (Families.BrenikSwitch) {
            HandOff("TGUIform.checkBrenikmsg");
            form.checkBrenikmsg();
            HandOff("TGUIform.checkBrenikmsgOnRptMenu");
            form.checkBrenikmsgOnRptMenu();
        }
    }
    if (p.HalbekAbortPending && Families.HalbekSwitch && !UP()) {
        p.HalbekAbortPending = false;
        HandOff("TGUIform.handleHalbekAbort");
        form.handleHalbekAbort();
    }
    // I-48 has already run, so the trigger raised here is classified in the next pass.
    if (p.MenuModePending) {
        p.MenuModePending = false;
        SetTermMode(1);
        d.MenuTriggerReceived = true;
    }
    // While the view is locked the request waits, but without a visible data-entry form it is
    // dropped. Hiding is handled after showing, so when both are pending the view ends up hidden.
    if (p.ShowEmbeddedHTMLPending && !DEEmbeddedViewLocked()) {
        p.ShowEmbeddedHTMLPending = false;
        const TEmbeddedHTMLRequest& e = p.EmbeddedHTML;
        if (DEFormVisible()) DEShowEmbeddedHTML(e.FileName, e.TopRow, e.LeftCol, e.Width, e.Height);
    }
    if (p.HideEmbeddedHTMLPending && !DEEmbeddedViewLocked()) {
        p.HideEmbeddedHTMLPending = false;
        DEHideEmbeddedPanel();
    }
    if (p.SendUserIDPending) {
        p.SendUserIDPending = false;
        HandOff("TGUIform.HandleSendUserID");
        form.HandleSendUserID();
    }
    if (p.LoginReplyPending) {
        p.LoginReplyPending = false;
        HandOff("mqLoginReplyMsg");
        mqLoginReplyMsg();
    }
}

void StepI50(TGUIform& form)
{
    TDataArrivalState& d = DataArrival;
    // Leaves the flag raised, so the update is made in the first pass in which all these
    // conditions hold.
    if (!IdleMachine.InitThreadDone || !HostMessages.MQMsgRawMode || SessionTimers.TargetEditField != 0 ||
        !Pending.UpdateDataEntryDisplay_pending)
        return;
    // The Jovik family is updated here on a password cursor alone, even when the host is quiet;
    // the others wait for quiet. Both cases keep the flag.
    if (Families.Jovikapp ? !JovikPasswordCursor() : UP()) return;
    Pending.UpdateDataEntryDisplay_pending = false;
    // From here on the request is used up. A mode other than 3, or 10 with the data-entry form
    // visible, is logged and the update dropped.
    if (!(TermMode() == 3 || (TermMode() == 10 && DEFormVisible()))) {
        toLog("UpdateDataEntryDisplay_pending exited1,TermMode<>DataEntryUpdating");
        return;
    }
    // Must come first: the line finder, the lookup hints and the close test below all read the
    // model, and on an old one they would judge the previous screen.
    form.UpdateCurrScreen();
    DESetupDEbtns();
    if (Families.AppTypeCode == 3 && !d.RawTermMode) DEAdjustStatusRows();
    // Picked up by I-35, which stands earlier in the table, so the prompt lines are checked in the
    // next pass. The data-entry hand-off raised further down waits for I-49 in the same way.
    if (Families.AppTypeCode == 4 && !d.RawTermMode) Pending.TrimbelMsgCheckPending = true;
    if (FinderSettings.UseBeveledLines || FinderSettings.usePanelsForSubWindows) SetupDrawnLinesInfo();
    LookupHints();
    if (Families.QadrikMode && d.BrowserHasSentToServer) {
        d.BrowserHasSentToServer = false;
        Pending.DataEntryScreenReady_Pending = true;
    }
    HandOff("TDataEntryForm.UpdateDisplay");
    DEUpdateDisplay();
    if (d.DEMenuPanelShown) {
        d.DEMenuPanelShown = false;
        toLog("MenuSWpanel.Hide3");
        DEHideMenuSWpanel();
    }
    // Stands after the redraw, so a panel that must close is hidden over a form that already shows
    // the new screen.
    LookupPanelCloseTest();
}

void StepI51(TGUIform&)
{
    // Cleared first, so that any early return below leaves I-52 without work.
    FollowCursorThisPass = false;
    if (!IdleMachine.InitThreadDone || !NewCursorPosPending()) return;
    // A target edit field of 1 or more lets the cursor through even while the host sends. In the
    // blocked case the cursor flag stays up for a later pass.
    if ((UP() || Families.Jovikapp) && SessionTimers.TargetEditField < 1) {
        // While the host still sends only the Jovik family follows the cursor, on a password prompt.
        if (!Families.Jovikapp || !JovikPasswordCursor()) return;
    }
    NewCursorPosPending() = false;
    FollowCursorThisPass = true;
}

void StepI52(TGUIform& form)
{
    if (!FollowCursorThisPass) return;
    FollowCursorThisPass = false;
    const int row = Screen.CursorRow, col = Screen.CursorCol;
    // The lookup is read again before the cursor moves on, because the move may have changed its
    // selected row. LookupInProgress keeps a running lookup from being started a second time.
    if (!Families.UseGenericBrowseLookup && LookupPanelVisible() && !LookupModel.LookupInProgress) {
        HandOff("TGUIform.HandleLookup");
        form.HandleLookup();
    }
    if (TermMode() == 3) {
        if (Families.HTMLDataEntryMode && BrowseFormVisible()) {
            HandOff("TBrowseForm.SetFieldActive");
            // The page's fields are addressed by position: row 5, column 12 gives "r5c12".
            BrowseSetFieldActive("r" + std::to_string(row) + "c" + std::to_string(col));
        } else {
            HandOff("TDataEntryForm.NewCursorPos");
            DENewCursorPos(row, col);
        }
        if (IdleMachine.LogIdleSteps) toLog("I-53");
        // Step I-46 has already run, so row 23 is examined in the next pass.
        if (Families.AppTypeCode == 1) LatePending.MQmsg23Pending = true;
    } else if (TermMode() == 10 && !DataArrival.CDEDesignMode) {
        HandOff("TCDEForm.CDENewCursorPos");
        CDENewCursorPos(row, col);
    } else if (Families.AppTypeCode != 4) {
        toLog("NewCursorPos_pending exited2,TermMode<>DataEntryUpdating");
    }
}

void StepI53(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    // A lookup on the terminal screen is read once the host has been quiet: its end trigger fires while
    // the rest of the box is still on its way, and the model only catches up after the quiet time.
    if (p.HandleLookupPending && !(UP() && HostMessages.MQMsgRawMode)) {
        p.HandleLookupPending = false;
        HandOff("TGUIform.HandleLookup");
        form.HandleLookup();
    }
    // Everything below waits for a quiet host; the flags are untouched and remain for a later
    // pass.
    if (UP()) return;
    if (p.TrimbelMenuPending) {
        p.TrimbelMenuPending = false;
        toLog("TrimbelMenuPending:=False");
        HandOff("TDataEntryForm.FindTrimbelMenu");
        DEFindTrimbelMenu();
    }
    if (p.SLFormHidePending) {
        p.SLFormHidePending = false;
        toLog("SLForm.hide");
        HideSLForm();
    }
    if (p.ModalTextMsgPending && AppActive()) {
        // Lowered before the modal form opens, since idle passes can run while it is shown. If the
        // form is already visible the request is logged and dropped, because a modal form cannot
        // be shown twice.
        p.ModalTextMsgPending = false;
        if (ModalTextMsgFormVisible()) {
            toLog("Error-ModalTextMsgFormAlreadyVisible");
        } else {
            toLog("ModalTextMsgForm.ShowModal-before");
            ShowModalTextMsgForm();
            toLog("ModalTextMsgForm.ShowModal-after");
        }
    }
}

void StepI54(TGUIform&)
{
    // With another application in front the topmost windows are not restored, which would put them
    // over that application. Flags of the remaining step stay raised.
    if (!AppActive()) {
        IdleMachine.PassEnded = true;
        return;
    }
    pf::Application().RestoreTopMosts();
}

void StepI56(TGUIform&)
{
    TLatePendingFlags& p = LatePending;
    // A flag goes down only after its form was brought forward, so a request made before the image
    // form is open is kept until it is.
    for (auto [n, toFront] : {std::pair<int, bool*>{1, &p.FirstImageToFront}, {2, &p.SecondImageToFront}})
        if (*toFront && ImageFormVisible(n)) {
            BringImageFormToFront(n);
            *toFront = false;
        }
}

void ReadLateIdleSettings()
{
    // The default depends on the family, so the family switches must be set before this runs. The
    // comparison is exact: "true" or "1" counts as off.
    IdleMachine.ShowDateTimeInDE =
        ConfigIni().ReadString("Borders", "ShowDateTimeInDE", Families.WyndSwitch ? "True" : "False") == "True";
}

void ResetLatePendingForTests()
{
    LatePending = TLatePendingFlags{};
    // This variable lives outside the pending record, so assigning a fresh record does not reach
    // it; left set, it would make the next test's I-52 follow a stale cursor.
    FollowCursorThisPass = false;
}
