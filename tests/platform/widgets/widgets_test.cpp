/*
 * Drives a combo box and a date edit from both sides: through their set calls, as program code
 * would, and through QTest key and mouse events, as a user would, then compares text, current item
 * and signal counts. The text rules behind the two controls are checked first in tables, without a
 * widget. Tests that depend on focus or on an open list put the control in a shown window beside a
 * second focusable widget. Where the order of events matters, a handler records the control's
 * state at the moment the signal fires, so a signal that comes too early fails even if its count
 * is right.
 */
#include "platform/app/virtual_keys.h"
#include "platform/text/string_list.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextCharFormat>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The callers hand the result to SetItems as a temporary, so the control may not go on using the
// passed list after the call returns.
pf::TStringList List(const std::vector<std::string>& items)
{
    pf::TStringList list;
    for (const std::string& item : items)
        list.Add(item);
    return list;
}

// Gives a plain vector, so that one EXPECT_EQ compares count, order and whole strings, columns
// behind the delimiter included.
std::vector<std::string> Lines(const pf::TStringList& list)
{
    return list.Lines();
}

// A shown, active window holding the control and a second focusable widget.
template <class Control> class WidgetWindow
{
public:
    WidgetWindow()
    {
        // The window is the parent of the layout, the control and the edit, so deleting it deletes
        // them. The two raw pointers below must not be deleted separately or used after the window
        // is gone.
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        control = new Control(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(control);
        layout->addWidget(other);
        window->resize(300, 120);
        window->show();
        // This only asks for activation; the window system grants it later. Tests about focus must
        // therefore wait with Active() before their first setFocus().
        window->activateWindow();
    }
    // Runs the event loop until the window is active and returns false on a timeout. Callers
    // assert on it, because focus changes in an inactive window would not reach the control as
    // expected.
    bool Active() { return QTest::qWaitForWindowActive(window.get()); }
    std::unique_ptr<QWidget> window;
    Control* control = nullptr;
    QLineEdit* other = nullptr;
};

// ---- incremental search and the delimiter --------------------------------------------------------------

TEST(IncComboText, ShownPartsColumnsAndIncrementalMatch)
{
    // The cut is at the first delimiter. Without one the whole item is shown, and an item that
    // begins with one shows nothing.
    EXPECT_EQ(pf::ShownPart("CA;California", ';'), "CA");
    EXPECT_EQ(pf::ShownPart("no delimiter", ';'), "no delimiter");
    EXPECT_EQ(pf::ShownPart(";lead", ';'), "");
    // Only the delimiter passed in splits: with ',' the semicolon is ordinary text and stays in
    // the second column.
    EXPECT_EQ(pf::ShownPart("a,b;c", ','), "a");
    EXPECT_EQ(pf::ItemColumns("CA;California;West", ';'),
              (std::vector<std::string>{"CA", "California", "West"}));
    // A delimiter at the end still opens a column, so "x;" has two, the second one empty.
    EXPECT_EQ(pf::ItemColumns("x;", ';'), (std::vector<std::string>{"x", ""}));

    const std::vector<std::string> items = {"Apple;red", "banana;yellow", "Blueberry;blue", "blue;sky"};
    struct Case
    {
        std::string typed;
        int expected;
    };
    // "BLUE" gives 2 although item 3 shows exactly "blue": an earlier prefix match beats a later
    // exact one. An empty text would be a prefix of every item, so it has to be refused
    // separately.
    const Case cases[] = {
        {"a", 0},     {"AP", 0},     {"b", 1},  {"bl", 2}, {"BLUE", 2},  // first match wins, any case
        {"blueb", 2}, {"blue;", -1}, {"c", -1}, {"", -1},  {"red", -1},  // hidden part is not searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::IncrementalMatch(items, c.typed, ';'), c.expected) << c.typed;
    // The same typed text against the same items: with ',' the first item shows only "a", too
    // short for "a,", while with ';' it shows "a,x" and matches.
    EXPECT_EQ(pf::IncrementalMatch({"a,x", "ab"}, "a,", ','), -1);
    EXPECT_EQ(pf::IncrementalMatch({"a,x", "ab"}, "a,", ';'), 0);
}

TEST(IncComboBox, TheEditShowsThePartBeforeTheDelimiterAndTheListEveryColumn)
{
    pf::TIncComboBox combo;
    combo.SetItems(List({"CA;California;West", "NY;New York;East"}));
    // A plain QComboBox makes its first row current when it is filled; this one must stay without
    // a current item until someone chooses.
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(Lines(combo.Items()), (std::vector<std::string>{"CA;California;West", "NY;New York;East"}));

    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "NY");
    const QAbstractItemModel* m = combo.model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->index(0, 1).data().toString(), "California");
    EXPECT_EQ(m->index(1, 2).data().toString(), "East");

    // Another delimiter splits the same items again; the current item stays.
    combo.SetDelimiter(',');
    EXPECT_EQ(combo.ItemIndex(), 1);
    // No item holds a comma, so each becomes a single column and the edit's text grows from "NY"
    // to the whole item.
    EXPECT_EQ(combo.Text(), "NY;New York;East");
    EXPECT_EQ(combo.model()->columnCount(), 1);
}

