// The Jovik family's pop-ups and menus: its fixed screen layout is told by the corners of its six boxes; a
// box around the host cursor is read and replaced by an HTML pop-up laid over it.
#include "screen/jovik_popups.h"

#include "dataentry/build/data_entry_form.h"
#include "navigation/html_page_templates.h"
#include "platform/fs/app_folder.h"
#include "platform/text/strings.h"
#include "screen/box_chars.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/startup_values.h"

#include <algorithm>
#include <optional>
#include <vector>

// Finds the framed box around the host cursor on the character screen, rewrites its content as
// HTML files from templates, and lays the HTML pop-up over it. A check starts in
// DEFindActivePopup, which stores the box's inner text and width in JovikPopups; the title then
// decides between a fixed page, a text page and a numbered menu. The later steps read that shared
// state, so the box must be found before a page is built. Body, frame page and footer are prepared
// before the window opens, and a failed page write leaves the new window unopened. The last title
// and the last menu's lines are kept so that an unchanged menu is not drawn again.
TJovikPopups JovikPopups;
// Each hook that is set replaces one call to the HTML pop-up or its footer; an empty hook falls
// through to the real function, so the default value gives normal operation.
TJovikPopupNeighbours JovikPopupNeighbours;

namespace {

using std::to_string;

// The standard layout's six boxes, each as its top, bottom, left and right.
struct TJovikBox
{
    int Top, Bottom, Left, Right;
};
// Rows and columns count from 1, both ends included: the first box has its corners at rows 8 and
// 22, columns 2 and 39.
constexpr TJovikBox JovikLayout[] = {{8, 22, 2, 39},   {8, 11, 42, 59},  {8, 11, 62, 79},
                                     {13, 16, 42, 59}, {13, 16, 62, 79}, {19, 22, 42, 79}};

// The frame page surrounds this body. Menus and text pop-ups both write the body to this one file,
// so the later build replaces the earlier one.
const char* const PopupBody = "\\runfiles\\Jovikpopup.htm";
const char* const FramePage = "\\runfiles\\JovikPopupMain.htm";
const char* const FrameTemplate = "\\runfiles\\JovikPopupMainTemplate.htm";
// The frame page under the name the pop-up is given (file names are not case-sensitive).
const char* const ShownFramePage = "\\runfiles\\JovikpopupMain.htm";
const char* const TextTemplate = "\\runfiles\\JoviktextPopupTemplate.htm";
const char* const AuthCodePage = "\\runfiles\\JovikAuthorizationCode2.htm";
const char* const PasswordPage = "\\runfiles\\Jovikpassword2.htm";
const char* const AcceptanceTemplate = "\\runfiles\\JovikAuthorizationAcceptance.htm";
const char* const AcceptancePage = "\\runfiles\\JovikAuthorizationAcceptance1.htm";
// The pages this recogniser shows, which it closes again when their pop-up is gone.
const char* const OwnPages[] = {ShownFramePage, AuthCodePage, PasswordPage, AcceptancePage};

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

bool PopupVisible()
{
    const TJovikPopupNeighbours& n = JovikPopupNeighbours;
    return n.PopupVisible ? n.PopupVisible() : HTMLPop1FormVisible();
}

std::string PopupPage()
{
    const TJovikPopupNeighbours& n = JovikPopupNeighbours;
    return n.PopupPage ? n.PopupPage() : HTMLPop1FormCurrentPage();
}

void StartCloseTimer()
{
    const TJovikPopupNeighbours& n = JovikPopupNeighbours;
    if (n.StartCloseTimer)
        n.StartCloseTimer();
    else
        HTMLPop1FormStartCloseTimer();
}

void BuildFooter(const std::string& line1, const std::string& line2, const std::string& inputText,
                 bool suppressInput)
{
    const TJovikPopupNeighbours& n = JovikPopupNeighbours;
    if (n.BuildFooter)
        n.BuildFooter(line1, line2, inputText, suppressInput);
    else
        BuildJovikSubMenufooter(line1, line2, inputText, suppressInput);
}

bool RowOnScreen(int row)
{
    return row >= 1 && row <= MaxScreenRows;
}

bool ColOnScreen(int col)
{
    return col >= 1 && col <= MaxScreenCols;
}

// `count` cells of the character plane from (row, col); cells off the planes read as nothing.
std::string Cells(int row, int col, int count)
{
    // Starting at column 1 for a smaller col drops the leading cells instead of padding them, so
    // the result can be shorter than count and its index 0 is then column 1, not col.
    std::string text;
    for (int c = std::max(col, 1); c < col + count && c <= MaxScreenCols; ++c)
        text += static_cast<char>(Screen.CurrScreenChars(row, c));
    return text;
}

// Shows one of the pages over the box: its top row's two ends are the region the pop-up stands for, the
// window covers the given cells. A window off the screen or upside down is logged and not shown.
void ShowOverBox(const char* page, const TJovikPopupBox& box, THostCell windowTopLeft,
                 THostCell windowBottomRight)
{
    const THostCell& tl = windowTopLeft;
    const THostCell& br = windowBottomRight;
    if (!RowOnScreen(tl.Row) || !RowOnScreen(br.Row) || !ColOnScreen(tl.Col) || !ColOnScreen(br.Col) ||
        tl.Row > br.Row || tl.Col > br.Col) {
        Log("JovikPopupWindowOutOfRange:TR=" + to_string(tl.Row) + "BR=" + to_string(br.Row) +
            "LC=" + to_string(tl.Col) + "RC=" + to_string(br.Col));
        return;
    }
    // THostCell takes the column first and the row second, the reverse of the screen planes' (row,
    // col). Both region corners use TopRow, so the region is one row high whatever the size of the
    // window.
    const THostCell regionTopLeft{box.LeftCol, box.TopRow};
    const THostCell regionBottomRight{box.RightCol, box.TopRow};
    QWidget* owner = DataEntryForm();
    const std::string file = pf::AppDir() + page;
    const TJovikPopupNeighbours& n = JovikPopupNeighbours;
    if (n.ShowOverRegion)
        n.ShowOverRegion(regionTopLeft, regionBottomRight, tl, br, owner, file, false);
    else
        HTMLPop1FormHandleRegion(regionTopLeft, regionBottomRight, tl, br, owner, file, false);
}

// Closes the HTML pop-up while it shows one of this recogniser's pages.
void CloseOwnPage(const char* tag)
{
    // The visible pop-up may belong to another part of the program, so its page is compared with
    // this recogniser's own list, ignoring letter case, before the close timer is started.
    if (!PopupVisible()) return;
    const std::string shown = PopupPage();
    for (const char* page : OwnPages)
        if (pf::SameText(shown, pf::AppDir() + page)) {
            Log(tag);
            StartCloseTimer();
            return;
        }
}

std::string ReplaceAll(const std::string& line, const std::string& placeholder, const std::string& value)
{
    return pf::StringReplace(line, placeholder, value, true, false);
}

// The frame page around the pop-up body, with the title.
bool WriteFramePage(const std::string& title)
{
    // The title was read from the host screen; escaping keeps characters such as "<" or "&" in it
    // from being taken as markup.
    const std::string safeTitle = HtmlEscape(title);
    return WriteTemplatePage(
        pf::AppDir() + FrameTemplate, pf::AppDir() + FramePage,
        [&](const std::string& line) { return ReplaceAll(line, "#SubMenuTitle#", safeTitle); });
}

// ---- the standard menu ------------------------------------------------------------------------------

struct TMatch
{
    int Start = 0, Length = 0;
};

// The numbered items of one row's text, left to right, at most `most` of them.
std::vector<TMatch> NumberedItems(const std::string& text, std::size_t most)
{
    // Search moves `at` to the start of the match it finds, and the next search begins just behind
    // that match, so items do not overlap. A length of 0 means no further match and ends the loop.
    std::vector<TMatch> out;
    const pf::TPattern& p = StartValues.NumberedItemBlankPattern;
    int from = 1;
    while (out.size() < most) {
        int at = from;
        const int length = p.Search(text, at);
        if (length == 0) break;
        out.push_back({at, length});
        from = at + length;
    }
    return out;
}

struct TItemRows
{
    int First = 0, Last = 0;
    int Columns = 0;  // the most items in one row, at most 4
};

TItemRows FindItemRows(int topRow, int bottomRow, int leftCol, int width)
{
    // Takes the first unbroken run of rows that hold items, borders left out. With items on rows
    // 10 to 12, none on 13 and more on 14, the result is First 10 and Last 12. With no items at
    // all Columns stays 0, which the caller uses as the test for "not a menu".
    TItemRows rows;
    for (int r = topRow + 1; r <= bottomRow - 1; ++r) {
        const int n = static_cast<int>(NumberedItems(Cells(r, leftCol + 1, width), 4).size());
        if (n == 0) {
            if (rows.First != 0) break;
            continue;
        }
        if (rows.First == 0) rows.First = r;
        rows.Last = r;
        rows.Columns = std::max(rows.Columns, n);
    }
    return rows;
}

// The first word of an item's text in parentheses, the closing one in place of the first blank; a text of
// one word is put in them whole.
std::string FirstWordInParentheses(const std::string& text)
{
    // "AR Menu" becomes "(AR)Menu": the first blank is dropped and the closing parenthesis takes
    // its place, while later blanks stay.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return "(" + text + ")";
    return "(" + text.substr(0, blank) + ")" + text.substr(blank + 1);
}

// Fills JovikMenuItems from the item rows, both indexes counting from 1. It relies on FindItemRows
// having found at least one row, and rows beyond JovikMenuRows are left out.
void ReadMenuItems(const TItemRows& rows, int bottomRow, int leftCol, int width)
{
    TJovikPopups& s = JovikPopups;
    // Every slot is emptied first, because a short row leaves slots unfilled and MenuBlockLine
    // takes an empty text as "no item here"; otherwise entries of the previous menu would show up
    // in this one.
    for (auto& row : s.JovikMenuItems)
        for (TJovikMenuItem& item : row)
            item = TJovikMenuItem{};
    // The prompt is looked for two rows above the bottom border, from the first inner column to
    // the edge of the screen rather than to the box's right side. It decides whether the first
    // word of each item is shown as a code.
    const bool codePrompt =
        Cells(bottomRow - 2, leftCol + 1, MaxScreenCols - leftCol).find("ENTER ## OR CODE") !=
        std::string::npos;
    for (int r = rows.First; r <= rows.Last; ++r) {
        const int itemRow = r - rows.First + 1;
        if (itemRow > JovikMenuRows) break;
        // A plus sign separated from its number by a blank is moved next to the number: "+ 5"
        // becomes " +5". The length does not change, so the other characters of the row keep their
        // positions.
        const std::string text = ReplaceAll(Cells(r, leftCol + 1, width), "+ ", " +");
        // One match more than items: the last item's text ends where the next number begins.
        const std::vector<TMatch> matches = NumberedItems(text, static_cast<std::size_t>(rows.Columns) + 1);
        for (int l = 1; l <= rows.Columns && l <= static_cast<int>(matches.size()); ++l) {
            const TMatch& m = matches[static_cast<std::size_t>(l - 1)];
            // The last two characters of the match are the separator behind the number and are cut
            // off. If the match is "+5. ", the key is "+5" at this point.
            std::string key = pf::Copy(text, m.Start, m.Length - 2);
            const int begin = m.Start + m.Length;
            // `end` is the position just past the item's text: the start of the next match, or one
            // past the row's last character. With begin at 6 and the next match at 20, the 14
            // characters from 6 to 19 are copied and then trimmed.
            const int end = l < static_cast<int>(matches.size()) ? matches[static_cast<std::size_t>(l)].Start
                                                                 : static_cast<int>(text.size()) + 1;
            std::string itemText = HtmlEscape(pf::Trim(pf::Copy(text, begin, end - begin)));
            // Leading pluses move from the key to the visible text, so "+5" gives the key "5" and
            // a text that begins with "+". The key is what SendLink sends to the host, so it must
            // be the bare number. A key of nothing but pluses, or an empty one, is left as it is.
            const std::size_t pluses = key.find_first_not_of('+');
            if (pluses != std::string::npos && pluses > 0) {
                itemText.insert(0, key.substr(0, pluses));
                key.erase(0, pluses);
            }
            if (codePrompt && !itemText.empty()) itemText = FirstWordInParentheses(itemText);
            s.JovikMenuItems[itemRow][l] = {itemText, key};
        }
    }
}

// The link of one item: its number followed by a carriage return goes to the host when it is clicked.
std::string SendLink(const TJovikMenuItem& item)
{
    // The item's text was escaped when the menu was read, so it goes into the link as it stands;
    // escaping it again here would show the entities to the user.
    return "<a target=\"_top\" href=\"http://127.0.0.1/SEND=" + item.Key + "<CR>\">" + item.Text + "</a>";
}

// One line of the menu's repeat block for item row `itemRow`: a line that holds an item placeholder is
// written only when each item it names has a text.
std::optional<std::string> MenuBlockLine(int itemRow, const std::string& templateLine)
{
    std::string line = pf::Trim(templateLine);
    for (int n = 1; n <= 4; ++n) {
        const std::string placeholder = "#SubMenuItem" + to_string(n) + "#";
        if (line.find(placeholder) == std::string::npos) continue;
        const TJovikMenuItem& item = JovikPopups.JovikMenuItems[itemRow][n];
        // Returning no value drops the whole template line. In a two-column menu whose last row
        // has one item, the line naming item 2 disappears instead of leaving an empty link.
        if (item.Text.empty()) return std::nullopt;
        line = ReplaceAll(line, placeholder, SendLink(item));
    }
    return line;
}

// The template is chosen by the widest row: two items in a row select "2ColSubMenuTemplate.htm".
// Columns must therefore be 1 to 4, and ReadMenuItems must have run, since the repeat block takes
// its items from JovikMenuItems.
bool WriteMenuBody(const TItemRows& rows, const std::string& title)
{
    const std::string safeTitle = HtmlEscape(title);
    const std::string templ =
        pf::AppDir() + "\\runfiles\\" + to_string(rows.Columns) + "ColSubMenuTemplate.htm";
    // The same limit as in ReadMenuItems, so the repeat block does not ask for a row that was
    // never stored.
    const int itemRows = std::min(rows.Last - rows.First + 1, JovikMenuRows);
    return WriteRepeatTemplatePage(
        templ, pf::AppDir() + PopupBody, itemRows,
        [&](const std::string& line) { return ReplaceAll(line, "#SubMenuTitle#", safeTitle); },
        MenuBlockLine);
}

bool BeginsFooterRow(int row, int leftCol)
{
    const unsigned char c = Screen.CurrScreenChars(row, leftCol + 1);
    return c == '(' || (c >= 'A' && c <= 'Z');
}

// The footer rows: the lowest row below the items that begins with "(" or a capital, and the row above
// it when that row begins so too.
void MenuFooterFromBox(int bottomRow, int lastItemRow, int leftCol)
{
    // The search climbs from just above the bottom border and stops before the item rows. With the
    // border on row 22 and the last item on 17, rows 21 to 18 are tried; if 21 and 20 both
    // qualify, 20 becomes the prompt row and 21 the second line. When no row qualifies, no footer
    // is built.
    for (int p = bottomRow - 1; p > lastItemRow; --p) {
        if (!BeginsFooterRow(p, leftCol)) continue;
        const bool twoRows = p - 1 > lastItemRow && BeginsFooterRow(p - 1, leftCol);
        DEPrepareJovikSubMenuFooter(twoRows ? p - 1 : p, twoRows ? p : 0, leftCol + 1,
                                    JovikPopups.JovikPopupWidth, false);
        return;
    }
}

bool BoxOnScreen(int topRow, int bottomRow, int leftCol, int rightCol)
{
    return RowOnScreen(topRow) && RowOnScreen(bottomRow) && ColOnScreen(leftCol) && ColOnScreen(rightCol) &&
           topRow < bottomRow && leftCol < rightCol;
}

void LogBoxOutOfRange(const char* routine, int topRow, int bottomRow, int leftCol, int rightCol)
{
    Log(std::string(routine) + "-OutOfRange:TR=" + to_string(topRow) + "BR=" + to_string(bottomRow) +
        "LC=" + to_string(leftCol) + "RC=" + to_string(rightCol));
}

}  // namespace

