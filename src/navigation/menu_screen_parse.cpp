/*
 * Turns a menu screen into navigation slots. ParseMenuScreen first finds the title rows and the
 * menu's extent for the families that need it, then has MenuScreenLine rewrite the screen rows
 * into MenuParse.NavLines, and last lets NextNavItem cut the requested rows into items with
 * SplitNavItem. The steps share MenuParse and the title rows in TrigSettings, so their order
 * matters: the splitter cuts title rows differently from the rows below them, and some rewrites
 * use box positions or flags set earlier in the same parse. Some rewriters change the
 * current-screen model itself, not just their own line.
 */
#include "navigation/menu_screen_parse.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"
#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "platform/text/wildcard.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "session/data_arrival.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"

#include <algorithm>
#include <cctype>

TMenuParseState MenuParse;

namespace {

constexpr int LineWidth = 80;
constexpr char Blank = ' ';

unsigned char At(const std::string& s, int pos)  // 1-based; 0 outside
{
    return pos >= 1 && pos <= static_cast<int>(s.size()) ? static_cast<unsigned char>(s[pos - 1]) : 0;
}
// A position outside the string is dropped, so the rewriters can work out columns left of 1 or
// past the end without a check of their own.
void SetAt(std::string& s, int pos, char c)
{
    if (pos >= 1 && pos <= static_cast<int>(s.size())) s[pos - 1] = c;
}
bool IsBlankAt(const std::string& s, int pos)
{
    return pos >= 1 && pos <= static_cast<int>(s.size()) && s[pos - 1] == Blank;
}

// Pads but never cuts: a longer string keeps its length, and callers that need exactly 80
// characters cut it themselves.
std::string PadTo(std::string s, int width)
{
    for (char& c : s)
        if (c == '\0') c = Blank;
    if (static_cast<int>(s.size()) < width) s.append(width - s.size(), Blank);
    return s;
}

// The first `width` characters of row r of the current-screen model; empty cells read as blanks.
std::string ModelLine(int row, int width = LineWidth)
{
    std::string s(width, Blank);
    for (int c = 1; c <= width; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        if (ch != 0) s[c - 1] = static_cast<char>(ch);
    }
    return s;
}

// Row r of the terminal as the host drew it, padded with blanks to `width` characters at least.
std::string TermLine(int row, int width = LineWidth)
{
    return PadTo(TerminalRowText(row), width);
}
unsigned char TermChar(int row, int col)
{
    return At(TerminalRowText(row), col);
}

bool Inverse(int row, int col)
{
    return (Screen.CurrScreenXAttribs(row, col) & XAttrInverse) != 0;
}

// Held to the rows the screen planes have; 0 leaves the row loops with nothing to do.
int ScreenRowsInUse()
{
    return std::max(0, std::min(Screen.ScreenRows, MaxScreenRows));
}
int ScreenColsInUse()
{
    return std::max(1, std::min(Screen.ScreenCols, MaxScreenCols));
}

// Wildcard pattern for the bottom edge of a box: its left corner, anything between, its right
// corner.
const std::string FrameBoxBottom = std::string(1, static_cast<char>(FrameBottomLeft)) + "*" +
                                   std::string(1, static_cast<char>(FrameBottomRight));

bool FindBoxBottom(const std::string& line, int& pos)
{
    int len = 0;
    return pf::WildcardSearch(line, FrameBoxBottom, 1, pos, len);
}

// ---- the family rewrites ------------------------------------------------------------------------------

std::string AstrelLine(int row)
{
    std::string line = ModelLine(row);
    if (row < 4 || row > 22) return line;
    static const pf::TPattern item = pf::TPattern::Compile(" [0-9][0-9]*[ ][ ]*-- ");
    int p = 1;
    const int n = item.Search(line, p);
    // The match starts at p and is n long. For " 5  -- Orders" p is 1 and n is 7: the dashes in 5
    // and 6 are blanked, and the first blank after the number, in 3, becomes a point, which gives
    // " 5." before the text.
    if (n > 0) {
        SetAt(line, p + n - 2, Blank);
        SetAt(line, p + n - 3, Blank);
        for (int i = p + 1; i <= p + n - 4; ++i) {
            if (IsBlankAt(line, i)) {
                SetAt(line, i, '.');
                break;
            }
        }
    } else if (line.find(" ENTER SELECTION ") != std::string::npos) {
        // The prompt row is emptied so that it yields no items.
        line.assign(LineWidth, Blank);
    }
    return line;
}

// Depends on the rows being asked for from the top down. Up to the "NO. " heading the rows pass
// unchanged, the heading itself is blanked, and only the rows after it are read as a table.
// ParseMenuScreen clears KwerinTableSeen before each pass.
std::string KwerinLine(int row)
{
    std::string line = ModelLine(row);
    TMenuParseState& m = MenuParse;
    if (!m.KwerinTableSeen) {
        if (line.compare(0, 4, "NO. ") == 0) {
            m.KwerinTableSeen = true;
            line.assign(LineWidth, Blank);
        }
        return line;
    }
    if (row > 22) return line;
    const std::string a = pf::Trim(line.substr(0, 3));
    if (a.empty()) return line;
    const std::string b = pf::Trim(line.substr(4, 20));
    const std::string c = pf::Trim(line.substr(25, 4));
    const std::string d = pf::Trim(line.substr(30, 50));
    // The table columns 1-3, 5-24, 26-29 and 31-80 are put in a new order: "12", "ORD1", "A" and
    // "Orders" become "12 Orders - ORD1 [A]".
    return PadTo(a + " " + d + " - " + b + " [" + c + "]", LineWidth);
}

// Uses the box rows and item column that ParseMenuScreen sets before the lines are built. Rows
// above the box lose their frame lead-in, rows inside it get a number, and rows below it stay as
// they are.
std::string DastrelLine(int row)
{
    std::string line = ModelLine(row);
    if (row < 6 || row > 19) return line;
    const TMenuParseState& m = MenuParse;
    const char tee = static_cast<char>(FrameLeftTee), horiz = static_cast<char>(FrameHoriz),
               corner = static_cast<char>(FrameTopLeft);
    if (row < m.DastrelBoxTop) {
        if (row == 6) {
            const std::string from = {tee, horiz, corner, horiz, Blank};
            const std::string to = {tee, horiz, corner, '>', Blank};
            line = pf::StringReplace(line, from, to, true, false);
        } else {
            const std::size_t t = line.find(tee);
            // Everything up to and including the first tee is blanked, so the text after the frame
            // is what the item reader meets first.
            if (t != std::string::npos) std::fill(line.begin(), line.begin() + t + 1, Blank);
        }
        return line;
    }
    if (row > m.DastrelBoxBottom) return line;
    const int col = m.DastrelItemCol;
    for (int c = 1; c < col; ++c)
        SetAt(line, c, Blank);
    if (!IsBlankAt(line, col) && col >= 2) {
        // The number given to an item is its screen row, written left of the text with one blank
        // between. With the item column at 13, row 9 puts "9." in columns 10 and 11, and row 12
        // puts "12." in columns 9 to 11.
        SetAt(line, col - 2, '.');
        const std::string number = std::to_string(row);
        if (number.size() == 1) {
            SetAt(line, col - 3, number[0]);
        } else {
            SetAt(line, col - 4, number[0]);
            SetAt(line, col - 3, number[1]);
        }
    }
    return line;
}

// Mirlow and Haskin number their items "1) ": the ")" becomes the mark the item reader splits on.
std::string NumberedItemLine(int row, int firstRow, char mark)
{
    std::string line = ModelLine(row);
    if (row < firstRow || row > 22) return line;
    static const pf::TPattern item = pf::TPattern::Compile("[0-9]) ");
    int p = 1;
    // At most two items a row are marked. The pattern takes one digit, so in "12) Orders" it
    // matches "2) " at 2 and the mark lands in 3, right after the whole number; the second pass
    // goes on behind the first match.
    for (int pass = 0; pass < 2; ++pass) {
        const int n = item.Search(line, p);
        if (n == 0) break;
        SetAt(line, p + 1, mark);
        p += n;
    }
    return line;
}

// Finds keys by their display: exactly three inverse cells in a row, since a longer run has an
// inverse cell after its third. The change is written into the model before the line is read from
// it.
std::string GormelLine(int row)
{
    if (row >= 3 && row <= 22) {
        int run = 0;
        for (int j = 1; j <= 75; ++j) {
            run = Inverse(row, j) ? run + 1 : 0;
            if (run == 3 && !Inverse(row, j + 1)) {
                std::string key;
                for (int c = j - 2; c <= j; ++c)
                    key += static_cast<char>(Screen.CurrScreenChars(row, c));
                // The key moves to the left of its field and the mark follows it directly. " 5 "
                // becomes "5=  ", while "F12" fills its three cells and puts the mark in the cell
                // after them; four cells are written either way.
                key = pf::Trim(key) + "=";
                key = PadTo(key, 4);
                for (int k = 0; k < 4; ++k)
                    Screen.CurrScreenChars(row, j - 2 + k) = static_cast<unsigned char>(key[k]);
            }
        }
    }
    return ModelLine(row);
}

bool ModelBlank(int row, int col)
{
    const unsigned char c = Screen.CurrScreenChars(row, col);
    return c == Blank || c == 0;
}

// Marks two kinds of key in the model itself: a single character between blanks in three inverse
// cells, and a digit or capital followed by ")". The line is read from the model only after the
// changes.
std::string LuntarLine(int row)
{
    if (row >= 4 && row <= 22) {
        TScreenPlane& chars = Screen.CurrScreenChars;
        int run = Inverse(row, 1) ? 1 : 0;
        for (int i = 2; i <= 75; ++i) {
            run = Inverse(row, i) ? run + 1 : 0;
            if (run == 3 && !Inverse(row, i + 1) && ModelBlank(row, i - 2) && ModelBlank(row, i)) {
                const unsigned char letter = chars(row, i - 1);
                if (std::isalpha(letter)) {
                    // A highlighted letter can be the first letter of its own word. The inverse
                    // cells " A " followed by "ccounts" become "A=Accounts", so the label keeps
                    // its letter; when a blank follows the field, the letter is not repeated.
                    chars(row, i - 2) = letter;
                    if (!ModelBlank(row, i + 1)) chars(row, i) = letter;
                    chars(row, i - 1) = '=';
                } else {
                    // A digit stays where it is and only the blank after it becomes the mark: " 5
                    // " turns into " 5=".
                    chars(row, i) = '=';
                }
            } else if (i >= 4 && ModelBlank(row, i) && chars(row, i - 1) == ')' &&
                       (std::isdigit(chars(row, i - 2)) || std::isupper(chars(row, i - 2))) &&
                       ModelBlank(row, i - 3)) {
                // The blank required before the key limits this to one-character keys: " 3) "
                // becomes " 3= ", while " 12) " is left alone.
                chars(row, i - 1) = '=';
            }
        }
        if (!MenuParse.PF1ReturnToMainMenuFound) {
            static const pf::TPattern pf1 = pf::TPattern::Compile("PF1[ ]*Return to Main Menu");
            const std::string line = ModelLine(row);
            int p = 1;
            const int n = pf1.Search(line, p);
            if (n > 0) {
                // The entry is blanked in the model so that it does not become an item, and the
                // flag records that it was there. Only the first one found in a parse is taken
                // out.
                for (int c = p; c < p + n; ++c)
                    chars(row, c) = Blank;
                MenuParse.PF1ReturnToMainMenuFound = true;
            }
        }
    }
    return ModelLine(row);
}

// The key is the first character in columns 3 to 40 whose attribute differs from that of column
// 41. It is copied to column 1 with the mark in column 2, and the text itself stays in place.
std::string PlavoLine(int row)
{
    if (row < 5 || row > 20) return ModelLine(row);
    const unsigned char reference = Screen.CurrScreenAttribs(row, 41);
    for (int c = 3; c <= 40; ++c) {
        if (Screen.CurrScreenAttribs(row, c) != reference) {
            Screen.CurrScreenChars(row, 1) = Screen.CurrScreenChars(row, c);
            Screen.CurrScreenChars(row, 2) = '=';
            break;
        }
    }
    // Only the first 42 columns are kept; whatever stands to the right of them never reaches the
    // item reader.
    return PadTo(ModelLine(row, 42), LineWidth);
}

std::string MarquenLine(int row)
{
    const TMenuParseState& m = MenuParse;
    std::string line = Families.BlockMode ? ModelLine(row) : TermLine(row).substr(0, LineWidth);
    if (!m.BoxedMenuOverScreen) return line;
    // With the menu box drawn over another screen, the rows under the box and the columns beside
    // it belong to that screen, and are blanked so that its text is not read as menu items.
    if (row > m.LastMenuRow) return std::string(line.size(), Blank);
    for (int c = 1; c < m.MenuBoxLeftCol; ++c)
        SetAt(line, c, Blank);
    if (m.MenuBoxRightCol < ScreenColsInUse())
        for (int c = m.MenuBoxRightCol + 1; c <= static_cast<int>(line.size()); ++c)
            SetAt(line, c, Blank);
    return line;
}

// The Marquen menu box: its last row, its frame columns in row 12, and whether the screen under it shows.
void FindMarquenMenuBox()
{
    TMenuParseState& m = MenuParse;
    const int rows = ScreenRowsInUse();
    m.LastMenuRow = TrigSettings.MenuLastRow;
    // Starts past the rule below the title, which FindMarquenTitle has to have found first. With
    // rules in rows 2 and 4 the title row is 3 and the search begins at 5; without this the
    // title's own rule would end the menu.
    for (int r = TrigSettings.FirstTitleRow + 2; r <= rows; ++r) {
        if (TermChar(r, 40) == FrameHoriz) {
            m.LastMenuRow = r;
            break;
        }
    }
    const std::string row12 = TerminalRowText(12);
    const std::size_t left = row12.find(static_cast<char>(FrameVert));
    m.MenuBoxLeftCol = left == std::string::npos ? 0 : static_cast<int>(left) + 1;
    const std::size_t right =
        left == std::string::npos ? std::string::npos : row12.find(static_cast<char>(FrameVert), left + 1);
    m.MenuBoxRightCol = right == std::string::npos ? 0 : static_cast<int>(right) + 1;
    // With no frame found, or one that begins in column 1, there is no room for text on the left,
    // and the flag stays as the parse reset it.
    if (m.MenuBoxLeftCol <= 1) return;
    for (int r = TrigSettings.FirstTitleRow + 2; r <= rows && !m.BoxedMenuOverScreen; ++r) {
        for (int c = 1; c < m.MenuBoxLeftCol; ++c) {
            const unsigned char ch = TermChar(r, c);
            if (ch != 0 && ch != Blank) {
                m.BoxedMenuOverScreen = true;
                break;
            }
        }
    }
}

// Blanks the ignore regions of row `row` in the line (positions are screen columns before the first
// item is read). A region whose width is not 1 to 132 columns is not one the regions describe: it is
// passed over.
void BlankIgnoreRegions(int row, std::string& line)
{
    const TScreenTriggerSettings& t = TrigSettings;
    for (int n = 1; n <= 5; ++n) {
        if (t.IgnoreMenuRegionRow[n] != row || row < 1) continue;
        const int width = t.IgnoreMenuRegionEndCol[n] - t.IgnoreMenuRegionStartCol[n];
        if (width < 1 || width > MaxScreenCols) continue;
        // The end column is not part of the region: 10 to 15 blanks columns 10 to 14.
        for (int c = t.IgnoreMenuRegionStartCol[n]; c < t.IgnoreMenuRegionEndCol[n]; ++c)
            SetAt(line, c, Blank);
    }
}

}  // namespace

