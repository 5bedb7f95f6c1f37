/*
 * Turns a mouse click on a painted panel into a row and column of the host screen, and then into
 * keys sent to the host or a link opened on the desktop. The press handler stores its point in
 * DEForm, and the click handler later reads that point, so the press has to come first. Once the
 * cell is known, the family steps run, then the link search, then one last field-number prompt; a
 * step that returns false ends the click. The family switches are tested one after another, so one
 * click can pass through several steps.
 */
#include "screen/panel_clicks.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_field_events.h"
#include "platform/app/application.h"
#include "platform/app/shell_open.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "screen/drawn_boxes.h"
#include "screen/field_finders.h"
#include "screen/field_number_clicks.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_patterns.h"
#include "services/records/input_fields.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int ClickTextWidth = 80;
const std::string CR = "\r";

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string Num(int n)
{
    return std::to_string(n);
}

// A count of zero gives an empty string, so an arrow walk adds nothing for a direction in which
// the cursor already stands right.
std::string Times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string Key(int virtualKey)
{
    return GetKeySequence(virtualKey);
}

// The patterns of the family steps, each compiled on its first use; a map keeps every one in place.
const pf::TPattern& Pattern(const std::string& source)
{
    static std::map<std::string, pf::TPattern> compiled;
    auto it = compiled.find(source);
    if (it == compiled.end()) it = compiled.emplace(source, pf::TPattern::Compile(source)).first;
    return it->second;
}

// The two-match rule on the clicked row; the number cut from the taken match is sent with `before` and
// a carriage return when it passes the number check.
void SendTwoMatchNumber(const pf::TPattern& pattern, int row, int col, int front, int back,
                        const std::string& before = {})
{
    // `front` and `back` are the lengths of the pattern's fixed text around the digits: for "
    // [0-9][0-9]*\\. " a match " 12. " is cut by 1 and 2 to "12".
    const std::string number =
        CutMatch(TwoMatchRule(pattern, ClickRowText(row, ClickTextWidth), col), front, back);
    if (ClickNumberPasses(number)) SendClickKeys(before + number + CR);
}

bool RowWithin40Contains(int row, const std::string& text)
{
    return ClickRowText(row, 40).find(text) != std::string::npos;
}

// The Brumel family lists its lines below a "Change " heading and above a "~~" rule; a click on a line
// walks the host cursor there.
void BrumelStep(int row)
{
    const std::string clicked = ClickRowText(row, 40);
    if (clicked.find_first_not_of(' ') == std::string::npos) return;
    int heading = 0;
    // The first heading from the top wins, and the clicked row itself is not searched, so a click
    // on the heading sends nothing.
    for (int r = 1; r < row && heading == 0; ++r)
        if (RowWithin40Contains(r, "Change ")) heading = r;
    if (heading == 0) return;
    bool rule = false;
    // The clicked row is included here, unlike in the heading search; without a "~~" between the
    // heading and the click, or on the clicked row, no keys go out.
    for (int r = heading + 1; r <= row && !rule; ++r)
        rule = RowWithin40Contains(r, "~~");
    if (!rule) return;
    const int cursor = Screen.CursorRow;
    // With the cursor on row 8, a click on row 11 gives three Downs. On the cursor's own row the
    // count is 0, so the choice of Up has no effect.
    std::string keys = Times(Key(cursor < row ? pf::VK_DOWN : pf::VK_UP), std::abs(row - cursor));
    if (InputFields.BevelCount == 0) keys += Key(pf::VK_RIGHT);
    SendClickKeys(keys);
}

