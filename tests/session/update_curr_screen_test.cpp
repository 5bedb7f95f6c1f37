/*
 * Checks the refresh that copies the terminal's buffer into the Screen model and adjusts the copy
 * on the way: early exits, character maps, markers that are read or blanked, and the decision that
 * a menu has gone. Text usually reaches the buffer by way of the model, which is written first and
 * then restored into the terminal. A refresh copies only while Screen.NeedToUpdateCurrScreen is
 * up, so the helpers and tests raise it after changing the terminal. Which path was taken is often
 * read from the text log that the fixture opens. The last table feeds host streams through the
 * emulator instead and checks the text and the cursor.
 */
#include "session/update_curr_screen.h"

#include "dataentry/build/de_screen_services.h"
#include "hostcmd/host_messages.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_helpers.h"
#include "services/screen_stack.h"
#include "session/session_terminal.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UpdateCurrScreenTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        ResetCurrScreenRefreshForTests();
        ResetDEScreenFlagsForTests();
        // An ASSERT, because the tests use Terminal1.Buffer without asking whether there is one.
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
        Screen.ScreenRows = 25;
        Screen.ScreenCols = 80;
        // Logging has to be on before the first refresh, since several tests know the path taken
        // only by its log line.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    void TearDown() override
    {
        ResetSessionTerminalForTests();
        ResetTerminalBufferForTests();
        ResetCurrScreenRefreshForTests();
        ShellFixture::TearDown();
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // Finds a piece anywhere in the whole log, which is not cleared between the rows of a table;
    // each row therefore looks for a text of its own.
    static bool Logged(const std::string& line) { return Log().find(line) != std::string::npos; }

    // Puts rows of text on the terminal (any bytes), then spoils the model so a refresh shows.
    static void SetTerminalText(std::initializer_list<std::string> rows, int cols = 80)
    {
        // The model is the way in: the text is written there and the restore carries it to the
        // buffer. The fill with z has to follow the restore, or the z's would go to the terminal
        // as its text.
        SetScreenText(rows, cols);
        Screen.CursorRow = 1;
        Screen.CursorCol = 1;
        Terminal1.Buffer->RestoreFromCurrScreen();
        Screen.CurrScreenChars.Fill('z');
        Screen.NeedToUpdateCurrScreen = true;
    }
    static std::string ModelRow(int row, int width = 80)
    {
        // Rows count from 1. The bytes are taken by length, with no terminator, so the width must
        // not exceed the row.
        return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), width);
    }
    static std::string Feed(const std::string& bytes)
    {
        // Goes through the emulator, so escape sequences act here, whereas SetTerminalText places
        // its bytes without interpreting them.
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        Screen.NeedToUpdateCurrScreen = true;
        return bytes;
    }

    TGUIform Form;
};

TEST_F(UpdateCurrScreenTest, RefreshesOnlyWhenStale)
{
    SetTerminalText({"hello"});
    Form.UpdateCurrScreen();
    EXPECT_EQ(ModelRow(1, 6), "hello ");
    EXPECT_FALSE(Screen.NeedToUpdateCurrScreen);
    // Asked before the second refresh, because NoNeedToUpdateCurrScreen contains this text as
    // well.
    EXPECT_TRUE(Logged("UpdateCurrScreen"));

    // The mark exists only in the model. A second copy would replace it with the buffer's
    // attribute, so finding it afterwards shows that nothing was copied.
    Screen.CurrScreenXAttribs(1, 1) = XAttrHidden;  // a recogniser's mark
    Form.UpdateCurrScreen();
    EXPECT_TRUE(Logged("NoNeedToUpdateCurrScreen"));
    EXPECT_EQ(Screen.CurrScreenXAttribs(1, 1), XAttrHidden);
}

