#include "session/terminal_buffer.h"

#include "platform/term/emulator.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_stack.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace ec = pf::ecmd;

// Hands out queued command records, one per byte; a byte with nothing queued is displayed.
class TScriptEmulator final : public pf::TEmulator
{
public:
    pf::TEmuType Type() const override { return Kind; }
    void ProcessChar(unsigned char byte, pf::TEmulatorCommand& cmd) override
    {
        if (Queue.empty()) {
            cmd = pf::TEmulatorCommand{};
            cmd.Cmd = ec::DisplayChar;
            cmd.Ch = byte;
        } else {
            cmd = Queue.front();
            Queue.pop_front();
        }
        cmd.EmuType = Kind;
    }
    void Reset() override {}

    pf::TEmuType Kind = pf::etANSI;
    std::deque<pf::TEmulatorCommand> Queue;
};

class TRecordingOwner final : public TBufferOwner
{
public:
    void TermError(unsigned word) override { Errors.push_back(word); }
    void TermCursorReport(int x, int y) override { Reports.push_back({x, y}); }
    void TermColumns(int cols) override { Columns.push_back(cols); }
    void SendToHost(const std::string& bytes) override { Sent += bytes; }
    void Beep() override { ++Beeps; }

    std::vector<unsigned> Errors;
    std::vector<std::pair<int, int>> Reports;
    std::vector<int> Columns;
    std::string Sent;
    int Beeps = 0;
};

class TerminalBufferTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        Buffer = std::make_unique<TBuffer>(&Owner, 25, 80);
        Buffer->AttachEmulator(&Emu);
        Screen.ScreenRows = 25;
        Screen.ScreenCols = 80;
    }
    void TearDown() override
    {
        Buffer.reset();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        ShellFixture::TearDown();
    }

    // Runs one hand-made command record.
    void Exec(unsigned char code, int x = 0, int y = 0, unsigned char fg = 7, unsigned char bg = 0,
              unsigned char attr = 0)
    {
        pf::TEmulatorCommand cmd;
        cmd.Cmd = code;
        cmd.X = static_cast<unsigned char>(x);
        cmd.Y = static_cast<unsigned char>(y);
        cmd.FColor = fg;
        cmd.BColor = bg;
        cmd.ExtAttr = attr;
        Emu.Queue.push_back(cmd);
        Buffer->ProcessHostChar(0);
    }
    void Feed(const std::string& bytes)
    {
        for (unsigned char b : bytes)
            Buffer->ProcessHostChar(b);
    }
    void MoveTo(int col, int row) { Exec(ec::CursorPosition, col, row); }
    // Row r (1-based) of the buffer as text.
    std::string Row(int row, int width = 80) const
    {
        std::string s;
        for (int c = 0; c < width; ++c)
            s += static_cast<char>(Buffer->CharAt(row - 1, c));
        return s;
    }
    std::string RowStart(int row, int width) const { return Row(row, width); }
    void FillRows(int first, int last)
    {
        for (int r = first; r <= last; ++r) {
            MoveTo(1, r);
            Feed(std::string(1, static_cast<char>('A' + r - 1)) + std::to_string(r));
        }
    }

    TRecordingOwner Owner;
    TScriptEmulator Emu;
    std::unique_ptr<TBuffer> Buffer;
};

// ---------------------------------------------------------------------------------------------------
// The in-band screen-stack commands.

TEST_F(TerminalBufferTest, InBandCommandRecogniser)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Blocks;
        std::string Shown;  // row 1 afterwards, from column 1
        int Depth;
    };
    const TCase cases[] = {
        {"push", {"ab(@SPUSH@)cd"}, "abcd", 1},
        {"split across blocks", {"ab(@SP", "USH@)cd"}, "abcd", 1},
        {"broken by a lower-case x", {"(@SPUx"}, "(@SPUx", 0},
        {"two opening parentheses", {"((@SPUSH@)"}, "((@SPUSH@)", 0},
        {"discard start, push end", {"(@SDISH@)"}, "(@SDISH@)", 0},
        {"push start, discard end", {"(@SPUSCARD@)"}, "(@SPUSCARD@)", 0},
        {"clear", {"(@SPUSH@)(@SPUSH@)(@SCLEAR@)x"}, "x", 0},
        {"discard", {"(@SPUSH@)(@SPUSH@)(@SDISCARD@)y"}, "y", 1},
        {"a lone parenthesis", {"(x)"}, "(x)", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        Buffer->Init(25, 80, 25);
        for (const std::string& block : c.Blocks)
            Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(block.data()), block.size());
        EXPECT_EQ(Row(1, int(c.Shown.size()) + 2), c.Shown + "  ");
        EXPECT_EQ(ScreenStack.ScreenStackDepth, c.Depth);
        EXPECT_EQ(TermBufferState.HeldCount, 0);
    }
}

TEST_F(TerminalBufferTest, HeldBytesAreShownBeforeAnotherCommandRuns)
{
    Feed("(@S");
    EXPECT_EQ(TermBufferState.HeldCount, 3);
    EXPECT_EQ(Row(1, 3), "   ");
    Exec(ec::CursorPosition, 10, 5);
    EXPECT_EQ(Row(1, 3), "(@S");
    EXPECT_EQ(Buffer->CursorRow(), 4);
    EXPECT_EQ(Buffer->CursorCol(), 9);
}

TEST_F(TerminalBufferTest, PushThenPopRedrawsTheScreenAndCursor)
{
    Feed("first screen");
    MoveTo(7, 3);
    Feed("(@SPUSH@)");
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 1);
    EXPECT_EQ(Screen.CurrScreenChars(1, 1), 'f');
    EXPECT_EQ(Screen.CursorRow, 3);
    EXPECT_EQ(Screen.CursorCol, 7);

    Exec(ec::EraseDisplay, 2);
    Feed("second");
    MoveTo(40, 20);
    Feed("(@SPOP@)");
    EXPECT_EQ(Row(1, 12), "first screen");
    EXPECT_EQ(Buffer->CursorRow(), 2);
    EXPECT_EQ(Buffer->CursorCol(), 6);
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 0);
}

