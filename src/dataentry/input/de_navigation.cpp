/*
 * Matches the host's cursor reports to the fields of the data-entry form and turns clicks on
 * fields into moves of the host cursor. A click seldom activates another field itself: it stores
 * the wanted field in SessionTimers.TargetEditField and sends a first message or step.
 * NewCursorPos then takes the host's reports, finds the field under the cursor and lets
 * CursorInField activate it or send the next step, until target and cursor meet or the walk is
 * given up. The walk's state lies in shared globals (DENav, DEFieldFocus, DEFocus, SessionTimers),
 * so a handler must set it before it sends, because the reports that follow are judged by it.
 */
#include "dataentry/input/de_navigation.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_field_send.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_key_input.h"
#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/ini/ini_file.h"
#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "platform/widgets/date_edit.h"
#include "screen/field_number_clicks.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/compound_fields.h"
#include "services/records/current_screen.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

// State that outlives a single report: the place of the active field, the mode word of row 24, the
// walk's direction now and before, and what the mouse last did. Clicks and reports both write it.
TDENavigationState DENav;
TDENavSettings DENavSettings;

namespace {

constexpr int VK_LEFT = 37;
constexpr int VK_RIGHT = 39;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
// The key code the field-leave message carries when a click, not a key, leaves the field.
constexpr uint16_t ClickLeaveKey = 295;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string Num(int value)
{
    return std::to_string(value);
}

std::string BoolText(bool value)
{
    return value ? "True" : "False";
}

// Strips blanks only, so tabs and other white space stay; an all-blank text comes back empty.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// Every string for the host goes through the main window's send path.
void Send(const std::string& text)
{
    // Callers rely on this test: a run of zero arrows is an empty string and must send nothing.
    if (text.empty()) return;
    if (TGUIform* gui = MainWindow()) gui->OutputString(text);
}

void StartPauseUpdates()
{
    if (TGUIform* gui = MainWindow()) gui->StartPauseUpdates();
}

void StopAutoNavTimer()
{
    if (SessionTimers.AutoNavTimer) SessionTimers.AutoNavTimer->SetEnabled(false);
}

void RestartAutoNavTimer(int intervalMs)
{
    pf::TTimer* t = SessionTimers.AutoNavTimer.get();
    if (!t) return;
    t->SetEnabled(false);
    t->SetInterval(intervalMs);
    t->SetEnabled(true);
}

bool ValidField(int n)
{
    // Fields count from 1 and 0 stands for no field. Both limits are needed: BevelCount is the
    // number in use, MaxBevels the highest number the table may be asked for.
    return n >= 1 && n <= InputFields.BevelCount && n <= MaxBevels;
}

// The field's cells as the host screen holds them.
std::string FieldText(int n)
{
    if (!ValidField(n)) return {};
    const tBevels& b = InputFields.Bevels[n];
    std::string text;
    // Screen columns count from 1 and Len is a number of cells: a field with Col 10 and Len 5 is
    // read from columns 10 to 14.
    for (int c = b.Col; c < b.Col + b.Len; ++c)
        text += static_cast<char>(Screen.CurrScreenChars(b.Row, c));
    return text;
}

// The 1-based position of the first non-blank character, 0 for an empty or all-blank text.
int FirstNonBlank(const std::string& text)
{
    const size_t at = text.find_first_not_of(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Blanks, then a number (minus, digits with thousands commas, decimals) up to the field's end.
bool IsRightJustifiedNumber(const std::string& text)
{
    int at = 1;
    // A match as long as the whole text can only begin at its first character, so the position
    // left in at needs no check of its own.
    const int length = StartValues.NumberFieldPattern.Search(text, at);
    return length > 0 && length == static_cast<int>(text.size());
}

std::string ModeWordOfRow24()
{
    return Trim(ModelRowText(24, 11));
}

// The classic control's Visible: its own flag, whatever its parents are.
bool Shown(const QWidget* w)
{
    return w && !w->isHidden();
}

int SelStart(const QLineEdit* e)
{
    // QLineEdit gives -1 as the selection start when nothing is selected, so the caret position
    // stands in for it.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int SelLength(const QLineEdit* e)
{
    return e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

// The line edit a click's caret lives in: the edit itself, or a date control's text part.
QLineEdit* CaretEdit(QWidget* sender)
{
    if (auto* edit = qobject_cast<QLineEdit*>(sender)) return edit;
    return sender ? sender->findChild<QLineEdit*>() : nullptr;
}

void SetBaseColour(QWidget* control, TColor colour)
{
    // The control's own palette is copied and only one role changed, so its other colours stay as
    // they are.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

void RepaintCharByCharField(int n)
{
    if (TDataEntryForm* form = DataEntryForm()) form->InvalidateCharByCharField(n);
}

// Keys typed while the field painted cell by cell was being reached go to the host in their order: Tab and
// Enter through the form's key handler, every other key posted to the resting place.
void ReplayTypeAheadRing()
{
    TTypeAhead& q = TypeAhead;
    TDataEntryForm* form = DataEntryForm();
    // The ring is empty when the two indexes meet. They are read afresh on each pass, so a key
    // added while an earlier one is being handled is replayed too.
    while (q.ReadNdx != q.WriteNdx) {
        TTypeAheadSlot& slot = q.Slots[q.ReadNdx];
        const int key = slot.Key;
        const pf::TShiftState shift = slot.Shift;
        // Key and shift are copied and the slot released before the key is dispatched, so code run
        // by the key handler finds the ring already past this key and cannot replay it.
        slot.Used = 0;
        q.ReadNdx = (q.ReadNdx + 1) % TypeAheadSlots;
        if (key == VK_TAB || key == VK_RETURN) {
            Log("Dequeued_msg->formKeyDown3");
            // The key is passed on marked: Tab (9) goes as 4105 and Enter (13) as 4109. Posted
            // keys get 8192 added instead, which keeps the two routes distinct.
            int marked = key + 4096;
            DEFormKeyDown(marked, shift);
        } else {
            Log("Dequeued_msg->PostKeyExHWND3");
            // Without the form or its resting place the key is dropped, as its slot has been
            // released by now.
            if (form && form->CursorRestingPlace)
                pf::PostKeyToWindow(form->CursorRestingPlace, key + 8192, shift);
        }
    }
}

// The field whose edit control (or, for a date control, whose date control) is the sender; 0 none.
int FieldOfSender(const QWidget* sender, bool isDate)
{
    const TDataEntryForm* form = DataEntryForm();
    if (!form || !sender) return 0;
    // A negative index means that the form does not list the sender. The ndx >= 0 test below keeps
    // such a sender from matching a field whose EditNdx is negative as well. A date control is
    // compared by pointer and needs no index.
    const int ndx = form->ComponentIndex(sender);
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        if (isDate ? b.SpecialCtrl == sender : (ndx >= 0 && b.EditNdx == ndx)) return i;
    }
    return 0;
}

// Step 10 of NewCursorPos: the cursor row lies where the host's input fields may be.
bool InEditableRegion(int row)
{
    // The row limits differ by mode. With DELastRow 24, mode 1 accepts row 23 but not row 24,
    // whereas modes and types without a limit of their own accept row 24 too through the last
    // line.
    const int mode = Families.SystemMode, type = Families.AppTypeCode, last = FinderSettings.DELastRow;
    if ((mode == 1 && row < last) || (type == 1 && row < 23) || (Families.AstrelSwitch && row < 23))
        return true;
    // Mode 1 and type 1 end here, so the Haskin and Hanvor switches, which accept every row,
    // cannot widen the limits of those two.
    if (mode == 1 || type == 1) return false;
    return Families.HaskinSwitch || Families.HanvorSwitch || row <= last;
}

// Step 12: the first field that takes the cursor cell, 0 none.
int FieldUnderCursor(int row, int col)
{
    const int mode = Families.SystemMode;
    const std::string& word = DENav.ScreenModeWord;
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        if (b.Row != row) continue;
        // A field known to the host is measured by the host's display length; Len counts only when
        // there is no such field or its length is 0.
        const TmqField* hostField = b.HostFieldNo > 0 ? mqField(b.HostFieldNo) : nullptr;
        bool covers;
        if (hostField && hostField->DisplayLength > 0) {
            covers = b.Col <= col && col < b.Col + hostField->DisplayLength;
        } else {
            int lastCol = b.Col + b.Len - 1;
            // One column behind the field also counts, so a cursor resting after the last cell
            // still belongs to it. Col 10 with Len 5 covers 10 to 14, and here 15 too. If another
            // field starts at 15, the lower field number wins, as the first match is returned.
            if (Families.Ostricapp || DEForm.TypeAheadMode) ++lastCol;
            covers = b.Col <= col && col <= lastCol;
        }
        if (!covers) continue;
        // In mode 1 a field takes the cursor only under one of these three mode words; modes other
        // than 0, 1 and 2 have no field that takes it.
        if (mode == 1) {
            if (word != "QUERY" && word != "UPDATE" && word != "ADD") continue;
        } else if (mode != 0 && mode != 2) {
            continue;
        }
        // The cell may belong to another pop-up than the field does, in which case the field lies
        // underneath. The search goes on, because a later field can be the one on top.
        if (hostField && mqPopupOfCell(row, col) != hostField->PopupNo) {
            Log("mq-EditFieldUnderPopup" + Num(hostField->PopupNo));
            continue;
        }
        return i;
    }
    return 0;
}

// The arrows along the cursor row from field i to the target on the same row.
std::string SameRowArrows(int i, int target, int col)
{
    const tBevels& active = InputFields.Bevels[i];
    const int activeCol = DENav.ActiveFieldCol;
    if (Families.ProgressNT) {
        int n;
        std::string arrow;
        if (target > i) {
            // Counts the cells from the cursor to just behind the active field, then for each
            // field between the cells from its first non-blank to its end. With the field at
            // column 10, Len 5 and the cursor at 12 that is 3; a field holding "  abc" adds
            // another 3. The target itself adds nothing, since entering it is the goal.
            n = activeCol + active.Len - col;
            for (int j = i + 1; j < target; ++j)
                n += InputFields.Bevels[j].Len - FirstNonBlank(FieldText(j)) + 1;
            arrow = GetKeySequence(VK_RIGHT);
            Log("2SendRightArrows=" + Num(n));
        } else {
            // Going left, the way back to the active field's first cell comes first, and the loop
            // includes the target. From column 12 in a field at column 10, a left neighbour
            // holding "  abc" gives 2 + 3 = 5 arrows; an all-blank neighbour counts with its full
            // length.
            n = col - activeCol;
            for (int j = i - 1; j >= target; --j) {
                const int p = FirstNonBlank(FieldText(j));
                n += p != 0 ? p : InputFields.Bevels[j].Len;
            }
            arrow = GetKeySequence(VK_LEFT);
            Log("2SendLeftArrows=" + Num(n));
        }
        return pf::DupeString(arrow, n);
    }
    if (target > i) {
        int n = activeCol + active.Len - col;
        // The cursor can rest one column behind the field, which FieldUnderCursor accepts in
        // type-ahead mode: 10 + 5 - 15 is 0. At least one arrow must go out, or the host would
        // never leave the field.
        if (n == 0) {
            Log("numArrows=0;numArrows:=1");
            n = 1;
        }
        for (int j = i + 1; j < target; ++j) {
            const std::string text = FieldText(j);
            // A right-justified number is crossed from its first character only, other text over
            // its full length: "   42" adds 2, "ab   " adds 5.
            n += IsRightJustifiedNumber(text) ? InputFields.Bevels[j].Len - FirstNonBlank(text) + 1
                                              : InputFields.Bevels[j].Len;
        }
        Log("3SendRightArrows=" + Num(n));
        return pf::DupeString(GetKeySequence(VK_RIGHT), n);
    }
    std::string arrows;
    const std::string left = GetKeySequence(VK_LEFT);
    int fields = 0;
    // Each field crossed, the target included, takes one group of escape and two left arrows: from
    // field 5 to field 3 two groups are sent.
    for (int j = i - 1; j >= target; --j, ++fields)
        arrows += "\x1b" + left + left;
    Log("3SendLeftArrows=" + Num(fields));
    return arrows;
}

// Step 13.7, the optimised-arrow step; true when the report's handling stops here.
bool OptimisedArrowStep(int i, int row, int col)
{
    TSessionTimers& t = SessionTimers;
    Log("*LtRtArrowsSent=" + BoolText(DEFocus.LtRtArrowsSent));
    Log("*UpDnArrowsPending=" + BoolText(DEFocus.UpDnArrowsPending));
    if (Families.AppTypeCode == 3 && DEForm.TypeAheadMode) {
        // While an interim field is set, reports from other fields are only cells passed on the
        // way, and they must not activate anything.
        if (DEFocus.InterimField > 0 && DEFocus.InterimField != i) {
            Log("interimField=" + Num(i));
            return true;
        }
        if (t.TargetEditField > 0 && t.TargetEditField == i) {
            if (Families.useTabShiftTab && DEFocus.InterimField == 0) {
                // The arrival is confirmed by a step away and back; the fields passed meanwhile are
                // interim fields.
                DEFocus.InterimField = t.TargetEditField;
                Log("tabShiftTabField:=" + Num(DEFocus.InterimField));
                const std::string& down = DEParameters.MoveDown;
                const std::string& up = DEParameters.MoveUp;
                // The first step goes toward the larger part of the form, so that it does not
                // start off its end. With ten fields, field 5 goes down and then up, field 6 up
                // and then down.
                if (Families.KelmarSwitch)
                    Send("\t\x15");
                else if (i <= InputFields.BevelCount / 2)
                    Send(down + up);
                else
                    Send(up + down);
                Log("1TargetEditField:=0");
                // From here on the interim field stands in for the target. The step away is
                // swallowed by the test at the top, and the report of the return passes through,
                // since InterimField equals i and no target is left; the normal activation then
                // follows.
                t.TargetEditField = 0;
                return true;
            }
            if (!Families.useTabShiftTab && Families.KelmarSwitch) {
                positionCursor();
                return true;
            }
        }
    }
    if (t.TargetEditField > 0 && t.TargetEditField != i) {
        const int target = t.TargetEditField;
        // Arrows within the row make sense only when the target is on the cursor's row, and they
        // go out once. In the other cases the report is used up without sending, as the cursor is
        // still under way.
        if (!ValidField(target) || InputFields.Bevels[target].Row != row || DEFocus.LtRtArrowsSent)
            return true;
        if (Families.HanvorSwitch && col == DENav.ActiveFieldLastCol &&
            IsRightJustifiedNumber(FieldText(i))) {
            // The host right-justifies the number when the cursor leaves it; its answer comes first.
            Log("timer=1200ms");
            if (pf::TTimer* udt = SessionTimers.UDTresponse.get()) {
                udt->SetEnabled(false);
                udt->SetInterval(1200);
                udt->SetEnabled(true);
            }
            return true;
        }
        Send(SameRowArrows(i, target, col));
        Log("LtRtArrowsSent:=True;");
        // The arrows themselves cause cursor reports. This latch keeps those from sending a second
        // run, which would carry the cursor past the target.
        DEFocus.LtRtArrowsSent = true;
        return true;
    }
    // With no target, or with the target reached, the report goes on through the remaining steps
    // of CursorInField.
    return false;
}

// Step 13: the cursor is in field i. False when the report's handling stops here.
bool CursorInField(int i, int row, int col)
{
    TSessionTimers& t = SessionTimers;
    TDEFieldFocus& ff = DEFieldFocus;
    TDataEntryForm* form = DataEntryForm();
    const tBevels& b = InputFields.Bevels[i];
    const int mode = Families.SystemMode;

    // 1.
    InputFields.ActiveFieldNdx = i;
    Log("TargetEditField=" + Num(t.TargetEditField));
    Log("EditField=" + Num(i));
    Log("EditFieldWhenClicked=" + Num(ff.EditFieldWhenClicked));
    // These three describe the active field for the later arrow counts. The last column is the
    // field's last cell: Col 10 with Len 5 gives 14.
    DENav.ActiveFieldRow = b.Row;
    DENav.ActiveFieldCol = b.Col;
    DENav.ActiveFieldLastCol = b.Col + b.Len - 1;
    // 2.
    if (DEPaint.BevelFieldCells(row, col)) {
        // A reactivation still waiting is dropped, because the cursor has moved into a field that
        // is painted cell by cell.
        Pending.ReActivateFieldPending = false;
        Pending.ReActivateFieldIndex = 0;
        // Repaints happen only when the field changes: once for the field left and once for the
        // field entered. Reports from within the same field cost no repaint.
        if (DENav.CharByCharFieldNdx != i) {
            if (DENav.CharByCharFieldNdx != 0) {
                Log("InvalidateCharByCharField1=" + Num(DENav.CharByCharFieldNdx));
                RepaintCharByCharField(DENav.CharByCharFieldNdx);
            }
            DENav.CharByCharFieldNdx = i;
            Log("InvalidateCharByCharField2=" + Num(i));
            RepaintCharByCharField(i);
        }
    } else if (DENav.CharByCharFieldNdx != 0) {
        Log("InvalidateCharByCharField3=" + Num(DENav.CharByCharFieldNdx));
        RepaintCharByCharField(DENav.CharByCharFieldNdx);
        DENav.CharByCharFieldNdx = 0;
        Log("CharByCharFieldNdx1:=0");
    }
    // 3.
    if (TrigSettings.DEeditMode) MakeComponentActive(i);
    // 4.
    ff.InEditRegion = true;
    // Notes that the host cursor has left the field it was in at the click. Step 5 needs this to
    // tell a completed round from a first report that still finds the cursor at its start.
    if (t.TargetEditField > 0 && ff.EditFieldWhenClicked != i) ff.EditFieldWhenClickedWasExited = true;
    // 5.
    const bool hostOrdersFields = TrigSettings.OptimizedFieldNavigation ||
                                  DataArrival.FieldAdvanceByColumns || DENavSettings.FieldAdvanceRandom;
    if (t.TargetEditField > 0 && ff.EditFieldWhenClickedWasExited && i == ff.EditFieldWhenClicked &&
        !DEForm.QadrikoptimizedArrowNavigation && hostOrdersFields) {
        // The host went round its fields and came back without passing the target.
        Log("ReturnedToOriginalField");
        // Ends the walk: say a click in field 2 aims at field 7, and the reports give 3, 4, 1 and
        // then 2 again. Target, pending combo change, wait cursor and timer are all cleared, and
        // the field where the cursor really is becomes active.
        ff.EditFieldWhenClicked = 0;
        ff.EditFieldWhenClickedWasExited = false;
        StartPauseUpdates();
        t.TargetEditField = 0;
        DEFocus.ComboChangePending = 0;
        pf::Application().SetDefaultCursor();
        StopAutoNavTimer();
        MakeComponentActive(i);
        return false;
    }
    // 6.
    if (t.TargetEditField > 0 && t.TargetEditField != i &&
        (TrigSettings.OptimizedFieldNavigation || DataArrival.FieldAdvanceByColumns)) {
        // Nothing is sent here: under these two settings the host moves on by itself, and an extra
        // step would disturb its course. The walk ends by arrival or by step 5.
        Log("OptimizedFieldNavigation-or-DEAutoAdvanceByColumns");
        return false;
    }
    // 7.
    if (DEForm.QadrikoptimizedArrowNavigation && OptimisedArrowStep(i, row, col)) return false;
    // 8.
    if (t.TargetEditField > 0 && t.TargetEditField != i && DENavSettings.FieldAdvanceRandom) {
        Log("DEAutoAdvanceByRandom.PrevEditField=" + Num(ff.PrevEditField));
        Log("DEAutoAdvanceByRandom.EditFieldWhenClicked=" + Num(i));
        Log("DEAutoAdvanceByRandom.EditField=" + Num(i));
        // The order of the fields is unknown here, so every step is MoveDown whatever the
        // direction of the target. A field reported twice in a row, or the one the walk began in,
        // sends no further step and does not renew the 3 second timer.
        if (ff.PrevEditField != i && ff.EditFieldWhenClicked != i) {
            ff.PrevEditField = i;
            RestartAutoNavTimer(3000);
            Send(DEParameters.MoveDown);
        }
        return false;
    }
    // 9. A compound field is entered at its first part: the host cursor is sent back there.
    if (!DEForm.TypeAheadMode && (mode == 1 || mode == 2) && col > b.Col && form) {
        QWidget* edit = qobject_cast<QWidget*>(form->Component(b.EditNdx));
        // The edit's Tag property is the number of its compound field; 0 means an edit that
        // belongs to none.
        const int tag = edit ? edit->property("Tag").toInt() : 0;
        // CFMaskField remembers the edit last sent back. Without it, the reports caused by the
        // steps up could send the cursor back again.
        if (tag > 0 && b.EditNdx != DEKeys.CFMaskField) {
            DEKeys.CFMaskField = b.EditNdx;
            MakeComponentActive(i);
            const int parts = tag <= MaxCompoundFields ? CompoundFields.Fields[tag].PartCount : 0;
            // One step up for each part after the first: a field of three parts gets MoveUp twice.
            Send(pf::DupeString(DEParameters.MoveUp, parts - 1));
            // Mode 2 carries on with the remaining steps, while mode 1 waits for the report that
            // the steps up bring.
            if (mode == 1) return false;
        }
    }
    // 10.
    if (mode == 1) {
        // In mode 1 a second report in a row from one field only activates it again, so it cannot
        // send another step toward the target.
        if (i == ff.PrevEditField2) {
            MakeComponentActive(i);
            Log("EditField=PrevEditField2_so_exit");
            return false;
        }
        ff.PrevEditField2 = i;
    }
    // 11. The last move left the cursor where it was: wait for the next report.
    if ((mode == 0 || mode == 1) && t.TargetEditField > 0 && i == ff.PrevEditField &&
        DENav.NavigateDown == DENav.PrevNavigateDown &&
        !(DENav.NavigateDown && i == InputFields.BevelCount) && !(!DENav.NavigateDown && i == 1)) {
        // The end fields are exempt from this wait: going down from the last field, or up from
        // field 1, there is no further field. The report then reaches step 14, which finds the
        // target on the other side and ends the walk with the message.
        Log("SameFieldSoExit");
        return false;
    }
    // 12.
    ff.PrevEditField = i;
    DENav.PrevNavigateDown = DENav.NavigateDown;
    // 13.
    if (t.TargetEditField == 0 || t.TargetEditField == i) {
        if (t.TargetEditField > 0) {
            // Arrival ends the pause the walk needed: updates run again with the normal reaction
            // delay, and the pending flag asks for the cursor position once more.
            t.UpdatesPaused = false;
            t.CurrReactionDelay = t.ReactionDelay;
            Log("NewCursorPos_pending:=True1");
            CurrScreenRefresh.NewCursorPos_pending = true;
            StopAutoNavTimer();
        }
        Log("TargetEditField:=0");
        StartPauseUpdates();
        StopAutoNavTimer();
        // Cleared before the custom form is told or the field activated, so neither finds a walk
        // still under way. It also keeps step 14 from running after an arrival.
        t.TargetEditField = 0;
        // A walk made on behalf of a custom form kept NewCursorPos from handing reports to that
        // form. With the flag cleared, the form gets the final position directly, taken from
        // Screen.
        if (t.AutoGUInavigatingInCS) {
            Log("AutoGUInavigatingInCS:=F5");
            t.AutoGUInavigatingInCS = false;
            DEFocus.InterimField = 0;
            CDENewCursorPos(Screen.CursorRow, Screen.CursorCol);
        } else if (IsBevelControlVisible(i)) {
            // Activating the field would take the focus from the saved-keystroke edit while it
            // still holds typed keys, so that is left out when the field is the one last
            // activated.
            const bool savedKeysWaiting =
                DEFocus.LastActivatedField == i && form && form->SavedKeyStrokesEdit &&
                form->focusWidget() == form->SavedKeyStrokesEdit && !DEKeys.SavedKeyStrokes.empty();
            if (!savedKeysWaiting) MakeComponentActive(i);
        }
    }
    // 14.
    if (t.TargetEditField > 0 && t.TargetEditField != i) {
        // One step for each report: at field 3 with target 7 and the direction down, MoveDown goes
        // out and the next report decides again. A target that lies against the direction ends in
        // the last branch.
        if (i < t.TargetEditField && DENav.NavigateDown) {
            Send(DEParameters.MoveDown);
        } else if (i > t.TargetEditField && !DENav.NavigateDown) {
            Send(DEParameters.MoveUp);
        } else {
            // The host moved the other way: the clicked field is not one the strings can reach.
            QApplication::beep();
            Log("Beep1");
            MessageDlgCentred("The field clicked on is not editable.", pf::TMsgDlgType::Warning, pf::mbOK, 0);
            MakeComponentActive(i);
            StartPauseUpdates();
            t.TargetEditField = 0;
            DEFocus.ComboChangePending = 0;
            pf::Application().SetDefaultCursor();
        }
    }
    return true;
}

// Step 14 of NewCursorPos.
void CursorOutsideFields(int row, int col)
{
    TSessionTimers& t = SessionTimers;
    const int mode = Families.SystemMode, last = FinderSettings.DELastRow;
    const bool inField = DEFieldFocus.InEditRegion;
    const std::string& word = DENav.ScreenModeWord;
    // Mode 1 takes a report as outside the fields only above DELastRow; the other modes do so on
    // whatever row no field has claimed.
    const bool notInField = (mode == 1 && row < last && !inField) || (mode != 1 && !inField);
    if (notInField && (mode != 1 || word != "QUERY" || (row == 25 && col == 1 && word.empty()))) {
        // No field is active from here on. A click then finds 0 and goes to the resting place
        // instead of starting a walk from a field that is no longer current.
        InputFields.ActiveFieldNdx = 0;
        DENav.ActiveFieldRow = 0;
        if (DENav.CharByCharFieldNdx != 0) {
            Log("InvalidateCharByCharField4=" + Num(DENav.CharByCharFieldNdx));
            RepaintCharByCharField(DENav.CharByCharFieldNdx);
            DENav.CharByCharFieldNdx = 0;
            Log("CharByCharFieldNdx2:=0");
        }
        Log("EditField1:=0");
        if (Families.AppTypeCode == 1) {
            DESetStatusPanelText(0, "");
            DESetStatusPanelText(1, "");
        }
        ActivateCRP();
    }
    // Row editing: the row strip of the cursor row takes the cell under the cursor.
    if ((mode == 0 || mode == 1) && !inField && row < last && (mode != 1 || word == "QUERY")) {
        // The strip is used only without a walk under way. In mode 0 the resting place has just
        // been activated above, so the strip's focus call has to come after it.
        if (t.TargetEditField == 0 && !DEAppearance.UseSubWindows) {
            TDataEntryForm* form = DataEntryForm();
            if (QLineEdit* strip = form ? form->EditRow(row) : nullptr) {
                // Line edit positions count from 0 and screen columns from 1: column 5 selects the
                // single character at index 4.
                strip->setSelection(col - 1, 1);
                strip->setEnabled(true);
                strip->setFocus(Qt::OtherFocusReason);
            }
        } else if (t.TargetEditField > 0 && mode == 1 && ValidField(t.TargetEditField)) {
            // The direction follows reading order, first by row and then by column: a cursor at
            // row 5, column 30 is before a target at row 5, column 40 and after one at row 4.
            const tBevels& target = InputFields.Bevels[t.TargetEditField];
            if (row < target.Row || (row == target.Row && col < target.Col))
                Send(DEParameters.MoveDown);
            else
                Send(DEParameters.MoveUp);
        }
    }
}

// Turns the press and the moves of the mouse over a pooled combo (its edit or its button) into its
// mouse-down event. It only listens.
class TComboMouseEvents : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // False is returned on every path, so the combo still receives the press and opens or
        // takes the caret as usual.
        if (event->type() != QEvent::MouseButtonPress) return false;
        QWidget* combo = nullptr;
        // The watched object may be the combo or its inner edit, so the search starts at the
        // object itself and climbs its parents to the nearest combo.
        for (QObject* o = watched; o && !combo; o = o->parent())
            if (auto* c = qobject_cast<QComboBox*>(o)) combo = c;
        if (combo) incComboXMouseDown(combo);
        return false;
    }
};

void AfterMouseDownOnField(int i)
{
    DEFieldFocus.MouseDownFieldNumber = i;
    const tBevels& b = InputFields.Bevels[i];
    if (Families.WyndSwitch)
        CheckWyndfieldSelection(b.Row, b.Col);
    else if (Families.Kwerinapp)
        CheckKwerinfieldSelection(b.Row, b.Col - 1);
}

}  // namespace

void ReadDEAutoFieldAdvance()
{
    // A missing entry reads as Rows. A value other than these three leaves both flags as they
    // were, and no value sets both of them at once.
    const std::string value = ConfigIni().ReadString("Keys", "DEAutoFieldAdvance", "Rows");
    if (value == "Rows") {
        DataArrival.FieldAdvanceByColumns = false;
        DENavSettings.FieldAdvanceRandom = false;
    } else if (value == "Columns") {
        DataArrival.FieldAdvanceByColumns = true;
        DENavSettings.FieldAdvanceRandom = false;
    } else if (value == "Random") {
        DataArrival.FieldAdvanceByColumns = false;
        DENavSettings.FieldAdvanceRandom = true;
    }
}

// Row and column count from 1. The order of the steps matters: a custom form in front gets the
// report before form state changes, the last position is stored before the raw line edit can end
// the handling, and the mode word is read before the field search that tests it.
void NewCursorPos(int row, int col)
{
    TSessionTimers& t = SessionTimers;
    // 1. A custom form in front handles the report itself.
    if (!DataArrival.CDEDesignMode && !t.AutoGUInavigatingInCS && CDEFormVisible(CDEFormInFrontIndex())) {
        CDENewCursorPos(row, col);
        return;
    }
    // 2. and 3.
    Log("NewCursorPos.Row=" + Num(row) + ";Col=" + Num(col));
    // Reports are discarded while the delay count runs, before the last cursor position is
    // updated.
    if (Families.AstrelSwitch && DEFieldFocus.NavDelayCount > 0) {
        Log("DelayCount>0-exit");
        return;
    }
    TDataEntryForm* form = DataEntryForm();
    // 4. The Wynd family's fields painted cell by cell show the host cursor as a caret.
    if (Families.WyndSwitch) {
        if (DEPaint.BevelFieldCells(row, col)) {
            // The caret is switched on, and the keys typed ahead are replayed, only once the
            // cursor stands at the start of a field; replayed earlier, they would reach the host
            // before it was in place. Elsewhere in the field the caret keeps its state.
            if (AtStartOfBevel(row, col)) {
                Log("showTheCaret:=True2");
                FinderSettings.ShowTheCaret = true;
                ReplayTypeAheadRing();
            }
            ActivateCRP();
        } else if (!DataArrival.RawTermMode) {
            // Off the fields the caret is hidden, except in raw terminal mode, where it stays as
            // it was.
            Log("showTheCaret:=False3");
            FinderSettings.ShowTheCaret = false;
        }
    }
    // 5. to 7.
    DEFieldFocus.LastCursorRow = row;
    DEFieldFocus.LastCursorCol = col;
    if (HostMessages.MQMsgRawMode && HostMessages.mqRawLineOption && form && Shown(form->MQNTrawModeEdit)) {
        Log("Make-MQNTrawModeEdit-Active");
        // In raw line mode the line edit takes the input, so the field search is skipped and no
        // field is activated.
        form->MQNTrawModeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The timer follows the flag on each report, so the Wynd step above must have settled
    // ShowTheCaret first.
    DECaretTimer().SetEnabled(FinderSettings.ShowTheCaret);
    if (FinderSettings.ShowTheCaret && form) form->MoveTTYCursor(row, col);
    // 8.
    if (!DEAppearance.UseSubWindows && !FinderSettings.inhibitAutoGUIcomponentsOnDEform && form)
        for (int r = 1; r <= DERowStripCount; ++r)
            if (QLineEdit* strip = form->EditRow(r)) strip->setCursorPosition(0);
    // 9.
    DENav.ScreenModeWord = Families.SystemMode == 1 ? ModeWordOfRow24() : std::string();
    // 10. to 13.
    if (InEditableRegion(row)) {
        Log("InEditRegion:=F");
        // Cleared before the search and set again by CursorInField, so CursorOutsideFields can
        // read from it whether a field took the cursor.
        DEFieldFocus.InEditRegion = false;
        if (InputFields.BevelCount >= 1) {
            // CursorInField returns false when nothing more may happen for this report. After
            // true, CursorOutsideFields still runs but finds InEditRegion set and leaves the field
            // alone.
            const int i = FieldUnderCursor(row, col);
            if (i > 0 && !CursorInField(i, row, col)) return;
        }
    } else {
        // A report outside the fields' rows falls into no field either.
        DEFieldFocus.InEditRegion = false;
    }
    // 14.
    CursorOutsideFields(row, col);
}

void positionCursor()
{
    if (Families.ProgressNT) return;
    // Needed only behind the field's first cell; at that cell the sequence would be superfluous
    // and nothing is sent.
    if (Screen.CursorCol > DENav.ActiveFieldCol) {
        Send("\x1b" + GetKeySequence(VK_LEFT));
        Log("<ESC>LeftArrow");
    }
}

void SendNavigationUpDnArrows(int target)
{
    const int r0 = DENav.ActiveFieldRow;
    // A target that is not valid gives row 0, so the second loop then runs up through all the rows
    // above the active one.
    const int r1 = ValidField(target) ? InputFields.Bevels[target].Row : 0;
    auto rowHoldsField = [](int r) {
        for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i)
            if (InputFields.Bevels[i].Row == r) return true;
        return false;
    };
    // Only rows that hold a field count, since the host's arrows step from one such row to the
    // next. With fields in rows 3, 5 and 8, going from 3 to 8 sends two down arrows. The starting
    // row is left out and the target row included; equal rows send nothing.
    int count = 0;
    if (r0 < r1) {
        for (int r = r0 + 1; r <= r1; ++r)
            if (rowHoldsField(r)) {
                Send("\x1b[B");
                ++count;
            }
        Log("DownArrows=" + Num(count));
        return;
    }
    for (int r = r0 - 1; r >= r1; --r)
        if (rowHoldsField(r)) {
            Send("\x1b[A");
            ++count;
        }
    Log("UpArrows=" + Num(count));
}

bool AtStartOfBevel(int row, int col)
{
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        if (b.Row != row) continue;
        if (b.Col == col) return true;
        // An opening parenthesis in the first cell is passed over: a field at column 10 that
        // begins with "(" counts as started at column 10 and at column 11.
        if (b.Col == col - 1 && Screen.CurrScreenChars(row, col - 1) == '(') return true;
    }
    return false;
}

