/*
 * Decides for each key on the data-entry form whether it goes to the host, waits in the type-ahead
 * ring, moves the focus or is left to the control. Key downs pass from the form's preview into
 * FormKeyDown, which settles the replay and queue cases and then takes the message rules or the
 * terminal rules by HostMessages.MQMsgRawMode. A handler consumes a key by setting it to 0, but
 * its character arrives separately, so EatNextKeyPress carries the decision over to FormKeyPress.
 * InputFields.ActiveFieldNdx, DEFieldFocus and DEKeys are shared with the focus and send code,
 * which makes the order of steps matter.
 */
#include "dataentry/input/de_keys.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/access_check.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_input_steps.h"
#include "dataentry/input/de_type_ahead.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/qt_text.h"
#include "platform/widgets/inc_combo_box.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/access_password.h"
#include "services/app_type.h"
#include "services/emulator_setup.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/records/current_screen.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/screen_helpers.h"
#include "services/screen_services.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <string>

using namespace pf;

namespace {

std::string Num(int value)
{
    return std::to_string(value);
}

std::string BoolText(bool value)
{
    return value ? "True" : "False";
}

TGUIform* MainWindow()
{
    return Application().FindForm<TGUIform>();
}

// Without a main window the text is dropped and the log gets its byte count alone, so what was
// typed does not show up in that line.
void Send(const std::string& text)
{
    if (TGUIform* gui = MainWindow())
        gui->OutputString(text);
    else
        toLog("DEKeys-NoMainWindow-NotSent;" + Num(static_cast<int>(text.size())) + " bytes");
}

// Sends a single byte. Callers often derive it from a letter key: Ctrl+C is 'C' (67) - 64 = 3.
void SendChar(int c)
{
    if (TGUIform* gui = MainWindow())
        gui->OutputChar(static_cast<char>(c));
    else
        toLog("DEKeys-NoMainWindow-NotSent;1 bytes");
}

bool IsLetterKey(int key)
{
    return key >= 'A' && key <= 'Z';
}

bool IsDigitKey(int key)
{
    return key >= '0' && key <= '9';
}

bool IsFunctionKey(int key, int last)
{
    return key >= VK_F1 && key <= last;
}

// Left, Up, Right and Down have consecutive virtual key codes, so the range holds exactly these
// four.
bool IsArrow(int key)
{
    return key >= VK_LEFT && key <= VK_DOWN;
}

// Keeps the modifier bits alone, so that a test for equality with ssCtrl, say, is not upset by
// other bits in the shift state.
unsigned Modifiers(TShiftState shift)
{
    return shift & ssModifierKeys;
}

double KeyReplayDelay()
{
    return FamilySettings.DeQueueKeysDelay1;
}

bool TypeAheadMode()
{
    return DEForm.TypeAheadMode;
}

// The key's code as a log line may carry it.
std::string KeyCode(int key, bool secret)
{
    // Secrecy hides only keys that type a printable character; the codes of other keys stay
    // readable in the log even for a password edit.
    return secret && IsTypingKey(key) ? std::string("*") : Num(key);
}

std::string CharText(char c, bool secret)
{
    return secret ? std::string("*") : std::string(1, c);
}

// The active field, null when none.
tBevels* ActiveBevel()
{
    // The index is 1-based and 0 means no field. The test against MaxBevels keeps the access
    // inside the array even if BevelCount were larger. The pointer refers to the shared record
    // itself, not to a copy.
    const int n = InputFields.ActiveFieldNdx;
    if (n < 1 || n > InputFields.BevelCount || n > MaxBevels) return nullptr;
    return &InputFields.Bevels[n];
}

// Gives null when there is no form or the component is not a line edit, so callers must test the
// result.
QLineEdit* EditOf(const tBevels& b)
{
    TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<QLineEdit*>(form->Component(b.EditNdx)) : nullptr;
}

TIncComboBox* ComboOf(const tBevels& b)
{
    TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<TIncComboBox*>(form->Component(b.SpecialNdx)) : nullptr;
}

// The text of the active field's control: its plain edit, or its special control for other kinds.
std::string FieldControlText(const tBevels& b)
{
    if (b.Kind == 0) return DEEditControlText(b.EditNdx);
    return DESpecialControlText(InputFields.ActiveFieldNdx);
}

// The control with the form's focus is an incremental combo (its own edit part counts as it).
bool FocusOnIncCombo()
{
    TDataEntryForm* form = DataEntryForm();
    // Climbs from the focus widget towards the form and stops there; without a form or a focus
    // widget the loop does not run and the answer is false.
    for (QWidget* w = form ? form->focusWidget() : nullptr; w && w != form; w = w->parentWidget())
        if (qobject_cast<TIncComboBox*>(w)) return true;
    return false;
}

// SelStart and SelLength as the classic edit has them.
int SelStart(const QLineEdit* e)
{
    // QLineEdit reports a selection start of -1 when nothing is selected, so the caret position
    // stands in for it.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int SelLength(const QLineEdit* e)
{
    return e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

int ComponentIndexOf(const QWidget* w)
{
    TDataEntryForm* form = DataEntryForm();
    return form ? form->ComponentIndex(w) : -1;
}

bool IsPasswordEdit(const QWidget* w)
{
    const auto* e = qobject_cast<const QLineEdit*>(w);
    // An echo mode other than Normal counts as a password, so edits that show nothing at all are
    // covered too.
    return e && e->echoMode() != QLineEdit::Normal;
}

bool IsIBM3151()
{
    return EmulatorSetup.EmuType == "IBM3151";
}

std::string Mapped(int key)
{
    return GetKeySequence(key);
}

// The cursor prefix of the Progress family: the host cursor is moved back to the field's start first.
std::string ProgressCursorPrefix()
{
    // Under ProgressNT the prefix is one Left sequence per column between the field's start and
    // the host cursor: cursor column 14 in a field starting at column 10 gives four. A cursor at
    // or before the start, or no active field, gives an empty prefix.
    const std::string left = GetKeySequence(VK_LEFT);
    if (!Families.ProgressNT) return "\x1b" + left;
    const tBevels* b = ActiveBevel();
    const int n = b ? Screen.CursorCol - b->Col : 0;
    std::string prefix;
    for (int i = 0; i < n; ++i)
        prefix += left;
    return prefix;
}

// ---- the message rules (host message protocol) ---------------------------------------------------

void MessageRules(int& key, TShiftState shift)
{
    // M1.
    if (key == VK_HOME && (shift & ssCtrl)) return;
    // M2.
    const uint16_t code = mqMapVirtualKey(key, shift);
    // A key without a host code ends here and is consumed, so the field control does not act on it
    // either.
    if (code == 0) {
        key = 0;
        return;
    }
    THostMessages& mq = HostMessages;
    // M3.
    if (LookupPanelVisible() && (mq.mqFullScreenBrowse || (mq.mqBrowsePopup > 0 && mq.mqBrowseActive))) {
        // One code goes to the key queue and the others to the lookup panel. In both cases the key
        // is consumed, so a field behind the panel stays unchanged.
        if (code == 32766)
            enQ(key, shift);
        else
            LookupPanelKeyDown(key, shift);
        key = 0;
        return;
    }
    // M4.
    if (mq.mqPostedKeyPending) {
        // While a posted key is awaited, a key that differs in code or modifiers is queued
        // instead. With a plain Tab posted, Shift+Tab has the same code but other modifiers and so
        // is queued. The matching key clears the record; it then goes on to the field rules, or is
        // dropped when no field is active.
        if (key != mq.mqPostedKey || Modifiers(shift) != mq.mqPostedKeyShift) {
            enQ(key, shift);
            key = 0;
            return;
        }
        mq.mqPostedKeyPending = false;
        mq.mqPostedKey = 0;
        mq.mqPostedKeyShift = 0;
        if (InputFields.ActiveFieldNdx == 0) {
            toLog("*mqEatKey-" + Num(code));
            key = 0;
            return;
        }
    } else if (InputFields.ActiveFieldNdx == 0) {
        // M5.
        if ((shift & ssCtrl) && (key == 'A' || key == TrigSettings.RawModeKeyChar)) {
            // These two are consumed without being queued, because their characters can still
            // switch the raw terminal in FormKeyPress; queued as well, they would act a second
            // time.
            key = 0;
            return;
        }
        enQ(key, shift);
        key = 0;
        return;
    }
    // M6.
    tBevels* b = ActiveBevel();
    if (!b) return;
    // Ctrl+End fills the field with blanks up to its length and puts the caret behind them: "ABC"
    // in a field of length 10 gets 7 blanks and the caret at 10. A text already that long keeps
    // its content.
    if (!mq.mqOverstrike && (shift & ssCtrl) && key == VK_END && b->Kind == 0) {
        if (QLineEdit* e = EditOf(*b)) {
            QString text = e->text();
            if (text.size() < b->Len) text += QString(b->Len - text.size(), QLatin1Char(' '));
            e->setText(text);
            e->setCursorPosition(static_cast<int>(text.size()));
        }
        key = 0;
    }
    // The test uses the code taken at the start, since key may have been set to 0 just above.
    if (!mqKeyLeavesField(code)) return;
    DEFieldFocus.PrevEditField = 0;
    DEFieldFocus.PrevEditField2 = 0;
    DEFieldFocus.IncComboClosedUp = false;
    if (b->Kind == 2) {
        const TIncComboBox* combo = ComboOf(*b);
        // An open list uses these keys for its own selection, so they are left to the combo and
        // the field is not sent yet.
        const bool listKey =
            key == VK_RETURN || key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
        if (listKey && combo && combo->DroppedDown()) return;
        if (key == VK_TAB) DEKeys.IncComboTabPending = false;
    }
    // The text is read before ActivateCRP, because moving the focus runs the control's Exited
    // handler inside that call. The message then carries the text as it stood when the key went
    // down.
    const std::string text = FieldControlText(*b);
    key = 0;
    ActivateCRP();
    mqFieldLeaveMsg(text, InputFields.ActiveFieldNdx, code);
}

// ---- the terminal rules (character-mode host) -----------------------------------------------------

// The keys a sent field leaves to the host's own handling of the field's end.
bool LeftAfterSend(int key, bool combo)
{
    // When this is true, FieldLeavingKeys ends the key's handling and TerminalKeys does not send
    // its sequence. A Tab after a sent field with AutoAdvance and PadFields on, for instance, puts
    // no tab character behind the field.
    if (Families.SystemMode == 1 && key != VK_F5) return true;
    if (key == VK_RETURN && !TrigSettings.SendEnterAfterDataEntryField) return true;
    if (key == VK_TAB && TrigSettings.AutoAdvance && DESettings.PadFields) return true;
    if (combo && Families.AppTypeCode == 3 && (key == VK_RETURN || key == VK_TAB)) return true;
    return false;
}

// Keys the edit of a Unibol field moves in by itself.
bool IsLocalEditKey(int key)
{
    return key == VK_BACK || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE || key == VK_SHIFT ||
           key == VK_LSHIFT || key == VK_RSHIFT;
}

// T13.2: the Unibol host.
void UnibolKeys(int& key, TShiftState shift)
{
    TGUIform* gui = MainWindow();
    const tBevels* b = ActiveBevel();
    std::string sequence;
    // SpecialKeyHandled takes its key by reference, so it is given a copy; the tests below must
    // see the key that was pressed.
    int special = key;
    const bool accepted = gui && gui->SpecialKeyHandled(special, shift, sequence);
    if (b && DEFieldFocus.InEditRegion) {
        if (IsLocalEditKey(key)) return;
        if (accepted) {
            // A combo is sent unconditionally (mode 0), an edit only when modified (mode 1). The
            // field goes out before the key's own sequence, so the host has the new value when it
            // acts on the key.
            const bool sent = DESendUpdates(b->Kind == 2 ? 0 : 1, false);
            if (sent && (key == VK_TAB || (key == VK_RETURN && !TrigSettings.SendEnterAfterDataEntryField)))
                return;
            // Consuming the key down does not stop its character, so the eat mark is set as well;
            // otherwise the character would follow the sequence just sent.
            key = 0;
            DEKeys.EatNextKeyPress = true;
            toLog("EatNextDEFormKeyPress2");
            toLog("Key:=0");
            Send(sequence);
            return;
        }
        // A key that was not accepted may still have filled the sequence. That is sent, while the
        // key itself stays with the control.
        if (!sequence.empty()) Send(sequence);
        return;
    }
    if (accepted) {
        Send(sequence);
        toLog("EatNextDEFormKeyPress3");
        key = 0;
        DEKeys.EatNextKeyPress = true;
        return;
    }
    if (!sequence.empty()) Send(sequence);
}

// T13: true when the key's handling ends here.
bool FieldLeavingKeys(int& key, TShiftState shift)
{
    tBevels* b = ActiveBevel();
    // 1.
    if (b && b->Kind == 2 && (key == VK_RETURN || key == VK_UP || key == VK_DOWN)) {
        // For hosts other than type 2 these keys stay with the combo whether or not its list is
        // open. For type 2 they stay only while it is open, and otherwise go through the Unibol
        // rules.
        if (Families.AppTypeCode != 2) return true;
        const TIncComboBox* combo = ComboOf(*b);
        if (combo && combo->DroppedDown()) return true;
    }
    // 2.
    if (Families.AppTypeCode == 2) {
        UnibolKeys(key, shift);
        return true;
    }
    // 3.
    if (Families.AppTypeCode == 1) {
        // Delete is replaced by its sequence and consumed. Esc first sends a modified field, so
        // that the host has the value before the escape arrives.
        if (key == VK_DELETE) {
            Send(DEParameters.DelKeySequence);
            key = 0;
            return true;
        }
        if (key == VK_ESCAPE) {
            DESendUpdates(1, false);
            Send("\x1b");
            return true;
        }
    }
    // 4.
    if (Families.QadrikMode && UpdateDisplayState.QadrikMenuShown && IsArrow(key)) {
        Send(Mapped(key));
        key = 0;
        DEFieldFocus.LastKeySource = 2;
        return true;
    }
    // 5.
    if (!b || !DEFieldFocus.InEditRegion || !IsFormHandledKey(key)) return false;
    // In this mode the step to the next or previous field is made locally and nothing goes to the
    // host, so the key ends here.
    if (TrigSettings.DEeditMode) {
        StepFieldInFormMode(key);
        return true;
    }
    DEFieldFocus.PrevEditField = 0;
    DEFieldFocus.PrevEditField2 = 0;
    DEFieldFocus.IncComboClosedUp = false;
    // The edit drops its selection when it loses the focus; the classic one only hides it.
    QLineEdit* edit = b->Kind == 0 ? EditOf(*b) : nullptr;
    const int selStart = edit ? SelStart(edit) : 0, selLength = edit ? SelLength(edit) : 0;
    ActivateCRP();
    // The mark was cleared before the focus moved, so finding it set now means that the move
    // itself closed the combo's list.
    if (DEFieldFocus.IncComboClosedUp && key == VK_TAB && TrigSettings.AutoAdvance) return true;
    if (b->Kind == 2) {
        if (DEFieldFocus.ComboBoxChanged && DESendUpdates(0, false) && LeftAfterSend(key, true)) return true;
    } else if (b->Kind == 0) {
        // Enter on a partly selected text deletes the selected part before the send: "ABCDEF" with
        // "CD" selected goes out as "ABEF". A full selection is excluded, so that Enter on a
        // wholly selected field does not blank it. The selection has to be set again first, as the
        // focus change dropped it.
        if (key == VK_RETURN && !TypeAheadMode() && edit && selLength > 0 &&
            selLength < edit->text().size()) {
            edit->setSelection(selStart, selLength);
            edit->del();
            toLog("ClearSelection");
        }
        // When nothing was sent, or the host still needs the key, false is returned and
        // TerminalKeys sends the key's own sequence.
        if (DESendUpdates(1, false) && LeftAfterSend(key, false)) return true;
    }
    return false;
}

// T12: the keys of the type-ahead mode; true when handled.
bool TypeAheadKeys(int& key, TShiftState shift)
{
    if (key == VK_DELETE && (shift & ssShift)) {
        const std::string sequence = GetKeySequenceShift(key, shift);
        if (!sequence.empty()) Send(sequence);
        toLog("DEFKeyD-TYPE-AHEAD-EXIT0");
        DEKeys.EatNextKeyPress = true;
        key = 0;
        return true;
    }
    if (Modifiers(shift) == ssCtrl) {
        if (IsLetterKey(key)) {
            const bool leave =
                Families.TolvaSwitch ? key == 'O' : (key == 'A' || key == TrigSettings.RawModeKeyChar);
            // The key is reported as handled but neither sent nor cleared, because FormKeyPress
            // acts on its character: 1 from Ctrl+A switches the raw terminal, and 15 from Ctrl+O
            // is changed to 2 under the Tolva switch.
            if (leave) return true;
            SendChar(key - 64);
        } else {
            Send(GetKeySequenceShift(key, shift));
        }
        toLog("DEFKeyD-TYPE-AHEAD-EXIT1");
        key = 0;
        DEKeys.EatNextKeyPress = true;
        return true;
    }
    // With Shift, Alt or a combination held, the key is left to the later rules; Shift+Tab, for
    // example, gets its sequence from TerminalKeys.
    if (Modifiers(shift) != 0) return false;
    const bool navigation =
        key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || IsArrow(key);
    const bool functionKey = IsFunctionKey(key, VK_F20);
    if (key != VK_RETURN && key != VK_BACK && key != VK_TAB && !navigation && !functionKey) return false;
    // A key the user sends by hand ends the automatic navigation state and the interim target
    // field.
    SessionTimers.AutoGUInavigatingInCS = false;
    DEFocus.InterimField = 0;
    // Enter, Backspace and Tab fall back to their plain control characters when the key map has no
    // sequence for them. The navigation and function keys below have no such fallback.
    auto mappedOr = [](int k, const char* fallback) {
        const std::string sequence = Mapped(k);
        return sequence.empty() ? std::string(fallback) : sequence;
    };
    if (key == VK_RETURN) {
        Send(mappedOr(key, "\r"));
        toLog("DEFKeyD-TYPE-AHEAD-EXIT4");
    } else if (key == VK_BACK) {
        Send(mappedOr(key, "\b"));
        toLog("DEFKeyD-TYPE-AHEAD-EXIT5");
    } else if (key == VK_TAB) {
        Send(mappedOr(key, "\t"));
        toLog("DEFKeyD-TYPE-AHEAD-EXIT6");
    } else if (navigation) {
        Send(Mapped(key));
        toLog("DEFKeyD-TYPE-AHEAD-EXIT2");
    } else {
        Send(GetKeySequenceShift(key, shift));
        toLog("DEFKeyD-TYPE-AHEAD-EXIT3");
    }
    // No eat mark is needed here: the edit's and the resting place's key-press handlers drop the
    // characters of Enter and Backspace in this mode, and the form preview drops the one of Tab.
    key = 0;
    return true;
}

// T14: the terminal keys; none of them consumes the key.
void TerminalKeys(int key, TShiftState shift)
{
    const bool inEdit = DEFieldFocus.InEditRegion;
    // The range covers the keypad digits and operators. A mapped key sends its sequence and its
    // character is eaten; an unmapped one falls through and types as usual.
    if (key >= VK_NUMPAD0 && key <= VK_DIVIDE) {
        const std::string sequence = Mapped(key);
        if (!sequence.empty()) {
            Send(sequence);
            DEKeys.EatNextKeyPress = true;
            return;
        }
    }
    if ((key == VK_END || key == VK_INSERT) && Families.QueskSwitch) return Send(Mapped(key));
    if (key == VK_HOME || key == VK_PRIOR || key == VK_NEXT) return Send(Mapped(key));
    if (key == VK_ESCAPE) return Send(SessionSettings.issueTwoEscapes ? "\x1b\x1b" : "\x1b");
    if (key == VK_RETURN) return Send(Families.SystemMode == 2 ? "\x1b[B" : "\r");
    // The literals are split because a hexadecimal escape takes in as many hex digits as follow:
    // written together, the A, B, C or D would be read as part of the escape. The "[" in the other
    // sequences ends it without a split.
    if (key == VK_UP)
        return Send(IsIBM3151() ? "\x1b"
                                  "A"
                                : "\x1b[A");
    // This test must come before the plain Tab below, which does not look at Shift and would send
    // a forward tab.
    if (key == VK_TAB && (shift & ssShift)) {
        if (Families.SystemMode == 1) return Send("\x1b[Z");
        if (Families.SystemMode == 2) return Send("\x1b[A");
        return Send(DEParameters.BackTabSequence);
    }
    if (key == VK_TAB) return Send(Families.SystemMode == 2 ? "\x1b[B" : "\t");
    if (key == VK_DOWN)
        return Send(IsIBM3151() ? "\x1b"
                                  "B"
                                : "\x1b[B");
    // Inside a field's edit region Right, Left and End move the caret of the control, so they go
    // to the host only from outside it.
    if (key == VK_RIGHT && !inEdit)
        return Send(IsIBM3151() ? "\x1b"
                                  "C"
                                : Mapped(key));
    if (key == VK_LEFT && !inEdit)
        return Send(IsIBM3151() ? "\x1b"
                                  "D"
                                : Mapped(key));
    if (key == VK_END && !inEdit) return Send(Mapped(key));
    // A function key sends the field's value first, so that the host sees it before the key.
    // ComboBoxChanged is cleared after the send, or the next function key would send the same
    // choice again.
    if (IsFunctionKey(key, VK_F20) && !TypeAheadMode()) {
        const tBevels* b = ActiveBevel();
        if (b && b->Kind == 2 && DEFieldFocus.ComboBoxChanged) {
            DESendUpdates(0, false);
            DEFieldFocus.ComboBoxChanged = false;
        } else {
            DESendUpdates(1, false);
        }
    }
    // The function key's number is counted from 1, so VK_F5 asks for value 5. F13 to F20 send the
    // field above but have no sequence here.
    if (IsFunctionKey(key, VK_F12)) {
        std::string sequence;
        if (TGUIform* gui = MainWindow()) gui->GetFKeyValue(key - VK_F1 + 1, sequence);
        Send(sequence);
    }
}

void TerminalRules(int& key, TShiftState shift, bool replayed)
{
    // The rules are tried in order, and a rule that settles the key returns. T1 and T2 return with
    // key unchanged, leaving it to the page or the menu panel. T3 drops an eat mark that a
    // previous key left behind; a replayed key keeps the mark.
    TFamilySwitches& f = Families;
    // T1.
    if (DEFormState.HTMLinputFieldExists && DEMenuSWpanelVisible()) {
        const bool pageKey = key == VK_TAB || key == VK_END || key == VK_HOME || key == VK_LEFT ||
                             key == VK_RIGHT || key == VK_INSERT || key == VK_DELETE || key == VK_SHIFT ||
                             key == VK_LSHIFT || key == VK_RSHIFT;
        if (pageKey || (key == VK_RETURN && !PopForm1Visible())) {
            toLog("DEFormKeyDown=" + Num(key) + "DoNothing");
            return;
        }
    }
    // T2.
    if (f.TolvaSwitch && DEMenuSWpanelVisible() && IsArrow(key)) {
        toLog("TolvaDEFormKeyDown=" + Num(key) + "DoNothing");
        return;
    }
    // T3.
    if (!replayed) DEKeys.EatNextKeyPress = false;
    const bool ctrl = shift & ssCtrl;
    const bool noField = InputFields.ActiveFieldNdx == 0;
    // T4.
    if ((f.TenzorSwitch || f.DrellingSwitch) && ctrl && key >= 'C' && key <= 'Z') {
        // The letter becomes its control code, Ctrl+C giving 67 - 64 = 3. A and B are outside the
        // range, so their characters still reach the raw terminal test in FormKeyPress. The eat
        // mark is needed with no active field, where the resting place would send the character
        // again.
        SendChar(key - 64);
        if (noField) DEKeys.EatNextKeyPress = true;
        key = 0;
        return;
    }
    // T5.
    if (f.TolvaSwitch && !TypeAheadMode() && ctrl && key == 'U') {
        SendChar(21);
        if (noField) DEKeys.EatNextKeyPress = true;
        key = 0;
        return;
    }
    // T6.
    if (f.KelmarSwitch) {
        if ((shift & (ssCtrl | ssAlt)) == (ssCtrl | ssAlt) && key == 'V') {
            SendChar(22);
            key = 0;
            return;
        }
        if (!TypeAheadMode()) {
            // Esc followed by H counts as one command; KelmarPrevKey remembers the Esc from the
            // previous key down.
            if (DEKeys.KelmarPrevKey == VK_ESCAPE && key == 'H') {
                Send("\x1bh");
                // The H still types its character: eaten, or the control would send it again.
                DEKeys.EatNextKeyPress = true;
                key = 0;
                return;
            }
            // The values are the letters' control codes: D is 68 - 64 = 4, G is 71 - 64 = 7 and R
            // is 82 - 64 = 18. Zero means that the key is none of these and goes on to the later
            // rules.
            const int control = !ctrl ? 0 : key == 'D' ? 4 : key == 'G' ? 7 : key == 'R' ? 18 : 0;
            if (control != 0) {
                SendChar(control);
                // As for the other control keys: on the resting place its character would go again.
                if (noField) DEKeys.EatNextKeyPress = true;
                key = 0;
                return;
            }
            DEKeys.KelmarPrevKey = key;
        }
    }
    // T7.
    if (key == VK_INSERT) {
        Send(Mapped(key));
        key = 0;
        return;
    }
    // T8.
    if (key == 'A' && ctrl && !f.TolvaSwitch) return;
    // T9.
    if ((key == VK_F4 && f.Pelkapp) || (key == VK_F6 && (f.KolvexSwitch || f.PlavoSwitch)))
        if (TGUIform* gui = MainWindow()) gui->DoLookupStart();
    // T10.
    if (!f.QadrikMode && !DataArrival.MenuInUnibolStatusScreen && DEMenuSWpanelVisible()) {
        // The panel is only marked for closing; the key goes on through the rules below.
        DEFormState.MenuSWpanelClosePending = true;
        toLog("FormKeyDown-MenuSWpanelClosePending=True");
    }
    // T11.
    if (LookupPanelVisible()) {
        LookupPanelKeyDown(key, shift);
        key = 0;
        return;
    }
    // T12.
    if (TypeAheadMode() && TypeAheadKeys(key, shift)) return;
    // T13.
    if (FieldLeavingKeys(key, shift)) return;
    // T14.
    TerminalKeys(key, shift);
}

// ---- the raw terminal switch ----------------------------------------------------------------------

void RawTerminalSwitch(bool rawModeKey)
{
    // The same call begins and ends the raw terminal, going by DataArrival.RawTermMode.
    TGUIform* gui = MainWindow();
    if (DataArrival.RawTermMode) {
        if (gui) gui->RawTermEnd();
        return;
    }
    // The panel setting is saved before the raw mode key clears it, so that it can be put back.
    // Started by another character, the terminal keeps the place that is set.
    MainWindowSettings.UseTermModePanelSaved = RawTerminal.UseTermModePanel;
    if (rawModeKey) RawTerminal.UseTermModePanel = false;
    if (!RawTermAccessCheck()) {
        // No raw terminal begins, so no end will put the view's place back: the refused key must not
        // move the terminal out of the form's panel for the rest of the run.
        RawTerminal.UseTermModePanel = MainWindowSettings.UseTermModePanelSaved;
        return;
    }
    IdleMachine.ReturnForm = 0;
    // The mode is on before RawTermStart runs, so code called from there already sees the raw
    // terminal as active.
    DataArrival.RawTermMode = true;
    RawTerminal.RawTermStartedFromMenu = false;
    if (gui) gui->RawTermStart();
}

// ---- event adapters ---------------------------------------------------------------------------------

// A Tab taken as the form's dialog key types no character: the classic message loop does not translate a
// key its dialog handling took. The key path delivers the character still; the preview drops it.
bool TabCharPending = false;

// The form's key-down preview: Insert flips its toggle state, Tab goes the dialog-key way.
void PreviewKeyDown(QWidget* form, int& key, TShiftState shift)
{
    // Every key down forgets a Tab character still awaited, so a mark left by an earlier Tab
    // cannot swallow a later one.
    TabCharPending = false;
    if (key == VK_INSERT) DEKeys.InsertToggledOn = !DEKeys.InsertToggledOn;
    if (key == VK_TAB && !(shift & ssAlt)) {
        QWidget* target = CurrentKeyTarget();
        // A Tab aimed at the form itself is wanted by FormWantsSpecialKey and goes straight to
        // FormKeyDown, without the dialog-key step.
        if (target == form && FormWantsSpecialKey(key)) {
            FormKeyDown(key, shift);
        } else {
            // An incremental combo's edit sees the key down first; its dialog key follows.
            if (FocusOnIncCombo()) FormKeyDown(key, shift);
            // FormDialogKey works on its own copy of the Tab, so the key is cleared here once it
            // reports the Tab as handled. In block mode, or after an incremental combo's first
            // pass, it returns false and the Tab stays for the standard focus change.
            if (key != 0 && FormDialogKey(key)) key = 0;
        }
        // Set last: keys replayed meanwhile have run their own key downs.
        TabCharPending = true;
        return;
    }
    FormKeyDown(key, shift);
}

// Focus changes of the hidden edits, clicks on the row strips, and the case of typed letters (the
// Caps Lock state a queued letter is replayed with).
class TFormKeyEvents : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        TDataEntryForm* form = DataEntryForm();
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (dynamic_cast<const TKeyMessageEvent*>(k)) break;
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            const QString text = k->text();
            if (text.size() != 1 || !text[0].isLetter() || text[0].unicode() > 127) break;
            const bool shifted = k->modifiers() & Qt::ShiftModifier;
            // The letter's case is compared with Shift: "a" typed with Shift held means Caps Lock
            // is on, "A" with Shift means it is off. Digits, non-ASCII letters and keys with Ctrl
            // or Alt say nothing about it and leave the state as it was.
            DEKeys.CapsLockToggled = text[0].isUpper() != shifted;
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            if (!form) break;
            const bool in = event->type() == QEvent::FocusIn;
            if (watched == form->CursorRestingPlace)
                in ? CursorRestingPlaceEnter() : CursorRestingPlaceExit();
            else if (watched == form->SavedKeyStrokesEdit)
                in ? SavedKeyStrokesEditEnter() : SavedKeyStrokesEditExit();
            break;
        }
        case QEvent::MouseButtonRelease:
            if (form && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                watched->objectName().startsWith(QLatin1String("EditRow")) &&
                form->ComponentIndex(watched) >= 0)
                EditRowXClick();
            break;
        default: break;
        }
        // The filter only watches; returning false lets the event travel on to its widget.
        return false;
    }
};