TEST_F(TerminalBufferTest, NestedPopsRestoreTheCursorOfEachPush)
{
    MoveTo(3, 2);
    Feed("(@SPUSH@)");
    MoveTo(5, 5);
    Feed("(@SPUSH@)");
    MoveTo(9, 9);
    Feed("(@SPOP@)");
    ASSERT_EQ(ScreenStack.ScreenStackDepth, 1);
    EXPECT_EQ(Buffer->CursorRow() + 1, 5);
    EXPECT_EQ(Buffer->CursorCol() + 1, 5);
    EXPECT_EQ(ScreenStack.ScreenStackCursorRow[1], 2);  // the entry below keeps its own push's cursor
    EXPECT_EQ(ScreenStack.ScreenStackCursorCol[1], 3);
    Feed("(@SPOP@)");
    EXPECT_EQ(Buffer->CursorRow() + 1, 2);
    EXPECT_EQ(Buffer->CursorCol() + 1, 3);
    Feed("(@SPOP@)");  // on the empty stack: the cursor stays, no slot is written
    EXPECT_EQ(ScreenStack.ScreenStackDepth, 0);
    EXPECT_EQ(Buffer->CursorRow() + 1, 2);
    EXPECT_EQ(ScreenStack.ScreenStackCursorRow[0], 0);
}

// ---------------------------------------------------------------------------------------------------
// Display step.

TEST_F(TerminalBufferTest, ShowControlCharactersDrawsCaretsAndSwappedHighBytes)
{
    Buffer->ShowControlChars = true;
    Buffer->SetColors(2, 1);
    Feed(std::string("\x01") + "\xC8");
    EXPECT_EQ(Row(1, 3), "^AH");
    EXPECT_EQ(Buffer->TrueColorAt(0, 0), 1 * 16 + 2);
    EXPECT_EQ(Buffer->TrueColorAt(0, 2), 2 * 16 + 1);  // swapped for the high byte
    EXPECT_EQ(Buffer->ForeColor(), 2);                 // and restored after it
}

TEST_F(TerminalBufferTest, SilentBytesLeaveNoTrace)
{
    const std::string path = AppPath("silent.cap");
    Families.TenzorSwitch = true;
    ASSERT_EQ(Buffer->SetCapture(true, false, path), 0);
    Feed(std::string("a\x05\x14\x1F\x7F\xFE") + "b" + std::string("\x00\x01\x02\x10", 4));
    ASSERT_EQ(Buffer->SetCapture(false, false, ""), 0);
    EXPECT_EQ(Row(1, 3), "ab ");
    EXPECT_EQ(ReadWholeFile(path), "ab");
}

TEST_F(TerminalBufferTest, LineDrawingAndUpperHalf)
{
    Emu.Switches.LineDrawActive = true;
    Feed("lqkxmjz");
    EXPECT_EQ(Row(1, 7), "\xDA\xC4\xBF\xB3\xC0\xD9z");
    Emu.Switches.UpperHalfShift = true;
    Feed("A");
    EXPECT_EQ(Buffer->CharAt(0, 7), 'A' + 128);
}

TEST_F(TerminalBufferTest, AutoWrapOffOverwritesTheLastColumn)
{
    Exec(ec::AutoWrapOff);
    MoveTo(80, 1);
    Feed("XY");
    EXPECT_EQ(Buffer->CharAt(0, 79), 'Y');
    EXPECT_EQ(Buffer->CursorRow(), 0);
    Exec(ec::AutoWrapOn);
    MoveTo(80, 1);
    Feed("XY");
    EXPECT_EQ(Buffer->CharAt(1, 0), 'Y');
}

TEST_F(TerminalBufferTest, Vt100HoldsTheWrapOnTheLastColumn)
{
    struct TCase
    {
        const char* Name;
        unsigned char Code;  // between the 80th character and a "y"; Nothing for none
        int X;
        int Col, Row;  // where the "y" lands, 1-based
    };
    const TCase cases[] = {
        {"the next character wraps first", ec::Nothing, 0, 1, 2},
        {"a rendition change keeps the wrap", ec::SetAttributes, 0, 1, 2},
        {"a bell keeps the wrap", ec::Bell, 0, 1, 2},
        {"carriage return", ec::CarriageReturn, 0, 1, 1},
        {"line feed", ec::LineFeed, 0, 80, 2},
        {"cursor right", ec::CursorRight, 1, 80, 1},
        {"backspace", ec::Backspace, 0, 79, 1},
        {"erase to the line end", ec::EraseLine, 0, 80, 1},
        {"auto-wrap switched off", ec::AutoWrapOff, 0, 80, 1},
    };
    const auto writeFirstLine = [this](pf::TEmuType kind) {
        Emu.Kind = kind;
        Buffer->Init(25, 80, 25);
        Buffer->AutoWrap = true;
        Feed(std::string(80, 'x'));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        writeFirstLine(pf::etVT100);
        EXPECT_EQ(Buffer->CursorRow(), 0);
        EXPECT_EQ(Buffer->CursorCol(), 79);
        EXPECT_TRUE(Buffer->WrapPending());
        if (c.Code != ec::Nothing) Exec(c.Code, c.X);
        Feed("y");
        EXPECT_EQ(Buffer->CharAt(c.Row - 1, c.Col - 1), 'y');
    }
    // The other emulations' entries have no xenl: the cursor goes to the next line at once.
    for (pf::TEmuType kind : {pf::etANSI, pf::etSCO, pf::et3151}) {
        SCOPED_TRACE(int(kind));
        writeFirstLine(kind);
        EXPECT_EQ(Buffer->CursorRow(), 1);
        EXPECT_EQ(Buffer->CursorCol(), 0);
        EXPECT_FALSE(Buffer->WrapPending());
    }
}