TEST(IncComboBox, TitlesHeadTheColumnsOnlyWhenGiven)
{
    pf::TIncComboBox combo;
    combo.SetItems(List({"CA;California"}));
    // The header belongs to the tree view, so the test depends on the popup using one. The
    // assertion stops before a null pointer would be used if the view is of another kind.
    auto* tree = qobject_cast<QTreeView*>(combo.view());
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isHeaderHidden());
    combo.SetTitles("Code;State");
    EXPECT_FALSE(tree->isHeaderHidden());
    // Titles are split like the items and sections count from 0, so section 1 is the second title.
    EXPECT_EQ(combo.model()->headerData(1, Qt::Horizontal).toString(), "State");
    combo.SetTitles("");
    EXPECT_TRUE(tree->isHeaderHidden());
}

TEST(IncComboBox, SortedItemsKeepCaseInsensitiveOrder)
{
    pf::TIncComboBox combo;
    combo.SetSorted(true);
    combo.SetItems(List({"pear", "Apple", "banana"}));
    EXPECT_EQ(Lines(combo.Items()), (std::vector<std::string>{"Apple", "banana", "pear"}));
    combo.SetItemIndex(1);
    // AddItem returns the row where the item landed, not the last row. "Avocado" goes between
    // "Apple" and "banana", which pushes the current "banana" from 1 to 2; the index must follow
    // the item, not stay at its number.
    EXPECT_EQ(combo.AddItem("Avocado"), 1);
    EXPECT_EQ(combo.ItemIndex(), 2);  // still banana
    EXPECT_EQ(combo.Text(), "banana");
}

TEST(IncComboBox, TypingSelectsTheFirstMatchAndCompletesItsShownPart)
{
    pf::TIncComboBox combo;
    combo.SetItems(List({"Apple;1", "banana;2", "Blueberry;3"}));
    QLineEdit* edit = combo.lineEdit();

    // The "b" alone completes to "banana" with "anana" selected. The "l" then overwrites that
    // selection, which leaves "bl" to search with, and the current item moves from 1 to 2.
    QTest::keyClicks(&combo, "bl");
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Text(), "Blueberry");
    EXPECT_EQ(edit->selectedText(), "ueberry");  // the completed tail, so typing goes on over it

    // Replaces the selected "ueberry" with "u", so the search runs on "blu" and the tail becomes
    // one letter shorter.
    QTest::keyClicks(&combo, "u");
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(edit->selectedText(), "eberry");

    // An erase does not complete again: the completed tail goes and what is left names no item.
    QTest::keyClick(&combo, Qt::Key_Backspace);
    // The capital letter comes from the item: completion put the item's own spelling in place of
    // the typed "bl".
    EXPECT_EQ(combo.Text(), "Blu");
    EXPECT_EQ(combo.ItemIndex(), -1);

    // With no match the typed text is left as it stands, neither completed nor rejected.
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(combo.Text(), "Blux");
    EXPECT_EQ(combo.ItemIndex(), -1);

    // What is left after an erase selects the item it names exactly.
    combo.SetTextQuietly("Apple!");
    // Puts the caret behind the last character with nothing selected, so that Backspace removes
    // just the "!".
    edit->end(false);
    QTest::keyClick(&combo, Qt::Key_Backspace);
    EXPECT_EQ(combo.Text(), "Apple");
    // After an erase the whole shown part must be equal. "Blu" above was only the beginning of an
    // item and selected none.
    EXPECT_EQ(combo.ItemIndex(), 0);
}

