/*
 * Sends the active field's value to the host and keeps the field edits in step with the host
 * cursor. SendUpdates picks a path by the field's kind; the path cuts the text to the field,
 * clears the modified flag and ends in a common step that does the output. Entering an edit
 * records the focus, puts in keys saved earlier and may lay the compound-field mask over it;
 * leaving the mask writes its text back. The field pop-up's items and the list of bold labels are
 * set up here too.
 */
#include "dataentry/input/de_field_send.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "platform/app/application.h"
#include "platform/app/virtual_keys.h"
#include "platform/ini/ini_file.h"
#include "platform/text/pattern.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"
#include "platform/widgets/mask_edit.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/records/compound_fields.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>

#include <algorithm>

TDEFieldSendState DEFieldSend;
std::vector<TBoldLabel> DEBoldLabels;

void ResetDEFieldSendForTests()
{
    DEFieldSend = TDEFieldSendState{};
    DEBoldLabels.clear();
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

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// Without a main window the text is dropped silently. The secret flag is passed on with the text.
void Send(const std::string& text, bool secret = false)
{
    if (TGUIform* gui = MainWindow()) gui->OutputString(text, secret);
}

int FieldOfEdit(int componentNdx, bool last);

// An edit that masks what it shows, or the edit of a password field, keeps its text out of the log too.
bool IsSecret(const TDataEntryForm& form, const QLineEdit* edit)
{
    if (!edit) return false;
    if (edit->echoMode() != QLineEdit::Normal) return true;
    const int n = FieldOfEdit(form.ComponentIndex(edit), false);
    return n > 0 && InputFields.Bevels[n].PasswordChar != 0;
}

// The stars keep the length of the text, so the log still shows how many characters were involved.
std::string Logged(const std::string& text, bool secret)
{
    return secret ? std::string(text.size(), '*') : text;
}

std::string Logged(const QString& text, bool secret)
{
    return Logged(pf::ToCp437(text), secret);
}

// An edit without the property gives 0, which SendPlainEdit takes as a plain, non-compound edit.
int EditTag(const QObject* edit)
{
    return edit->property("Tag").toInt();
}

// SelStart as the classic edit has it: the selection's start, else the caret.
int SelStart(const QLineEdit* e)
{
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void SetBaseColour(QWidget* control, TColor colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

// The field of the current screen whose plain edit is the control with this index: the first or the last
// one; 0 when none.
int FieldOfEdit(int componentNdx, bool last)
{
    int found = 0;
    // Fields are numbered from 1, so 0 is free to mean "none". The count is capped so that the
    // loop stays within MaxBevels.
    const int count = std::min(InputFields.BevelCount, MaxBevels);
    for (int n = 1; n <= count; ++n) {
        if (InputFields.Bevels[n].EditNdx != componentNdx) continue;
        found = n;
        if (!last) break;
    }
    return found;
}

void SwapAsciiCase(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
}

// At most `room` characters of a field's text go to the host (none when there is no room).
void CutToRoom(std::string& text, int room)
{
    if (static_cast<int>(text.size()) > std::max(room, 0))
        text.resize(static_cast<size_t>(std::max(room, 0)));
}

// Spaces go on the right; a room of zero or less leaves the text as it is.
void PadToRoom(std::string& text, int room)
{
    if (static_cast<int>(text.size()) < room) text.append(static_cast<size_t>(room) - text.size(), ' ');
}

// Checks the shape only, not the calendar: 19/39/24 matches as well as 12/31/24. The pattern is
// compiled once, on first use.
const pf::TPattern& NalderDatePattern()
{
    static const pf::TPattern pattern = pf::TPattern::Compile("[0-1][0-9]/[0-3][0-9]/[0-9][0-9]");
    return pattern;
}

// The send's common end: the control is no longer modified, the field may be made active again after
// the re-activation delay, and the text goes out.
bool Finish(const std::string& text, bool secret)
{
    const int n = InputFields.ActiveFieldNdx;
    if (FamilySettings.ReActivateFieldDelay > 0) {
        Pending.ReActivateFieldDue = ElapsedSinceFirstCall() + FamilySettings.ReActivateFieldDelay;
        Pending.ReActivateFieldPending = true;
        Pending.ReActivateFieldIndex = n;
    }
    DEFieldSend.LastSentField = n;
    Send(text, secret);
    return true;
}

// Characters of the field the host cursor has already passed: the host keeps them when they are what the
// edit starts with; otherwise the cursor is moved back over them (the backup check) and they go again.
// Returns how many of them the text no longer carries.
int DropPassedCharacters(int n, std::string& text, bool secret)
{
    const tBevels& f = InputFields.Bevels[n];
    int passed = Screen.CursorCol - f.Col;
    if (passed <= 0) return passed;
    Log("CharsAlreadyInField=" + Num(passed));
    bool keep = true;
    // Without this setting nothing is compared, and the passed characters are dropped from the
    // text whatever the host shows.
    if (AppSwitches.BackupInFieldSet) {
        const std::string host = pf::Copy(TerminalRowText(f.Row), f.Col, f.Len);
        const size_t count = static_cast<size_t>(passed);
        keep = text.size() >= count && host.size() >= count && text.compare(0, count, host, 0, count) == 0;
    }
    if (keep) {
        text.erase(0, std::min(text.size(), static_cast<size_t>(passed)));
        Log("3TEdit." + Num(n) + "=" + Logged(text, secret));
        return passed;
    }
    const std::string back = ExpandKeyTokens(AppSwitches.BackupInField);
    std::string keys;
    for (int i = 0; i < passed; ++i)
        keys += back;
    // The backup keys go out at once, ahead of the text, which the caller sends later through
    // Finish.
    Send(keys);
    Log("BackupInField");
    return 0;
}

bool SendPlainEdit(TDataEntryForm& form, int n, int mode)
{
    const tBevels& f = InputFields.Bevels[n];
    auto* e = qobject_cast<QLineEdit*>(form.Component(f.EditNdx));
    if (!e) return false;
    e->setToolTip(QString());
    const int tag = EditTag(e);
    const bool secret = IsSecret(form, e);
    int& expected = DataArrival.ExpectedByteCount;

    // Mode 0 sends even an unmodified edit; other modes need the modified flag. A tagged edit
    // never goes this way, since its value is typed in the mask overlay handled further down.
    if (!(mode != 0 && !e->isModified()) && tag == 0) {
        std::string text = pf::ToCp437(e->text());
        if (MainWindowSettings.InvertCaseInEditFields) SwapAsciiCase(text);
        if (Families.Yorvinapp) {
            // The cut comes before the control character is put in front, so that character takes
            // no room from the field's text.
            CutToRoom(text, f.Len);
            text = "\x15" + text;
        } else if (Families.AppTypeCode == 3) {
            CutToRoom(text, f.Len);
            // Counted before the cursor prefix is added, so the expected count covers the field's
            // text alone.
            expected = static_cast<int>(text.size());
            text = FieldCursorPrefix(n) + "\x1a" + text;
        } else {
            const int passed = DropPassedCharacters(n, text, secret);
            // A cursor left of the field counts as at its start: the text fills the field and no more.
            const int room = f.Len - std::max(passed, 0);
            CutToRoom(text, room);
            int at = 1;
            // 12/31/24 goes out as 123124 with an expected count of 6. The search runs on the text
            // after the passed characters and the cut, so a date that lost its front there no
            // longer matches and is sent with its slashes.
            if (Families.NalderApp && NalderDatePattern().Search(text, at) > 0) {
                text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
                expected = static_cast<int>(text.size());
            } else if (DESettings.PadFields && (Families.NalderApp || Families.AppTypeCode != 2)) {
                PadToRoom(text, room);
                expected = f.Len;
            } else {
                expected = static_cast<int>(text.size());
            }
        }
        Log(Num(n) + ".Modified:=F");
        // Cleared so that a later send in if-modified mode does not repeat the same text.
        e->setModified(false);
        return Finish(text, secret);
    }

    pf::TMaskEdit* mask = form.theCFMaskEdit;
    // The mode is not looked at here: a compound field is sent only when its mask was modified,
    // even in mode 0. Both flags are cleared, so the next call returns false until the user types
    // again.
    if (tag > 0 && mask && mask->isModified()) {
        std::string text = pf::ToCp437(mask->StoredText());
        CutToRoom(text, f.Len);
        e->setModified(false);
        mask->setModified(false);
        expected = static_cast<int>(text.size());
        return Finish(text, secret);
    }
    return false;
}

// A value chosen in a combo or a date control: text is the control's, typed its edit part.
bool SendChoice(int n, int mode, std::string text, QLineEdit* typed)
{
    const tBevels& f = InputFields.Bevels[n];
    if (mode != 0 && !(typed && typed->isModified())) return false;
    CutToRoom(text, f.Len);
    int& expected = DataArrival.ExpectedByteCount;
    // A text that does not fill the field needs a CR to end it, unless the host moves on by itself.
    if (Families.AppTypeCode == 3) {
        // Decided before the prefix is added, because the longer text would then seem to fill the
        // field. AB in a field of 5 is shorter and gets its CR even with AutoAdvance on.
        const bool shorter = static_cast<int>(text.size()) < f.Len;
        expected = static_cast<int>(text.size());
        text = FieldCursorPrefix(n) + "\x1a" + text;
        if ((shorter || !TrigSettings.AutoAdvance) && !Families.Hanvor1) text += '\r';
    } else {
        // Padding fills the field, so after it only a host without AutoAdvance needs the CR. The
        // expected count is taken before the CR is added and does not include it.
        if (DESettings.PadFields && Families.AppTypeCode != 2) {
            PadToRoom(text, f.Len);
            expected = f.Len;
        } else {
            expected = static_cast<int>(text.size());
        }
        if (static_cast<int>(text.size()) < f.Len || !TrigSettings.AutoAdvance) text += '\r';
    }
    if (typed) typed->setModified(false);
    return Finish(text, false);
}

bool SendCombo(TDataEntryForm& form, int n, int mode)
{
    // A combo is found by its component index, while the date control below is reached through a
    // pointer kept in the field record. Either way a missing or different control sends nothing.
    auto* c = qobject_cast<pf::TIncComboBox*>(form.Component(InputFields.Bevels[n].SpecialNdx));
    return c && SendChoice(n, mode, c->Text(), c->lineEdit());
}

// The date the field's date control shows goes as a combo's value does. A date picked in the control's
// calendar reaches a character-mode host no other way: left unsent, the host keeps its old text and the
// next screen pass puts that back into the control, and the user's date is lost.
bool SendDateControl(int n, int mode)
{
    auto* d = qobject_cast<pf::TDateEdit*>(InputFields.Bevels[n].SpecialCtrl);
    return d && SendChoice(n, mode, d->Text(), d->findChild<QLineEdit*>());
}

// The keys typed while no field was active go in at the caret (over as many characters in overtype).
void InsertSavedKeyStrokes(TDataEntryForm& form, QLineEdit& e, int n)
{
    const tBevels& f = InputFields.Bevels[n];
    const bool secret = IsSecret(form, &e);
    QString text = e.text();
    // With automatic selection and the caret at the start, the old text from the host cursor to
    // the field's end makes way for the keys. Field column 10, length 5, cursor column 12 and text
    // ABCDE give d = 2: AB stays and the caret goes behind it. The clamps keep both numbers inside
    // the text when the cursor is outside the field.
    if (TrigSettings.AutoSelectDataEntryField && SelStart(&e) == 0) {
        const qsizetype d = std::clamp<qsizetype>(Screen.CursorCol - f.Col, 0, text.size());
        text.remove(d, std::clamp<qsizetype>(f.Len - d, 0, text.size() - d));
        e.setText(text);
        e.setCursorPosition(static_cast<int>(d));
    }
    // Read only now, because the step above may have moved the caret.
    const int j = SelStart(&e);
    const QString left = j > 0 ? text.left(j) : QString();
    QString right = text.mid(std::max(j, 0));
    std::string keys = DEKeys.SavedKeyStrokes;
    // A CR is a command and not field text, so it must not end up in the edit.
    keys.erase(std::remove(keys.begin(), keys.end(), '\r'), keys.end());
    // Typed characters are Windows-1252, as the key path delivers them.
    const QString typed = pf::FromCp1252(keys);
    const bool overtype = DEKeys.InsertToggledOn;
    // Text ABCDE, caret 1 and keys xy: right shrinks from BCDE to DE, the result is AxyDE and the
    // caret is 3. In insert mode it would be AxyBCDE.
    if (overtype) right = right.size() < typed.size() ? QString() : right.mid(typed.size());
    Log("s2=" + Logged(typed, secret));
    Log("s1=" + Logged(left, secret));
    Log("j=" + Num(j));
    Log("s3=" + Logged(right, secret));
    e.setText(left + typed + right);
    // QLineEdit::setText clears the modified flag. Without setting it again, a send in if-modified
    // mode would skip the keys just put in.
    e.setModified(true);
    Log(Num(n) + ".Modified:=T");
    const int caret = j + static_cast<int>(typed.size());
    // QLineEdit has no overtype mode; selecting the next character makes the following key replace
    // it.
    if (overtype)
        e.setSelection(caret, 1);
    else
        e.setCursorPosition(caret);
    // Both copies are emptied, else the next edit entered would receive the same keys again.
    DEKeys.SavedKeyStrokes.clear();
    if (form.SavedKeyStrokesEdit) form.SavedKeyStrokesEdit->clear();
}

// The mask overlay goes over a compound field's edit while the host cursor is at its first part.
void ShowMaskOverlay(TDataEntryForm& form, QLineEdit& e, const TCompoundField& def)
{
    pf::TMaskEdit* mask = form.theCFMaskEdit;
    if (!mask) return;
    // Copied before the mask takes the focus: the edit then loses it, and DEEditXExit sets
    // FocusedEditIndex to -1. theCFMaskEditExit uses this copy to find the edit that gets the text
    // back.
    DEKeys.CFMaskField = DEFocus.FocusedEditIndex;
    // The part count is kept in Tag for theCFMaskEditKeyDown.
    mask->Tag = def.PartCount;
    // Reparenting hides a widget and moves it to the new parent's corner, so it comes before the
    // geometry and the show.
    if (mask->parentWidget() != e.parentWidget()) mask->setParent(e.parentWidget());
    mask->setGeometry(e.x(), e.y(), e.width(), DELayout.DERowPadding);
    mask->setFont(e.font());
    SetBaseColour(mask, DEAppearance.EditFieldHilite);
    mask->raise();
    mask->SetEditMask(def.EditMask);
    const std::string text = pf::ToCp437(e.text());
    std::string parts;
    // The parts are joined without what stands between them: text 123-45 with parts at 1 (length
    // 3) and 5 (length 2) gives 12345. At most three parts are read, whatever the count says.
    for (int k = 0; k < std::clamp(def.PartCount, 0, 3); ++k)
        parts += pf::Copy(text, def.Parts[k].Start, def.Parts[k].Length);
    mask->SetStoredText(pf::FromCp437(parts));
    // The text just loaded is not the user's typing; SendPlainEdit must see the mask as modified
    // only after a real change.
    mask->setModified(false);
    mask->show();
    Log("theCFMaskEdit.Show");
    mask->setFocus(Qt::OtherFocusReason);
    // Start counts from 1 and the selection from 0. Selecting one character lets the first key
    // replace it.
    mask->setSelection(std::max(def.Parts[0].Start - 1, 0), 1);
}

// The control the field pop-up menu was opened on, as the edit that holds its text.
QLineEdit* PopupTarget()
{
    TDataEntryForm* form = DataEntryForm();
    // Null means there is no edit to act on, and the menu items then do nothing. A combo or a spin
    // box is answered with its inner edit.
    if (!form || DEFieldFocus.MouseDownFieldComponent <= 0) return nullptr;
    QObject* control = form->Component(DEFieldFocus.MouseDownFieldComponent);
    if (auto* e = qobject_cast<QLineEdit*>(control)) return e;
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

}  // namespace

// Gives the keys that go before a text for the host. Without ProgressNT it is ESC and one left
// key, whatever the field. With it, one left key goes for each column the cursor is past the
// field's start: column 10 and cursor 13 give three, and a cursor at or before the start gives
// none.
std::string FieldCursorPrefix(int n)
{
    const std::string left = GetKeySequence(pf::VK_LEFT);
    if (!Families.ProgressNT) return "\x1b" + left;
    std::string prefix;
    if (n < 1 || n > MaxBevels) return prefix;
    for (int i = 0; i < Screen.CursorCol - InputFields.Bevels[n].Col; ++i)
        prefix += left;
    return prefix;
}

// A visible custom form in front takes over the whole request, and its answer is returned.
// Otherwise mode 0 sends always and other modes only what was modified; extra matters only to the
// custom form. False means that nothing was sent, also when no valid field is active.
bool SendUpdates(int mode, bool extra)
{
    if (CDEFormVisible(CDEFormInFrontIndex())) {
        Log("RedirectSendUpdates");
        return CDESendUpdates(mode, extra);
    }
    Log(mode == 0 ? "SendUpdates-Always" : "SendUpdates-ifModified");
    const int n = InputFields.ActiveFieldNdx;
    TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || n > InputFields.BevelCount || n > MaxBevels) return false;
    switch (InputFields.Bevels[n].Kind) {
    case 0: return SendPlainEdit(*form, n, mode);
    case 2: return SendCombo(*form, n, mode);
    case 3: return SendDateControl(n, mode);
    default: return false;
    }
}

void EnterUpdateMode()
{
    Send("\x1bOS");
}

// The order matters: saved keys go in first because the mask overlay copies the edit's text, and
// FocusedEditIndex must be set before the overlay reads it.
void DEEditXEnter(QWidget* sender)
{
    TDataEntryForm* form = DataEntryForm();
    auto* e = qobject_cast<QLineEdit*>(sender);
    if (!form || !e) return;
    const int ndx = form->ComponentIndex(e);
    const int tag = EditTag(e);
    Log("EditXEnter.Text=" + Logged(e->text(), IsSecret(*form, e)));
    Log("EditXEnter.Tag=" + Num(tag));
    Log("EditXEnter-" + Num(ndx));

    const int n = FieldOfEdit(ndx, false);
    if (n > 0 && Families.BlockMode) {
        DEFieldFocus.BlockFieldRow = InputFields.Bevels[n].Row;
        DEFieldFocus.BlockFieldCol = InputFields.Bevels[n].Col;
    }
    if (n > 0 && !DEKeys.SavedKeyStrokes.empty()) InsertSavedKeyStrokes(*form, *e, n);

    if (Families.KelmarSwitch || Families.useMultipleEditFieldColors) {
        SetBaseColour(e, HiliteColorForBevel(n));
    } else if (e->palette().color(QPalette::Base) != TColorToQColor(DEAppearance.EditFieldHilite)) {
        SetBaseColour(e, DEAppearance.EditFieldHilite);
    }
    DEFocus.FocusedEditIndex = ndx;
    DEKeys.CFMaskField = 0;
    // Several fields may share one edit. The last of them becomes the active field here, while the
    // colour and the saved keys above go by the first.
    if (TrigSettings.DEeditMode)
        if (const int last = FieldOfEdit(ndx, true); last > 0) InputFields.ActiveFieldNdx = last;

    // Tag 999 marks a zip-code half, not a compound field.
    const int active = InputFields.ActiveFieldNdx;
    if (tag < 1 || tag > std::min(CompoundFields.Count, MaxCompoundFields)) return;
    if (active < 1 || active > MaxBevels) return;
    const TCompoundField& def = CompoundFields.Fields[tag];
    // Part starts count from 1: with the field in column 10 and the first part at 1, the overlay
    // appears only when the cursor is in column 10 (10 + 1 = 10 + 1).
    if (InputFields.Bevels[active].Col + def.Parts[0].Start == Screen.CursorCol + 1)
        ShowMaskOverlay(*form, *e, def);
}

void DEEditXExit(QWidget* sender)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !sender) return;
    const int ndx = form->ComponentIndex(sender);
    // Mirrors the colour choice of DEEditXEnter, so that the highlight is undone by the same rule
    // that set it.
    const TColor colour = Families.KelmarSwitch || Families.useMultipleEditFieldColors
                              ? NormalColorForBevel(FieldOfEdit(ndx, false))
                              : DEAppearance.EditFieldNormal;
    SetBaseColour(sender, colour);
    Log("EditXExit-" + Num(ndx));
    DEFocus.FocusedEditIndex = -1;
}

