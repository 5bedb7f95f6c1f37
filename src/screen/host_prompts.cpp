/*
 * Recognises questions and messages that a family's host prints on rows 23 and 24, hides the
 * host's text and shows it as a prompt bar or a dialog. Wynd questions go to the prompt bar, while
 * the Trimbel, Tolva and Brenik message boxes send their answer keys to the host from here.
 * HostPrompts remembers the last text per family, so that a screen checked again does not ask
 * twice, and flags an open box, because checks can come in while a modal dialog runs. The last
 * part grows and shrinks the data-entry panel as the status rows light up and go dark.
 */
#include "screen/host_prompts.h"

#include "customforms/cde_handoff_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_field_pass.h"
#include "dataentry/build/de_panel.h"
#include "hostcmd/dynamic_msg_form.h"
#include "hostcmd/host_dialogs.h"
#include "navigation/browse_idle_services.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "platform/ini/ini_file.h"
#include "platform/text/pattern.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "platform/text/wildcard.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/colours.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/input_fields.h"
#include "services/subsystem_calls.h"
#include "session/data_arrival.h"
#include "session/session_terminal.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

THostPrompts HostPrompts;
THostPromptNeighbours HostPromptNeighbours;

namespace {

constexpr char CR = '\r';
constexpr char ESC = '\x1b';

void Log(const std::string& line)
{
    if (LogState.LoggingEnabled) toLog(line);
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

void Send(const std::string& text)
{
    // Without a main window the answer is dropped, and that is logged even when logging is
    // switched off at the callers' level.
    if (TGUIform* gui = MainWindow())
        gui->OutputString(text);
    else
        toLog("PromptAnswerNotSent");
}

// The first 80 characters of a row of the model.
std::string Row80(int row)
{
    return ModelRowText(row, 80);
}

bool Contains(const std::string& s, const std::string& sub)
{
    return s.find(sub) != std::string::npos;
}

// The painter leaves a cell with the hidden value out.
void HideRow(int row)
{
    for (int c = 1; c <= 80; ++c)
        Screen.CurrScreenXAttribs(row, c) = XAttrHidden;
    DEHideFieldsOnHiddenRows();
}

// Characters [from, to) of a row, 1-based columns, clipped to the row: a column from the host or a
// match near the end never reads past it.
std::string Cols(const std::string& row, int from, int toExclusive)
{
    from = std::max(from, 1);
    toExclusive = std::min(toExclusive, static_cast<int>(row.size()) + 1);
    if (toExclusive <= from) return {};
    return row.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(toExclusive - from));
}

void ShowPromptBar(const TPromptBarRequest& request)
{
    // A hook set in HostPromptNeighbours takes the place of the standard bar.
    if (HostPromptNeighbours.ShowPromptBar)
        HostPromptNeighbours.ShowPromptBar(request);
    else
        YNXShowPromptBar(request);
}

// --- Wynd -----------------------------------------------------------------------------------------------

void HideWyndRow24()
{
    HideRow(24);
    if (Families.WyndNT) {
        // Column 2's colour is spread over the rest of the row, so differently coloured parts of
        // the question, such as its answer field, leave no trace.
        const unsigned char colour = Screen.CurrScreenAttribs(24, 2);
        for (int c = 2; c <= 81; ++c)
            Screen.CurrScreenAttribs(24, c) = colour;
    }
}

// The last field on row 24 that starts at or after the column.
const tBevels* LastRow24FieldFrom(int column)
{
    // Searches the table from its end, so with several fields on the row the one entered last
    // wins. The pointer returned leads into InputFields and must not be kept across another finder
    // run.
    for (int i = std::min(InputFields.BevelCount, MaxBevels); i >= 1; --i) {
        const tBevels& b = InputFields.Bevels[i];
        if (b.Row == 24 && b.Col >= column) return &b;
    }
    return nullptr;
}

// One question with fixed wording: the family switch that enables it, the host's text to find, the
// text for the bar, and the distance from the start of the match to where the answer is looked
// for.
struct TFixedWyndPrompt
{
    bool TFamilySettings::* Switch;
    const char* HostText;
    const char* BarMessage;
    int AnswerOffset;
};
const TFixedWyndPrompt FixedWyndPrompts[] = {
    {&TFamilySettings::WyndDialog1, "Enter Y to Update, N to Reenter", "Click Yes to Update, No to Reenter Data", 32},
    {&TFamilySettings::WyndDialog4, "Enter Y to Add, N to Reenter", "Click Yes to Add, No to Reenter Data", 28},
    {&TFamilySettings::WyndDialog5, "Enter Y to Delete, N to Save", "Click Yes to Delete, No to Save", 28},
};

// Tries the enabled fixed questions in table order and stops at the first one found on the row.
bool FixedWyndPrompt(const std::string& r)
{
    for (const TFixedWyndPrompt& p : FixedWyndPrompts) {
        if (!(FamilySettings.*p.Switch)) continue;
        const int at = pf::Pos(p.HostText, r);
        if (at == 0) continue;
        // These questions have only Yes and No, so option buttons left from an earlier question
        // are dropped.
        HostPrompts.WyndBtnCount = 0;
        HideWyndRow24();
        TPromptBarDefault def = TPromptBarDefault::None;
        // The first non-blank character behind the question is the host's preset answer. "Enter Y
        // to Add, N to Reenter" at column 1 is read from column 29: "Y" or "y" presets Yes, any
        // other character No, and blanks preset nothing.
        for (char ch : Cols(r, at + p.AnswerOffset, 81))
            if (ch != ' ') {
                def = ch == 'Y' || ch == 'y' ? TPromptBarDefault::Yes : TPromptBarDefault::No;
                break;
            }
        // The row is hidden on each check, but the bar is opened only when the question differs
        // from the last one.
        if (p.HostText != HostPrompts.WyndLastPrompt) {
            HostPrompts.WyndLastPrompt = p.HostText;
            ShowPromptBar({p.BarMessage, def, false, true, true});
        }
        return true;
    }
    return false;
}

// Handles questions whose choices the host lists itself. The configured wildcard pattern finds the
// list, its parts become buttons, and the content of the field behind it becomes the default.
bool WyndOptionPrompt(const std::string& r)
{
    THostPrompts& h = HostPrompts;
    int s = 0, l = 0;
    if (FamilySettings.WyndChoicePattern.empty() ||
        !pf::WildcardSearch(r, FamilySettings.WyndChoicePattern, 1, s, l))
        return false;
    // The field table is rebuilt here because the answer field on row 24 has to be looked up from
    // the current screen.
    FindInputFields();
    const tBevels* field = LastRow24FieldFrom(s + l);
    // A matching text without an input field behind it is not a question, and the next recogniser
    // gets its turn.
    if (!field) return false;
    const std::string answer = pf::Trim(Cols(r, field->Col, field->Col + field->Len));
    const std::string message = pf::Trim(Cols(r, 1, s));
    h.WyndLastPrompt = message;

    // The first and last characters of the match are left out. With "(Y/N/A)" at column 10, s is
    // 10 and l is 7, so five characters from column 11 on give "Y/N/A".
    const std::vector<std::string> tokens = pf::SplitAt(r.substr(static_cast<std::size_t>(s), l - 2), '/');
    bool hasYes = false, hasNo = false;
    int count = 0;
    // The bound keeps count within WyndBtns, which is filled from index 1.
    for (std::size_t j = 0; j < tokens.size() && j < WyndMaxBtns; ++j) {
        const WyndbtnType b = WyndButtonFor(tokens[j]);
        if (!b.IsOption) {
            hasYes = hasYes || tokens[j] == "Y" || tokens[j] == "Yes" || tokens[j] == "YES";
            hasNo = hasNo || tokens[j] == "N" || tokens[j] == "No" || tokens[j] == "NO";
        } else if (b.Key.empty()) {
            // Nothing the host could be sent for it: a button would only send CR, the host's default.
            Log("WyndOptionWithoutKey-" + tokens[j]);
            continue;
        }
        h.WyndBtns[++count] = b;
    }
    h.WyndBtnCount = count;
    // Yes and No are passed to the bar as flags of their own, so only the other choices stay in
    // the button list: "Y/N/A" leaves A as button 1.
    if (hasYes || hasNo) {
        int kept = 0;
        for (int j = 1; j <= h.WyndBtnCount; ++j)
            if (h.WyndBtns[j].IsOption) h.WyndScratchBtns[++kept] = h.WyndBtns[j];
        for (int j = 1; j <= kept; ++j)
            h.WyndBtns[j] = h.WyndScratchBtns[j];
        h.WyndBtnCount = kept;
    }
    // Clears the slots behind the last button, so no caption or key of an earlier question remains
    // there.
    for (int j = h.WyndBtnCount + 1; j <= WyndMaxBtns; ++j)
        h.WyndBtns[j] = WyndbtnType{};

    TPromptBarDefault def = TPromptBarDefault::None;
    // -1 means that no option button is the default; found indexes start at 1.
    h.WyndDefaultBtnNdx = -1;
    if (!answer.empty()) {
        const char c = answer[0];
        if ((c == 'Y' || c == 'y') && hasYes) {
            def = TPromptBarDefault::Yes;
        } else if ((c == 'N' || c == 'n') && hasNo) {
            def = TPromptBarDefault::No;
        } else {
            h.WyndDefaultKey = std::string(1, c);
            // Compares the first character of the answer with the button keys. Case matters: "a"
            // does not find the key "A", and the bar then opens without a default.
            for (int j = 1; j <= h.WyndBtnCount && h.WyndDefaultBtnNdx < 0; ++j)
                if (h.WyndBtns[j].Key == h.WyndDefaultKey) h.WyndDefaultBtnNdx = j;
            if (h.WyndDefaultBtnNdx > 0) {
                Log("DefaultBtnNdx:=" + std::to_string(h.WyndDefaultBtnNdx));
                def = TPromptBarDefault::Option;
            } else {
                Log("DefaultBtnKeyNotFound-" + h.WyndDefaultKey);
            }
        }
    }
    HideWyndRow24();
    EnsureYNXDialogForm();
    // Unlike the fixed questions, this one is passed to the bar on each check that gets here,
    // because its choices or default can change under the same message.
    ShowPromptBar({message, def, false, hasYes, hasNo});
    return true;
}

bool WyndContinuePrompt(const std::string& r)
{
    int p = PosAnyCase("PRESS RETURN", r);
    if (p == 0) p = PosAnyCase("PRESS ENTER", r);
    if (p == 0) return false;
    FindInputFields();
    // The field must start at least 15 columns after the phrase begins: with "PRESS RETURN" in
    // columns 10 to 21, the field has to be at column 25 or later.
    const tBevels* field = LastRow24FieldFrom(p + 15);
    if (!field) return false;
    // The message is everything in front of the field, including the phrase itself.
    const std::string message = pf::Trim(Cols(r, 1, field->Col));
    HostPrompts.WyndLastPrompt = message;
    HostPrompts.WyndBtnCount = 0;
    HideWyndRow24();
    ShowPromptBar({message, TPromptBarDefault::No, true, false, false});
    return true;
}

// --- Trimbel --------------------------------------------------------------------------------------------

std::string AmpersandAsAnd(const std::string& s)
{
    return pf::StringReplace(s, "&", "and", true, false);
}

// Shows a Trimbel question; the answer's keys go to the host.
void TrimbelBox(const char* tag, const std::string& text, bool yesNo, const std::string& yesKeys,
                const std::string& noKeys)
{
    const std::string shown = pf::Trim(text);
    Log(tag + shown);
    // A plain message has one possible reply, so CR goes out whatever the dialog returned.
    if (!yesNo) {
        MessageDlgCentred(shown, pf::TMsgDlgType::Information, pf::mbOK, 0);
        Send(std::string(1, CR));
        return;
    }
    const int answer = MessageDlgCentred(shown, pf::TMsgDlgType::Confirmation, pf::mbYes | pf::mbNo, 0);
    // Any result other than Yes is answered as No, so the host does not stay waiting for a reply.
    Send(answer == pf::mrYes ? yesKeys : noKeys);
}

// Tests the wordings in turn and shows at most one box. The box gets the text in front of the
// recognised phrase, and the key instructions are left out.
bool TrimbelRow23(const std::string& row23)
{
    int at = pf::Pos("Press <Enter>", row23);
    if (at == 0) at = pf::Pos("Press ENTER", row23);
    if (at > 0) {
        TrimbelBox("TKmsg1=", Cols(row23, 1, at), false, "", "");
        return true;
    }
    at = pf::Pos("<Enter> for Yes, <Esc> for No", row23);
    if (at > 0) {
        TrimbelBox("TKmsg2=", Cols(row23, 1, at), true, "\r", std::string(1, ESC));
        return true;
    }
    at = YesNoQuestionMark(row23);
    if (at > 0) {
        // The end column is exclusive, so "+ 1" keeps the question mark: "Add A & B? [YN]" is
        // shown as "Add A and B?".
        TrimbelBox("TKmsg3=", AmpersandAsAnd(Cols(row23, 1, at + 1)), true, "Y\r", "N\r");
        return true;
    }
    return false;
}

bool TrimbelRow24(const std::string& row23, const std::string& row24)
{
    int at = pf::Pos("Press <Enter>", row24);
    // "Press ENTER to continue" is kept out of this test and handled at the end of the function,
    // where it gives a box only together with "Not processed".
    if (at == 0 && !Contains(row24, "Press ENTER to continue")) at = pf::Pos("Press ENTER", row24);
    if (at > 0) {
        // A message can run over both rows, so row 23 is put in front of the part found on row 24.
        TrimbelBox("TKmsg4=", row23 + Cols(row24, 1, at), false, "", "");
        return true;
    }
    at = pf::Pos("<Enter> for Yes, <Esc> for No", row24);
    if (at > 0) {
        // No on this row sends ESC twice, where the same wording on row 23 sends it once.
        TrimbelBox("TKmsg5=", row23 + Cols(row24, 1, at), true, "\r", std::string(2, ESC));
        return true;
    }
    at = YesNoQuestionMark(row24);
    if (at > 0) {
        TrimbelBox("TKmsg6=", AmpersandAsAnd(Cols(row24, 1, at + 1)), true, "y\r", "n\r");
        return true;
    }
    if (Contains(row24, "Not processed") && Contains(row24, "Press ENTER to continue")) {
        TrimbelBox("TKmsg7=", "Not processed.", false, "", "");
        return true;
    }
    return false;
}

// --- Status rows ----------------------------------------------------------------------------------------

bool LitStatusCell(int row, bool byColour)
{
    // Only the first five columns are looked at, and blank or NUL cells do not count even when
    // they carry the highlight.
    for (int c = 1; c <= 5; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        if (ch == ' ' || ch == 0) continue;
        if (byColour ? Screen.CurrScreenAttribs(row, c) == 0x1B
                     : (Screen.CurrScreenXAttribs(row, c) & XAttrInverse) != 0)
            return true;
    }
    return false;
}

void SetPanelHeight(TmyPanel* panel, int height)
{
    // A negative height stands for "none saved" and leaves the panel as it is.
    if (panel && height >= 0) panel->resize(panel->width(), height);
}

}  // namespace

