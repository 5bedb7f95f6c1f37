/*
 * Builds the drop-down definitions from numbered ini keys or a TAB-separated file, lends pooled
 * combos to fields, matches labels to fields and gives date-shaped fields a date edit.
 * InitDropDowns picks the source and replaces the whole list in SpecialFields; FillComboList later
 * loads the items of one entry by its 1-based position, so the list has to be built first. The
 * label tests and the date edit work on the current screen characters, InputFields.Bevels and
 * DEMaps, which must describe the same screen when they run.
 */
#include "dataentry/build/de_field_kinds.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_pass.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_field_events.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/pattern.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"
#include "session/trigger_settings.h"

#include <QPalette>

#include <array>
#include <vector>

namespace {

// The result has exactly MaxScreenCols characters, so column c is at index c - 1.
std::string RowText(int row)
{
    std::string text(MaxScreenCols, ' ');
    for (int c = 1; c <= MaxScreenCols; ++c)
        text[c - 1] = static_cast<char>(Screen.CurrScreenChars(row, c));
    return text;
}

// A drive or network name, a name with a backslash in it, or (on this platform) a name from the root.
bool IsAbsoluteSource(const std::string& path)
{
    return path.find(':') != std::string::npos || path.find('\\') != std::string::npos ||
           (!path.empty() && path[0] == '/');
}

// Such a path passes the existence checks unseen, because the variable is filled in only when
// FillComboList reads the file.
bool HasPathVariable(const std::string& path)
{
    return pf::Pos("$PATH", pf::UpperCase(path)) > 0;
}

// The folder relative source paths of the ini definitions live in.
std::string ComboFolderSetting()
{
    // InitDropDowns puts this text directly before the file name, so the setting must end with a
    // separator.
    const std::string folder = ConfigIni().ReadString("Folders", "ComboFolder", "<APPDIR>\\combo\\");
    return pf::StringReplace(folder, "<APPDIR>", pf::AppDir(), true, true);
}

std::string Key(const char* name, int n)
{
    return name + std::to_string(n);
}

constexpr int DefinitionFieldCount = 10;

// The ten fields after the leading TAB and the line number; missing ones are empty, the text after the
// last TAB is not one of them.
std::array<std::string, DefinitionFieldCount> DefinitionFields(const std::string& line)
{
    // A field counts only when a TAB closes it: TAB, 7, TAB, True, TAB, User, TAB gives "True" and
    // "User" and leaves the other eight empty.
    std::array<std::string, DefinitionFieldCount> fields;
    size_t from = line.find('\t', 1);  // the TAB after the line number
    for (int i = 0; i < DefinitionFieldCount && from != std::string::npos; ++i) {
        const size_t next = line.find('\t', from + 1);
        if (next == std::string::npos) break;
        fields[i] = line.substr(from + 1, next - from - 1);
        from = next;
    }
    return fields;
}

void ColourControl(QWidget* control, TColor colour)
{
    // Starts from the control's own palette, so every role but Base keeps its colour.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    control->setPalette(pal);
}

}  // namespace

std::string DropDownUserName()
{
    return SessionState.CurrentUserName.empty() ? GetNetworkUserName() : SessionState.CurrentUserName;
}

// Gives the component index of the combo, not its slot number, or -1 when no slot is free. The
// slot is marked before returning, so a second call cannot hand out the same combo.
int TakeFreeCombo()
{
    if (TDataEntryForm* form = DataEntryForm()) {
        for (int i = 1; i <= DEComboPoolSize; ++i) {
            TIncComboSlot& slot = form->IncComboSlots[i];
            if (slot.InUse || !form->PoolCombo(i)) continue;
            slot.InUse = true;
            return slot.ComponentNdx;
        }
    }
    toLog("NoMoreComboBoxes");
    return -1;
}

int TakeComboForField(int n)
{
    // For an n outside the field table the result is passed on and no field is changed.
    const int combo = TakeFreeCombo();
    if (combo >= 0 || n < 1 || n > MaxBevels) return combo;
    // A field without a combo keeps its plain edit rather than a special control that does not exist.
    tBevels& b = InputFields.Bevels[n];
    b.SpecialNdx = -1;
    b.Kind = 0;
    toLog("NoMoreComboBoxes-PlainEdit=" + std::to_string(n));
    return -1;
}