TEST_F(UpdateCurrScreenTest, ExitsBeforeTheCopy)
{
    struct TCase
    {
        const char* Name;
        // A plain function pointer is enough, because the lambdas capture nothing and touch only
        // globals.
        void (*Set)();
        const char* LogLine;
        // Block mode and the message protocol leave the flag up, so a later call can still do the
        // copy. The arriving sub-window takes it down without one.
        bool StaysStale;
    };
    const TCase cases[] = {
        {"block mode", [] { Families.BlockMode = true; }, "BlockMode-exit", true},
        {"host message protocol", [] { HostMessages.MQMsgRawMode = false; }, "MQ-UpdateCurrscreen-exit",
         true},
        {"sub-window arriving", [] { CurrScreenRefresh.SubWindowArriving = true; },
         "SubWindowArriving-UpdateCurrScreen-exit", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        ResetCurrScreenRefreshForTests();
        ResetHostMessagesForTests();
        SetTerminalText({"hello"});
        // Has to follow the resets, which would undo the condition just set.
        c.Set();
        Form.UpdateCurrScreen();
        EXPECT_TRUE(Logged(c.LogLine));
        EXPECT_EQ(ModelRow(1, 5), "zzzzz");
        EXPECT_EQ(Screen.NeedToUpdateCurrScreen, c.StaysStale);
    }
}

TEST_F(UpdateCurrScreenTest, FamilyCharacterMaps)
{
    struct TCase
    {
        const char* Name;
        // Convert is a switch of the refresh itself and not of a family, which is why it is stored
        // in CurrScreenRefresh below.
        bool Corvane, Vennick, Quesk, Convert, Brumel;
        unsigned char In, Out;
    };
    // Corvane goes before the other maps: with Vennick also on, 128 stays 128 instead of becoming
    // FrameHoriz, and with the conversion also on, 205 stays 205. A byte that the chosen map does
    // not hold passes unchanged, as the letter A does.
    const TCase cases[] = {
        {"no family", false, false, false, false, false, 205, 205},
        {"corvane corner", true, false, false, false, false, 234, FrameBottomRight},
        {"corvane vertical", true, false, false, false, false, 248, FrameVert},
        {"corvane over double lines", true, false, false, true, false, 205, 205},
        {"vennick horizontal", false, true, false, false, false, 128, FrameHoriz},
        {"vennick tee", false, true, false, false, false, 136, 194},
        {"vennick blank", false, true, false, false, false, 140, ' '},
        {"vennick before corvane loses", true, true, false, false, false, 128, 128},
        {"double to single", false, false, false, true, false, 205, FrameHoriz},
        {"double corner", false, false, false, true, false, 201, FrameTopLeft},
        {"double cross", false, false, false, false, true, 206, FrameCross},
        {"quesk", false, false, true, false, false, 186, MapLineDrawChar(186)},
        {"plain letter", false, false, true, true, false, 'A', 'A'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        ResetCurrScreenRefreshForTests();
        Families.CorvaneSwitch = c.Corvane;
        Families.Vennickapp = c.Vennick;
        Families.QueskSwitch = c.Quesk;
        Families.Brumelapp = c.Brumel;
        CurrScreenRefresh.ConvertDoubleLineCharsToSingle = c.Convert;
        // The x takes column 1, so the byte under test is looked up in column 2.
        SetTerminalText({std::string("x") + char(c.In)});
        Form.UpdateCurrScreen();
        EXPECT_EQ(Screen.CurrScreenChars(1, 2), c.Out);
    }
}

TEST_F(UpdateCurrScreenTest, CopiesColoursAndAttributesAndAll132Columns)
{
    ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 132));
    SetTerminalText({"a"}, 132);
    // All three planes are spoilt, so a plane left out of the copy would show. The value 0x55
    // differs from what is expected at both attribute positions checked below.
    Screen.CurrScreenAttribs.Fill(0x55);
    Screen.CurrScreenXAttribs.Fill(0x55);
    Screen.CurrScreenChars.Fill('z');
    // Autowrap is switched off first, so the Q in the last column of the last row stays there and
    // does not scroll the screen. Background 44 gives 4 and foreground 31 gives 1, hence 4 * 16 +
    // 1 = 65.
    Feed("\x1b[?7l\x1b[25;132H\x1b[4;31;44mQ");
    Form.UpdateCurrScreen();
    int stale = 0;
    // Neither the text nor the stream holds a z, so each z found is a cell the copy did not reach.
    // Counting them gives one failure instead of up to 25 * 132 = 3300.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 132; ++c)
            stale += Screen.CurrScreenChars(r, c) == 'z';
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(Screen.CurrScreenChars(25, 132), 'Q');
    EXPECT_EQ(Screen.CurrScreenAttribs(25, 132), 4 * 16 + 1);
    EXPECT_EQ(Screen.CurrScreenXAttribs(25, 132), pf::AttrUnderline);
    EXPECT_EQ(Screen.CurrScreenXAttribs(1, 1), 0);
}

