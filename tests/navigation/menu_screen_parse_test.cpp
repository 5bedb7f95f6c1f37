// Menu screens read into navigation slots: the item splitter's end rules, the family rewrites, the
// title finders and the parse over whole screens, from screen fixtures and the configuration keys.
#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"
#include "navigation/menu_screen_parse.h"
#include "navigation/nav_slots.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Strings of one character, so that frame and mark characters can be joined into screen rows with
// "+".
const std::string H(1, static_cast<char>(FrameHoriz));
const std::string Mark(1, static_cast<char>(MenuItemMark));

// Tests fill the screen model row by row, read the configuration, run the parser or a finder, and
// then look at the slot table or the settings. Rows and columns count from 1.
class MenuScreenParseTest : public TextLogFixture
{
protected:
    // Starts from a blank screen, because any text left in a row would become a slot of its own.
    void SetUp() override
    {
        TextLogFixture::SetUp();
        SetScreenText({});
    }
    // The terminal goes before the base class takes down what it was built on. The call is made
    // even for tests that never created one.
    void TearDown() override
    {
        DestroyTerminal1();
        TextLogFixture::TearDown();
    }
    // The configuration as the program reads it at start: the host type and family switches, then the
    // [Keys] screen options.
    void Configure(const std::string& ini)
    {
        // The file has to be written before the two calls that read it, and a test that sets
        // Families or HostMessages by hand does so after Configure, so that its values are not
        // overwritten.
        WriteConfig(ini);
        form.SetUpAppType();
        form.LoadScreenTriggerSettings();
    }
    // The terminal shows what the model holds (the title finders read the terminal's own rows).
    void TerminalShowsModel()
    {
        // Creates the terminal once; later calls only refresh it. Each change of the model needs a
        // new call before a finder that reads the terminal, or it would still see the old rows.
        if (!Terminal1.Buffer) {
            ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
        }
        Terminal1.Buffer->RestoreFromCurrScreen();
    }
    // The part of a slot that the tests compare, copied so that whole tables can be checked with
    // one expectation.
    struct TSlotView
    {
        int Kind, Row, Col;
        std::string Text, Selection;
        bool operator==(const TSlotView&) const = default;
        // Found by GoogleTest through the argument's type; without it a failed comparison would
        // print the slots as raw bytes.
        friend void PrintTo(const TSlotView& v, std::ostream* os)
        {
            *os << "{kind " << v.Kind << ", row " << v.Row << ", col " << v.Col << ", \"" << v.Text << "\", \""
                << v.Selection << "\"}";
        }
    };
    // Copies the filled part of the table. Slots are numbered from 1 to NavSlotCount, and entry 0
    // is not read.
    static std::vector<TSlotView> Slots()
    {
        std::vector<TSlotView> out;
        for (int s = 1; s <= NavSlotTable.NavSlotCount; ++s) {
            const tNavSlot& n = NavSlotTable.NavSlots[s];
            out.push_back({n.Kind, n.Row, n.Col, n.Text, n.Selection});
        }
        return out;
    }
    TGUIform form;
};


// ---- the item splitter --------------------------------------------------------------------------------

struct TSplitCase
{
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // within the table.
    const char* Name;
    std::string Ini;  // [Application] keys
    // The reverse of MQMsgRawMode: true reads the line as one from the host message protocol.
    bool MessageMode;
    int SystemMode;
    bool Below;  // the row lies below the title rows
    std::string Line;
    // When false, the remaining expectations are not looked at, so those rows carry empty values.
    bool Found;
    std::string Text;
    // Column of the item's first character in the line as it was before the cut.
    int Pos;
    bool Selection;
    // What SplitNavItem leaves in the line, from which the next item would be cut. For "Abc def
    // ghi" one of the five blanks is used up and "    ghi" stays.
    std::string Rest;
};

class SplitNavItemTest : public MenuScreenParseTest, public ::testing::WithParamInterface<TSplitCase>
{
};