bool CUIcursorIn(int n)
{
    if (n < 1 || n > MaxBevels) return false;
    // Both ends are inclusive: Col 10 with Len 5 holds the cursor from column 10 to 14. Only the
    // table limit is checked here, not the number of fields in use.
    const tBevels& b = InputFields.Bevels[n];
    return b.Row == Screen.CursorRow && b.Col <= Screen.CursorCol && Screen.CursorCol <= b.Col + b.Len - 1;
}

bool IsLineNumberPrompt()
{
    // The first rule that applies decides: Dorvale accepts every screen, then comes a configured
    // prompt with its row, then the fixed texts. A prompt set to "none" or "False", or one without
    // a row, falls through to the fixed texts.
    if (Families.DorvaleSwitch) return true;
    const TMainWindowSettings& m = MainWindowSettings;
    if (m.FieldNumberPrompt != "none" && m.FieldNumberPrompt != "False" && m.FieldNumberPromptRow >= 1)
        return ModelRowContains(m.FieldNumberPromptRow, Screen.ScreenCols, m.FieldNumberPrompt);
    if (Families.HaskinSwitch) return ModelRowContains(23, Screen.ScreenCols, "Ln#");
    return ModelRowContains(24, Screen.ScreenCols, "ENTER LINE#");
}

void SelectFieldByNumber(int n)
{
    if (!ValidField(n)) return;
    const std::string& delimiter = DEParameters.FieldByNumberDelimiter;
    const pf::TPattern pattern = pf::TPattern::Compile("[0-9][0-9]*" + delimiter);
    const tBevels& b = InputFields.Bevels[n];
    // The number is looked for to the left of the field, but not before the end of the previous
    // field on the same row, whose contents could hold digits too.
    int start = 1;
    if (n >= 2 && InputFields.Bevels[n - 1].Row == b.Row)
        start = InputFields.Bevels[n - 1].Col + InputFields.Bevels[n - 1].Len;
    const std::string rowText = ModelRowText(b.Row, Screen.ScreenCols);
    int at = start;
    const int length = pattern.Search(rowText, at);
    if (length <= 0) return;
    // Haskin takes the number at its prompt on row 23, so an Enter goes first when the cursor is
    // elsewhere.
    if (Families.HaskinSwitch && Screen.CursorRow != 23) Send("\r");
    // A match at or behind the field's own column is part of its contents or of a later field, not
    // its number.
    if (at >= b.Col) return;
    // The match includes the delimiter, which is cut off. For "12. Name" with the delimiter "."
    // the match is at position 1 with length 3, so "12" and Enter are sent.
    std::string number =
        rowText.substr(static_cast<size_t>(at - 1),
                       static_cast<size_t>(std::max(length - static_cast<int>(delimiter.size()), 0)));
    if (Families.DorvaleSwitch) {
        // The number is taken only at the start of a field.
        const int active = InputFields.ActiveFieldNdx;
        if (ValidField(active) && Screen.CursorCol != InputFields.Bevels[active].Col) {
            // Nothing is sent from the middle of a field; the pending flag is left for the next
            // look at the cursor.
            CurrScreenRefresh.NewCursorPos_pending = true;
            return;
        }
        number = "." + number;
    }
    Send(number + "\r");
}