bool IsTitleRow(int row)
{
    return row >= TrigSettings.FirstTitleRow && row < TrigSettings.FirstTitleRow + TrigSettings.NumberTitleRows;
}

// With a first title row of 2 and 3 title rows, rows 2 to 4 are the title and row 5 is the first
// one below. Rows above the title are neither, and SplitNavItem cuts them by the title's rules.
bool IsBelowTitleRows(int row)
{
    return row >= TrigSettings.FirstTitleRow + TrigSettings.NumberTitleRows;
}

// Skips blanks and frame characters to the first text, then decides whether it is a marked key or
// plain text and where it ends. When nothing is found the line keeps its length, though its "|"
// characters have become blanks.
TNavSplit SplitNavItem(std::string& line, bool belowTitle)
{
    TNavSplit item;
    std::replace(line.begin(), line.end(), '|', Blank);
    const int len = static_cast<int>(line.size());
    int p = 0;
    for (int i = 1; i <= len; ++i) {
        const unsigned char c = At(line, i);
        if (c != Blank && c < 175) {
            p = i;
            break;
        }
    }
    // A lone character in the last position does not count as an item.
    if (p == 0 || p == len) return item;
    // The host message protocol marks a selection's key with the character after it.
    if (!HostMessages.MQMsgRawMode && p < 80 && At(line, p + 1) == MenuItemMark) {
        item.Found = true;
        item.Selection = true;
        // Only a key of one character is a selection, as the mark must follow the first character
        // found. The key, its mark and all before them are removed, so the line now starts with
        // the label.
        item.Text = line.substr(p - 1, 1);
        item.Pos = p;
        line.erase(0, p + 1);
        return item;
    }
    if (Families.SystemMode == 2) {
        // The match begins at the blank before the dash, so this holds when the text itself starts
        // with the dash: in "   - Orders" the match is at 3 and the text at 4. Nothing more is
        // read from such a line.
        const int dash = pf::Pos(" - ", line);
        if (dash > 0 && dash == p - 1) return item;
    }
    static const pf::TPattern numbered = pf::TPattern::Compile("[\\+]*[0-9][0-9]*\\. ");
    const bool numberedItems = (Families.PrydaSwitch || Families.Mirlowapp) && belowTitle;
    int end = len;  // last position of the text
    for (int i = p; i <= len; ++i) {
        const unsigned char c = At(line, i);
        // A single blank ends the text when a new number follows. In "1. Orders 2. Stock" the
        // blank at 10 is followed by "2. S", so the text ends at 9 and the next item starts with
        // its own number.
        if (numberedItems && c == Blank && len >= i + 4 && std::isdigit(At(line, i + 1))) {
            int start = 1;
            if (numbered.Search(line.substr(i, 4), start) > 0) {
                end = i - 1;
                break;
            }
        }
        if (belowTitle && ((IsBlankAt(line, i - 1) && c == Blank) || c > 175)) {
            end = i - 1;  // a text ended by two blanks keeps one trailing blank
            break;
        }
        // Above and in the title rows a text may hold gaps, so two blanks do not end it there:
        // this family needs four in a row, the others five. The blanks of the gap are left out of
        // the text.
        if (Families.Kwerinapp && !belowTitle && i >= 4 && IsBlankAt(line, i - 3) && IsBlankAt(line, i - 2) &&
            IsBlankAt(line, i - 1) && c == Blank) {
            end = i - 4;
            break;
        }
        if (i >= 5 && IsBlankAt(line, i - 4) && IsBlankAt(line, i - 3) && IsBlankAt(line, i - 2) &&
            IsBlankAt(line, i - 1) && c == Blank) {
            end = i - 5;
            break;
        }
        if (c > 175) {
            end = i - 1;
            break;
        }
        if (i == len) {
            end = c == Blank ? i - 1 : i;
            break;
        }
    }
    item.Found = true;
    item.Pos = p;
    item.Text = end >= p ? line.substr(p - 1, end - p + 1) : std::string();
    // The character after the text goes too, be it a blank or a frame character. "Orders  Stock"
    // below the title loses 8 characters and leaves "Stock".
    line.erase(0, std::min(len, end + 1));
    return item;
}

