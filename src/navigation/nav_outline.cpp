/*
 * Turns the parsed menu entries in NavSlotTable into header labels, one or two panels of
 * navigation labels, or an HTML page handed to the menu browser. GroupNavSlots must run first,
 * because it settles which slots are headers, groups, members or free. The dual-panel branch then
 * makes its own order, while the other branches go through OrderNavSlotsAndMeasureColumns. The
 * panel code shares the table, so a slot freed here sends nothing when its label is clicked.
 */
#include "navigation/nav_outline.h"

#include "dataentry/input/de_buttons.h"
#include "navigation/nav_handoff_services.h"
#include "navigation/nav_label_style.h"
#include "navigation/nav_slots.h"
#include "platform/fs/files.h"
#include "platform/fs/app_folder.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/text_files.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"

#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

bool InUse(const tNavSlot& s)
{
    return s.Kind != NavSlotFree;
}

bool ItemKind(int kind)
{
    return kind == NavSlotComment || kind == NavSlotGroup || kind == NavSlotSelection;
}

void FreeSlot(tNavSlot& s)
{
    s.Kind = NavSlotFree;
}

// The [Keys] IgnoreRowKey texts, when [Keys] IgnoreRow is on.
bool IgnoreKeyIn(const std::string& text, bool atStart)
{
    const TScreenTriggerSettings& t = TrigSettings;
    if (!t.IgnoreRow) return false;
    for (const std::string* key : {&t.IgnoreRowKey1, &t.IgnoreRowKey2, &t.IgnoreRowKey3}) {
        // find returns 0 for an empty key, so without this test every text would match.
        if (key->empty()) continue;
        const std::size_t at = text.find(*key);
        // With atStart the text must begin with the key: PF matches "PF3 Exit" at 0 but not "Use
        // PF3" at 4.
        if (at != std::string::npos && (!atStart || at == 0)) return true;
    }
    return false;
}

bool RuleText(const std::string& text)
{
    return text.rfind("----", 0) == 0 || text.rfind("====", 0) == 0;
}

int ScreenColsInUse()
{
    return std::max(1, std::min(Screen.ScreenCols, MaxScreenCols));
}
int ScreenRowsInUse()
{
    return std::max(0, std::min(Screen.ScreenRows, MaxScreenRows));
}

// Entries are stored from index 1. Past MaxNavItemOrder the count goes on rising though nothing is
// stored, which lets the log line appear once per pass. Callers must cut the count to the limit
// before using it as an index.
void AppendToOrder(int slot, int& count)
{
    TNavSlotTable& nav = NavSlotTable;
    if (count >= MaxNavItemOrder) {
        if (count == MaxNavItemOrder) toLog("NavItemOrderFull");
        ++count;
        return;
    }
    nav.NavItemOrder[++count] = slot;
}

// The page the outline hands to the menu browser: the idle step loads it.
void HandMenuPageToTheBrowser(const std::string& page)
{
    // The test comes before the assignments, so a missing page leaves the earlier page name and
    // all the flags as they were.
    if (!pf::FileExists(page)) return;
    MenuPages.HTMLmenuFile = page;
    DataArrival.BrowseFormInUse = true;
    DataArrival.HTMLmenuPending = true;
    Pending.DataEntryScreenReady_Pending = false;
    DataArrival.BrowserHasSentToServer = false;
    if (SessionTimers.BrowseFormHideTimer) SessionTimers.BrowseFormHideTimer->SetEnabled(false);
}

std::string RunFile(const std::string& name)
{
    return pf::AppDir() + "\\runfiles\\" + name;
}



}  // namespace

// Skips unused columns, takes the first used one as Start and ends just before the next gap. With
// columns 5 to 20 marked, start 1 gives 5 and 20; the caller goes on from 21.
TColumnRun FindColumnRun(int start)
{
    const TNavSlotTable& nav = NavSlotTable;
    const int cols = ScreenColsInUse();
    TColumnRun run;
    for (int c = std::max(1, start); c <= cols; ++c) {
        if (!nav.MenuColumnUsed[c]) continue;
        if (c == cols) return run;
        run.Found = true;
        run.Start = c;
        run.End = cols;
        for (int e = c + 1; e <= cols; ++e) {
            if (!nav.MenuColumnUsed[e]) {
                run.End = e - 1;
                break;
            }
        }
        return run;
    }
    return run;
}

