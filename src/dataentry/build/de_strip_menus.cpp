/*
 * Turns clicks in the strip-menu pages into cursor movement on the host screen. A link click is
 * parsed into a row and column and passed to SelectSM at once, while a radio or SEND click is
 * answered with a list of actions that the caller carries out. Both paths check the page's folder
 * before producing keys, and a refusal leaves a log entry. The period keys depend on where the
 * highlight stands in the current screen, so they hold for the screen as it is at the click.
 */
#include "dataentry/build/de_strip_menus.h"

#include "dataentry/build/de_handoff_services.h"
#include "platform/text/strings.h"
#include "screen/panel_clicks.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/records/current_screen.h"

namespace {

constexpr int VK_LEFT = 37;
constexpr int VK_RIGHT = 39;
constexpr int PeriodRow = 20;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// The text is queued in the outcome and not written here, so it keeps its place among the other
// actions.
void AddLog(THtmlOutcome& out, const std::string& text)
{
    THtmlAction a;
    a.Kind = THtmlActionKind::Log;
    a.Text = text;
    out.Actions.push_back(std::move(a));
}

void AddSend(THtmlOutcome& out, const std::string& keys)
{
    // No keys, no action: a radio button whose period is already highlighted adds nothing, yet the
    // click still counts as handled.
    if (keys.empty()) return;
    THtmlAction a;
    a.Kind = THtmlActionKind::SendKeys;
    a.Text = keys;
    out.Actions.push_back(std::move(a));
}

// 1-based position of text in row, 0 when absent.
int PosIn(const std::string& row, const char* text)
{
    const std::size_t at = row.find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

// "R12C5" gives row 12 and column 5, while "C5R12" fails because the C must follow the R. The row
// may already be written when the column fails, so use the two only after true.
bool StripMenuLinkPlace(const std::string& href, int& row, int& col)
{
    const std::size_t r = href.rfind('R');
    const std::size_t c = href.rfind('C');
    if (r == std::string::npos || c == std::string::npos || c < r) return false;
    return pf::TryStrToInt(href.substr(r + 1, c - r - 1), row) && pf::TryStrToInt(href.substr(c + 1), col);
}

void DEStripMenuClick(const std::string& viewName, const pf::THtmlLink& link, const THtmlPage& page,
                      bool stripMenu2Visible)
{
    Log("StripMenu click");
    if (Screen.CursorRow != 25 || Screen.CursorCol != 79) return;
    if (stripMenu2Visible && viewName == "HTMLStripMenu1") return;
    int row = 0, col = 0;
    if (!StripMenuLinkPlace(link.Href, row, col)) return;
    if (!PageFromOwnFolders(page)) {
        Log("HTMLclick_refused:StripMenu;page=" + page.File);
        return;
    }
    SelectSM(row, col);
    DEFormState.HTMLClickPending = true;
}

std::string StripMenuPeriodKeys(const std::string& value)
{
    std::string row;
    int highlight = 0;
    for (int c = 1; c <= 80; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(PeriodRow, c);
        row += static_cast<char>(ch);
        // Takes the first non-blank inverse cell. It must be the first letter of a word to match
        // below: with "Month" starting at column 20, a highlight at 20 and the value "Year" give
        // one right key.
        if (highlight == 0 && ch != ' ' && (Screen.CurrScreenXAttribs(PeriodRow, c) & XAttrInverse)) highlight = c;
    }
    const std::string right = GetKeySequence(VK_RIGHT);
    const std::string left = GetKeySequence(VK_LEFT);
    // With no highlight and none of the words on the row the highlight counts as on "Daily" (0 == 0).
    if (PosIn(row, "Daily") == highlight) {
        if (value == "Month") return right;
        if (value == "Year") return right + right;
    } else if (PosIn(row, "Month") == highlight) {
        if (value == "Daily") return left;
        if (value == "Year") return right;
    } else if (PosIn(row, "Year") == highlight) {
        if (value == "Daily") return left + left;
        if (value == "Month") return left;
    }
    return {};
}

THtmlOutcome HTMLStripMenu1ObjectClick(const pf::THtmlObjectClick& click, const THtmlPage& page)
{
    THtmlOutcome out;
    const pf::THtmlControl& c = click.Control;
    const bool radio = c.Kind == "radio";
    const bool send = pf::UpperCase(c.OnClick) == "SEND";
    if (!radio && !send) return out;
    if (!PageFromOwnFolders(page)) {
        AddLog(out, "HTMLclick_refused:ONCLICK;page=" + page.File);
        out.Handled = true;
        return out;
    }
    const std::string value = radio ? c.Value : std::string();
    // The period keys go in ahead of the SEND keys, so the highlight has moved before the rest is
    // sent.
    if (radio) AddSend(out, StripMenuPeriodKeys(value));
    if (send) AddSend(out, ExpandKeyTokens(value));
    out.Handled = true;
    return out;
}
