// Host streams that curses programs and the hosts send, replayed through the real emulator, the main
// window's terminal buffer and the current-screen refresh: what the model shows afterwards, where the
// cursor stands and what went back to the host.
#include "dataentry/build/de_screen_services.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/screen_stack.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/update_curr_screen.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pf::et3151;
using pf::etANSI;
using pf::etSCO;
using pf::etVT100;

class TReplyRecorder final : public TBufferOwner
{
public:
    void SendToHost(const std::string& bytes) override { Sent += bytes; }
    std::string Sent;
};

// Rows 1..12 reading "AA", "BB", ... "LL", the cursor left behind "LL".
std::string FillTwelveRows()
{
    std::string s;
    for (char c = 'A'; c <= 'L'; ++c) {
        if (c != 'A') s += "\r\n";
        s += std::string(2, c);
    }
    return s;
}

// The expected rows of a filled screen: each letter stands for its doubled row, a blank for a blank row.
std::vector<std::string> Filled(const std::string& letters)
{
    std::vector<std::string> rows;
    for (char c : letters)
        rows.push_back(c == ' ' ? std::string() : std::string(2, c));
    return rows;
}

// The expected rows of a 25-row screen that is blank above the given last rows.
std::vector<std::string> Bottom(const std::vector<std::string>& last)
{
    std::vector<std::string> rows(25 - last.size());
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}

const std::string Fill = FillTwelveRows();
const std::string Untouched = "ABCDEFGHIJKL";
const std::string Line80(80, 'x');
const std::string Line79(79, 'x');
// "one" pushed with the cursor on row 3, column 7, "two" pushed on row 9, column 20, then one pop.
const std::string PushPushPop =
    "one\x1b[3;7H(@SPUSH@)\x1b[2Jtwo\x1b[9;20H(@SPUSH@)\x1b[2J\x1b[15;2Hthree(@SPOP@)";

struct TCase
{
    const char* Name;
    pf::TEmuType Kind;
    std::string Stream;
    std::vector<std::string> Rows;  // model rows from row 1, trailing blanks dropped; every later row blank
    int CursorRow, CursorCol;       // 1-based
    std::string Reply;              // what the terminal sent back to the host
};