std::string NextNavItem(int row, const std::string& line)
{
    TMenuParseState& m = MenuParse;
    std::string rest = line;
    if (m.NavColumnOffset == 0) BlankIgnoreRegions(row, rest);
    const bool below = IsBelowTitleRows(row);
    const TNavSplit first = SplitNavItem(rest, below);
    tNavSlot item;
    item.Parent = 0;
    item.LabelIndex = 0;
    item.Row = row;
    if (!first.Found || first.Text.empty()) {
        item.Kind = NavSlotFree;
    } else if (first.Selection) {
        item.Kind = NavSlotSelection;
        item.Selection = first.Text.substr(0, MaxNavSelectionLength);
        // Six blanks after a key mean that it has no label. It gets a single blank as its text,
        // and whatever stands further right is left on the line to be read as an item of its own.
        if (rest.compare(0, 6, "      ") == 0) {
            item.Text = " ";
        } else {
            item.Text = SplitNavItem(rest, below).Text;
        }
        // For a key at position 5 the column is 9 with application type 1; otherwise it is 5 with
        // ActionKeyAlignment and 6, just behind the key, without it.
        if (Families.AppTypeCode == 1)
            item.Col = first.Pos + 4;
        else
            item.Col = TrigSettings.ActionKeyAlignment ? first.Pos : first.Pos + static_cast<int>(first.Text.size());
    } else {
        item.Kind = NavSlotComment;
        item.Col = first.Pos;
        item.Text = first.Text;
    }
    if (item.Text.size() > MaxNavTextLength) item.Text.resize(MaxNavTextLength);
    m.NavItem = item;
    return rest;
}

