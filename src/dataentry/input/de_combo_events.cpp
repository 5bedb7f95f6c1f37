/*
 * Turns what the user does in a field's combo box, automatic date control, pop-up date editor or
 * pop-up calculator into text for the host or a value in the field's own control.
 * DEWireIncComboEvents attaches the combo handlers, while DECreatePopupEditors makes the two
 * editors once, to be placed over whichever field asks for them. In type-ahead mode keystrokes go
 * out and the host's echo fills the field; otherwise the control holds the text until a
 * field-leave message, or an update for a character-mode host, carries it. A choice made in a
 * combo that is not the active field is only noted in DEFocus.ComboChangePending, under a wait
 * cursor. DECombo links the separate events: the item index saved on entry is compared when the
 * list closes, and the target component saved on opening an editor is where its result goes.
 */
#include "dataentry/input/de_combo_events.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_input_steps.h"
#include "dataentry/build/de_idle_steps.h"
#include "dataentry/input/de_keys.h"
#include "dataentry/input/de_navigation.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/widgets/calc_edit.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/special_fields.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "session/data_arrival.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdio>

TDEComboState DECombo;

namespace {

// Windows virtual-key codes, the numbering that the combo's key-down handler compares with and
// that GetKeySequence is called with.
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DELETE = 46;
constexpr int VK_F1 = 112;
constexpr int VK_F20 = 131;
// The field-leave key codes: a value accepted in the field, and a walk to another field.
constexpr uint16_t AcceptLeaveKey = 13;
// The least width in pixels of an editor over a sub-window. The calculator's initial width is
// built on it too: 76 + 24 = 100.
constexpr int MinEditorWidth = 76;
const char* const UpdateModeText = "You need to enter Update mode first.  Click on the Update Button.";

// QPointers turn null when Qt destroys the editor along with its parent, so handlers test them
// before use.
QPointer<pf::TDateEdit> DateEdit1;
QPointer<pf::TCalcEdit> RxCalcEdit1;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string Num(int value)
{
    return std::to_string(value);
}

// Empty text is dropped here, so callers can pass a string that came out empty, such as the arrows
// of a click that needs no cursor move. With no TGUIform the text goes nowhere and nothing reports
// it.
void Send(const std::string& text)
{
    if (text.empty()) return;
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->OutputString(text);
}

// Field numbers are 1-based and 0 stands for no field, so this test must come before indexing
// InputFields.Bevels with a number such as ActiveFieldNdx.
bool ValidField(int n)
{
    return n >= 1 && n <= InputFields.BevelCount && n <= MaxBevels;
}

// Looks at the widget's own hidden state, so a control whose parent happens to be off screen still
// counts as shown.
bool Shown(const QWidget* w)
{
    return w && !w->isHidden();
}

void SetBaseColour(QWidget* control, TColor colour)
{
    if (!control) return;
    QPalette pal = control->palette();
    // Setting a palette makes Qt update the widget, so an unchanged colour is left alone.
    if (pal.color(QPalette::Base) == TColorToQColor(colour)) return;
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

int ComponentOf(const QWidget* w)
{
    const TDataEntryForm* form = DataEntryForm();
    return form && w ? form->ComponentIndex(w) : -1;
}

// The first field whose special control is the component, 0 none.
int FieldOfSpecial(int ndx)
{
    // ComponentOf gives -1 for a control the form doesn't know; that must end as "no field" and
    // not be compared with the fields' SpecialNdx.
    if (ndx < 0) return 0;
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i)
        if (InputFields.Bevels[i].SpecialNdx == ndx) return i;
    return 0;
}

QWidget* ControlOfField(int n)
{
    const TDataEntryForm* form = DataEntryForm();
    if (!form || !ValidField(n)) return nullptr;
    const tBevels& b = InputFields.Bevels[n];
    // Kind 0 is a plain edit found through EditNdx. The other kinds use their direct SpecialCtrl
    // pointer when it is set, and otherwise the component index in SpecialNdx.
    if (b.Kind == 0) return qobject_cast<QWidget*>(form->Component(b.EditNdx));
    if (b.SpecialCtrl) return b.SpecialCtrl;
    return qobject_cast<QWidget*>(form->Component(b.SpecialNdx));
}

QWidget* Component(int ndx)
{
    const TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<QWidget*>(form->Component(ndx)) : nullptr;
}

// A field control (an edit, a combo, a date control): what the pop-up editors may work on.
QWidget* FieldControl(int ndx)
{
    QWidget* c = Component(ndx);
    if (qobject_cast<pf::TIncComboBox*>(c) || qobject_cast<pf::TDateEdit*>(c)) return c;
    auto* edit = qobject_cast<QLineEdit*>(c);
    const TDataEntryForm* form = DataEntryForm();
    if (!edit || !form) return nullptr;
    // A line edit qualifies only if it belongs to the form's pool, which is numbered from 1. Any
    // other line edit gives null, and the pop-up editors then don't open for it.
    for (int n = 1; n <= DEEditPoolSize; ++n)
        if (form->PoolEdit(n) == edit) return edit;
    return nullptr;
}

// The text of a field control, whatever its kind, as the host's bytes.
std::string ControlText(const QWidget* c)
{
    if (const auto* combo = qobject_cast<const pf::TIncComboBox*>(c)) return combo->Text();
    if (const auto* date = qobject_cast<const pf::TDateEdit*>(c)) return date->Text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(c)) return pf::ToCp437(edit->text());
    return {};
}