// DEEditXClick passes the position of the field's first cell here, not the cell that was clicked.
void sendFieldClickMsg(int row, int col)
{
    Log("sendFieldClickMsg-row:" + Num(row) + "_col:" + Num(col));
    const TDelimiterSettings& d = Delimiters;
    Send(d.DelimiterD0 + d.DelimiterD1 + "FC" + d.DelimiterD5 + Num(row) + d.DelimiterD1 + Num(col) +
         d.DelimiterD2 + d.DelimiterD4);
}

// A click ends in one of three ways: it is refused, it adjusts the caret within the active field,
// or it sets out for another field. In the last case the clicked field becomes active only when a
// cursor report confirms it, in CursorInField.
void DEEditXClick(QWidget* sender)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !sender) return;
    TSessionTimers& t = SessionTimers;
    TDEFieldFocus& ff = DEFieldFocus;
    // 1. to 3.
    const bool isDate = qobject_cast<pf::TDateEdit*>(sender) != nullptr;
    auto* edit = qobject_cast<QLineEdit*>(sender);
    Log("EditXClick-" + Num(form->ComponentIndex(sender)));
    if (!Families.QadrikMode && !DataArrival.MenuInUnibolStatusScreen && DEMenuSWpanelVisible()) {
        Log("EditXClick-MenuSWpanelClosePending=True");
        DEFormState.MenuSWpanelClosePending = true;
    }
    if (DEFocus.ComboChangePending != 0) {
        Log("Clear.ComboChangePending=" + Num(DEFocus.ComboChangePending));
        // A combo change still waiting belongs to the earlier move, which this click replaces.
        DEFocus.ComboChangePending = 0;
        pf::Application().SetDefaultCursor();
    }
    // 4.
    if (!HostMessages.MQMsgRawMode && !mqLastMsgWasFieldEnter()) {
        // Outside raw mode an edit is possible only after the host's field-enter message. The
        // click is turned down and the focus goes back to the resting place.
        Log("EditXClick -You need to enter Update mode first");
        ShowMessageText("You need to enter Update mode first.  Click on the Update Button.");
        ActivateCRP();
        return;
    }
    // 5. and 6.
    if (Families.SystemMode == 1) DENav.ScreenModeWord = ModeWordOfRow24();
    const int i = FieldOfSender(sender, isDate);
    if (i == 0) return;
    const tBevels& b = InputFields.Bevels[i];
    // 7.
    if (Families.Luntarapp) Send("\x1bME" + Num(b.Row) + ";" + Num(b.Col) + ";");
    // 8. Clicks do not move the Wynd host's cursor: the active field keeps the focus.
    if (Families.WyndSwitch) {
        if (FinderSettings.WyndFieldsEnabled) return;
        // The clicked control has taken on the look of an active one although the host cursor has
        // not moved, so it is set back to normal. The highlight returns below only if it is the
        // active field itself.
        SetBaseColour(sender, DEAppearance.EditFieldNormal);
        const int active = InputFields.ActiveFieldNdx;
        if (!ValidField(active)) {
            ActivateCRP();
            return;
        }
        if (!IsBevelControlVisible(active)) {
            ActivateCRP();
            return;
        }
        if (InputFields.Bevels[active].Kind == 0) {
            if (i != active) MakeComponentActive(active);
            if (i == active) SetBaseColour(sender, DEAppearance.EditFieldHilite);
        } else {
            MakeComponentActive(active);
        }
        return;
    }
    // 9.
    DENav.LastInputKind = 3;
    DENav.LastInputField = i;
    // 10. A click into the active field: in type-ahead mode the host cursor follows the caret.
    if (i == InputFields.ActiveFieldNdx) {
        QLineEdit* caret = CaretEdit(sender);
        const int selStart = caret ? SelStart(caret) : 0;
        const int selLength = caret ? SelLength(caret) : 0;
        Log("AlreadyCurrField");
        Log("newCursorPos_Col=" + Num(Screen.CursorCol));
        Log("1selStart=" + Num(selStart));
        Log("1selLength=" + Num(selLength));
        // Turns the caret index into a screen column. Index 3 in a field at column 10 gives 13:
        // with the cursor at 11 two right arrows follow, at 15 two left ones, and at 13 an empty
        // string that Send drops.
        const int dest = selStart + b.Col;
        Log("dest=" + Num(dest));
        if (DEForm.TypeAheadMode && !isDate && selLength == 0 && !Families.DorvaleSwitch) {
            const int n = dest - Screen.CursorCol;
            if (n > 0)
                Send(pf::DupeString(GetKeySequence(VK_RIGHT), n));
            else
                Send(pf::DupeString(GetKeySequence(VK_LEFT), Screen.CursorCol - dest));
            Log(Num(n) + "in-field-Arrows");
        }
        QWidget* focused = form->focusWidget();
        // A date control's focus sits in its inner edit, so a focused child counts as the control
        // having the focus.
        if (focused != sender && !(focused && sender->isAncestorOf(focused))) MakeComponentActive(i);
        if (edit && DEInsertToggledOn()) edit->setSelection(SelStart(edit), 1);
        return;
    }
    // 11. A click into another field.
    if (MainWindowSettings.UseFieldNumber && IsLineNumberPrompt()) {
        // What was typed goes out first, because choosing another field by number leaves the
        // current one.
        DESendUpdates(1, false);
        SelectFieldByNumber(i);
        return;
    }
    if (DENavSettings.SendFieldClickMsgOnEditClick) {
        if (!DEForm.TypeAheadMode) DESendUpdates(1, false);
        sendFieldClickMsg(b.Row, b.Col);
        return;
    }
    // A plain click puts the caret on the first character. After a drag the position is kept, so
    // that the user's selection survives.
    if (!DENav.MouseMovedInEdit && !isDate && edit) edit->setCursorPosition(0);
    if (Families.SystemMode == 1 && DENav.ScreenModeWord == "FIND") {
        EnterUpdateMode();
        // Set here already, because the exit below for a form without an active field would lose
        // the target; the reports that follow then walk down to it.
        t.TargetEditField = i;
        DENav.NavigateDown = true;
    }
    const int active = InputFields.ActiveFieldNdx;
    if (active == 0) {
        ActivateCRP();
        return;
    }
    StopAutoNavTimer();
    RestartAutoNavTimer(Families.KelmarSwitch                   ? FamilySettings.kelmarNavTimeout
                        : TrigSettings.OptimizedFieldNavigation ? 7000
                                                                : FamilySettings.FieldNavigationTimeout);
    Log("Target=" + Num(i));
    // The starting point for the tests in CursorInField: the field left tells a completed round,
    // and PrevEditField lets a report that still finds the cursor there count as no move. All of
    // it has to be in place before DESendWalkStart sends.
    ff.EditFieldWhenClicked = active;
    ff.EditFieldWhenClickedWasExited = false;
    ff.PrevEditField = active;
    t.TargetEditField = i;
    DESendWalkStart(i);
}