TEST_F(UpdateCurrScreenTest, RowsBeyondThePlanesAreLeftOutAndLogged)
{
    ASSERT_TRUE(CreateTerminal1(pf::etANSI, 40, 80));
    Screen.ScreenRows = 40;
    // Row 25 still has to arrive: a row count that is too large is logged, but does not stop the
    // copy of the rows that fit.
    Feed("\x1b[25;1Hlast\x1b[30;1Hbeyond");
    Form.UpdateCurrScreen();
    EXPECT_EQ(ModelRow(25, 4), "last");
    EXPECT_TRUE(Logged("Bad_ScreenRows=40"));
}

TEST_F(UpdateCurrScreenTest, FamilyTouchUps)
{
    // The w's stand in columns 2 and 5, between a corner and the horizontal line. Each is expected
    // to take the shape of the corner beside it.
    const std::string frame = std::string(1, char(FrameTopLeft)) + "w" + char(FrameHoriz) + char(FrameHoriz) +
                              "w" + char(FrameTopRight);
    Families.Ostricapp = true;
    Families.PlavoSwitch = true;
    SetTerminalText({frame});
    Form.UpdateCurrScreen();
    EXPECT_EQ(Screen.CurrScreenChars(1, 2), FrameTopLeft);
    EXPECT_EQ(Screen.CurrScreenChars(1, 5), FrameTopRight);
    // The hidden stretch of row 23 runs from column 65 to 79; columns 64 and 80 are its untouched
    // neighbours.
    EXPECT_EQ(Screen.CurrScreenXAttribs(23, 64), 0);
    EXPECT_EQ(Screen.CurrScreenXAttribs(23, 65), XAttrHidden);
    EXPECT_EQ(Screen.CurrScreenXAttribs(23, 79), XAttrHidden);
    EXPECT_EQ(Screen.CurrScreenXAttribs(23, 80), 0);
}