// Settles the kind of each slot in one pass from slot 1 upwards, changing the table in place. A
// comment looks down the screen through the grid and becomes a group at the first selection it
// finds.
int GroupNavSlots(TGUIform& form)
{
    TNavSlotTable& nav = NavSlotTable;
    // 2. Which slot starts at each cell of the screen.
    static int grid[MaxScreenRows + 1][MaxScreenCols + 1];
    // The grid is static, so marks of the previous menu must go before new slots are entered.
    for (auto& row : grid)
        std::fill(std::begin(row), std::end(row), -1);
    for (int s = 1; s <= MaxNavSlots; ++s) {
        const tNavSlot& slot = nav.NavSlots[s];
        if (InUse(slot) && slot.Row >= 1 && slot.Row <= MaxScreenRows && slot.Col >= 1 && slot.Col <= MaxScreenCols)
            grid[slot.Row][slot.Col] = s;
    }
    // 3.
    if (Families.NorbreckSwitch) {
        // This must precede the reading of N below: a blank or zero cell at (2, 3) means one title
        // row, otherwise two.
        const unsigned char c = Screen.CurrScreenChars(2, 3);
        TrigSettings.NumberTitleRows = (c == ' ' || c == 0) ? 1 : 2;
    }
    // 4.
    const int T = TrigSettings.FirstTitleRow, N = TrigSettings.NumberTitleRows;
    const int rows = ScreenRowsInUse(), cols = ScreenColsInUse();
    int topLevel = 0;
    for (int s = 1; s <= MaxNavSlots; ++s) {
        tNavSlot& slot = nav.NavSlots[s];
        if (!InUse(slot)) continue;
        // With T = 2 and N = 2, row 1 is dropped, rows 2 and 3 hold the headers and items start at
        // row 4.
        if (slot.Row < T) {
            FreeSlot(slot);
        } else if (slot.Row < T + N) {
            if (IgnoreKeyIn(slot.Text, false))
                FreeSlot(slot);
            else
                form.PlaceHeaderLabel(s);
        } else if (slot.Kind == NavSlotSelection) {
            if (IgnoreKeyIn(slot.Text, false))
                FreeSlot(slot);
            else
                ++topLevel;
        } else if (slot.Kind == NavSlotComment) {
            // A comment must begin with the key to be dropped; in selections and title rows it may
            // stand anywhere.
            if (IgnoreKeyIn(slot.Text, true)) {
                FreeSlot(slot);
                continue;
            }
            ++topLevel;
            // The selections below it, each within ten columns of it, are its members.
            for (int r = slot.Row + 1; r <= rows && r <= MaxScreenRows; ++r) {
                int m = -1;
                // A comment at column 20 accepts an entry starting at columns 10 to 30; the
                // leftmost in the row is taken. A row without one ends the group.
                for (int c = std::max(slot.Col - 10, 1); c <= std::min(slot.Col + 10, cols); ++c) {
                    if (grid[r][c] != -1) {
                        m = grid[r][c];
                        break;
                    }
                }
                if (m == -1) break;
                // The grid still points to slots freed earlier in this pass, so the kind is looked
                // at again. A freed one adds no member but does not end the group.
                tNavSlot& member = nav.NavSlots[m];
                if (member.Kind == NavSlotComment) {
                    if (IgnoreKeyIn(member.Text, true)) continue;
                    break;
                }
                if (member.Kind == NavSlotSelection) {
                    member.Parent = s;
                    slot.Kind = NavSlotGroup;
                    // Balances the plus one the selection gets in its own turn: a comment with
                    // three kept selections comes to 1 - 3 + 3 = 1.
                    --topLevel;
                }
            }
        } else {
            FreeSlot(slot);
        }
    }
    return topLevel;
}