// --- Pure pieces ----------------------------------------------------------------------------------------

int PosAnyCase(const std::string& sub, const std::string& s)
{
    return pf::Pos(pf::UpperCase(sub), pf::UpperCase(s));
}

int YesNoQuestionMark(const std::string& row)
{
    static const pf::TPattern question = pf::TPattern::Compile("?  *[YN]");
    int start = 1;
    // Search moves start to the column of the match, which is the question mark; without a match
    // the result is 0, as with Pos.
    return question.Search(row, start) > 0 ? start : 0;
}

// Builds a button from one choice of the host's list. The key is the first capital letter or, if
// there is none, a leading digit: "sAve" gives the caption "s&Ave" and the key "A". A token with
// neither, such as "quit", gets an empty key, and WyndOptionPrompt then leaves it out unless it is
// a Yes or No spelling.
WyndbtnType WyndButtonFor(const std::string& token)
{
    WyndbtnType b;
    b.IsOption = !(token == "Y" || token == "Yes" || token == "YES" || token == "N" || token == "No" ||
                   token == "NO");
    char hot = 0;
    for (char ch : token)
        if (ch >= 'A' && ch <= 'Z') {
            hot = ch;
            break;
        }
    if (hot == 0 && !token.empty() && token[0] >= '0' && token[0] <= '9') hot = token[0];
    for (char ch : token) {
        if (hot != 0 && ch == hot) b.Caption += '&';
        // A host's own "&" shows as itself: the only accelerator mark is the one put here.
        if (ch == '&') b.Caption += '&';
        b.Caption += ch;
    }
    if (hot != 0) b.Key = std::string(1, hot);
    return b;
}

