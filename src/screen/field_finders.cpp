/*
 * Builds InputFields, the table of data-entry fields, from the current screen or from a host field
 * list. FindInputFields is the entry: it runs the pre-tests that set the caret and update pausing,
 * then at most one finder, then passes that recolour or enable fields and hide the numbers in
 * front of them. The chosen finder empties the table and adds through AddField, which also marks
 * DEMaps.FieldCells. The disabled-field pass appends instead and runs last, so its fields miss the
 * passes before it. When no finder runs, the earlier fields stay.
 */
#include "screen/field_finders.h"

#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_controls.h"
#include "platform/app/application.h"
#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "screen/box_chars.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TFieldFinderState FieldFinders;

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

TGUIform* MainWindow()
{
    // Null when there is no such form; both callers then do nothing.
    return pf::Application().FindForm<TGUIform>();
}

void StartPauseUpdates()
{
    if (TGUIform* gui = MainWindow()) gui->StartPauseUpdates();
}

void StopPauseUpdates()
{
    if (TGUIform* gui = MainWindow()) gui->StopPauseUpdates();
}

std::string RowText(int row, int count)
{
    // Screen column c is at index c - 1 of the result. The explicit count keeps zero bytes in the
    // text, so positions still match columns.
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), count);
}

int LastScreenRow(int row)
{
    return std::min(row, MaxScreenRows);
}

void EmptyTable()
{
    // Only the count is reset. The slots keep their old contents and edit controls, so entries
    // above BevelCount are stale.
    InputFields.BevelCount = 0;
    DEMaps.FieldCells.Fill(0);
    DENoteFieldTableCleared();
}

// Adds a field (row r, column c, length n) to the table. `capped`: the finder stops at 199 fields; the
// index search is not capped but can never pass the 200 slots either.
bool AddField(int r, int c, int n, bool colour, bool capped = true)
{
    TInputFieldTable& t = InputFields;
    if (t.BevelCount >= (capped ? MaxBevelsUsed : MaxBevels)) return false;
    tBevels& b = t.Bevels[++t.BevelCount];
    // A slot gets its control the first time it is used; later fields in the same slot reuse it.
    if (b.EditNdx == -1) b.EditNdx = DECreateNewEditControl();
    b.Row = r;
    b.Col = c;
    b.Len = n;
    // The slot keeps its controls from screen to screen, not what an earlier field said of itself: only the
    // finder that knows a field is masked marks it so.
    b.PasswordChar = 0;
    if (colour && b.EditNdx >= 0) DESetEditControlColor(b.EditNdx, FinderSettings.EditFieldNormal);
    // Cells beyond the map's last column are not marked, though Len keeps the full length. A field
    // of length 0 takes a slot but marks no cell.
    for (int k = c; k < c + n && k <= DEMapCols; ++k)
        DEMaps.FieldCells(r, k) = 1;
    return true;
}

// Calls found(first, length, value) for each maximal run of equal bytes in cells[1..last] that is closed:
// by a change of byte or at the last column. A run that begins at the last column is never closed.
template <class F> void ForEachClosedRun(const unsigned char* cells, int last, F found)
{
    // start is a column, so its byte is cells[start - 1]. With last = 4, the bytes A A B B give
    // found(1, 2, A) at c = 3 and found(3, 2, B) at c = 4; A A A B gives only found(1, 3, A),
    // because start is then 4 and no longer below last.
    int start = 1;
    for (int c = 2; c <= last; ++c) {
        if (cells[c - 1] != cells[start - 1]) {
            found(start, c - start, cells[start - 1]);
            start = c;
        }
        if (c == last && start < last) found(start, last - start + 1, cells[start - 1]);
    }
}

// Host field-list tokens: split at any of `delimiters`, an empty token between two delimiters included;
// a final delimiter starts no further token. A token that is no number counts as 0.
std::vector<int> ListNumbers(const std::string& text, const char* delimiters)
{
    // "5;;7;" gives 5, 0, 7: the empty token counts as 0, and after the last delimiter pos equals
    // the size, which ends the loop.
    std::vector<int> numbers;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos) end = text.size();
        numbers.push_back(pf::StrToIntDef(text.substr(pos, end - pos), 0));
        pos = end + 1;
    }
    return numbers;
}