// Up in the mask sends one cursor-up sequence fewer than the field has parts: two for three parts,
// none for a single one. The key itself is left unchanged.
void theCFMaskEditKeyDown(QWidget* sender, int& key)
{
    const auto* mask = qobject_cast<pf::TMaskEdit*>(sender);
    if (!mask || key != pf::VK_UP || mask->Tag <= 1) return;
    std::string up;
    for (int i = 1; i < mask->Tag; ++i)
        up += "\x1b[A";
    Send(up);
}

void theCFMaskEditExit()
{
    Log("theCFMaskEditExit");
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->theCFMaskEdit) return;
    pf::TMaskEdit* mask = form->theCFMaskEdit;
    // setText leaves the edit unmodified, but the mask keeps its own flag, and that is the one
    // SendPlainEdit checks for a compound field.
    if (DEKeys.CFMaskField > 0)
        if (auto* e = qobject_cast<QLineEdit*>(form->Component(DEKeys.CFMaskField)))
            e->setText(mask->EditText());
    mask->hide();
}

void Cut1Click()
{
    if (QLineEdit* e = PopupTarget()) e->cut();
}

void Copy1Click()
{
    QLineEdit* e = PopupTarget();
    if (!e) return;
    e->copy();
    const int n = DEFieldFocus.MouseDownFieldNumber;
    // In type-ahead mode the caret must match the host cursor again after the selection: field
    // column 10 and cursor column 14 give position 4. Moving the caret also drops the selection.
    if (DEForm.TypeAheadMode && n >= 1 && n <= MaxBevels)
        e->setCursorPosition(std::max(0, Screen.CursorCol - InputFields.Bevels[n].Col));
}