TEST_P(SplitNavItemTest, CutsOneItemFromTheLine)
{
    // The line is copied first because the splitter shortens it in place.
    const TSplitCase& c = GetParam();
    Configure("[Application]\r\n" + c.Ini);
    HostMessages.MQMsgRawMode = !c.MessageMode;
    Families.SystemMode = c.SystemMode;
    std::string line = c.Line;
    const TNavSplit item = SplitNavItem(line, c.Below);
    EXPECT_EQ(item.Found, c.Found);
    if (c.Found) {
        EXPECT_EQ(item.Text, c.Text);
        EXPECT_EQ(item.Pos, c.Pos);
        EXPECT_EQ(item.Selection, c.Selection);
        EXPECT_EQ(line, c.Rest);
    }
}

// The same text can appear with different settings to isolate one rule: "Abc    def" ends after
// "Abc" for Kwerin but stays whole as an ordinary title. In "|Abc||Def" the two bars count as two
// blanks, so the text keeps one of them. The literal "Abc\xc4" "def" is split because d, e and f
// are hexadecimal digits and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    EndRules, SplitNavItemTest,
    ::testing::Values(
        // 1. Pryda and Mirlow items end before the next "n. " below the title rows.
        TSplitCase{"NumberedItemEndsTheText", "Mirlowapp=True\r\n", false, 0, true, " 1.Alpha 2. Beta", true,
                   "1.Alpha", 2, false, "2. Beta"},
        TSplitCase{"NumberedItemInTheTitleRows", "Mirlowapp=True\r\n", false, 0, false, " Alpha 2. Beta", true,
                   "Alpha 2. Beta", 2, false, ""},
        // 2. Two blanks below the title rows: one trailing blank stays.
        TSplitCase{"TwoBlanksBelowTheTitle", "", false, 0, true, "  Two words  Next", true, "Two words ", 3, false,
                   "Next"},
        TSplitCase{"LineCharacterBelowTheTitle", "", false, 0, true, " Abc\xb3rest", true, "Abc", 2, false, "rest"},
        // 3. Kwerin title rows end at four blanks.
        TSplitCase{"KwerinTitleFourBlanks", "Kwerinapp=True\r\n", false, 0, false, "Abc    def", true, "Abc", 1,
                   false, "   def"},
        // 4. Five blanks end a title text.
        TSplitCase{"FiveBlanksInTheTitle", "", false, 0, false, "Abc def     ghi", true, "Abc def", 1, false,
                   "    ghi"},
        TSplitCase{"FourBlanksDoNotEndATitle", "", false, 0, false, "Abc    def", true, "Abc    def", 1, false,
                   ""},
        // 5. A character above 175 ends the text.
        TSplitCase{"LineCharacterInTheTitle", "", false, 0, false, "Abc\xc4" "def", true, "Abc", 1, false, "def"},
        // 6. The end of the line, without a last blank.
        TSplitCase{"EndOfTheLine", "", false, 0, false, "  Abc", true, "Abc", 3, false, ""},
        TSplitCase{"EndOfTheLineBlank", "", false, 0, false, "  Abc ", true, "Abc", 3, false, ""},
        // The bars are blanks; nothing, or one last character, is no item.
        TSplitCase{"BarsAreBlanks", "", false, 0, true, "|Abc||Def", true, "Abc ", 2, false, "Def"},
        TSplitCase{"OnlyBlanksAndLines", "", false, 0, true, "   \xc4\xc4\xb3   ", false, "", 0, false, ""},
        TSplitCase{"OneLastCharacter", "", false, 0, true, "     A", false, "", 0, false, ""},
        // The host message protocol marks a selection with the character 251 after its key.
        TSplitCase{"MessageModeSelection", "", true, 0, true, "  A\xfb  Customers  ", true, "A", 3, true,
                   "  Customers  "},
        TSplitCase{"RawModeMarkEndsAComment", "", false, 0, true, "  A\xfb  Customers  ", true, "A", 3, false,
                   "  Customers  "},
        // System mode 2: an item starting with the dash of " - " is none.
        TSplitCase{"SystemModeTwoDash", "", false, 2, true, " - Abc", false, "", 0, false, ""},
        TSplitCase{"SystemModeZeroDash", "", false, 0, true, " - Abc", true, "- Abc", 2, false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- one item and whole rows --------------------------------------------------------------------------

struct TMarkedRowCase
{
    const char* Name;
    std::string Ini;
    // The column expected for the selection's slot, written as the key's column 3 plus an offset.
    int Col;
};

class MarkedRowTest : public MenuScreenParseTest, public ::testing::WithParamInterface<TMarkedRowCase>
{
};

// "  A" 251 "  Customers" read from the host message protocol's menu screen: one selection; its column
// follows the host type and [Keys] ActionKeyAlignment.
TEST_P(MarkedRowTest, MessageModeRowGivesOneSelection)
{
    const TMarkedRowCase& c = GetParam();
    Configure(c.Ini);
    // Makes the parser take the row from MenuInitScreen. The same text is also put on the screen
    // below for the host type that reads it there.
    HostMessages.MQMsgRawMode = false;
    const std::string row = "  A" + Mark + "  Customers";
    MenuInitScreen.Rows[5] = row;
    // Marquen rows are the screen itself (block mode: the model).
    Families.BlockMode = Families.AppTypeCode == 1;
    SetScreenRow(5, row);
    ParseMenuScreen(1, 24);
    // Key and text share one slot: "A" goes to Selection, and the text keeps one of the blanks
    // that end it.
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotSelection, 5, c.Col, "Customers ", "A"}}));
    EXPECT_EQ(NavSlotTable.NavFirstItemRow, 5);
}