TEST_F(UpdateCurrScreenTest, DropDownMarkers)
{
    struct TCase
    {
        const char* Name;
        bool ProgressNT, Trequa;
        int Row;
        const char* Marker;
        bool Inhibit;
        bool Blanked;
    };
    const TCase cases[] = {
        {"progress minus", true, false, 23, "(@DD-@)", true, false},
        {"progress plus", true, false, 24, "(@DD+@)", false, false},
        {"row 22 is not searched", true, false, 22, "(@DD-@)", false, false},
        {"trequa blanks", false, true, 25, "(@DD-@)", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        ResetDEScreenFlagsForTests();
        Families.ProgressNT = c.ProgressNT;
        Families.Trequaapp = c.Trequa;
        // Starts as the opposite of the expected value, so the refresh must change it to pass:
        // false before the minus marker, true before the plus. Row 22 starts at false and must
        // stay there.
        DEScreenFlags.InhibitDropDowns = !c.Inhibit && c.Row != 22 ? true : false;
        std::initializer_list<std::string> none = {};
        SetTerminalText(none);
        SetScreenRow(c.Row, std::string("ab") + c.Marker + "cd");
        // The row was written after SetTerminalText had done its own restore, so it needs a second
        // one to reach the buffer.
        Terminal1.Buffer->RestoreFromCurrScreen();
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
        if (c.ProgressNT && c.Row != 22) {
            EXPECT_EQ(DEScreenFlags.InhibitDropDowns, c.Inhibit);
        }
        if (c.Row == 22) {
            EXPECT_FALSE(DEScreenFlags.InhibitDropDowns);
        }
        // The marker is seven characters long, so the blanked row is ab, seven blanks and cd,
        // eleven in all. The columns after the marker do not move.
        EXPECT_EQ(ModelRow(c.Row, 11),
                  c.Blanked ? std::string("ab       cd") : std::string("ab") + c.Marker + "cd");
    }
}

TEST_F(UpdateCurrScreenTest, TrequaSpecialFieldsMarker)
{
    Families.Trequaapp = true;
    Families.ProgressNT = true;
    // The key as the program reads it, into the one variable the finders read too.
    WriteConfig("[Keys]\r\nnewDropDownModel=True\r\n");
    // Has to come after the file is written and before the refresh that depends on the key.
    ReadFinderSettings();
    SetTerminalText({});
    SetScreenRow(23, "xy(@ldd,orders.txt@)!z");
    Terminal1.Buffer->RestoreFromCurrScreen();
    Screen.NeedToUpdateCurrScreen = true;
    Form.UpdateCurrScreen();
    // The marker takes 18 characters, and the exclamation mark right behind it is blanked too: two
    // letters, 19 blanks, then the z in column 22. The marker is in lower case here and in
    // capitals below; both are accepted.
    EXPECT_EQ(ModelRow(23, 23), "xy                   z ");
    EXPECT_EQ(CurrScreenRefresh.SpecialFieldsFileName, "orders.txt");
    EXPECT_TRUE(CurrScreenRefresh.SpecialFieldsPending);

    // The same name again raises nothing; without ProgressNT the name is still taken, never pending.
    struct TCase
    {
        bool ProgressNT;
        const char* Row;
        const char* Name;
        bool Pending;
    };
    // The rows depend on their order, because the file name is carried from one to the next:
    // orders.txt is already known from above, items.txt is new, and the last row must leave
    // other.txt in place.
    const TCase cases[] = {
        {true, "(@LDD,orders.txt@) ", "orders.txt", false},
        {true, "(@LDD,items.txt@) ", "items.txt", true},
        {false, "(@LDD,other.txt@) ", "other.txt", false},
        {true, "@) (@LDD,late.txt", "other.txt", false},  // "@)" first: no marker
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        Families.ProgressNT = c.ProgressNT;
        // Cleared for each row, so a true can only come from this refresh.
        CurrScreenRefresh.SpecialFieldsPending = false;
        SetTerminalText({});
        SetScreenRow(23, c.Row);
        Terminal1.Buffer->RestoreFromCurrScreen();
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
        EXPECT_EQ(CurrScreenRefresh.SpecialFieldsFileName, c.Name);
        EXPECT_EQ(CurrScreenRefresh.SpecialFieldsPending, c.Pending);
    }
}

TEST_F(UpdateCurrScreenTest, MenuGoneMeansDataEntry)
{
    struct TCase
    {
        const char* Name;
        int Row;
        const char* Text;
        bool StaysSet;
        const char* LogLine;
    };
    const TCase cases[] = {
        {"menu still there", 3, "ENTER SELECTION - ", true, "AssumeDEAfterMenuTrigGone3.3:=True"},
        {"password refusal", 24, "WITHOUT VALID PASSWORD", true, "AssumeDEAfterMenuTrigGone3.1:=True"},
        {"password prompt", 24, "Enter Password:", true, "AssumeDEAfterMenuTrigGone3.2:=True"},
        {"menu gone", 3, "CUSTOMER", false, "AssumeDEAfterMenuTrigGone3:=F"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetCurrScreenRefreshForTests();
        // A refresh looks for the menu only once this is set. Finding the menu or a password text
        // keeps it; otherwise it is cleared and a new cursor position is reported as pending.
        CurrScreenRefresh.AssumeDEAfterMenuTrigGone = true;
        SetTerminalText({});
        SetScreenRow(c.Row, c.Text);
        Terminal1.Buffer->RestoreFromCurrScreen();
        // The terminal's cursor event of the restore raises the flag too; what counts here is the refresh.
        CurrScreenRefresh.NewCursorPos_pending = false;
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
        EXPECT_EQ(CurrScreenRefresh.AssumeDEAfterMenuTrigGone, c.StaysSet);
        EXPECT_EQ(CurrScreenRefresh.NewCursorPos_pending, !c.StaysSet);
        EXPECT_TRUE(Logged(c.LogLine));
    }
}

TEST_F(UpdateCurrScreenTest, CorvaneTriggerTextAndNorbreckTestDatabase)
{
    Families.CorvaneSwitch = true;
    CurrScreenRefresh.LastDETrigger = "F3=Exit";
    SetTerminalText({});
    SetScreenRow(24, "Help  F3=Exit  F5");
    Terminal1.Buffer->RestoreFromCurrScreen();
    Screen.NeedToUpdateCurrScreen = true;
    Form.UpdateCurrScreen();
    // The trigger text has seven characters with two blanks on either side, so eleven blanks
    // remain between Help and F5.
    EXPECT_EQ(ModelRow(24, 17), "Help           F5");

    ResetFamiliesForTests();
    Families.NorbreckSwitch = true;
    // Five empty rows put the text on row 6.
    SetTerminalText({"", "", "", "", "", "TST  TEST DATABASE"});
    Form.UpdateCurrScreen();
    EXPECT_TRUE(CurrScreenRefresh.NorbreckTestDatabaseSeen);
}

TEST_F(UpdateCurrScreenTest, ColumnChangeIsLogged)
{
    Form.Terminal1ColsRowsChange(132, 25);
    EXPECT_TRUE(Logged("Terminal1ColsRowsChange-132"));
}

// ---------------------------------------------------------------------------------------------------
// End to end: emulator, buffer and refresh.

TEST_F(UpdateCurrScreenTest, EndToEndStreams)
{
    struct TCase
    {
        const char* Name;
        pf::TEmuType Emulation;
        // The ibm3151 stream is written as two literals, because a hexadecimal escape runs on over
        // letters a to f and would swallow the abc. Its two address bytes less 0x20 are 4 and 10,
        // counted from 0, which means row 5 and column 11.
        std::string Stream;
        int Row;
        std::string Text;  // the row's first characters
        int CursorRow, CursorCol;
    };
    // Setting the scrolling region sends the cursor home, so the X lands at 1,1 and not at 5,9.
    // Reverse index on the top row pushes "top" down to row 2 while the cursor stays. The begun
    // command "(@S" is held back until the escape shows that it is none, and then appears as text;
    // the complete push command is never shown, so cd follows ab directly.
    const TCase cases[] = {
        {"ansi position and text", pf::etANSI, "\x1b[2J\x1b[5;10HHello", 5, "         Hello", 5, 15},
        {"vt100 region to the last row", pf::etVT100, "\x1b[5;9H\x1b[3rX", 1, "X", 1, 2},
        {"ansi reverse index inserts a line", pf::etANSI, "\x1b[1;1Htop\x1b[1;1H\x1bM", 2, "top", 1, 1},
        {"vt100 line drawing", pf::etVT100, "\x1b(0lqk\x1b(B", 1, "\xDA\xC4\xBF", 1, 4},
        {"ibm3151 addressing", pf::et3151,
         "\x1bY\x24\x2A"
         "abc",
         5, "          abc", 5, 14},
        {"escape while a command is held", pf::etANSI, "(@S\x1b[2;1Hz", 1, "(@S", 2, 2},
        {"push hidden", pf::etANSI, "ab(@SPUSH@)cd", 1, "abcd  ", 1, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        // Each row gets its own terminal, as the emulation is chosen when it is created.
        ASSERT_TRUE(CreateTerminal1(c.Emulation, 25, 80));
        Feed(c.Stream);
        Form.UpdateCurrScreen();
        EXPECT_EQ(ModelRow(c.Row, int(c.Text.size())), c.Text);
        // Brings the cursor position into the model, where the two checks read it.
        Terminal1.Buffer->SaveToCurrScreen();
        EXPECT_EQ(Screen.CursorRow, c.CursorRow);
        EXPECT_EQ(Screen.CursorCol, c.CursorCol);
    }
}

}  // namespace