// Each comparison adds 0 or 1, so the result runs from 0 to 24, four corners for each of the six
// boxes; 24 means the full standard layout is on the screen.
int TGUIform::JovikcornersMatched()
{
    const TScreenPlane& chars = Screen.CurrScreenChars;
    int n = 0;
    for (const TJovikBox& b : JovikLayout) {
        n += chars(b.Top, b.Left) == FrameTopLeft;
        n += chars(b.Top, b.Right) == FrameTopRight;
        n += chars(b.Bottom, b.Left) == FrameBottomLeft;
        n += chars(b.Bottom, b.Right) == FrameBottomRight;
    }
    return n;
}

void DECheckForJovikpopupWindow()
{
    if (Families.Jovikapp) DEnewCheckForJovikpopupWindow();
}

// Works upwards from the box's bottom: the border below the cursor, its two corners, the sides,
// then the top corners. Each failed step returns a box with Found false and leaves JovikPopups
// untouched, so the lines of the last box found stay in place.
TJovikPopupBox DEFindActivePopup()
{
    TJovikPopupBox box;
    const TScreenPlane& chars = Screen.CurrScreenChars;
    const int col = Screen.CursorCol, row = Screen.CursorRow;
    if (!RowOnScreen(row) || !ColOnScreen(col)) {
        Log("FindActivePopup-CursorOffScreen:R=" + to_string(row) + "C=" + to_string(col));
        return box;
    }
    int bottom = 0;
    // The cursor's own row is included, and the first horizontal line character in the cursor's
    // column is taken as the bottom border.
    for (int r = row; r <= MaxScreenRows && bottom == 0; ++r)
        if (chars(r, col) == FrameHoriz) bottom = r;
    if (bottom == 0) {
        Log("NoBottomRow-1");
        return box;
    }
    int left = 0, right = 0;
    // The nearest corner on each side of the cursor's column is taken, so a box further along the
    // same row is not mistaken for this one.
    for (int c = col + 1; c <= MaxScreenCols && right == 0; ++c)
        if (chars(bottom, c) == FrameBottomRight) right = c;
    for (int c = col - 1; c >= 1 && left == 0; --c)
        if (chars(bottom, c) == FrameBottomLeft) left = c;
    if (left == 0 || right == 0) {
        Log("MissingBottomCorner");
        return box;
    }
    // The corner scans pass over whatever lies between, so this confirms that both corners belong
    // to one unbroken line.
    for (int c = left + 1; c < right; ++c)
        if (chars(bottom, c) != FrameHoriz) {
            Log("NoBottomRow-2");
            return box;
        }
    // Climbs while both sides are vertical lines. The row where this stops must hold both top
    // corners; testing top < 1 first keeps the corner test from reading a row above the screen.
    int top = bottom - 1;
    while (top >= 1 && chars(top, left) == FrameVert && chars(top, right) == FrameVert)
        --top;
    if (top < 1 || chars(top, left) != FrameTopLeft || chars(top, right) != FrameTopRight) {
        Log("MissingTopCorner");
        return box;
    }

    // The title sits in the top border, so the line characters are stripped from both ends. A
    // border without a title strips down to an empty string.
    std::string title = Cells(top, left + 1, right - left - 1);
    const std::size_t first = title.find_first_not_of(static_cast<char>(FrameHoriz));
    title = first == std::string::npos
                ? std::string()
                : title.substr(first, title.find_last_not_of(static_cast<char>(FrameHoriz)) - first + 1);
    // A line character left inside the text means the border is broken up by something other than
    // a plain title, for instance a crossing box, so the box counts as untitled.
    if (std::any_of(title.begin(), title.end(),
                    [](char c) { return IsBoxChar(static_cast<unsigned char>(c)); }))
        title.clear();
    box = {true, title, top, bottom, left, right};

    TJovikPopups& s = JovikPopups;
    s.JovikPopupWidth = right - left - 1;
    s.JovikPopupLineCount = std::min(bottom - top - 1, JovikMaxPopupLines);
    // Lines are numbered from 1, with line i on screen row top + i. Entries past the count are
    // emptied because JovikPopupRowDiff compares the whole array, and text left from a taller box
    // would count as a difference.
    for (int i = 1; i <= JovikMaxPopupLines; ++i)
        s.JovikPopupLines[i] = i <= s.JovikPopupLineCount ? Cells(top + i, left + 1, s.JovikPopupWidth) : "";
    return box;
}

