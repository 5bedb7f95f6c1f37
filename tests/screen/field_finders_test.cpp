// The input-field finders over small screen pictures.
#include "screen/field_finders.h"

#include "dataentry/build/de_cell_maps.h"
#include "finder_test_support.h"
#include "platform/app/application.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/session_timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Fields = std::vector<TFieldTriple>;

// Adds nothing to the base, but gives these tests their own suite name and serves as the parent of
// the two fixtures further down.
class FieldFindersTest : public FinderTest
{
};

// --- Colour runs ---------------------------------------------------------------------------------------

struct TColourCase
{
    const char* Name;
    const char* Picture;  // row 3, 'a' = the wanted colour 0x70, 'b' = another colour
    Fields Expected;
};

TEST_F(FieldFindersTest, ColourRunsOfTheWantedByteAreFields)
{
    const std::string blanks79(79, ' ');
    // The cases centre on column 80, where no further cell follows to end a run. A longer run
    // reaching it keeps its full length, such as 71 to 80 with length 10, but a single wanted cell
    // there gives no field.
    const TColourCase cases[] = {
        {"one run", "     aaaa", {{3, 6, 4}}},
        {"two runs split by one other cell", "  aaabaaaa", {{3, 3, 3}, {3, 7, 4}}},
        {"other colours are no fields", "  bbbb", {}},
        {"a run ending at column 80 keeps its full length",
         "                                                                      aaaaaaaaaa",
         {{3, 71, 10}}},
        {"a run only at column 80 is never closed",
         "                                                                               a",
         {}},
        {"a run that starts at column 80 after another one",
         "                                                                          aaaaab",
         {{3, 75, 5}}},
        {"a run spanning the whole row",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         {{3, 1, 80}}},
    };
    for (const TColourCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case painted; otherwise its colours in row 3 would add to the
        // next picture.
        SetScreenText({});
        PaintAttribs(3, {c.Picture}, {{'a', 0x70}, {'b', 0x07}});
        FindAttribRegions(0x70);
        EXPECT_EQ(FieldTable(), c.Expected);
    }
}

// FieldCells is rebuilt on each search. The mark planted at (10, 10) must disappear, and only
// columns 4 to 6 of row 4 are set, with the cells on both sides staying 0.
TEST_F(FieldFindersTest, ColourRunsMarkTheFieldCellMap)
{
    PaintAttribs(4, {"   aaa"}, {{'a', 0x70}});
    DEMaps.FieldCells(10, 10) = 1;  // left from an earlier screen
    FindAttribRegions(0x70);
    EXPECT_EQ(DEMaps.FieldCells(10, 10), 0);
    EXPECT_EQ(DEMaps.FieldCells(4, 3), 0);
    EXPECT_EQ(DEMaps.FieldCells(4, 4), 1);
    EXPECT_EQ(DEMaps.FieldCells(4, 6), 1);
    EXPECT_EQ(DEMaps.FieldCells(4, 7), 0);
}

// The three painted cells would turn into a field if the wanted value were cut to eight bits. The
// whole number has to be compared, so 300 finds nothing.
TEST_F(FieldFindersTest, WantedColourOutsideAByteMatchesNothing)
{
    PaintAttribs(4, {"   aaa"}, {{'a', 0x2C}});
    FindAttribRegions(300);  // 300 & 255 would be 0x2C
    EXPECT_EQ(FieldTable(), Fields{});
}

// The distances for columns 27, 29, 31, 33 and 35 are 4, 2, 0, 2 and 4, so the three middle runs
// are dropped and the outer two are kept. The rule holds for type 3; with type 7 the same screen
// gives all five.
TEST_F(FieldFindersTest, OkRuleSkipsRunsCloseToOkForProgress)
{
    // "<OK>" at position 30: runs whose first column c has |(c - 1) - 30| < 4 are dropped.
    SetScreenRow(5, std::string(29, ' ') + "<OK>");
    PaintAttribs(5, {std::string(26, ' ') + "a a a a a"}, {{'a', 0x70}});  // columns 27, 29, 31, 33, 35
    Families.AppTypeCode = 3;
    FindAttribRegions(0x70);
    EXPECT_EQ(FieldTable(), (Fields{{5, 27, 1}, {5, 35, 1}}));  // at a distance of 4
    Families.AppTypeCode = 7;
    FindAttribRegions(0x70);
    EXPECT_EQ(FieldTable().size(), 5u);
}