// Trequa's editor region takes the cursor by arrows from where it stands; false ends the click.
bool TrequaStep(int row, int col)
{
    const TFieldFinderState& t = FieldFinders;
    // Without an editor region the whole click ends, so the later family steps and the link search
    // do not run either.
    if (!t.TrequaEditorRegion) return false;
    auto inside = [&t](int r, int c) { return t.eTRow <= r && r <= t.eBRow && t.eLCol <= c && c <= t.eRCol; };
    const int cr = Screen.CursorRow, cc = Screen.CursorCol;
    // The arrows are counted from the cursor, so both ends of the walk must lie in the region.
    // Otherwise nothing is sent, but the click goes on to the later steps.
    if (!inside(cr, cc) || !inside(row, col)) return true;
    // Rows are walked before columns: from row 5, column 10 to row 7, column 6 the keys are two
    // Downs and then four Lefts.
    const std::string keys = Times(Key(row > cr ? pf::VK_DOWN : pf::VK_UP), std::abs(row - cr)) +
                             Times(Key(col > cc ? pf::VK_RIGHT : pf::VK_LEFT), std::abs(col - cc));
    SendClickKeys(keys);
    return true;
}

void DorvaleStep(int row, int col)
{
    const int active = InputFields.ActiveFieldNdx;
    // The range test comes first because the index goes into Bevels. With no active field the
    // comparison is skipped and the number search runs at once.
    if (active > 0 && active <= MaxBevels && InputFields.Bevels[active].Col != Screen.CursorCol) {
        // The host has not yet put its cursor into the active field: that report comes first.
        CurrScreenRefresh.NewCursorPos_pending = true;
        return;
    }
    std::string match;
    int start = 1;
    PatternToLeft(Pattern(" [0-9][0-9]*\\. "), row, match, start, col);
    const std::string number = CutMatch(match, 1, 2);
    // A match " 12. " is sent as ".12" and a carriage return; no match leaves the number empty and
    // sends nothing.
    if (!number.empty()) SendClickKeys("." + number + CR);
}

// The Jovik family's legends: a numbered item, "(n)=", "<Fn>=", "<CR" or "(CR"; the one that starts
// nearest left of the click gives the keys.
std::string JovikLegendKeys(int row, int col)
{
    std::string keys;
    int best = 0;
    // Gives the column where the match starts, or 0 for none, so a legend that is absent can never
    // beat `best`.
    auto probe = [row, col](const char* source, std::string& match) {
        int start = 1;
        PatternToLeft(Pattern(source), row, match, start, col);
        return match.empty() ? 0 : start;
    };
    std::string m;
    if (const int at = probe("[0-9][0-9]*\\. ", m)) {
        keys = CutMatch(m, 0, 2) + CR;
        best = at;
    }
    // Start columns decide between the legends: with "3. " at column 10 and "(7)=" at column 20, a
    // click at column 25 gives 7. On equal columns the earlier probe keeps its keys.
    if (const int at = probe("([0-9][0-9]*)=", m); at > best) {
        keys = CutMatch(m, 1, 2) + CR;
        best = at;
    }
    if (const int at = probe("<F[1-9][0-9]*>=", m)) {
        const int n = pf::StrToIntDef(CutMatch(m, 2, 2), 0);
        // A number outside 1 to 12 is passed over and leaves the keys found so far in place.
        if (n >= 1 && n <= 12 && at > best) {
            // The keys of a legend further left must go even when no main form is found; `best`
            // still moves, so the function key hides that legend.
            keys.clear();
            if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->GetFKeyValue(n, keys);
            best = at;
        }
    }
    if (const int at = probe("<CR", m); at > best) {
        keys = CR;
        best = at;
    }
    if (const int at = probe("(CR", m); at > best) {
        keys = CR;
        best = at;
    }
    return keys;
}

bool AnyRowContains(int first, int last, const std::string& text)
{
    for (int r = first; r <= last; ++r)
        if (ClickRowContains(r, text)) return true;
    return false;
}