TFormKeyEvents* KeyEvents()
{
    // Created once and parented to the application object, which deletes it at the end.
    static TFormKeyEvents* const events = new TFormKeyEvents(QCoreApplication::instance());
    return events;
}

// Where a selection stood when a field edit's key went down: Left and Right move the overtype block
// from there.
struct TEditKeyDownSelection
{
    const QWidget* Edit = nullptr;
    int Start = 0;
    int Length = 0;
} EditKeyDownSelection;

}  // namespace

// ---- the form's keys ------------------------------------------------------------------------------------

bool IsTypingKey(int key)
{
    // A result below 32 covers control characters as well as keys without a character, so Enter,
    // Tab and Backspace are not typing keys here.
    return KeyCharOfVirtualKey(key & 0xFF, 0) >= 32;
}

bool SecretKeyTarget(const QWidget* target)
{
    // The resting place and the saved-keystrokes edit count as secret whatever their echo mode,
    // since what is typed there is meant for the host or the next field, which may ask for a
    // password.
    if (!target) return false;
    TDataEntryForm* form = DataEntryForm();
    if (form && (target == form->CursorRestingPlace || target == form->SavedKeyStrokesEdit)) return true;
    return IsPasswordEdit(target);
}

bool FocusOnRestingPlace()
{
    TDataEntryForm* form = DataEntryForm();
    return form && form->CursorRestingPlace && form->focusWidget() == form->CursorRestingPlace;
}