int NumberAt(const std::vector<int>& numbers, std::size_t i)
{
    // A list that breaks off inside its last group reads as if the absent numbers were 0.
    return i < numbers.size() ? numbers[i] : 0;
}

bool FieldOnRow(int row)
{
    for (int i = 1; i <= InputFields.BevelCount; ++i)
        if (InputFields.Bevels[i].Row == row) return true;
    return false;
}

// A field number's cell hidden, marked as the program's own unless the host had hidden it already.
void HideNumberCell(int row, int col)
{
    // The test has to come before the bit is set; afterwards a cell hidden by the host could not
    // be told from one hidden here.
    unsigned char& x = Screen.CurrScreenXAttribs(row, col);
    if (!(x & XAttrHidden)) Screen.FieldNumberHidden(row, col) = 1;
    x |= XAttrHidden;
}

void HideCells(int row, int first, int last)
{
    for (int c = first; c <= last; ++c)
        HideNumberCell(row, c);
}

// Wynd: "12) " style field numbers in front of fields, searched with the field cells blanked.
void HideWyndFieldNumbers()
{
    static const pf::TPattern Pattern1 = pf::TPattern::Compile("^[0-9][0-9]*)[ \\*]");
    static const pf::TPattern Pattern2 = pf::TPattern::Compile(" [0-9][0-9]*)[ \\*]");
    for (int r = 1; r <= 23; ++r) {
        if (!FieldOnRow(r)) continue;
        // Fields are blanked in a copy, so digits standing in a field are not taken for a field
        // number and the screen keeps them.
        std::string text = RowText(r, 80);
        for (int c = 1; c <= 80; ++c)
            if (DEMaps.FieldCells(r, c) == 1) text[c - 1] = ' ';
        int p = 1;
        // Search moves p to the match and returns its length, 0 for none. A number at the start of
        // the row has no blank before it, so the anchored pattern is tried first; the second
        // pattern finds those further along.
        int n = Pattern1.Search(text, p);
        if (n == 0) {
            p = 1;
            n = Pattern2.Search(text, p);
        }
        while (n > 0) {
            // The last matched character, a blank or an asterisk, stays visible: "12) " at column
            // 1 has n = 4, so columns 1 to 3 are hidden.
            for (int c = p; c <= p + n - 2; ++c) {
                if (Families.AppTypeCode == 4)
                    Screen.CurrScreenChars(r, c) = ' ';
                else
                    HideNumberCell(r, c);
            }
            p += n;
            n = Pattern2.Search(text, p);
        }
    }
}

// Dorvale ("12. ") and Kwerin ("12 ") field numbers: one match in front of each field.
void HideFieldNumbersBefore(const pf::TPattern& pattern, int minLength, bool hideLast)
{
    const TInputFieldTable& t = InputFields;
    for (int i = 1; i <= t.BevelCount; ++i) {
        const tBevels& f = t.Bevels[i];
        const std::string text = RowText(f.Row, 80);
        int p = 1;
        // The search starts just after the previous field on the same row: one at column 10 with
        // length 5 gives p = 15. This relies on neighbouring fields of a row being neighbours in
        // the table, in column order.
        if (i > 1 && t.Bevels[i - 1].Row == f.Row) p = t.Bevels[i - 1].Col + t.Bevels[i - 1].Len;
        const int n = pattern.Search(text, p);
        // The match must end before the field begins. The minimum of 3 for Kwerin means at least
        // two digits, since the pattern includes the blank.
        if (n == 0 || n < minLength || f.Col < p + n) continue;
        // Column p - 1 must be blank, so the digits in "A12. " are left alone as part of a longer
        // word.
        if (p > 1 && text[p - 2] != ' ') continue;
        Log("HideFieldNum_on_row=" + std::to_string(f.Row));
        // For Dorvale, "12. " hides three cells and leaves the blank; for Kwerin, "12 " hides all
        // three, blank included.
        HideCells(f.Row, p, p + n - (hideLast ? 1 : 2));
    }
}

