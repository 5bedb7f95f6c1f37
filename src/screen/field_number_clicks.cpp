/*
 * Turns a mouse click on the character screen into the item number printed near it and sends that
 * number to the host, followed by a carriage return. The row is copied out of the screen model as
 * plain text, searched with a family's number pattern, trimmed of the pattern's surrounding bytes
 * and handed to the main window. Columns are 1-based throughout, while string offsets are 0-based,
 * hence the many "- 1" conversions.
 */
#include "screen/field_number_clicks.h"

#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "platform/app/application.h"
#include "platform/text/picture.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/init_patterns.h"

#include <algorithm>

namespace {

// The width of the text a click is read against: the host's numbered items stand in the first 80
// columns.
constexpr int ClickTextWidth = 80;
// PatternToLeft gives up at this many blanks in a row between the match and the click.
constexpr int MaxBlankRun = 7;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

}  // namespace

std::string ClickRowText(int row, int width)
{
    // Row() is read only for a valid row, and the width is clamped, so the byte copy stays inside
    // one row of the model.
    if (row < 1 || row > MaxScreenRows) return {};
    width = std::clamp(width, 0, MaxScreenCols);
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)),
                       static_cast<std::size_t>(width));
}

bool ClickRowContains(int row, const std::string& text)
{
    return ClickRowText(row, MaxScreenCols).find(text) != std::string::npos;
}

std::string CutMatch(const std::string& match, int front, int back)
{
    // For " 12. " with front 1 and back 2, keep is 5 - 1 - 2 = 2 and the result is "12".
    const int keep = static_cast<int>(match.size()) - front - back;
    if (front < 0 || back < 0 || keep <= 0) return {};
    return match.substr(static_cast<std::size_t>(front), static_cast<std::size_t>(keep));
}

bool ClickNumberPasses(const std::string& number)
{
    return pf::PictureMatch("09", number);
}

std::string TwoMatchRule(const pf::TPattern& pattern, const std::string& text, int col)
{
    int first = 1;
    const int firstLen = pattern.Search(text, first);
    if (firstLen <= 0 || first >= col) return {};
    // Search takes the start column in this variable and leaves the match's column there, so first
    // still names the first match when the second one is rejected.
    int second = first + firstLen;
    const int secondLen = pattern.Search(text, second);
    if (secondLen > 0 && second < col)
        return text.substr(static_cast<std::size_t>(second - 1), static_cast<std::size_t>(secondLen));
    return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(firstLen));
}

void SendClickKeys(const std::string& keys)
{
    if (keys.empty()) return;
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>())
        gui->OutputString(keys);
    else
        Log("ClickKeysNotSent");
}

void PatternToLeft(const pf::TPattern& pattern, int row, std::string& match, int& startCol, int col)
{
    match.clear();
    // startCol is both input and output: its start value must be saved before the reset to 0 that
    // makes every early return below mean "no match".
    const int from = std::max(1, startCol);
    startCol = 0;
    if (col < 1 || col > MaxScreenCols) return;
    const std::string text = ClickRowText(row, ClickTextWidth);
    if (text.empty()) return;
    int keptStart = 0, keptLen = 0;
    for (int next = from; next <= static_cast<int>(text.size());) {
        int at = next;
        const int len = pattern.Search(text, at);
        if (len <= 0 || at > col) break;
        keptStart = at;
        keptLen = len;
        // The next search starts behind the match just kept, so matches do not overlap and the
        // loop ends with the one nearest to the click.
        next = at + len;
    }
    if (keptLen <= 0 || keptStart > col) return;
    // What stands between the number and the click must still read as one item of the host's list.
    int blanks = 0;
    for (int c = keptStart; c <= col; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        if (ch == ' ') {
            // For a match in columns 5 to 7 followed by blanks, a click at column 13 has crossed
            // six blanks and still counts; column 14 makes seven and fails.
            if (++blanks >= MaxBlankRun) return;
        } else {
            blanks = 0;
        }
        if (IsFrameChar(ch) || DEMaps.FieldCells(row, c) != 0) return;
    }
    match = text.substr(static_cast<std::size_t>(keptStart - 1), static_cast<std::size_t>(keptLen));
    startCol = keptStart;
}

void CheckWyndfieldSelection(int row, int col)
{
    if (!FinderSettings.WyndFieldsEnabled) return;
    if (row < 1 || row > MaxScreenRows) {
        Log("CheckWyndfieldSelection-BadRow=" + std::to_string(row));
        return;
    }
    const TInitPatterns& p = InitPatterns;
    // Walks upwards from the clicked row. The first row with a match left of the click decides,
    // even if its number then fails the check and nothing is sent.
    for (int r = row; r >= 1; --r) {
        const std::string text = ClickRowText(r, ClickTextWidth);
        const pf::TPattern* followUp = &p.WyndFieldNumPattern2;
        int at = 1;
        int len = p.WyndFieldNumPattern1.Search(text, at);
        if (len <= 0) {
            at = 1;
            len = p.WyndFieldNumPattern2.Search(text, at);
        }
        if (len <= 0) {
            at = 1;
            len = p.NumberDotAnyPattern.Search(text, at);
            // The second search on the row uses WyndFieldNumPattern2 after a hit of either Wynd
            // pattern, and the looser pattern only when that one made the first hit.
            followUp = &p.NumberDotAnyPattern;
        }
        if (len <= 0 || at >= col) continue;
        std::string taken = text.substr(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(len));
        int next = at + len;
        const int nextLen = followUp->Search(text, next);
        if (nextLen > 0 && next < col)
            taken = text.substr(static_cast<std::size_t>(next - 1), static_cast<std::size_t>(nextLen));
        // Drops a leading blank and the last two bytes of the match: " 7. " becomes "7".
        const std::string number = CutMatch(taken, taken[0] == ' ' ? 1 : 0, 2);
        if (ClickNumberPasses(number)) SendClickKeys(number + "\r");
        return;
    }
}

void CheckKwerinfieldSelection(int row, int col)
{
    // The prompt on row 23 is the only sign that a number is wanted; without it the click sends
    // nothing.
    if (col < 1 || col > ClickTextWidth || !ClickRowContains(23, "Change Which Field")) return;
    std::string match;
    int start = 1;
    PatternToLeft(InitPatterns.KwerinFieldNumPattern, row, match, start, col);
    if (!match.empty()) SendClickKeys(CutMatch(match, 0, 1) + "\r");
}