// The key stands in column 3, the mark in 4 and "Customers" in 7. Marquen gives the column of the
// text, left alignment that of the key, and right alignment the column directly after the key.
INSTANTIATE_TEST_SUITE_P(
    Alignment, MarkedRowTest,
    ::testing::Values(TMarkedRowCase{"Marquen", "[Application]\r\nType=Marquen\r\n", 3 + 4},
                      TMarkedRowCase{"LeftAligned", "[Keys]\r\nActionKeyAlignment=Left\r\n", 3},
                      TMarkedRowCase{"RightAligned", "[Keys]\r\nActionKeyAlignment=Right\r\n", 3 + 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenuScreenParseTest, RawModeRowGivesTwoComments)
{
    Configure("");
    SetScreenRow(5, "  A" + Mark + "  Customers");
    ParseMenuScreen(1, 24);
    // In raw mode the mark is merely a character above 175 that ends the text. Key and description
    // become two separate comments in columns 3 and 7, with no selection.
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotComment, 5, 3, "A", ""},
                                               {NavSlotComment, 5, 7, "Customers ", ""}}));
}

TEST_F(MenuScreenParseTest, ItemsOfOneRowKeepTheirScreenColumns)
{
    Configure("");
    // "Two wordsxxx" fills columns 4 to 15 and four blanks follow, so "OneWord" starts in 20. The
    // column of a later item must count all that was cut off before it.
    SetScreenRow(4, "   Two wordsxxx    OneWord  ");
    // A row of nothing but frame characters and blanks must add no slot.
    SetScreenRow(6, "  " + H + H + H + "  \xb3  ");
    ParseMenuScreen(1, 24);
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotComment, 4, 4, "Two wordsxxx ", ""},
                                               {NavSlotComment, 4, 20, "OneWord ", ""}}));
}

// The demo host's main menu, drawn with terminal bytes: its rows are the screen itself.
TEST_F(MenuScreenParseTest, ATerminalMenuIsReadFromTheScreen)
{
    // One title row, so row 1 falls under the title rules and rows 5 and 6 under those for the
    // rows below.
    Configure("[Keys]\r\nNumberTitleRows=1\r\n");
    std::string title(80, ' ');
    // String positions count from 0, so position 1 is column 2 and position 70 is column 71. The
    // wide gap between the two texts splits them into two title items.
    title.replace(1, 16, "DEMO TRADING CO.");
    title.replace(70, 9, "MAIN MENU");
    SetScreenText({title, std::string(80, static_cast<char>(FrameHoriz)), "", "", "           1. Customers",
                   "           2. Orders"});
    ParseMenuScreen(1, 24);
    // The title texts come without a trailing blank, while the items below the title keep one; the
    // different end rules of SplitNavItem show here.
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotComment, 1, 2, "DEMO TRADING CO.", ""},
                                               {NavSlotComment, 1, 71, "MAIN MENU", ""},
                                               {NavSlotComment, 5, 12, "1. Customers ", ""},
                                               {NavSlotComment, 6, 12, "2. Orders ", ""}}));
}