TEST_F(TerminalBufferTest, BellBeepsOnlyWithTheSwitch)
{
    Exec(ec::Bell);
    Feed("\x07");
    EXPECT_EQ(Owner.Beeps, 2);
    TermBufferState.SoundBell = false;
    Exec(ec::Bell);
    EXPECT_EQ(Owner.Beeps, 2);
}

// ---------------------------------------------------------------------------------------------------
// Cursor, margins and scrolling.

TEST_F(TerminalBufferTest, CursorMovesStayInsideTheBufferAndMargins)
{
    struct TCase
    {
        const char* Name;
        int StartCol, StartRow;  // 1-based
        int Top, Bottom;         // scroll region
        unsigned char Code;
        int X, Y;
        int Col, Row;  // expected, 1-based
    };
    const TCase cases[] = {
        {"position 0 counts as 1", 5, 5, 1, 25, ec::CursorPosition, 0, 0, 1, 1},
        {"position clamped", 5, 5, 1, 25, ec::CursorPosition, 200, 255, 80, 25},
        {"up stops on the top margin", 1, 10, 5, 20, ec::CursorUp, 0, 8, 1, 5},
        {"up from above the margin", 1, 3, 5, 20, ec::CursorUp, 0, 8, 1, 1},
        {"down stops on the bottom margin", 1, 10, 5, 20, ec::CursorDown, 0, 20, 1, 20},
        {"down below the margin to the page end", 1, 22, 5, 20, ec::CursorDown, 0, 20, 1, 25},
        {"right 0 counts as 1", 5, 1, 1, 25, ec::CursorRight, 0, 0, 6, 1},
        {"right clamped", 5, 1, 1, 25, ec::CursorRight, 200, 0, 80, 1},
        {"left clamped", 5, 1, 1, 25, ec::CursorLeft, 200, 0, 1, 1},
        {"column 0 ignored", 5, 2, 1, 25, ec::CursorColumn, 0, 0, 5, 2},
        {"next line to the origin column", 5, 2, 1, 25, ec::CursorNextLine, 0, 0, 1, 3},
        {"previous line not above the page", 5, 2, 1, 25, ec::CursorPrevLine, 0, 9, 1, 1},
        {"row 0 is the origin row", 5, 9, 1, 25, ec::CursorRow, 0, 0, 5, 1},
        {"row clamped to the page", 5, 9, 1, 25, ec::CursorRow, 0, 99, 5, 25},
        {"next line", 5, 9, 1, 25, ec::NextLine, 0, 0, 1, 10},
        {"next line on the last row", 5, 25, 1, 25, ec::NextLine, 0, 0, 1, 25},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer->Init(25, 80, 25);
        Exec(ec::ScrollRegion, c.Top, c.Bottom);
        MoveTo(c.StartCol, c.StartRow);
        Exec(c.Code, c.X, c.Y);
        EXPECT_EQ(Buffer->CursorCol() + 1, c.Col);
        EXPECT_EQ(Buffer->CursorRow() + 1, c.Row);
    }
}

TEST_F(TerminalBufferTest, LineFeedOnTheBottomMarginScrollsTheRegionInTheClearColours)
{
    FillRows(1, 25);
    Exec(ec::SetAttributes, 0, 0, 3, 4);                   // current and clear colours 3 on 4
    Exec(ec::SetAttributes, 0, 0, 2, 1, pf::AttrInverse);  // current swapped: clear stays 2 on 1
    Exec(ec::ScrollRegion, 5, 20);
    MoveTo(1, 20);
    Exec(ec::LineFeed);
    EXPECT_EQ(Row(4, 2), "D4");  // above the region: untouched
    EXPECT_EQ(Row(5, 2), "F6");
    EXPECT_EQ(Row(19, 3), "T20");
    EXPECT_EQ(Row(20, 3), "   ");
    EXPECT_EQ(Buffer->TrueColorAt(19, 0), 1 * 16 + 2);
    EXPECT_EQ(Row(21, 3), "U21");
    EXPECT_EQ(Buffer->CursorRow(), 19);
    EXPECT_LT(Buffer->PendingScrollY(), 0);
    Buffer->Refresh();
    EXPECT_EQ(Buffer->PendingScrollY(), 0);
}

TEST_F(TerminalBufferTest, ScrollRegionLastRowAndBadRegions)
{
    struct TCase
    {
        int X, Y, Top, Bottom;
    };
    const TCase cases[] = {
        {3, 255, 3, 25},
        {0, 0, 1, 25},
        {10, 5, 1, 25},
        {2, 24, 2, 24},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        MoveTo(9, 9);
        Exec(ec::ScrollRegion, c.X, c.Y);
        EXPECT_EQ(Buffer->TopMargin(), c.Top);
        EXPECT_EQ(Buffer->BottomMargin(), c.Bottom);
        EXPECT_EQ(Buffer->CursorRow(), 0);
        EXPECT_EQ(Buffer->CursorCol(), 0);
        EXPECT_EQ(Buffer->InRegion(), c.Top == 1);
    }
}