TEST_F(FieldFindersTest, AtMost199FieldsAreTaken)
{
    // 250 one-cell runs, ten per row on rows 1 to 25 (row 25 is outside DELastRow: 24 rows, 240 runs).
    FinderSettings.DELastRow = 25;
    for (int r = 1; r <= 25; ++r)
        for (int k = 0; k < 10; ++k)
            SetAttribs(r, 2 + 4 * k, 1, 0x70);
    FindAttribRegions(0x70);
    EXPECT_EQ(InputFields.BevelCount, 199);
    // Rows 1 to 19 supply 190 fields, so number 199 is the ninth in row 20. There k is 8, which
    // gives column 34.
    EXPECT_EQ(InputFields.Bevels[199].Row, 20);
    EXPECT_EQ(InputFields.Bevels[199].Col, 2 + 4 * 8);
}

TEST_F(FieldFindersTest, RowsOutsideTheSearchAreSkipped)
{
    for (int r = 1; r <= 25; ++r)
        SetAttribs(r, 10, 2, 0x70);
    // Two separate limits act here: the first row to search, and single rows switched off by their
    // flag. Rows 2 to 24 are 23 rows, and leaving out 5 and 7 makes 21.
    FinderSettings.FirstDERow = 2;
    FinderSettings.InputFieldIgnoreRows[5] = FinderSettings.InputFieldIgnoreRows[7] = true;
    FindAttribRegions(0x70);
    Fields rows;
    for (const auto& f : FieldTable())
        rows.push_back(f);
    ASSERT_EQ(rows.size(), 21u);  // rows 2..24 without 5 and 7
    EXPECT_EQ(std::get<0>(rows.front()), 2);
    // Entries 2 and 3 are neighbours in the table but jump from row 4 to row 6, which shows that
    // row 5 was skipped.
    EXPECT_EQ(std::get<0>(rows[2]), 4);
    EXPECT_EQ(std::get<0>(rows[3]), 6);
    EXPECT_EQ(std::get<0>(rows.back()), 24);

    // A Wynd prompt takes row 24 away.
    Families.WyndSwitch = true;
    FinderSettings.WyndPromptShowing = true;
    FindAttribRegions(0x70);
    EXPECT_EQ(std::get<0>(FieldTable().back()), 23);
}

// Blanks around a number are accepted, and the 26 at the end, one more than the screen's 25 rows,
// does not stop the earlier entries from being set.
TEST_F(FieldFindersTest, IgnoreRowsAreReadFromTheConfiguration)
{
    WriteConfig("[InputFields]\ninputFieldIgnoreRows=1, 25,26\n");
    ReadInputFieldIgnoreRows();
    EXPECT_TRUE(FinderSettings.InputFieldIgnoreRows[1]);
    EXPECT_TRUE(FinderSettings.InputFieldIgnoreRows[25]);
    EXPECT_FALSE(FinderSettings.InputFieldIgnoreRows[2]);

    // Clears the flags set by the first list, so the checks below depend on the second list only.
    ResetFinderSettingsForTests();
    WriteConfig("[InputFields]\ninputFieldIgnoreRows=3,x,4\n");
    ReadInputFieldIgnoreRows();
    EXPECT_TRUE(FinderSettings.InputFieldIgnoreRows[3]);
    EXPECT_FALSE(FinderSettings.InputFieldIgnoreRows[4]);  // reading stopped at the bad item
}

// --- Brackets ------------------------------------------------------------------------------------------