void Paste1Click()
{
    TDataEntryForm* form = DataEntryForm();
    if (DEForm.TypeAheadMode) {
        // Every character typed goes to the host at once, so does a pasted text.
        if (!form || !form->TmpPasteBuffer) return;
        // Emptied first so that an earlier paste is not sent a second time. The edit itself is not
        // changed in this mode.
        form->TmpPasteBuffer->clear();
        form->TmpPasteBuffer->paste();
        Send(pf::ToCp437(form->TmpPasteBuffer->text()));
        return;
    }
    if (QLineEdit* e = PopupTarget()) e->paste();
}

void SelectAll1Click()
{
    if (QLineEdit* e = PopupTarget()) e->selectAll();
}

void DECreateFieldPopupItems(TDataEntryForm& form)
{
    QMenu* menu = form.DEFieldPopup;
    if (!menu) return;
    const struct
    {
        // The address of the form's own pointer, through which the loop stores the action it
        // makes. The menu owns the actions.
        QAction** Item;
        const char* Name;
        const char* Caption;
        void (*Click)();
    } items[] = {{&form.Cut1, "Cut1", "Cut", Cut1Click},
                 {&form.Copy1, "Copy1", "Copy", Copy1Click},
                 {&form.Paste1, "Paste1", "Paste", Paste1Click},
                 {&form.SelectAll1, "SelectAll1", "Select All", SelectAll1Click},
                 {&form.Calendar1, "Calendar1", "Calendar...", DECalendar1Click}};
    for (const auto& item : items) {
        *item.Item = menu->addAction(QString::fromLatin1(item.Caption));
        (*item.Item)->setObjectName(QString::fromLatin1(item.Name));
        // With the form as the context object, Qt drops the connection when the form is destroyed.
        QObject::connect(*item.Item, &QAction::triggered, &form, item.Click);
    }
}