// ---- events on code sets ---------------------------------------------------------------------------------

TEST(IncComboBox, CodeSetsFireChangedUnlessQuietOrBlocked)
{
    struct Case
    {
        const char* what;
        std::function<void(pf::TIncComboBox&)> act;
        // How many Changed signals the action must cause, counted from a combo that already has
        // "one" as its current item.
        int changed;
    };
    // Setting the text already shown is no change, while going from item 0 to -1 is one. Typing
    // "zz" counts twice because each key alters the text.
    const std::vector<Case> cases = {
        {"SetText", [](pf::TIncComboBox& c) { c.SetText("typed"); }, 1},
        {"SetText same", [](pf::TIncComboBox& c) { c.SetText("one"); }, 0},
        {"SetTextQuietly", [](pf::TIncComboBox& c) { c.SetTextQuietly("typed"); }, 0},
        {"SetItemIndex", [](pf::TIncComboBox& c) { c.SetItemIndex(1); }, 1},
        {"SetItemIndex -1", [](pf::TIncComboBox& c) { c.SetItemIndex(-1); }, 1},
        {"SetItemIndexQuietly", [](pf::TIncComboBox& c) { c.SetItemIndexQuietly(1); }, 0},
        {"SetItems",
         [](pf::TIncComboBox& c) {
             c.SetItems(List({"x", "y"}));
         },
         0},
        {"AddItem", [](pf::TIncComboBox& c) { c.AddItem("three"); }, 0},
        {"blocked SetText",
         [](pf::TIncComboBox& c) {
             // Lives until the lambda returns. Signals sent while it exists are dropped, not
             // delivered later, so the count stays 0.
             const QSignalBlocker b(&c);
             c.SetText("typed");
         },
         0},
        {"user types", [](pf::TIncComboBox& c) { QTest::keyClicks(&c, "zz"); }, 2},
    };
    for (const Case& k : cases) {
        // A new combo for each row, so no action starts from the text or item another one left.
        pf::TIncComboBox combo;
        combo.SetItems(List({"one", "two"}));
        combo.SetItemIndexQuietly(0);
        // Attached only after the combo is filled and its item set, so the preparation is not
        // counted.
        QSignalSpy changed(&combo, &pf::TIncComboBox::Changed);
        k.act(combo);
        EXPECT_EQ(changed.count(), k.changed) << k.what;
    }
}

TEST(IncComboBox, QuietSetsLeaveTheValueTheyWereAskedFor)
{
    pf::TIncComboBox combo;
    combo.SetItems(List({"one;1", "two;2"}));
    combo.SetItemIndexQuietly(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "two");
    // Drops the current item first; the free text that follows must then stand without any item
    // being picked for it.
    combo.SetItemIndexQuietly(-1);
    combo.SetTextQuietly("free text");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "free text");
    combo.SetItemIndexQuietly(7);  // out of range: none
    EXPECT_EQ(combo.ItemIndex(), -1);
    // New items keep the text the edit shows.
    combo.SetTextQuietly("kept");
    // Neither new item equals "kept", so the text stays and no item becomes current.
    combo.SetItems(List({"a", "b"}));
    EXPECT_EQ(combo.Text(), "kept");
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(IncComboBox, MaxLengthAndSelection)
{
    pf::TIncComboBox combo;
    combo.SetMaxLength(3);
    EXPECT_EQ(combo.MaxLength(), 3);
    QTest::keyClicks(&combo, "abcdef");
    EXPECT_EQ(combo.Text(), "abc");
    // Zero stands for no limit and reads back as zero. A QLineEdit given a maximum of 0 would
    // accept nothing, so the value cannot simply be passed on to it.
    combo.SetMaxLength(0);
    EXPECT_EQ(combo.MaxLength(), 0);
    combo.SetTextQuietly("abcdef");
    // Start and length, counted from 0: this selects "bc" in "abcdef".
    combo.SetSelection(1, 2);
    EXPECT_EQ(combo.SelStart(), 1);
    EXPECT_EQ(combo.SelLength(), 2);
}