TEST_F(FieldFindersTest, BracketPairsAreFields)
{
    // The setting holds the opening character first and the closing one last.
    FinderSettings.EditFieldBracket = "[ ]";
    struct TCase
    {
        const char* Row;
        Fields Expected;
    };
    const std::string v(1, char(FrameVert));
    // A field covers the cells between the brackets, without them. In "[ab[cd]" the second opening
    // bracket at column 4 wins, so the field starts at column 5 with length 2. An empty pair still
    // gives a field, of length 0.
    const TCase cases[] = {
        {"[ab[cd]", {{2, 5, 2}}},  // the last opening bracket before the first closing one
        {"Name [abc] Town [de]", {{2, 7, 3}, {2, 18, 2}}},
        {"no pair ] here [", {}},
        {"[]", {{2, 2, 0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        SetScreenText({"", c.Row});
        FindBracketedDataEntryRegions();
        EXPECT_EQ(FieldTable(), c.Expected);
    }
    // A frame character inside a pair ends the scan of that row; the next row is searched again.
    SetScreenText({"", "[a" + v + "b] [cd]", "[ef]"});
    // The "[cd]" later in row 2 is a complete pair, but it is lost along with the broken one. Only
    // the pair in row 3 is found.
    FindBracketedDataEntryRegions();
    EXPECT_EQ(FieldTable(), (Fields{{3, 2, 2}}));
}

// The text has a full pair, but the setting names only an opening character. Without a closing one
// the finder takes no field and does not guess a partner.
TEST_F(FieldFindersTest, BracketsNeedAClosingCharacter)
{
    SetScreenText({"[ab]"});
    FinderSettings.EditFieldBracket = "[";
    FindBracketedDataEntryRegions();
    EXPECT_EQ(FieldTable(), Fields{});
}

// --- Index search --------------------------------------------------------------------------------------

TEST_F(FieldFindersTest, IndexSearchFieldRunsFromTheColonToTheClosingCharacter)
{
    // In row 2 the colon is at column 9 and the closing bracket at 17. The field starts two
    // columns after the colon, at 11, and ends just before the bracket, so its length is 6
    // including the trailing blank. Row 3 has no colon and is passed over.
    FinderSettings.EditFieldBracket = "[ ]";
    SetScreenText(
        {"Enter Index Search Data", "Customer: ABCDE ]", "no colon ] here", "Town: ]", "Key ] x: y"});
    FindMQIndexSearchField();
    // Row 4: nothing between the colon and the bracket; row 5: the bracket stands before the colon.
    EXPECT_EQ(FieldTable(), (Fields{{2, 11, 6}}));
}

// --- Host field lists ----------------------------------------------------------------------------------

TEST_F(FieldFindersTest, UnibolListIsZeroBasedAndSorted)
{
    // After the leading token come groups of four: row, column, length and a mask flag. The group
    // 3;10;5;1 becomes row 4, column 11, length 5, masked. The second group lies higher on the
    // screen, so sorting puts it in slot 1 and the masked field in slot 2.
    FinderSettings.UnibolFieldList = "X;3;10;5;1;0;0;4;0";
    ParseUnibolInputFields();
    EXPECT_EQ(FieldTable(), (Fields{{1, 1, 4}, {4, 11, 5}}));
    EXPECT_EQ(InputFields.Bevels[1].PasswordChar, 0);
    EXPECT_EQ(InputFields.Bevels[2].PasswordChar, '*');

    // In type-ahead mode the same list is read again, but the mask flag no longer sets a mask
    // character.
    FinderSettings.TypeAheadMode = true;
    ParseUnibolInputFields();
    EXPECT_EQ(InputFields.Bevels[2].PasswordChar, 0);
}

// A slot keeps its controls from screen to screen but not an earlier field's mask.
TEST_F(FieldFindersTest, AMaskedFieldDoesNotMaskTheNextScreensFieldInItsSlot)
{
    // The list puts a masked field in slot 1. The bracket finder then reuses that slot, so it must
    // write PasswordChar back to 0 and not merely leave it as it is.
    FinderSettings.UnibolFieldList = "X;0;0;4;1";
    ParseUnibolInputFields();
    ASSERT_EQ(InputFields.Bevels[1].PasswordChar, '*');
    FinderSettings.EditFieldBracket = "[ ]";
    SetScreenText({"", "[abcd]"});
    FindBracketedDataEntryRegions();
    ASSERT_EQ(FieldTable(), (Fields{{2, 2, 4}}));
    EXPECT_EQ(InputFields.Bevels[1].PasswordChar, 0);
}

// Bad groups are dropped one by one and reading goes on, so a valid group after them is still
// found. A length of 0 is kept as a field, while a negative one is not. In the cut case, column 75
// becomes 76 and only five cells remain up to column 80.
TEST_F(FieldFindersTest, UnibolListEdgeCases)
{
    struct TCase
    {
        const char* List;
        Fields Expected;
    };
    const TCase cases[] = {
        {"3;10;5;1", {{11, 6, 1}}},                    // the text up to the first ";" is skipped
        {"no semicolon", {}},                          // no field at all
        {"X;2;;3;0", {{3, 1, 3}}},                     // an empty token counts as 0
        {"X;2%5%3%0", {{3, 6, 3}}},                    // "%" separates too
        {"X;25;0;3;0;2;80;3;0;1;1;2;0", {{2, 2, 2}}},  // row 25 and column 80 are out of range
        {"X;1;75;20;0", {{2, 76, 5}}},                 // cut at the screen's width
        {"X;4;2;3;0;", {{5, 3, 3}}},                   // a final delimiter starts no group
        {"X;4;2", {{5, 3, 0}}},                        // a group cut short takes 0
        {"X;1;5;-3;0", {}},                            // a negative length is left out
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        FinderSettings.UnibolFieldList = c.List;
        ParseUnibolInputFields();
        EXPECT_EQ(FieldTable(), c.Expected);
    }
}

// Unlike the Unibol list, this one has no leading token, its positions count from 1 and its groups
// have five values. Rows 0 and 26 and column 81 are off the screen, so those groups vanish while
// the valid group behind them is kept.
TEST_F(FieldFindersTest, ZebrinListIsOneBasedAndCut)
{
    struct TCase
    {
        const char* List;
        Fields Expected;
    };
    const TCase cases[] = {
        {"5;70;20;0;1", {{5, 70, 10}}},
        {"2;3;4;0;1;7;9;6;1;0", {{2, 3, 4}, {7, 9, 6}}},
        {"0;3;4;0;1;26;1;2;0;0;3;81;2;0;0;4;4;2;0;0", {{4, 4, 2}}},  // off the screen: left out
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        FinderSettings.ZebrinFieldList = c.List;
        FindZebrininputFields();
        EXPECT_EQ(FieldTable(), c.Expected);
    }
}

TEST_F(FieldFindersTest, ZebrinListStagesAtMost199Entries)
{
    std::string list;
    // Rows run from 1 to 25 and the column goes up by one after each round, so the 250 entries
    // fill columns 1 to 10. They are all different and on the screen, which leaves the table's
    // limit as the only reason for a lower count.
    for (int i = 0; i < 250; ++i)
        list += std::to_string(1 + i % 25) + ";" + std::to_string(1 + i / 25) + ";1;0;0;";
    FinderSettings.ZebrinFieldList = list;
    FindZebrininputFields();
    EXPECT_EQ(InputFields.BevelCount, 199);
}

// --- Disabled fields by extended attribute ---------------------------------------------------------------

TEST_F(FieldFindersTest, DisabledFieldsAreAppendedAfterTheFinder)
{
    TrigSettings.inputFieldColor = 0x70;
    TrigSettings.showDisabledInputFieldsByXattr = true;
    TrigSettings.XattrForDisabledInputFields = 127;
    PaintAttribs(3, {"  aaaa"}, {{'a', 0x70}});
    PaintXAttribs(5, {"      xxx"}, {{'x', 127}});
    // Beyond column 80: found only in condensed mode.
    SetXAttribs(6, 100, 5, 127);
    FindInputFields();
    EXPECT_EQ(FieldTable(), (Fields{{3, 3, 4}, {5, 7, 3}}));
    // This is the table index of the first added field. One field came from the colour finder, so
    // it is 2.
    EXPECT_EQ(FieldFinders.FirstDisabledFieldNdx, 2);

    // The same screen is searched again. Only now do columns past 80 count, so the field at column
    // 100 joins the table.
    FinderSettings.CondensedMode = true;
    FindInputFields();
    EXPECT_EQ(FieldTable(), (Fields{{3, 3, 4}, {5, 7, 3}, {6, 100, 5}}));
}

// --- Field-number hiding --------------------------------------------------------------------------------

std::string HiddenCells(int row)
{
    std::string marks;
    // Shows the hidden bit of the first twenty columns, one mark per cell, so an expected string
    // lines up with the text of the row.
    for (int c = 1; c <= 20; ++c)
        marks += (Screen.CurrScreenXAttribs(row, c) & XAttrHidden) ? 'h' : '.';
    return marks;
}

// A number is hidden only if a field follows it, so row 3, which has none, stays as it is. The
// second group of marks covers columns 15 to 17, which is the blank before the number as well as
// "3)" itself.
TEST_F(FieldFindersTest, WyndFieldNumbersAreHidden)
{
    Families.HideFieldNumbers = true;
    Families.WyndSwitch = true;
    TrigSettings.inputFieldColor = 0x70;
    SetScreenText({"", "12) Name xxxx  3) Town yyyy", "4) No field here"});
    PaintAttribs(2, {"         aaaa         aaaa"}, {{'a', 0x70}});
    FindInputFields();
    EXPECT_EQ(HiddenCells(2), "hhh...........hhh...");
    EXPECT_EQ(HiddenCells(3), "....................");

    // The Trimbel type blanks them in the text instead.
    Families.AppTypeCode = 4;
    SetScreenText({"", "12) Name xxxx"});
    PaintAttribs(2, {"         aaaa"}, {{'a', 0x70}});
    FindInputFields();
    // The three cells of "12)" become blanks in the character array itself, so the row starts with
    // four blanks and then "Name".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(2)), 9), "    Name ");
}

TEST_F(FieldFindersTest, DorvaleAndKwerinFieldNumbersAreHidden)
{
    Families.HideFieldNumbers = true;
    TrigSettings.inputFieldColor = 0x70;
    struct TCase
    {
        const char* Family;
        const char* Row;
        const char* Hidden;
    };
    const TCase cases[] = {
        {"Dorvale", "1. Name  xxxx", "hh.................."},
        {"Dorvale", "A1. Name xxxx", "...................."},  // no blank before the number
        {"Kwerin", "12 Name  xxxx", "hhh................."},
        {"Kwerin", "5 Name   xxxx", "...................."},  // shorter than three characters
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Family) + ": " + c.Row);
        // Exactly one of the two families is on in each case. Both switches are written every
        // time, so the previous case cannot leave its own on.
        Families.DorvaleSwitch = std::string(c.Family) == "Dorvale";
        Families.Kwerinapp = !Families.DorvaleSwitch;
        SetScreenText({c.Row});
        PaintAttribs(1, {"         aaaa"}, {{'a', 0x70}});
        // The run first finds the field by its colour at columns 10 to 13, then hides the number
        // in front of it. For "1." two cells are hidden; for "12 " the blank after the number is
        // hidden as well.
        FindInputFields();
        EXPECT_EQ(HiddenCells(1), c.Hidden);
    }
}

// --- Choosing the finder --------------------------------------------------------------------------------

TEST_F(FieldFindersTest, ExactlyOneFinderRunsInTheOrderOfTheSettings)
{
    // Each finder finds a different field on this screen.
    SetScreenText({"", "", "", "", "", "", "", "[abcdefg]", "", "Key: abcd]"});
    // Each colour gets its own row and length, so the field that comes back tells which finder
    // ran.
    PaintAttribs(3, {"         aaaaa"}, {{'a', 0x70}});
    PaintAttribs(4, {"         aaaa"}, {{'a', 15}});
    PaintAttribs(5, {"         aaa"}, {{'a', 31}});
    PaintAttribs(6, {"         aa"}, {{'a', 63}});
    PaintAttribs(7, {"         aaaaaa"}, {{'a', 62}});
    struct TCase
    {
        const char* Name;
        std::function<void()> Set;
        Fields Expected;
    };
    // Ordered from the lowest rank to the highest. Settings are not undone between cases, so each
    // new finder must win against all the settings before it; a case put in the wrong place would
    // fail or prove nothing. The Jovik, Trimbel colour and ProgressNT cases set no colour
    // themselves and depend on the values already in force: 62, 63 and 31.
    const TCase cases[] = {
        {"none", [] {}, {}},
        {"brackets",
         [] {
             FinderSettings.EditFieldType = 3;
             FinderSettings.EditFieldBracket = "[ ]";
         },
         {{8, 2, 7}}},
        {"Jovik", [] { Families.Jovikapp = true; }, {{7, 10, 6}}},
        {"Trimbel colour", [] { FinderSettings.TrimbelColor = true; }, {{6, 10, 2}}},
        {"ProgressNT", [] { Families.ProgressNT = true; }, {{5, 10, 3}}},
        {"WyndNT",
         [] {
             Families.WyndNT = true;
             FamilySettings.WyndFieldAttribute = 15;
         },
         {{4, 10, 4}}},
        {"input field colour", [] { TrigSettings.inputFieldColor = 0x70; }, {{3, 10, 5}}},
        {"Zebrin list",
         [] {
             Families.TenzorSwitch = true;
             FinderSettings.ZebrinFieldList = "12;1;9;0;1";
         },
         {{12, 1, 9}}},
        {"index search", [] { FinderSettings.MQIndexSearchFound = true; }, {{10, 6, 4}}},
        {"Unibol list",
         [] {
             FinderSettings.UnibolMode = FinderSettings.UnibolFieldListChanged = true;
             FinderSettings.UnibolFieldList = "X;14;0;2;0";
         },
         {{15, 1, 2}}},
    };
    // Each case adds a setting of higher rank to those before it.
    ResetFamiliesForTests();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // FindInputFields can leave the table as it was. Emptying the count first keeps an earlier
        // result from passing as this case's result.
        InputFields.BevelCount = 0;
        c.Set();
        FindInputFields();
        EXPECT_EQ(FieldTable(), c.Expected);
    }
}

