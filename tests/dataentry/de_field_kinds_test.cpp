/*
 * Tests how the data entry form turns screen fields into drop-downs and date controls. Definitions
 * go from the configuration or a definition file into the SpecialFields table, FillComboList loads
 * their items, and the label tests match a definition's label to a field on the screen.
 * CheckBevelForSpecialType then places date controls, and the combo pool hands out drop-downs.
 * These routines work on shared global state, so the fixture resets it around each test, and a
 * test fills the screen text, the field table and the cell maps before it calls the code under
 * test.
 */
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_kinds.h"
#include "platform/fs/app_folder.h"
#include "platform/widgets/date_edit.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/controls/colours.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QCalendarWidget>
#include <QSignalBlocker>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shared base for the tests here. The form is created by the test that needs one, through Created
// or Bare, because some tests check what happens with no form at all. Field, row and column
// numbers are 1-based, while the definition table is a 0-based vector.
class FieldKindsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. Many expectations read the text log, so logging is
        // switched on for each test. The layout numbers are fixed because the date control
        // geometry is computed from them, and the user name "anna" is what "$log" turns into, as
        // in combo/anna.txt.
        ShellFixture::SetUp();
        ResetDEFormForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        SessionState.CurrentUserName = "anna";
    }
    void TearDown() override
    {
        // The observer set by DateFieldTest captures the fixture, so it is removed before anything
        // is torn down. The form goes next, while the global form state still exists, and the base
        // fixture is torn down last.
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        ResetDEFormForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }

    // A form that has run its creation, with the pools and the display panels.
    TDataEntryForm& Created()
    {
        // The new form is constructed before the assignment destroys an earlier one, so two forms
        // would overlap for a moment if a test called this twice.
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        return *form;
    }
    // A form object for the loaders alone.
    TDataEntryForm& Bare()
    {
        form = std::make_unique<TDataEntryForm>();
        return *form;
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // The whole log is read again on each call, so an entry written earlier in the same test still
    // counts. A check that something was not logged has to stand before the step that logs it.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }

    // One definition line as the settings editor writes it: TAB, line number, TAB, each field + TAB.
    static std::string Line(int number, const std::vector<std::string>& fields)
    {
        // The loader takes the fields by position: enabled, label, label position, a description,
        // source path, title, delimiter, lines to ignore, row, column. Line(1, {"True", "L"})
        // gives TAB 1 TAB True TAB L TAB and a line end. The leading TAB matters, since a line
        // without one ends the reading.
        std::string line = "\t" + std::to_string(number) + "\t";
        for (const std::string& f : fields)
            line += f + "\t";
        return line + "\r\n";
    }

    // Refers to the live table, so it shows the result of the latest load. Definition number n is
    // at index n - 1.
    static const std::vector<TSpecialDataEntryField>& Defs() { return SpecialFields.SpecialDataEntryFields; }

    static void SetField(int n, int row, int col, int len)
    {
        InputFields.Bevels[n].Row = row;
        InputFields.Bevels[n].Col = col;
        InputFields.Bevels[n].Len = len;
        // The count only grows, so fields can be set in any order. It has to cover n, because
        // MapCells marks only fields up to BevelCount.
        if (InputFields.BevelCount < n) InputFields.BevelCount = n;
    }
    // Every cell on the screen panel, and the field cells marked, as the recognisers leave them.
    static void MapCells()
    {
        // Panel 1 is given to every cell, and a test that needs a second panel overwrites single
        // cells afterwards. The field marks are cleared first so that a field moved by an earlier
        // case leaves none behind.
        DEMaps.RC2SW.Fill(1);
        DEMaps.FieldCells.Fill(0);
        for (int n = 1; n <= InputFields.BevelCount; ++n) {
            const tBevels& b = InputFields.Bevels[n];
            for (int c = b.Col; c < b.Col + b.Len; ++c)
                DEMaps.FieldCells(b.Row, c) = 1;
        }
    }

    std::unique_ptr<TDataEntryForm> form;
};

// ---- drop-down definitions from the main configuration file --------------------------------------------