void HideFieldNumbers()
{
    // Cleared even when there are no fields, so that marks from an earlier screen do not remain.
    Screen.FieldNumberHidden = TScreenPlane{};
    if (InputFields.BevelCount == 0) return;
    if (Families.WyndSwitch) HideWyndFieldNumbers();
    if (Families.DorvaleSwitch) {
        static const pf::TPattern Dorvale = pf::TPattern::Compile("[0-9][0-9]*[\\.] ");
        HideFieldNumbersBefore(Dorvale, 1, false);
    }
    if (Families.Kwerinapp) {
        static const pf::TPattern Kwerin = pf::TPattern::Compile("[0-9][0-9]* ");
        HideFieldNumbersBefore(Kwerin, 3, true);
    }
}

void ShowOrHideCursorButton()
{
    // Reads ShowTheCaret, so both pre-tests set that before calling here.
    if (FinderSettings.UseBackGroundImage && !FinderSettings.ShowTheCaret) DEHideCursorBtn();
}

// Step 3: the Trequa editor region and add-mode box, with their changes reported.
void TrequaPreTest()
{
    TFieldFinderState& s = FieldFinders;
    Log("FindInputFields");
    // The old state is copied first because findTrequaeditorRegion leaves its result in the same
    // FieldFinders members.
    const bool wasAddMode = s.AddModeScreen, wasRegion = s.TrequaEditorRegion;
    const int t = s.eTRow, b = s.eBRow, l = s.eLCol, r = s.eRCol;
    findTrequaeditorRegion();
    // A region that stays on but has moved or changed size is treated like a new one.
    if (s.TrequaEditorRegion &&
        (!wasRegion || t != s.eTRow || b != s.eBRow || l != s.eLCol || r != s.eRCol)) {
        Log("TrequaeditorRegion:=True");
        StopPauseUpdates();
        Log("eTRow=" + std::to_string(s.eTRow));
        Log("eBRow=" + std::to_string(s.eBRow));
        Log("eLCol=" + std::to_string(s.eLCol));
        Log("eRCol=" + std::to_string(s.eRCol));
    } else if (!s.TrequaEditorRegion && wasRegion) {
        Log("TrequaeditorRegion:=False");
    }
    if (s.AddModeScreen && !wasAddMode) {
        Log("AddModeScreen:=True");
        StopPauseUpdates();
    } else if (!s.AddModeScreen && wasAddMode) {
        Log("AddModeScreen:=False");
    }
    // Unlike the stop, which happens only on a change, this runs on every pass that finds neither
    // region nor add mode.
    if (!s.TrequaEditorRegion && !s.AddModeScreen) StartPauseUpdates();
    FinderSettings.ShowTheCaret = s.TrequaEditorRegion || s.AddModeScreen;
    ShowOrHideCursorButton();
}

// Step 4: the Kelmar selection box at the top right, with its five underlined cells on row 2.
void KelmarPreTest()
{
    static const int Cells[] = {72, 73, 76, 77, 78};
    const std::string box = std::string(1, char(FrameTopLeft)) + "Selection" + char(FrameTopRight);
    // The title is 9 characters, so with its two corners the box top fills columns 70 to 80. The
    // first occurrence in the row must be at 70, and all five cells must be underlined.
    bool present = pf::Pos(box, RowText(1, MaxScreenCols)) == 70;
    for (int c : Cells)
        present = present && (Screen.CurrScreenXAttribs(2, c) & XAttrUnderline) != 0;
    if (present) {
        Log("SelectionBox");
        // The underline is part of the test above, so it can be removed only once the box has been
        // recognised.
        for (int c : Cells)
            Screen.CurrScreenXAttribs(2, c) &= static_cast<unsigned char>(~XAttrUnderline);
        FinderSettings.ShowTheCaret = true;
        StopPauseUpdates();
    } else {
        Log("NoSelectionBox");
        FinderSettings.ShowTheCaret = false;
        StartPauseUpdates();
    }
    ShowOrHideCursorButton();
}