void SetControlText(QWidget* c, const std::string& text)
{
    if (auto* combo = qobject_cast<pf::TIncComboBox*>(c)) {
        combo->SetText(text);
        combo->lineEdit()->setModified(true);
    } else if (auto* date = qobject_cast<pf::TDateEdit*>(c)) {
        date->SetText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
        // QLineEdit::setText clears the modified flag, so the flag has to be set after the text,
        // not before.
        edit->setText(pf::FromCp437(text));
        edit->setModified(true);
    }
}

void MarkModified(QWidget* c)
{
    if (auto* combo = qobject_cast<pf::TIncComboBox*>(c))
        combo->lineEdit()->setModified(true);
    else if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setModified(true);
}

// The field's value chosen in its control goes to the host as the value of the active field.
void SendAcceptedValue(const std::string& text)
{
    // In this branch the text argument is not used, so the accepted value must already stand in
    // the control when this is called.
    if (HostMessages.MQMsgRawMode) {
        // A character-mode host knows no field-leave message: the field's update carries the value.
        DESendUpdates(0, false);
        if (Families.AppendCRtoComboBox) Send("\r");
        return;
    }
    mqFieldLeaveMsg(text, InputFields.ActiveFieldNdx, AcceptLeaveKey);
}

// The update-mode check of the combo's enter and click.
bool InUpdateMode(const char* handler)
{
    // Raw mode passes at once. With the message protocol the last message must have been a field
    // enter; if not, the user is told, ActivateCRP is called, and the false result means the
    // caller must stop.
    if (HostMessages.MQMsgRawMode || mqLastMsgWasFieldEnter()) return true;
    Log(std::string(handler) + " -You need to enter Update mode first");
    ShowMessageText(UpdateModeText);
    ActivateCRP();
    return false;
}

// The focus goes back to the active field; for a plain-edit field through the idle step.
void RefocusActiveField(bool deferKindZero)
{
    const int active = InputFields.ActiveFieldNdx;
    if (!ValidField(active)) {
        ActivateCRP();
        return;
    }
    const bool visible = Shown(ControlOfField(active));
    // Only a Kind 0 field is deferred, and only on request. The deferred path sets Pending flags
    // and moves no focus itself; ComponentActivateIndex receives the field number here, not a
    // component index.
    if (InputFields.Bevels[active].Kind == 0 && deferKindZero) {
        if (visible) {
            Pending.ComponentActivateIndex = active;
            Pending.ComponentActivatePending = true;
        } else {
            Pending.ComboActivatePending = true;
        }
        return;
    }
    if (visible)
        MakeComponentActive(active);
    else
        ActivateCRP();
}

int NavigationTimeout()
{
    return Families.KelmarSwitch ? FamilySettings.kelmarNavTimeout : FamilySettings.FieldNavigationTimeout;
}

// The pop-up editors sit below their field on the screen panel, never past its edges; over a sub-window
// they cover the field.
void PlaceEditor(QWidget* editor, QWidget* target)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !editor || !target) return;
    if (DEAppearance.UseSubWindows) {
        // The target's coordinates are relative to its own parent, so the editor must share that
        // parent. QWidget::setParent also hides the widget, which is why callers show the editor
        // after placing it.
        if (editor->parentWidget() != target->parentWidget()) editor->setParent(target->parentWidget());
        editor->setGeometry(target->x(), target->y(), std::max(target->width(), MinEditorWidth),
                            target->height() + 2);
        return;
    }
    QWidget* panel = form->DEPanel;
    if (panel && editor->parentWidget() != panel) editor->setParent(panel);
    const int panelHeight = panel ? panel->height() : 0;
    const int panelWidth = panel ? panel->width() : 0;
    // The smaller value keeps the editor's far edge on the panel. With a target at y 590, rows of
    // 20, a panel 600 high and an editor 21 high, min(610, 579) puts it at 579.
    editor->move(std::min(target->x(), panelWidth - editor->width()),
                 std::min(target->y() + DELayout.DERowHeight, panelHeight - editor->height()));
}

// The part of `text` at 1-based `pos` of `length` characters (shorter at the end of the text).
std::string Part(const std::string& text, int pos, int length)
{
    // A start before or past the text gives an empty part, where substr could throw. Date text
    // that is too short therefore yields empty pieces, not an exception.
    if (pos < 1 || static_cast<size_t>(pos) > text.size()) return {};
    return text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
}

// Accepts leading blanks, one sign and then digits up to the end of the text. Empty text, a lone
// sign or a trailing blank gives false, and value is then left untouched.
bool Number(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 1000000000L) return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// Positions are 1-based, as Part expects, and count the separators where there are any. Month and
// day have no length because they are taken as two characters.
struct TDateLayout
{
    int YearPos, YearLen, MonthPos, DayPos;
    char Order;  // 'Y' year month day, 'D' day month year, 'M' month day year
    bool Separated;
};