TEST_F(FieldKindsTest, IniDefinitionsAreCheckedAndNumberedInOrder)
{
    WriteAppFile("combo/items.txt", "a\r\n");
    WriteAppFile("combo/anna.txt", "a\r\n");
    const std::string absolute = WriteAppFile("elsewhere/abs.txt", "a\r\n");
    // Entries 1, 4, 5 and 100 survive. Number 2 is disabled, 3 names a file that does not exist, 6
    // has no source, and 7 fails because "true" is not the exact word "True". Number 100 after a
    // gap shows that the search does not stop at the first unused number.
    WriteConfig("[Keys]\n"
                "DDEnabled1=True\nDDSource1=items.txt\nDDLabel1=Customer\nDDLabelPosition1=Left\n"
                "DDDelimiter1=\nDDIgnoreLines1=2\nDDTitles1=Code;Name\n"
                "DDEnabled2=False\nDDSource2=items.txt\nDDLabel2=Off\n"
                "DDEnabled3=True\nDDSource3=missing.txt\nDDLabel3=Missing\n"
                "DDEnabled4=True\nDDSource4=$path\\later.txt\nDDLabel4=Later\nDDDelimiter4=,\n"
                "DDEnabled5=True\nDDSource5=$log.txt\nDDLabel5=User\nDDLabelPosition5=Top\n"
                "DDEnabled6=True\nDDSource6=\nDDLabel6=NoSource\n"
                "DDEnabled7=true\nDDSource7=items.txt\nDDLabel7=LowerCaseTrue\n"
                "DDEnabled100=True\nDDSource100=" +
                absolute + "\nDDLabel100=Last\n");
    Bare().InitDropDowns();

    ASSERT_EQ(SpecialFields.DDdefCount, 4);
    ASSERT_EQ(Defs().size(), 4u);
    // Without a ComboFolder setting, relative sources are placed in the combo folder under the
    // application folder.
    const std::string combo = pf::AppDir() + "\\combo\\";
    EXPECT_EQ(Defs()[0].InUse, 1);
    EXPECT_EQ(Defs()[0].Label, "Customer");
    EXPECT_EQ(Defs()[0].LabelPosition, "Left");
    EXPECT_EQ(Defs()[0].SourcePath, combo + "items.txt");
    EXPECT_EQ(Defs()[0].Delimiter, ";");  // left empty
    EXPECT_EQ(Defs()[0].IgnoreLines, 2);
    EXPECT_EQ(Defs()[0].Title, "Code;Name");
    EXPECT_EQ(Defs()[1].Label, "Later");  // missing, but "$path" is filled in when the list is loaded
    EXPECT_EQ(Defs()[1].Delimiter, ",");
    EXPECT_EQ(Defs()[2].SourcePath, combo + "anna.txt");
    EXPECT_EQ(Defs()[3].SourcePath, absolute);  // not put under the combo folder
    // Entry numbers follow the order of the kept definitions, not the key numbers, so DDEnabled100
    // ends up as entry 4. The item lists are still empty, because loading definitions does not
    // read the items.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Defs()[i].EntryNumber, i + 1);
        EXPECT_EQ(Defs()[i].Row, 0);
        EXPECT_EQ(Defs()[i].Col, 0);
        EXPECT_EQ(Defs()[i].Items.Count(), 0);
    }
}

TEST_F(FieldKindsTest, TheComboFolderSettingPlacesRelativeSources)
{
    // The file exists only under lists, so the definition would be dropped as missing if the
    // source were still looked up in the combo folder.
    WriteAppFile("lists/items.txt", "a\r\n");
    WriteConfig("[Folders]\nComboFolder=<appdir>\\lists\\\n"
                "[Keys]\nDDEnabled1=True\nDDSource1=items.txt\nDDLabel1=L\n");
    Bare().InitDropDowns();
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(Defs()[0].SourcePath, pf::AppDir() + "\\lists\\items.txt");
}

TEST_F(FieldKindsTest, AnIniLoadResetsTheRowAndColumnAFileLoadLeft)
{
    const std::string items = WriteAppFile("combo/items.txt", "a\r\n");
    // The file definition carries row 5 and column 6, while the ini keys below set no position. A
    // value left over from the first load would therefore show up in the second.
    WriteAppFile("runfiles/dd.txt", Line(1, {"True", "Placed", "Left", "", items, "", "", "", "5", "6"}));
    WriteConfig("[Keys]\nDDfileName0=$appdir\\runfiles\\dd.txt\n"
                "DDEnabled1=True\nDDSource1=items.txt\nDDLabel1=FromIni\n");
    TDataEntryForm& f = Bare();
    f.newInitDropDowns();
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    ASSERT_EQ(Defs()[0].Row, 5);

    f.InitDropDowns();  // the ini model: newDropDownModel is not "True"
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(Defs()[0].Label, "FromIni");
    EXPECT_EQ(Defs()[0].Row, 0);
    EXPECT_EQ(Defs()[0].Col, 0);
}

// ---- drop-down definitions from the definition file ----------------------------------------------------