// Step 5: the one finder the settings choose.
void RunChosenFinder()
{
    // The order is the priority: the first condition that holds decides, even if later ones hold
    // too. If none does, the table is not emptied.
    const TFinderSettings& s = FinderSettings;
    if (s.UnibolMode) {
        // With an unchanged list no finder runs at all, and the fields parsed earlier remain.
        if (s.UnibolFieldListChanged) ParseUnibolInputFields();
    } else if (s.MQIndexSearchFound) {
        FindMQIndexSearchField();
    } else if (Families.TenzorSwitch) {
        FindZebrininputFields();
    } else if (TrigSettings.inputFieldColor != -1) {
        FindAttribRegions(TrigSettings.inputFieldColor);
    } else if (Families.WyndNT) {
        FindAttribRegions(FamilySettings.WyndFieldAttribute);
    } else if (Families.ProgressNT) {
        FindAttribRegions(TrigSettings.ProgressNTfieldColor);
    } else if (s.TrimbelColor) {
        FindAttribRegions(63);
    } else if (Families.Jovikapp) {
        FindAttribRegions(62);
    } else if (s.EditFieldType == 3) {
        FindBracketedDataEntryRegions();
    }
}

void RunPostPasses()
{
    TInputFieldTable& t = InputFields;
    // Replaces the normal colour that AddField may have given, so it has to follow the finder.
    if (Families.KelmarSwitch || Families.useMultipleEditFieldColors)
        for (int i = 1; i <= t.BevelCount; ++i)
            if (t.Bevels[i].EditNdx >= 0)
                DESetEditControlColor(t.Bevels[i].EditNdx, DENormalColorForBevel(i));
    if (Families.QadrikMode && t.BevelCount > 0) {
        FinderSettings.QadrikMenuSelectionInputFieldPending = false;
        Log("QadrikMenuSelectionInputFieldPending=F");
    }
    if (Families.WyndSwitch && AppSwitches.UseDisabled)
        for (int i = 1; i <= t.BevelCount; ++i)
            DESetFieldControlsEnabled(i, FinderSettings.WyndFieldsEnabled);
    if (Families.HideFieldNumbers) HideFieldNumbers();
    if (TrigSettings.showDisabledInputFieldsByXattr)
        FindDisabledXattribRegions(TrigSettings.XattrForDisabledInputFields);
}

}  // namespace

void FindInputFields()
{
    const TFinderSettings& s = FinderSettings;
    // Returns before any pre-test or finder, leaving the table as it stands.
    if (s.inhibitAutoGUIcomponentsOnDEform) return;
    if (Families.RulkSwitch && DEBackgroundHTMLViewerVisible()) {
        InputFields.BevelCount = 0;
        DENoteFieldTableCleared();
        return;
    }
    if (Families.Trequaapp && !s.TypeAheadMode) TrequaPreTest();
    if (Families.KelmarSwitch && !s.TypeAheadMode) KelmarPreTest();
    // For type 5 the later passes still run, over whatever fields the table holds.
    if (Families.AppTypeCode != 5) RunChosenFinder();
    RunPostPasses();
}