bool DateLayout(int type, TDateLayout& l)
{
    // Types 21 to 32 select rows 0 to 11. The first six have two-digit years and the last six
    // four-digit ones; each six has three layouts without separators, then three with them. Type
    // 27 gives row 6, which is YYYYMMDD.
    static const TDateLayout layouts[12] = {
        {1, 2, 3, 5, 'Y', false}, {5, 2, 3, 1, 'D', false}, {5, 2, 1, 3, 'M', false},
        {1, 2, 4, 7, 'Y', true},  {7, 2, 4, 1, 'D', true},  {7, 2, 1, 4, 'M', true},
        {1, 4, 5, 7, 'Y', false}, {5, 4, 3, 1, 'D', false}, {5, 4, 1, 3, 'M', false},
        {1, 4, 6, 9, 'Y', true},  {7, 4, 4, 1, 'D', true},  {7, 4, 1, 4, 'M', true}};
    if (type < 21 || type > 32) return false;
    l = layouts[type - 21];
    return true;
}

}  // namespace

// Cuts the host's text by its layout and joins it again as MM/DD/YYYY. An unknown type or an
// unreadable two-digit year gives empty text; month, day and a four-digit year are passed on
// unchecked, and the caller clears the editor if it refuses the result.
std::string HostDateToEditorText(const std::string& t, int dataType, int centuryPivot)
{
    TDateLayout l{};
    if (!DateLayout(dataType, l)) return {};
    std::string year = Part(t, l.YearPos, l.YearLen);
    if (l.YearLen == 2) {
        int yy = 0;
        if (!Number(year, yy)) return {};
        char buffer[16];
        // Years below the pivot belong to 20xx and the pivot itself to 19xx. With pivot 50, type
        // 24 and "95/03/07", 95 is not below 50, so the result is "03/07/1995".
        std::snprintf(buffer, sizeof buffer, "%d", yy < centuryPivot ? 2000 + yy : 1900 + yy);
        year = buffer;
    }
    return Part(t, l.MonthPos, 2) + "/" + Part(t, l.DayPos, 2) + "/" + year;
}

// The inverse of HostDateToEditorText, reading the editor's MM/DD/YYYY by fixed positions. Type 22
// turns "03/07/1995" into "070395", taking the last two year digits from position 9. A type
// without a date layout returns unchanged, so the caller sees no difference and leaves the field
// alone.
std::string EditorTextToHostDate(const std::string& date, int dataType, const std::string& unchanged)
{
    TDateLayout l{};
    if (!DateLayout(dataType, l)) return unchanged;
    const std::string mm = Part(date, 1, 2), dd = Part(date, 4, 2);
    const std::string year = l.YearLen == 2 ? Part(date, 9, 2) : Part(date, 7, 4);
    const std::string sep = l.Separated ? "/" : "";
    switch (l.Order) {
    case 'Y': return year + sep + mm + sep + dd;
    case 'D': return dd + sep + mm + sep + year;
    default: return mm + sep + dd + sep + year;
    }
}

// Builds a five-digit year and day-of-year number from MM/DD/YYYY, using only the last two year
// digits. "03/07/2024" gives 24 * 1000 + 59 + 1 for the leap day + 7 = "24067". If any of the
// three parts is not a number the result is "00000".
std::string setAstreldate(const std::string& s)
{
    Log("setAstreldate-" + s);
    int month = 0, day = 0, yy = 0;
    std::string result = "00000";
    if (Number(Part(s, 1, 2), month) && Number(Part(s, 4, 2), day) && Number(Part(s, 9, 2), yy)) {
        static const int before[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 242, 273, 303, 334};
        const int leap = yy % 4 == 0 ? 1 : 0;
        int days = 0;
        if (month <= 0)
            days = before[11] + leap;  // counts as November
        else if (month > 12)
            days = 0;  // counts as January
        else
            days = before[month] + (month >= 3 ? leap : 0);
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%05d", yy * 1000 + days + day);
        result = buffer;
    }
    Log("julianStr=" + result);
    return result;
}

// Null until DECreatePopupEditors has run, and again once the editor has been destroyed.
pf::TDateEdit* DEDateEdit1()
{
    return DateEdit1.data();
}

pf::TCalcEdit* DERxCalcEdit1()
{
    return RxCalcEdit1.data();
}

// Viewing is allowed only in the Wynd family and only when the setting reads exactly "True";
// another spelling such as "true" counts as off. Families must be filled in before this runs.
void DEReadComboSettings()
{
    DECombo.AllowView =
        Families.WyndSwitch && ConfigIni().ReadString("ComboBoxes", "AllowView", "False") == "True";
}

