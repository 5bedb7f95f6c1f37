/*
 * Turns the input fields found on the host screen into live Qt controls, and keeps a control in
 * place when its field has not moved. DEReconcileAndPlaceFields drives the pass: Reconcile
 * compares the field table with the copy saved by the previous pass and takes away controls that
 * no longer fit, then PlaceField refreshes or builds each field's combo, date control or plain
 * edit, and fields that must not show are hidden last. The Changed flag set in Reconcile carries
 * the decision to the later steps. Fields, saved fields and focus state are shared globals
 * numbered from 1, so the order of the steps matters.
 */
#include "dataentry/build/de_field_pass.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/build/de_field_kinds.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_screen_services.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_popups.h"
#include "hostcmd/mq_session_setup.h"
#include "platform/app/application.h"
#include "platform/text/pattern.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "platform/widgets/date_edit.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/compound_fields.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/special_fields.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int RowChars = MaxScreenCols;   // a row text is always the 132 cells of the row
constexpr int QtUnlimitedLength = 32767;  // QLineEdit's own "no limit"
// Dynamic property set on a combo once its Changed signal is connected. Pool combos are used again
// for other fields, and without the mark every reuse would add a connection and run the handler
// once more per change.
constexpr const char* ChangeHandlerMark = "IncComboXChangeAttached";

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

void StartPauseUpdates()
{
    if (TGUIform* gui = MainWindow()) gui->StartPauseUpdates();
}

void DefaultScreenCursor()
{
    // Qt keeps override cursors on a stack, so a single restore would only bring back the one set
    // before; the loop empties the stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Screen cell c lands at string index c - 1, and the row is always full length, so a field's
// column can be used directly as a 1-based position in the text.
std::string ScreenRowText(int row)
{
    std::string text(RowChars, ' ');
    for (int c = 1; c <= RowChars; ++c)
        text[c - 1] = static_cast<char>(Screen.CurrScreenChars(row, c));
    return text;
}

// The row as fields read it: line characters (and, when the host marks fields with them, underscores)
// are blanks.
std::string FieldRowText(int row)
{
    // Characters are replaced one for one and never removed, because the columns of the fields
    // must still line up with the text.
    std::string text = ScreenRowText(row);
    for (char& ch : text) {
        if (IsLineDrawingChar(static_cast<unsigned char>(ch)))
            ch = ' ';
        else if (AppSwitches.HideUnderscores && ch == '_')
            ch = ' ';
    }
    return text;
}

std::string Str(int n)
{
    return std::to_string(n);
}

// Null for a field without a host field number; callers test for that and then fall back to the
// values in the field table.
const TmqField* HostFieldOf(const tBevels& b)
{
    return b.HostFieldNo > 0 ? mqField(b.HostFieldNo) : nullptr;
}

int PopupNoOf(const tBevels& b)
{
    const TmqField* f = HostFieldOf(b);
    return f ? f->PopupNo : 0;
}

bool BracketFields()
{
    return FinderSettings.EditFieldType == 3;
}

std::string StripTrailing(const std::string& text, char ch)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ch)
        --end;
    return text.substr(0, end);
}

