#include "dataentry/input/de_focus.h"

#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"
#include "services/controls/colours.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/startup_values.h"
#include "services/screen_stack.h"
#include "services/special_fields.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>

TDEFocusState DEFocus;

void ResetDEFocusForTests()
{
    DEFocus = TDEFocusState{};
}

namespace {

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

std::string TrimRight(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string ScreenText(int row, int col, int len)
{
    std::string text;
    for (int c = col; c < col + len; ++c)
        text += static_cast<char>(Screen.CurrScreenChars(row, c));
    return text;
}

// The classic control properties: Visible and Enabled are the control's own flags, whatever its
// parents are.
bool Shown(const QWidget* w)
{
    return w && !w->isHidden();
}

bool Enabled(const QWidget* w)
{
    return w && w->isEnabledTo(w->window());
}

std::string CellText(const tBevels& b)
{
    return "[" + Num(b.Row) + ":" + Num(b.Col) + "]";
}

// SelStart and SelLength as the classic edit has them: the caret when nothing is selected.
int SelStart(const QLineEdit* e)
{
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int SelLength(const QLineEdit* e)
{
    return e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

void SetSel(QLineEdit* e, int start, int length)
{
    start = std::max(start, 0);
    if (length > 0)
        e->setSelection(start, length);
    else
        e->setCursorPosition(start);
}

void SetBaseColour(QWidget* control, TColor colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

QLineEdit* EditOf(const TDataEntryForm& form, const tBevels& b)
{
    return qobject_cast<QLineEdit*>(form.Component(b.EditNdx));
}

pf::TIncComboBox* ComboOf(const TDataEntryForm& form, const tBevels& b)
{
    return qobject_cast<pf::TIncComboBox*>(form.Component(b.SpecialNdx));
}

pf::TDateEdit* DateOf(const tBevels& b)
{
    return qobject_cast<pf::TDateEdit*>(b.SpecialCtrl);
}

// The date control's text part: the caret and selection live there.
QLineEdit* DateTextPart(pf::TDateEdit* date)
{
    return date->findChild<QLineEdit*>();
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// The focus colour of field n's control; it becomes the control that carries it.
void FocusColour(const TDataEntryForm& form, int n, QWidget* control)
{
    const TColor colour = Families.KelmarSwitch || Families.useMultipleEditFieldColors
                              ? HiliteColorForBevel(n)
                              : DEAppearance.EditFieldHilite;
    SetBaseColour(control, colour);
    DEFocus.FocusedEditIndex = form.ComponentIndex(control);
}

void FinishPendingComboChange()
{
    DEFocus.ComboChangePending = 0;
    DESendUpdates(0, false);
    if (Families.AppendCRtoComboBox)
        if (TGUIform* gui = MainWindow()) gui->OutputString("\r");
    pf::Application().SetDefaultCursor();
}

// Keys typed while the host was busy go into the control first; true when they ended with a key that
// leaves the field (the host is already moving on, so the control is not to take the focus).
bool ReplayLeftTheField(QWidget* control, const char* logName)
{
    if (!TypeAhead.KeyStrokeQueuing || TypeAhead.WriteNdx == TypeAhead.ReadNdx) return false;
    const bool left = DEDequeueKeys(control);
    Log(logName + BoolText(left));
    return left;
}

// A re-activation of this very field was asked for and its time has not come.
bool SkipActivation(int n)
{
    return Pending.ReActivateFieldPending && Pending.ReActivateFieldIndex == n &&
           ElapsedSinceFirstCall() < Pending.ReActivateFieldDue;
}

// False when the activation stops here, leaving the trigger count of the last activation.
bool ActivateEdit(TDataEntryForm& form, int n)
{
    const tBevels& b = InputFields.Bevels[n];
    QLineEdit* e = EditOf(form, b);
    if (Shown(e) && !Enabled(e)) Log("1MakeComponentActive-Disabled-[R:C]=" + CellText(b));
    if (!Shown(e) || !Enabled(e)) return true;

    const int editNdx = form.ComponentIndex(e);
    Log("TEditNDX=" + Num(editNdx));
    Log("SelStart=" + Num(SelStart(e)));
    const bool active = form.focusWidget() == e;
    const bool noHostDataSince = DEFocus.LastTriggerCountAtActivate == DataArrival.TriggerAvailCount;
    // The host's value comes with its field-enter message; without the message protocol there is none,
    // and the edit keeps what the field pass put in it from the screen. What the user typed since the
    // last activation stays while the host has sent nothing.
    if (!HostMessages.MQMsgRawMode && !(active && noHostDataSince && e->isModified())) {
        const std::string text = TrimRight(HostMessages.FieldEnterText);
        Log("TEdit(Components[TEditNDX]).text:=" +
            (b.PasswordChar != 0 ? std::string(text.size(), '*') : text));
        const QString shown = pf::FromCp437(text);
        if (e->text() != shown) e->setText(shown);
    }
    e->raise();

    if (active) {
        FocusColour(form, n, e);
        if (noHostDataSince && e->isModified()) {
            Log("exit-early");
            return false;
        }
        if (Families.AppTypeCode == 1) return false;
    } else {
        QWidget* focused = form.focusWidget();
        Log(focused ? "componentIndex=" + Num(form.ComponentIndex(focused))
                    : std::string("componentIndex=nil"));
        if (SkipActivation(n)) {
            Log("SkipActivate1");
            return false;
        }
    }

    if (DEForm.TypeAheadMode) {
        SetSel(e, Screen.CursorCol - b.Col, 0);
        Log("TypeAheadMode-setSelStart=" + Num(SelStart(e)));
        Log("TypeAheadMode-setSelLength=" + Num(SelLength(e)));
    } else {
        const bool same = (Families.KelmarSwitch || Families.WyndSwitch) &&
                          DEFocus.LastKelmarWyndField == n && b.Col == Screen.CursorCol;
        DEFocus.LastKelmarWyndField = n;
        int i = SelStart(e), j = SelLength(e);
        Log("2i=" + Num(i) + ";j=" + Num(j));
        if ((i == 0 && j == 0) || same) {
            if (TrigSettings.AutoSelectDataEntryField) {
                i = Screen.CursorCol - b.Col;
                j = e->maxLength() - i;
                Log("i=" + Num(i) + ";j=" + Num(j));
                SetSel(e, i, j);
                if (Families.AppTypeCode == 3) {
                    std::string text = ScreenText(b.Row, b.Col, b.Len);
                    int at = 1;
                    const int match = StartValues.NumberFieldPattern.Search(text, at);
                    if (match > 0 && match == static_cast<int>(text.size())) {
                        const size_t first = text.find_first_not_of(' ');
                        text = first == std::string::npos ? std::string() : text.substr(first);
                    }
                    i = 0;
                    j = static_cast<int>(text.size());
                    Log("Progress-RightJustifiedNumeric-i=" + Num(i) + ";j=" + Num(j));
                    SetSel(e, i, j);
                }
            } else {
                // With the host cursor in the field the caret goes where it stands, not to the start:
                // what is typed lands where the host will put it, and the field's update leaves out only
                // the characters the host cursor has already passed. A field entered while the host
                // cursor is elsewhere starts at its first character.
                const bool cursorInField = Screen.CursorRow == b.Row && Screen.CursorCol >= b.Col &&
                                           Screen.CursorCol < b.Col + b.Len;
                const int at = cursorInField ? std::clamp(Screen.CursorCol - b.Col, 0,
                                                          static_cast<int>(e->text().size()))
                                             : 0;
                SetSel(e, at, DEInsertToggledOn() ? 1 : 0);
            }
        }
    }

    if (ReplayLeftTheField(e, "FieldLeaveKeySent=")) return true;
    FocusColour(form, n, e);
    Log("Set_ActiveControl");
    if (Families.WyndSwitch) e->setEnabled(true);
    e->setFocus(Qt::OtherFocusReason);
    return true;
}

// The host's value shown in the combo: its item when one has it as its leading field, else the text
// itself with no item current; the combo's change handler hears of neither.
void ShowHostValueInCombo(pf::TIncComboBox& combo, const std::string& value)
{
    int count = combo.ItemCount();
    char delimiter = combo.Delimiter();
    const int list = combo.Tag;
    if (list >= 1 && list <= static_cast<int>(SpecialFields.SpecialDataEntryFields.size())) {
        const TSpecialDataEntryField& def = SpecialFields.SpecialDataEntryFields[list - 1];
        count = std::min(count, def.Items.Count());
        if (!def.Delimiter.empty()) delimiter = def.Delimiter[0];
    }
    if (!value.empty())
        for (int i = 0; i < count; ++i)
            if (pf::ShownPart(combo.Item(i), delimiter) == value) {
                combo.SetItemIndexQuietly(i);
                return;
            }
    combo.SetItemIndexQuietly(-1);
    combo.SetTextQuietly(value);
}

void ActivateCombo(TDataEntryForm& form, int n)
{
    const tBevels& b = InputFields.Bevels[n];
    pf::TIncComboBox* c = ComboOf(form, b);
    if (Shown(c) && !Enabled(c)) Log("2MakeComponentActive-Disabled-[R:C]=" + CellText(b));
    if (!Shown(c) || !Enabled(c)) return;

    Log("TSpecNDX=" + Num(b.SpecialNdx));
    if (DEFocus.ComboChangePending == b.SpecialNdx) {
        FinishPendingComboChange();
        return;
    }
    if (DEForm.TypeAheadMode) {
        FocusColour(form, n, c);
        c->raise();
        if (Families.WyndSwitch) c->setEnabled(true);
        c->setFocus(Qt::OtherFocusReason);
        c->SetSelection(std::max(Screen.CursorCol - b.Col, 0), 0);
        Log("TypeAheadMode-setSelStart=" + Num(c->SelStart()));
        Log("TypeAheadMode-setSelLength=" + Num(c->SelLength()));
        return;
    }
    if (DESettings.DropDownAlways) {
        c->DropDown(2);
        return;
    }
    if (SkipActivation(n)) {
        Log("SkipActivate2");
        return;
    }
    if (ReplayLeftTheField(c, "2FieldLeaveKeySent=")) return;
    // Without the message protocol the host's value is what the field pass put in the combo.
    const std::string value = TrimRight(HostMessages.MQMsgRawMode ? c->Text() : HostMessages.FieldEnterText);
    ShowHostValueInCombo(*c, value);
    FocusColour(form, n, c);
    c->raise();
    if (Families.WyndSwitch) c->setEnabled(true);
    c->setFocus(Qt::OtherFocusReason);
}

void ActivateDate(int n)
{
    const tBevels& b = InputFields.Bevels[n];
    pf::TDateEdit* x = DateOf(b);
    if (Shown(x) && !Enabled(x)) Log("4MakeComponentActive-Disabled-[R:C]=" + CellText(b));
    if (!Shown(x) || !Enabled(x)) return;

    Log("TSpecNDX=" + Num(b.SpecialNdx));
    if (DEFocus.ComboChangePending == b.SpecialNdx) {
        FinishPendingComboChange();
        return;
    }
    if (DEForm.TypeAheadMode) {
        x->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* text = DateTextPart(x)) {
            SetSel(text, Screen.CursorCol - b.Col, 1);
            Log("4TypeAheadMode-setSelStart=" + Num(SelStart(text)));
        }
        return;
    }
    if (SkipActivation(n)) {
        Log("SkipActivate4");
        return;
    }
    if (ReplayLeftTheField(x, "4FieldLeaveKeySent=")) return;
    if (Families.WyndSwitch) x->setEnabled(true);
    x->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void ActivateCRP()
{
    Log("ActivateCRP");
    if (SessionTimers.TargetEditField > 0) {
        Log("TargetEditField-exit1");
        return;
    }
    if (Families.QadrikMode && UpdateDisplayState.QadrikMenuShown) {
        Log("ActivateCRP-exit2");
        return;
    }
    TDataEntryForm* form = DataEntryForm();
    if (form && form->CursorRestingPlace) form->CursorRestingPlace->setFocus(Qt::OtherFocusReason);
}

bool IsBevelControlVisible(int n)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || n > MaxBevels) return false;
    const tBevels& b = InputFields.Bevels[n];
    switch (b.Kind) {
    case 0: return Shown(EditOf(*form, b));
    case 2: return Shown(ComboOf(*form, b));
    case 3: return Shown(DateOf(b));
    default: return false;
    }
}

void MakeComponentActive(int n)
{
    // The controls' enter handlers can tell the host's activation from the user's.
    struct TActivating
    {
        int Previous = DEFocus.ActivatingField;
        ~TActivating() { DEFocus.ActivatingField = Previous; }
    } activating;
    DEFocus.ActivatingField = n;
    TPendingFlags& p = Pending;
    if (p.ReActivateFieldIndex != n) {
        Log("ReActivateFieldPending:=False1");
        p.ReActivateFieldPending = false;
        p.ReActivateFieldIndex = 0;
    }
    const bool qadrikMenu = Families.QadrikMode && UpdateDisplayState.QadrikMenuShown;
    if (HTMLPop1FormVisible() && !HTMLPop1FormCloseTimerRunning()) {
        Log("HTMLpop1FormVisible-DontMakeComponentActive");
        return;
    }
    if (qadrikMenu && n == 1 && InputFields.Bevels[1].Kind == 0 && Screen.CursorRow == 2 &&
        Screen.CursorCol == 64) {
        Log("QadrikMenuShown-DontMakeComponentActive");
        return;
    }
    Log("MakeComponentActive=" + Num(n));
    if (SessionTimers.AutoGUInavigatingInCS) {
        DEFocus.InterimField = 0;
        Log("AutoGUInavigatingInCS:=F2");
        SessionTimers.AutoGUInavigatingInCS = false;
        CDENewCursorPos(Screen.CursorRow, Screen.CursorCol);
        return;
    }
    DEFocus.InterimField = 0;
    TDataEntryForm* form = DataEntryForm();
    if (n < 1 || n > InputFields.BevelCount || n > MaxBevels) {
        Log("MakeComponentActive-NoSuchField=" + Num(n));
        return;
    }
    const tBevels& b = InputFields.Bevels[n];
    if (qadrikMenu && b.Row >= 5 && b.Row <= 20) {
        Log("InQadrikmenuArea-ignore");
        return;
    }
    Log("LtRtArrowsSent,UpDnArrowsPending:=False");
    DEFocus.LtRtArrowsSent = false;
    DEFocus.UpDnArrowsPending = false;
    DEFocus.LastActivatedField = n;
    if (!form) return;

    switch (b.Kind) {
    case 0:
        if (!ActivateEdit(*form, n)) return;
        break;
    case 2: ActivateCombo(*form, n); break;
    case 3: ActivateDate(n); break;
    default: break;
    }
    DEFocus.LastTriggerCountAtActivate = DataArrival.TriggerAvailCount;
}

void HideBevel(int n)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || n > DEForm.EditControlCount || n > MaxBevels) return;
    tBevels& b = InputFields.Bevels[n];
    QLineEdit* e = EditOf(*form, b);
    QWidget* focused = form->focusWidget();
    // A special control with the focus gives it to the resting place too: hidden or freed, it would
    // leave the focus to whichever control Qt picks next, or to none.
    QWidget* special = b.Kind == 2 ? static_cast<QWidget*>(ComboOf(*form, b))
                                   : (b.Kind == 3 ? static_cast<QWidget*>(DateOf(b)) : nullptr);
    if (focused && (focused == e || focused == special)) ActivateCRP();

    switch (b.Kind) {
    case 0: {
        if (!e) return;
        e->hide();
        if (e->property("Tag").toInt() <= 0) return;
        e->setProperty("Tag", 0);
        Log("XXXHideBevel=" + Num(n));
        // The cells as the previous screen had them: no longer drawn one by one, and they and their
        // neighbours drawn again by the next pass.
        const tBevels& prev = DEFormState.PrevBevels[n];
        for (int c = prev.Col; c <= prev.Col + prev.Len - 1; ++c)
            DEPaint.BevelFieldCells(prev.Row, c) = false;
        const int top = std::max(prev.Row - 1, 1), bottom = std::min(prev.Row + 1, Screen.ScreenRows);
        const int left = std::max(prev.Col - 1, 1), right = std::min(prev.Col + prev.Len, Screen.ScreenCols);
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                Screen.LastBuiltScreenXAttribs(r, c) = 255;
                ScreenStack.SaveScreenXAttribs(r, c) = 255;
            }
        return;
    }
    case 2: {
        for (int i = 1; i <= DEComboPoolSize; ++i) {
            TIncComboSlot& slot = form->IncComboSlots[i];
            if (!slot.InUse || slot.ComponentNdx != b.SpecialNdx) continue;
            slot.InUse = false;
            if (TIncCombo* combo = form->PoolCombo(i)) {
                if (combo->DroppedDown()) combo->hidePopup();
                combo->hide();
                combo->SetItemIndexQuietly(-1);
            }
            break;
        }
        return;
    }
    case 3:
        form->FreeRuntimeComponent(b.SpecialCtrl);
        b.SpecialCtrl = nullptr;
        b.SpecialNdx = -1;
        b.Kind = 0;
        return;
    default: return;
    }
}
