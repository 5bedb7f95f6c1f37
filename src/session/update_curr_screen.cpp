// TGUIform::UpdateCurrScreen: the current-screen model refreshed from the main window's terminal, with
// each family's character maps and the recognisers that must see every fresh screen.
#include "session/update_curr_screen.h"

#include "dataentry/build/de_screen_services.h"
#include "hostcmd/host_messages.h"
#include "navigation/browse_status_bar.h"
#include "platform/text/strings.h"
#include "screen/custom_message_forms.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_helpers.h"
#include "session/session_terminal.h"

#include <algorithm>
#include <array>
#include <cctype>

// The refresh's only memory between passes besides the screen model itself: the data-entry trigger
// text, the once-per-run flag and the last special-fields name all have to survive from one screen
// to the next.
TCurrScreenRefreshState CurrScreenRefresh;

namespace {

using TCharMap = std::array<unsigned char, 256>;

// Starts each family's map with every code standing for itself, so a map lists only the codes it
// changes. The counter is an int because an unsigned char could not reach 256 and the loop would
// not end.
TCharMap IdentityMap()
{
    TCharMap m{};
    for (int i = 0; i < 256; ++i)
        m[i] = static_cast<unsigned char>(i);
    return m;
}

// The Corvane family's own line codes; it knows no others.
const TCharMap& CorvaneMap()
{
    // Built on the first call and kept for the rest of the run, so CopyFromTerminal may hold a
    // pointer to it.
    static const TCharMap map = [] {
        TCharMap m = IdentityMap();
        m[234] = FrameBottomRight;
        m[235] = FrameTopRight;
        m[236] = FrameTopLeft;
        m[237] = FrameBottomLeft;
        m[241] = FrameHoriz;
        m[248] = FrameVert;
        return m;
    }();
    return map;
}

const TCharMap& VennickMap()
{
    // Several host codes share one result: 128 and 143 both become the horizontal line, 129 and
    // 142 the vertical one, and 139 to 141 turn into blanks.
    static const TCharMap map = [] {
        TCharMap m = IdentityMap();
        m[128] = FrameHoriz;
        m[129] = FrameVert;
        m[130] = FrameTopLeft;
        m[131] = FrameTopRight;
        m[132] = FrameBottomLeft;
        m[133] = FrameBottomRight;
        m[134] = 180;
        m[135] = 195;
        m[136] = 194;
        m[137] = 193;
        m[138] = 197;
        m[139] = ' ';
        m[140] = ' ';
        m[141] = ' ';
        m[142] = FrameVert;
        m[143] = FrameHoriz;
        return m;
    }();
    return map;
}

// The ordinary maps: the line-draw map of the Quesk family first, then double lines to single ones.
TCharMap OrdinaryMap(bool quesk, bool singleLines)
{
    // The order matters: the double-line pass looks at what the Quesk pass produced, not at the
    // original code, so a code that MapLineDrawChar turns into 205 still ends as FrameHoriz.
    TCharMap m = IdentityMap();
    if (quesk)
        for (int i = 0; i < 256; ++i)
            m[i] = MapLineDrawChar(static_cast<unsigned char>(i));
    if (singleLines) {
        struct TPair
        {
            unsigned char From, To;
        };
        static const TPair Doubles[] = {
            {185, FrameRightTee},   {186, FrameVert},    {187, FrameTopRight},  {188, FrameBottomRight},
            {200, FrameBottomLeft}, {201, FrameTopLeft}, {202, FrameBottomTee}, {203, FrameTopTee},
            {204, FrameLeftTee},    {205, FrameHoriz},   {206, FrameCross},
        };
        for (unsigned char& c : m)
            for (const TPair& p : Doubles)
                if (c == p.From) {
                    c = p.To;
                    // Stops after one replacement, so the new value is not compared with the
                    // remaining pairs.
                    break;
                }
    }
    return m;
}

void BlankChars(int row, int firstCol, int count)
{
    // Columns count from 1 here, while text searches give offsets from 0; callers therefore pass
    // the offset plus 1. A count of zero blanks nothing.
    for (int c = firstCol; c < firstCol + count; ++c)
        Screen.CurrScreenChars(row, c) = ' ';
}

const char* TestDatabaseText = "TST  TEST DATABASE";

// Step 6: the terminal's page into the planes, through the family's character map.
void CopyFromTerminal()
{
    // Without a terminal buffer the planes keep the previous screen, and the later steps of
    // UpdateCurrScreen work on that.
    const TBuffer* buffer = Terminal1.Buffer.get();
    if (!buffer) return;
    const TCharMap* map;
    if (Families.CorvaneSwitch) {
        map = &CorvaneMap();
    } else if (Families.Vennickapp) {
        map = &VennickMap();
    } else {
        // The four combinations of the ordinary maps, built once.
        static const TCharMap Ordinary[4] = {OrdinaryMap(false, false), OrdinaryMap(false, true),
                                             OrdinaryMap(true, false), OrdinaryMap(true, true)};
        const bool singleLines = CurrScreenRefresh.ConvertDoubleLineCharsToSingle || Families.Brumelapp;
        // The index follows the table's order: Quesk adds 2 and single lines add 1, so Quesk with
        // double lines kept gives 2, which is OrdinaryMap(true, false). Settings may change
        // between passes because the choice is made afresh each time.
        map = &Ordinary[(Families.QueskSwitch ? 2 : 0) + (singleLines ? 1 : 0)];
    }
    // Copies no more than both sides hold. With 30 buffer rows and an origin of 5, at most 25 rows
    // are taken, and model row 1 comes from buffer row 5. Model cells outside the copied area keep
    // their old content.
    const int rows = std::min(CurrScreenRowsInUse(), buffer->Rows() - buffer->OriginRow());
    const int cols = std::min(CurrScreenColsInUse(), buffer->Cols());
    for (int r = 1; r <= rows; ++r) {
        const int bufferRow = buffer->OriginRow() + r - 1;
        const unsigned char* chars = buffer->CharRow(bufferRow);
        const unsigned char* colours = buffer->TrueColorRow(bufferRow);
        const unsigned char* attrs = buffer->AttrRow(bufferRow);
        unsigned char* outChars = Screen.CurrScreenChars.Row(r);
        for (int c = 0; c < cols; ++c)
            outChars[c] = (*map)[chars[c]];
        // Only characters go through the map; colours and attributes are copied as the terminal
        // holds them.
        std::copy(colours, colours + cols, Screen.CurrScreenAttribs.Row(r));
        std::copy(attrs, attrs + cols, Screen.CurrScreenXAttribs.Row(r));
    }
}

// Step 8: the Ostric family draws box corners as tee letters inside its frames.
void FixOstricCorners()
{
    struct TPattern
    {
        unsigned char Left, Letter, Right, Corner;
        int LetterOffset;
    };
    // Each pattern is three cells wide and requires a frame piece on both sides of the letter, so
    // an ordinary w or v in a word is left alone. LetterOffset is the letter's place within the
    // match.
    static const TPattern Patterns[] = {
        {FrameTopLeft, 'w', FrameHoriz, FrameTopLeft, 1},
        {FrameHoriz, 'w', FrameTopRight, FrameTopRight, 1},
        {FrameBottomLeft, 'v', FrameHoriz, FrameBottomLeft, 1},
        {FrameHoriz, 'v', FrameBottomRight, FrameBottomRight, 1},
    };
    const int width = std::min(80, CurrScreenColsInUse());
    for (int r = 1; r <= std::min(5, CurrScreenRowsInUse()); ++r) {
        for (const TPattern& p : Patterns) {
            // Read again for each pattern, so a corner already replaced in this row is seen by the
            // next search.
            const std::string text = ModelRowText(r, width);
            const char pattern[] = {char(p.Left), char(p.Letter), char(p.Right), 0};
            const std::size_t at = text.find(pattern);
            // Turns the offset into a column: a match at offset 4 covers columns 5 to 7, and the
            // letter in column 6 becomes the corner. Each pattern changes its first match in the
            // row.
            if (at != std::string::npos) Screen.CurrScreenChars(r, int(at) + 1 + p.LetterOffset) = p.Corner;
        }
    }
}

// Step 12: a menu-end trigger that went without a new menu means a data-entry screen.
void CheckMenuGone(TGUIform& form)
{
    // The flag is lowered first and raised again only if the screen still shows a password text or
    // a selection prompt. While it is raised, UpdateCurrScreen repeats this check on the next
    // fresh screen; once it stays down, the data-entry trigger is reported and the check stops.
    TCurrScreenRefreshState& s = CurrScreenRefresh;
    s.AssumeDEAfterMenuTrigGone = false;
    toLog("AssumeDEAfterMenuTrigGone3:=F");
    if (ModelRowContains(24, MaxScreenCols, "WITHOUT VALID PASSWORD")) {
        s.AssumeDEAfterMenuTrigGone = true;
        toLog("AssumeDEAfterMenuTrigGone3.1:=True");
    } else if (ModelRowContains(24, MaxScreenCols, "Enter Password:")) {
        s.AssumeDEAfterMenuTrigGone = true;
        toLog("AssumeDEAfterMenuTrigGone3.2:=True");
    } else {
        for (int r = CurrScreenRowsInUse(); r >= 1; --r)
            if (ModelRowContains(r, MaxScreenCols, "ENTER SELECTION -")) {
                s.AssumeDEAfterMenuTrigGone = true;
                toLog("AssumeDEAfterMenuTrigGone3.3:=True");
                break;
            }
    }
    if (!s.AssumeDEAfterMenuTrigGone) {
        // Set before the call, so DETriggerReceived already finds the cursor position marked as
        // pending.
        s.NewCursorPos_pending = true;
        form.DETriggerReceived();
    }
}

// Step 13: the drop-down markers of the Progress and Trequa families.
void HandleDropDownMarkers()
{
    for (int r = 23; r <= CurrScreenRowsInUse(); ++r) {
        const std::string text = ModelRowText(r, MaxScreenCols);
        bool inhibit = true;
        // The minus marker is looked for first and wins when a row holds both. Rows are taken from
        // 23 downwards, so a marker in a lower row overrides one above it.
        std::size_t at = text.find("(@DD-@)");
        if (at == std::string::npos) {
            at = text.find("(@DD+@)");
            inhibit = false;
        }
        if (at == std::string::npos) continue;
        toLog(inhibit ? "found(@DD-@)" : "found(@DD+@)");
        if (Families.ProgressNT) {
            DEScreenFlags.InhibitDropDowns = inhibit;
            toLog(std::string("inhibitDD:=") + (inhibit ? "True" : "False"));
        }
        // Seven is the length of either marker. Only the model is blanked; the terminal keeps the
        // text, so the marker is found again after the next copy.
        if (Families.Trequaapp) BlankChars(r, int(at) + 1, 7);
    }
}

// Step 14: the Trequa family names its special data-entry fields file in row 23.
void HandleSpecialFieldsMarker()
{
    TCurrScreenRefreshState& s = CurrScreenRefresh;
    const std::string text = ModelRowText(23, 80);
    const std::size_t start = pf::UpperCase(text).find("(@LDD,");
    const std::size_t end = text.find("@)");
    // Both ends must be present and in order; otherwise the row and the stored names stay
    // untouched.
    if (start == std::string::npos || end == std::string::npos || start >= end) return;
    // Six is the length of "(@LDD,". For "(@LDD,ABC@) " at offset 0 the name starts at 6 and ends
    // before 9, giving ABC, and columns 1 to 12 are blanked. "(@LDD,@)" gives an empty name.
    const std::size_t nameStart = start + 6;
    const std::string name = end > nameStart ? text.substr(nameStart, end - nameStart) : std::string();
    // Through the character that follows "@)".
    const int last = std::min(int(end) + 3, int(text.size()));
    BlankChars(23, int(start) + 1, last - int(start));
    s.SpecialFieldsFileName = name;
    // The marker is met again on each refresh while it stands on the terminal, so the pending flag
    // is raised only when the name differs from the one that raised it last.
    if (Families.ProgressNT && name != s.LastSpecialFieldsFileName) {
        s.LastSpecialFieldsFileName = name;
        s.SpecialFieldsPending = true;
    }
}

}  // namespace