// Lists the items in slot order, not by row, and derives the item columns from the marks their
// texts leave. Headers take no place in the order, but they can mark columns and raise the last
// row.
int OrderNavSlotsAndMeasureColumns()
{
    TNavSlotTable& nav = NavSlotTable;
    const int T = TrigSettings.FirstTitleRow, N = TrigSettings.NumberTitleRows;
    // 6. The order, and the screen columns the texts cover.
    std::fill(std::begin(nav.MenuColumnUsed), std::end(nav.MenuColumnUsed), 0);
    int count = 0, lastItemRow = 0;
    bool past132 = false;
    for (int s = 1; s <= MaxNavSlots; ++s) {
        tNavSlot& slot = nav.NavSlots[s];
        if (Families.SystemMode == 1 && InUse(slot) && RuleText(slot.Text)) FreeSlot(slot);
        if (!InUse(slot)) continue;
        if (ItemKind(slot.Kind)) AppendToOrder(s, count);
        if ((Families.TolvaSwitch || Families.Pelkapp) && slot.Row < T + N) continue;
        // last is one column past the text: 5 characters at column 10 mark 10 to 15. Texts with a
        // single blank column between them thus fall into one item column.
        const int last = slot.Col + static_cast<int>(slot.Text.size());
        for (int c = std::max(slot.Col, 1); c <= last; ++c) {
            if (c > MaxScreenCols) {
                past132 = true;
                break;
            }
            nav.MenuColumnUsed[c] = 1;
        }
        lastItemRow = std::max(lastItemRow, slot.Row);
    }
    if (past132) toLog("MenuColumnsPast132");
    nav.NavItemOrderCount = std::min(count, MaxNavItemOrder);
    // 7. Up to four item columns.
    for (TMenuColumn& c : nav.MenuColumns)
        c = TMenuColumn{};
    nav.VColCount = 0;
    nav.TotalColumnWidth = 0;
    int start = 1;
    while (nav.VColCount < MaxMenuColumns) {
        const TColumnRun run = FindColumnRun(start);
        if (!run.Found) break;
        TMenuColumn& c = nav.MenuColumns[++nav.VColCount];
        c.Start = run.Start;
        c.Width = run.End - run.Start + 1;
        nav.TotalColumnWidth += c.Width;
        start = run.End + 1;
    }
    nav.LastItemRow = lastItemRow;
    return lastItemRow;
}