void FindAttribRegions(int wantedColour)
{
    const TFinderSettings& s = FinderSettings;
    Log("FindAttribRegions");
    EmptyTable();
    int last = s.DELastRow;
    // While the prompt shows, row 24 is not searched, so no field is made there.
    if (Families.WyndSwitch && s.WyndPromptShowing && s.DELastRow == 24) last = 23;
    for (int r = std::max(s.FirstDERow, 1); r <= LastScreenRow(last); ++r) {
        if (s.InputFieldIgnoreRows[r]) continue;
        const int okPos = Families.AppTypeCode == 3 ? pf::Pos("<OK>", RowText(r, MaxScreenCols)) : 0;
        ForEachClosedRun(Screen.CurrScreenAttribs.Row(r), 80, [&](int c, int n, unsigned char value) {
            if (value != wantedColour) return;
            // okPos is the column of "<". With okPos = 30, fields starting in columns 28 to 34 are
            // skipped, which covers the button text itself at 30 to 33.
            if (okPos > 0 && std::abs((c - 1) - okPos) < 4) {
                Log("<OK>.editField.skipped");
                return;
            }
            AddField(r, c, n, !s.TypeAheadMode);
        });
    }
}

void FindDisabledXattribRegions(int xattr)
{
    const TFinderSettings& s = FinderSettings;
    Log("FindDisabledXattribRegions");
    // Must be taken before the first AddField: the fields from this index on are the disabled
    // ones. When none are found it is one past the end of the table.
    FieldFinders.FirstDisabledFieldNdx = InputFields.BevelCount + 1;
    const int width = s.CondensedMode ? 132 : 80;
    for (int r = std::max(s.FirstDERow, 1); r <= LastScreenRow(s.DELastRow); ++r)
        ForEachClosedRun(Screen.CurrScreenXAttribs.Row(r), width, [&](int c, int n, unsigned char value) {
            if (value == xattr) AddField(r, c, n, !s.TypeAheadMode);
        });
}

void FindBracketedDataEntryRegions()
{
    const TFinderSettings& s = FinderSettings;
    EmptyTable();
    // The opening character is at index 0 and the closing one at index 2; the character between
    // them is not used.
    if (s.EditFieldBracket.size() < 3) return;  // no closing character is defined
    const char open = s.EditFieldBracket[0], close = s.EditFieldBracket[2];
    for (int r = std::max(s.FirstDERow, 1); r <= LastScreenRow(s.DELastRow); ++r) {
        std::string text = RowText(r, MaxScreenCols);
        int offset = 0;
        // FindNextBracketedField: the innermost pair that closes first, then the rest of the row.
        for (;;) {
            const std::size_t closeAt = text.find(close);
            if (closeAt == std::string::npos) break;
            const std::size_t openAt = closeAt == 0 ? std::string::npos : text.rfind(open, closeAt - 1);
            // A closing character with no opening one before it ends the search of this row, even
            // if a full pair follows.
            if (openAt == std::string::npos) break;
            const int p = static_cast<int>(openAt) + 1, q = static_cast<int>(closeAt) + 1;
            bool frame = false;
            for (int k = p; k <= q; ++k)
                frame = frame || IsBoxChar(static_cast<unsigned char>(text[k - 1]));
            // A box character on or between the brackets means they belong to a drawing; the rest
            // of the row is given up too.
            if (frame) break;
            // offset counts the columns already cut from text. In "ab[cd] [e]" the first pair has
            // p = 3 and q = 6, giving column 4, length 2; the offset is then 6, and the second
            // pair, p = 2 and q = 4, gives column 9, length 1.
            AddField(r, offset + p + 1, q - p - 1, true);
            offset += q;
            text.erase(0, closeAt + 1);
        }
    }
}

void FindMQIndexSearchField()
{
    const TFinderSettings& s = FinderSettings;
    EmptyTable();
    if (s.EditFieldBracket.size() < 3) return;
    const std::string close(1, s.EditFieldBracket[2]);
    for (int r = 1; r <= LastScreenRow(s.DELastRow); ++r) {
        const std::string text = RowText(r, MaxScreenCols);
        const int p = pf::Pos(":", text);
        if (p == 0) continue;
        // The field begins two columns after the colon and ends before the first closing character
        // of the row. A colon at 5 and a closing character at 11 give column 7, length 4. Without
        // a closing character Pos is 0 and the length negative.
        const int len = pf::Pos(close, text) - p - 2;
        if (len > 0) AddField(r, p + 2, len, true, false);  // no closing character after the colon: no field
    }
}