// The family steps in their fixed order; false when one of them ends the click.
bool FamilySteps(int row, int col)
{
    const TFamilySwitches& f = Families;
    if (f.SpeedWare && col >= 17 && col <= 64) {
        bool listed = false;
        for (int r = 1; r <= 10 && !listed; ++r)
            listed = ClickRowText(r, ClickTextWidth).find("List selected") != std::string::npos;
        if (listed) {
            const std::string text = ClickRowText(row, ClickTextWidth);
            int at = 1;
            // `at` goes in as the search start and comes back as the match's column. A match at
            // column 20 sends the two characters from column 21, provided the click is right of
            // column 20.
            const int len = AppSwitches.SpeedWarePattern.Search(text, at);
            if (len > 0 && at < col) SendClickKeys(pf::Copy(text, at + 1, 2) + CR);
        }
    }
    // A click on row 5, column 12 sends escape and then "ME5;12;". The click is not ended by this.
    if (f.Luntarapp && col >= 1 && col <= Screen.ScreenCols)
        SendClickKeys(std::string("\x1b") + "ME" + Num(row) + ";" + Num(col) + ";");
    if (f.Brumelapp) BrumelStep(row);
    if (f.Trequaapp && !TrequaStep(row, col)) return false;
    if (f.DorvaleSwitch) {
        if (col < 1 || col > ClickTextWidth) return false;
        DorvaleStep(row, col);
    }
    // This layout always ends the click here, whether or not a legend was found, so the links are
    // not searched.
    if (f.Jovikapp && FinderSettings.newJovik) {
        if (col >= 1 && col <= ClickTextWidth) SendClickKeys(JovikLegendKeys(row, col));
        return false;
    }
    if (f.Jovikapp && !FinderSettings.newJovik &&
        (AnyRowContains(5, 24, "ENTER ## OR CODE") || AnyRowContains(5, 24, "ENTER ITEM #")))
        SendTwoMatchNumber(Pattern("[0-9][0-9]*\\."), row, col, 0, 1);
    // With the cursor away from row 23 a carriage return goes ahead of the number, so item 7 is
    // sent as return, 7, return.
    if (f.HaskinSwitch && ClickRowContains(23, "Ln#"))
        SendTwoMatchNumber(Pattern(" [0-9][0-9]*) "), row, col, 1, 2, Screen.CursorRow == 23 ? "" : CR);
    if (f.NalderApp && ClickRowContains(24, "CHANGES AT ITEM #:")) {
        // The character class also accepts the vertical frame character, so a number that stands
        // directly against a box's side is found.
        SendTwoMatchNumber(Pattern(std::string("[ ") + char(FrameVert) + "][0-9][0-9]*\\. "), row, col, 1, 2);
    }
    if (f.Yorvinapp && ClickRowContains(24, "Field #"))
        SendTwoMatchNumber(Pattern(" [1-9][0-9]*\\."), row, col, 1, 1);
    if (f.Gormelapp && ClickRowContains(23, "Edit which field ?"))
        SendTwoMatchNumber(Pattern("[1-9][0-9]*\\."), row, col, 0, 1);
    if (f.WyndSwitch) CheckWyndfieldSelection(row, col);
    if (f.Kwerinapp) CheckKwerinfieldSelection(row, col);
    return true;
}

// An address from the screen goes to the desktop as a URL built part by part, so nothing on the screen
// can add a scheme, a query or a command of its own; the patterns let only letters, digits, ".", "@",
// "/" and "#" through.
void OpenAutoLink(bool mail, const std::string& address)
{
    const QString text = QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()));
    QUrl url;
    if (mail) {
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(text);
    } else {
        QString rest = text;
        // The fragment is split off before the slash is looked for, so a slash after "#" is not
        // taken for the start of the path: "host/a#b/c" gives path "/a" and fragment "b/c".
        if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
            url.setFragment(rest.mid(hash + 1));
            rest.truncate(hash);
        }
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        url.setScheme(QStringLiteral("http"));
        url.setHost(slash < 0 ? rest : rest.left(slash));
        if (slash >= 0) url.setPath(rest.mid(slash));
    }
    // A mail address has only a path, so the empty host counts against web addresses alone.
    if (!url.isValid() || (!mail && url.host().isEmpty())) {
        Log("AutoLinkRefused=" + address);
        return;
    }
    const std::string link = url.toString(QUrl::FullyEncoded).toStdString();
    Log("AutoLink=" + link);
    const int result = pf::ShellOpen(link);
    if (result <= 32) Log("AutoLinkFailed=" + Num(result));
}