// The branches are tried in turn and each returns: screen pages, dual panels, slots alone, HTML
// page, and last the single-panel labels. With DualPanels on, the ones after it are not reached.
void TGUIform::DisplayAsOutlineFromTE()
{
    TNavSlotTable& nav = NavSlotTable;
    const TFamilySwitches& f = Families;
    const bool autoHTML = DataArrival.AutoHTMLmenu;
    // 1. These families' pages come straight from the screen.
    if (f.VarnelWorld || f.QueskSwitch) {
        BuildHTMLMenu(nav.HTMLMenuFile);
        HandMenuPageToTheBrowser(nav.HTMLMenuFile);
        return;
    }
    const int topLevel = GroupNavSlots(*this);
    const int T = TrigSettings.FirstTitleRow, N = TrigSettings.NumberTitleRows;

    // 5. Dual-panel view: groups and top-level entries on the left, members on the right.
    if (MainWindowSettings.DualPanels) {
        int n = 0;
        for (int s = 1; s <= MaxNavSlots; ++s) {
            tNavSlot& slot = nav.NavSlots[s];
            if (f.SystemMode == 1 && InUse(slot) && RuleText(slot.Text)) FreeSlot(slot);
            if (InUse(slot) && slot.Parent == 0) AppendToOrder(s, n);
        }
        n = std::min(n, MaxNavItemOrder);
        int used = HeaderPanelHeight() + 25 + statusBar()->height();
        if (NavSpeedBar && NavSpeedBar->isVisible()) used += NavSpeedBar->height();
        // One share more than there are entries is taken: 600 free pixels and 5 entries give r =
        // 100 and tops at 50, 150 and so on.
        int r = (height() - used) / (topLevel + 1);
        const int o = r / 2;
        // o was taken before this minimum, so a crowded panel starts near the top: r = 10 gives o
        // = 5 and tops at 5, 28, 51.
        if (r < 23) r = 23;
        int* order = nav.NavItemOrder;
        // Sorts by screen row with plain exchanges, so entries of one row may change places and
        // their order must not be relied on.
        for (int i = 1; i <= n - 1; ++i)
            for (int j = n; j >= i + 1; --j)
                if (nav.NavSlots[order[i]].Row > nav.NavSlots[order[j]].Row) std::swap(order[i], order[j]);
        if (autoHTML || !ISGGradientLeft) return;
        int m = 0;
        for (int i = 1; i <= n; ++i) {
            const int s = order[i];
            tNavSlot& slot = nav.NavSlots[s];
            if (!InUse(slot) || slot.Kind == NavSlotHeader || slot.Parent > 0) continue;
            TLabelNav* label = SlotLabel(s);
            const int top = m++ * r + o;
            if (!label) continue;  // a slot without a label is passed over
            MoveLabelTo(label, ISGGradientLeft);
            label->move(10, top);
            PlaceScrollMarker(ForceScrollLeft, top);
            std::string caption;
            if (slot.Kind == NavSlotGroup) {
                caption = slot.Text;
                if (!caption.empty() && caption.back() == ':') caption.pop_back();
                caption += "...";
                // LabelNav1MouseMove highlights and opens no other type, so a group needs it too.
                label->ObjType = "selection";
            } else {
                caption = slot.Text + " ";
            }
            TakeFontOf(label, NavFont);
            label->setText(pf::FromCp437(caption));
            label->OnMouseMove = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
            label->OnClick = [this](TLabelNav& l) { LabelNav1Click(l); };
            label->adjustSize();
            label->show();
            // The group opened last is found by its caption and opened again, so a rebuild brings
            // its members back without a mouse move.
            if (caption == nav.LastLeftNavCaption) {
                TakeFontOf(label, HiliteFont);
                label->adjustSize();
                nav.HoveredLeftNav = slot.LabelIndex;
                ShowSubItems(s);
            }
        }
        return;
    }

    // 6., 7. Single-panel view and HTML pages.
    const int lastItemRow = OrderNavSlotsAndMeasureColumns();

    // 8. Only the slots for the caller, or the HTML page.
    if (nav.OutlineSlotsOnly) return;
    if (autoHTML) {
        if (nav.HTMLMenuFileShowing) return;
        if (f.Jovikapp)
            BuildHTMLMenuJovik(nav.HTMLMenuFile);
        else
            BuildHTMLMenu(nav.HTMLMenuFile);
        BrowseFrameViewerSetNoBorder(!f.Jovikapp);
        if (!DataArrival.ShowMenuInBrowser) return;
        std::string page = nav.HTMLMenuFile;
        if (f.UseWang || f.AppTypeCode == 5) {
            // The footer must come first, because BuildFooterPage sets the FooterHeight that
            // BuildMenuMainPage writes into its page.
            if (BuildFooterPage("MenuFooter.htm") < 0) {
                // A footer that cannot be written ends this outline; the screen flow goes on.
                toLog("Bad_BuildFooterPage");
                return;
            }
            BuildMenuMainPage(nav.HTMLMenuFile);
            page = RunFile("MenuMain.htm");
        }
        HandMenuPageToTheBrowser(page);
        return;
    }

    // 9. Single-panel labels, spread over 80 columns as the screen shows them.
    const int gap = (80 - nav.TotalColumnWidth) / (nav.VColCount + 1);
    int widths = 0;
    for (int c = 1; c <= nav.VColCount; ++c) {
        // Runs 5 to 20 and 40 to 60 have widths 16 and 21, so gap = (80 - 37) / 3 = 14. The shifts
        // are 14 + 0 - 5 = 9 and 28 + 16 - 40 = 4, which puts the columns at 14 and 44.
        nav.MenuColumns[c].Shift = c * gap + widths - nav.MenuColumns[c].Start;
        widths += nav.MenuColumns[c].Width;
    }
    // This also guards the division below: with lastItemRow at least T + N + 1 the divisor is at
    // least 4.
    if (T + N + 1 > lastItemRow || !ISGGradientLeft || !ScrollBoxLeft) return;
    // With T = 1, N = 2, last row 20 and height 600, r is 600 / 20 = 30; row 3 lands at 5 and row
    // 20 at 515.
    const int r = ScrollBoxLeft->height() / (lastItemRow - (T + N - 1) + 2);
    const double scale = NavTextScale() > 0 ? NavTextScale() : 1.0;
    static int left = 0;  // a text right of every column keeps the place of the one before it
    for (int i = 1; i <= nav.NavItemOrderCount; ++i) {
        const int s = nav.NavItemOrder[i];
        const tNavSlot& slot = nav.NavSlots[s];
        if (!ItemKind(slot.Kind)) continue;
        TLabelNav* label = SlotLabel(s);
        if (!label) continue;
        MoveLabelTo(label, ISGGradientLeft);
        for (int c = 1; c <= nav.VColCount; ++c) {
            // The first column that ends at or beyond the text's start is taken: Start 5 and Width
            // 16 take in starts up to 20.
            if (nav.MenuColumns[c].Start + nav.MenuColumns[c].Width > slot.Col) {
                left = static_cast<int>((slot.Col + nav.MenuColumns[c].Shift) * NavCharWidth() / scale);
                break;
            }
        }
        const int top = (slot.Row - T - N) * r + 5;
        label->move(left, top);
        PlaceScrollMarker(ForceScrollLeft, top);
        TakeFontOf(label, NavFont);
        label->setText(pf::FromCp437(slot.Text + " "));
        label->adjustSize();
        if (slot.Kind == NavSlotSelection) {
            label->OnMouseMove = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
            label->OnClick = [this](TLabelNav& l) { LabelNav1Click(l); };
        }
        label->show();
    }
}