TEST_F(FieldKindsTest, DefinitionFileLinesAreReadUntilOneWithoutALeadingTab)
{
    const std::string items = WriteAppFile("combo/items.txt", "a\r\n");
    WriteAppFile("combo/anna.txt", "a\r\n");
    const std::string appDir = pf::AppDir();
    WriteAppFile("runfiles/dd.txt",
                 Line(1, {"True", "Customer", "Left", "desc", items, "Code;Name", ",", "2", "5", "6"}) +
                     Line(2, {"False", "Off", "Left", "", items, "", "", "", "", ""}) +
                     Line(3, {"True", "", "Left", "", items, "", "", "", "", ""}) +
                     Line(4, {"True", "NoPath", "Left", "", "", "", "", "", "", ""}) +
                     Line(5, {"True", "Missing", "Top", "", appDir + "/combo/none.txt", "", "", "", "", ""}) +
                     Line(6, {"True", "Later", "Top", "", "$path\\combo\\x.txt", "", "", "", "", ""}) +
                     Line(7, {"True", "User", "Top", "", appDir + "/combo/$log.txt", "", "", "", "", ""}) +
                     "not a definition line\r\n" +
                     Line(8, {"True", "AfterTheEnd", "Left", "", items, "", "", "", "", ""}));
    WriteConfig("[Keys]\nnewDropDownModel=True\nDDfileName0=$appdir\\runfiles\\dd.txt\n"
                "DDfileName1=$appdir\\runfiles\\one.txt\nDDfileVrbl1=setOne\n"
                "DDfileName10=ten.txt\nDDfileVrbl10=setTen\n");
    // With this flag set, InitDropDowns takes its definitions from the file instead of the
    // numbered ini keys.
    FinderSettings.NewDropdownModel = true;  // as the settings load reads it
    Bare().InitDropDowns();

    ASSERT_EQ(SpecialFields.DDdefCount, 3);
    const auto& d = Defs();
    EXPECT_EQ(d[0].Label, "Customer");
    EXPECT_EQ(d[0].LabelPosition, "Left");
    EXPECT_EQ(d[0].SourcePath, items);
    EXPECT_EQ(d[0].Title, "Code;Name");
    EXPECT_EQ(d[0].Delimiter, ",");
    EXPECT_EQ(d[0].IgnoreLines, 2);
    EXPECT_EQ(d[0].Row, 5);
    EXPECT_EQ(d[0].Col, 6);
    EXPECT_EQ(d[1].Label, "Later");
    EXPECT_EQ(d[1].Row, 0);  // empty numbers are 0
    // The two loaders differ here: an empty delimiter stays empty in a file definition, while the
    // ini loader turns it into ";".
    EXPECT_EQ(d[1].Delimiter, "");
    EXPECT_EQ(d[2].SourcePath, appDir + "/combo/anna.txt");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d[i].EntryNumber, i + 1);

    // The copy the alternative loader restores from, and the alternative files' keys.
    ASSERT_EQ(SpecialFields.SavedSpecialDataEntryFields.size(), 3u);
    EXPECT_EQ(SpecialFields.SavedSpecialDataEntryFields[2].Label, "User");
    // File number 0 is the main definition file, so the alternatives start at 1 and are stored one
    // lower: DDfileName1 goes to index 0 and DDfileName10 to index 9. The paths are stored as
    // written, with "$appdir" not yet replaced.
    EXPECT_EQ(SpecialFields.DDlistNames[0], "setOne");
    EXPECT_EQ(SpecialFields.DDlistPaths[0], "$appdir\\runfiles\\one.txt");
    EXPECT_EQ(SpecialFields.DDlistNames[9], "setTen");
    EXPECT_EQ(SpecialFields.DDlistPaths[9], "ten.txt");
}

TEST_F(FieldKindsTest, AMissingDefinitionFileLeavesNoDefinitions)
{
    // Two old entries are put in first, so the empty result shows that the load clears the table
    // even when it finds no file. The count and the vector size have to change together.
    SpecialFields.SpecialDataEntryFields.resize(2);
    SpecialFields.DDdefCount = 2;
    WriteConfig("[Keys]\nDDfileName0=$appdir\\runfiles\\none.txt\n");
    Bare().newInitDropDowns();
    EXPECT_EQ(SpecialFields.DDdefCount, 0);
    EXPECT_TRUE(Defs().empty());
    EXPECT_TRUE(SpecialFields.SavedSpecialDataEntryFields.empty());
}

TEST_F(FieldKindsTest, TheDefinitionFileHoldsAtMostTheTableSize)
{
    const std::string items = WriteAppFile("combo/items.txt", "a\r\n");
    std::string many;
    // Five valid lines more than the table holds are written. The last one kept is L2000, so the
    // surplus is dropped from the end and the first lines stay.
    for (int i = 1; i <= MaxSpecialDataEntryFields + 5; ++i)
        many += Line(i, {"True", "L" + std::to_string(i), "Left", "", items, "", "", "", "", ""});
    WriteAppFile("runfiles/dd.txt", many);
    WriteConfig("[Keys]\nDDfileName0=$appdir\\runfiles\\dd.txt\n");
    Bare().newInitDropDowns();
    EXPECT_EQ(SpecialFields.DDdefCount, MaxSpecialDataEntryFields);
    EXPECT_EQ(Defs().back().Label, "L2000");
}

// ---- "$log": the user's name in a source path ---------------------------------------------------------