// Starts from the control's own palette so that only the Base role, the background of a text
// entry, changes.
void ColourControl(QWidget* control, TColor colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

// The classic password character of a plain edit: the edit echoes its text masked while it has one.
void SetPasswordChar(QLineEdit* edit, unsigned char ch)
{
    edit->setProperty("PasswordChar", static_cast<int>(ch));
    edit->setEchoMode(ch != 0 ? QLineEdit::Password : QLineEdit::Normal);
}

// An edit that was never tagged has no such property and reads as 0, which is also the value for
// "no tag".
int EditTag(const QLineEdit* edit)
{
    return edit->property("Tag").toInt();
}

void SetEditTag(QLineEdit* edit, int tag)
{
    edit->setProperty("Tag", tag);
}

// The field's control goes: its combo back to the pool, its date control freed (HideBevel), and the
// slot is a plain field again.
void ForgetControl(int slot)
{
    // Must come before the reset below: SpecialNdx and Kind are what link the slot to its combo or
    // date control.
    DEHideBevel(slot);
    tBevels& b = InputFields.Bevels[slot];
    b.SpecialNdx = -1;
    b.Kind = 0;
    // The last activated field must not go on naming a control that has just been taken away.
    if (DEFocus.LastActivatedField == slot) DEFocus.LastActivatedField = 0;
}

void ClearReActivation(const char* logText)
{
    toLog(logText);
    Pending.ReActivateFieldPending = false;
    Pending.ReActivateFieldIndex = 0;
}

void ClearStatusPanels(TDataEntryForm* form)
{
    if (!form || Families.AppTypeCode != 1) return;
    for (int i = 0; i < 2; ++i)
        if (form->DEStatusPanels[i]) form->DEStatusPanels[i]->setText(QString());
}

// The navigation state a change of fields makes stale.
void ClearNavigation()
{
    SessionTimers.TargetEditField = 0;
    DEFocus.ComboChangePending = 0;
    DefaultScreenCursor();
    DEFieldFocus.EditFieldWhenClicked = 0;
}

// ---- reconciliation ----------------------------------------------------------------------------------

bool DropDownLabelStillThere(int n, const tBevels& prev)
{
    // BuildCombo stored the label's text and side when it made the combo; they arrive here through
    // the copy of the previous table.
    return prev.LabelLeft ? LabelLeftOfField(prev.LabelText, n) : LabelAboveField(prev.LabelText, n);
}

// Fields are compared by number, not searched for by position. If the host inserts a field before
// field 3, the old field 3 becomes number 4, is compared with the old field 4 and normally loses
// its control, even though it did not move on the screen.
bool KeepsControl(int n, int countPrev, bool popupsChanged)
{
    if (popupsChanged || n > countPrev) return false;
    const tBevels& b = InputFields.Bevels[n];
    const tBevels& prev = DEFormState.PrevBevels[n];
    if (b.Row != prev.Row || b.Col != prev.Col || b.Len != prev.Len) return false;
    // A control may be hidden on purpose while its cells are marked in BevelFieldCells, as
    // BuildEdit does for tagged edits. The first cell is enough to test, since BuildEdit marks the
    // whole field alike.
    if (!IsBevelControlVisible(n) && !DEPaint.BevelFieldCells(b.Row, b.Col)) return false;
    if (prev.Kind == 2 && !DropDownLabelStillThere(n, prev)) return false;
    return true;
}

// Steps 1 to 6: which controls stay; the others, and those of fields that went, are taken away.
void Reconcile(TDataEntryForm* form)
{
    TInputFieldTable& t = InputFields;
    // A reference, so setting it to 0 further down changes the saved state itself and not just a
    // local copy.
    int& countPrev = DEFormState.BevelCountPrev;
    toLog("BevelCount=" + Str(t.BevelCount));
    // With -1 there is no earlier pass to compare with. All slots above the present count are
    // cleared, and since every field number is greater than -1, KeepsControl then refuses each
    // field and all are built anew.
    if (countPrev == -1) {
        toLog("Hide-BevelCountPrev=-1");
        DEActivateCRP();
        ClearReActivation("ReActivateFieldPending:=False4");
        for (int slot = MaxBevels; slot >= t.BevelCount + 1; --slot)
            ForgetControl(slot);
    }
    // Fewer fields than before: with 10 previously and 7 now, slots 10, 9 and 8 are released.
    // Focus and pending navigation are reset too, as they may refer to one of those slots.
    if (t.BevelCount < countPrev) {
        t.ActiveFieldNdx = 0;
        ClearReActivation("ReActivateFieldPending:=False3");
        toLog("-EditField:=0;");
        DEFieldFocus.InEditRegion = false;
        ClearStatusPanels(form);
        if (!(Families.Trequaapp && (FieldFinders.TrequaEditorRegion || FieldFinders.AddModeScreen)))
            StartPauseUpdates();
        ClearNavigation();
        DEActivateCRP();
        for (int slot = std::min(countPrev, MaxBevels); slot >= t.BevelCount + 1; --slot)
            ForgetControl(slot);
    }
    // A previous count of 0 makes KeepsControl refuse every field, which forces a full rebuild. It
    // is set only after the branch above has used the real count to release surplus slots.
    if (Families.AppTypeCode == 2 && FinderSettings.UnibolFieldListChanged) countPrev = 0;
    if (Families.BlockMode) countPrev = 0;

    // Read once and cleared, so one change of pop-ups rebuilds the fields in this pass only, while
    // the local copy applies to every field of the loop.
    const bool popupsChanged = HostMessages.mqPopupsChanged;
    HostMessages.mqPopupsChanged = false;
    bool anyChanged = false;
    for (int n = 1; n <= t.BevelCount; ++n) {
        if (KeepsControl(n, countPrev, popupsChanged)) {
            t.Bevels[n].Changed = 0;
            continue;
        }
        t.Bevels[n].Changed = 1;
        anyChanged = true;
        ForgetControl(n);
    }
    // When every field kept its control, the active field, a pending re-activation and the cursor
    // are left alone, so the user can go on working undisturbed.
    if (!anyChanged) return;
    if (form && form->SavedKeyStrokesEdit) form->SavedKeyStrokesEdit->deselect();
    ClearReActivation("ReActivateFieldPending:=False2");
    t.ActiveFieldNdx = 0;
    DEFieldFocus.InEditRegion = false;
    ClearStatusPanels(form);
    StartPauseUpdates();
    ClearNavigation();
    if (!DEAppearance.UseSubWindows) DEActivateCRP();
}

// Step 7: the older display mode shows every screen row in a read-only strip behind the fields.
void FillRowStrips(TDataEntryForm& form)
{
    // Both ends are held within the existing strips. Rows after the last one are blanked below so
    // that old text does not linger; rows before the first are not touched.
    const int first = std::max(FinderSettings.FirstDERow, 1);
    const int last = std::min(FinderSettings.DELastRow, DERowStripCount);
    for (int row = first; row <= last; ++row)
        if (QLineEdit* strip = form.EditRow(row)) strip->setText(pf::FromCp437(ScreenRowText(row)));
    for (int row = std::max(last + 1, 1); row <= DERowStripCount; ++row)
        if (QLineEdit* strip = form.EditRow(row)) strip->setText(QString());
}

// ---- the field pass ----------------------------------------------------------------------------------

std::string FieldText(int n, const std::string& rowText)
{
    const tBevels& b = InputFields.Bevels[n];
    int length = b.Len;
    // A host display length shorter than the field limits what is read from the row; 0 means that
    // none is given.
    if (const TmqField* f = HostFieldOf(b))
        if (f->DisplayLength != 0 && f->DisplayLength < length) length = f->DisplayLength;
    std::string text = pf::Copy(rowText, b.Col, length);
    // Type-ahead mode keeps the trailing blanks, except for a combo under HanvorSwitch. Kind is
    // read before the field is built, and ForgetControl has set it to 0 for a changed field, so
    // the exception concerns kept combos.
    const bool trim = !DEForm.TypeAheadMode || (Families.HanvorSwitch && b.Kind == 2);
    if (!trim) return text;
    static const pf::TPattern rightJustifiedNumber =
        pf::TPattern::Compile("[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*");
    // The whole text must match, up to the field's last column: "  1,234.50" becomes "1,234.50",
    // while "  12A" and a number followed by blanks keep their leading blanks.
    if (Families.AppTypeCode == 3 && rightJustifiedNumber.MatchesWhole(text)) text = pf::TrimLeft(text);
    return pf::TrimRight(text);
}

// The first item whose part before the item delimiter of the pass equals the text; -1 when none does.
int ItemMatching(const pf::TIncComboBox& combo, const std::string& text)
{
    const std::string& delimiter = UpdateDisplayState.DropDownItemDelimiter;
    // Only the first character of the delimiter counts. With ';' the text "A1" matches the item
    // "A1;Active"; if several items share that part, the first one wins.
    const char split = delimiter.empty() ? ';' : delimiter[0];
    for (int i = 0; i < combo.ItemCount(); ++i)
        if (pf::ShownPart(combo.Item(i), split) == text) return i;
    return -1;
}

// Disabled and in the protected colour: a field the host protects, or every field while a host browse
// list is active.
void ApplyState(QWidget* control, const tBevels& b)
{
    const TmqField* f = HostFieldOf(b);
    // A field without a host field counts as unprotected. The enabled branch must set state and
    // colour as well, because the control may still carry those of the field it served before.
    const bool protectedField = f && f->Unprotected == 0;
    const bool browse = HostMessages.mqBrowsePopup != 0 && HostMessages.mqBrowseActive;
    if (protectedField || browse) {
        control->setEnabled(false);
        ColourControl(control, static_cast<TColor>(MqSessionSettings.mqProtectedFieldColor));
    } else {
        control->setEnabled(true);
        ColourControl(control, DEAppearance.EditFieldNormal);
    }
}

// Parent and pixel geometry for a control, without the width, which each builder works out itself.
// A null Parent makes MoveTo leave the control in its present parent.
struct TSpot
{
    QWidget* Parent = nullptr;
    int Top = 0, Left = 0, Height = 0;
};

// Where field n's control goes. In a sub-window panel a field longer than the panel is cut to it.
TSpot PlaceControl(TDataEntryForm& form, int n, bool combo)
{
    // Not a const reference: for a field in a pop-up panel this function may shorten Len in the
    // shared table.
    tBevels& b = InputFields.Bevels[n];
    TSpot s;
    s.Height = DELayout.DERowPadding;
    if (!DEAppearance.UseSubWindows) {
        const QLineEdit* strip1 = form.EditRow(1);
        const int stripLeft = strip1 ? strip1->x() : 0;
        s.Parent = form.DEPanel;
        // Without sub-windows everything is measured on one grid, aligned with the left edge of
        // the first row strip. With 20-pixel rows and no offset, a combo on row 3 starts at 40 and
        // an edit at 39.
        s.Top = (b.Row - 1) * DELayout.DERowHeight + DEForm.DEScreenTopOffset - (combo ? 0 : 1);
        s.Left = (b.Col - 1) * DELayout.DECharWidth + stripLeft - 2;
        return s;
    }
    int p = 1;
    const int popNo = PopupNoOf(b);
    if (popNo != 0) {
        // Panel 1 is the main panel. A pop-up number out of range gives 0, fails the next test
        // like a missing panel does, and the field falls back to panel 1 with a log line.
        p = popNo >= 1 && popNo <= MaxmqPopups ? mqPopups.Popups[popNo].DEPinfoNdx : 0;
        if (p < 1 || p > DEPanelCount || !DEForm.DEPanels[p]) {
            toLog(std::string(combo ? "" : "-") + "Error-popNdx=" + Str(popNo));
            p = 1;
        }
    }
    if (!combo && FinderSettings.MQIndexSearchFound) toLog("x=" + Str(p));
    s.Parent = DEForm.DEPanels[p] ? static_cast<QWidget*>(DEForm.DEPanels[p]) : form.DEPanel;
    const int lh = DEForm.DELayoutRowHeight, lw = DEForm.DELayoutCharWidth;
    const TDEPanelInfo& info = DEMaps.DEPinfo[p];
    if (p == 1) {
        const int firstRow = info.TopRow > 0 ? info.TopRow : 1;
        // Rows taken off the top of the main panel. With first row 1 and one row in the title bar,
        // a field on row 5 starts 5 - 1 - 1 = 3 row heights down; the cases below take off two
        // rows instead, whatever the title bar setting.
        int rowsUp = FinderSettings.PutDERow1inTitleBar ? 1 : 0;
        if (Families.HaskinSwitch || Families.HanvorSwitch || Families.AppTypeCode == 4) rowsUp = 2;
        s.Top = DEPaint.BackgroundOffsetY + DEForm.DEScreenTopOffset - 1 + (b.Row - firstRow - rowsUp) * lh;
        // A bracket field starts one cell further left, over its opening bracket: at column 10
        // there are 8 cells before it instead of 9.
        const int colsBefore = BracketFields() ? b.Col - 2 : b.Col - 1;
        s.Left = DEForm.DEScreenLeftOffset + DEPaint.BackgroundOffsetX + colsBefore * lw - 3;
        return s;
    }
    // In a pop-up panel positions count from the panel's own top row and left column. Controls on
    // its first row sit one pixel lower and get a reduced height.
    const bool firstRow = b.Row == info.TopRow;
    s.Top = (b.Row - info.TopRow) * lh + 1 + (firstRow ? 1 : 0);
    s.Left = (b.Col - info.LeftCol) * lw + (combo ? 1 : 0);
    if (firstRow) s.Height = combo ? 17 : DELayout.DERowPadding - 1;
    // For a panel from column 10 to 30 the span is 20, so a field of 25 is cut to 20. The cut
    // length stays in the table and reaches PrevBevels when the pass saves its copy.
    const int span = info.RightCol - info.LeftCol;
    if (span > 0 && b.Len >= span) b.Len = span;
    return s;
}

void MoveTo(QWidget* control, const TSpot& spot, int width)
{
    // Changing the parent hides a Qt widget, so the builders must show the control after this
    // call. A control already in the right panel is not re-parented.
    if (spot.Parent && control->parentWidget() != spot.Parent) control->setParent(spot.Parent);
    control->setGeometry(spot.Left, spot.Top, width, spot.Height);
}

// Step 6: the first drop-down definition that fits field n; its index (1-based) when it makes the field
// a combo, 0 when none fits or the one that fits names no list.
int DropDownFor(int n)
{
    const TSpecialFieldsState& s = SpecialFields;
    if (s.DDdefCount <= 0 || DEScreenFlags.InhibitDropDowns || DataArrival.TrequaBrowseMarkerSeen) return 0;
    const tBevels& b = InputFields.Bevels[n];
    for (std::size_t i = 0; i < s.SpecialDataEntryFields.size(); ++i) {
        const TSpecialDataEntryField& d = s.SpecialDataEntryFields[i];
        // A Row or Col of 0 in the definition matches any row or column; the label test then
        // decides.
        if (d.Row > 0 && d.Row != b.Row) continue;
        if (d.Col > 0 && d.Col != b.Col) continue;
        bool fits = false;
        if (d.LabelPosition == "Left")
            fits = LabelLeftOfField(d.Label, n);
        else if (d.LabelPosition == "Top")
            fits = b.Row > 1 && LabelAboveField(d.Label, n);
        if (!fits) continue;
        // The first fitting definition settles the matter: if its entry number names no list, 0 is
        // returned and later definitions are not tried. The result is the position in
        // SpecialDataEntryFields plus 1, not the entry number.
        return d.EntryNumber != -1 && d.EntryNumber <= s.DDdefCount ? static_cast<int>(i) + 1 : 0;
    }
    return 0;
}

// Step 7; false when no combo was free (the field then gets its plain edit).
bool BuildCombo(TDataEntryForm& form, int n, int d, const std::string& text)
{
    const int ndx = TakeComboForField(n);
    if (ndx < 0) return false;
    auto* combo = qobject_cast<TIncCombo*>(form.Component(ndx));
    if (!combo) return false;
    tBevels& b = InputFields.Bevels[n];
    // This index is how later passes find the field's combo again, in RefreshKept.
    b.SpecialNdx = ndx;
    // The combo just taken may be the one a change was still pending on. That wait is ended here,
    // since RefreshKept skips a combo as long as it is marked pending.
    if (ndx == DEFocus.ComboChangePending) {
        DEFocus.ComboChangePending = 0;
        DefaultScreenCursor();
        toLog("ComboChangePending:=0");
    }
    b.Kind = 2;
    {
        const TSpecialDataEntryField& def = SpecialFields.SpecialDataEntryFields[d - 1];
        b.LabelLeft = def.LabelPosition == "Left";
        b.LabelText = def.Label;
        combo->setEnabled(false);
        combo->SetMaxLength(b.Len);
        combo->SetTitles(def.Title);
        combo->SetDropDownRows(15);
        combo->SetSorted(Families.AppTypeCode == 0);
        combo->SetListAlignedRight(b.Col > 40);
        combo->SetDelimiter(def.Delimiter.empty() ? ';' : def.Delimiter[0]);
    }
    // The list is reloaded before its items are handed to the combo, and the value is looked up
    // only after that, because ItemMatching searches the combo's own items.
    FillComboList(d);
    const TSpecialDataEntryField& def = SpecialFields.SpecialDataEntryFields[d - 1];
    combo->SetItems(def.Items);
    combo->Tag = def.EntryNumber;
    {
        // Signals are blocked so that showing the host's value is not taken for a choice by the
        // user. A value that matches no item is still shown as text, with no item selected.
        const QSignalBlocker detached(combo);
        const int item = text.empty() ? -1 : ItemMatching(*combo, text);
        if (item >= 0) {
            combo->SetItemIndex(item);
        } else {
            combo->SetItemIndex(-1);
            combo->SetText(text);
        }
    }
    if (!combo->property(ChangeHandlerMark).toBool()) {
        QObject::connect(combo, &pf::TIncComboBox::Changed, combo, [combo] { DEIncComboXChange(combo); });
        combo->setProperty(ChangeHandlerMark, true);
    }

    // Width in characters: the field's length, or with automatic width the widest item, falling
    // back to the field's length when the list is empty.
    int chars = b.Len;
    if (Families.comboboxAutoWidth) {
        chars = ComboWidthInChars(*combo);
        toLog("ComboWidthInChars=" + Str(chars));
        if (chars == 0) chars = b.Len;
    }
    // The extra pixels make room for the frame and drop-down button. With 10-pixel characters, 8
    // of them give 102; under KelmarSwitch, where the button shows only while focused, they give
    // 86.
    int width = chars * DELayout.DECharWidth + 22;
    combo->SetButtonOnlyWhileFocused(Families.KelmarSwitch);
    if (Families.KelmarSwitch)
        width = chars * DELayout.DECharWidth + 6;
    else if (FinderSettings.CondensedMode && chars == 1)
        width = chars * DELayout.DECharWidth + 24;
    MoveTo(combo, PlaceControl(form, n, true), width);

    if (LogState.RealTimeLogging)
        combo->setToolTip(QString::fromStdString("Combo-Popup#-" + Str(PopupNoOf(b)) + "_Bevel#-" + Str(n)));
    ApplyState(combo, b);
    combo->show();
    return true;
}

// Step 8: field n's own plain edit.
// Where the caret goes in the focused field's edit filled again from the screen: where the host cursor
// stands when it is in the field, so that typing goes on where the host puts it; the field's start
// otherwise. (An edit that is not focused starts at 0; its activation places the caret.)
int CaretAtHostCursor(const tBevels& b, const std::string& text)
{
    // A field at column 10 with length 5 covers columns 10 to 14. A host cursor at 12 gives caret
    // 2, but if the field holds just "A" the caret is held at 1, directly after the text.
    if (Screen.CursorRow != b.Row || Screen.CursorCol < b.Col || Screen.CursorCol >= b.Col + b.Len) return 0;
    return std::clamp(Screen.CursorCol - b.Col, 0, static_cast<int>(pf::TrimRight(text).size()));
}

void BuildEdit(TDataEntryForm& form, int n, const std::string& fieldText)
{
    QLineEdit* edit = form.PoolEdit(n);
    if (!edit) return;
    tBevels& b = InputFields.Bevels[n];
    // What the user has typed into a field that stays where it was, and not sent yet, outlives the host
    // changing the screen around it: the host still holds its old text, the user's goes out when they
    // leave the field. Refilling the edit from the screen would throw the typing away. Taken before the
    // edit is set up again, which clears its modified mark.
    const bool typing = b.Changed == 0 && edit->isModified();
    const int typingCaret = edit->cursorPosition();
    // Must come before the width and the maximum length are worked out, because PlaceControl may
    // shorten b.Len.
    const TSpot spot = PlaceControl(form, n, false);
    const int charWidth = TrigSettings.EFLFont ? DEAppearance.EditFieldCharWidth : DELayout.DECharWidth;
    MoveTo(edit, spot, std::max(b.Len, 1) * charWidth + 6);
    edit->setMaxLength(TrigSettings.UnlimitedCharsInEditField ? QtUnlimitedLength : std::max(b.Len, 0));
    SetPasswordChar(edit, b.PasswordChar);
    std::string text = fieldText;
    if (typing) {
        text = pf::ToCp437(edit->text());
        toLog("KeepTypedText-" + Str(n) + "=" + DELoggedFieldText(n, text));
        // Marked as modified again so that the next pass also recognises the unsent typing and
        // keeps it.
        edit->setModified(true);
    } else {
        edit->setText(pf::FromCp437(text));
        if (Families.SystemMode == 2) {
            // "AB___" is shown as "AB". The variable is shortened too, so the compound check below
            // compares what the edit really shows.
            text = StripTrailing(text, '_');
            edit->setText(pf::FromCp437(text));
        }
    }
    // The edit belongs to the slot and may carry a tag from an earlier field there. It is cleared
    // first, so that a tag left after the checks below describes the present field.
    if (const int tag = EditTag(edit); tag > 0) {
        toLog("XXXTagToBeCleared=" + Str(tag));
        toLog("XXXBevelIndex2=" + Str(n));
        SetEditTag(edit, 0);
    }
    edit->setToolTip(QString());
    if (LogState.RealTimeLogging)
        edit->setToolTip(QString::fromStdString("TEdit-Popup#-" + Str(PopupNoOf(b)) + "_Bevel#-" + Str(n)));
    // A field the host shows narrower than it accepts: with a display length of 10 and a maximum
    // of 30 the edit is 10 characters wide but takes 30. This replaces the size and limit set
    // above.
    if (const TmqField* f = HostFieldOf(b); f && f->DisplayLength < f->MaxLength) {
        edit->resize(f->DisplayLength * DELayout.DECharWidth + 6, edit->height());
        edit->setMaxLength(f->MaxLength);
        // The hint shows what the narrow edit cannot; a password field shows nothing of its text.
        edit->setToolTip(b.PasswordChar != 0 ? QString() : pf::FromCp437(text));
    }
    ApplyState(edit, b);

    const TCompoundFieldTable& cf = CompoundFields;
    for (int k = 1; k <= std::min(cf.Count, MaxCompoundFields); ++k) {
        const TCompoundField& def = cf.Fields[k];
        // A compound definition fits when the length is equal and each separator in use stands at
        // its position: length 8 with '/' at 3 and 6 fits "12/31/99". The loop does not stop at a
        // match, so the last fitting definition gives the tag.
        if (b.Len != def.TotalLength) continue;
        bool fits = true;
        for (const TCompoundFieldSeparator& sep : def.Separators)
            if (sep.InUse && pf::Copy(text, sep.Position, 1) != std::string(1, sep.Text)) fits = false;
        if (!fits) continue;
        SetEditTag(edit, k);
        toLog("XXXEdit_" + Str(n) + ".tag=" + Str(k));
        toLog("XXXBevelIndex=" + Str(n));
    }
    if (Families.WyndSwitch && DEIsWyndZipCodeField(n)) {
        // Replaces a compound tag set just above, and being greater than 0 it also sends the edit
        // into the hidden case below.
        SetEditTag(edit, 999);
        toLog("XXXZipEdit_" + Str(n) + ".tag=999");
        toLog("XXXZipBevelIndex=" + Str(n));
    }
    // Done after the text is in place, because setText moves the caret to the end.
    if (typing)
        edit->setCursorPosition(typingCaret);
    else
        edit->setCursorPosition(edit->hasFocus() ? CaretAtHostCursor(b, text) : 0);

    if (Families.WyndSwitch && EditTag(edit) > 0) {
        edit->hide();
        toLog("XXXShowBevel=" + Str(n));
        UpdateDisplayState.CharByCharRegionChanged = true;
        // The marks tell KeepsControl that this field is present although its edit is hidden;
        // without them the field would be taken as gone and rebuilt on the next pass.
        for (int c = b.Col; c < b.Col + b.Len; ++c)
            DEPaint.BevelFieldCells(b.Row, c) = true;
        return;
    }
    edit->show();
    if (Families.WyndSwitch) {
        // The field now shows its edit, so marks left from a time when these cells had none are
        // removed.
        for (int c = b.Col; c < b.Col + b.Len; ++c)
            DEPaint.BevelFieldCells(b.Row, c) = false;
        if (!UpdateDisplayState.CharByCharRegionChanged) {
            UpdateDisplayState.CharByCharRegionChanged = true;
            toLog("CharByCharRegionChanged:=T");
        }
    }
}

// A kept combo or date control gets the host's value; so does the edit of a kept field whose special
// control went meanwhile.
void RefreshKept(TDataEntryForm& form, int n, const std::string& text)
{
    tBevels& b = InputFields.Bevels[n];
    QLineEdit* edit = form.PoolEdit(n);
    // Done for every kind, since the host can change whether a field is a password without moving
    // it.
    if (edit) SetPasswordChar(edit, b.PasswordChar);
    if (b.Kind == 2) {
        auto* combo = qobject_cast<TIncCombo*>(form.Component(b.SpecialNdx));
        if (!combo || b.SpecialNdx == DEFocus.ComboChangePending) return;  // the user is changing it
        combo->SetMaxLength(b.Len);
        const QSignalBlocker detached(combo);
        const int item = text.empty() ? -1 : ItemMatching(*combo, text);
        if (item >= 0) {
            combo->SetItemIndex(item);
            // Selecting an item need not leave exactly the host's value in the combo, so the text
            // is corrected when it differs.
            if (combo->Text() != text) {
                combo->SetText(text);
                toLog("UpdateTextLow");
            }
            toLog("ItemIndex=" + Str(item));
            toLog("2s=" + DELoggedFieldText(n, text));
        } else if (!text.empty()) {
            combo->SetText(text);
            toLog("TextLow2=" + DELoggedFieldText(n, text));
        } else {
            combo->SetItemIndex(-1);
        }
        return;
    }
    if (b.Kind == 3) {
        auto* date = qobject_cast<pf::TDateEdit*>(b.SpecialCtrl);
        if (!date) return;
        // Not detached: the date control's change handler hears a value the host put there.
        if (!date->SetText(text)) toLog("error:InvalidDate2=" + DELoggedFieldText(n, text));
        // With a first disabled field of 4, field 4 and all after it are disabled; 0 disables
        // none.
        const int first = FieldFinders.FirstDisabledFieldNdx;
        const bool disabled = first > 0 && n >= first;
        date->setEnabled(!disabled);
        ColourControl(date, disabled ? static_cast<TColor>(TrigSettings.disabledFieldColor)
                                     : DEAppearance.EditFieldNormal);
        return;
    }
    if (!edit) return;
    const std::string old = pf::ToCp437(edit->text());
    if (DEForm.TypeAheadMode) {
        // Equal text is not written again, since setText would move the caret and reset the
        // modified mark. New text leaves the caret at its end with nothing selected.
        if (old != text) {
            edit->setText(pf::FromCp437(text));
            edit->end(false);
        }
        return;
    }
    toLog("TEdit." + Str(n) + "=" + DELoggedFieldText(n, old));
    toLog("TEdit." + Str(n) + "=" + DELoggedFieldText(n, text));
    // A key typed on the resting place for this field, not yet sent, must not be overwritten.
    const bool typedAhead =
        (InputFields.ActiveFieldNdx == n || edit->hasFocus()) && DEFieldFocus.LastKeySource == 1;
    if (typedAhead) return;
    WriteLogLine("2Update-" + DELoggedFieldText(n, old) + "-to-" + DELoggedFieldText(n, text));
    std::string shown = text;
    if (Families.SystemMode == 2) shown = StripTrailing(shown, '_');
    edit->setText(pf::FromCp437(shown));
}

// Step 9: in row-strip mode the field's brackets are not shown behind it.
void BlankBrackets(TDataEntryForm& form, const tBevels& b)
{
    QLineEdit* strip = form.EditRow(b.Row);
    if (!strip) return;
    QString text = strip->text();
    // For a field at column 10 with length 5 these are columns 9 and 15. The range test covers
    // fields at the edge of the row, where a bracket cell would lie outside the strip.
    // FillRowStrips writes the strips afresh, so kept fields need this in each pass too.
    for (const int col : {b.Col - 1, b.Col + b.Len})
        if (col >= 1 && col <= text.size()) text[col - 1] = QLatin1Char(' ');
    strip->setText(text);
}

void PlaceField(TDataEntryForm* form, int n)
{
    tBevels& b = InputFields.Bevels[n];
    const std::string rowText = FieldRowText(b.Row);
    MarkBoldFieldLabel(n);
    const std::string text = FieldText(n, rowText);
    // Without a form the label marking above is still done, but there is nowhere to put a control.
    if (!form) return;
    const bool kept = b.Changed == 0;
    // Only a kept field that had a combo or date control is merely refreshed. A kept plain field
    // goes through the build again, so it can still become a special control; BuildEdit then takes
    // care of unsent typing.
    if (kept && DEFormState.PrevBevels[n].Kind != 0) {
        RefreshKept(*form, n, text);
    } else {
        form->CheckBevelForSpecialType(n);
        if (b.Kind != 3) {
            const int d = DropDownFor(n);
            // BuildCombo returns false when it could get no combo, and the field then falls back
            // to its plain edit.
            if (d == 0 || !BuildCombo(*form, n, d, text)) BuildEdit(*form, n, text);
        }
    }
    const bool stripsShown = !DEAppearance.UseSubWindows || FinderSettings.RawTermPanelMode;
    if (stripsShown && BracketFields()) BlankBrackets(*form, b);
}

}  // namespace