// --- The recognisers ------------------------------------------------------------------------------------

void DECheckWyndMsg()
{
    toLog("CheckWyndMsg");
    THostPrompts& h = HostPrompts;
    // Runs once per arrival of host data. A repeated call with the same count leaves the bar and
    // WyndPromptShowing as they are.
    if (DataArrival.TriggerAvailCount == h.WyndLastTriggerCount) {
        toLog("noNewData-exit");
        return;
    }
    h.WyndLastTriggerCount = DataArrival.TriggerAvailCount;
    const std::string r = TerminalRowText(24);
    const TFamilySettings& s = FamilySettings;
    // The checks below look for the answer's field on row 24 themselves: a bar left from the last screen
    // must not hide it from them.
    FinderSettings.WyndPromptShowing = false;
    // The order matters: the fixed wordings are tried first, and the || operators stop at the
    // first recogniser that succeeds, so one question opens one bar.
    const bool found = FixedWyndPrompt(r) || (s.WyndDialog6 && WyndOptionPrompt(r)) ||
                       (s.WyndDialog7 && WyndContinuePrompt(r));
    // While the question stands as the prompt bar, its row is the bar's and holds no field of the form.
    FinderSettings.WyndPromptShowing = found;
    if (found) {
        toLog("WyndMsgFound");
        return;
    }
    toLog("WyndMsgNotFound");
    // Forgetting the text lets the same question open the bar again when it returns after a screen
    // without one.
    h.WyndLastPrompt.clear();
    HideYNDialogs();
}