TEST_F(FieldKindsTest, AUserNameThatLeadsThePathElsewhereIsRefused)
{
    struct Case
    {
        const char* path;
        const char* user;
        bool ok;
        const char* result;
    };
    // A name is refused when it is ".." or holds a slash, a backslash or a colon, since it could
    // then point outside the folder. The check applies only when "$log" is really replaced, so
    // "..\bad" does no harm to a path without it. The match is case-sensitive: "$LOG" stays as it
    // is.
    const Case cases[] = {
        {"combo\\$log.txt", "anna", true, "combo\\anna.txt"},
        {"$log\\$log.txt", "anna", true, "anna\\anna.txt"},
        {"combo\\$log.txt", "..", false, ""},
        {"combo\\$log.txt", "..\\..\\secret", false, ""},
        {"combo\\$log.txt", "a/b", false, ""},
        {"combo\\$log.txt", "a\\b", false, ""},
        {"combo\\$log.txt", "c:x", false, ""},
        {"combo\\plain.txt", "..\\bad", true, "combo\\plain.txt"},  // no "$log": the name is not used
        {"combo\\$LOG.txt", "..", true, "combo\\$LOG.txt"},
    };
    for (const Case& c : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(ExpandLogInSourcePath(c.path, c.user, out), c.ok) << c.path << " " << c.user;
        if (c.ok) {
            EXPECT_EQ(out, c.result) << c.path << " " << c.user;
        }
    }
    EXPECT_TRUE(Logged("DDSource-UserNameRefused=.."));
}

TEST_F(FieldKindsTest, BothLoadersDropADefinitionWhoseUserNameIsRefused)
{
    WriteAppFile("combo/items.txt", "a\r\n");
    // With the user name "..\secret", the path combo\$log.txt would lead to this file. Because it
    // exists, the definition can only be dropped for the refused name, not for a missing file.
    WriteAppFile("secret.txt", "a\r\n");
    SessionState.CurrentUserName = "..\\secret";
    const std::string appDir = pf::AppDir();
    WriteAppFile(
        "runfiles/dd.txt",
        Line(1, {"True", "Bad", "Left", "", appDir + "\\combo\\$log.txt", "", "", "", "", ""}) +
            Line(2, {"True", "Good", "Left", "", appDir + "\\combo\\items.txt", "", "", "", "", ""}));
    WriteConfig("[Keys]\nDDfileName0=$appdir\\runfiles\\dd.txt\n"
                "DDEnabled1=True\nDDSource1=$log.txt\nDDLabel1=Bad\n"
                "DDEnabled2=True\nDDSource2=items.txt\nDDLabel2=Good\n");
    TDataEntryForm& f = Bare();
    f.InitDropDowns();
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(Defs()[0].Label, "Good");
    f.newInitDropDowns();
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(Defs()[0].Label, "Good");
    EXPECT_TRUE(Logged("DDSource-UserNameRefused=..\\secret"));
}

TEST_F(FieldKindsTest, WithoutASessionTheLoginNameStandsForLog)
{
    SessionState.CurrentUserName.clear();
    // The login name depends on the machine, so the test asks only that it is not empty. Once the
    // session has a user name, that name is used.
    EXPECT_FALSE(DropDownUserName().empty());
    SessionState.CurrentUserName = "bert";
    EXPECT_EQ(DropDownUserName(), "bert");
}

// ---- item lists ----------------------------------------------------------------------------------------

TEST_F(FieldKindsTest, ItemListsAreCutAndTheirFirstLinesIgnored)
{
    const std::string longLine(100, 'x');
    // Five lines, of which the first two are ignored, leave three items. The line of 100
    // characters is cut to 80. "$PATH" in the source stands for GlobalPathFolder and is replaced
    // when the list is loaded.
    WriteAppFile("global/list.txt",
                 "heading\r\nunderline\r\nCA;California\r\n" + longLine + "\r\nNY;New York\r\n");
    SessionSettings.GlobalPathFolder = pf::AppDir() + "\\global";
    TSpecialDataEntryField d;
    d.SourcePath = "$PATH\\list.txt";
    d.IgnoreLines = 2;
    SpecialFields.SpecialDataEntryFields = {d};
    SpecialFields.DDdefCount = 1;

    FillComboList(1);
    const pf::TStringList& items = Defs()[0].Items;
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items[0], "CA;California");
    EXPECT_EQ(items[1], std::string(80, 'x'));
    EXPECT_EQ(items[2], "NY;New York");

    // Every build reloads the file.
    WriteAppFile("global/list.txt", "h1\r\nh2\r\nonly\r\n");
    FillComboList(1);
    ASSERT_EQ(Defs()[0].Items.Count(), 1);
    EXPECT_EQ(Defs()[0].Items[0], "only");
}

TEST_F(FieldKindsTest, AMissingItemFileLeavesTheListAsItWas)
{
    TSpecialDataEntryField d;
    d.SourcePath = pf::AppDir() + "/combo/none.txt";
    // The item is there beforehand, so the test can tell a list left alone from a list that was
    // emptied.
    d.Items.Add("kept");
    SpecialFields.SpecialDataEntryFields = {d};
    SpecialFields.DDdefCount = 1;
    FillComboList(1);
    FillComboList(0);  // no such definitions: nothing happens
    FillComboList(2);
    ASSERT_EQ(Defs()[0].Items.Count(), 1);
    EXPECT_EQ(Defs()[0].Items[0], "kept");

    // More lines to ignore than the file has leaves an empty list.
    WriteAppFile("combo/short.txt", "one\r\n");
    // Here the file can be read, so the old list is replaced, although ignoring 3 lines of a
    // single one leaves nothing to put in. Only a missing file keeps the earlier items.
    SpecialFields.SpecialDataEntryFields[0].SourcePath = pf::AppDir() + "/combo/short.txt";
    SpecialFields.SpecialDataEntryFields[0].IgnoreLines = 3;
    FillComboList(1);
    EXPECT_EQ(Defs()[0].Items.Count(), 0);
}