// Tells whether the box still shows the menu drawn last. No differing row means the same, two or
// more mean a new menu; a single differing row is still the same when its changes lie in the input
// field, as happens while the user types.
TJovikRowDiff JovikPopupRowDiff(int topRow, int leftCol)
{
    const TJovikPopups& s = JovikPopups;
    TJovikRowDiff d;
    for (int i = 1; i <= JovikMaxPopupLines; ++i)
        if (s.JovikPopupLines[i] != s.JovikPrevPopupLines[i]) {
            ++d.DiffCount;
            d.DiffRow = i;
        }
    Log("diffCount=" + to_string(d.DiffCount));
    d.Same = d.DiffCount == 0;
    if (d.DiffCount != 1) return d;
    const std::string& before = s.JovikPrevPopupLines[d.DiffRow];
    const std::string& now = s.JovikPopupLines[d.DiffRow];
    Log("Prev Row " + to_string(d.DiffRow) + "=" + before);
    Log("Curr Row " + to_string(d.DiffRow) + "=" + now);
    d.Same = true;
    const TScreenPlane& attribs = Screen.CurrScreenAttribs;
    // Index k counts from 0 inside the border, so with topRow 8, DiffRow 3 and leftCol 2, k = 4 is
    // the cell at row 11, column 7. Running to the longer length makes a change of width count as
    // a difference outside the input field.
    for (std::size_t k = 0; k < std::max(before.size(), now.size()); ++k) {
        if (attribs(topRow + d.DiffRow, leftCol + 1 + static_cast<int>(k)) == JovikInputAttr) {
            d.InputOnly = true;
            continue;
        }
        if (k >= before.size() || k >= now.size() || before[k] != now[k]) d.Same = false;
    }
    return d;
}