// Key downs enter here from the preview, from FormDialogKey and from DEFormKeyDown. On return a
// key of 0 has been consumed; another value is left to the control. The steps depend on their
// order: queueing comes before the host rules, so that a key cannot overtake those already
// waiting.
void FormKeyDown(int& key, TShiftState shift)
{
    TDataEntryForm* form = DataEntryForm();
    QWidget* target = CurrentKeyTarget();
    // Without a current key target the form's focus widget decides whether the key's code may be
    // logged.
    if (!target && form) target = form->focusWidget();
    // 1.
    toLog("DEFormKeyDown=" + KeyCode(key, SecretKeyTarget(target)));
    toLog("Shift=" + BoolText(shift & ssShift));
    // 2. The screen dump key.
    if (key == VK_F11 && Modifiers(shift) == (ssCtrl | ssAlt) && MainWindowSettings.AdminMode &&
        AccessPasswordAccepted(TAccessLevel::Support)) {
        CopyScreenDumpToClipboard();
        key = 0;
        return;
    }
    // 3.
    bool replayed = false;
    if (DESettings.allowDEpanelCopyPaste) DEClearDEformSelection();
    // 4.
    if (Families.TenzorSwitch && (shift & ssAlt) && (IsLetterKey(key) || IsDigitKey(key))) {
        if (IsLetterKey(key)) {
            // Letters and digits map onto one unbroken range of byte values: A to Z give 65 + 64 =
            // 129 up to 154, and 0 to 9 give 48 + 107 = 155 up to 164.
            SendChar(key + 64);
            toLog("Zebrin-AltKey");
        } else {
            SendChar(key + 107);
            toLog("Zebrin-AltKey2");
        }
        if (form) form->AltKeySent = true;
        key = 0;
        return;
    }
    // 5.
    if (!IdleMachine.InitThreadDone) return;
    // 6.
    if (TypeAhead.KeyStrokeQueuing) {
        // A replayed key carries an added mark that tells whose it is. Above the higher mark it
        // belongs to CursorRestingPlaceKeyDown, which takes the mark off, so it passes here
        // untouched. Between the two marks it is this method's own and goes on as the plain key.
        if (key > RestingPlaceReplayMark) return;
        if (key > FormKeyDownReplayMark && key < RestingPlaceReplayMark) {
            replayed = true;
            key -= FormKeyDownReplayMark;
            toLog("Dequeued_msg");
        } else if (IsFunctionKey(key, VK_F24)) {
            // A fresh function key is not queued in this step; it starts a replay of the ring and
            // goes on itself. Outside the raw terminal the next replay time is moved ahead by the
            // delay, halved and rounded down for F2, so 75 would give 37.
            if (!DataArrival.RawTermMode) {
                FinderSettings.ShowTheCaret = false;
                toLog("showTheCaret:=False2");
                const double delay = key == VK_F2 ? std::floor(KeyReplayDelay() / 2) : KeyReplayDelay();
                DEKeys.KeyReplayTime = ElapsedSinceFirstCall() + delay;
            }
            ReplayWholeRing("Dequeued_msg->formKeyDown", "Dequeued_msg->PostKeyExHWND");
        } else {
            if (FocusOnRestingPlace()) {
                if (Families.WyndSwitch && FinderSettings.ShowTheCaret) {
                    // With keys still waiting, the new one joins the ring behind them before the
                    // replay starts, which keeps the typed order. With an empty ring it goes
                    // straight on.
                    if (!TypeAheadEmpty()) {
                        QueueKeys(key, shift);
                        key = 0;
                        DEKeys.EatNextKeyPress = true;
                        toLog("Queue_and_eat_it1");
                        ReplayWholeRing("Dequeued_msg->formKeyDown2", "Dequeued_msg->PostKeyExHWND2");
                        return;
                    }
                    toLog("InCharByChar_so_dontQueue");
                    DEKeys.KeyReplayTime = ElapsedSinceFirstCall() + KeyReplayDelay();
                } else if (InputFields.BevelCount > 0) {
                    // The key is left unchanged for CursorRestingPlaceKeyDown, which does the
                    // queueing; storing it here as well would enter it twice.
                    toLog("Queue_exit1");
                    return;
                } else {
                    toLog("Dont_Queue_1");
                }
            }
            if (!TypeAheadEmpty()) {
                const int queued = key;
                QueueKeys(key, shift);
                key = 0;
                // Its character comes back with the replay: typed now as well, it would arrive twice.
                if (KeyCharOfVirtualKey(queued & 0xFF, shift) >= 0) DEKeys.EatNextKeyPress = true;
                toLog("Queue_exit2");
                return;
            }
        }
    }
    // 7.
    DEKeys.IncComboTabPending = FocusOnIncCombo() && key == VK_TAB;
    // 8.
    if (key == VK_CANCEL && (shift & ssCtrl)) {
        // Ctrl+Break goes out as byte 3, the code of Ctrl+C, for both kinds of host, as this step
        // precedes the choice between their rules.
        SendChar(3);
        key = 0;
        DEKeys.EatNextKeyPress = true;
        return;
    }
    // 9.
    if (!TypeAheadMode() && Families.UseShiftTab && InputFields.ActiveFieldNdx > 0 && key == VK_TAB &&
        (shift & ssShift)) {
        Send(DEParameters.MoveUp);
        key = 0;
        // With the key at 0 the preview does not call FormDialogKey, which would otherwise clear
        // this mark; left set, it could send the next Tab the wrong way.
        DEKeys.IncComboTabPending = false;
        return;
    }
    // 10.
    if (HostMessages.MQMsgRawMode && HostMessages.mqRawLineOption && form && form->MQNTrawModeEdit) {
        // The line is collected in the edit and sent whole on Enter. Backspace sets the ignore
        // mark so that its character passes FormKeyPress and edits the line, instead of possibly
        // being sent to the host as a control character.
        if (key == VK_RETURN) {
            const std::string line = ToCp1252(form->MQNTrawModeEdit->text()) + "\n";
            Send(line);
            form->MQNTrawModeEdit->clear();
            DEKeys.EatNextKeyPress = true;
            toLog("Send-MQNTrawModeEdit:" + line);
        } else if (key == VK_BACK) {
            DEKeys.IgnoreNextKeyPress = true;
        }
        return;
    }
    // 11.
    if (!HostMessages.MQMsgRawMode) {
        MessageRules(key, shift);
        return;
    }
    // 12.
    TerminalRules(key, shift, replayed);
}

