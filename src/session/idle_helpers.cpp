// The idle helpers: one family-specific or housekeeping job each, called from the idle step machine.
#include "session/idle_helpers.h"

#include "dataentry/input/de_input_services.h"
#include "hostcmd/handoff_windows.h"
#include "hostcmd/host_messages.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/confined_names.h"
#include "platform/text/pattern.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"

#include <QFont>
#include <QString>

#include <algorithm>

TIdleHelpers IdleHelpers;

namespace {

// Columns 1 to 80 of a row of the current-screen model.
std::string ModelRow80(int row)
{
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), 80);
}

std::string ModelText(int row, int col, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>(Screen.CurrScreenChars(row, col + i));
    return s;
}

std::string Frame(unsigned char c)
{
    return std::string(1, static_cast<char>(c));
}

// The first occurrence of c in the row (1-based), 0 when none.
int FirstIn(const std::string& row, char c)
{
    const std::size_t at = row.find(c);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

bool HanvorQuickCodeLineShown()
{
    const std::string line = Frame(FrameVert) + " Quick Code:";
    return ModelText(18, 25, static_cast<int>(line.size())) == line;
}

const std::array<THaskinSlot, HaskinSlotCount>& HaskinSlots()
{
    // clang-format off
    static const std::array<THaskinSlot, HaskinSlotCount> Slots = {{
        // Caption    Hint                            Glyph                    Code   Margin  Marker
        {"Exit",      "Exit",                         "\\glyphs\\delete1.bmp", "EX",  30,     "'EX'"},
        {"Alt",       "Display Alternative Detail",   "\\glyphs\\find.bmp",    "AD",  30,     "'AD'"},
        {"Alt Cat",   "Enter Alternative Categories", "\\glyphs\\arw06up.bmp", "C",   25,     "'C'"},
        {"Remarks",   "Reference Remarks",            "\\glyphs\\repeat.bmp",  "R",   25,     "'R'"},
        {"BarCodes",  "Reference BarCodes",           "\\glyphs\\clear.bmp",   "B",   25,     "'B'"},
        {"Product",   "Reference Product Types",      "\\glyphs\\new.bmp",     "P",   25,     "'P'"},
        {"ISBN",      "Enter Multiple ISBN",          "\\glyphs\\winnew.bmp",  "I",   25,     "'I'"},
        {"Delete",    "Delete",                       "\\glyphs\\delete2.bmp", "DEL", 25,     "'DEL'"},
        {"Quit",      "Quit",                         "\\glyphs\\delete1.bmp", "Q",   25,     nullptr},
    }};
    // clang-format on
    return Slots;
}

std::array<bool, HaskinSlotCount + 1> HaskinSlotsShown(const std::string& row23)
{
    std::array<bool, HaskinSlotCount + 1> shown{};
    for (int slot = 1; slot <= HaskinSlotCount; ++slot) {
        const char* marker = HaskinSlots()[slot - 1].Marker;
        shown[slot] = marker && row23.find(marker) != std::string::npos;
    }
    return shown;
}

void ResetIdleHelpersForTests()
{
    IdleHelpers = TIdleHelpers{};
}

// ---- I-2 --------------------------------------------------------------------------------------------

void TGUIform::GenerateEmailMsg()
{
    toLog("GenerateEmailMsg");
    EnsureEmailForm();
    StartSendAnEmailThread(*this);
}

// ---- I-5 --------------------------------------------------------------------------------------------

void TGUIform::handleDeferredMenuEndTrig()
{
    TDataArrivalState& d = DataArrival;
    bool found = false;
    for (int n = 1; n <= 4; ++n) {
        if (!d.MenuEndTrigFound[n]) continue;
        toLog("handleDeferredMenuEndTrig[" + std::to_string(n) + "]");
        d.MenuEndTrigFound[n] = false;
        if (Families.HanvorSwitch && HanvorQuickCodeLineShown()) {
            IdleHelpers.HanvorMenuSeen = true;
            found = true;
        }
    }
    // The user-prompt triggers that act as menu ends are only consumed.
    if (Families.UserPromptStartAsMenuEnd) {
        for (int n = 5; n <= 8; ++n) {
            if (!d.MenuEndTrigFound[n]) continue;
            toLog("handleDeferredMenuEndTrig[" + std::to_string(n) + "]");
            d.MenuEndTrigFound[n] = false;
        }
    }
    if (!found) return;
    toLog("MSEK-found");
    d.MenuTriggerReceived = true;
    d.MenuTriggerSeen = true;
    toLog("RTNTR:=T3");
    d.PrevTermMode = CurrScreenRefresh.TermMode;
    CurrScreenRefresh.TermMode = 1;
    Pending.genericBrowseLookupPending = false;
}

// ---- I-9 --------------------------------------------------------------------------------------------

void TGUIform::HaskinToolbarCheck()
{
    TIdleHelpers& h = IdleHelpers;
    if (!h.HaskinToolbarBuilt) {
        h.HaskinToolbarBuilt = true;
        DECreateToolbarButtons();
        const QFont font = DEToolBarBtnFont();
        for (int slot = 1; slot <= HaskinSlotCount; ++slot) {
            const THaskinSlot& s = HaskinSlots()[slot - 1];
            const int width = TextWidthInFont(nullptr, QString::fromLatin1(s.Caption), font) + s.Margin;
            DESetToolbarSlot(slot, s.Caption, s.Hint, pf::AppDir() + s.Glyph, std::string(s.Code) + "\r",
                             width);
        }
    }
    // Visibility follows row 23 only when it changed, so a button hidden elsewhere stays hidden.
    const std::string row23 = ModelRow80(23);
    if (row23 == h.HaskinRow23Text) return;
    h.HaskinRow23Text = row23;
    const auto shown = HaskinSlotsShown(row23);
    for (int slot = 1; slot <= 8; ++slot)
        DESetToolbarButtonVisible(slot, shown[slot]);
}

std::string MarliskToolbarFile(const std::string& msg)
{
    if (msg.find("TOOLBAR") == std::string::npos) return std::string();
    // The name comes from the host and is put under the application folder: it may not leave it, by
    // "..", by a link that points out, or by a message without its leading separator (which would name
    // a file beside the folder).
    const std::string file = pf::AppDir() + msg.substr(0, msg.size() - 4) + ".txt";
    if (pf::AppDir().empty() || !pf::IsInsideFolder(file, pf::AppDir())) {
        toLog("MarliskToolbar-Refused:" + msg);
        return std::string();
    }
    return file;
}

void TGUIform::MarliskToolbarCheck()
{
    const std::string file = MarliskToolbarFile(HostMessages.MarliskMsg);
    if (!file.empty()) DEupdateDEtoolbar(file);
}

// ---- I-47, I-48: the Kelmar classifier -------------------------------------------------------------

bool TGUIform::KelmarMarksFound()
{
    if (SessionState.ExitRequested) return false;
    const int rows = CurrScreenRowsInUse();
    for (int r = 1; r <= rows; ++r) {
        const std::string row = ModelRow80(r);
        if (row.find_first_of(".(:") != std::string::npos) {
            toLog("._or_(_or_:_found");
            return true;
        }
    }
    return false;
}

namespace {

// The first row and column of a corner kind; an excepted place (a corner of the selection box) does not
// count.
struct TCorner
{
    unsigned char Char;
    int ExceptRow, ExceptCol;
    int Row = 0, Col = 0;
};

// The Kelmar selection box's top edge: FrameTopLeft "Selection" FrameTopRight from column 70 of row 1.
bool SelectionBoxShown()
{
    const std::string edge = Frame(FrameTopLeft) + "Selection" + Frame(FrameTopRight);
    return ModelText(1, 70, static_cast<int>(edge.size())) == edge;
}

// Steps 5 to 8: at most one box, whose item rows all begin alike with a short code.
bool KelmarBoxIsMenu(int rows)
{
    TCorner tl{FrameTopLeft, 1, 70}, tr{FrameTopRight, 1, 80}, bl{FrameBottomLeft, 3, 70},
        br{FrameBottomRight, 3, 80};
    for (int r = 1; r <= rows; ++r) {
        const std::string row = ModelRow80(r);
        for (TCorner* c : {&tl, &tr, &bl, &br}) {
            const int col = FirstIn(row, static_cast<char>(c->Char));
            if (col == 0 || (r == c->ExceptRow && col == c->ExceptCol)) continue;
            if (c->Row != 0) return false;  // a second box
            c->Row = r;
            c->Col = col;
        }
    }
    toLog("AtMostOneBox-CouldBeMenu");
    // A box whose top-right corner hides under the selection box.
    if (tr.Row == 0 && tl.Row >= 1 && tl.Row <= 3 && br.Col >= 70) {
        tr.Row = tl.Row;
        tr.Col = br.Col;
    }
    static const pf::TPattern Item = pf::TPattern::Compile("[0-9a-zA-Z][0-9a-zA-Z]*  [ ]*[^ ]");
    int savedStart = 0, savedMatchLength = 0;
    for (int r = br.Row - 1; r > tr.Row; --r) {
        const int right = r <= 3 ? std::min(tr.Col, 70) : tr.Col;
        if (right - tl.Col - 1 <= 0) continue;
        const std::string text = ModelText(r, tl.Col + 1, right - tl.Col - 1);
        int start = 1;
        const int length = Item.Search(text, start);
        if (length == 0) continue;
        if (savedMatchLength == 0) {
            savedStart = start;
            savedMatchLength = length;
            toLog("savedStart=" + std::to_string(savedStart));
            toLog("savedMatchLength=" + std::to_string(savedMatchLength));
            if (length >= 8) return false;
        } else if (length != savedMatchLength || start != savedStart) {
            return false;
        }
    }
    toLog("ItsAMenu");
    return true;
}

}  // namespace

void TGUIform::KelmarHandleNavTriggerRcvd(bool& IsMenu)
{
    toLog("KelmarHandleNavTriggerRcvd");
    UpdateCurrScreen();
    IsMenu = true;
    if (!SelectionBoxShown()) {
        IsMenu = false;
        return;
    }
    toLog("SelectionBoxExists");
    const int rows = CurrScreenRowsInUse();
    for (int r = 1; r <= rows; ++r) {
        const std::string row = ModelRow80(r);
        if (FirstIn(row, ':') >= 2 || FirstIn(row, '#') >= 2) {
            IsMenu = false;
            toLog(":_or_#_found-DEscreen");
            return;
        }
    }
    toLog("NO_:_or_#_found");
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 80; ++c) {
            if (r == 2 && c >= 71) break;  // under the selection box
            if (Screen.CurrScreenXAttribs(r, c) & XAttrUnderline) {
                IsMenu = false;
                toLog("editFieldFound-DEscreen" + std::to_string(r) + std::to_string(c));
                return;
            }
        }
    }
    toLog("No_EditFieldFound");
    IsMenu = KelmarBoxIsMenu(rows);
}