void DECheckTrimbelMessages()
{
    const std::string row23 = Row80(23), row24 = Row80(24);
    // Row 24 is examined only when row 23 led to no box, so one check shows at most one.
    if (!TrimbelRow23(row23)) TrimbelRow24(row23, row24);
}

// Handles the Tolva message row. TolvaPromptHandled and TolvaHelpPromptSeen describe the latest
// completed look at the row, and the dialog's answer goes to the host as a single key.
void TGUIform::CheckTolvamsg()
{
    THostPrompts& h = HostPrompts;
    // The dialog below is modal and new data can start this check again while it is open; the flag
    // stops a second box.
    if (h.TolvaMsgBoxOpen) return;
    h.TolvaPromptHandled = false;
    h.TolvaHelpPromptSeen = false;
    const std::string m = pf::Trim(Row80(24));
    const bool changed = m != h.TolvaLastMsg;
    if (changed) {
        Log("----Tolvamsg-" + m);
        Log("prevTolvamsg-" + h.TolvaLastMsg);
    }
    h.TolvaLastMsg = m;
    // The inverse bit at column 40 tells a message bar from ordinary text on row 24.
    if ((Screen.CurrScreenXAttribs(24, 40) & XAttrInverse) == 0) return;
    int at = 0, len = 0;
    // Comes before the test for a changed text, so an unchanged help prompt is hidden again
    // whenever the host has redrawn it.
    if (pf::WildcardSearch(m, "[?]", 1, at, len)) {
        h.TolvaHelpPromptSeen = true;
        HideRow(24);
        return;
    }
    if (!changed) return;
    if (Contains(m, "This Is Your Home Menu -->")) {
        MessageDlgCentred("This is your home menu.  There are no previous menus.", pf::TMsgDlgType::Information,
                          pf::mbOK, 0);
        OutputString("\r");
        return;
    }
    std::string text;
    pf::TMsgDlgButtons buttons = 0;
    if (Contains(m, "(Y/N/A):")) {
        // The trimmed row must end with the choices; if something already follows the colon, no
        // box is shown.
        if (!m.ends_with("(Y/N/A):")) return;
        // 8 is the length of "(Y/N/A):"; the 6 below is that of "(Y/N):".
        text = m.substr(0, m.size() - 8);
        buttons = pf::mbYes | pf::mbNo | pf::mbAbort;
    } else if (Contains(m, "(Y/N):")) {
        if (!m.ends_with("(Y/N):")) return;
        text = m.substr(0, m.size() - 6);
        buttons = pf::mbYes | pf::mbNo;
    } else if (Contains(m, "-->")) {
        text = m.substr(0, m.size() - 3);
        buttons = pf::mbOK;
    } else {
        return;
    }
    h.TolvaPromptHandled = true;
    HideRow(24);
    int left = 0, top = 0, width = 0, height = 0;
    // The box is placed relative to the first visible window in this order: custom form 0, the
    // browse form, then the data-entry form. If there is none of them, the sizes stay 0 and so
    // does the position.
    if (CDEFormVisible(0)) {
        CDEFormRect(0, left, top, width, height);
    } else if (BrowseFormVisible()) {
        BrowseFormRect(left, top, width, height);
    } else if (TDataEntryForm* de = DataEntryForm()) {
        left = de->x();
        top = de->y();
        width = de->width();
        height = de->height();
    }
    // Scales a screen column to the window's width: column 1 gives the left edge and column 80
    // gives left + width. Rows 1 to 25 are scaled to the height in the same way.
    const int x = left + static_cast<int>((AppSwitches.DialogMsgRight - 1) / 79.0 * width);
    const int y = top + static_cast<int>((AppSwitches.DialogMsgBottom - 1) / 24.0 * height);
    Log("MessageDlgPos2-" + text);
    h.TolvaMsgBoxOpen = true;
    const int answer = StayOnTopMessageDlg(text, pf::TMsgDlgType::Confirmation, buttons, 0, x, y);
    h.TolvaMsgBoxOpen = false;
    // Yes, No and Abort go out as a bare letter without CR; any other result sends nothing.
    switch (answer) {
    case pf::mrOk: OutputString("\r"); break;
    case pf::mrYes: OutputString("Y"); break;
    case pf::mrNo: OutputString("N"); break;
    case pf::mrAbort: OutputString("A"); break;
    default: break;
    }
}