// The title rows run from FirstTitleRow down to and including the row with a box's top left corner
// in columns 1 to 40: first row 2 and a box top in row 5 make 4 title rows. Without a box the
// count is 0.
void FindProgressHeader()
{
    TScreenTriggerSettings& t = TrigSettings;
    t.NumberTitleRows = 0;
    const int rows = ScreenRowsInUse();
    auto boxTop = [](int r) {
        const std::string text = TerminalRowText(r);
        for (int c = 1; c <= 40; ++c)
            if (At(text, c) == FrameTopLeft) return true;
        return false;
    };
    int found = 0;
    // Cascading menus are searched from the bottom up, so the lowest box decides; otherwise the
    // highest one does.
    if (MainWindowSettings.CascadingMenusInBox) {
        for (int r = rows; r >= t.FirstTitleRow && r >= 1 && !found; --r)
            if (boxTop(r)) found = r;
    } else {
        for (int r = std::max(1, t.FirstTitleRow); r <= rows && !found; ++r)
            if (boxTop(r)) found = r;
    }
    if (found) t.NumberTitleRows = found - t.FirstTitleRow + 1;
    toLog("ProgressHeaderRows=" + std::to_string(t.NumberTitleRows));
    if (t.NumberTitleRows > 8) {
        t.NumberTitleRows = 2;
        toLog("Force_HeaderRows=2");
    }
}

