/*
 * Checks two ways of producing key strokes: parsing a text into a stored key macro, and sending
 * arrow keys that walk through a menu. Parsed macros land in numbered slots of the global KeyMap,
 * which the fixture resets around each test. The arrow tests need a widget or popup that receives
 * keys, so they show one first, send the path and process events before they look at the result.
 */
#include "support/shell_fixture.h"

#include "platform/app/key_events.h"
#include "services/key_map.h"
#include "services/key_strokes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <utility>
#include <vector>

namespace {

class KeyStrokesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetKeyMapForTests();
    }
    void TearDown() override
    {
        ResetKeyMapForTests();
        ShellFixture::TearDown();
    }

    // Copies the used part of a slot, Count entries, into key and shift pairs that can be compared
    // as a whole.
    static std::vector<std::pair<int, int>> Macro(int n)
    {
        std::vector<std::pair<int, int>> keys;
        const TKeyMacro& m = KeyMap.KeyMacros[n];
        for (int i = 0; i < m.Count; ++i)
            keys.emplace_back(m.Keys[i].Key, m.Keys[i].Shift);
        return keys;
    }
};

TEST_F(KeyStrokesTest, ParseKeyMacro)
{
    using Keys = std::vector<std::pair<int, int>>;
    // Letters are stored as the code of the upper-case letter, with shift 1 if the text had a
    // capital: "a" gives {65, 0} and "A" gives {65, 1}. The byte 0xE9 must come out as 233, not as
    // a negative number.
    const std::pair<const char*, Keys> cases[] = {
        {"ab", {{65, 0}, {66, 0}}},
        {"AB", {{65, 1}, {66, 1}}},
        {"x<CR>", {{88, 0}, {13, 0}}},
        {"<TAB><ESC><F1><F10><F9>", {{9, 0}, {27, 0}, {112, 0}, {121, 0}, {120, 0}}},
        {"1 -", {{'1', 0}, {' ', 0}, {'-', 0}}},
        {"<x", {{'<', 0}, {88, 0}}},                                    // a "<" that starts no token
        {"<F11>", {{'<', 0}, {'F', 1}, {'1', 0}, {'1', 0}, {'>', 0}}},  // only F1 to F10 are tokens
        {"<cr>", {{'<', 0}, {'C', 0}, {'R', 0}, {'>', 0}}},
        {"abcdefg", {{65, 0}, {66, 0}, {67, 0}, {68, 0}, {69, 0}}},  // at most five
        {"\xe9", {{0xE9, 0}}},
        {"", {}},
    };
    for (const auto& [text, keys] : cases) {
        // All cases use slot 8, so each parse must replace the keys of the one before; the empty
        // text at the end has to leave a count of 0.
        ParseKeyMacro(text, 8);
        EXPECT_EQ(Macro(8), keys) << text;
    }
}

TEST_F(KeyStrokesTest, MacroSlotsAreSevenToTwentyFour)
{
    ParseKeyMacro("a", 7);
    ParseKeyMacro("b", 24);
    // The next three slots lie just outside the range or below zero, and parsing into them must
    // change nothing.
    ParseKeyMacro("c", 6);
    ParseKeyMacro("d", 25);
    ParseKeyMacro("e", -1);
    EXPECT_EQ(Macro(7), (std::vector<std::pair<int, int>>{{65, 0}}));
    EXPECT_EQ(Macro(24), (std::vector<std::pair<int, int>>{{66, 0}}));
    EXPECT_EQ(KeyMap.KeyMacros[6].Count, 0);
}

TEST_F(KeyStrokesTest, SendArrowKeyPathWalksDownAndRight)
{
    QLineEdit focused;
    std::vector<int> downs;
    pf::TKeyHandlers handlers;
    handlers.OnKeyDown = [&downs](QWidget*, int& key, pf::TShiftState) { downs.push_back(key); };
    pf::SetFormKeyPreview(&focused, handlers);
    focused.show();
    focused.activateWindow();
    // Key events go to the focused widget, so the walk must not start before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&focused));
    focused.setFocus();

    // The first number n sends n + 1 Downs. The second, m, sends a Right and then m Downs, or
    // nothing if it is -1. So {2, 1} gives three Downs, a Right and one Down.
    const std::pair<std::pair<int, int>, std::vector<int>> cases[] = {
        {{2, 1}, {40, 40, 40, 39, 40}}, {{0, -1}, {40}}, {{-1, 0}, {39}},
        {{-1, 2}, {39, 40, 40}},        {{-1, -1}, {}},
    };
    for (const auto& [nm, keys] : cases) {
        downs.clear();
        SendArrowKeyPath(nm.first, nm.second);
        QApplication::processEvents();
        EXPECT_EQ(downs, keys) << nm.first << "," << nm.second;
    }
}

// The walk through an open menu as a user's keys do it: Down highlights without opening, Right opens the
// highlighted item's sub-menu, and the keys after it go to that sub-menu.
TEST_F(KeyStrokesTest, SendArrowKeyPathWalksIntoASubMenu)
{
    QWidget window;
    window.show();
    QMenu menu(&window);
    menu.addAction("One");
    QMenu* sub = menu.addMenu("Two");
    sub->addAction("Two A");
    QAction* twoB = sub->addAction("Two B");
    menu.addAction("Three");
    QAction* two = menu.actions().at(1);

    menu.popup(window.mapToGlobal(QPoint(0, 0)));
    // Index 1 takes two Downs, because the first one only moves the highlight from nothing to
    // "One".
    SendArrowKeyPath(1, -1);
    QApplication::processEvents();
    EXPECT_EQ(menu.activeAction(), two);
    EXPECT_FALSE(sub->isVisible());
    menu.close();

    menu.popup(window.mapToGlobal(QPoint(0, 0)));
    // Right already highlights "Two A" in the opened sub-menu, so a single further Down reaches
    // "Two B".
    SendArrowKeyPath(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(menu.activeAction(), two);
    EXPECT_EQ(QApplication::activePopupWidget(), sub);
    EXPECT_EQ(sub->activeAction(), twoB);
    sub->close();
    menu.close();
}

}  // namespace