// One pass of the recogniser, run on the current screen. Titles are matched exactly, letter case
// included, and JovikLastPopupTitle is set by each branch that recognises one.
void DEnewCheckForJovikpopupWindow()
{
    Log("newCheckForJovikpopupWindow");
    const TJovikPopupBox box = DEFindActivePopup();
    if (!box.Found) {
        CloseOwnPage("HTMLPop1Form.ClosePendingTimer.Enabled:=True2");
        return;
    }
    Log("JovikPopupFound:TR=" + to_string(box.TopRow) + "BR=" + to_string(box.BottomRow) +
        "LC=" + to_string(box.LeftCol) + "RC=" + to_string(box.RightCol));
    Log("PopupTitle=" + box.Title);
    TJovikPopups& s = JovikPopups;
    const int lastRow = FinderSettings.DELastRow;
    std::string title = box.Title;
    // The title alone identifies this page, without comparing the lines, so it stays up untouched
    // while it is visible. Showing it again on each pass would disturb what the user is entering.
    if (title == "Authorization Code") {
        if (title == s.JovikLastPopupTitle && PopupVisible())
            Log("AuthorizationCodeSamePopup");
        else
            ShowOverBox(AuthCodePage, box, {2, box.TopRow}, {79, lastRow - 2});
        s.JovikLastPopupTitle = title;
    } else if (title == "Password Verification") {
        ShowOverBox(PasswordPage, box, {box.LeftCol, box.TopRow}, {box.RightCol, box.BottomRow});
        s.JovikLastPopupTitle = title;
    } else if (title == "Authorization Acceptance") {
        // The login name is taken from the third line inside the box. The page is shown only after
        // the template was written, so a failed write does not bring up a page made for an earlier
        // login.
        const std::string loginName = HtmlEscape(pf::Trim(s.JovikPopupLines[3]));
        if (WriteTemplatePage(
                pf::AppDir() + AcceptanceTemplate, pf::AppDir() + AcceptancePage,
                [&](const std::string& line) { return ReplaceAll(line, "#LoginName#", loginName); }))
            ShowOverBox(AcceptancePage, box, {1, box.TopRow}, {80, lastRow - 1});
        s.JovikLastPopupTitle = title;
    } else if (title == "Processing Interruption" || title == "Escape Detected") {
        DEHandleJoviktextPopup(false, title, box.TopRow, box.BottomRow, box.LeftCol, box.RightCol);
        s.JovikLastPopupTitle = title;
    } else if (title.find("^1") != std::string::npos) {
        // The find succeeded, so the title has at least two characters and the subtraction cannot
        // go below zero. "Main Menu^1" becomes "Main Menu", and this short form is both compared
        // with and stored as the last title.
        title.resize(title.size() - 2);
        // Must run before the lines are copied below, or the box would be compared with itself and
        // no change would be noticed.
        const TJovikRowDiff diff = JovikPopupRowDiff(box.TopRow, box.LeftCol);
        // Visibility is part of the test so that a menu whose pop-up has been closed is drawn
        // again although its text did not change.
        if (title == s.JovikLastPopupTitle && diff.Same && PopupVisible()) {
            Log("StandardMenuSamePopup");
        } else {
            DEHandleJovikstandardMenu(false, false, title, box.TopRow, box.BottomRow, box.LeftCol,
                                      box.RightCol);
            s.JovikLastPopupTitle = title;
            // The copy is made only when the menu is drawn, so later passes compare with the menu
            // on display and not with the previous pass.
            std::copy(std::begin(s.JovikPopupLines), std::end(s.JovikPopupLines),
                      std::begin(s.JovikPrevPopupLines));
        }
    } else {
        CloseOwnPage("HTMLPop1Form.ClosePendingTimer.Enabled:=True3");
    }
}