// Copies the footer template without its repeated block. It returns -1 when the template cannot be
// opened or the page cannot be written, and sets FooterHeight only after a successful write.
int TGUIform::BuildFooterPage(const std::string& fileName)
{
    const std::string out = pf::ResolveName(RunFile(fileName));
    const std::string templ = pf::ResolveName(RunFile("FooterTemplate.htm"));
    InitDEbtns();
    TTextFile in;
    bool ok = false;
    assignAndResetTextFile(in, templ, ok);
    if (!ok) return -1;
    std::string page;
    bool inRepeat = false;
    while (!in.Eof()) {
        const std::string line = in.ReadLn();
        // No footer item is placed: the repeated block goes.
        if (line.find("<!-- repeat start -->") != std::string::npos) inRepeat = true;
        // The flag is set before this line and cleared after it, so both marker lines go together
        // with what stands between them.
        if (!inRepeat) page += pf::StringReplace(line, "#BorderWidth#", "0", true, false) + "\r\n";
        if (line.find("<!-- repeat end -->") != std::string::npos) inRepeat = false;
    }
    in.Close();
    if (!pf::WriteFileBytes(out, page)) {
        toLog("FileError-" + out);
        return -1;
    }
    NavSlotTable.FooterHeight = "45";
    return 0;
}

void TGUIform::BuildMenuMainPage(const std::string& menuPage)
{
    TTextFile in;
    bool ok = false;
    assignAndResetTextFile(in, RunFile("MenuMainTemplate.htm"), ok);
    if (!ok) return;
    std::string page;
    while (!in.Eof()) {
        std::string line = in.ReadLn();
        line = pf::StringReplace(line, "#MenuAutoFile#", menuPage, true, false);
        line = pf::StringReplace(line, "#FooterHeight#", NavSlotTable.FooterHeight, true, false);
        page += line + "\r\n";
    }
    in.Close();
    pf::WriteFileBytes(RunFile("MenuMain.htm"), page);
}