void TGUIform::UpdateCurrScreen()
{
    TCurrScreenRefreshState& s = CurrScreenRefresh;
    if (Families.BlockMode) {
        toLog("BlockMode-exit");
        return;
    }
    if (!HostMessages.MQMsgRawMode) {
        toLog("MQ-UpdateCurrscreen-exit");
        return;
    }
    if (!Screen.NeedToUpdateCurrScreen) {
        toLog("NoNeedToUpdateCurrScreen");
        return;
    }
    // Lowered before the sub-window test, so a pass that ends there has used up the request and
    // the model is copied only after the flag is raised again.
    Screen.NeedToUpdateCurrScreen = false;
    toLog("UpdateCurrScreen");
    if (s.SubWindowArriving) {
        toLog("SubWindowArriving-UpdateCurrScreen-exit");
        return;
    }
    // Must be read before CopyFromTerminal overwrites the old screen: the carriage return below is
    // sent only when the text is new in row 6, and at most once until the state is reset.
    const bool testDatabaseBefore = Families.NorbreckSwitch && ModelRowContains(6, 80, TestDatabaseText);

    CopyFromTerminal();
    Screen.FieldNumberHidden = TScreenPlane{};

    // Comes after the copy, which would otherwise overwrite these attributes with the terminal's.
    if (Families.PlavoSwitch)
        for (int c = 65; c <= 79; ++c)
            Screen.CurrScreenXAttribs(23, c) = XAttrHidden;
    if (Families.Ostricapp) FixOstricCorners();
    if (Families.NorbreckSwitch && !testDatabaseBefore && ModelRowContains(6, 80, TestDatabaseText) &&
        !s.NorbreckTestDatabaseSeen) {
        s.NorbreckTestDatabaseSeen = true;
        OutputChar('\r');
    }
    if (Families.Ostricapp) {
        const std::string status = pf::TrimRight(ModelRowText(24, 80));
        // Compared first, so an unchanged status line does not set the panel again.
        if (status != BrowseStatusPanelText(0)) SetBrowseStatusPanelText(0, status);
    }
    if (Families.KelmarSwitch) {
        if (s.TermMode == 1) doKelmarStatusBar();
        // The padding keeps substr from throwing when row 2 is short. The offsets 71 and 75 are
        // columns 72 to 73 and 76 to 78.
        const std::string row2 = ModelRowText(2, 80) + std::string(80, ' ');
        SetBrowseStatusPanelText(2, row2.substr(71, 2) + " - " + row2.substr(75, 3));
        const std::string row25 = ModelRowText(25, 80);
        SetDELookupButtonEnabled(row25.find("[L]") != std::string::npos ||
                                 row25.find('^') != std::string::npos);
    }
    if (s.AssumeDEAfterMenuTrigGone) CheckMenuGone(*this);
    if (Families.ProgressNT || Families.Trequaapp) HandleDropDownMarkers();
    if (Families.Trequaapp) {
        if (FinderSettings.NewDropdownModel) HandleSpecialFieldsMarker();
        // Runs after the marker handlers, so it works on rows from which their markers are already
        // blanked.
        updateTrequascreen();
    }
    // The trigger text has done its work by the time it is shown, so it is wiped from row 24 of
    // the model.
    if (Families.CorvaneSwitch && !s.LastDETrigger.empty()) {
        const std::size_t at = ModelRowText(24, 80).find(s.LastDETrigger);
        if (at != std::string::npos) BlankChars(24, int(at) + 1, int(s.LastDETrigger.size()));
    }
    if (Families.PlavoSwitch && s.TermMode == 1) SetBrowseStatusPanelText(0, pf::Trim(ModelRowText(24, 80)));

    // Step 17: the recognisers of every fresh screen.
    CustomMessageForms.ISCBCount = 0;
    if (CustomMessageForms.UseInScreenComboboxes) handleInScreenComboboxes();
    const bool yesNo = Families.UseCSforYesNoMsgs;
    const bool progress = Families.UseCSforProgressMsgs;
    // With both kinds enabled, the yes/no recogniser goes first only when its box has a row set;
    // in the other cases progress messages are handled first.
    if (yesNo && progress && CustomMessageForms.CustomYNmsgBox.Row != 0) {
        handleYNmsgs();
        handleProgressMsgs();
    } else {
        if (progress) handleProgressMsgs();
        if (yesNo) handleYNmsgs();
    }
}

void TGUIform::Terminal1ColsRowsChange(int cols, int)
{
    // Acts only on widths of 80 and 132 that differ from the model's current one, so a repeated
    // notification does not switch the mode again.
    toLog("Terminal1ColsRowsChange-" + std::to_string(cols));
    if (cols == 132 && Screen.ScreenCols != 132) DEMode132Char();
    if (cols == 80 && Screen.ScreenCols != 80) DEMode80Char();
}

void ResetCurrScreenRefreshForTests()
{
    // Also forgets the once-per-run flag and the last special-fields name, so both can act again.
    CurrScreenRefresh = TCurrScreenRefreshState{};
}