std::string DELoggedFieldText(int n, const std::string& text)
{
    // A password is logged as asterisks of the same length, "abc" as "***". The field number must
    // be valid for this: for a number outside the table the text is returned as it stands.
    const bool password = n >= 1 && n <= MaxBevels && InputFields.Bevels[n].PasswordChar != 0;
    return password ? std::string(text.size(), '*') : text;
}

void DEHideFieldsOnHiddenRows()
{
    const TInputFieldTable& t = InputFields;
    for (int n = 1; n <= t.BevelCount && n <= MaxBevels; ++n) {
        const int row = t.Bevels[n].Row;
        bool hidden = true;
        // Columns 1 to 80 decide, and the search stops at the first cell that is not hidden; one
        // such cell keeps the row's fields.
        for (int c = 1; c <= 80 && hidden; ++c)
            hidden = Screen.CurrScreenXAttribs(row, c) == XAttrHidden;
        if (hidden) DEHideBevel(n);
    }
}

void DEReconcileAndPlaceFields()
{
    TInputFieldTable& t = InputFields;
    TDataEntryForm* form = DataEntryForm();
    // The count is used as a loop bound and as the size of the final copy, so it is first held
    // within the table.
    t.BevelCount = std::clamp(t.BevelCount, 0, MaxBevels);
    // This mode shows no field controls: every slot is hidden, not just those in use, and the pass
    // ends before any comparison or saving.
    if (FinderSettings.RawTermPanelMode) {
        for (int slot = 1; slot <= MaxBevels; ++slot)
            DEHideBevel(slot);
        t.BevelCount = 0;
        DEFieldFocus.InEditRegion = false;
        DENoteFieldTableCleared();
        return;
    }
    Reconcile(form);
    if (form && !DEAppearance.UseSubWindows) FillRowStrips(*form);
    for (int n = 1; n <= t.BevelCount; ++n)
        PlaceField(form, n);
    // Hiding has to follow the placing, because the builders show their controls and would bring a
    // hidden one back.
    HideFieldsUnderLookupPanel();
    DEHideFieldsOnHiddenRows();
    // Saved last, because placing a field can still change its Kind, label and Len, and the next
    // pass must compare with the final values. The copy starts at element 1, as the tables are
    // numbered from 1.
    DEFormState.BevelCountPrev = t.BevelCount;
    std::copy_n(&t.Bevels[1], t.BevelCount, &DEFormState.PrevBevels[1]);
}