// The title is the one row between two horizontal rules, tested at column 40. Only a rule exactly
// two rows below the first one counts: rules in rows 2 and 4 make row 3 the title. In all other
// cases both values stay 0.
void FindMarquenTitle()
{
    TScreenTriggerSettings& t = TrigSettings;
    t.FirstTitleRow = 0;
    t.NumberTitleRows = 0;
    const int rows = ScreenRowsInUse();
    int first = 0;
    for (int r = 1; r <= rows; ++r) {
        if (TermChar(r, 40) != FrameHoriz) continue;
        if (!first) {
            first = r;
        } else if (r == first + 2) {
            t.FirstTitleRow = first + 1;
            t.NumberTitleRows = 1;
            return;
        }
    }
}

void FindTranHeader()
{
    TScreenTriggerSettings& t = TrigSettings;
    t.NumberTitleRows = 5;
    const int rows = ScreenRowsInUse();
    int tranRow = 0;
    for (int r = 1; r <= rows && !tranRow; ++r) {
        const std::string line = ModelLine(r);
        int p = pf::Pos("TRAN ", line);
        if (p == 0) p = pf::Pos("TRANS ", line);
        if (p == 0) continue;
        // The label alone is not enough: one of the cells from p + 4 to p + 8 must be inverse, so
        // the same word in ordinary text is passed over.
        for (int c = p + 4; c <= p + 8; ++c)
            if (Inverse(r, c)) tranRow = r;
    }
    if (!tranRow) return;
    // The menu is taken to start at the first row below with a " - " whose dash is not inverse; in
    // row 7 that gives 6 title rows. If there is none, the 5 set at the start stays.
    for (int r = tranRow + 1; r <= rows; ++r) {
        const int q = pf::Pos(" - ", ModelLine(r));
        if (q > 0 && !Inverse(r, q + 1)) {
            t.NumberTitleRows = r - 1;
            return;
        }
    }
}