void DECreatePopupEditors(TDataEntryForm& form)
{
    auto* date = new pf::TDateEdit(form.DEPanel);
    form.AddRuntimeComponent(date, "DateEdit1");
    date->hide();
    // Click focus keeps the editor out of the tab order, so tabbing between fields can't land in
    // it.
    date->setFocusPolicy(Qt::ClickFocus);
    // The editor is also the context object of its connections, so Qt drops them with it. The
    // handlers take no sender and reach the editor through DateEdit1, which is set below.
    QObject::connect(date, &pf::TDateEdit::Entered, date, [] { DEDateEditEnter(); });
    QObject::connect(date, &pf::TDateEdit::Changed, date, [] { DEDateEditChange(); });
    QObject::connect(date, &pf::TDateEdit::DateAccepted, date, [](const QDate&) { DEDateEditAcceptDate(); });
    QObject::connect(date, &pf::TDateEdit::Exited, date, [] { DEDateEditExit(); });
    DateEdit1 = date;

    if (form.DEFieldPopup) {
        QAction* item = form.DEFieldPopup->addAction(QStringLiteral("Calculator..."));
        item->setObjectName(QStringLiteral("Calculator"));
        // The click carries no field: DECalculatorClick reads
        // DEFieldFocus.MouseDownFieldComponent, which must name the field by the time the item is
        // chosen.
        QObject::connect(item, &QAction::triggered, &form, [] { DECalculatorClick(); });
    }
    auto* calc = new pf::TCalcEdit(form.DEPanel);
    form.AddRuntimeComponent(calc, "RxCalcEdit1");
    calc->hide();
    calc->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    calc->resize(MinEditorWidth + 24, 21);
    QObject::connect(calc, &pf::TCalcEdit::Entered, calc, [] { DERxCalcEdit1Enter(); });
    QObject::connect(calc, &pf::TCalcEdit::Changed, calc, [] { DERxCalcEdit1Change(); });
    QObject::connect(calc, &pf::TCalcEdit::Exited, calc, [] { DERxCalcEdit1Exit(); });
    RxCalcEdit1 = calc;
    DEReadComboSettings();
}

// Call this once for each combo, because Qt runs a lambda twice if it is connected twice. The
// captured pointer stays valid in the connections since the combo is their context object.
void DEWireIncComboEvents(pf::TIncComboBox* combo)
{
    if (!combo) return;
    QObject::connect(combo, &pf::TIncComboBox::Entered, combo, [combo] { DEIncComboXEnter(combo); });
    QObject::connect(combo, &pf::TIncComboBox::DropDownEvent, combo,
                     [combo](int state) { DEIncComboXDropDown(combo, state); });
    QObject::connect(combo, &pf::TIncComboBox::CloseUp, combo, [combo] { DEIncComboXCloseUp(combo); });
    QObject::connect(combo, &pf::TIncComboBox::Clicked, combo, [combo] { DEIncComboXClick(combo); });
    QObject::connect(combo, &pf::TIncComboBox::Exited, combo, [combo] { DEIncComboXExit(combo); });
    QObject::connect(combo, &pf::TIncComboBox::NewItem, combo, [combo] { DEIncComboXNewItem(combo); });
    pf::TKeyHandlers keys;
    // The key arrives by reference, and the handlers swallow it by setting it to 0.
    keys.OnKeyDown = [combo](QWidget*, int& key, pf::TShiftState) { DEIncComboXKeyDown(combo, key); };
    keys.OnKeyPress = [combo](QWidget*, char& key) { DEIncComboXKeyPress(combo, key); };
    keys.OnKeyUp = [combo](QWidget*, int&, pf::TShiftState) { DEIncComboXKeyUp(combo); };
    combo->SetKeyHandlers(std::move(keys));
}

// ---- combos -----------------------------------------------------------------------------------------

void DEIncComboXEnter(pf::TIncComboBox* sender)
{
    if (!sender) return;
    Log("IncComboXEnter=" + Num(sender->ItemIndex()));
    // Done before any of the early returns, because DEIncComboXExit takes the 16 pixels off again
    // on each exit. Skipping it on some path would shrink the combo a little with every visit.
    if (Families.KelmarSwitch) sender->resize(sender->width() + 16, sender->height());
    // While a choice is still waiting, entering a combo must not overwrite the saved item index or
    // clear the changed flag.
    if (DEFocus.ComboChangePending != 0) {
        Log("ComboChangePending=" + Num(DEFocus.ComboChangePending));
        return;
    }
    // DEIncComboXCloseUp compares against this index to tell a real choice from a list that was
    // opened and closed again.
    DECombo.SavedItemIndex = sender->ItemIndex();
    DEFieldFocus.ComboBoxChanged = false;
    const int ndx = ComponentOf(sender);
    // The active field's combo is entered when the host has put its cursor there: the host is taking
    // input in it, so there is no update mode to ask for.
    const int own = FieldOfSpecial(ndx);
    if (!TrigSettings.DEeditMode && own != 0 &&
        (own == InputFields.ActiveFieldNdx || own == DEFocus.ActivatingField))
        return;
    if (!InUpdateMode("IncComboXEnter")) return;
    // In edit mode the combo's field simply becomes the active one here, with no walk sent to the
    // host.
    if (TrigSettings.DEeditMode) {
        for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i)
            if (InputFields.Bevels[i].SpecialNdx == ndx) InputFields.ActiveFieldNdx = i;
    } else if (const int i = FieldOfSpecial(ndx); i != 0) {
        const int active = InputFields.ActiveFieldNdx;
        // Without an active field there is no starting point for a walk.
        if (i == active || active == 0) return;
        // The host moves its cursor there; the cursor report and MakeComponentActive take over.
        DEFieldFocus.PrevEditField = HostMessages.MQMsgRawMode ? active : 0;
        Log("2Target=" + Num(i));
        SessionTimers.CurrReactionDelay = 0;
        SessionTimers.UpdatesPaused = false;
        if (SessionTimers.PauseUpdatesTimer) SessionTimers.PauseUpdatesTimer->SetEnabled(false);
        // Stopped, given its interval and started again, so that the full navigation timeout
        // counts from this click and not from an earlier one.
        if (pf::TTimer* t = SessionTimers.AutoNavTimer.get()) {
            t->SetEnabled(false);
            t->SetInterval(NavigationTimeout());
            t->SetEnabled(true);
        }
        // The start and target fields are recorded before DESendWalkStart, so they are in place
        // once the walk is under way.
        DEFieldFocus.EditFieldWhenClicked = active;
        DEFieldFocus.EditFieldWhenClickedWasExited = false;
        SessionTimers.TargetEditField = i;
        DESendWalkStart(i);
        return;
    }
    // Reached only in edit mode or for a combo that belongs to no field; the other cases have
    // returned above. DEIncComboXExit undoes the highlight and the focused index.
    SetBaseColour(sender, DEAppearance.EditFieldHilite);
    DEFocus.FocusedEditIndex = ndx;
    if (!DEForm.TypeAheadMode && DESettings.DropDownAlways) sender->DropDown(1);
}