void DESendWalkStart(int i)
{
    const int active = InputFields.ActiveFieldNdx;
    // A host that talks plain terminal bytes knows no field-leave message: a frame of it would reach the
    // application as typed text. What was typed into the field being left goes out as the field's update,
    // then the walk starts with the first step toward the target, and every cursor report on the way
    // continues it. The step counts as taken from the active field, so a report that still finds the
    // cursor there waits for the next one rather than stepping twice.
    if (HostMessages.MQMsgRawMode) {
        DENav.NavigateDown = i > active;
        DENav.PrevNavigateDown = DENav.NavigateDown;
        Log("RawModeClickStep-Down=" + std::string(DENav.NavigateDown ? "T" : "F"));
        // The update must precede the step: once the cursor has moved, the typed text would land
        // in another field.
        DESendUpdates(1, false);
        Send(DENav.NavigateDown ? DEParameters.MoveDown : DEParameters.MoveUp);
        return;
    }
    // The host moves its cursor to the target named with the field-leave message.
    const std::string text =
        ValidField(active) && InputFields.Bevels[active].Kind != 0
            ? DESpecialControlText(active)
            : DEEditControlText(ValidField(active) ? InputFields.Bevels[active].EditNdx : -1);
    // The arguments name the field being left and its text but not the target, which DEEditXClick
    // has stored in TargetEditField before this call.
    mqFieldLeaveMsg(text, active, ClickLeaveKey);
}