TEST_F(FieldKindsTest, TheComboWidthIsTheWidestShownPart)
{
    TIncCombo combo;
    EXPECT_EQ(ComboWidthInChars(combo), 0);
    pf::TStringList items;
    items.Add("AB;a long hidden part");
    // With the delimiter ";" the shown parts are "AB", "ABCD" and an empty text, so the width is
    // 4. After the change to "," no item is divided, and the first one counts with its full 21
    // characters.
    items.Add("ABCD");
    items.Add(";x");
    combo.SetItems(items);
    EXPECT_EQ(ComboWidthInChars(combo), 4);
    combo.SetDelimiter(',');
    EXPECT_EQ(ComboWidthInChars(combo), 21);
}

// ---- the label tests -----------------------------------------------------------------------------------

TEST_F(FieldKindsTest, LabelLeftOfTheField)
{
    struct Case
    {
        const char* what;
        std::string row;
        int col, len;
        std::string label;
        bool bracket;
        bool expected;
    };
    // The label has to end before the field's column, with only blanks in between. In the first
    // case "Customer" fills columns 1 to 8, and 9 to 12 are blank before the field at 13. In
    // "label as long as the column" the label covers columns 1 to 4 and the field already starts
    // at 4, so there is no room for it.
    const std::vector<Case> cases = {
        {"blanks between", "Customer    ______", 13, 6, "Customer", false, true},
        {"right before the field", "Name______", 5, 6, "Name", false, true},
        {"a colon between", "Customer: ______", 11, 6, "Customer", false, false},
        {"the colon is part of the label", "Customer: ______", 11, 6, "Customer:", false, true},
        {"bracket allowed", "Name [______]", 7, 6, "Name", true, true},
        {"bracket needs the bracket type", "Name [______]", 7, 6, "Name", false, false},
        {"label as long as the column", "Name______", 4, 6, "Name", false, false},
        {"label right of the field", "______ Name", 1, 6, "Name", false, false},
        {"not on the row", "Other  ______", 8, 6, "Name", false, false},
        {"the last occurrence counts", "Name x Name ______", 13, 6, "Name", false, true},
        {"text between", "Name x ______", 8, 6, "Name", false, false},
    };
    for (const Case& c : cases) {
        ResetInputFieldsForTests();
        SetScreenText({c.row});
        SetField(1, 1, c.col, c.len);
        MapCells();
        // Type 3 stands for bracketed fields, the only case here in which the "[" before the field
        // may stand between it and the label.
        FinderSettings.EditFieldType = c.bracket ? 3 : 4;
        FinderSettings.EditFieldBracket = "[ ]";
        EXPECT_EQ(LabelLeftOfField(c.label, 1), c.expected) << c.what;
    }
}

TEST_F(FieldKindsTest, LabelLeftNeedsOnePanelAndNoInputCellsBetween)
{
    SetScreenText({"", "Name   ______   ____"});
    SetField(1, 2, 8, 6);
    MapCells();
    EXPECT_TRUE(LabelLeftOfField("Name", 1));

    // The field covers columns 8 to 13, so column 12 lies inside it. One cell on another panel is
    // enough to fail the test, even though the first cell still matches the label.
    DEMaps.RC2SW(2, 12) = 2;  // a cell of the field on another panel
    EXPECT_FALSE(LabelLeftOfField("Name", 1));
    DEMaps.RC2SW(2, 12) = 1;
    DEMaps.RC2SW(2, 1) = 2;  // the label's first cell decides the panel
    EXPECT_FALSE(LabelLeftOfField("Name", 1));
    DEMaps.RC2SW(2, 1) = 1;

    // The label ends at column 4 and the field starts at 8. The screen shows a blank at column 6,
    // so only the cell map reveals the input cell there.
    DEMaps.FieldCells(2, 6) = 1;  // an input cell between label and field
    EXPECT_FALSE(LabelLeftOfField("Name", 1));
    DEMaps.FieldCells(2, 6) = 0;
    EXPECT_FALSE(LabelLeftOfField("", 1));
    EXPECT_FALSE(LabelLeftOfField("Name", 0));
}