// ---- drop-down, close-up, new item, click, focus, keys ---------------------------------------------------

TEST(IncComboBox, DropDownSendsItsStateBeforeTheListOpens)
{
    WidgetWindow<pf::TIncComboBox> w;
    pf::TIncComboBox& combo = *w.control;
    combo.SetItems(List({"one", "two", "three"}));
    std::vector<std::pair<int, bool>> seen;  // state, list open when told
    // The handler runs inside the signal, so DroppedDown() tells whether the list was already open
    // at that moment. False in both entries means the receiver can still fill the list before it
    // appears.
    QObject::connect(&combo, &pf::TIncComboBox::DropDownEvent,
                     [&](int state) { seen.emplace_back(state, combo.DroppedDown()); });

    // The argument reaches the handler unchanged as the state, here 2. Opening through showPopup()
    // has no argument to pass and reports 0.
    combo.DropDown(2);
    EXPECT_TRUE(combo.DroppedDown());
    combo.hidePopup();
    combo.showPopup();  // as the user's click on the button opens it
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(2, false));
    EXPECT_EQ(seen[1], std::make_pair(0, false));
    combo.hidePopup();
}

TEST(IncComboBox, CloseUpComesAfterTheChoiceHasBecomeTheCurrentItem)
{
    WidgetWindow<pf::TIncComboBox> w;
    pf::TIncComboBox& combo = *w.control;
    combo.SetItems(List({"one", "two", "three"}));
    combo.SetItemIndexQuietly(0);
    std::vector<int> indexAtCloseUp;
    QObject::connect(&combo, &pf::TIncComboBox::CloseUp,
                     [&] { indexAtCloseUp.push_back(combo.ItemIndex()); });
    // Connected after the recording handler. Slots run in the order of connection, so once the spy
    // has counted a signal the index has been stored too.
    QSignalSpy closeUp(&combo, &pf::TIncComboBox::CloseUp);

    combo.DropDown(1);
    ASSERT_TRUE(combo.DroppedDown());
    // Only moves the highlight to row 2. The choice is made by the Return key sent to the list,
    // not to the combo.
    combo.view()->setCurrentIndex(combo.model()->index(2, 0));
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_FALSE(combo.DroppedDown());
    // wait() succeeds only if a signal arrives while it is waiting. The close-up must therefore
    // come from the event loop after the key has been handled; one sent directly from the key
    // press would be over before this line and the wait would time out.
    ASSERT_TRUE(closeUp.wait());
    EXPECT_EQ(indexAtCloseUp, std::vector<int>{2});

    // Closed without a choice (Esc): a close-up too, the item unchanged.
    combo.DropDown(1);
    ASSERT_TRUE(combo.DroppedDown());
    QTest::keyClick(combo.view(), Qt::Key_Escape);
    ASSERT_TRUE(closeUp.wait());
    // The second entry is again 2, the item chosen before, although the list was closed without
    // choosing.
    EXPECT_EQ(indexAtCloseUp, (std::vector<int>{2, 2}));

    // Hiding a list that is not open is no close-up.
    combo.hidePopup();
    // Lets a close-up that was wrongly queued arrive before the count is read; without this turn
    // of the loop it would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUp.count(), 2);
}

TEST(IncComboBox, EnterOnATextNoItemShowsAsksForANewItem)
{
    pf::TIncComboBox combo;
    combo.SetItems(List({"Apple;1", "Pear;2"}));
    QSignalSpy newItem(&combo, &pf::TIncComboBox::NewItem);
    struct Case
    {
        const char* text;
        int asked;
    };
    // "Apple;1" is an item's full string but not what that item shows, so it counts as new. An
    // empty edit never asks.
    const Case cases[] = {{"Cherry", 1}, {"Pear", 0}, {"", 0}, {"Apple;1", 1}};
    // The spy is not cleared between rows, so this is a running total: 1, 1, 1, 2.
    int expected = 0;
    for (const Case& c : cases) {
        combo.SetTextQuietly(c.text);
        QTest::keyClick(&combo, Qt::Key_Return);
        expected += c.asked;
        EXPECT_EQ(newItem.count(), expected) << c.text;
    }
    EXPECT_EQ(combo.ItemCount(), 2);  // the control adds nothing itself
}