void TGUIform::checkBrenikmsg()
{
    THostPrompts& h = HostPrompts;
    if (h.BrenikMsgBoxOpen) return;
    const std::string m = pf::Trim(Row80(24));
    const bool changed = m != h.BrenikLastMsg;
    if (changed) {
        Log("----Brenikmsg-" + m);
        Log("prevBrenikmsg-" + h.BrenikLastMsg);
    }
    // Stored before the box opens, so the same text found again after the answer does not count as
    // new.
    h.BrenikLastMsg = m;
    if (!changed || !Contains(m, "->->")) return;
    HideRow(24);
    Log("MessageDlg-" + m);
    h.BrenikMsgBoxOpen = true;
    MessageDlgCentred(m, pf::TMsgDlgType::Confirmation, pf::mbOK, 0);
    h.BrenikMsgBoxOpen = false;
    OutputString("\r");
}

void TGUIform::checkBrenikmsgOnRptMenu()
{
    THostPrompts& h = HostPrompts;
    // While the dialog is showing, a further check must not fill it again.
    if (auto* shown = pf::Application().FindForm<TdynamicMsgForm>(); shown && shown->isVisible()) return;
    std::string m = pf::Trim(Row80(23));
    // Cuts the row after the nine characters of "[C]ancel?", so an answer echoed behind it does
    // not make the message look new.
    if (const std::size_t at = m.find("[C]ancel?"); at != std::string::npos) m.resize(at + 9);
    const bool changed = m != h.BrenikLastReportMsg;
    const bool report = m.starts_with("REPORT #:");
    if (changed && report) {
        Log("----Brenik23msg-" + m);
        Log("prevBrenik23msg-" + h.BrenikLastReportMsg);
    }
    h.BrenikLastReportMsg = m;
    int p = 0, len = 0;
    if (!changed || !report || !pf::WildcardSearch(m, "[F]oreground, *[D]ebug, or [C]ancel?", 1, p, len)) return;
    HideRow(23);
    TdynamicMsgForm* form = FindOrCreateForm<TdynamicMsgForm>();
    int bLeft = 0, bTop = 0, bWidth = 0, bHeight = 0;
    BrowseFormRect(bLeft, bTop, bWidth, bHeight);
    // Captions and button heights are set once for the form; the widths, the horizontal positions
    // and the Background button are worked out again for each message.
    if (!h.BrenikReportFormMade) {
        h.BrenikReportFormMade = true;
        const char* captions[] = {"", "Foreground", "Background", "Debug", "Cancel"};
        for (int n = 1; n <= 4; ++n) {
            QPushButton* b = form->Button(n);
            b->setText(QString::fromLatin1(captions[n]));
            b->setVisible(n != 2);
            b->move(b->x(), form->height() - 40);
        }
        if (bHeight > 0) form->move(form->x(), bTop + (bHeight - form->height()) / 2);
    }
    // The title is the text in front of the choices, that is, the report's number and what follows
    // it.
    form->setWindowTitle(QString::fromLatin1("Prepare ") + pf::FromCp1252(m.substr(0, p - 1)));
    const int bw = form->Button(1)->width();
    // The host does not offer Background for every report; the " *" in the pattern above lets the
    // prompt match with or without it.
    const bool background = Contains(m, "[B]ackground");
    // With Background there are four buttons and five gaps of 10: for a button width of 75 that is
    // 300 + 50 = 350.
    form->resize(4 * bw + (background ? 50 : 40), form->height());
    form->Button(2)->setVisible(background);
    int x = 10;
    for (int n = 1; n <= 4; ++n) {
        // Skipping the hidden button closes the gap: at width 75 the three others stand at 10, 95
        // and 180.
        if (n == 2 && !background) continue;
        form->Button(n)->move(x, form->Button(n)->y());
        x += bw + 10;
    }
    // Without a browser window to centre on the dialog stays where it is, not off the screen.
    if (bWidth > 0) form->move(bLeft + (bWidth - form->width()) / 2, form->y());
    Log("dynamicMsg-" + m);
    pf::ShowModalForm(*form);
}