// With skipBuild the body page already on disk is reused and only the frame and footer are made
// anew. The title is expected without its "^1" mark, since it goes into the pages as given.
void DEHandleJovikstandardMenu(bool skipBuild, bool footerOnRow23, const std::string& title, int topRow,
                               int bottomRow, int leftCol, int rightCol)
{
    if (!BoxOnScreen(topRow, bottomRow, leftCol, rightCol)) {
        LogBoxOutOfRange("HandleJovikstandardMenu", topRow, bottomRow, leftCol, rightCol);
        return;
    }
    // The width comes from the last successful DEFindActivePopup and not from the column
    // arguments, so the arguments must describe that same box.
    const int width = JovikPopups.JovikPopupWidth;
    // Without a build no item row is known, so the footer may be any row of the box.
    int lastItemRow = topRow;
    if (!skipBuild) {
        const TItemRows rows = FindItemRows(topRow, bottomRow, leftCol, width);
        // A box without numbered items cannot be shown as a menu, so a visible pop-up is closed,
        // whichever page it holds, and nothing is written.
        if (rows.Columns == 0) {
            if (PopupVisible()) {
                Log("HTMLPop1Form.ClosePendingTimer.Enabled:=True1");
                StartCloseTimer();
            }
            return;
        }
        lastItemRow = rows.Last;
        ReadMenuItems(rows, bottomRow, leftCol, width);
        if (!WriteMenuBody(rows, title)) return;
    }
    if (!WriteFramePage(title)) return;
    // With the footer on row 23 the full 80 columns are read as one prompt line, and the window
    // below reaches one row past the box. Otherwise the footer is looked for between the items and
    // the bottom border.
    if (footerOnRow23)
        DEPrepareJovikSubMenuFooter(23, 0, 1, 80, false);
    else
        MenuFooterFromBox(bottomRow, lastItemRow, leftCol);
    const TJovikPopupBox box{true, title, topRow, bottomRow, leftCol, rightCol};
    ShowOverBox(ShownFramePage, box, {1, topRow}, {80, footerOnRow23 ? bottomRow + 1 : bottomRow});
}