void DEFormKeyDown(int& key, unsigned shift)
{
    FormKeyDown(key, shift);
}

bool FormDialogKey(int key)
{
    // False tells the caller to let the standard focus change have the key. The combo mark serves
    // one Tab and is cleared here.
    if (DEKeys.IncComboTabPending || Families.BlockMode || key != VK_TAB) {
        DEKeys.IncComboTabPending = false;
        return false;
    }
    toLog("CMDialogKey->FormKeyDown");
    const TShiftState shift = (LiveShiftState() & ssShift) ? TShiftState(ssShift) : TShiftState(0);
    // With fields on the screen FormKeyDown would leave this key to the resting place's own
    // handler, but the preview clears a handled dialog Tab, so that handler would not see it. The
    // Tab is therefore queued here.
    if (TypeAhead.KeyStrokeQueuing && FocusOnRestingPlace() &&
        !(Families.WyndSwitch && FinderSettings.ShowTheCaret)) {
        QueueKeys(VK_TAB, shift);
    } else {
        int tab = VK_TAB;
        FormKeyDown(tab, shift);
    }
    return true;
}

bool FormWantsSpecialKey(int key)
{
    return key == VK_TAB;
}

void FormKeyPress(char& c)
{
    const unsigned char uc = static_cast<unsigned char>(c);
    TDataEntryForm* form = DataEntryForm();
    QWidget* target = CurrentKeyTarget();
    if (!target && form) target = form->focusWidget();
    const bool secret = SecretKeyTarget(target);
    const TFamilySwitches& f = Families;
    // 1.
    toLog("DEFormKeyPress=" + CharText(c, secret));
    // 2.
    if (f.CorvaneSwitch && (uc == 1 || uc == 4 || uc == 16 || uc == 18)) {
        // Sent and consumed at once, since character 1 would otherwise switch the raw terminal
        // further down.
        SendChar(uc);
        c = 0;
        return;
    }
    // 3.
    if (f.Yorvinapp && uc == 1) {
        SendChar(uc);
        c = 0;
        return;
    }
    // 4.
    if (f.Trequaapp && uc == 7) SendChar(uc);
    // 5.
    if (f.BlockMode) return;
    // 6.
    if (!f.QuendraSwitch && !f.QadrikMode && !DataArrival.MenuInUnibolStatusScreen &&
        DEMenuSWpanelVisible()) {
        DEFormState.MenuSWpanelClosePending = true;
        toLog("FormKeyPress-MenuSWpanelClosePending=True");
    }
    // 7.
    if (DEKeys.IgnoreNextKeyPress) {
        // Both marks last for one character. This one leaves the character to the control, while
        // the eat mark in the next step sets it to 0.
        toLog("IgnoreKey=" + CharText(c, secret));
        DEKeys.IgnoreNextKeyPress = false;
        return;
    }
    // 8.
    if (DEKeys.EatNextKeyPress) {
        toLog("EatenKey2=" + CharText(c, secret));
        DEKeys.EatNextKeyPress = false;
        c = 0;
        return;
    }
    // 9.
    if (f.TolvaSwitch && uc == 15) c = 2;
    // Read again after the change from 15 to 2, so the tests below see the new character.
    const unsigned char ch = static_cast<unsigned char>(c);
    // 10.
    if (!(HostMessages.MQMsgRawMode && HostMessages.mqRawLineOption)) {
        // Character 1, the raw mode key and, under the Halbek switch, character 2 act as the
        // switch. The character is cleared whether the terminal begins, ends or is refused, so it
        // does not reach a control or the host.
        const bool rawModeKey = ch == TrigSettings.RawModeKey;
        if (ch == 1 || (ch == 2 && f.HalbekSwitch) || rawModeKey) {
            c = 0;
            RawTerminalSwitch(rawModeKey);
            return;
        }
    }
    // 11.
    if (LookupPanelVisible() && InputFields.ActiveFieldNdx == 0) {
        // With the panel open and no active field, characters become key messages; Enter alone is
        // dropped without one.
        if (ch != '\r') mqKeyInputMsg(ch);
        c = 0;
        return;
    }
    // 12.
    if (!TypeAheadMode() && FinderSettings.RawTermPanelMode && ch < 32 && ch != '\r') {
        // Control characters go to the host directly; Enter is left out and passes on to the
        // control's handler.
        SendChar(ch);
        c = 0;
    }
}

