/*
 * Mirrors the host's text-mode menu as a Qt menu bar and turns clicks on it back into the keys
 * that move the host's own highlight. DEFindTrimbelMenu reads the screen: row 1 gives the top
 * items, the pull-down box the second level and a further box the third, each built when it is
 * first seen. DETKmenuClick compares the clicked item's indices with m1ndx, m2ndx and m3ndx, the
 * host's highlighted positions, and sends the difference as arrow keys. Both work on the shared
 * TrimbelMenu, whose Generation tells live items from those of a replaced bar.
 */
#include "screen/trimbel_menu.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/input/de_focus.h"
#include "platform/app/application.h"
#include "platform/app/virtual_keys.h"
#include "platform/fs/app_folder.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_strokes.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/idle_step.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <string>

TTrimbelMenuState TrimbelMenu;

Q_DECLARE_METATYPE(TKmenuItem)

namespace {

using std::to_string;

constexpr int TrimbelAppType = 4;
constexpr int BarWidth = 80;
constexpr unsigned char HighlightColour = 27;  // background 1, foreground 11
const char* const CRstr = "\r";

// The host's module abbreviations, applied to each top-level word in this order.
const struct
{
    const char* Find;
    const char* Replace;
} ModuleNames[] = {
    {"I/M", "Inv Mgmt"},     {"P/D", "Product Defn"},   {"P/O", "PO Proc"},      {"C/O", "Cust Order"},
    {"M/S", "Mstr Sch+MRP"}, {"C/P", "Cap Planning"},   {"M/J", "Man Job Cost"}, {"S/F", "Shop Floor"},
    {"SYS", "System"},       {"A/R", "Receivables"},    {"A/P", "Payables"},     {"O/E", "Order Entry"},
    {"I/C", "Inv. Control"}, {"S/A", "Sales Analysis"}, {"PR", "Payroll"},       {"G/L", "Gen Ledger"},
    {"J/C", "Job Cost"},     {"C/R", "Check Reconc"},   {"CTL", "System Mgr"},
};

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// The slash counts as part of a word, so that "I/M" reaches ModuleName whole.
bool IsWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

bool Highlighted(int row, int col)
{
    return (Screen.CurrScreenXAttribs(row, col) & XAttrInverse) != 0 ||
           Screen.CurrScreenAttribs(row, col) == HighlightColour;
}

// The colour byte of a row-1 cell; a cell beyond the screen reads as colour 0.
unsigned char BarColour(int col)
{
    return col <= CurrScreenColsInUse() ? Screen.CurrScreenAttribs(1, col) : 0;
}

unsigned char CharAt(int row, int col)
{
    return Screen.CurrScreenChars(row, col);
}

// 1-based column of the first `c` in the first 80 characters of the row at or after `from`; 0 for none.
int FirstInRow(const std::string& text, unsigned char c, int from = 1)
{
    return pf::Pos(std::string(1, static_cast<char>(c)), text, from);
}

// The word runs through every pair, each working on the result of the one before, so a new pair
// must not match text that an earlier one has put in.
std::string ModuleName(std::string word)
{
    for (const auto& m : ModuleNames)
        word = pf::StringReplace(word, m.Find, m.Replace, true, false);
    return word;
}

// Qt takes "&" in an action's text as the mark of a shortcut letter and does not show it; "+"
// keeps the meaning visible.
std::string MenuCaption(const std::string& hostText)
{
    return pf::StringReplace(hostText, "&", "+", true, false);
}

// Columns from..to of a row, blanks trimmed, as a caption.
std::string BoxCaption(int row, int from, int to)
{
    std::string text;
    for (int c = from; c <= to; ++c)
        text += static_cast<char>(CharAt(row, c));
    return MenuCaption(pf::Trim(text));
}

// The application's screen cursor: the hourglass while the host is on its way, the default otherwise.
void HourglassCursor()
{
    // Qt stacks override cursors, so a second hourglass is not pushed on top of the first.
    const QCursor* current = QGuiApplication::overrideCursor();
    if (!current || current->shape() != Qt::WaitCursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void DefaultCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// ---- TKmenu ---------------------------------------------------------------------------------------------

QMenuBar* TKmenuOf(TDataEntryForm& form)
{
    if (!form.TKmenu) {
        form.TKmenu = new QMenuBar(&form);
        form.TKmenu->setObjectName("TKmenu");
        form.TKmenu->setNativeMenuBar(false);
    }
    if (form.menuWidget() != form.TKmenu) form.setMenuBar(form.TKmenu);
    form.TKmenu->show();
    return form.TKmenu;
}

// The record travels in the action's data, where TKmenuItemOf finds it at the click. Only the
// shown text is converted from code page 437; the record's caption keeps the host's bytes.
QAction* AddItem(QWidget* container, const TKmenuItem& item)
{
    auto* action = new QAction(pf::FromCp437(item.Caption), container);
    action->setData(QVariant::fromValue(item));
    QObject::connect(action, &QAction::triggered, action, [action] { DETKmenuClick(action); });
    container->addAction(action);
    return action;
}

// The menu that holds an item's sub-items, made when the first one comes. Its opening is the item's click.
QMenu* SubMenuOf(QAction* item, QWidget* container)
{
    if (QMenu* menu = item->menu()) return menu;
    auto* menu = new QMenu(container);
    item->setMenu(menu);
    // The menu's parent is the container, not the item, so the item may be gone first; the guarded
    // pointer then reads null.
    QPointer<QAction> owner(item);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [owner] {
        if (owner) DETKmenuClick(owner);
    });
    return menu;
}

int SubItemCount(const QAction* item)
{
    const QMenu* menu = item ? item->menu() : nullptr;
    return menu ? static_cast<int>(menu->actions().size()) : 0;
}

QAction* SubItem(const QAction* item, int index)
{
    const QMenu* menu = item ? item->menu() : nullptr;
    // An index of -1, meaning no highlight, ends here as a null result.
    if (!menu || index < 0 || index >= menu->actions().size()) return nullptr;
    return menu->actions().at(index);
}

QAction* TopItem(const QMenuBar* bar, int index)
{
    if (!bar || index < 0 || index >= bar->actions().size()) return nullptr;
    return bar->actions().at(index);
}

// Every item goes, sub-items with it. The items are freed once control is back in the event loop: the
// click being handled may be one of them.
void ClearTKmenu(QMenuBar* bar)
{
    // Raised before anything is removed: items awaiting deletion keep the old number, and
    // StillInMenu refuses their clicks.
    ++TrimbelMenu.Generation;
    for (QAction* top : bar->actions()) {
        bar->removeAction(top);
        if (QMenu* menu = top->menu()) {
            top->setMenu(static_cast<QMenu*>(nullptr));
            menu->deleteLater();
        }
        top->deleteLater();
    }
    TrimbelMenu.TrimbelMenuCols.fill(0);
}

// ---- recognition ------------------------------------------------------------------------------------------

void BuildMenuBar(QMenuBar* bar, const std::string& text)
{
    TTrimbelMenuState& t = TrimbelMenu;
    // Finds the menu's right end as the last colour change of the row. Column 81 of an 80-column
    // screen reads as 0, so a bar coloured through column 80 ends there; if 61 to 80 have colour 0
    // and 60 has another, it ends at 60.
    int lastCol = BarWidth;
    for (int c = BarWidth; c >= 2; --c)
        if (BarColour(c) != BarColour(c + 1)) {
            lastCol = c;
            break;
        }
    int firstCol = 0;
    // The words start after the first two blanks or, failing those, after " - ": two blanks at
    // column 5 give 7, a dash group at 5 gives 8.
    if (const int twoBlanks = pf::Pos("  ", text); twoBlanks > 0)
        firstCol = twoBlanks + 2;
    else if (const int dash = pf::Pos(" - ", text); dash > 0)
        firstCol = dash + 3;
    // The caller has already stored the row's text, so the bar stays empty until row 1 changes.
    if (firstCol == 0) {
        toLog("TKmenuBar-NoFirstColumn");
        return;
    }

    int k = 0;
    int dropped = 0;
    int wordStart = 0;
    std::string word;
    for (int c = firstCol; c <= lastCol; ++c) {
        const unsigned char ch = CharAt(1, c);
        if (IsWordChar(ch)) {
            if (word.empty()) wordStart = c;
            word += static_cast<char>(ch);
            continue;
        }
        if (word.empty()) continue;
        if (k >= TrimbelMenuColCount) {
            ++dropped;
        } else {
            if (Highlighted(1, wordStart)) t.m1ndx = k;
            t.TrimbelMenuCols[static_cast<size_t>(k)] = wordStart;
            TKmenuItem item;
            item.Tag = 1;
            item.Index = k;
            item.Generation = t.Generation;
            item.Caption = MenuCaption(ModuleName(word));
            AddItem(bar, item);
            ++k;
        }
        word.clear();
    }
    if (dropped > 0) toLog("TKmenuBar-WordsDropped=" + to_string(dropped));
}

void FindBarHighlight(const QMenuBar* bar)
{
    TTrimbelMenuState& t = TrimbelMenu;
    const int items = std::min(static_cast<int>(bar->actions().size()), TrimbelMenuColCount);
    // The first highlighted column that starts a word wins. When none does, m1ndx keeps the -1 its
    // caller set.
    for (int c = 1; c <= BarWidth; ++c) {
        if (!Highlighted(1, c)) continue;
        for (int i = 0; i < items; ++i)
            if (t.TrimbelMenuCols[static_cast<size_t>(i)] == c) {
                t.m1ndx = i;
                return;
            }
    }
}

// Opens the pull-down of the highlighted top-level item as the user last did, then walks it to the
// items the host highlights.
void ReplayMenuClick(QMenuBar* bar, const std::string& showTag)
{
    TTrimbelMenuState& t = TrimbelMenu;
    QAction* top = TopItem(bar, t.m1ndx);
    if (!top) return;
    const TSavedMenuPos& pos = t.SavedM1Pos[static_cast<size_t>(t.m1ndx)];
    if (!bar->isVisible()) {
        toLog("TKmenuReplay-BarHidden");
        return;
    }
    // The walk starts from a freshly opened menu with nothing highlighted.
    if (top->menu() && top->menu()->isVisible()) top->menu()->hide();
    // Opening the pull-down runs DETKmenuClick at once through aboutToShow. The flag tells it that
    // this is not the user's click, so it clears the flag and leaves SavedM1Pos alone.
    t.TrimbelMenuClickSkip = true;
    bar->setActiveAction(top);
    toLog("MOUSEEVENT=" + to_string(pos.X) + "," + to_string(pos.Y));
    if (t.TrimbelMenuClickSkip) {
        // The pull-down did not open: the next opening is the user's again.
        t.TrimbelMenuClickSkip = false;
        toLog("ClearSkip-NotOpened");
    }
    toLog(showTag + to_string(t.m1ndx) + "," + to_string(t.m2ndx) + "," + to_string(t.m3ndx));
    // The walk's keys go to the open menu; they must not reach a field and the host when none is open.
    if (top->menu() && QApplication::activePopupWidget() == top->menu())
        SendArrowKeyPath(t.m2ndx, t.m3ndx);
    else
        toLog("TKmenuReplay-MenuNotOpen");
}

struct TPullDown
{
    // Frame columns and bottom row, 0 until found; the top border is row 2, so the items start in
    // row 3.
    int L = 0, R = 0, B = 0;
};

bool FindPullDown(TPullDown& box)
{
    const std::string row2 = ModelRowText(2, BarWidth);
    // Row 2 may show just one of the top corners. From a left corner, the next vertical line to
    // its right is the right edge; otherwise the right corner leads back to the nearest vertical
    // line on its left.
    if (const int tl = FirstInRow(row2, FrameTopLeft); tl > 0) {
        box.L = tl;
        box.R = FirstInRow(row2, FrameVert, tl);
    } else {
        box.R = FirstInRow(row2, FrameTopRight);
        box.L = 0;
        for (int c = box.R; c >= 1; --c)
            if (static_cast<unsigned char>(row2[static_cast<size_t>(c - 1)]) == FrameVert) {
                box.L = c;
                break;
            }
    }
    if (box.L == 0 || box.R == 0) return false;
    // Row 4 is the earliest bottom for a box with one item in row 3. Either corner will do.
    for (int r = 4; r <= MaxScreenRows; ++r)
        if (CharAt(r, box.L) == FrameBottomLeft || CharAt(r, box.R) == FrameBottomRight) {
            box.B = r;
            return true;
        }
    return false;
}

struct TThirdLevelBox
{
    int L3 = 0, T3 = 0, R3 = 0, B3 = 0;
};

bool FindThirdLevelBox(int lastRow, TThirdLevelBox& box)
{
    bool found = false;
    // A good box does not end the loop, so the lowest one on the screen is returned.
    for (int r = 3; r <= lastRow; ++r) {
        const std::string row = ModelRowText(r, CurrScreenColsInUse());
        const int l3 = FirstInRow(row, FrameTopLeft);
        if (l3 == 0) continue;
        const int r3 = FirstInRow(row, FrameTopRight);
        int b3 = 0;
        for (int rr = r; rr <= MaxScreenRows; ++rr)
            if (CharAt(rr, l3) == FrameBottomLeft) {
                b3 = rr;
                break;
            }
        if (r3 <= l3 || b3 == 0) {
            toLog("TKmenu3-BadBox=" + to_string(r) + "," + to_string(l3) + "," + to_string(r3));
            continue;
        }
        box = TThirdLevelBox{l3, r, r3, b3};
        found = true;
    }
    return found;
}

void BuildThirdLevel(QMenuBar* bar, QAction* top, const TThirdLevelBox& box)
{
    TTrimbelMenuState& t = TrimbelMenu;
    // The parent is the pull-down item one row above the box's top border, and its index counts
    // from row 3: T3 = 6 means row 5, index 2.
    const int parentIndex = box.T3 - 4;
    QAction* parent = SubItem(top, parentIndex);
    if (!parent) {
        toLog("TKmenu3-NoParentItem=" + to_string(parentIndex));
        return;
    }
    if (SubItemCount(parent) > 0) {
        for (int r = box.T3 + 1; r <= box.B3 - 1; ++r)
            if (Highlighted(r, box.L3 + 2)) t.m3ndx = r - box.T3 - 1;
        return;
    }
    QMenu* menu = SubMenuOf(parent, top->menu());
    for (int r = box.T3 + 1; r <= box.B3 - 1; ++r) {
        TKmenuItem item;
        item.Tag = 3;
        item.Index = r - box.T3 - 1;
        item.Parent = parentIndex;
        item.Grandparent = t.m1ndx;
        item.Generation = t.Generation;
        item.Caption = BoxCaption(r, box.L3 + 1, box.R3 - 1);
        AddItem(menu, item);
        if (Highlighted(r, box.L3 + 2)) t.m3ndx = item.Index;
    }
    ActivateCRP();
    // Valid is set when the user opens this top-level item; without that no menu is popped up
    // unasked.
    if (t.SavedM1Pos[static_cast<size_t>(t.m1ndx)].Valid) ReplayMenuClick(bar, "ShowTKMenu2=");
}

// ---- the click ------------------------------------------------------------------------------------------

void SendKey(int virtualKey)
{
    const std::string keys = GetKeySequence(virtualKey);
    if (keys.empty()) {
        toLog("TKmenuKeyNotSent=" + to_string(virtualKey));
        return;
    }
    if (TGUIform* gui = MainWindow()) gui->OutputString(keys);
}

void SendText(const std::string& text)
{
    if (TGUIform* gui = MainWindow()) gui->OutputString(text);
}

// `d` steps to the right (d > 0) or the left, or down and up, each key its own send.
void SendMoves(int d, int forwardKey, int backKey)
{
    // One loop at most runs: 3 sends three forward keys, -2 two back keys, 0 nothing.
    for (int i = 0; i < d; ++i)
        SendKey(forwardKey);
    for (int i = 0; i < -d; ++i)
        SendKey(backKey);
}

// The same steps as SendMoves, gathered in a string so that DETKmenuClick can send a whole path at
// once.
void AppendMoves(std::string& s, int d, int forwardKey, int backKey)
{
    const std::string forward = GetKeySequence(forwardKey);
    const std::string back = GetKeySequence(backKey);
    if ((d > 0 && forward.empty()) || (d < 0 && back.empty()))
        toLog("TKmenuKeyNotSent=" + to_string(d > 0 ? forwardKey : backKey));
    for (int i = 0; i < d; ++i)
        s += forward;
    for (int i = 0; i < -d; ++i)
        s += back;
}

void SendTab(const char* tag)
{
    toLog(tag);
    SendText("\t");
    // The third level counts as left from here on, which keeps a second Tab from following in the
    // same click.
    TrimbelMenu.m3ndx = -1;
}

// Whether the item still belongs to TKmenu: a rebuild of the bar takes all earlier items away.
bool StillInMenu(const QPointer<QAction>& item)
{
    return item && TKmenuItemOf(item).Generation == TrimbelMenu.Generation;
}

}  // namespace

TKmenuItem TKmenuItemOf(const QAction* item)
{
    if (!item) return {};
    const QVariant data = item->data();
    return data.canConvert<TKmenuItem>() ? data.value<TKmenuItem>() : TKmenuItem{};
}

// Looks in row 2 for frame characters joined in ways that a plain top border, corner to corner,
// does not have, such as a bottom-right corner followed by a horizontal line.
bool DETrimbelMenuInUse()
{
    const std::string row2 = ModelRowText(2, BarWidth);
    const auto pair = [&row2](unsigned char a, unsigned char b) {
        return row2.find(std::string{static_cast<char>(a), static_cast<char>(b)}) != std::string::npos;
    };
    return pair(FrameBottomRight, FrameHoriz) || pair(FrameHoriz, FrameBottomLeft) ||
           pair(FrameHoriz, FrameVert);
}

void DEFindTrimbelMenu()
{
    TTrimbelMenuState& t = TrimbelMenu;
    TDataEntryForm* form = DataEntryForm();
    toLog("FindTKmenu");
    t.m1ndx = t.m2ndx = t.m3ndx = -1;
    if (!form) {
        toLog("FindTKmenu-NoForm");
        return;
    }
    QMenuBar* bar = TKmenuOf(*form);

    if (Families.AppTypeCode != TrimbelAppType || !DETrimbelMenuInUse()) {
        DEHideEmbeddedPanel();
        DefaultCursor();
        return;
    }
    if (!DEEmbeddedPanelVisible())
        DEShowEmbeddedHTML(pf::AppDir() + "\\runfiles\\tkmenubg.htm", 1, 1, BarWidth, 20);

    // Vertical lines become blanks, so that a frame line drawn over a blank in row 1 does not pass
    // for a changed menu.
    std::string barText = ModelRowText(1, BarWidth);
    for (char& ch : barText)
        if (static_cast<unsigned char>(ch) == FrameVert) ch = ' ';
    // A changed row rebuilds everything. An unchanged one keeps the items, with the sub-menus
    // added on earlier screens, and only finds the highlight.
    if (barText != t.TrimbelMenuBarText) {
        toLog("MainMenuChanged");
        t.TrimbelMenuBarText = barText;
        ClearTKmenu(bar);
        BuildMenuBar(bar, barText);
    } else {
        toLog("MainMenuNotChanged");
        FindBarHighlight(bar);
    }
    QAction* top = TopItem(bar, t.m1ndx);
    if (!top) {
        toLog("M1ndx=-1-Exit");
        return;
    }

    TPullDown box;
    if (!FindPullDown(box)) return;
    toLog("M2Found");

    // The first sight of a pull-down builds its items and returns; the third level is looked for
    // on a later call.
    if (SubItemCount(top) == 0) {
        toLog("NewSubMenu");
        QMenu* menu = SubMenuOf(top, bar);
        // With the bottom border in row 10, rows 3 to 9 become items 0 to 6.
        for (int r = 3; r <= box.B - 1; ++r) {
            TKmenuItem item;
            item.Tag = 2;
            item.Index = r - 3;
            item.Parent = t.m1ndx;
            item.Generation = t.Generation;
            item.Caption = BoxCaption(r, box.L + 1, box.R - 1);
            AddItem(menu, item);
            if (Highlighted(r, box.L + 1)) t.m2ndx = item.Index;
        }
        // DETKmenuClick left here the top-level item it steered the host to. Its arrival uses the
        // value up, and the menu is reopened for the user; -2 accepts whichever item is
        // highlighted.
        if (t.TrimbelMenuIndex == t.m1ndx || t.TrimbelMenuIndex == -2) {
            t.TrimbelMenuIndex = -1;
            ActivateCRP();
            if (t.SavedM1Pos[static_cast<size_t>(t.m1ndx)].Valid) ReplayMenuClick(bar, "ShowTKMenu1=");
        }
        DefaultCursor();
        return;
    }

    toLog("OldSubMenu");
    for (int r = 3; r <= box.B; ++r)
        if (Highlighted(r, box.L + 1)) t.m2ndx = r - 3;
    TThirdLevelBox third;
    if (!FindThirdLevelBox(box.B, third)) return;
    toLog("M3Found");
    BuildThirdLevel(bar, top, third);
}

// Turns the clicked item's place into arrow keys relative to the host's highlight, so the indices
// have to match the screen at the time of the click.
void DETKmenuClick(QAction* sender)
{
    TTrimbelMenuState& t = TrimbelMenu;
    QPointer<QAction> item(sender);
    // A screen still waiting to be read is read first; otherwise the steps would be counted from
    // an old highlight.
    if (LatePending.TrimbelMenuPending) {
        LatePending.TrimbelMenuPending = false;
        toLog("TrimbelMenuPending2:=False");
        DEFindTrimbelMenu();
    }
    toLog("TKmenuClick");
    toLog("m1ndx=" + to_string(t.m1ndx));
    toLog("m2ndx=" + to_string(t.m2ndx));
    toLog("m3ndx=" + to_string(t.m3ndx));
    const TKmenuItem info = TKmenuItemOf(item);
    if (info.Tag == -1 || t.m1ndx == -1) return;
    if (!StillInMenu(item)) {
        toLog("TKmenuClick-ItemGone");
        return;
    }
    const int count = SubItemCount(item);
    int d1 = 0, d2 = 0, d3 = 0;

    if (info.Tag == 1) {
        if (t.TrimbelMenuClickSkip) {
            t.TrimbelMenuClickSkip = false;
            toLog("ClearSkip");
        } else if (info.Index >= 0 && info.Index < SavedM1PosCount) {
            const QPoint at = QCursor::pos();
            t.SavedM1Pos[static_cast<size_t>(info.Index)] = TSavedMenuPos{at.x(), at.y(), true};
            toLog("MenuIndex=" + to_string(info.Index));
            toLog("Caption=" + info.Caption);
            toLog("SavedM1Pos=" + to_string(at.x()) + "," + to_string(at.y()));
        }
        // An item that already has sub-items just opens in Qt. An empty one sends the host there,
        // so that its pull-down can be read: from m1ndx 2 to Index 5 is three times right.
        if (count == 0) {
            t.TrimbelMenuIndex = info.Index;
            d1 = info.Index - t.m1ndx;
            SendMoves(d1, pf::VK_RIGHT, pf::VK_LEFT);
            if (d1 != 0) HourglassCursor();
        }
    } else if (info.Tag == 2) {
        // An item with "..." and known sub-items sends nothing, as opening its sub-menu is enough.
        if (info.Caption.find("...") == std::string::npos || count == 0) {
            t.TrimbelMenuIndex = info.Parent;
            if (t.TrimbelMenuIndex != t.m1ndx) {
                d1 = t.TrimbelMenuIndex - t.m1ndx;
                if (t.m3ndx > -1) SendTab("Tab2");
                SendMoves(d1, pf::VK_RIGHT, pf::VK_LEFT);
                HourglassCursor();
            }
            d2 = info.Index - t.m2ndx;
            if (d2 != 0 && t.m3ndx > -1) SendTab("Tab2");
            SendMoves(d2, pf::VK_DOWN, pf::VK_UP);
            SendText(CRstr);
        }
    } else if (info.Tag == 3) {
        std::string s;
        t.TrimbelMenuIndex = info.Grandparent;
        if (t.TrimbelMenuIndex != t.m1ndx) {
            d1 = t.TrimbelMenuIndex - t.m1ndx;
            AppendMoves(s, d1, pf::VK_RIGHT, pf::VK_LEFT);
        }
        d2 = info.Parent - t.m2ndx;
        // Needed only when the parent changes within the same pull-down; with sideways moves
        // already in s no Tab is sent.
        if (d2 != 0 && t.m3ndx > -1 && s.empty()) {
            toLog("Tab3");
            SendText("\t");
        }
        AppendMoves(s, d2, pf::VK_DOWN, pf::VK_UP);
        // Moving, or having no third level open, means the parent must be opened with a return,
        // and the count restarts at its first item. With m2ndx 1, Parent 3, m3ndx -1 and Index 2,
        // s becomes down, down, return, down, down, return.
        if (!s.empty() || t.m3ndx < 0) {
            s += CRstr;
            t.m3ndx = 0;
        }
        // Staying in the open box instead counts from the present item: m3ndx 1 to Index 3 is two
        // down and a return.
        d3 = info.Index - t.m3ndx;
        AppendMoves(s, d3, pf::VK_DOWN, pf::VK_UP);
        s += CRstr;
        SendText(s);
    }

    toLog("menu-caption=" + info.Caption);
    toLog("menu-Tag=" + to_string(info.Tag));
    toLog("menu-Count=" + to_string(count));
    toLog("m1ndx=" + to_string(t.m1ndx));
    toLog("m2ndx=" + to_string(t.m2ndx));
    toLog("m3ndx=" + to_string(t.m3ndx));
    toLog("m1Diff=" + to_string(d1));
    toLog("m2Diff=" + to_string(d2));
    toLog("m3Diff=" + to_string(d3));
}

void ResetTrimbelMenuForTests()
{
    // Only the state goes; the form's TKmenu and its items are left as they are.
    TrimbelMenu = TTrimbelMenuState{};
}
