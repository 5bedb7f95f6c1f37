// Column groups, tab order and bold labels of the input fields.
#include "finder_test_support.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/records/current_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BevelSequenceTest : public FinderTest
{
protected:
    void Add(int row, int col, int len)
    {
        tBevels& b = InputFields.Bevels[++InputFields.BevelCount];
        b.Row = row;
        b.Col = col;
        b.Len = len;
    }
    std::vector<int> TabSeqs() const
    {
        std::vector<int> seqs;
        for (int i = 1; i <= InputFields.BevelCount; ++i)
            seqs.push_back(InputFields.Bevels[i].TabSeq);
        return seqs;
    }
};

TEST_F(BevelSequenceTest, TabOrderRunsDownEachScreenColumn)
{
    // Two columns of three fields, in reading order.
    for (int r = 3; r <= 5; ++r) {
        Add(r, 20, 10);
        Add(r, 50, 10);
    }
    SetUpBevelSequence();
    EXPECT_EQ(TabSeqs(), (std::vector<int>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(InputFields.Bevels[1].ColumnGroup, 1);
    EXPECT_EQ(InputFields.Bevels[2].ColumnGroup, 2);
    EXPECT_EQ(FieldFinders.BevelGroups[1].LeftCol, 20);
    EXPECT_EQ(FieldFinders.BevelGroups[1].RightCol, 30);  // one past the first field, then last columns
    EXPECT_EQ(FieldFinders.BevelGroups[1].LastRow, 3);    // never updated
}

TEST_F(BevelSequenceTest, CloseFieldsOnOneRowJoinTheGroup)
{
    SetScreenText({"", "", "   Date xxxx xx"});
    Add(3, 9, 4);
    Add(3, 14, 2);  // one blank after the first field: closer than MaxGap
    Add(3, 40, 5);  // far away: a group of its own
    SetUpBevelSequence();
    EXPECT_EQ(InputFields.Bevels[2].ColumnGroup, 1);
    EXPECT_EQ(InputFields.Bevels[3].ColumnGroup, 2);
}

TEST_F(BevelSequenceTest, BlankRowEndsAColumnGroup)
{
    SetScreenText({"", "", "Name", "Town", "", "Code"});
    const std::string vert(1, char(FrameVert));
    Add(3, 20, 10);
    Add(4, 20, 10);
    Add(6, 20, 10);  // below the blank row 5
    SetUpBevelSequence();
    EXPECT_EQ(InputFields.Bevels[3].ColumnGroup, 2);

    // A row holding nothing but vertical lines counts as blank too; any text keeps the group open.
    SetScreenRow(5, "   " + vert + "      " + vert);
    SetUpBevelSequence();
    EXPECT_EQ(InputFields.Bevels[3].ColumnGroup, 2);
    SetScreenRow(5, "   note");
    SetUpBevelSequence();
    EXPECT_EQ(InputFields.Bevels[3].ColumnGroup, 1);
}

TEST_F(BevelSequenceTest, FieldsBeyondTenGroupsFollowInTableOrder)
{
    for (int k = 0; k < 12; ++k)
        Add(3, 1 + 6 * k, 3);  // twelve fields far apart on one row: twelve groups
    SetUpBevelSequence();
    EXPECT_EQ(TabSeqs(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(InputFields.Bevels[10].ColumnGroup, 10);
    EXPECT_EQ(InputFields.Bevels[11].ColumnGroup, 0);
}

TEST_F(BevelSequenceTest, OneFieldIsLeftAlone)
{
    Add(3, 1, 3);
    InputFields.Bevels[1].TabSeq = 9;
    SetUpBevelSequence();
    EXPECT_EQ(InputFields.Bevels[1].TabSeq, 9);
}

// --- Bold labels ---------------------------------------------------------------------------------------

std::string BoldCells(int row, int count)
{
    std::string marks;
    for (int c = 1; c <= count; ++c)
        marks += (Screen.CurrScreenXAttribs(row, c) & XAttrBold) ? 'B' : '.';
    return marks;
}

TEST_F(BevelSequenceTest, BoldLabelInFrontOfItsField)
{
    FinderSettings.BoldLabels = {"Town", "Name:"};
    const std::string v(1, char(FrameVert));
    struct TCase
    {
        std::string Row;
        int FieldCol;
        const char* Bold;
    };
    const TCase cases[] = {
        {"Name: xxxx", 7, "BBBBB....."},          {"Cust  Name: xxxx", 13, "......BBBBB....."},
        {"CustName: xxxx", 11, ".............."},  // "CustName:" is not a bold label
        {v + "Name: xxxx", 8, ".BBBBB....."},      // a frame character ends the label
        {v + " Name: xxxx", 9, "..BBBBB....."},   {" Name: xxxx", 8, ".BBBBB....."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        SetScreenText({c.Row});
        InputFields.BevelCount = 0;
        Add(1, c.FieldCol, 4);
        MarkBoldFieldLabel(1);
        EXPECT_EQ(BoldCells(1, static_cast<int>(c.Row.size())), c.Bold);
    }
}

TEST_F(BevelSequenceTest, BoldLabelStopsAtThePreviousField)
{
    FinderSettings.BoldLabels = {"Town"};
    SetScreenText({"Name xxxTown yyyy"});
    Add(1, 6, 3);
    Add(1, 14, 4);
    MarkBoldFieldLabel(2);
    EXPECT_EQ(BoldCells(1, 17), "........BBBB.....");

    FinderSettings.NewDropdownModel = true;
    SetScreenText({"Name xxxTown yyyy"});
    MarkBoldFieldLabel(2);
    EXPECT_EQ(BoldCells(1, 17), ".................");
}

}  // namespace