TEST_F(FieldKindsTest, LabelAboveTheField)
{
    const std::string frame(1, static_cast<char>(FrameHoriz));
    struct Case
    {
        const char* what;
        std::string above;
        std::string label;
        int row, col;
        bool subWindows;
        bool expected;
    };
    // The label has to start at or left of the field's first column and reach beyond it.
    // "Customer" from column 3 to 10 covers column 4 and fits, while "Cust" from 1 to 4 only ends
    // there and does not. A field on row 1 has no row above it.
    const std::vector<Case> cases = {
        {"over the first column", "  Customer", "Customer", 2, 4, true, true},
        {"starting at the first column", "   Customer", "Customer", 2, 4, true, true},
        {"starts three columns right of it", "     Customer", "Customer", 2, 3, true, false},
        {"ends at the first column", "Cust", "Cust", 2, 4, true, false},
        {"a colon after it", "  Customer:", "Customer", 2, 4, true, false},
        {"a frame line after it", "  Customer" + frame, "Customer", 2, 4, true, true},
        {"without sub-windows", "  Customer", "Customer", 2, 4, false, false},
        {"a field on row 1", "  Customer", "Customer", 1, 4, true, false},
        {"not on the row above", "  Other", "Customer", 2, 4, true, false},
    };
    for (const Case& c : cases) {
        ResetInputFieldsForTests();
        SetScreenText({c.above, ""});
        SetField(1, c.row, c.col, 8);
        MapCells();
        DEAppearance.UseSubWindows = c.subWindows;
        EXPECT_EQ(LabelAboveField(c.label, 1), c.expected) << c.what;
    }

    // The field's second cell and the label's first one must be on the same panel.
    ResetInputFieldsForTests();
    SetScreenText({"  Customer", ""});
    SetField(1, 2, 4, 8);
    MapCells();
    DEAppearance.UseSubWindows = true;
    // The field starts at column 4, so column 5 is its second cell. The text still fits, and only
    // the panel number makes the result false.
    DEMaps.RC2SW(2, 5) = 3;
    EXPECT_FALSE(LabelAboveField("Customer", 1));
}

// ---- date fields ---------------------------------------------------------------------------------------