void TDataEntryForm::InitDropDowns()
{
    if (FinderSettings.NewDropdownModel) {
        newInitDropDowns();
        return;
    }
    auto& ini = ConfigIni();
    const std::string comboFolder = ComboFolderSetting();
    const std::string user = DropDownUserName();
    // Collected apart and moved in at the end, so SpecialFields never shows a half-built list.
    std::vector<TSpecialDataEntryField> defs;
    for (int n = 1; n <= MaxIniDropDowns; ++n) {
        if (ini.ReadString("Keys", Key("DDEnabled", n), "False") != "True") continue;
        std::string source = ini.ReadString("Keys", Key("DDSource", n), "");
        // Expansion comes before the path tests, which must judge the final name; a source that
        // cannot be expanded drops its definition.
        if (source.empty() || !ExpandLogInSourcePath(source, user, source)) continue;
        if (!IsAbsoluteSource(source)) source = comboFolder + source;
        if (!pf::FileExists(source) && !HasPathVariable(source)) continue;
        TSpecialDataEntryField& d = defs.emplace_back();
        d.InUse = 1;
        d.Label = ini.ReadString("Keys", Key("DDLabel", n), "");
        d.LabelPosition = ini.ReadString("Keys", Key("DDLabelPosition", n), "");
        d.Delimiter = ini.ReadString("Keys", Key("DDDelimiter", n), ";");
        // The default above serves a missing key; this covers one that is present but empty.
        if (d.Delimiter.empty()) d.Delimiter = ";";
        d.IgnoreLines = ini.ReadInteger("Keys", Key("DDIgnoreLines", n), 0);
        d.Title = ini.ReadString("Keys", Key("DDTitles", n), "");
        d.SourcePath = source;
        // Numbers follow the accepted definitions, not the keys: if only keys 1 and 3 qualify, key
        // 3 becomes entry 2.
        d.EntryNumber = static_cast<int>(defs.size());
        // Row and column stay 0: these keys name none, and a value left from a definition file loaded
        // earlier would tie the definition to a place it was never given.
    }
    SpecialFields.SpecialDataEntryFields = std::move(defs);
    SpecialFields.DDdefCount = static_cast<int>(SpecialFields.SpecialDataEntryFields.size());
    SpecialFields.DDCount = SpecialFields.DDdefCount;
}

// The definition file variant: one definition a line, with its own row and column. A missing or
// unreadable file leaves the list empty rather than keeping the previous one.
void TDataEntryForm::newInitDropDowns()
{
    auto& ini = ConfigIni();
    for (int i = 1; i <= SpecialFieldListPairs; ++i) {
        SpecialFields.DDlistPaths[i - 1] = ini.ReadString("Keys", Key("DDfileName", i), "");
        SpecialFields.DDlistNames[i - 1] = ini.ReadString("Keys", Key("DDfileVrbl", i), "");
    }
    const std::string file =
        pf::StringReplace(ini.ReadString("Keys", "DDfileName0", ""), "$appdir", pf::AppDir(), true, true);
    const std::string user = DropDownUserName();
    std::vector<TSpecialDataEntryField> defs;
    std::string bytes;
    if (!file.empty() && pf::FileExists(file) && pf::ReadFileBytes(file, bytes)) {
        pf::TStringList lines;
        lines.SetText(bytes);
        for (const std::string& line : lines) {
            // The first line without a leading TAB, a blank one included, ends the definitions;
            // nothing after it is read.
            if (line.empty() || line[0] != '\t') break;
            // Counts accepted definitions only, so skipped lines do not use up the limit.
            if (static_cast<int>(defs.size()) >= MaxSpecialDataEntryFields) break;
            const auto f = DefinitionFields(line);
            const std::string& enabled = f[0];
            const std::string& label = f[1];
            std::string source = f[4];
            if (enabled != "True" || label.empty() || source.empty()) continue;
            if (!ExpandLogInSourcePath(source, user, source)) continue;
            if (!pf::FileExists(source) && !HasPathVariable(source)) continue;
            TSpecialDataEntryField& d = defs.emplace_back();
            d.InUse = 1;
            d.EntryNumber = static_cast<int>(defs.size());
            d.Label = label;
            d.LabelPosition = f[2];
            d.SourcePath = source;
            d.Title = f[5];
            d.Delimiter = f[6];
            d.IgnoreLines = pf::StrToIntDef(pf::Trim(f[7]), 0);
            // Blank or non-numeric text gives 0, which ties the definition to no place.
            d.Row = pf::StrToIntDef(pf::Trim(f[8]), 0);
            d.Col = pf::StrToIntDef(pf::Trim(f[9]), 0);
        }
    }
    SpecialFields.SpecialDataEntryFields = std::move(defs);
    SpecialFields.DDdefCount = static_cast<int>(SpecialFields.SpecialDataEntryFields.size());
    SpecialFields.DDCount = SpecialFields.DDdefCount;
    // Copied only once the list is complete, so both lists start out equal.
    SpecialFields.SavedSpecialDataEntryFields = SpecialFields.SpecialDataEntryFields;
}