// The link under the click; false when the click ends here (it opened a link, or lies outside the
// first 80 columns).
bool LinkStep(int row, int col)
{
    // This test must precede the walk below, which indexes the row text by the clicked column.
    if (col < 1 || col > ClickTextWidth) return false;
    const std::string text = ClickRowText(row, ClickTextWidth);
    // The search begins at the nearest blank at or left of the click, or at column 1, so matches
    // in earlier words are not considered.
    int wordStart = 1;
    for (int c = col; c >= 1; --c)
        if (text[static_cast<std::size_t>(c - 1)] == ' ') {
            wordStart = c;
            break;
        }
    const TInitPatterns& p = InitPatterns;
    // Mail is tried first, so when both patterns would match, the click opens the mail program.
    const struct
    {
        bool On;
        const pf::TPattern& Pattern;
        bool Mail;
    } links[] = {{TrigSettings.AutoLinkToEmail, p.EmailPattern, true},
                 {TrigSettings.AutoLinkToWWW, p.WebAddressPattern, false}};
    for (const auto& l : links) {
        if (!l.On) continue;
        int at = wordStart;
        const int len = l.Pattern.Search(text, at);
        // A match that starts right of the click belongs to a later word and is ignored.
        if (len > 0 && at <= col) {
            OpenAutoLink(l.Mail,
                         text.substr(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(len)));
            return false;
        }
    }
    return true;
}

}  // namespace

bool DEClickCell(int panelTag, const QPoint& panelPos, const QPoint& point, int& row, int& col)
{
    // Cleared first, so each failing return leaves row 0 and column 0, which DEClickOnCell turns
    // away.
    row = col = 0;
    const TDEFormState& d = DEForm;
    const int rh = d.DELayoutRowHeight, cw = d.DELayoutCharWidth;
    // Both sizes are divisors below.
    if (rh <= 0 || cw <= 0) {
        Log("DEPanelClick-NoCellSize");
        return false;
    }
    if (panelTag < 1 || panelTag > DEPanelCount) {
        Log("DEPanelClick-BadPanel=" + Num(panelTag));
        return false;
    }
    const int screenFirstRow = DEFirstPaintedRow();
    int firstRow = screenFirstRow;
    int colOffset = 0;
    if (panelTag > 1) {
        const int sw = DEMaps.DEPinfo[panelTag].SWndx;
        if (sw < 1 || sw > MaxSW) {
            Log("DEPanelClick-NoBox=" + Num(panelTag));
            return false;
        }
        firstRow = DrawnBoxes.SW[sw].TLrow;
        colOffset = DrawnBoxes.SW[sw].TLcol;
    }
    // Where the painting puts row 1, column 1 on the screen panel.
    const bool background = FinderSettings.UseBackGroundImage;
    // The background offsets count only while the image is in use; these sums must follow the
    // painting, or clicks land on neighbouring cells.
    const int top = d.DEScreenTopOffset + (background ? DEPaint.BackgroundOffsetY : 0);
    const int left = d.DEScreenLeftOffset + (background ? DEPaint.BackgroundOffsetX : 0);
    const int x = point.x(), y = point.y();
    if (panelTag == 1) {
        row = (y - top) / rh + firstRow;
        col = (x - left) / cw + 1;
    } else if (Families.Trequaapp) {
        // Moved into the screen panel's coordinates, the cell is found as on the screen panel, first row
        // included: without it a click would land on the row above the one clicked.
        row = (y + panelPos.y() - top) / rh + screenFirstRow;
        col = (x + panelPos.x() - left) / cw + 1;
    } else {
        // Box panels count from their own top left corner. With cells 8 wide and 16 high and a box
        // at row 6, column 20, the point x 17, y 33 is row 8, column 22.
        row = y / rh + firstRow;
        col = x / cw + colOffset;
    }
    // True means only that a cell was computed; it may still lie off the screen, and DEClickOnCell
    // checks the ranges.
    return true;
}