void TGUIform::handleHalbekAbort()
{
    toLog("handleHalbekAbort");
    // Done before the visibility test, so the screen is enabled again even when the abort is then
    // ignored.
    EnableScreen();
    const TDataEntryForm* de = DataEntryForm();
    if ((de && de->isVisible()) || isVisible()) {
        toLog("Ignore-HalbekAbort");
        return;
    }
    // An ini value is a single line, so "<CR>" in it stands for a line break.
    const std::string text = pf::StringReplace(
        ConfigIni().ReadString("Messages", "Halbek-AbortMsg",
                               "Program Aborted!\rPlease press [Yes] to go to terminal view."),
        "<CR>", "\r", true, false);
    if (MessageDlgCentred(text, pf::TMsgDlgType::Error, pf::mbYes | pf::mbNo, 0) == pf::mrYes)
        RawTermStart();
    else
        toLog("DoNothing");
}

// Lets the form show rows 23 and 24 while the host has a message there and takes the space back
// afterwards. SavedLastRow and SavedPanelHeight hold the values from before the growth: a last row
// of 22 becomes 24 when a message lights up and returns to 22 when it goes dark.
void DEAdjustStatusRows()
{
    THostPrompts& h = HostPrompts;
    TFinderSettings& s = FinderSettings;
    TmyPanel* panel = DEForm.DEPanels[1];
    // A negative value means not yet taken, so the first call records the configured last row.
    if (h.SavedLastRow < 0) h.SavedLastRow = s.DELastRow;
    const bool row23Lit = LitStatusCell(23, Families.ProgressNT);
    const bool row24Lit = LitStatusCell(24, Families.ProgressNT);
    const bool useImage = s.UseBackGroundImage;
    if (row23Lit || row24Lit) {
        // The rows are already shown, either by configuration or by an earlier growth, so repeated
        // checks change nothing.
        if (s.DELastRow >= 24) return;
        const std::string row23 = Row80(23);
        // The arrow-key hint is not a message worth extra rows.
        if (Contains(row23, "Use arrow-keys") || Contains(row23, "USE ARROW-KEYS")) {
            if (s.DELastRow != h.SavedLastRow) {
                s.DELastRow = h.SavedLastRow;
                if (!useImage) SetPanelHeight(panel, h.SavedPanelHeight);
            }
            return;
        }
        h.SavedLastRow = s.DELastRow;
        // KelmarSwitch needs both rows lit; other families grow for either one, unless their two
        // rows are marked as independent.
        const bool grow = Families.KelmarSwitch ? row23Lit && row24Lit : !Families.row23and24msgsIndependent;
        // The panel grows only with the rows it shows: growing it while DELastRow stays would add a row
        // at every check.
        if (!grow) return;
        s.DELastRow = 24;
        if (!useImage && panel) {
            h.SavedPanelHeight = panel->height();
            // Adds one row height per row gained: from last row 22 with a height of 20, the panel
            // grows by 40.
            SetPanelHeight(panel, h.SavedPanelHeight + (24 - h.SavedLastRow) * DELayout.DERowHeight);
        }
        return;
    }
    // Only what a growth above changed is given back: a panel the form laid out again since (a resize)
    // keeps its new size.
    if (s.DELastRow == h.SavedLastRow) return;
    s.DELastRow = h.SavedLastRow;
    if (!useImage) {
        // The panel keeps its painted picture, so the row's old pixels are cleared before the
        // height is given back.
        DEClearRow23inDEPanel();
        if (panel && h.SavedPanelHeight >= 0 && panel->height() != h.SavedPanelHeight)
            SetPanelHeight(panel, h.SavedPanelHeight);
    }
}