void DEWireCFMaskEdit(pf::TMaskEdit* mask)
{
    if (!mask) return;
    pf::TKeyHandlers keys;
    keys.OnKeyDown = [](QWidget* sender, int& key, pf::TShiftState) { theCFMaskEditKeyDown(sender, key); };
    pf::SetControlKeyHandlers(mask, std::move(keys));
    // Each call adds one more connection, so a mask wired twice would run its exit handler twice.
    QObject::connect(mask, &pf::TMaskEdit::Exited, mask, [] { theCFMaskEditExit(); });
}

void DEAttachFieldPopup(QWidget* control)
{
    if (!control) return;
    // With this policy Qt raises the signal instead of showing the edit's built-in menu.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The form is looked up when the menu is asked for, not when the control is attached, so a
    // request without a form does nothing.
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint& at) {
        if (TDataEntryForm* form = DataEntryForm(); form && form->DEFieldPopup) {
            // The control the menu was opened on, for the items that act on it.
            form->DEFieldPopup->setProperty("PopupComponent", QVariant::fromValue<QObject*>(control));
            // popup returns at once, so the property has to be set before it.
            form->DEFieldPopup->popup(control->mapToGlobal(at));
        }
    });
}

void TDataEntryForm::LoadBoldLabelList()
{
    // Both lists are emptied even when the new drop-down model then leaves them empty, so a reload
    // keeps no old labels.
    DEBoldLabels.clear();
    FinderSettings.BoldLabels.clear();
    if (FinderSettings.NewDropdownModel) return;
    const pf::TIniFile& ini = ConfigIni();
    for (int m = 1; m <= 100; ++m) {
        const std::string n = std::to_string(m);
        // Number 7 reads DDEnabled7 and DDBold7, and both must be exactly "True". A missing key
        // counts as "False", and gaps in the numbering do not end the search.
        if (ini.ReadString("Keys", "DDEnabled" + n, "False") != "True" ||
            ini.ReadString("Keys", "DDBold" + n, "False") != "True")
            continue;
        TBoldLabel entry{ini.ReadString("Keys", "DDLabel" + n, ""),
                         ini.ReadString("Keys", "DDLabelPosition" + n, "")};
        // The label is copied before the entry is moved away on the next line; the other way round
        // it would be read from a moved-from string. Both lists keep the same order.
        FinderSettings.BoldLabels.push_back(entry.Label);
        DEBoldLabels.push_back(std::move(entry));
    }
}