void DEPanelMouseDown(QWidget* sender, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
{
    DEForm.DEMouseDownPoint = QPoint(x, y);
    if (DESettings.allowDEpanelCopyPaste && sender)
        DEPanelMouseDownSelection(sender->property("Tag").toInt(), sender->pos(), button, held, x, y);
}

void DEPanelClick(QWidget* sender)
{
    // A selection takes the click, so dragging over text does not also send keys to the host.
    if (DESettings.allowDEpanelCopyPaste && DESelectionPresent()) {
        Log("ignoreClick->selection");
        return;
    }
    if (DECalcEditVisible()) DECalcTargetActivate();
    if (!sender) return;
    int row = 0, col = 0;
    // A widget without a Tag property reads as 0, which is refused as a bad panel.
    if (!DEClickCell(sender->property("Tag").toInt(), sender->pos(), DEForm.DEMouseDownPoint, row, col))
        return;
    DEClickOnCell(row, col);
}

void DEClickOnCell(int row, int col)
{
    if (row < 1 || row > FinderSettings.DELastRow || row > MaxScreenRows) return;
    if (col < 1 || col > MaxScreenCols) {
        Log("DEPanelClick-BadCol=" + Num(col));
        return;
    }
    if (!FamilySteps(row, col)) return;
    // LinkStep also ends clicks beyond column 80, but only when one of the two link switches is
    // on.
    if ((TrigSettings.AutoLinkToEmail || TrigSettings.AutoLinkToWWW) && !LinkStep(row, col)) return;
    if (Families.AppTypeCode == 4 && ClickRowContains(24, "Field number to change ?  _"))
        SendTwoMatchNumber(Pattern("[0-9][0-9]*\\."), row, col, 0, 1);
}

void dePanelDblClick()
{
    toLog("dePanelDblClick");
    if (DESettings.allowDEpanelCopyPaste) DEClearDEformSelection();
    SendClickKeys(CR);
}

void SelectSM(int row, int targetCol)
{
    if (row < 1 || row > MaxScreenRows || targetCol < 1 || targetCol > MaxScreenCols) {
        Log("SelectSM-BadCell=" + Num(row) + "," + Num(targetCol));
        return;
    }
    int h = 0;
    // The first inverse column marks the highlighted item; h stays 0 when the row has none.
    for (int c = 1; c <= ClickTextWidth && h == 0; ++c)
        if (Screen.CurrScreenXAttribs(row, c) & XAttrInverse) h = c;
    // An item starts at a character after two blanks, so single blanks inside an item's name do
    // not split it.
    auto itemStart = [row](int c) {
        const TScreenPlane& chars = Screen.CurrScreenChars;
        return chars(row, c) != ' ' && chars(row, c - 1) == ' ' && chars(row, c - 2) == ' ';
    };
    std::string keys;
    if (targetCol > h) {
        // With items at columns 5, 15 and 25 and the first highlighted, target 27 counts the
        // starts at 15 and 25: two Rights.
        for (int c = h + 2; c <= targetCol; ++c)
            if (itemStart(c)) keys += Key(pf::VK_RIGHT);
    } else if (targetCol < h) {
        // Going left, the highlighted item's own start is counted and the target's is not: from 25
        // with target 7, the starts at 15 and 25 give two Lefts, ending on the item at 5.
        for (int c = targetCol + 1; c <= h + 2; ++c)
            if (itemStart(c)) keys += Key(pf::VK_LEFT);
    }
    // A target on the highlight's first column needs no arrows and sends only the carriage return.
    SendClickKeys(keys + CR);
}
