/*
 * Fills text templates with pieces of the current host screen. A marker such as ##R5;10;20## names
 * a row, a column and a length, and is replaced by those screen cells, either plain or escaped for
 * HTML. For a whole file, the template is read, checked for its opt-in word, filled line by line,
 * then has its variables expanded and is written to a copy beside it. The screen is read as it
 * stands at the call, so it must already hold the wanted content.
 */
#include "services/screen_templates.h"

#include "platform/fs/files.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/text_helpers.h"
#include "services/variables.h"

#include <algorithm>

namespace {

constexpr int MarkerLines = 3;

int PosIgnoringCase(const std::string& sub, const std::string& s, int from = 1)
{
    return pf::Pos(pf::UpperCase(sub), pf::UpperCase(s), from);
}

// "row;column;length" with blanks allowed around each number.
bool ReadPiece(const std::string& text, int& row, int& col, int& length)
{
    const int first = pf::Pos(";", text);
    const int second = first == 0 ? 0 : pf::Pos(";", text, first + 1);
    // Two semicolons are required; a third would fall into the length text and make its conversion
    // fail.
    if (second == 0) return false;
    const int size = static_cast<int>(text.size());
    return pf::TryStrToInt(pf::Trim(pf::Copy(text, 1, first - 1)), row) &&
           pf::TryStrToInt(pf::Trim(pf::Copy(text, first + 1, second - first - 1)), col) &&
           pf::TryStrToInt(pf::Trim(pf::Copy(text, second + 1, size)), length);
}

std::string ScreenStretch(int row, int col, int length)
{
    std::string text;
    if (row < 1 || row > MaxScreenRows || length <= 0) return text;
    // Widened so that a huge column plus length from a template cannot overflow before it is cut
    // to the screen width.
    const long long last = std::min<long long>(static_cast<long long>(col) + length - 1, MaxScreenCols);
    // Cells left of column 1 are dropped, not padded: column -1 with length 5 ends at 3 and gives
    // three cells.
    for (long long c = std::max(col, 1); c <= last; ++c) {
        unsigned char cell = Screen.CurrScreenChars(row, static_cast<int>(c));
        // For this family, horizontal frame characters become blanks in the filled text.
        if (Families.QueskSwitch && cell == FrameHoriz) cell = ' ';
        text += static_cast<char>(cell);
    }
    return text;
}

// Lines as the template holds them: CR LF, LF or a lone CR ends one.
pf::TStringList ReadLines(const std::string& fileName, bool& ok)
{
    pf::TStringList lines;
    std::string bytes;
    ok = pf::ReadFileBytes(fileName, bytes);
    if (ok) lines.SetText(bytes);
    return lines;
}

std::string Substitute(const std::string& line, bool asHtml)
{
    std::string result = line;
    int from = 1;
    for (;;) {
        const int open = PosIgnoringCase("##R", result, from);
        if (open == 0) break;
        // In "A##R5;10;3##B" open is 2 and close is 11, so the six characters from position 5 are
        // the piece "5;10;3".
        const int close = pf::Pos("##", result, open + 3);
        // A marker without its closing signs ends the search and stays in the line.
        if (close == 0) break;
        int row = 0, col = 0, length = 0;
        if (!ReadPiece(pf::Copy(result, open + 3, close - open - 3), row, col, length)) {
            if (LogState.LoggingEnabled)
                toLog("Error:SubstituteScreenText=" + pf::Copy(result, open, close + 2 - open));
            // An unreadable marker is left in place and stepped over; without this the loop would
            // find it again forever.
            from = close + 2;
            continue;
        }
        const std::string stretch = ScreenStretch(row, col, length);
        const std::string inserted = asHtml ? HtmlEscape(stretch) : stretch;
        pf::Delete(result, open, close + 2 - open);
        pf::Insert(inserted, result, open);
        // Continues after the inserted text, so screen content that looks like a marker is not
        // expanded.
        from = open + static_cast<int>(inserted.size());
    }
    return result;
}

}  // namespace

std::string SubstituteScreenText(const std::string& line)
{
    return Substitute(line, false);
}

std::string SubstituteScreenTextAsHtml(const std::string& line)
{
    return Substitute(line, true);
}

bool ApplyScreenTemplate(const std::string& fileName, std::string& copyName)
{
    if (!SessionState.SessionConnected) return false;
    bool ok = false;
    const pf::TStringList lines = ReadLines(fileName, ok);
    if (!ok) return false;
    bool marked = false;
    // The opt-in word counts only within the first three lines, in any letter case.
    for (int i = 0; i < std::min(lines.Count(), MarkerLines) && !marked; ++i)
        marked = PosIgnoringCase("Legacy-Substitute", lines[i]) > 0;
    if (!marked) return false;

    pf::TStringList filled;
    for (const std::string& templateLine : lines) {
        std::string line =
            PosIgnoringCase("##R", templateLine) > 0 ? SubstituteScreenTextAsHtml(templateLine) : templateLine;
        ExpandQLvariables(line);
        filled.Add(line);
    }
    const std::string ext = pf::ExtractFileExt(fileName);
    // For example, "order.htm" is written as "order-temp.htm", leaving the template unchanged.
    const std::string name = pf::ChangeFileExt(fileName, "") + "-temp" + ext;
    if (!pf::WriteFileBytes(name, filled.Text())) {
        if (LogState.LoggingEnabled) toLog("Error:ApplyScreenTemplate=" + name);
        return false;
    }
    // Set only on success; after a false result the caller's name is untouched.
    copyName = name;
    return true;
}