// Takes a 1-based entry. When the file is missing or cannot be loaded, the definition keeps the
// items it had.
void FillComboList(int d)
{
    if (d < 1 || d > static_cast<int>(SpecialFields.SpecialDataEntryFields.size())) return;
    TSpecialDataEntryField& def = SpecialFields.SpecialDataEntryFields[d - 1];
    // The stored SourcePath keeps its variable, so a later fill follows a changed
    // GlobalPathFolder.
    const std::string path =
        pf::StringReplace(def.SourcePath, "$path", SessionSettings.GlobalPathFolder, true, true);
    if (!pf::FileExists(path)) return;
    pf::TStringList list;
    if (!list.LoadFromFile(pf::ResolveName(path))) return;
    for (int i = 0; i < list.Count(); ++i)
        if (static_cast<int>(list[i].size()) > MaxComboItemChars)
            list.SetString(i, list[i].substr(0, MaxComboItemChars));
    // Stops at an empty list: ignoring 5 lines of a 3-line file leaves no items.
    for (int i = 0; i < def.IgnoreLines && list.Count() > 0; ++i)
        list.Delete(0);
    def.Items = list;
}

// Measures only the part before the delimiter: with ";" the item "NY;New York" counts 2. An item
// without a delimiter counts whole, and an empty combo gives 0.
int ComboWidthInChars(const pf::TIncComboBox& combo)
{
    int widest = 0;
    for (int i = 0; i < combo.ItemCount(); ++i) {
        const std::string item = combo.Item(i);
        const size_t at = item.find(combo.Delimiter());
        const int width = static_cast<int>(at == std::string::npos ? item.size() : at);
        widest = std::max(widest, width);
    }
    return widest;
}

bool LabelLeftOfField(const std::string& label, int n)
{
    if (n < 1 || n > MaxBevels || label.empty()) return false;
    const tBevels& b = InputFields.Bevels[n];
    const int r = b.Row, c = b.Col, len = static_cast<int>(label.size());
    // Only c - 1 columns lie left of the field, so a longer label cannot fit.
    if (len >= c) return false;
    const std::string row = RowText(r);
    int p = 0;
    // Moves leftwards from the place touching the field, so the nearest occurrence wins: for a
    // 4-letter label and a field at column 12, start 8 is tried first, then 7, down to 1.
    for (int start = c - len; start >= 1 && p == 0; --start)
        if (row.compare(start - 1, len, label) == 0) p = start;
    if (p == 0) return false;
    // With field type 3 the opening bracket may stand between label and field; otherwise only
    // spaces may.
    const bool bracket = FinderSettings.EditFieldType == 3 && !FinderSettings.EditFieldBracket.empty();
    for (int col = p + len; col <= c - 1; ++col) {
        const char ch = row[col - 1];
        if (ch != ' ' && !(bracket && ch == FinderSettings.EditFieldBracket[0])) return false;
    }
    // Label, gap and the whole field must lie on one panel, or text from a neighbouring box could
    // be taken as the label.
    const int panel = DEMaps.RC2SW(r, p);
    for (int col = p + 1; col <= c + b.Len - 1; ++col)
        if (DEMaps.RC2SW(r, col) != panel) return false;
    // An input cell in between means that another field stands closer to the label.
    for (int col = p; col <= c - 1; ++col)
        if (DEMaps.FieldCells(r, col) != 0) return false;
    return true;
}

