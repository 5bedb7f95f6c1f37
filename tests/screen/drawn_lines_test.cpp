// Runs of hyphens as drawn lines.
#include "screen/drawn_lines.h"

#include "finder_test_support.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TLine = std::tuple<int, int, int>;  // row, first column, length

// Turns each used slot into (row, first column, length). Both end columns belong to the line, so a
// run from column 2 to 3 has length 2. Slot order is kept, and tests rely on it for the first and
// the last line.
std::vector<TLine> Lines()
{
    std::vector<TLine> out;
    for (int k = 1; k <= MaxDrawnLines; ++k) {
        const tDrawnLine& l = DrawnLines.HorizLines[k];
        if (l.InUse) out.emplace_back(l.FirstRow, l.FirstCol, l.LastCol - l.FirstCol + 1);
    }
    return out;
}

// The row's text with FrameHoriz shown as '='.
std::string RowShown(int row, int count)
{
    std::string s;
    for (int c = 1; c <= count; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        // Line characters appear as "=" while hyphens left alone stay "-", so the expected strings
        // show exactly which cells were rewritten.
        s += ch == FrameHoriz ? '=' : static_cast<char>(ch);
    }
    return s;
}

class DrawnLinesTest : public FinderTest
{
};

// SetupDrawnLinesInfo has two results, the table of lines and the rewritten screen cells, and each
// case checks both. In "-- x - ----" the runs at columns 1 and 8 are long enough, while the single
// hyphen at column 6 gets neither an entry nor a new character.
TEST_F(DrawnLinesTest, HyphenRunsBecomeLines)
{
    struct TCase
    {
        std::string Row;
        std::vector<TLine> Expected;
        std::string Shown;
    };
    const TCase cases[] = {
        {"a--b", {{1, 2, 2}}, "a==b"},
        {"a-b", {}, "a-b"},  // a lone hyphen stays a hyphen
        {"-- x - ----", {{1, 1, 2}, {1, 8, 4}}, "== x - ===="},
        {std::string(76, ' ') + "----",
         {{1, 77, 4}},
         std::string(76, ' ') + "===="},  // closed at the last column
        {std::string(79, ' ') + "-", {}, std::string(79, ' ') + "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        SetScreenText({c.Row});
        SetupDrawnLinesInfo();
        EXPECT_EQ(Lines(), c.Expected);
        EXPECT_EQ(RowShown(1, static_cast<int>(c.Row.size())), c.Shown);
    }
}

// A run must end with its row. If it were carried over, the hyphen at column 80 would join the two
// in the next row and the table would show a different line from the expected (2, 1, 2).
TEST_F(DrawnLinesTest, HyphenInTheLastColumnDoesNotRunIntoTheNextRow)
{
    SetScreenText({std::string(79, ' ') + "-", "--x"});
    SetupDrawnLinesInfo();
    EXPECT_EQ(Lines(), (std::vector<TLine>{{2, 1, 2}}));
    EXPECT_EQ(Screen.CurrScreenChars(1, 80), '-');
}

// The first call, made before the switch is on, leaves the line (1, 2, 2). With TolvaSwitch the
// second call must do nothing: "x---" would have given length 3, but the old entry and the plain
// hyphens remain.
TEST_F(DrawnLinesTest, TolvaKeepsHyphensAndTheTable)
{
    SetScreenText({"a--b"});
    SetupDrawnLinesInfo();
    Families.TolvaSwitch = true;
    SetScreenText({"x---"});
    SetupDrawnLinesInfo();
    EXPECT_EQ(Lines(), (std::vector<TLine>{{1, 2, 2}}));
    EXPECT_EQ(RowShown(1, 4), "x---");
}

// All three rows hold a run, so the row of the first line found tells where the search began. The
// Jovik case also turns on the title bar, type 4 and Haskin, each of which would start lower, and
// still begins at row 1.
TEST_F(DrawnLinesTest, FirstRowSearchedDependsOnTheFamily)
{
    struct TCase
    {
        const char* Name;
        int AppType;
        bool TitleBar, Haskin, Jovik;
        int FirstRow;
    };
    const TCase cases[] = {
        {"default", 7, false, false, false, 1}, {"title bar", 7, true, false, false, 2},
        {"Trimbel", 4, false, false, false, 3}, {"Haskin", 7, false, true, false, 3},
        {"Jovik", 4, true, true, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case sets all four values, so nothing is carried over from the case before.
        Families.AppTypeCode = c.AppType;
        Families.HaskinSwitch = c.Haskin;
        Families.Jovikapp = c.Jovik;
        FinderSettings.PutDERow1inTitleBar = c.TitleBar;
        SetScreenText({"--", "--", "--"});
        SetupDrawnLinesInfo();
        EXPECT_EQ(DrawnLines.FirstLinesRow, c.FirstRow);
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(std::get<0>(Lines().front()), c.FirstRow);
    }
}

// A vertical bar is replaced on its own, without needing a run as hyphens do.
TEST_F(DrawnLinesTest, LuntarVerticalBarsBecomeLines)
{
    Families.Luntarapp = true;
    SetScreenText({"a|b"});
    SetupDrawnLinesInfo();
    EXPECT_EQ(Screen.CurrScreenChars(1, 2), FrameVert);
}

TEST_F(DrawnLinesTest, AtMostOneHundredLines)
{
    // 24 rows of 20 runs: 480 runs; the first 100 are taken, the rest stay hyphens.
    std::string row;
    // Each run takes three columns, so run k starts at column 3k + 1. Five rows of 20 fill the 100
    // entries, and the last one taken is the twentieth in row 5, at column 3 * 19 + 1 = 58.
    for (int k = 0; k < 20; ++k)
        row += "-- ";
    SetScreenText({row, row, row, row, row, row, row, row, row, row, row, row,
                   row, row, row, row, row, row, row, row, row, row, row, row});
    SetupDrawnLinesInfo();
    EXPECT_EQ(Lines().size(), 100u);
    EXPECT_EQ(Lines().back(), (TLine{5, 58, 2}));
    EXPECT_EQ(RowShown(5, 3), "== ");
    EXPECT_EQ(RowShown(6, 3), "-- ");
}

}  // namespace