void DEDolwinEditXClick(QWidget* sender)
{
    if (TrigSettings.DEeditMode) return;
    const int i = FieldOfSender(sender, false);
    const int active = InputFields.ActiveFieldNdx;
    if (i == 0 || i == active) return;
    // With 0 here the first report cannot look like a repeat of the same field, so step 11 of
    // CursorInField does not hold it back.
    DEFieldFocus.PrevEditField = 0;
    SessionTimers.TargetEditField = i;
    DENav.NavigateDown = i > active;
    // The step is sent only when DESendUpdates returns false, so an update and a separate step
    // never go out together.
    if (!DESendUpdates(1, false)) Send(DENav.NavigateDown ? DEParameters.MoveDown : DEParameters.MoveUp);
}

namespace {

// A press on a field control: the control and its field (found by its edit, or by its special control for
// a combo) become the target of the pop-up commands.
void MouseDownOnFieldControl(QWidget* sender, bool special)
{
    // Cleared on each press and set by a move, which is how DEEditXClick tells a plain click from
    // a drag.
    DENav.MouseMovedInEdit = false;
    const TDataEntryForm* form = DataEntryForm();
    if (!form || !sender) return;
    const int ndx = form->ComponentIndex(sender);
    // The component is recorded even when no field matches; the field number is then left at its
    // previous value.
    DEFieldFocus.MouseDownFieldComponent = ndx;
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        if (ndx >= 0 && (special ? b.SpecialNdx : b.EditNdx) == ndx) {
            AfterMouseDownOnField(i);
            return;
        }
    }
}

}  // namespace

void DEEditXMouseDown(QWidget* sender)
{
    MouseDownOnFieldControl(sender, false);
}

void DEEditXMouseMove(QWidget*)
{
    DENav.MouseMovedInEdit = true;
}

// Nothing is left to do on release: the press and the moves have already stored what DEEditXClick
// reads.
void DEEditXMouseUp(QWidget*) {}

void incComboXMouseDown(QWidget* sender)
{
    MouseDownOnFieldControl(sender, true);
}

void DEWireIncComboMouse(QWidget* combo)
{
    auto* box = qobject_cast<QComboBox*>(combo);
    if (!box) return;
    // One listener serves all combos and lives until the program ends. It keeps no state, since it
    // finds the combo from the watched object on each press.
    static TComboMouseEvents* const events = new TComboMouseEvents(nullptr);
    // Installing it again only moves it to the front: each press is heard once.
    box->installEventFilter(events);
    // In an editable combo the inner line edit receives the presses on the text itself, so it is
    // watched as well as the combo.
    if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(events);
}

void ResetDENavigationForTests()
{
    // Only these two structures return to their defaults; the walk's target and the focus state
    // live elsewhere and have to be reset separately.
    DENav = TDENavigationState{};
    DENavSettings = TDENavSettings{};
}