void DEIncComboXDropDown(pf::TIncComboBox* sender, int)
{
    Log("IncComboXDropDown");
    // Outside the Wynd family, or with viewing allowed, the list stays open and is flagged as
    // dropped down until DEIncComboXCloseUp clears the flag.
    if (!Families.WyndSwitch || DECombo.AllowView) {
        DataArrival.ComboDroppedDown = true;
        return;
    }
    if (FinderSettings.WyndFieldsEnabled) return;
    RefocusActiveField(true);
    // The list is not for looking at here: it closes again as soon as it has opened.
    if (sender)
        QMetaObject::invokeMethod(
            sender, [sender] { sender->hidePopup(); }, Qt::QueuedConnection);
}

void DEIncComboXCloseUp(pf::TIncComboBox* sender)
{
    if (!sender) return;
    Log("IncComboXCloseUp-ItemIndex=" + Num(sender->ItemIndex()));
    DataArrival.ComboDroppedDown = false;
    const int ndx = ComponentOf(sender);
    const int active = InputFields.ActiveFieldNdx;
    // The list of a field that is not active was open for viewing only, so focus goes back and the
    // item saved on entry is restored. Nothing is sent to the host.
    if (Families.WyndSwitch && DECombo.AllowView &&
        !(ValidField(active) && InputFields.Bevels[active].SpecialNdx == ndx)) {
        RefocusActiveField(true);
        if (sender->ItemIndex() != DECombo.SavedItemIndex) {
            sender->SetItemIndexQuietly(DECombo.SavedItemIndex);
            Log("Restore-ItemIndex=" + Num(sender->ItemIndex()));
        }
        return;
    }
    // The same item as before means nothing was chosen. Saving the new index next also keeps a
    // second close on that item from sending it again.
    if (sender->ItemIndex() == DECombo.SavedItemIndex) return;
    DECombo.SavedItemIndex = sender->ItemIndex();
    DEFieldFocus.ComboBoxChanged = false;
    DEFocus.ComboChangePending = 0;
    pf::Application().SetDefaultCursor();
    const int i = FieldOfSpecial(ndx);
    if (i == 0) return;
    if (i == active) {
        Log("IncComboXCloseUp-Current-EditField");
        SendAcceptedValue(sender->Text());
        DEFieldFocus.IncComboClosedUp = true;
        return;
    }
    // The chosen field is not the active one, so its value can't be sent as the active field's.
    // The combo's component index is kept instead, and while it is non-zero DEIncComboXEnter and
    // DEIncComboXClick stop early.
    DEFocus.ComboChangePending = ndx;
    Log("IncComboXCloseUp-ComboChangePending=" + Num(ndx));
    pf::Application().SetWaitCursor(true);
}

void DEIncComboXChange(QWidget*)
{
    Log("IncComboXChange");
    // Marks the combo as altered since it was entered; DEIncComboXEnter and an accepted choice in
    // DEIncComboXCloseUp clear it.
    DEFieldFocus.ComboBoxChanged = true;
    Log("ComboBoxChanged:=True-1");
}

void DEIncComboXKeyDown(pf::TIncComboBox* sender, int& key)
{
    Log("IncComboXKeyDown");
    if (DEForm.TypeAheadMode) {
        // Typed characters are sent by DEIncComboXKeyPress. Delete goes out from here as the
        // configured sequence, except for application type 2.
        if (key == VK_DELETE && Families.AppTypeCode != 2) Send(DEParameters.DelKeySequence);
        return;
    }
    // Tab and Return pass on without marking the combo as changed, since they leave the field and
    // don't edit it.
    if (key == VK_TAB || key == VK_RETURN) return;
    if (key == VK_ESCAPE) {
        key = 0;
        return;
    }
    // With the list open, Up falls through and moves within the list as usual.
    if (key == VK_UP && sender && !sender->DroppedDown()) {
        // The key is the host's, not the combo's.
        Send(GetKeySequence(VK_UP));
        key = 0;
        return;
    }
    if (key >= VK_F1 && key <= VK_F20) {
        Log("FunctionKeyOnly");
        return;
    }
    // Any key that gets this far counts as a change, even a cursor key such as Left that alters no
    // text.
    DEFieldFocus.ComboBoxChanged = true;
    Log("ComboBoxChanged:=True-2");
}