// ---- the resting place and the saved keystrokes -----------------------------------------------------

void CursorRestingPlaceKeyDown(int& key, TShiftState shift)
{
    toLog("_CRPKeyDown=" + KeyCode(key, true));
    if (key != VK_RETURN && key != VK_TAB) DEFieldFocus.LastKeySource = 1;
    if (!HostMessages.MQMsgRawMode) return;
    if (key == VK_DELETE && Families.AppTypeCode != 2) {
        Send(DEParameters.DelKeySequence);
        return;
    }
    if (TypeAhead.KeyStrokeQueuing) {
        // A replayed key loses its mark and is not queued again; otherwise it would go back into
        // the ring it came from.
        if (key > RestingPlaceReplayMark) {
            key -= RestingPlaceReplayMark;
        } else if (!(shift & ssCtrl) && !IsFunctionKey(key, VK_F24) &&
                   !(Families.WyndSwitch && FinderSettings.ShowTheCaret) && InputFields.BevelCount > 0) {
            // A fresh key waits in the ring until a field can take it, so its character is eaten
            // now and comes back with the replay. Ctrl and function keys are not held back, nor
            // are keys on a screen without fields.
            QueueKeys(key, shift);
            key = 0;
            DEKeys.EatNextKeyPress = true;
            return;
        }
    }
    if (key == VK_LEFT && DEPaint.BevelFieldCells(Screen.CursorRow, Screen.CursorCol)) Send(Mapped(VK_LEFT));
}