void DEClearRow23inDEPanel()
{
    toLog("ClearRow23inDEPanel1");
    TmyPanel* panel = DEForm.DEPanels[1];
    if (!panel) return;
    const TDEAppearance& a = DEAppearance;
    // The number of rows above the strip to clear: with 22 rows of height 20 and no top offset,
    // painting starts at y = 440.
    int rowsDown = a.DEColorByAttributes ? 21 : 22;
    if (Families.HaskinSwitch || Families.HanvorSwitch) rowsDown = 20;
    const int cw = DEForm.DELayoutCharWidth, rh = DEForm.DELayoutRowHeight;
    const int top = DEForm.DEScreenTopOffset + rowsDown * rh;
    {
        // The block ends the painter before the panel is asked to repaint from this canvas.
        QPainter p(&panel->Canvas());
        p.setFont(DEQFont(a.AttribFonts[0]));
        const QColor back = TColorToQColor(a.AttribColors[0]);
        // Each cell is filled without the InterRowSpace at its bottom, so what is drawn between
        // the rows stays.
        for (int c = 1; c <= 80; ++c)
            p.fillRect(QRect(DEForm.DEScreenLeftOffset + (c - 1) * cw, top, cw, rh - InitSettings.InterRowSpace),
                       back);
    }
    panel->update();
}

void ResetHostPromptsForTests()
{
    HostPrompts = THostPrompts{};
    HostPromptNeighbours = THostPromptNeighbours{};
}
