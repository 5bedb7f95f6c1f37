/*
 * Checks the stack of saved screens by marking the live screen with a number, pushing or saving
 * it, changing it and comparing what comes back. The live Screen and the ScreenStack are globals,
 * so the fixture resets the stack before and after each test. It also opens a text log, because
 * several tests confirm a call through the line it logged.
 */
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/screen_stack.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenStackTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetScreenStackForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    void TearDown() override
    {
        ResetScreenStackForTests();
        ShellFixture::TearDown();
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // A screen that carries its number in the first cell of each plane and in the cursor.
    static void MarkScreen(int n)
    {
        SetScreenText({"screen " + std::to_string(n)});
        Screen.CurrScreenAttribs(1, 1) = static_cast<unsigned char>(n);
        Screen.CurrScreenXAttribs(25, 132) = static_cast<unsigned char>(n);
        Screen.CursorRow = n;
        Screen.CursorCol = 10 + n;
    }
    static void ExpectScreen(int n)
    {
        // "screen " takes seven characters, so the digit lands in column 8. This holds for
        // one-digit numbers only: screen 10 would show '1' here.
        EXPECT_EQ(Screen.CurrScreenChars(1, 8), '0' + n);
        EXPECT_EQ(Screen.CurrScreenAttribs(1, 1), n);
        EXPECT_EQ(Screen.CurrScreenXAttribs(25, 132), n);
        EXPECT_EQ(Screen.CursorRow, n);
        EXPECT_EQ(Screen.CursorCol, 10 + n);
    }
};

TEST_F(ScreenStackTest, TenPushesKeepNineAndPopsRestoreThemInReverse)
{
    for (int n = 1; n <= 10; ++n) {
        MarkScreen(n);
        PushScreen();
    }
    // The tenth push is refused rather than pushing out the oldest screen: the first pop below
    // brings back 9, not 10.
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 9);
    EXPECT_NE(Log().find("PushScreen-StackDepth=9"), std::string::npos);
    for (int n = 9; n >= 1; --n) {
        PopAndDisplayScreen();
        ExpectScreen(n);
    }
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 0);
    // The last pop left screen 1 showing, so a different mark makes an unwanted restore visible.
    MarkScreen(7);
    PopAndDisplayScreen();  // the tenth pop changes nothing
    ExpectScreen(7);
    EXPECT_NE(Log().find("PopAndDisplayScreen-StackDepth=0"), std::string::npos);
}

TEST_F(ScreenStackTest, ClearAndDiscardLeaveNothingToPop)
{
    struct TCase
    {
        const char* Name;
        void (*Between)();
    };
    // With a single screen pushed, discarding one must leave the stack as empty as clearing it.
    const TCase cases[] = {
        {"clear", ClearScreenStack},
        {"discard", PopAndDiscardScreen},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp runs once per test, not once per case, so the second case needs its own reset.
        ResetScreenStackForTests();
        MarkScreen(1);
        PushScreen();
        c.Between();
        MarkScreen(2);
        PopAndDisplayScreen();
        ExpectScreen(2);
        EXPECT_EQ(ScreenStack.ScreenStackDepth, 0);
    }
    PopAndDiscardScreen();  // on an empty stack: still 0
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 0);
    EXPECT_NE(Log().find("PopAndDiscardScreen-StackDepth=0"), std::string::npos);
    EXPECT_NE(Log().find("ClearScreenStack"), std::string::npos);
}

TEST_F(ScreenStackTest, PopRestoresTheCursorOfItsPush)
{
    MarkScreen(3);
    PushScreen();
    Screen.CursorRow = 20;
    Screen.CursorCol = 70;
    PopAndDisplayScreen();
    EXPECT_EQ(Screen.CursorRow, 3);
    EXPECT_EQ(Screen.CursorCol, 13);
}

TEST_F(ScreenStackTest, SaveCurrScreenCopiesAllThreePlanes)
{
    MarkScreen(4);
    SaveCurrScreen();
    EXPECT_EQ(ScreenStack.SaveScreenChars(1, 8), '4');
    EXPECT_EQ(ScreenStack.SaveScreenAttribs(1, 1), 4);
    EXPECT_EQ(ScreenStack.SaveScreenXAttribs(25, 132), 4);
    EXPECT_NE(Log().find("SaveCurrScreen"), std::string::npos);
}

TEST_F(ScreenStackTest, SavedScreenSlotsAreHandedOutLowestFirstAndReused)
{
    // Slot numbers start at 1, and the assert stops the test at the first one out of order.
    for (int i = 1; i <= SavedScreenSlots; ++i) ASSERT_EQ(AllocSavedScreen(), i);
    EXPECT_EQ(AllocSavedScreen(), -1);  // the 101st without a release

    tSavedScreens& slot = ScreenStack.SavedScreens[37];
    ASSERT_TRUE(slot.PlanesAllocated);
    ASSERT_EQ(slot.Chars.size(), std::size_t(MaxScreenRows));
    slot.Chars[24][131] = 'Z';  // 0-based: row 25, column 132
    // Clearing InUse is all it takes to release a slot. 80 is freed before 37, so getting 37 first
    // shows that the lowest number wins, not the earliest release.
    ScreenStack.SavedScreens[80].InUse = false;
    slot.InUse = false;
    EXPECT_EQ(AllocSavedScreen(), 37);
    EXPECT_EQ(slot.Chars[24][131], 'Z');  // its planes were kept
    EXPECT_EQ(AllocSavedScreen(), 80);
}

}  // namespace