TEST(IncComboBox, AClickInTheEditReportsWhereTheCaretStands)
{
    WidgetWindow<pf::TIncComboBox> w;
    pf::TIncComboBox& combo = *w.control;
    combo.SetTextQuietly("abcdef");
    // Differs from any caret position, so a click that never arrives cannot pass as position 0.
    int caretAtClick = -1;
    QObject::connect(&combo, &pf::TIncComboBox::Clicked, [&] { caretAtClick = combo.SelStart(); });
    // Two pixels from the left edge is in front of the first letter. The signal has to come after
    // the edit has moved its caret, otherwise the handler would read the old position.
    QTest::mouseClick(combo.lineEdit(), Qt::LeftButton, {}, QPoint(2, combo.lineEdit()->height() / 2));
    EXPECT_EQ(caretAtClick, 0);
}

TEST(IncComboBox, TheButtonCanBeShownOnlyWhileFocused)
{
    WidgetWindow<pf::TIncComboBox> w;
    ASSERT_TRUE(w.Active());
    // Activation may have put the focus on either widget; moving it away gives the test a known
    // start.
    w.other->setFocus();
    EXPECT_TRUE(w.control->ButtonShown());
    // Takes effect at once, without waiting for the next focus change; switching it off further
    // down does the same.
    w.control->SetButtonOnlyWhileFocused(true);
    EXPECT_FALSE(w.control->ButtonShown());
    w.control->setFocus();
    EXPECT_TRUE(w.control->ButtonShown());
    w.other->setFocus();
    EXPECT_FALSE(w.control->ButtonShown());
    w.control->SetButtonOnlyWhileFocused(false);
    EXPECT_TRUE(w.control->ButtonShown());
}

TEST(IncComboBox, FocusEventsFollowCodeMovesAndHiding)
{
    WidgetWindow<pf::TIncComboBox> w;
    ASSERT_TRUE(w.Active());
    std::vector<std::string> events;
    // Done before the handlers are connected, so the first entry recorded is a real move into the
    // control.
    w.other->setFocus();
    QObject::connect(w.control, &pf::TIncComboBox::Entered, [&] { events.push_back("enter"); });
    QObject::connect(w.control, &pf::TIncComboBox::Exited, [&] { events.push_back("exit"); });

    w.control->setFocus();
    w.other->setFocus();
    w.control->setFocus();
    w.control->hide();  // the focus leaves a hidden control
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));

    // The control's own list does not take the focus away in the sense of these events.
    w.control->show();
    w.control->setFocus();
    // Drops the "enter" just caused by setFocus(), so whatever is in the list at the end comes
    // from filling, opening or closing.
    events.clear();
    w.control->SetItems(List({"a", "b"}));
    // An opening popup can take the keyboard focus and closing it gives the focus back. Neither
    // may be reported as an exit or enter.
    w.control->DropDown(1);
    w.control->hidePopup();
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST(IncComboBox, KeyHandlersSeeTheKeysTypedIntoTheCombo)
{
    WidgetWindow<pf::TIncComboBox> w;
    ASSERT_TRUE(w.Active());
    pf::TIncComboBox& combo = *w.control;
    combo.SetItems(List({"one", "two"}));
    combo.setFocus();
    std::vector<int> downs;
    std::string pressed;
    pf::TKeyHandlers keys;
    // The key comes by reference, and setting it to 0 tells the combo to ignore it. The handler
    // therefore has to run before the combo acts on the key.
    keys.OnKeyDown = [&](QWidget* sender, int& key, pf::TShiftState) {
        EXPECT_EQ(sender, &combo);
        downs.push_back(key);
        if (key == pf::VK_UP) key = 0;  // consumed: the combo does not move
    };
    keys.OnKeyPress = [&](QWidget*, char& c) { pressed += c; };
    combo.SetKeyHandlers(keys);
    // Starts on the second item so that Up has somewhere to go. On item 0 an ignored key and a
    // handled one would look alike.
    combo.SetItemIndexQuietly(1);

    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.ItemIndex(), 1);
    // With everything selected the "t" replaces the old text; otherwise it would be added to "two"
    // and find nothing.
    combo.lineEdit()->selectAll();
    QTest::keyClicks(&combo, "t");
    // One entry for Up and one for the letter key. Only the letter also reaches OnKeyPress, since
    // Up yields no character.
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], pf::VK_UP);
    EXPECT_EQ(pressed, "t");
    EXPECT_EQ(combo.Text(), "two");  // typed "t" searched and found "two"
}