void CursorRestingPlaceKeyPress(char& c)
{
    const unsigned char uc = static_cast<unsigned char>(c);
    toLog("_CRPKeyPress=*");
    if (!HostMessages.MQMsgRawMode || (TypeAheadMode() && uc == 8)) {
        c = 0;
        return;
    }
    // TerminalKeys sends Enter and Esc on the key down, so passing their characters on would send
    // them twice.
    if (uc == '\r' || uc == 27) {
        if (Families.Jovikapp && uc == '\r') toLog("CRP KeyPress - Eat <CR>");
        c = 0;
        return;
    }
    if (Families.TenzorSwitch && uc == 8) {
        // Under the Tenzor switch Backspace goes out as 127 instead of 8.
        SendChar(127);
        return;
    }
    SendChar(uc);
    c = 0;
}

void CursorRestingPlaceEnter()
{
    // The next replay is put off by the delay, counted from the moment the focus arrives here.
    DEKeys.KeyReplayTime = ElapsedSinceFirstCall() + KeyReplayDelay();
    toLog("_CursorRestingPlaceEnter");
}

void CursorRestingPlaceExit()
{
    toLog("_CursorRestingPlaceExit");
}

void SavedKeyStrokesEditEnter()
{
    toLog("SavedKeyStrokesEditEnter");
}