TEST_F(FieldKindsTest, TheDatePattern)
{
    struct Case
    {
        const char* text;
        bool date;
    };
    // The pattern checks the shape and not the calendar: 39/39/9999 passes, but a 4 as first digit
    // of month or day fails. Blanks may stand for digits, so an empty "  /  /    " is a date field
    // too. "3/15/2024 " has ten characters but its slashes are in the wrong columns.
    const Case cases[] = {
        {"03/15/2024", true},   {"  /  /    ", true},  {"39/39/9999", true},  {" 3/ 5/2024", true},
        {"03-15-2024", false},  {"43/15/2024", false}, {"03/45/2024", false}, {"03/15/202", false},
        {"03/15/20245", false}, {"03/1a/2024", false}, {"3/15/2024 ", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDateFieldText(c.text), c.date) << "'" << c.text << "'";
}

class DateFieldTest : public FieldKindsTest
{
protected:
    void SetUp() override
    {
        FieldKindsTest::SetUp();
        // The switch is on for all tests of this class, and the form has its panels before a field
        // is checked. The observer is set after the form's creation, so it records nothing from
        // that.
        Families.UseAutoDateEdits = true;
        Created();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    // Screen rows from row 1, field n of length 10 at (row, col), the cells mapped.
    void DateField(int n, int row, int col)
    {
        SetField(n, row, col, 10);
        MapCells();
    }
    pf::TDateEdit* DateControl(int n) const
    {
        // Gives null both when the field has no special control and when the control is of another
        // kind.
        return qobject_cast<pf::TDateEdit*>(InputFields.Bevels[n].SpecialCtrl);
    }
    std::vector<std::string> reached;
};

TEST_F(DateFieldTest, ATenCharacterDateBecomesADateControlOverTheField)
{
    SetScreenText({"", "", "Born: 03/15/2024"});
    DateField(1, 3, 7);
    form->CheckBevelForSpecialType(1);

    const tBevels& b = InputFields.Bevels[1];
    // Kind 3 marks a date field. The control is recorded twice, as a pointer in SpecialCtrl and as
    // an index into the form's components in SpecialNdx, and both have to lead to the same object.
    EXPECT_EQ(b.Kind, 3);
    pf::TDateEdit* date = DateControl(1);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(form->Component(b.SpecialNdx), date);
    EXPECT_EQ(date->Text(), "03/15/2024");
    EXPECT_TRUE(date->isVisibleTo(form.get()));
    EXPECT_EQ(date->parentWidget(), DEForm.DEPanels[1]);
    EXPECT_EQ(date->Calendar()->firstDayOfWeek(), Qt::Sunday);
    EXPECT_TRUE(date->AutoSelect);
    // 10 characters wide plus 6; on the row of the field less the panel's first row; three pixels left
    // of the field's first column.
    const int lh = DEForm.DELayoutRowHeight, lw = DEForm.DELayoutCharWidth;
    // The field at row 3, column 7 is 2 rows and 6 columns from the panel's first cell, hence 2 *
    // lh and 6 * lw. The width is 10 characters of 9 pixels plus 6, which is 96, and the height is
    // the row height of 20.
    EXPECT_EQ(date->geometry(), QRect(DEForm.DEScreenLeftOffset + 6 * lw - 3,
                                      DEForm.DEScreenTopOffset - 1 + 2 * lh, 10 * 9 + 6, 20));

    // The slot keeps its control: a second build makes no new one.
    const int components = form->ComponentCount();
    SetScreenText({"", "", "Born: 04/16/2025"});
    form->CheckBevelForSpecialType(1);
    EXPECT_EQ(DateControl(1), date);
    EXPECT_EQ(form->ComponentCount(), components);
    EXPECT_EQ(date->Text(), "04/16/2025");
}

TEST_F(DateFieldTest, OnlyDateShapedTenCharacterFieldsWithTheSwitchOn)
{
    struct Case
    {
        const char* what;
        std::string row;
        int len;
        bool autoDates;
    };
    const Case cases[] = {
        {"hyphens", "Born: 03-15-2024", 10, true},
        {"nine characters", "Born: 03/15/2024", 9, true},
        {"switch off", "Born: 03/15/2024", 10, false},
        {"letters", "Born: Mar 15 202", 10, true},
    };
    for (const Case& c : cases) {
        // Clearing the field table gives each case a field with no kind and no control. Otherwise
        // a control kept in the slot would hide what the case itself does.
        ResetInputFieldsForTests();
        SetScreenText({c.row});
        SetField(1, 1, 7, c.len);
        MapCells();
        Families.UseAutoDateEdits = c.autoDates;
        form->CheckBevelForSpecialType(1);
        EXPECT_EQ(InputFields.Bevels[1].Kind, 0) << c.what;
        EXPECT_EQ(DateControl(1), nullptr) << c.what;
    }
}

TEST_F(DateFieldTest, ABlankDateFieldAndADateTheControlRefuses)
{
    SetScreenText({"From:   /  /    ", "To:   19/39/2024"});
    DateField(1, 1, 7);
    DateField(2, 2, 7);
    form->CheckBevelForSpecialType(1);
    form->CheckBevelForSpecialType(2);
    ASSERT_NE(DateControl(1), nullptr);
    EXPECT_TRUE(DateControl(1)->Blank());
    ASSERT_NE(DateControl(2), nullptr);  // the shape fits, so it is a date field all the same
    EXPECT_EQ(InputFields.Bevels[2].Kind, 3);
    // Month 19 and day 39 fit the pattern but are not a real date. The control stays blank and the
    // refused text goes to the log, while the field keeps its date kind.
    EXPECT_TRUE(DateControl(2)->Blank());
    EXPECT_TRUE(Logged("error:InvalidDate1=19/39/2024"));
}

TEST_F(DateFieldTest, RowsGivenToTheTitleBarMoveTheControlUp)
{
    struct Case
    {
        const char* what;
        bool titleBar, haskin, hanvor;
        int appType;
        int rowsUp;
    };
    // The row shifts do not add up: the title bar alone moves the control up by 1 row, but
    // together with Hanvor the shift is 2 and not 3.
    const Case cases[] = {
        {"plain", false, false, false, 0, 0},
        {"title bar", true, false, false, 0, 1},
        {"Haskin", false, true, false, 0, 2},
        {"Hanvor", true, false, true, 0, 2},
        {"application type 4", false, false, false, 4, 2},
    };
    // The same field is checked again in each pass and keeps its control, so this also shows that
    // an existing control is moved. For the field on row 5 the distance is 4 rows, less the rows
    // given away.
    for (const Case& c : cases) {
        SetScreenText({"", "", "", "", "Due:  01/02/2023"});
        DateField(1, 5, 7);
        FinderSettings.PutDERow1inTitleBar = c.titleBar;
        Families.HaskinSwitch = c.haskin;
        Families.HanvorSwitch = c.hanvor;
        Families.AppTypeCode = c.appType;
        form->CheckBevelForSpecialType(1);
        ASSERT_NE(DateControl(1), nullptr) << c.what;
        EXPECT_EQ(DateControl(1)->y(),
                  DEForm.DEScreenTopOffset - 1 + (4 - c.rowsUp) * DEForm.DELayoutRowHeight)
            << c.what;
    }
    // The settings of the last case are still in force, but they affect only the vertical
    // position, and only x is checked here. Column 7 normally gives 6 character widths, and
    // bracket fields give 5.
    FinderSettings.EditFieldType = 3;  // bracket fields: one column further left
    form->CheckBevelForSpecialType(1);
    EXPECT_EQ(DateControl(1)->x(), DEForm.DEScreenLeftOffset + 5 * DEForm.DELayoutCharWidth - 3);
}

TEST_F(DateFieldTest, DisabledRegionsDisableTheirDateControls)
{
    SetScreenText({"A: 01/01/2020", "B: 02/02/2020"});
    DateField(1, 1, 4);
    DateField(2, 2, 4);
    TrigSettings.showDisabledInputFieldsByXattr = true;
    TrigSettings.disabledFieldColor = 0x00FF00;
    // Fields from this number on are disabled: field 1 keeps the normal colour and stays enabled,
    // while field 2 is disabled and gets the colour set above.
    FieldFinders.FirstDisabledFieldNdx = 2;
    form->CheckBevelForSpecialType(1);
    form->CheckBevelForSpecialType(2);
    EXPECT_TRUE(DateControl(1)->isEnabled());
    EXPECT_EQ(DateControl(1)->palette().color(QPalette::Base), TColorToQColor(DEAppearance.EditFieldNormal));
    EXPECT_FALSE(DateControl(2)->isEnabled());
    EXPECT_EQ(DateControl(2)->palette().color(QPalette::Base), TColorToQColor(0x00FF00));
}

TEST_F(DateFieldTest, TheControlsEventsGoToTheFormsHandlers)
{
    SetScreenText({"D: 01/01/2020"});
    DateField(1, 1, 4);
    form->CheckBevelForSpecialType(1);
    pf::TDateEdit* date = DateControl(1);
    ASSERT_NE(date, nullptr);
    reached.clear();
    emit date->Clicked();
    emit date->ButtonClicked();
    emit date->DateAccepted(QDate(2021, 1, 1));
    // Setting the text is not a click, so it must not add to the two entries counted below.
    date->SetText("02/02/2022");
    // A click and a click on the calendar button are the field click; the accepted date its handler.
    const std::string click = "EditXClick-" + std::to_string(form->ComponentIndex(date));
    const std::string log = Log();
    size_t clicks = 0;
    for (size_t at = log.find(click); at != std::string::npos; at = log.find(click, at + 1))
        ++clicks;
    EXPECT_EQ(clicks, 2u);
    EXPECT_TRUE(Logged("AutoDateEditAcceptDate-01/01/2021"));
}

TEST_F(DateFieldTest, AFreedDateControlLeavesItsIndexEmpty)
{
    SetScreenText({"D: 01/01/2020"});
    DateField(1, 1, 4);
    form->CheckBevelForSpecialType(1);
    const int ndx = InputFields.Bevels[1].SpecialNdx;
    const int count = form->ComponentCount();
    form->FreeRuntimeComponent(DateControl(1));
    // The pointer is cleared so that the field does not go on referring to the freed control. The
    // component count stays the same because the place is left empty and not closed up, so the
    // indexes stored in other fields and pool slots stay valid.
    InputFields.Bevels[1].SpecialCtrl = nullptr;
    EXPECT_EQ(form->Component(ndx), nullptr);
    EXPECT_EQ(form->ComponentCount(), count);
}

// ---- the combo pool ------------------------------------------------------------------------------------

TEST_F(FieldKindsTest, CombosAreTakenInPoolOrderAndTheThirtyFirstIsRefused)
{
    TDataEntryForm& f = Created();
    // Pool slots count from 1 and are taken in ascending order. The returned number is the
    // component index from the slot and not the slot number itself.
    for (int n = 1; n <= DEComboPoolSize; ++n) {
        const int ndx = TakeFreeCombo();
        EXPECT_EQ(ndx, f.IncComboSlots[n].ComponentNdx) << n;
        EXPECT_EQ(f.Component(ndx), f.PoolCombo(n)) << n;
        EXPECT_TRUE(f.IncComboSlots[n].InUse) << n;
    }
    EXPECT_FALSE(Logged("NoMoreComboBoxes"));
    EXPECT_EQ(TakeFreeCombo(), -1);
    EXPECT_TRUE(Logged("NoMoreComboBoxes"));

    // All other slots are in use, so the next request has to find slot 7. A search that only moved
    // forward from the last slot taken would miss it.
    f.IncComboSlots[7].InUse = false;  // given back
    EXPECT_EQ(TakeFreeCombo(), f.IncComboSlots[7].ComponentNdx);
}

TEST_F(FieldKindsTest, AFieldWithoutAFreeComboStaysAPlainEdit)
{
    TDataEntryForm& f = Created();
    for (int n = 1; n <= DEComboPoolSize; ++n)
        ASSERT_GE(TakeComboForField(n), 0);
    tBevels& b = InputFields.Bevels[31];
    // The refusal has to overwrite these old values with kind 0 and index -1, or the field would
    // still pass for a special one and point to component 5.
    b.Kind = 2;  // whatever an earlier screen left
    b.SpecialNdx = 5;
    EXPECT_EQ(TakeComboForField(31), -1);
    EXPECT_EQ(b.Kind, 0);
    EXPECT_EQ(b.SpecialNdx, -1);
    EXPECT_TRUE(Logged("NoMoreComboBoxes-PlainEdit=31"));
    EXPECT_NE(f.PoolEdit(31), nullptr);  // the field's own edit is there to be built
}

TEST_F(FieldKindsTest, WithoutAFormThereIsNoCombo)
{
    // The fixture's SetUp creates no form, so there is no pool to search. The result and the log
    // entry are the same as for a pool that is used up.
    EXPECT_EQ(TakeFreeCombo(), -1);
    EXPECT_TRUE(Logged("NoMoreComboBoxes"));
}

TEST_F(FieldKindsTest, PoolCombosAreIncrementalSearchCombos)
{
    TDataEntryForm& f = Created();
    TIncCombo* combo = f.PoolCombo(1);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Delimiter(), ';');
    pf::TStringList items;
    items.Add("CA;California");
    items.Add("NY;New York");
    combo->SetItems(items);
    // A lower-case "n" selects "NY;New York", so the search ignores case. The combo then shows
    // only "NY", the part before the delimiter.
    QTest::keyClicks(combo, "n");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "NY");
}

}  // namespace