TEST_F(MenuScreenParseTest, TheRangeAndTheIgnoreRegionsLimitTheRows)
{
    Configure("[Keys]\r\nIgnoreMenuRegionRow1=5\r\nIgnoreMenuRegionStartCol1=3\r\nIgnoreMenuRegionEndCol1=8\r\n"
              "IgnoreMenuRegionRow2=0\r\nIgnoreMenuRegionStartCol2=1\r\nIgnoreMenuRegionEndCol2=80\r\n"
              "IgnoreMenuRegionRow3=6\r\nIgnoreMenuRegionStartCol3=9\r\nIgnoreMenuRegionEndCol3=1\r\n");
    SetScreenRow(3, " Above");
    // "Gone" lies in columns 3 to 6, inside the first region. "Kept" starts in column 9, just
    // behind the region's end at 8, and must keep that column although the text before it is
    // removed.
    SetScreenRow(5, "  Gone  Kept");
    SetScreenRow(6, "  Row six");
    SetScreenRow(9, " Below");
    // Rows 3 and 9 hold text on either side of the range and must give no slots.
    ParseMenuScreen(4, 8);
    // Region 2 (row 0) never applies; region 3 (end before start) is passed over.
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotComment, 5, 9, "Kept ", ""},
                                               {NavSlotComment, 6, 3, "Row six ", ""}}));
}

TEST_F(MenuScreenParseTest, DorvaleStopsAboveItsQuestion)
{
    Configure("[Application]\r\nDorvale=True\r\n");
    SetScreenRow(16, " Sixteen");
    SetScreenRow(17, " Seventeen");
    SetScreenRow(18, " Which would you like?");
    SetScreenRow(19, " Nineteen");
    TerminalShowsModel();
    // Rows 1 to 24 are asked for, but reading ends above the question in row 18, so "Nineteen" is
    // missing as well.
    ParseMenuScreen(1, 24);
    EXPECT_EQ(Slots(), (std::vector<TSlotView>{{NavSlotComment, 16, 2, "Sixteen ", ""},
                                               {NavSlotComment, 17, 2, "Seventeen ", ""}}));
}

TEST_F(MenuScreenParseTest, TheTableStopsAtItsLastSlot)
{
    Configure("");
    std::string row;
    // Each piece is five characters long, so 13 of them make 65 and fit into the row. They give 13
    // items a row, and 24 rows would need 312 slots.
    for (int i = 0; i < 13; ++i)
        row += " X" + std::to_string(i % 10) + "  ";
    for (int r = 1; r <= 24; ++r)
        SetScreenRow(r, row.substr(0, 80));
    ParseMenuScreen(1, 24);
    EXPECT_EQ(NavSlotTable.NavSlotCount, MaxNavSlots);
    EXPECT_TRUE(Logged("NavSlotsFull"));
    // Nine full rows use 117 slots, so the table fills up within row 10. The items after that are
    // dropped, and the log tells of it.
    EXPECT_EQ(NavSlotTable.NavSlots[MaxNavSlots].Row, 10);
}

// ---- the title finders --------------------------------------------------------------------------------

TEST_F(MenuScreenParseTest, MarquenTitleLiesBetweenTwoLinesTwoRowsApart)
{
    Configure("[Application]\r\nType=Marquen\r\n");
    std::string line(80, ' ');
    // Position 39 is column 40; one frame character there is enough for the row to count as a
    // line.
    line[39] = static_cast<char>(FrameHoriz);
    SetScreenRow(2, line);
    SetScreenRow(4, line);
    SetScreenRow(3, "            Marquen menu");
    // A further line below the pair must not draw the title away from row 3.
    SetScreenRow(7, line);
    TerminalShowsModel();
    FindMarquenTitle();
    EXPECT_EQ(TrigSettings.FirstTitleRow, 3);
    EXPECT_EQ(TrigSettings.NumberTitleRows, 1);

    // The lines now stand in rows 2, 5 and 7. No title is found, not even between 5 and 7, and
    // both settings go back to 0 instead of keeping the 3 and 1 of the first call.
    SetScreenRow(4, "");
    SetScreenRow(5, line);
    TerminalShowsModel();
    FindMarquenTitle();
    EXPECT_EQ(TrigSettings.FirstTitleRow, 0);
    EXPECT_EQ(TrigSettings.NumberTitleRows, 0);
}