void SavedKeyStrokesEditExit()
{
    toLog("SavedKeyStrokesEditExit");
}

void SavedKeyStrokesEditKeyPress(char& c)
{
    // Characters are collected only while no field is active and the focus is not on the resting
    // place, whose own handler deals with them.
    if (c == 0 || InputFields.ActiveFieldNdx != 0 || FocusOnRestingPlace()) return;
    DEKeys.SavedKeyStrokes += c;
    toLog("SavedKey=*");
    c = 0;
}

void DEPanelXKeyPress(char& c)
{
    // Enter is dropped and other characters are sent; clearing the character in both cases keeps
    // it out of the panel.
    if (c != '\r') SendChar(static_cast<unsigned char>(c));
    c = 0;
}

void EditRowXKeyPress(char& c)
{
    if (c != '\r') SendChar(static_cast<unsigned char>(c));
    c = 0;
}

void EditRowXClick()
{
    // Takes the focus off the clicked strip, unless ActivateCRP has a reason to keep it.
    ActivateCRP();
}

void StepFieldInFormMode(int key)
{
    // This is a reference to the shared index, so the step changes ActiveFieldNdx before
    // MakeComponentActive runs. There is no wrap: with 5 fields, Tab on field 5 and Up on field 1
    // do nothing.
    int& n = InputFields.ActiveFieldNdx;
    if (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) {
        if (n < InputFields.BevelCount) MakeComponentActive(++n);
    } else if (key == VK_UP) {
        if (n > 1) MakeComponentActive(--n);
    }
}

bool DEInsertToggledOn()
{
    return DEKeys.InsertToggledOn;
}

// ---- the field edits --------------------------------------------------------------------------------------

void DEEditXKeyDown(QWidget* sender, int& key, TShiftState)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e) return;
    toLog("EditXKeyDown-" + KeyCode(key, IsPasswordEdit(e)) + "-" + Num(ComponentIndexOf(e)));
    toLog("SelStart-" + Num(SelStart(e)));
    // Taken before the control handles the key, because DEEditXKeyUp needs to know where the
    // overtype block stood.
    EditKeyDownSelection = {e, SelStart(e), SelLength(e)};
    if (TypeAheadMode() && Families.AppTypeCode != 2 && key == VK_DELETE) {
        Send(DEParameters.DelKeySequence);
        key = 0;
    }
}

namespace {

// A character-mode host knows no field-leave message: the filled field goes out as the field's update
// does when the user leaves it, shaped for this host (cursor prefix, characters the host cursor has
// passed, padding). Only the active field's own edit is sent; the edit shows the whole text, as typed.
void SendFilledToTerminalHost(QLineEdit* e, const std::string& filled, bool secret)
{
    const tBevels* b = ActiveBevel();
    if (!b || b->Kind != 0 || EditOf(*b) != e) {
        toLog("editField=0-so-Dont-SendFilledField-");
        return;
    }
    e->setText(pf::FromCp437(filled));
    // QLineEdit clears its modified flag on setText, so the flag is set again before the field is
    // sent.
    e->setModified(true);
    toLog("SendFilledField-" + (secret ? std::string("*") : filled));
    DESendUpdates(0, false);
}

}  // namespace