// The first switch that is on decides, so the order of the tests counts when several are set.
// Calling this is not a plain read: some families alter the screen model or MenuParse.
std::string MenuScreenLine(int row)
{
    const TFamilySwitches& f = Families;
    if (f.AppTypeCode == 1) return MarquenLine(row);
    if (f.AstrelSwitch) return AstrelLine(row);
    if (f.Kwerinapp) return KwerinLine(row);
    if (f.DastrelSwitch) return DastrelLine(row);
    if (f.Mirlowapp) return NumberedItemLine(row, 3, '.');
    if (f.Gormelapp) return GormelLine(row);
    if (f.HaskinSwitch) return NumberedItemLine(row, 6, '=');
    if (f.Luntarapp) return LuntarLine(row);
    if (f.PlavoSwitch) return PlavoLine(row);
    // The protocol's own menu screen while it draws the screen; a host that draws with terminal bytes
    // has none, and its menu is the screen itself.
    if (!HostMessages.MQMsgRawMode) return PadTo(MenuInitScreen.Rows[row], LineWidth).substr(0, LineWidth);
    return ModelLine(row);
}

void ParseMenuScreen(int fromRow, int toRow)
{
    TMenuParseState& m = MenuParse;
    const TFamilySwitches& f = Families;
    // Reset here because FindMarquenMenuBox only ever sets it, and skips its search when it is
    // already true.
    m.BoxedMenuOverScreen = false;
    // 2. to 5.: the title rows and the menu's extent.
    if ((f.AppTypeCode == 3 || f.Ostricapp) && MainWindowSettings.MenuInBox && !f.QadrikMode) FindProgressHeader();
    const int rows = ScreenRowsInUse();
    if (f.DorvaleSwitch) {
        for (int r = 1; r <= std::min(24, rows); ++r) {
            int at = 0, len = 0;
            if (pf::WildcardSearch(TerminalRowText(r), "Which would you like?", 1, at, len)) {
                // The question ends the menu: found in row 20, it makes 19 the last row read for
                // items.
                toRow = r - 1;
                break;
            }
        }
    }
    if (f.QueskSwitch) FindTranHeader();
    if (f.AppTypeCode == 1) {
        // The title comes first, since the box search starts from the FirstTitleRow it sets.
        FindMarquenTitle();
        FindMarquenMenuBox();
    }
    // 6. to 9.: the lines, each as its family rewrites it.
    m.NavLines.assign(1, std::string());
    m.PF1ReturnToMainMenuFound = false;
    if (f.DastrelSwitch) {
        m.DastrelBoxTop = 7;
        m.DastrelBoxBottom = 13;
        m.DastrelItemCol = 13;
        // The loop does not stop at a match, so the highest bottom edge in rows 14 to 19 wins. The
        // box is the seven rows above that edge, with items one column right of its left corner:
        // an edge in row 16 gives rows 9 to 15.
        for (int r = 19; r >= 14; --r) {
            int p = 0;
            if (FindBoxBottom(ModelLine(r), p) && p > 1) {
                m.DastrelBoxTop = r - 7;
                m.DastrelBoxBottom = r - 1;
                m.DastrelItemCol = p + 1;
            }
        }
    }
    if (f.Kwerinapp) m.KwerinTableSeen = false;
    // All rows are rewritten from the top down, also those outside the requested range, because a
    // heading above fromRow can change how later rows are read.
    for (int r = 1; r <= rows; ++r)
        m.NavLines.push_back(MenuScreenLine(r));
    // 10. to 12.: the items.
    TNavSlotTable& nav = NavSlotTable;
    nav.NavFirstItemRow = -1;
    nav.NavSlotCount = 0;
    int last = toRow;
    // For these families the items end at the lowest box bottom at or above toRow; without one,
    // toRow stands.
    if (f.Trequaapp || f.Ostricapp) {
        for (int r = std::min(toRow, rows); r >= 1; --r) {
            int p = 0;
            if (FindBoxBottom(ModelLine(r), p)) {
                last = r;
                break;
            }
        }
    }
    bool full = false;
    for (int c = std::max(1, fromRow); c <= last && c < static_cast<int>(m.NavLines.size()) && !full; ++c) {
        m.NavColumnOffset = 0;
        std::string& line = m.NavLines[c];
        std::string rest = NextNavItem(c, line);
        int consumed = static_cast<int>(line.size() - rest.size());
        line = rest;
        while (m.NavItem.Kind != NavSlotFree) {
            if (nav.NavSlotCount >= MaxNavSlots) {
                toLog("NavSlotsFull");
                full = true;
                break;
            }
            if (nav.NavFirstItemRow == -1) nav.NavFirstItemRow = m.NavItem.Row;
            // Slots are filled from 1. Parent and LabelIndex are not copied, so they keep what the
            // caller left when it freed the slots.
            tNavSlot& slot = nav.NavSlots[++nav.NavSlotCount];
            slot.Kind = m.NavItem.Kind;
            slot.Row = m.NavItem.Row;
            slot.Text = m.NavItem.Text;
            slot.Selection = m.NavItem.Selection;
            slot.Col = m.NavItem.Col + m.NavColumnOffset;
            rest = NextNavItem(c, line);
            // The offset must cover what was cut off before the item just read, but not that item
            // itself, so the previous count is added before the new one is taken. In "Orders
            // Stock" the first item consumes 8, and "Stock" at position 1 gets column 9.
            m.NavColumnOffset += consumed;
            consumed = static_cast<int>(line.size() - rest.size());
            line = rest;
        }
    }
}