void DEHandleJoviktextPopup(bool skipBuild, const std::string& title, int topRow, int bottomRow, int leftCol,
                            int rightCol)
{
    if (!BoxOnScreen(topRow, bottomRow, leftCol, rightCol)) {
        LogBoxOutOfRange("HandleJoviktextPopup", topRow, bottomRow, leftCol, rightCol);
        return;
    }
    if (!skipBuild) {
        const int d = Screen.CursorRow - topRow;
        if (d <= 0 || d >= bottomRow - topRow) {
            Log("HandleJoviktextPopup-Error1");
            return;
        }
        // The lines above the cursor; the cursor's own line is the prompt the footer shows.
        const auto textLine = [](int line, const std::string& templateLine) -> std::optional<std::string> {
            return ReplaceAll(pf::Trim(templateLine), "#TextLine#",
                              HtmlEscape(JovikPopups.JovikPopupLines[line]));
        };
        if (!WriteRepeatTemplatePage(
                pf::AppDir() + TextTemplate, pf::AppDir() + PopupBody, std::min(d - 1, JovikMaxPopupLines),
                [](const std::string& line) { return line; }, textLine))
            return;
    }
    if (!WriteFramePage(title)) return;
    // The footer is taken from the cursor's row even when the build was skipped, so the cursor
    // must still be on the prompt at this point.
    DEPrepareJovikSubMenuFooter(Screen.CursorRow, 0, leftCol + 1, rightCol - leftCol - 1, false);
    const TJovikPopupBox box{true, title, topRow, bottomRow, leftCol, rightCol};
    ShowOverBox(ShownFramePage, box, {1, topRow}, {80, bottomRow});
}