void DEIncComboXKeyPress(pf::TIncComboBox*, char& key)
{
    Log("IncComboXKeyPress");
    const bool leaving = key == '\t' || key == '\r' || key == '\x1b';
    if (DEForm.TypeAheadMode) {
        if (leaving) {
            // In type-ahead mode Tab, Return and Escape are swallowed here and not sent as
            // characters.
            key = 0;
            DEKeys.IncComboTabPending = false;
            return;
        }
        // The host's echo changes the combo's text.
        Send(std::string(1, key));
        key = 0;
        return;
    }
    if (!leaving) {
        DEFieldFocus.ComboBoxChanged = true;
        Log("ComboBoxChanged:=True-3");
    }
}

void DEIncComboXKeyUp(pf::TIncComboBox* sender)
{
    if (DEForm.TypeAheadMode) return;
    Log("IncComboXKeyUp");
    // Keeping the character after the cursor selected makes the next typed one replace it, which
    // gives overtyping in a control that otherwise inserts.
    if (sender && DEInsertToggledOn()) sender->SetSelection(sender->SelStart(), 1);
}

void DEIncComboXClick(pf::TIncComboBox* sender)
{
    if (!sender) return;
    Log("IncComboXClick");
    const int active = InputFields.ActiveFieldNdx;
    if (Families.WyndSwitch) {
        // When the Wynd fields are enabled the click is left to the combo; otherwise the highlight
        // goes and focus returns to the active field at once, not through the idle step.
        if (FinderSettings.WyndFieldsEnabled) return;
        SetBaseColour(sender, DEAppearance.EditFieldNormal);
        RefocusActiveField(false);
        return;
    }
    if (!InUpdateMode("IncComboXClick")) return;
    if (DEFocus.ComboChangePending != 0) {
        Log("ComboChangePending=" + Num(DEFocus.ComboChangePending));
        return;
    }
    // Arrows make sense only for a plain click, with nothing selected, in the combo of the field
    // that holds the host's cursor.
    if (!DEForm.TypeAheadMode || sender->SelLength() != 0 || !ValidField(active) ||
        InputFields.Bevels[active].SpecialNdx != ComponentOf(sender))
        return;
    // The host cursor follows the click inside the field.
    Log("AlreadyCurrCombo");
    Log("newCursorPos_Col=" + Num(Screen.CursorCol));
    Log("2selStart=" + Num(sender->SelStart()));
    Log("2selLength=" + Num(sender->SelLength()));
    // SelStart counts from 0, so adding the field's column gives the clicked screen column. With
    // the field at column 20, a click at offset 3 and the host cursor at 25, dest is 23 and n is
    // -2: two Left sequences go out. When n is 0 the string stays empty and Send drops it.
    const int dest = sender->SelStart() + InputFields.Bevels[active].Col;
    Log("dest=" + Num(dest));
    const int n = dest - Screen.CursorCol;
    std::string arrows;
    const std::string step = GetKeySequence(n > 0 ? VK_RIGHT : VK_LEFT);
    for (int k = 0; k < std::abs(n); ++k)
        arrows += step;
    Send(arrows);
    Log(Num(n) + "in-field-Arrows");
}

void DEIncComboXExit(pf::TIncComboBox* sender)
{
    if (!sender) return;
    const int ndx = ComponentOf(sender);
    Log("IncComboXExit-" + Num(ndx));
    // These families colour fields individually, so the normal colour has to be looked up by field
    // number.
    if (Families.KelmarSwitch || Families.useMultipleEditFieldColors) {
        if (const int i = FieldOfSpecial(ndx); i != 0) SetBaseColour(sender, NormalColorForBevel(i));
    } else {
        SetBaseColour(sender, DEAppearance.EditFieldNormal);
    }
    DEFocus.FocusedEditIndex = -1;
    if (Families.KelmarSwitch) sender->resize(sender->width() - 16, sender->height());
    // Without this setting, entries added by DEIncComboXNewItem last only until the exit, where
    // the configured list is put back. The combo's Tag is the 1-based number of that list, and a
    // value outside the range leaves the items as they are.
    if (!Families.comboboxAllowNew) {
        const int list = sender->Tag;
        const auto& defs = SpecialFields.SpecialDataEntryFields;
        if (list >= 1 && list <= static_cast<int>(defs.size())) {
            // Rebuilding the list must not look like the user's own change or click, so the
            // combo's signals are held until the block ends.
            const QSignalBlocker quiet(sender);
            const std::string text = sender->Text();
            const int item = sender->ItemIndex();
            const std::string current = sender->Item(item);
            sender->SetItems(defs[static_cast<size_t>(list - 1)].Items);
            // The chosen item stays chosen when the list still has it.
            for (int k = 0; item >= 0 && k < sender->ItemCount(); ++k)
                if (sender->Item(k) == current) {
                    sender->SetItemIndex(k);
                    break;
                }
            // Restored last, so that the user's text stands whatever the list and index calls
            // above did to it.
            sender->SetText(text);
        }
    }
}

void DEIncComboXNewItem(pf::TIncComboBox* sender)
{
    if (!sender) return;
    sender->AddItem(sender->Text());
    pf::Application().SetDefaultCursor();
}

// ---- automatic date controls ------------------------------------------------------------------------

void DEAutoDateEditClick(QWidget* sender)
{
    DEEditXClick(sender);
}

void DEAutoDateEditChange(QWidget*)
{
    // A typed or picked date goes with the field's send or the accepted date, not with each change.
}