TEST_F(MenuScreenParseTest, ProgressHeaderOfMoreThanEightRowsIsTwo)
{
    Configure("[Application]\r\nType=Progress\r\n[Keys]\r\nNumberTitleRows=3\r\n");
    // The box starts in row 12, which is taken as a header of 12 rows. That is above the limit of
    // eight, so 2 is used, and the 3 from the configuration is replaced too.
    SetScreenRow(12, "   \xda\xc4\xc4\xbf");
    TerminalShowsModel();
    FindProgressHeader();
    EXPECT_EQ(TrigSettings.NumberTitleRows, 2);
    EXPECT_TRUE(Logged("ProgressHeaderRows=12"));
    EXPECT_TRUE(Logged("Force_HeaderRows=2"));

    // A header of four rows is within the limit and is taken as found.
    SetScreenRow(12, "");
    SetScreenRow(4, "\xda");
    TerminalShowsModel();
    FindProgressHeader();
    EXPECT_EQ(TrigSettings.NumberTitleRows, 4);
}

TEST_F(MenuScreenParseTest, QueskTitleEndsAboveTheFirstPlainDash)
{
    Configure("");
    SetScreenRow(2, "  TRAN  MENU01");
    // Eight cells from column 7 cover the two blanks and "MENU01", so the screen's name is shown
    // inverse.
    SetXAttribs(2, 7, 8, XAttrInverse);
    SetScreenRow(4, "  A - inverse dash");
    // Three cells from column 3 cover the letter, the blank and the dash in column 5. This dash is
    // passed over, and the first plain one in row 6 gives five title rows.
    SetXAttribs(4, 3, 3, XAttrInverse);
    SetScreenRow(6, "  B - plain dash");
    FindTranHeader();
    EXPECT_EQ(TrigSettings.NumberTitleRows, 5);

    // Moving the plain dash down one row moves the end of the title with it. This finder works on
    // the model: no terminal is created in this test.
    SetScreenRow(7, "  C - plain dash");
    SetScreenRow(6, "");
    FindTranHeader();
    EXPECT_EQ(TrigSettings.NumberTitleRows, 6);
}

// ---- the family rewrites ------------------------------------------------------------------------------

struct TRewriteCase
{
    const char* Name;
    std::string Ini;
    // Part of the test and not just a place to write: some families rewrite only certain rows, and
    // the cases with "OutsideItsRows" stand just beyond them.
    int Row;
    std::string Screen;
    std::string Line;  // the line as the parser reads it, without trailing blanks
    std::string ModelAfter;  // "" when the model keeps the row
};

class FamilyRewriteTest : public MenuScreenParseTest, public ::testing::WithParamInterface<TRewriteCase>
{
};

// Removes blanks at the end only. Leading blanks stay, because they carry the column of the text.
std::string Trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST_P(FamilyRewriteTest, RewritesTheRow)
{
    const TRewriteCase& c = GetParam();
    Configure("[Application]\r\n" + c.Ini);
    SetScreenRow(c.Row, c.Screen);
    // Inverse cells are marked with '~' in the screen text.
    std::string shown = c.Screen;
    // Turns each '~' into an inverse blank; the column is the string position plus 1.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '~') {
            SetXAttribs(c.Row, static_cast<int>(i) + 1, 1, XAttrInverse);
            shown[i] = ' ';
        }
    }
    // Writes the row again without the '~' signs. The attributes set in the loop have to survive
    // this, or the Gormel case would find no inverse cells.
    SetScreenRow(c.Row, shown);
    const std::string line = MenuScreenLine(c.Row);
    // A rewrite must keep the full width of 80, since the columns of the items are counted in this
    // line.
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(Trimmed(line), c.Line);
    // The row is passed with its length because it is a plain run of 80 cells. Some rewrites
    // change just the parser's line, others the model too, and an empty ModelAfter expects the
    // screen text unchanged.
    EXPECT_EQ(Trimmed(std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(c.Row)), 80)),
              c.ModelAfter.empty() ? Trimmed(shown) : c.ModelAfter);
}