// Splits the prompt row into its text and the content of its input field and passes both on with
// an optional second line; a secondRow of 0 means there is none. The field is looked for in
// promptRow alone.
void DEPrepareJovikSubMenuFooter(int promptRow, int secondRow, int firstCol, int width, bool noPrompt)
{
    const int lastCol = firstCol + width - 1;
    // The whole range must lie on the screen, because the code below uses columns relative to
    // firstCol as positions in the copied text. Otherwise the range is logged and no footer is
    // built.
    if (!RowOnScreen(promptRow) || (secondRow != 0 && !RowOnScreen(secondRow)) || !ColOnScreen(firstCol) ||
        width < 1 || !ColOnScreen(lastCol)) {
        Log("PrepareJovikSubMenuFooter-OutOfRange:R=" + to_string(promptRow) + "R2=" + to_string(secondRow) +
            "C=" + to_string(firstCol) + "W=" + to_string(width));
        return;
    }
    TScreenPlane& chars = Screen.CurrScreenChars;
    // The input field: the first run of input-colour cells in the range.
    int start = 0, end = 0;
    // Stops at the first cell behind the run, so a second field on the same row stays part of the
    // text. With no input cell, start stays 0 and the prompt is empty.
    for (int c = firstCol; c <= lastCol; ++c) {
        if (Screen.CurrScreenAttribs(promptRow, c) == JovikInputAttr) {
            if (start == 0) start = c;
            end = c;
        } else if (start != 0) {
            break;
        }
    }
    std::string prompt;
    if (start != 0) {
        prompt = Cells(promptRow, start, end - start + 1);
        // A "#" just before the field belongs to the field, not to the prompt's text.
        if (chars(promptRow, start - 1) == '#') {
            prompt += ' ';
            // This changes the shared screen plane itself, so later readers see a blank there too.
            // It has to happen before line1 is copied, or the "#" would still stand in the
            // prompt's text. The blank added to the prompt makes up for the extra cell.
            chars(promptRow, start - 1) = ' ';
        }
    }
    std::string line1 = Cells(promptRow, firstCol, width);
    // The field is overwritten with as many blanks, which keeps the text behind it in its column.
    // With firstCol 3 and a field in columns 20 to 22, three characters from index 17 are blanked.
    if (start != 0)
        line1.replace(static_cast<std::size_t>(start - firstCol), static_cast<std::size_t>(end - start + 1),
                      static_cast<std::size_t>(end - start + 1), ' ');
    const std::string line2 = secondRow != 0 ? Cells(secondRow, firstCol, width) : std::string();
    // Done after the blanking, so with noPrompt the field's content appears neither in the line
    // nor as input text.
    if (noPrompt) prompt.clear();
    BuildFooter(line1, line2, prompt, noPrompt);
}

void ResetJovikPopupsForTests()
{
    // Clears the stored titles and lines together with the hooks, so one test's last menu cannot
    // make the next test's menu look unchanged.
    JovikPopups = TJovikPopups{};
    JovikPopupNeighbours = TJovikPopupNeighbours{};
}