bool LabelAboveField(const std::string& label, int n)
{
    if (n < 1 || n > MaxBevels || label.empty()) return false;
    const tBevels& b = InputFields.Bevels[n];
    const int r = b.Row, c = b.Col, len = static_cast<int>(label.size());
    if (r <= 1) return false;
    // Only the leftmost occurrence in the row above is tried; if it fails the tests below, a later
    // one is not looked for.
    const size_t at = RowText(r - 1).find(label);
    if (at == std::string::npos) return false;
    const int p = static_cast<int>(at) + 1;
    // The label must cover the field's first column and reach at least one past it. For a field at
    // column 10 and a 4-letter label, starts 8 to 10 pass, while start 7 ends on column 10 and
    // fails.
    if (p > c || p + len - 1 <= c) return false;
    // A letter here would mean that the label is just the beginning of longer text.
    const unsigned char after = Screen.CurrScreenChars(r - 1, p + len);
    if (after != ' ' && after != FrameHoriz) return false;
    if (!DEAppearance.UseSubWindows) return false;
    return DEMaps.RC2SW(r, c + 1) == DEMaps.RC2SW(r - 1, p);
}

// Checks the shape, not the calendar: "12/31/2024" passes, and so do "39/39/0000" and a mask with
// blanks for all digits.
bool IsDateFieldText(const std::string& text)
{
    static const pf::TPattern date =
        pf::TPattern::Compile("[0-3 ][0-9 ]/[0-3 ][0-9 ]/[0-9 ][0-9 ][0-9 ][0-9 ]");
    return text.size() == 10 && date.MatchesWhole(text);
}

// The returned index is the new last position, and it can be stored because positions do not shift
// when a component is freed.
int TDataEntryForm::AddRuntimeComponent(QObject* component, const QString& name)
{
    component->setObjectName(name);
    components_.push_back(component);
    return ComponentCount() - 1;
}

void TDataEntryForm::FreeRuntimeComponent(QObject* component)
{
    if (!component) return;
    // The entry is emptied, not erased: erasing would shift every later index, including those
    // kept in SpecialNdx and ComponentNdx.
    for (QObject*& c : components_)
        if (c == component) c = nullptr;
    delete component;
}