void DEAutoDateEditAcceptDate(QWidget* sender, const QDate& date)
{
    // The control's own MM/DD/YYYY is the short date format of this program.
    const std::string d = pf::DateText(date);
    Log("AutoDateEditAcceptDate-" + d);
    DEFocus.ComboChangePending = 0;
    pf::Application().SetDefaultCursor();
    for (int i = 1; i <= InputFields.BevelCount && i <= MaxBevels; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        // Kind 3 fields hold their date control directly in SpecialCtrl, so the field is found by
        // pointer and not by component index.
        if (b.Kind != 3 || !sender || b.SpecialCtrl != sender) continue;
        if (i == InputFields.ActiveFieldNdx) {
            // In type-ahead mode the date goes out as typed text; otherwise the active field's
            // update carries it.
            if (DEForm.TypeAheadMode) {
                Send(d);
            } else {
                DESendUpdates(0, false);
                if (Families.AppendCRtoComboBox) Send("\r");
            }
        } else {
            // As with a combo, a date picked in a field that is not active waits under its
            // component index.
            DEFocus.ComboChangePending = ComponentOf(sender);
            Log("IncComboXCloseUp-ComboChangePending=" + Num(DEFocus.ComboChangePending));
            pf::Application().SetWaitCursor(true);
        }
    }
}

// ---- the date editor --------------------------------------------------------------------------------

void DECalendar1Click()
{
    DEUseDateControl(DEFieldFocus.MouseDownFieldComponent);
}