// Rewrites keep the columns: in the Astrel row the dots and blanks replace "  --" so that
// "Customers" still starts in column 10. Mirlow changes the first two numbers of a row and leaves
// "3)" as it is. The three inverse blanks of the Gormel row have no text once trimmed, so the "="
// lands in the first of them.
INSTANTIATE_TEST_SUITE_P(
    Families, FamilyRewriteTest,
    ::testing::Values(
        TRewriteCase{"Astrel", "Astrel=True\r\n", 5, "  12  -- Customers", "  12.    Customers", ""},
        TRewriteCase{"AstrelPrompt", "Astrel=True\r\n", 5, "   ENTER SELECTION  ", "", ""},
        TRewriteCase{"AstrelOutsideItsRows", "Astrel=True\r\n", 3, "  12  -- Customers", "  12  -- Customers", ""},
        TRewriteCase{"Mirlow", "Mirlowapp=True\r\n", 4, "  1) Customers  2) Orders  3) Stock",
                     "  1. Customers  2. Orders  3) Stock", ""},
        TRewriteCase{"Haskin", "Haskin=True\r\n", 6, "  1) Customers", "  1= Customers", ""},
        TRewriteCase{"HaskinOutsideItsRows", "Haskin=True\r\n", 5, "  1) Customers", "  1) Customers", ""},
        // Gormel: a run of three inverse cells becomes its trimmed text and "=".
        TRewriteCase{"Gormel", "Gormelapp=True\r\n", 4, "  ~~~ Customers", "  =   Customers",
                     "  =   Customers"},
        // Luntar: a letter between two inverse blanks is the key; "1)" becomes "1=".
        TRewriteCase{"LuntarPlain", "Luntarapp=True\r\n", 4, "  1) Customers", "  1= Customers",
                     "  1= Customers"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenuScreenParseTest, GormelKeysAreTheInverseTexts)
{
    Configure("[Application]\r\nGormelapp=True\r\n");
    SetScreenRow(4, "  AB  Customers");
    // The inverse cells are columns 3 to 5, holding "AB" and a blank. The trimmed key stays in
    // place and "=" takes the blank's cell, so "Customers" does not move.
    SetXAttribs(4, 3, 3, XAttrInverse);
    EXPECT_EQ(Trimmed(MenuScreenLine(4)), "  AB= Customers");
    EXPECT_EQ(Screen.CurrScreenChars(4, 5), '=') << "the model holds the rewrite";
}

TEST_F(MenuScreenParseTest, LuntarLetterKeysAndTheMainMenuPrompt)
{
    Configure("[Application]\r\nLuntarapp=True\r\n");
    SetScreenRow(5, "  C   Customers");
    // Inverse are columns 2 to 4: blank, "C", blank. The key moves one column to the left and "="
    // takes its old cell, so "Customers" stays in column 7.
    SetXAttribs(5, 2, 3, XAttrInverse);
    SetScreenRow(20, "  PF1   Return to Main Menu  F3=Exit");
    SetScreenRow(21, "  PF1 Return to Main Menu");
    EXPECT_EQ(Trimmed(MenuScreenLine(5)), " C=   Customers");
    // The prompt is replaced by blanks instead of being cut out, which leaves "F3=Exit" in column
    // 30.
    EXPECT_EQ(Trimmed(MenuScreenLine(20)), std::string(29, ' ') + "F3=Exit");
    // Row 20 sets this flag, and row 21 is then left alone, so the rows have to be read in this
    // order.
    EXPECT_TRUE(MenuParse.PF1ReturnToMainMenuFound);
    EXPECT_EQ(Trimmed(MenuScreenLine(21)), "  PF1 Return to Main Menu") << "once per parse";
}

TEST_F(MenuScreenParseTest, PlavoMarksTheFirstCellOfAnotherColour)
{
    Configure("[Application]\r\nPlavo=True\r\n");
    // "Customers" starts in column 6 and ends in 14; with 30 blanks after it the tail begins in
    // column 45, beyond the part that is kept.
    SetScreenRow(7, "     Customers" + std::string(30, ' ') + "tail beyond forty-two");
    SetAttribs(7, 1, 80, 7);
    // One cell in another colour marks the key. Its letter is copied to column 1 with "=" behind
    // it, and the text itself stays in column 6.
    SetAttribs(7, 6, 1, 15);
    EXPECT_EQ(Trimmed(MenuScreenLine(7)), "C=   Customers");
    EXPECT_EQ(Screen.CurrScreenChars(7, 2), '=');
}

TEST_F(MenuScreenParseTest, KwerinTableRowsAreRewrittenAfterItsHeading)
{
    Configure("[Application]\r\nKwerinapp=True\r\n");
    SetScreenRow(2, "A1  Before the table");
    SetScreenRow(3, "NO. NAME                 CODE DESCRIPTION");
    // The pieces are placed under the heading's words: number at position 0, name at 4, code at 25
    // and description at 30.
    std::string row(80, ' ');
    row.replace(0, 2, "A1");
    row.replace(4, 13, "Customer file");
    row.replace(25, 4, "CUST");
    row.replace(30, 18, "Maintain customers");
    SetScreenRow(4, row);
    SetScreenRow(5, "    continued");
    // The flag carries the state from one row to the next, so it must be false at the start and
    // the rows must be read from top to bottom. Row 2 looks like a table row but comes before the
    // heading and stays as it is.
    MenuParse.KwerinTableSeen = false;
    EXPECT_EQ(Trimmed(MenuScreenLine(2)), "A1  Before the table");
    EXPECT_EQ(Trimmed(MenuScreenLine(3)), "");
    EXPECT_TRUE(MenuParse.KwerinTableSeen);
    // The order changes to number, description, name and then the code in brackets. Row 5 has no
    // number in front and is left alone, even within the table.
    EXPECT_EQ(Trimmed(MenuScreenLine(4)), "A1 Maintain customers - Customer file [CUST]");
    EXPECT_EQ(Trimmed(MenuScreenLine(5)), "    continued");
}

TEST_F(MenuScreenParseTest, DastrelNumbersTheRowsOfItsBox)
{
    Configure("[Application]\r\ndastrel=True\r\n");
    const std::string tee(1, static_cast<char>(FrameLeftTee)), corner(1, static_cast<char>(FrameTopLeft));
    // The frame character behind the corner becomes ">", so the open menu's name is set off from
    // the line before it.
    SetScreenRow(6, " " + tee + H + corner + H + " Main");
    // What stands up to the tee is blanked, and "Sub" keeps its column 6.
    SetScreenRow(7, " xx" + tee + " Sub");
    SetScreenRow(16, "      " + std::string(1, static_cast<char>(FrameBottomLeft)) + H + H +
                         std::string(1, static_cast<char>(FrameBottomRight)));
    // The box bottom in row 16 at column 7: the box is rows 9 to 15, items from column 8.
    SetScreenRow(9, "zzzzzzzOrders");
    // The seven characters before column 8 give way to the screen row's own number and a dot,
    // right-aligned: row 9 gives "    9. " and row 10 "   10. ". Row 11 has nothing from column 8
    // on and gets no number.
    SetScreenRow(10, "zzzzzzzStock");
    SetScreenRow(11, "zzzzzzz");
    // The first row lies behind the last, so the range is empty; the box is still located and
    // NavLines still filled, which is all this test looks at.
    ParseMenuScreen(30, 0);
    EXPECT_EQ(MenuParse.DastrelBoxTop, 9);
    EXPECT_EQ(MenuParse.DastrelBoxBottom, 15);
    EXPECT_EQ(MenuParse.DastrelItemCol, 8);
    EXPECT_EQ(Trimmed(MenuParse.NavLines[6]), " " + tee + H + corner + "> Main");
    EXPECT_EQ(Trimmed(MenuParse.NavLines[7]), "     Sub");
    EXPECT_EQ(Trimmed(MenuParse.NavLines[9]), "    9. Orders");
    EXPECT_EQ(Trimmed(MenuParse.NavLines[10]), "   10. Stock");
    EXPECT_EQ(Trimmed(MenuParse.NavLines[11]), "");
}

TEST_F(MenuScreenParseTest, MessageModeReadsTheProtocolsMenuScreen)
{
    Configure("");
    HostMessages.MQMsgRawMode = false;
    SetScreenRow(7, " terminal text");
    // The two sources hold different text for the same row, so the result tells which one was
    // read.
    MenuInitScreen.Rows[7] = " 1" + Mark + " Customers";
    EXPECT_EQ(Trimmed(MenuScreenLine(7)), " 1" + Mark + " Customers");
    // The source is chosen at each call, so switching the mode takes effect at once without a new
    // parse.
    HostMessages.MQMsgRawMode = true;
    EXPECT_EQ(Trimmed(MenuScreenLine(7)), " terminal text");
}

}  // namespace