const TCase Cases[] = {
    // Reverse index: the cursor moves up; only on the top margin do the region's rows move down.
    {"vt100 RI on the top margin of a region", etVT100, Fill + "\x1b[5;10r\x1b[5;1H\x1bM",
     Filled("ABCD EFGHIKL"), 5, 1, ""},
    {"vt100 RI below the top margin", etVT100, Fill + "\x1b[5;10r\x1b[8;3H\x1bM", Filled(Untouched), 7, 3,
     ""},
    {"vt100 RI on row 1 above the region", etVT100, Fill + "\x1b[5;10r\x1b[1;1H\x1bM", Filled(Untouched), 1,
     1, ""},
    {"vt100 RI on row 1 of the whole page", etVT100, Fill + "\x1b[H\x1bM", Filled(" " + Untouched), 1, 1, ""},
    {"vt100 RI twice after a scroll region reset", etVT100, Fill + "\x1b[5;10r\x1b[r\x1b[2;1H\x1bM\x1bM",
     Filled(" " + Untouched), 1, 1, ""},
    {"ansi RI on row 1", etANSI, Fill + "\x1b[H\x1bM", Filled(" " + Untouched), 1, 1, ""},
    {"ansi RI below row 1", etANSI, Fill + "\x1b[4;2H\x1bM", Filled(Untouched), 3, 2, ""},

    // Insert and delete lines, scroll up and down: inside the region, nothing with the cursor outside it.
    {"ansi il", etANSI, Fill + "\x1b[3;1H\x1b[2L", Filled("AB  CDEFGHIJKL"), 3, 1, ""},
    {"ansi dl", etANSI, Fill + "\x1b[3;1H\x1b[2M", Filled("ABEFGHIJKL"), 3, 1, ""},
    {"ansi rin", etANSI, Fill + "\x1b[5;1H\x1b[2T", Filled("  " + Untouched), 5, 1, ""},
    {"ansi indn", etANSI, Fill + "\x1b[5;1H\x1b[2S", Filled("CDEFGHIJKL"), 5, 1, ""},
    {"scoansi il inside a region", etSCO, Fill + "\x1b[5;10r\x1b[7;1H\x1b[2L", Filled("ABCDEF  GHKL"), 7, 1,
     ""},
    {"scoansi dl inside a region", etSCO, Fill + "\x1b[5;10r\x1b[7;1H\x1b[2M", Filled("ABCDEFIJ  KL"), 7, 1,
     ""},
    {"scoansi il below the region", etSCO, Fill + "\x1b[5;10r\x1b[12;1H\x1b[L", Filled(Untouched), 12, 1, ""},
    {"scoansi dl above the region", etSCO, Fill + "\x1b[5;10r\x1b[2;1H\x1b[M", Filled(Untouched), 2, 1, ""},
    {"scoansi ri scrolls the region down", etSCO, Fill + "\x1b[5;10r\x1b[7;1H\x1b[T", Filled("ABCD EFGHIKL"),
     7, 1, ""},
    {"scoansi ind scrolls the region up", etSCO, Fill + "\x1b[5;10r\x1b[7;1H\x1b[S", Filled("ABCDFGHIJ KL"),
     7, 1, ""},
    {"ibm3151 il1", et3151, Fill + "\x1bY\" \x1bN", Filled("AB CDEFGHIJKL"), 3, 1, ""},
    {"ibm3151 dl1", et3151, Fill + "\x1bY\" \x1bO", Filled("ABDEFGHIJKL"), 3, 1, ""},

    // The right margin: vt100 has xenl, the others wrap as soon as the last column is written.
    {"vt100 80 characters then CR LF", etVT100, Line80 + "\r\nnext", {Line80, "next"}, 2, 5, ""},
    {"ansi 80 characters then CR LF", etANSI, Line80 + "\r\nnext", {Line80, "", "next"}, 3, 5, ""},
    {"scoansi 80 characters then CR LF", etSCO, Line80 + "\r\nnext", {Line80, "", "next"}, 3, 5, ""},
    {"ibm3151 80 characters then CR LF", et3151, Line80 + "\r\nnext", {Line80, "", "next"}, 3, 5, ""},
    {"vt100 80 characters then one more", etVT100, Line80 + "y", {Line80, "y"}, 2, 2, ""},
    {"ansi 80 characters then one more", etANSI, Line80 + "y", {Line80, "y"}, 2, 2, ""},
    {"scoansi 80 characters then one more", etSCO, Line80 + "y", {Line80, "y"}, 2, 2, ""},
    {"ibm3151 80 characters then one more", et3151, Line80 + "y", {Line80, "y"}, 2, 2, ""},
    {"vt100 80 characters, SGR, one more", etVT100, Line80 + "\x1b[1my", {Line80, "y"}, 2, 2, ""},
    {"vt100 80 characters, CUF, one more", etVT100, Line80 + "\x1b[Cy", {Line79 + "y"}, 1, 80, ""},
    {"vt100 80 characters on the last row then CR LF", etVT100, "\x1b[25;1H" + Line80 + "\r\nnext",
     Bottom({Line80, "next"}), 25, 5, ""},
    {"ansi 80 characters on the last row then CR LF", etANSI, "\x1b[25;1H" + Line80 + "\r\nnext",
     Bottom({Line80, "", "next"}), 25, 5, ""},

    // Nested in-band pushes and pops: each pop brings back the screen and the cursor of its own push.
    {"vt100 push, push, pop", etVT100, PushPushPop, {"two"}, 9, 20, ""},
    {"vt100 push, push, pop, pop", etVT100, PushPushPop + "\x1b[20;1H(@SPOP@)", {"one"}, 3, 7, ""},
    {"ansi push, push, pop, pop", etANSI, PushPushPop + "\x1b[20;1H(@SPOP@)", {"one"}, 3, 7, ""},

    // Identification: a VT100 answers ESC Z as it answers DA.
    {"vt100 DECID", etVT100, "\x1bZ", {}, 1, 1, "\x1b[?1;0c"},
    {"vt100 DA", etVT100, "\x1b[c", {}, 1, 1, "\x1b[?1;0c"},
};

class CompoundSequencesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEScreenFlagsForTests();
        ResetCurrScreenRefreshForTests();
        Screen.ScreenRows = 25;
        Screen.ScreenCols = 80;
    }
    void TearDown() override
    {
        ResetSessionTerminalForTests();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        ResetCurrScreenRefreshForTests();
        ShellFixture::TearDown();
    }
    static std::string ModelRow(int row)
    {
        std::string text(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), 80);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    TGUIform Form;
};

TEST_F(CompoundSequencesTest, ScreenAndCursorAfterEachStream)
{
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        TReplyRecorder owner;
        ASSERT_TRUE(CreateTerminal1(c.Kind, 25, 80, &owner));
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(c.Stream.data()),
                                       c.Stream.size());
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
        for (int r = 1; r <= 25; ++r) {
            const std::string expected = r <= int(c.Rows.size()) ? c.Rows[r - 1] : std::string();
            EXPECT_EQ(ModelRow(r), expected) << "row " << r;
        }
        EXPECT_EQ(Terminal1.Buffer->CursorRow() + 1, c.CursorRow);
        EXPECT_EQ(Terminal1.Buffer->CursorCol() + 1, c.CursorCol);
        EXPECT_EQ(owner.Sent, c.Reply);
        DestroyTerminal1();
    }
}

}  // namespace