void DEUseDateControl(int c)
{
    pf::TDateEdit* editor = DateEdit1.data();
    QWidget* target = FieldControl(c);
    TDataEntryForm* form = DataEntryForm();
    if (!editor || !target || !form) return;
    DECombo.DateTargetComponent = c;
    const std::string text =
        HostDateToEditorText(ControlText(target), HostMessages.FieldEnterDataType, HostMessages.CenturyPivot);
    {
        // Loading the field's own value must not run DEDateEditChange, which would write it back
        // and close the calendar. The block ends before setFocus, so the Entered signal that opens
        // the calendar can get through.
        const QSignalBlocker detached(editor);
        if (!editor->SetText(text)) editor->Clear();
    }
    PlaceEditor(editor, target);
    SetBaseColour(editor, DEAppearance.EditFieldHilite);
    editor->setFont(target->font());
    editor->raise();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void DEDateEditEnter()
{
    if (!IdleMachine.InitThreadDone) return;
    // The keys are the date editor's alone while it is open.
    if (TDataEntryForm* form = DataEntryForm()) pf::SetFormKeyPreview(form, {});
    if (DateEdit1) DateEdit1->OpenCalendar();
}

void DEDateEditChange()
{
    // A hidden editor has no user behind it, so its changes are ignored.
    if (!IdleMachine.InitThreadDone || !DateEdit1 || DateEdit1->isHidden()) return;
    Log("DateEditChange");
    QWidget* target = Component(DECombo.DateTargetComponent);
    if (!target) return;
    // Handing focus back to the target below must not count as entering the field anew. The mark
    // is set only after the last early return, so the clearing call at the end is always reached.
    DESetFieldEnterSuppressed(target);
    const std::string picked = DateEdit1->Text();
    if (Families.AstrelSwitch) {
        const std::string j = setAstreldate(picked);
        if (DEForm.TypeAheadMode)
            Send(j);
        else
            SetControlText(target, j);
    } else {
        const std::string before = ControlText(target);
        const std::string after = EditorTextToHostDate(picked, HostMessages.FieldEnterDataType, before);
        // An unknown date type returns the old text, and the control is then not rewritten.
        if (after != before) SetControlText(target, after);
    }
    MarkModified(target);
    // Qt gives no focus to a disabled widget, so the target is enabled before setFocus.
    target->setEnabled(true);
    // The calendar gives the focus back first, so that the editor's exit follows the move to the target.
    DateEdit1->CloseCalendar();
    target->setFocus(Qt::OtherFocusReason);
    DESetFieldEnterSuppressed(nullptr);
}

void DEDateEditAcceptDate()
{
    // Only a request is noted, so the editor is not hidden from within its own signal.
    // DEDateEditExit clears the request.
    if (IdleMachine.InitThreadDone) Pending.HideDateEditPending = true;
}

void DEDateEditExit()
{
    if (!IdleMachine.InitThreadDone || !DateEdit1) return;
    Log("DateEditExit");
    DateEdit1->hide();
    if (TDataEntryForm* form = DataEntryForm()) DEWireFormKeys(*form);
    QWidget* target = Component(DECombo.DateTargetComponent);
    if (HostMessages.MQMsgRawMode) {
        // A character-mode host knows no field-leave message: the editor's end sends the update of the
        // active field's own control instead, as the field-leave message would carry its text. The
        // field's date layout comes only with the protocol's field-enter message, which this host never
        // sends, so the picked date is written into the field only in the Astrel day-of-year form;
        // otherwise the update carries the field's text as it stood.
        const int active = InputFields.ActiveFieldNdx;
        // The update is sent only if the editor's target is the active field's control, and the
        // carriage return follows only if DESendUpdates reports success.
        if (target && ValidField(active) && ControlOfField(active) == target && DESendUpdates(1, false) &&
            Families.AppendCRtoComboBox)
            Send("\r");
    } else {
        mqFieldLeaveMsg(ControlText(target), InputFields.ActiveFieldNdx, AcceptLeaveKey);
    }
    Pending.HideDateEditPending = false;
    if (Families.AstrelSwitch) CurrScreenRefresh.NewCursorPos_pending = true;
}

void DEHideDateEdit1()
{
    if (DateEdit1) DateEdit1->hide();
}

// ---- the calculator ---------------------------------------------------------------------------------

void DECalculatorClick()
{
    pf::TCalcEdit* calc = RxCalcEdit1.data();
    QWidget* target = FieldControl(DEFieldFocus.MouseDownFieldComponent);
    if (!calc || !target) return;
    DECombo.CalcTargetComponent = DEFieldFocus.MouseDownFieldComponent;
    {
        // The calculator may still be open from an earlier result; without the block, loading a
        // value would run DERxCalcEdit1Change and treat it as a new result.
        const QSignalBlocker detached(calc);
        calc->SetText(ControlText(target));
    }
    PlaceEditor(calc, target);
    SetBaseColour(calc, DEAppearance.EditFieldHilite);
    calc->show();
    calc->raise();
    calc->setFocus(Qt::OtherFocusReason);
    // Already the active control (type-ahead mode keeps it after a result): no enter came.
    if (!calc->CalculatorOpen()) DERxCalcEdit1Enter();
}

void DERxCalcEdit1Enter()
{
    Log("RxCalcEdit1Enter");
    if (RxCalcEdit1) RxCalcEdit1->OpenCalculator();
}

void DERxCalcEdit1Change()
{
    if (!RxCalcEdit1 || RxCalcEdit1->isHidden()) return;
    Log("RxCalcEdit1Change");
    QWidget* target = Component(DECombo.CalcTargetComponent);
    if (!target) return;
    const std::string v = RxCalcEdit1->Text();
    if (DEForm.TypeAheadMode) {
        // The field already shows this value, so sending it again would only repeat keystrokes to
        // the host.
        if (ControlText(target) == v) return;
        std::string prefix;
        if (Families.AppTypeCode == 3) {
            if (Families.ProgressNT) {
                const int active = InputFields.ActiveFieldNdx;
                // One Left for each column between the field's start and the host's cursor. With
                // the field at column 10 and the cursor at 14 that makes four, which brings the
                // cursor back to the field's first column before the value is sent.
                const int steps = ValidField(active) ? Screen.CursorCol - InputFields.Bevels[active].Col : 0;
                for (int k = 0; k < steps; ++k)
                    prefix += GetKeySequence(VK_LEFT);
            } else {
                prefix = "\x1b" + GetKeySequence(VK_LEFT);
            }
            prefix += '\x1a';
        }
        // The host's echo changes the field's text.
        Send(prefix + v);
        return;
    }
    SetControlText(target, v);
    target->setEnabled(true);
    // Outside type-ahead mode the result ends the calculation: focus moves to the field, and
    // DERxCalcEdit1Exit hides the calculator when it loses focus.
    target->setFocus(Qt::OtherFocusReason);
}

void DERxCalcEdit1Exit()
{
    Log("RxCalcEdit1Exit");
    if (QWidget* target = Component(DECombo.CalcTargetComponent)) {
        target->setEnabled(true);
        target->setFocus(Qt::OtherFocusReason);
    }
    // Hidden only after the target has the focus, because Qt passes the focus of a hidden widget
    // on to another widget of its own choosing.
    if (RxCalcEdit1) RxCalcEdit1->hide();
}

bool DECalcEditVisible()
{
    return RxCalcEdit1 && !RxCalcEdit1->isHidden();
}

void DECalcTargetActivate()
{
    // The same hand-back as in DERxCalcEdit1Exit, but the calculator is not hidden here.
    if (QWidget* target = Component(DECombo.CalcTargetComponent)) {
        target->setEnabled(true);
        target->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Wynd zip codes ---------------------------------------------------------------------------------

bool DEIsWyndZipCodeField(int n)
{
    const int count = std::min(InputFields.BevelCount, MaxBevels);
    // The answer needs a neighbouring field, so a screen with fewer than two fields can't contain
    // a pair.
    if (n < 1 || n > count || count < 2) return false;
    // The pair must be parted by one blank or hyphen on the painted screen. For a five-character
    // field at column 10 that is column 15, and the four-character field must start at 16.
    const auto gap = [](int row, int col) {
        const unsigned char c = Screen.CurrScreenChars(row, col);
        return c == ' ' || c == '-';
    };
    const tBevels& b = InputFields.Bevels[n];
    // The five-character half looks ahead to the next field and the four-character half below
    // looks back, so either half of a pair answers true. The screen is read only after row, length
    // and column have matched.
    if (n < count && b.Len == 5) {
        const tBevels& next = InputFields.Bevels[n + 1];
        if (next.Row == b.Row && next.Len == 4 && next.Col == b.Col + 5 + 1 && gap(b.Row, b.Col + 5)) return true;
    }
    if (n > 1 && b.Len == 4) {
        const tBevels& prev = InputFields.Bevels[n - 1];
        if (prev.Row == b.Row && prev.Len == 5 && b.Col == prev.Col + 5 + 1 && gap(b.Row, prev.Col + 5)) return true;
    }
    return false;
}

void ResetDEComboForTests()
{
    // Only the shared state goes back to its defaults; the two editors and the pointers to them
    // stay as they are.
    DECombo = TDEComboState{};
}