TEST_F(TerminalBufferTest, LineEditsAndReverseIndexStayInsideTheScrollRegion)
{
    struct TCase
    {
        const char* Name;
        int Top, Bottom;  // scroll region
        int AtRow;
        unsigned char Code;
        int Y;
        const char* Rows;  // the first character of rows 1..12 afterwards; row r was filled with 'A' + r - 1
        int CursorRow;
    };
    const TCase cases[] = {
        {"insert lines", 1, 25, 2, ec::InsertLines, 2, "A  BCDEFGHIJ", 2},
        {"insert 0 is 1", 1, 25, 1, ec::InsertLines, 0, " ABCDEFGHIJK", 1},
        {"delete lines", 1, 25, 2, ec::DeleteLines, 2, "ADEFGHIJKLMN", 2},
        {"scroll up", 1, 25, 9, ec::ScrollUp, 1, "BCDEFGHIJKLM", 9},
        {"scroll down", 1, 25, 9, ec::ScrollDown, 3, "   ABCDEFGHI", 9},
        {"insert past the page", 1, 25, 3, ec::InsertLines, 255, "AB          ", 3},
        {"insert inside the region", 5, 10, 7, ec::InsertLines, 2, "ABCDEF  GHKL", 7},
        {"insert past the bottom margin", 5, 10, 7, ec::InsertLines, 255, "ABCDEF    KL", 7},
        {"delete inside the region", 5, 10, 7, ec::DeleteLines, 2, "ABCDEFIJ  KL", 7},
        {"insert below the region", 5, 10, 11, ec::InsertLines, 1, "ABCDEFGHIJKL", 11},
        {"delete above the region", 5, 10, 3, ec::DeleteLines, 1, "ABCDEFGHIJKL", 3},
        {"scroll up the region", 5, 10, 1, ec::ScrollUp, 1, "ABCDFGHIJ KL", 1},
        {"scroll down the region", 5, 10, 1, ec::ScrollDown, 2, "ABCD  EFGHKL", 1},
        {"reverse index on the top margin", 5, 10, 5, ec::ReverseIndex, 0, "ABCD EFGHIKL", 5},
        {"reverse index below the top margin", 5, 10, 8, ec::ReverseIndex, 0, "ABCDEFGHIJKL", 7},
        {"reverse index above the region", 5, 10, 3, ec::ReverseIndex, 0, "ABCDEFGHIJKL", 2},
        {"reverse index on row 1 above the region", 5, 10, 1, ec::ReverseIndex, 0, "ABCDEFGHIJKL", 1},
        {"reverse index on row 1 of the page", 1, 25, 1, ec::ReverseIndex, 0, " ABCDEFGHIJK", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer->Init(25, 80, 25);
        FillRows(1, 25);
        Exec(ec::ScrollRegion, c.Top, c.Bottom);
        MoveTo(1, c.AtRow);
        Exec(c.Code, 0, c.Y);
        std::string firsts;
        for (int r = 1; r <= 12; ++r)
            firsts += static_cast<char>(Buffer->CharAt(r - 1, 0));
        EXPECT_EQ(firsts, c.Rows);
        EXPECT_EQ(Buffer->CursorRow() + 1, c.CursorRow);
    }
    Buffer->Init(25, 80, 25);
    FillRows(1, 25);
    Exec(ec::ScrollUp, 0, 1);
    EXPECT_EQ(Row(24, 3), "Y25");
    EXPECT_EQ(Row(25, 3), "   ");
}

TEST_F(TerminalBufferTest, InsertAndDeleteCharactersWithinTheLine)
{
    struct TCase
    {
        const char* Name;
        unsigned char Code;
        int X;
        int AtCol;
        std::string Line;  // first 10 characters afterwards
        int Col;           // cursor column afterwards, 1-based
    };
    const TCase cases[] = {
        {"insert", ec::InsertChars, 2, 3, "ab  cdefgh", 3},
        {"delete", ec::DeleteChars, 2, 3, "abefghij  ", 3},
        {"delete 0 is 1", ec::DeleteChars, 0, 1, "bcdefghij ", 1},
        {"erase", ec::EraseChars, 3, 2, "a   efghij", 2},
        {"insert past the end", ec::InsertChars, 200, 9, "abcdefgh  ", 9},
        {"insert to the next stop", ec::InsertToTabStop, 0, 3, "ab      cd", 9},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer->Init(25, 10, 25);
        Feed("abcdefghij");
        MoveTo(c.AtCol, 1);
        Exec(c.Code, c.X);
        EXPECT_EQ(Row(1, 10), c.Line);
        EXPECT_EQ(Buffer->CursorCol() + 1, c.Col);
    }
}

// ---------------------------------------------------------------------------------------------------
// Erasing.

TEST_F(TerminalBufferTest, EraseVariants)
{
    struct TCase
    {
        const char* Name;
        unsigned char Code;
        int X;
        std::string Row2, Row3, Row25;  // first 3 characters of rows 2, 3 and 25
    };
    const TCase cases[] = {
        {"display from the cursor", ec::EraseDisplay, 0, "B2 ", "C  ", "   "},
        {"display to the cursor", ec::EraseDisplay, 1, "   ", "  3", "Y25"},
        {"whole page", ec::EraseDisplay, 2, "   ", "   ", "   "},
        {"display code 50", 50, 0, "B2 ", "C  ", "   "},
        {"display unknown", ec::EraseDisplay, 3, "B2 ", "C33", "Y25"},
        {"line from the cursor", ec::EraseLine, 0, "B2 ", "C  ", "Y25"},
        {"line to the cursor", ec::EraseLine, 1, "B2 ", "  3", "Y25"},
        {"whole line", ec::EraseLine, 2, "B2 ", "   ", "Y25"},
        {"line code 52", 52, 2, "B2 ", "   ", "Y25"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer->Init(25, 80, 25);
        FillRows(1, 25);
        MoveTo(3, 3);
        Feed("3");  // row 3 reads "C33"
        MoveTo(2, 3);
        Exec(c.Code, c.X);
        EXPECT_EQ(Row(2, 3), c.Row2);
        EXPECT_EQ(Row(3, 3), c.Row3);
        EXPECT_EQ(Row(25, 3), c.Row25);
    }
}

TEST_F(TerminalBufferTest, EraseFromTheCursorReachesTheEndOfTheWholeBuffer)
{
    // A buffer taller than its page: erase-in-display 0 does not stop at the page end.
    ASSERT_EQ(Buffer->Init(75, 80, 25), 0);
    for (int r = 1; r <= 75; ++r) {
        MoveTo(1, r);
        Feed("r");
    }
    MoveTo(1, 3);
    Exec(ec::EraseDisplay, 0);
    for (int r = 1; r <= 75; ++r)
        EXPECT_EQ(Buffer->CharAt(r - 1, 0), r < 3 ? 'r' : ' ') << "row " << r;
}

TEST_F(TerminalBufferTest, ScoWholePageEraseKeepsTheCursorColumn)
{
    Emu.Kind = pf::etSCO;
    MoveTo(12, 7);
    Exec(ec::EraseDisplay, 2);
    EXPECT_EQ(Buffer->CursorCol(), 11);
    EXPECT_EQ(Buffer->CursorRow(), 0);
    Emu.Kind = pf::etANSI;
    MoveTo(12, 7);
    Exec(ec::EraseDisplay, 2);
    EXPECT_EQ(Buffer->CursorCol(), 0);
}

TEST_F(TerminalBufferTest, ProtectedClearBlanksOnlyCellsWithTheBit)
{
    Exec(ec::SetAttributes, 0, 0, 7, 0, pf::AttrBold);
    Feed("PP");
    Exec(ec::SetAttributes, 0, 0, 7, 0, 0);
    Feed("uu");
    Emu.Switches.ProtectedClear = true;
    Exec(ec::EraseDisplay, 2);
    EXPECT_EQ(Row(1, 4), "  uu");
    Emu.Switches.ProtectedClear = false;
    Exec(ec::EraseDisplay, 2);
    EXPECT_EQ(Row(1, 4), "    ");
}

// ---------------------------------------------------------------------------------------------------
// Tabs.

TEST_F(TerminalBufferTest, TabStops)
{
    EXPECT_EQ(Buffer->HorizontalStops(), (std::vector<int>{1, 9, 17, 25, 33, 41, 49, 57, 65, 73, 81}));
    struct TCase
    {
        const char* Name;
        std::vector<std::pair<unsigned char, int>> Steps;  // command, X
        int StartCol;
        int Col, Row;  // 1-based, after the last step
    };
    const TCase cases[] = {
        {"next stop", {{ec::HorizontalTab, 0}}, 1, 9, 1},
        {"forward three", {{ec::ForwardTab, 3}}, 2, 25, 1},
        {"back two", {{ec::BackTab, 2}}, 20, 9, 1},
        {"back past the first", {{ec::BackTab, 9}}, 20, 1, 1},
        {"past the last stop wraps", {{ec::HorizontalTab, 0}}, 74, 1, 2},
        {"a set stop", {{ec::SetTabStop, 0}, {ec::BackTab, 1}, {ec::HorizontalTab, 0}}, 5, 5, 1},
        {"clear at the cursor", {{ec::TabClear, 0}, {ec::CursorColumn, 1}, {ec::HorizontalTab, 0}}, 9, 17, 1},
        {"clear all but column 1", {{ec::TabClear, 3}, {ec::HorizontalTab, 0}}, 1, 1, 2},
        {"clear all and every 8 again",
         {{ec::TabClear, 3}, {ec::TabClear, 2}, {ec::HorizontalTab, 0}},
         1,
         9,
         1},
        {"control: set and clear", {{ec::TabControl, 0}, {ec::TabControl, 2}, {ec::BackTab, 1}}, 5, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer->Init(25, 80, 25);
        MoveTo(c.StartCol, 1);
        for (const auto& [code, x] : c.Steps)
            Exec(code, x, 0);
        EXPECT_EQ(Buffer->CursorCol() + 1, c.Col);
        EXPECT_EQ(Buffer->CursorRow() + 1, c.Row);
    }
}

TEST_F(TerminalBufferTest, VerticalStops)
{
    MoveTo(1, 6);
    Exec(ec::SetVerticalTab);
    MoveTo(1, 12);
    Exec(ec::TabControl, 1);
    EXPECT_EQ(Buffer->VerticalStops(), (std::vector<int>{5, 11}));
    MoveTo(1, 2);
    Exec(ec::VerticalTab, 0, 1);
    EXPECT_EQ(Buffer->CursorRow(), 5);
    Exec(ec::VerticalTab, 0, 1);
    EXPECT_EQ(Buffer->CursorRow(), 11);
    Exec(ec::VerticalTab, 0, 1);  // none below: unchanged
    EXPECT_EQ(Buffer->CursorRow(), 11);
    Exec(ec::TabClear, 4);
    EXPECT_TRUE(Buffer->VerticalStops().empty());
}

// ---------------------------------------------------------------------------------------------------
// Colours, cursor save and restore, replies.

TEST_F(TerminalBufferTest, SetAttributesAndBadColours)
{
    Exec(ec::SetAttributes, 0, 0, 16, 1, 0);  // colour 16: nothing
    EXPECT_EQ(Buffer->ForeColor(), 7);
    EXPECT_EQ(Buffer->DefaultForeColor(), 7);
    Exec(ec::SetAttributes, 0, 0, 3, 16, 0);
    EXPECT_EQ(Buffer->BackColor(), 0);

    Exec(ec::SetAttributes, 0, 0, 3, 4, pf::AttrInverse | pf::AttrUnderline);
    EXPECT_EQ(Buffer->ForeColor(), 4);
    EXPECT_EQ(Buffer->BackColor(), 3);
    EXPECT_EQ(Buffer->ClearForeColor(), 3);
    EXPECT_EQ(Buffer->Attribute(), pf::AttrInverse | pf::AttrUnderline);
    Feed("z");
    EXPECT_EQ(Buffer->TrueColorAt(0, 0), 3 * 16 + 4);
    EXPECT_EQ(Buffer->AttrAt(0, 0), pf::AttrInverse | pf::AttrUnderline);

    Emu.Kind = pf::etSCO;
    Exec(ec::SetAttributes, 5, 6, 1, 2, pf::AttrInverse);
    EXPECT_EQ(Buffer->ForeColor(), 1);
    EXPECT_EQ(Buffer->ClearForeColor(), 5);
    EXPECT_EQ(Buffer->ClearBackColor(), 6);
}

TEST_F(TerminalBufferTest, ZebrinGuiModeGivesTheAttributeACell)
{
    Emu.Switches.ZebrinGUIMode = true;
    Emu.Switches.AttributePending = true;
    Feed("a");
    Exec(ec::SetAttributes, 0, 0, 2, 0, 0);
    Feed("b");
    EXPECT_EQ(Row(1, 3), "a b");
    EXPECT_FALSE(Emu.Switches.AttributePending);
}

TEST_F(TerminalBufferTest, SaveAndRestoreCursor)
{
    struct TCase
    {
        pf::TEmuType Kind;
        bool Saved;
        int Col, Row, Fore;  // after the restore, 1-based position
    };
    const TCase cases[] = {
        {pf::etVT100, true, 4, 3, 2}, {pf::etSCO, true, 4, 3, 5},     {pf::etANSI, false, 1, 1, 7},
        {pf::etSCO, false, 1, 1, 5},  {pf::etVT100, false, 30, 9, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        Buffer = std::make_unique<TBuffer>(&Owner, 25, 80);
        Buffer->AttachEmulator(&Emu);
        Emu.Kind = c.Kind;
        Exec(ec::SetAttributes, 0, 0, 2, 0, 0);
        MoveTo(4, 3);
        if (c.Saved) Exec(ec::SaveCursor);
        Exec(ec::SetAttributes, 0, 0, 5, 0, 0);
        MoveTo(30, 9);
        Exec(ec::RestoreCursor);
        EXPECT_EQ(Buffer->CursorCol() + 1, c.Col);
        EXPECT_EQ(Buffer->CursorRow() + 1, c.Row);
        EXPECT_EQ(Buffer->ForeColor(), c.Fore);
    }
}

TEST_F(TerminalBufferTest, RepliesAndNotifications)
{
    MoveTo(10, 3);
    Exec(ec::DeviceStatusReport, 6);
    Exec(ec::DeviceStatusReport, 5);
    Exec(ec::Identify, 0, 0);
    Exec(ec::Identify, 0, 1);
    Exec(ec::SendPosition, 12, 7);
    EXPECT_EQ(Owner.Sent, "\x1b[3;10R\x1b/Z\x1b[?1;0c12 7\n");
    Exec(ec::CursorReport, 4, 5);
    Exec(ec::Columns132);
    Exec(ec::Columns80);
    EXPECT_EQ(Owner.Reports, (std::vector<std::pair<int, int>>{{4, 5}}));
    EXPECT_EQ(Owner.Columns, (std::vector<int>{132, 80}));
    Exec(ec::SetMode, 2);
    EXPECT_TRUE(Buffer->KeyboardLocked());
    Exec(ec::ResetMode, 2);
    EXPECT_FALSE(Buffer->KeyboardLocked());
}

TEST_F(TerminalBufferTest, SnapshotRestoreTakesBackThePlanesAndTabStopsOnly)
{
    Exec(ec::SetAttributes, 0, 0, 2, 1, pf::AttrUnderline);
    Feed("kept");
    Exec(ec::TakeSnapshot);
    Exec(ec::EraseDisplay, 2);
    Feed("gone");
    Exec(ec::TabClear, 3);                               // one stop at column 1 left
    Exec(ec::SetAttributes, 0, 0, 5, 6, pf::AttrBlink);  // colours and attribute since the snapshot
    Exec(ec::ScrollRegion, 4, 12);                       // margins since the snapshot
    MoveTo(30, 9);
    Exec(ec::RestoreSnapshot);
    EXPECT_EQ(Row(1, 4), "kept");
    EXPECT_EQ(Buffer->TrueColorAt(0, 0), 1 * 16 + 2);
    EXPECT_EQ(Buffer->AttrAt(0, 0), pf::AttrUnderline);
    EXPECT_EQ(Buffer->HorizontalStops(), (std::vector<int>{1, 9, 17, 25, 33, 41, 49, 57, 65, 73, 81}));
    // What the host set after the snapshot stays.
    EXPECT_EQ(Buffer->CursorRow() + 1, 9);
    EXPECT_EQ(Buffer->CursorCol() + 1, 30);
    EXPECT_EQ(Buffer->ForeColor(), 5);
    EXPECT_EQ(Buffer->BackColor(), 6);
    EXPECT_EQ(Buffer->Attribute(), pf::AttrBlink);
    EXPECT_EQ(Buffer->TopMargin(), 4);
    EXPECT_EQ(Buffer->BottomMargin(), 12);
}

// ---------------------------------------------------------------------------------------------------
// Capture.

TEST_F(TerminalBufferTest, CaptureWritesBytesAndControlCodes)
{
    const std::string path = AppPath("session.cap");
    ASSERT_EQ(Buffer->SetCapture(true, false, path), 0);
    Feed("ab");
    Exec(ec::CarriageReturn);
    Exec(ec::LineFeed);
    Exec(ec::HorizontalTab);
    ASSERT_EQ(Buffer->SetCapture(false, false, ""), 0);
    EXPECT_EQ(ReadWholeFile(path), "ab\r\n\t");

    ASSERT_EQ(Buffer->SetCapture(true, true, path), 0);  // append
    Feed("c");
    ASSERT_EQ(Buffer->SetCapture(false, false, ""), 0);
    EXPECT_EQ(ReadWholeFile(path), "ab\r\n\tc");

    ASSERT_EQ(Buffer->SetCapture(true, false, path), 0);  // truncate
    Feed(std::string(9000, 'x'));                         // past one 8192-byte block
    ASSERT_EQ(Buffer->SetCapture(false, false, ""), 0);
    EXPECT_EQ(ReadWholeFile(path).size(), 9000u);
}

TEST_F(TerminalBufferTest, CaptureWithoutANameWritesCaptureCap)
{
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(AppPath(""));
    ASSERT_EQ(Buffer->SetCapture(true, false, ""), 0);
    Feed("x");
    ASSERT_EQ(Buffer->SetCapture(false, false, ""), 0);
    std::filesystem::current_path(before);
    EXPECT_EQ(ReadWholeFile(AppPath("CAPTURE.CAP")), "x");
}

TEST_F(TerminalBufferTest, CaptureErrors)
{
    // An open that fails gives the negated file-system code.
    EXPECT_EQ(Buffer->SetCapture(true, false, AppPath("no/such/folder/x.cap")), -ENOENT);
    EXPECT_FALSE(Buffer->Capturing());
    if (std::filesystem::exists("/dev/full")) {
        // A full device: the block write fails, capture goes off, the error word is 65536 minus the code.
        ASSERT_EQ(Buffer->SetCapture(true, false, "/dev/full"), 0);
        Feed(std::string(8191, 'x'));
        EXPECT_TRUE(Buffer->Capturing()) << "nothing is written before a block is full";
        Feed("x");
        EXPECT_FALSE(Buffer->Capturing());
        ASSERT_EQ(Owner.Errors.size(), 1u);
        EXPECT_EQ(Owner.Errors[0], unsigned(65536 - ENOSPC));
        Feed("more");  // after the failure nothing is captured and nothing more reported
        EXPECT_EQ(Owner.Errors.size(), 1u);
        EXPECT_EQ(Buffer->SetCapture(false, false, ""), 0);
    }
}

// ---------------------------------------------------------------------------------------------------
// Sizes and bad input.

TEST_F(TerminalBufferTest, InitRefusesImpossibleSizesAndKeepsThePlanes)
{
    Feed("keep");
    const int bad[][3] = {{25, 133, 25}, {24, 80, 25}, {1000, 80, 25}, {0, 80, 0}, {25, 0, 25}, {-5, 80, 25}};
    for (const auto& b : bad) {
        EXPECT_EQ(Buffer->Init(b[0], b[1], b[2]), TBuffer::InitFailed);
        EXPECT_EQ(Row(1, 4), "keep");
    }
    EXPECT_THROW(TBuffer(nullptr, 10, 80), std::runtime_error);
    EXPECT_EQ(Buffer->Init(496, 132, 25), 0);  // 65472 cells
}

TEST_F(TerminalBufferTest, EveryCommandWithExtremeParametersStaysInside)
{
    const int positions[][2] = {{1, 1}, {80, 25}, {80, 1}, {1, 25}};
    const int values[] = {0, 1, 2, 6, 254, 255};
    for (int code = 0; code < 256; ++code)
        for (const auto& p : positions)
            for (int v : values) {
                MoveTo(p[0], p[1]);
                Exec(static_cast<unsigned char>(code), v, v, static_cast<unsigned char>(v & 31),
                     static_cast<unsigned char>(v & 15), static_cast<unsigned char>(v));
                ASSERT_GE(Buffer->CursorRow(), 0);
                ASSERT_LT(Buffer->CursorRow(), 25);
                ASSERT_GE(Buffer->CursorCol(), 0);
                ASSERT_LT(Buffer->CursorCol(), 80);
            }
    Buffer->Refresh();
}

TEST_F(TerminalBufferTest, CopiesToAndFromTheCurrentScreen)
{
    Exec(ec::SetAttributes, 0, 0, 2, 1, pf::AttrBlink);
    MoveTo(80, 25);
    Exec(ec::AutoWrapOff);
    Feed("Z");
    MoveTo(3, 4);
    Buffer->SaveToCurrScreen();
    EXPECT_EQ(Screen.CurrScreenChars(25, 80), 'Z');
    EXPECT_EQ(Screen.CurrScreenAttribs(25, 80), 1 * 16 + 2);
    EXPECT_EQ(Screen.CurrScreenXAttribs(25, 80), pf::AttrBlink);
    EXPECT_EQ(Screen.CursorRow, 4);
    EXPECT_EQ(Screen.CursorCol, 3);

    Screen.CurrScreenChars(1, 1) = 'Q';
    Screen.CursorRow = 99;  // limited to the last row
    Screen.CursorCol = 2;
    Buffer->BlinkHidden = true;
    Buffer->RestoreFromCurrScreen();
    EXPECT_EQ(Buffer->CharAt(0, 0), 'Q');
    EXPECT_EQ(Buffer->ColorAt(24, 79), 1 * 17);  // hidden blink phase
    EXPECT_EQ(Buffer->CursorRow(), 24);
    EXPECT_EQ(Buffer->CursorCol(), 1);

    // ScreenRows beyond the planes: the copy stops at row 25.
    Screen.ScreenRows = 60;
    Buffer->Init(60, 80, 60);
    Buffer->SaveToCurrScreen();
    Buffer->RestoreFromCurrScreenKeepCursor();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// A received block is drawn exactly as its bytes one by one: the printable runs and the sequences the
// block path takes at once leave the same cells, cursor, pending wrap, owner calls and command record.

namespace {

struct TBlockCase
{
    const char* Name;
    std::string Bytes;
};

struct TDrawn
{
    std::vector<unsigned char> Chars, Colors, TrueColors, Attrs;
    int Row = 0, Col = 0, Origin = 0;
    bool WrapPending = false;
    int Fore = 0, Back = 0, Attr = 0;
    pf::TEmulatorCommand Last;
    pf::TEmulatorSwitches Switches;
    std::string Sent;
    std::vector<int> MediaCopies;
    int Beeps = 0;
};

struct TBlockOptions
{
    int Cols = 80;
    bool AutoWrap = true;
    bool BlinkHidden = false;
};

// Feeds bytes to a fresh buffer and emulator, in blocks of `piece` bytes (0: byte by byte).
TDrawn Draw(pf::TEmuType kind, const TBlockOptions& o, const std::string& bytes, std::size_t piece)
{
    ResetTerminalBufferForTests();
    ResetScreenStackForTests();
    TRecordingOwner owner;
    auto emu = pf::CreateEmulator(kind);
    TDrawn d;
    emu->OnMediaCopy = [&d](int mode) { d.MediaCopies.push_back(mode); };
    TBuffer buffer(&owner, 25, o.Cols);
    buffer.AttachEmulator(emu.get());
    buffer.AutoWrap = o.AutoWrap;
    buffer.BlinkHidden = o.BlinkHidden;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (piece == 0) {
        for (unsigned char b : bytes)
            buffer.ProcessHostChar(b);
        buffer.Refresh();
    } else {
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            buffer.ProcessBlock(data + at, std::min(piece, bytes.size() - at));
    }
    for (int r = 0; r < buffer.Rows(); ++r)
        for (int c = 0; c < buffer.Cols(); ++c) {
            d.Chars.push_back(buffer.CharAt(r, c));
            d.Colors.push_back(buffer.ColorAt(r, c));
            d.TrueColors.push_back(buffer.TrueColorAt(r, c));
            d.Attrs.push_back(buffer.AttrAt(r, c));
        }
    d.Row = buffer.CursorRow();
    d.Col = buffer.CursorCol();
    d.Origin = buffer.OriginRow();
    d.WrapPending = buffer.WrapPending();
    d.Fore = buffer.ForeColor();
    d.Back = buffer.BackColor();
    d.Attr = buffer.Attribute();
    d.Last = buffer.EmulatorCommand;
    d.Switches = emu->Switches;
    d.Sent = owner.Sent;
    d.Beeps = owner.Beeps;
    return d;
}

void ExpectSameDrawing(const TDrawn& a, const TDrawn& b)
{
    EXPECT_EQ(a.Chars, b.Chars);
    EXPECT_EQ(a.Colors, b.Colors);
    EXPECT_EQ(a.TrueColors, b.TrueColors);
    EXPECT_EQ(a.Attrs, b.Attrs);
    EXPECT_EQ(a.Row, b.Row);
    EXPECT_EQ(a.Col, b.Col);
    EXPECT_EQ(a.Origin, b.Origin);
    EXPECT_EQ(a.WrapPending, b.WrapPending);
    EXPECT_EQ(a.Fore, b.Fore);
    EXPECT_EQ(a.Back, b.Back);
    EXPECT_EQ(a.Attr, b.Attr);
    const pf::TEmulatorCommand &x = a.Last, &y = b.Last;
    EXPECT_EQ(x.Cmd, y.Cmd);
    EXPECT_EQ(x.Ch, y.Ch);
    EXPECT_EQ(x.X, y.X);
    EXPECT_EQ(x.Y, y.Y);
    EXPECT_EQ(x.FColor, y.FColor);
    EXPECT_EQ(x.BColor, y.BColor);
    EXPECT_EQ(x.ExtAttr, y.ExtAttr);
    EXPECT_EQ(x.EmuType, y.EmuType);
    EXPECT_EQ(std::string(x.Other, x.OtherLength), std::string(y.Other, y.OtherLength));
    EXPECT_EQ(a.Switches.LineDrawActive, b.Switches.LineDrawActive);
    EXPECT_EQ(a.Switches.UpperHalfShift, b.Switches.UpperHalfShift);
    EXPECT_EQ(a.Switches.ProtectedClear, b.Switches.ProtectedClear);
    EXPECT_EQ(a.Sent, b.Sent);
    EXPECT_EQ(a.MediaCopies, b.MediaCopies);
    EXPECT_EQ(a.Beeps, b.Beeps);
}

std::string LongText(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

}  // namespace

TEST_F(TerminalBufferTest, ABlockDrawsAsItsBytesOneByOne)
{
    const std::vector<TBlockCase> cases = {
        {"text and scrolling", LongText(50) + "\r\n" + LongText(300) + "\r\n" + LongText(2500)},
        {"a run ending on the last column", "\x1b[1;71H" + LongText(10) + "\x1b[1m" + "x" + LongText(3)},
        {"redraws", "\x1b[H\x1b[2J\x1b[3;5H\x1b[7mname\x1b[0m value\x1b[K\x1b[1K\x1b[2K\x1b[4;1Hrow four\x1b[J"},
        {"colours", "\x1b[1;31;44mred on blue\x1b[5;7mblink\x1b[0m\x1b[38;5;3mx\x1b[48;2;1;2;3my\x1b[m plain"},
        {"in-band commands and brackets",
         "a(b(@SCLEAR@)c(@SP\x1b[1mx(@SPUSHx((" + LongText(20) + "(@SDISC" + LongText(5) + "("},
        {"line drawing and the upper half",
         "\x1b(0lqqk\x1b(B plain \x0eqx\x0f text \x1b[12mhigh\x1b[10m low \x1b[11mfont\x1b[m"},
        {"controls and C1-range bytes", "ab\bc\td\x07" "e\x0b" "f\x0c\x7f\x80\xb3\xc4\xff\x00g\x1b[5iprint\x1b[4i" "h"},
        {"strings and replies", "x\x1b]0;title\x07y\x1bP1;2|data\x1b\\z\x1b[6n\x1b[c\x1b[3b\x1b[=65g\x1b[=3F" "colour"},
        {"regions and moves", "\x1b[5;10r\x1b[10;1H" + LongText(400) + "\x1bM\x1b" "D\x1b" "E\x1b[r\x1b[2A\x1b[3C" +
                                  "\x1b[?6h" + "protect" + "\x1b[2J\x1b[?6l\x1b[?7l" + LongText(100)},
        {"cursor saves", "\x1b[3;3H\x1b[1mab\x1b" "7\x1b[10;10Hcd\x1b" "8ef\x1b[s\x1b[20;1Hgh\x1b[uij"},
    };
    const TBlockOptions options[] = {{80, true, false}, {80, false, false}, {20, true, true}};
    for (pf::TEmuType kind : {pf::etANSI, pf::etVT100, pf::etSCO, pf::et3151})
        for (const TBlockOptions& o : options)
            for (const TBlockCase& c : cases) {
                SCOPED_TRACE(std::string(c.Name) + ", emulation " + std::to_string(int(kind)) + ", " +
                             std::to_string(o.Cols) + " columns, wrap " + std::to_string(o.AutoWrap));
                const TDrawn one = Draw(kind, o, c.Bytes, 0);
                for (std::size_t piece : {std::size_t(1), std::size_t(7), c.Bytes.size()})
                    ExpectSameDrawing(one, Draw(kind, o, c.Bytes, piece));
            }
}