TEST(IncComboBox, TheListCanLineUpWithTheRightEdge)
{
    WidgetWindow<pf::TIncComboBox> w;
    pf::TIncComboBox& combo = *w.control;
    w.window->move(400, 100);  // room on the left for a list wider than the combo
    // Narrower than the list, so that lining up left and lining up right give different positions.
    combo.setFixedWidth(80);
    combo.SetItems(List({"a rather long item;with a second column", "b"}));
    for (bool right : {false, true}) {
        combo.SetListAlignedRight(right);
        combo.DropDown(1);
        // The view sits inside a popup window of its own; the position to check is that of the
        // window, in screen coordinates, so the combo's corner is mapped to the screen as well.
        const QWidget* popup = combo.view()->window();
        const QRect g = popup->frameGeometry();
        const QPoint comboTopLeft = combo.mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(g.top(), comboTopLeft.y() + combo.height()) << right;
        // Left plus width is used because QRect::right() is one less than the real edge.
        if (right)
            EXPECT_EQ(g.left() + g.width(), comboTopLeft.x() + combo.width());
        else
            EXPECT_EQ(g.left(), comboTopLeft.x());
        // Closed before the next round so that the list is placed anew with the other alignment.
        combo.hidePopup();
    }
    combo.SetDropDownRows(15);
    EXPECT_EQ(combo.DropDownRows(), 15);
}

// ---- the date edit ---------------------------------------------------------------------------------------