// Turns field n into a date field when it is 10 long and its screen text has the date shape.
// Otherwise it returns before touching the field's kind or control.
void TDataEntryForm::CheckBevelForSpecialType(int n)
{
    if (!Families.UseAutoDateEdits || n < 1 || n > MaxBevels) return;
    tBevels& b = InputFields.Bevels[n];
    if (b.Len != 10) return;
    const std::string text = pf::Copy(RowText(b.Row), b.Col, 10);
    if (!IsDateFieldText(text)) return;
    b.Kind = 3;

    // Null also when the field holds a control of another type. A date edit from an earlier pass
    // is reused, so its signals are not connected twice.
    auto* date = qobject_cast<pf::TDateEdit*>(b.SpecialCtrl);
    if (!date) {
        date = new pf::TDateEdit(this);
        date->hide();
        AddRuntimeComponent(date, QString("AutoDateEdit%1").arg(n));
        connect(date, &pf::TDateEdit::Exited, this, [date] { DEEditXExit(date); });
        connect(date, &pf::TDateEdit::Changed, this, [date] { DEAutoDateEditChange(date); });
        connect(date, &pf::TDateEdit::DateAccepted, this,
                [date](const QDate& d) { DEAutoDateEditAcceptDate(date, d); });
        connect(date, &pf::TDateEdit::Clicked, this, [date] { DEAutoDateEditClick(date); });
        connect(date, &pf::TDateEdit::ButtonClicked, this, [date] { DEAutoDateEditClick(date); });
        pf::TKeyHandlers keys;
        keys.OnKeyDown = [](QWidget* sender, int& key, pf::TShiftState shift) {
            DEEditXKeyDown(sender, key, shift);
        };
        keys.OnKeyPress = [](QWidget* sender, char& key) { DEEditXKeyPress(sender, key); };
        date->SetKeyHandlers(std::move(keys));
        date->AutoSelect = true;
        date->setFont(DEQFont(DEAppearance.EditFieldFont));
        b.SpecialCtrl = date;
    }
    b.SpecialNdx = ComponentIndex(date);

    if (TrigSettings.showDisabledInputFieldsByXattr) {
        // Disabled fields form the tail of the table: with first = 5, fields 5 and up are
        // disabled; 0 means none are.
        const int first = FieldFinders.FirstDisabledFieldNdx;
        const bool disabled = first > 0 && n >= first;
        date->setEnabled(!disabled);
        ColourControl(date, disabled ? static_cast<TColor>(TrigSettings.disabledFieldColor)
                                     : DEAppearance.EditFieldNormal);
    }

    int panelNo = DEMaps.RC2SW(b.Row, b.Col);
    // A cell without a usable panel falls back to the screen panel, and the position below is then
    // worked out for that panel too.
    if (panelNo < 1 || panelNo > DEPanelCount || !DEForm.DEPanels[panelNo]) panelNo = 1;
    QWidget* panel = DEForm.DEPanels[panelNo] ? static_cast<QWidget*>(DEForm.DEPanels[panelNo]) : DEPanel;
    // Setting a new parent hides a Qt widget, hence the show() at the end; the geometry is set
    // afterwards because it is relative to the parent.
    if (panel && date->parentWidget() != panel) date->setParent(panel);
    const int width = 10 * DELayout.DECharWidth + 6;

    int top = 0, left = 0;
    if (panelNo == 1) {
        const int firstRow = DEMaps.DEPinfo[1].TopRow > 0 ? DEMaps.DEPinfo[1].TopRow : 1;
        // Rows that take no space on the panel: with firstRow 1 and rowsUp 1, row 3 stands one
        // layout row down. The families tested next use 2 whatever the title-bar setting.
        int rowsUp = FinderSettings.PutDERow1inTitleBar ? 1 : 0;
        if (Families.HaskinSwitch || Families.HanvorSwitch || Families.AppTypeCode == 4) rowsUp = 2;
        top = DEPaint.BackgroundOffsetY + DEForm.DEScreenTopOffset - 1 +
              (b.Row - firstRow - rowsUp) * DEForm.DELayoutRowHeight;
        // Type 3 starts one column further left: a field at column 10 has 8 columns before it
        // instead of 9.
        const int colsBefore = FinderSettings.EditFieldType == 3 ? b.Col - 2 : b.Col - 1;
        left =
            DEForm.DEScreenLeftOffset + DEPaint.BackgroundOffsetX + colsBefore * DEForm.DELayoutCharWidth - 3;
    } else {
        // In a sub-window panel the date control stands where that panel's edits stand.
        const TDEPanelInfo& info = DEMaps.DEPinfo[panelNo];
        // The panel's top row gets one extra pixel: it stands at 2, the next row at the row height
        // plus 1.
        top = (b.Row - info.TopRow) * DEForm.DELayoutRowHeight + 1 + (b.Row == info.TopRow ? 1 : 0);
        left = (b.Col - info.LeftCol) * DEForm.DELayoutCharWidth;
    }
    date->setGeometry(left, top, width, DELayout.DERowPadding);
    // Text of the right shape can still be refused as a date; that is only logged, and the control
    // is shown all the same.
    if (!date->SetText(text)) toLog("error:InvalidDate1=" + DELoggedFieldText(n, text));
    date->show();
}