void DEEditXKeyPress(QWidget* sender, char& c)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e) return;
    const unsigned char uc = static_cast<unsigned char>(c);
    if (TypeAheadMode()) {
        if (uc == '\r' || uc == 27) {
            c = 0;
            return;
        }
        // Characters 3 to 26 are dropped because TypeAheadKeys has dealt with Ctrl+letter, Enter,
        // Backspace and Tab on the key down; sending them here would double them.
        if (uc < 3 || uc > 26) SendChar(uc);
        c = 0;
        return;
    }
    const bool secret = IsPasswordEdit(e);
    toLog("EditXKeyPress-" + CharText(c, secret) + "-" + Num(ComponentIndexOf(e)));
    toLog("SelStart-" + Num(SelStart(e)));
    if (uc == '\r' || uc == 27) {
        if (Families.WyndSwitch && uc == '\r') {
            e->setCursorPosition(0);
            toLog("SelStart:=0");
        }
        c = 0;
        return;
    }
    if (Families.ForceUpperCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // The inversion works on the result of the forced upper case: with both switches on, a typed
    // "a" becomes "A" and then "a" again.
    if (MainWindowSettings.InvertCaseInEditFields) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    e->setModified(true);
    const unsigned char typed = static_cast<unsigned char>(c);
    // The code page has one byte per character, so the edit's positions can be used as offsets
    // into this string.
    const std::string text = ToCp437(e->text());
    const int start = SelStart(e), length = SelLength(e);
    const int maxLength = e->maxLength();
    // True when this character fills the field, as a selection will be replaced by it. With a
    // maximum of 5, "ABCD" without a selection gives 4 - 0 = 4, and "ABCDE" with one character
    // selected gives 5 - 1 = 4.
    if (TrigSettings.SendFilled && typed >= 32 && typed <= 175 &&
        static_cast<int>(text.size()) - length == maxLength - 1) {
        // Builds the text the edit would have after the key, which has not been inserted yet:
        // "ABCDE" with "B" selected and "X" typed gives "AXCDE".
        std::string filled =
            text.substr(0, static_cast<size_t>(std::max(start, 0))) + static_cast<char>(typed) +
            text.substr(std::min(text.size(), static_cast<size_t>(std::max(start + length, 0))));
        // Never more than the field holds, whatever the edit's text and selection said.
        if (static_cast<int>(filled.size()) > maxLength)
            filled.resize(static_cast<size_t>(std::max(maxLength, 0)));
        if (HostMessages.MQMsgRawMode) {
            SendFilledToTerminalHost(e, filled, secret);
        } else {
            // Counted before the Progress prefix is put in front, so the number covers the field's
            // own characters.
            DataArrival.ExpectedByteCount = static_cast<int>(filled.size());
            if (Families.AppTypeCode == 3) filled = ProgressCursorPrefix() + "\x1a" + filled;
            if (InputFields.ActiveFieldNdx > 0) {
                mqFieldLeaveMsg(filled, InputFields.ActiveFieldNdx, 13);
                toLog("SendFilledField-" + (secret ? std::string("*") : filled));
            } else {
                toLog("editField=0-so-Dont-SendFilledField-");
            }
        }
        // The active field is cleared before the focus moves, so the Exited handler that
        // ActivateCRP sets off runs with no active field. Clearing the character afterwards keeps
        // it from being typed into the edit, since the sent text already holds it.
        InputFields.ActiveFieldNdx = 0;
        toLog("EditField := 0;");
        ActivateCRP();
        e->setModified(false);
        toLog("EditXKeyPress-.Modified:=F");
        c = 0;
        return;
    }
    const bool printable = (typed >= 32 && typed <= 126) || typed >= 128;
    // Overtype selects the character at the caret so that the control's own insertion replaces it:
    // "ABC" with the caret at 1 and "X" typed becomes "AXC". At the end of the text nothing is
    // selected and the character is appended.
    if (DEKeys.InsertToggledOn && !e->hasSelectedText() && printable) {
        const int at = e->cursorPosition();
        const QString t = e->text();
        if (at < t.size()) e->setSelection(at, at + 1 < t.size() && t[at] == QLatin1Char('\r') ? 2 : 1);
    }
}

void DEEditXKeyUp(QWidget* sender, int& key, TShiftState)
{
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!e || TypeAheadMode()) return;
    toLog("EditXKeyUp-" + KeyCode(key, IsPasswordEdit(e)) + "-" + Num(ComponentIndexOf(e)));
    toLog("SelStart-" + Num(SelStart(e)));
    const int len = static_cast<int>(e->text().size());
    if (key == VK_INSERT) {
        // Switching overtype on shows the block on the character at the caret; switching it off
        // collapses the block to its start.
        if (DEKeys.InsertToggledOn && !e->hasSelectedText()) {
            const int at = e->cursorPosition();
            if (at < len) e->setSelection(at, 1);
        } else if (!DEKeys.InsertToggledOn) {
            e->setCursorPosition(SelStart(e));
        }
        return;
    }
    if (TrigSettings.SendFilled && len == e->maxLength()) return;
    if (!DEKeys.InsertToggledOn) return;
    int at = e->cursorPosition();
    if (key == VK_LEFT || key == VK_RIGHT) {
        const TEditKeyDownSelection& before = EditKeyDownSelection;
        // The block moves one character from where it stood; without one the caret has moved already.
        if (before.Edit == e && before.Length > 0)
            at = before.Start + (key == VK_RIGHT ? 1 : -1);
        else
            at -= 1;
    }
    // Left from a block at 0 gives -1 and is held at 0. Behind the last character there is nothing
    // to select, so only the caret is placed.
    at = std::clamp(at, 0, len);
    if (at < len)
        e->setSelection(at, 1);
    else
        e->setCursorPosition(at);
}

// ---- wiring
// -------------------------------------------------------------------------------------------------

void DEWireFormKeys(TDataEntryForm& form)
{
    TKeyHandlers preview;
    preview.OnKeyDown = [](QWidget* sender, int& key, TShiftState shift) {
        PreviewKeyDown(sender, key, shift);
    };
    preview.OnKeyPress = [](QWidget*, char& key) {
        // Drops the one character of a Tab that was taken as a dialog key. Another character
        // clears the mark as well, so it does not wait for a later Tab.
        if (TabCharPending && key == '\t') {
            TabCharPending = false;
            key = 0;
            return;
        }
        TabCharPending = false;
        FormKeyPress(key);
    };
    SetFormKeyPreview(&form, std::move(preview));

    // One filter on the application sees the hidden edits' focus, the strips' clicks and every typed
    // letter's case.
    static bool watched = false;
    // The flag is static, so wiring another form does not add the filter to the application again.
    if (!watched) {
        QCoreApplication::instance()->installEventFilter(KeyEvents());
        watched = true;
    }
    if (form.CursorRestingPlace) {
        TKeyHandlers crp;
        crp.OnKeyDown = [](QWidget*, int& key, TShiftState shift) { CursorRestingPlaceKeyDown(key, shift); };
        crp.OnKeyPress = [](QWidget*, char& key) { CursorRestingPlaceKeyPress(key); };
        SetControlKeyHandlers(form.CursorRestingPlace, std::move(crp));
        form.CursorRestingPlace->setText("cursor resting place");
    }
    if (form.SavedKeyStrokesEdit) {
        TKeyHandlers saved;
        saved.OnKeyPress = [](QWidget*, char& key) { SavedKeyStrokesEditKeyPress(key); };
        SetControlKeyHandlers(form.SavedKeyStrokesEdit, std::move(saved));
    }
    // Strips and panels that do not exist are skipped. The handlers hold no reference to the form,
    // so it may be destroyed without leaving them a dangling pointer.
    for (int n = 1; n <= DERowStripCount; ++n)
        if (QLineEdit* row = form.EditRow(n)) {
            TKeyHandlers keys;
            keys.OnKeyPress = [](QWidget*, char& key) { EditRowXKeyPress(key); };
            SetControlKeyHandlers(row, std::move(keys));
        }
    for (int n = 1; n <= 11; ++n)
        if (QWidget* panel = DEForm.DEPanels[n]) {
            TKeyHandlers keys;
            keys.OnKeyPress = [](QWidget*, char& key) { DEPanelXKeyPress(key); };
            SetControlKeyHandlers(panel, std::move(keys));
        }
}