TEST_F(FieldFindersTest, TableIsKeptWhenNoFinderRuns)
{
    TrigSettings.inputFieldColor = 0x70;
    PaintAttribs(3, {"  aaaa"}, {{'a', 0x70}});
    FindInputFields();
    const Fields found = FieldTable();
    ASSERT_EQ(found.size(), 1u);
    // With the screen cleared, any finder that did run would find nothing. If the old field is
    // still there, no search took place.
    SetScreenText({});

    struct TCase
    {
        const char* Name;
        std::function<void()> Set;
    };
    const TCase cases[] = {
        {"search off", [] { FinderSettings.inhibitAutoGUIcomponentsOnDEform = true; }},
        {"external emulator", [] { Families.AppTypeCode = 5; }},
        {"Unibol list unchanged", [] { FinderSettings.UnibolMode = true; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Here the cases must not build on each other, so the settings are saved and put back.
        // AppTypeCode belongs to Families and is not part of that copy, so it is saved separately.
        const TFinderSettings saved = FinderSettings;
        const int type = Families.AppTypeCode;
        c.Set();
        FindInputFields();
        EXPECT_EQ(FieldTable(), found);
        FinderSettings = saved;
        Families.AppTypeCode = type;
    }
}

// A search rewrites a slot's position but must not touch its link to the edit box or its tab
// order. Clearing whole slots before filling them would break this.
TEST_F(FieldFindersTest, SlotsKeepTheirEditBoxFromScreenToScreen)
{
    InputFields.Bevels[1].EditNdx = 7;
    InputFields.Bevels[1].TabSeq = 3;
    PaintAttribs(3, {"  aaaa"}, {{'a', 0x70}});
    FindAttribRegions(0x70);
    EXPECT_EQ(InputFields.Bevels[1].EditNdx, 7);
    EXPECT_EQ(InputFields.Bevels[1].TabSeq, 3);
}

// --- Trequa pre-test ------------------------------------------------------------------------------------

class TrequaRegionTest : public FieldFindersTest
{
protected:
    void SetUp() override
    {
        FieldFindersTest::SetUp();
        // The editor search recognises its cells by this bit in the extended attributes, so the
        // blocks drawn below use the same value, 16.
        FinderSettings.InputFieldAttribMask = 16;
    }
    // A block of the editor attribute, `rows` by `cols`, at (5, 10).
    void Block(int rows, int cols)
    {
        for (int r = 5; r < 5 + rows; ++r)
            SetXAttribs(r, 10, cols, 16);
    }
};

// The block starts at (5, 10), so 3 rows and 23 columns end at row 7 and column 10 + 23 - 1 = 32.
// The region's limits are inclusive. The editor bit is taken off the cells that were recognised.
TEST_F(TrequaRegionTest, BlockStandingAloneIsAnEditorRegion)
{
    Block(3, 23);
    findTrequaeditorRegion();
    EXPECT_TRUE(FieldFinders.TrequaEditorRegion);
    EXPECT_EQ(FieldFinders.eTRow, 5);
    EXPECT_EQ(FieldFinders.eBRow, 7);
    EXPECT_EQ(FieldFinders.eLCol, 10);
    EXPECT_EQ(FieldFinders.eRCol, 32);
    EXPECT_EQ(Screen.CurrScreenXAttribs(6, 20), 0);  // marked
}

TEST_F(TrequaRegionTest, SmallOrTouchingBlocksAreNot)
{
    struct TCase
    {
        const char* Name;
        int Rows, Cols;
        int NeighbourRow, NeighbourCol;  // 0: none
    };
    // The first two cases fall one short of the smallest accepted size, 3 rows by 23 columns. The
    // other four keep that size but place one more editor cell directly against a side, at column
    // 9 or 33 or in row 4 or 8, and that alone rules the block out.
    const TCase cases[] = {
        {"two rows", 2, 23, 0, 0},    {"22 columns", 3, 22, 0, 0},  {"cell left", 3, 23, 6, 9},
        {"cell right", 3, 23, 6, 33}, {"cell above", 3, 23, 4, 20}, {"cell below", 3, 23, 8, 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the previous case's block, whose leftover cells could otherwise touch or enlarge
        // the next one.
        SetScreenText({});
        Block(c.Rows, c.Cols);
        if (c.NeighbourRow) SetXAttribs(c.NeighbourRow, c.NeighbourCol, 1, 16);
        findTrequaeditorRegion();
        EXPECT_FALSE(FieldFinders.TrequaEditorRegion);
    }
}

// With ProgressNT on, the region is recognised by the colour attribute and not by the extended
// one. The cells found are then given the region's own attribute.
TEST_F(TrequaRegionTest, ColourVariantForProgressNT)
{
    Families.ProgressNT = true;
    TrigSettings.ProgressNTfieldColor = 31;
    for (int r = 5; r < 8; ++r)
        SetAttribs(r, 10, 23, 31);
    findTrequaeditorRegion();
    EXPECT_TRUE(FieldFinders.TrequaEditorRegion);
    EXPECT_EQ(Screen.CurrScreenAttribs(6, 20), FamilySettings.TrequaeditorRegionAttr);
}

TEST_F(TrequaRegionTest, AddModeBoxHidesItsMarker)
{
    // The string h holds four line characters. The top border is three of them, and the bottom one
    // is four, then "%%%", then five, so both are 12 wide between the corners and the marker lies
    // at columns 9 to 11.
    const std::string tl(1, char(FrameTopLeft)), tr(1, char(FrameTopRight)), bl(1, char(FrameBottomLeft)),
        br(1, char(FrameBottomRight)), v(1, char(FrameVert)), h(4, char(FrameHoriz));
    SetScreenText({"", "", "   " + tl + h + h + h + tr, "   " + v + " Add item   " + v,
                   "   " + bl + h + "%%%" + h + char(FrameHoriz) + br});
    // Gives the cells a second bit next to the editor bit, to show that only the value 16 is
    // cleared and 2 is left.
    SetXAttribs(4, 5, 5, 16 | 2);
    findTrequaeditorRegion();
    EXPECT_TRUE(FieldFinders.AddModeScreen);
    EXPECT_FALSE(FieldFinders.TrequaEditorRegion);
    EXPECT_EQ(Screen.CurrScreenXAttribs(4, 5), 2);  // the editor bit taken away
    // Columns 9 and 11 are the ends of the "%%%" marker and are hidden; column 12 is border again
    // and stays visible.
    EXPECT_EQ(Screen.CurrScreenXAttribs(5, 9), XAttrHidden);
    EXPECT_EQ(Screen.CurrScreenXAttribs(5, 11), XAttrHidden);
    EXPECT_EQ(Screen.CurrScreenXAttribs(5, 12), 0);
}

// The pre-tests switch the quiet time off while the host's caret is shown.
class PreTestPauseTest : public FieldFindersTest
{
protected:
    // Timers are reset both before and after each test, because they are shared state and a pause
    // left over would change the next result. The form has to be registered before the test body
    // calls the finder.
    void SetUp() override
    {
        FieldFindersTest::SetUp();
        ResetSessionTimersForTests();
        pf::Application().RegisterForm(form = new TGUIform);
    }
    // Undoes the set-up in reverse: the application first, then the timers, then the base fixture.
    // The form is not deleted here by hand.
    void TearDown() override
    {
        pf::Application().Reset();
        ResetSessionTimersForTests();
        FieldFindersTest::TearDown();
    }
    TGUIform* form = nullptr;
};

TEST_F(PreTestPauseTest, KelmarSelectionBoxNeedsAllFiveUnderlinedCells)
{
    Families.KelmarSwitch = true;
    // The box text is 11 characters long and starts at column 70, so it ends exactly at column 80.
    // The underlined cells are in the row below it.
    const std::string box = std::string(1, char(FrameTopLeft)) + "Selection" + char(FrameTopRight);
    SetScreenText({std::string(69, ' ') + box});
    // Four of the five cells are underlined and column 78 is left out on purpose. The first run
    // must therefore hide the caret and pause the updates.
    for (int c : {72, 73, 76, 77})
        SetXAttribs(2, c, 1, XAttrUnderline);
    FindInputFields();
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);

    // Completes the set, with bold added to the last cell. The underline is later removed by bit,
    // so the bold at column 78 has to survive.
    SetXAttribs(2, 78, 1, XAttrUnderline | XAttrBold);
    FindInputFields();
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(SessionTimers.CurrReactionDelay, 0);
    EXPECT_EQ(Screen.CurrScreenXAttribs(2, 72), 0);  // the underline is taken off
    EXPECT_EQ(Screen.CurrScreenXAttribs(2, 78), XAttrBold);
}

TEST_F(PreTestPauseTest, TrequaEditorRegionShowsTheCaret)
{
    Families.Trequaapp = true;
    FinderSettings.InputFieldAttribMask = 16;
    // The smallest block that counts as an editor region, 3 rows by 23 columns, now reached
    // through FindInputFields and not by calling the search directly.
    for (int r = 5; r < 8; ++r)
        SetXAttribs(r, 10, 23, 16);
    FindInputFields();
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);

    // Clearing the screen removes the block. The next run must reset the region flag, hide the
    // caret and pause the updates again, so none of these may stick from the screen before.
    SetScreenText({});
    FindInputFields();
    EXPECT_FALSE(FieldFinders.TrequaEditorRegion);
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
}

}  // namespace