TEST(DateEditText, ParsesOnlyMonthDayAndFourDigitYears)
{
    struct Case
    {
        const char* text;
        bool ok;
        // Tells an accepted empty date from an accepted real one; it has no meaning when the text
        // is refused.
        bool blank;
        QDate date;
    };
    // Blanks may pad a number, so " 3/ 5/2024" is March 5. The separators with nothing between
    // them are a valid blank date, but an empty string or a date with one part missing is refused,
    // as is a well-formed day the calendar lacks, such as February 30.
    const Case cases[] = {
        {"03/15/2024", true, false, QDate(2024, 3, 15)},
        {" 3/ 5/2024", true, false, QDate(2024, 3, 5)},
        {"12/31/1999", true, false, QDate(1999, 12, 31)},
        {"  /  /    ", true, true, QDate()},
        {"//", true, true, QDate()},
        {"03/15/24", false, false, QDate()},
        {"13/01/2024", false, false, QDate()},
        {"02/30/2024", false, false, QDate()},
        {"03-15-2024", false, false, QDate()},
        {"03/15/2024/", false, false, QDate()},
        {"03/  /2024", false, false, QDate()},
        {"ab/cd/efgh", false, false, QDate()},
        {"", false, false, QDate()},
    };
    for (const Case& c : cases) {
        QDate d;
        // Starts as true, so a real date passes only if the parser sets it to false itself.
        bool blank = true;
        EXPECT_EQ(pf::ParseDateText(c.text, d, blank), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(blank, c.blank) << c.text;
        EXPECT_EQ(d, c.date) << c.text;
    }
    EXPECT_EQ(pf::DateText(QDate(2024, 3, 5)), "03/05/2024");
    // The year is padded to four digits, which the parser requires. An invalid date becomes the
    // blank form, which the parser reads as blank.
    EXPECT_EQ(pf::DateText(QDate(987, 1, 2)), "01/02/0987");
    EXPECT_EQ(pf::DateText(QDate()), "  /  /    ");
}

TEST(DateEdit, ShowsFourDigitYearsAndABlankDate)
{
    pf::TDateEdit edit;
    EXPECT_TRUE(edit.Blank());
    EXPECT_EQ(edit.Text(), "  /  /    ");
    EXPECT_EQ(edit.displayFormat(), "MM/dd/yyyy");
    ASSERT_TRUE(edit.SetText("03/15/2024"));
    EXPECT_EQ(edit.Text(), "03/15/2024");
    EXPECT_EQ(edit.Date(), QDate(2024, 3, 15));
    EXPECT_EQ(edit.text(), "03/15/2024");  // what the user sees

    // A two-digit year is not guessed into a century. The return value is the only sign of
    // refusal, as the old date stays.
    EXPECT_FALSE(edit.SetText("03/15/24"));  // refused, nothing changes
    EXPECT_EQ(edit.Text(), "03/15/2024");
    ASSERT_TRUE(edit.SetText("  /  /    "));
    EXPECT_TRUE(edit.Blank());
    // The text on screen has to show the blank form too, not some stored date, while Date()
    // returns an invalid QDate.
    EXPECT_EQ(edit.text(), "  /  /    ");
    EXPECT_FALSE(edit.Date().isValid());
}

TEST(DateEdit, WeeksStartOnSundayWithSaturdayAndSundayAsWeekend)
{
    pf::TDateEdit edit;
    // Available without the popup ever having been opened, so its formats can be set or read
    // beforehand.
    QCalendarWidget* calendar = edit.Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    const QColor sat = calendar->weekdayTextFormat(Qt::Saturday).foreground().color();
    const QColor sun = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
    const QColor fri = calendar->weekdayTextFormat(Qt::Friday).foreground().color();
    EXPECT_EQ(sat, QColor(Qt::red));
    EXPECT_EQ(sun, QColor(Qt::red));
    // Guards against a calendar that paints every day red, which would pass the two checks above.
    EXPECT_NE(fri, QColor(Qt::red));
}

TEST(DateEdit, CodeSetsFireChangedUnlessQuietOrBlocked)
{
    pf::TDateEdit edit;
    ASSERT_TRUE(edit.SetText("01/02/2020"));
    QSignalSpy changed(&edit, &pf::TDateEdit::Changed);
    edit.SetText("01/03/2020");
    EXPECT_EQ(changed.count(), 1);
    edit.SetText("01/03/2020");  // same date
    EXPECT_EQ(changed.count(), 1);
    edit.SetTextQuietly("01/04/2020");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit.Text(), "01/04/2020");
    {
        // Blocks signals in this inner block only. The date is still cleared; just the notice is
        // suppressed.
        const QSignalBlocker b(&edit);
        edit.Clear();
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(edit.Blank());
    // A refused text changes nothing, so it fires nothing either.
    EXPECT_FALSE(edit.SetText("garbage"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(DateEdit, ADateChosenInTheCalendarIsAcceptedAfterTheEditShowsIt)
{
    pf::TDateEdit edit;
    ASSERT_TRUE(edit.SetText("01/02/2020"));
    std::vector<std::string> textAtAccept;
    QObject::connect(&edit, &pf::TDateEdit::DateAccepted,
                     [&](const QDate&) { textAtAccept.push_back(edit.Text()); });
    QSignalSpy accepted(&edit, &pf::TDateEdit::DateAccepted);

    QCalendarWidget* calendar = edit.Calendar();
    // Selects the day without accepting it; acceptance comes with the Return key below.
    calendar->setSelectedDate(QDate(2024, 3, 15));
    // The calendar's day grid is an inner child without a public accessor, so it is found by type.
    // It is the widget that handles Return.
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    // Read without waiting: unlike the combo's close-up, the acceptance arrives while the key
    // press is still being handled.
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.at(0).at(0).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(textAtAccept, std::vector<std::string>{"03/15/2024"});
}

TEST(DateEdit, FocusEventsAndAutoSelect)
{
    WidgetWindow<pf::TDateEdit> w;
    ASSERT_TRUE(w.Active());
    ASSERT_TRUE(w.control->SetText("05/06/2021"));
    std::vector<std::string> events;
    w.other->setFocus();
    QObject::connect(w.control, &pf::TDateEdit::Entered, [&] { events.push_back("enter"); });
    QObject::connect(w.control, &pf::TDateEdit::Exited, [&] { events.push_back("exit"); });
    w.control->setFocus();
    // Entering the control selects the whole date, so the next typing replaces it.
    EXPECT_EQ(w.control->findChild<QLineEdit*>()->selectedText(), "05/06/2021");
    w.other->setFocus();
    w.control->setFocus();
    w.control->hide();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
}

}  // namespace