void ParseUnibolInputFields()
{
    Log("ParseUnibolInputFields");
    EmptyTable();
    const std::string& list = FinderSettings.UnibolFieldList;
    const std::size_t semicolon = list.find(';');
    if (semicolon == std::string::npos) return;
    const std::vector<int> numbers = ListNumbers(list.substr(semicolon + 1), ";%");
    TInputFieldTable& t = InputFields;
    // Each group is row, column, length and mask flag, with row and column counted from 0. After
    // the first semicolon, "4;9;12;1%" becomes a masked field at row 5, column 10, length 12.
    for (std::size_t g = 0; g < numbers.size(); g += 4) {
        const int row = NumberAt(numbers, g), col = NumberAt(numbers, g + 1);
        const int flag = NumberAt(numbers, g + 3);
        if (row < 0 || row > 24 || col < 0 || col > 79) continue;
        // Cuts the field at the right edge: column 70 with length 20 on an 80-column screen leaves
        // 10.
        const int len = std::min(NumberAt(numbers, g + 2), Screen.ScreenCols - col);
        if (len < 0) {
            Log("UnibolFieldSkipped=" + std::to_string(row) + ";" + std::to_string(col));
            continue;
        }
        // When the table is full nothing was added, and the line below would otherwise change the
        // mask of the last field.
        if (!AddField(row + 1, col + 1, len, true)) continue;
        t.Bevels[t.BevelCount].PasswordChar = flag != 0 && !FinderSettings.TypeAheadMode ? '*' : 0;
    }
    // Row order, and column order within a row.
    for (int i = 1; i < t.BevelCount; ++i)
        for (int j = i + 1; j <= t.BevelCount; ++j) {
            const tBevels &a = t.Bevels[i], &b = t.Bevels[j];
            // Whole records change places, so a field takes its edit control and mask along.
            // HideFieldNumbersBefore depends on this order.
            if (b.Row < a.Row || (b.Row == a.Row && b.Col < a.Col)) std::swap(t.Bevels[i], t.Bevels[j]);
        }
}

void FindZebrininputFields()
{
    Log("FindZebrininputFields");
    EmptyTable();
    const std::string& list = FinderSettings.ZebrinFieldList;
    if (list.empty()) return;
    TZebrinField* staged = FieldFinders.ZebrinStaging;
    // The staging array outlives the call, so entries left from a longer list have to be marked
    // unused.
    for (int i = 0; i <= MaxBevels; ++i)
        staged[i].InUse = false;
    const std::vector<int> numbers = ListNumbers(list, ";");
    int count = 0;
    // Groups of five numbers; skipped fields do not count towards the limit.
    for (std::size_t e = 0; e < numbers.size() && count < MaxBevelsUsed; e += 5) {
        TZebrinField f;
        f.Row = NumberAt(numbers, e);
        f.Col = NumberAt(numbers, e + 1);
        f.Len = NumberAt(numbers, e + 2);
        f.Number = NumberAt(numbers, e + 3);
        f.Flag = NumberAt(numbers, e + 4) == 1;
        // A field that cannot stand on the screen is left out rather than placed off it.
        if (f.Row < 1 || f.Row > 25 || f.Col < 1 || f.Col > 80 || f.Len < 0) {
            Log("ZebrinFieldSkipped=" + std::to_string(f.Row) + ";" + std::to_string(f.Col) + ";" +
                std::to_string(f.Len));
            continue;
        }
        f.Len = std::min(f.Len, Screen.ScreenCols - f.Col);
        f.InUse = true;
        staged[++count] = f;
    }
    // Fields enter the table in list order, without sorting. Number and Flag stay in the staging
    // array only.
    for (int i = 1; i <= count; ++i)
        AddField(staged[i].Row, staged[i].Col, staged[i].Len, !FinderSettings.TypeAheadMode);
}

void ResetFieldFindersForTests()
{
    // InputFields and DEMaps are separate and keep their contents.
    FieldFinders = TFieldFinderState{};
}
