/*
 * Checks LoadSpecialDataEntryFields, which finds a set name in DDlistNames, reads the file given
 * by the matching DDlistPaths slot and fills the definition table, with the saved defaults placed
 * after the file's own entries. The tests write input files into the application folder, call the
 * loader and inspect the global SpecialFields record. That record and SessionState outlive a test,
 * so the fixture resets both before and after each one. Slot 3 is named in SetUp, but its file
 * exists only where a test writes it.
 */
#include "support/shell_fixture.h"

#include "platform/fs/app_folder.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"

#include <string>
#include <vector>

namespace {

class SpecialFieldsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSpecialFieldsForTests();
        ResetSessionStateForTests();
        SessionState.CurrentUserName = "anna";
        // The name and the path share index 3, which is how the loader gets from a set name to its
        // file. $APPDIR is left in the path for the loader to resolve.
        SpecialFields.DDlistNames[3] = "DDset4";
        SpecialFields.DDlistPaths[3] = "$APPDIR/runfiles/dd4.txt";
    }
    void TearDown() override
    {
        ResetSpecialFieldsForTests();
        ResetSessionStateForTests();
        ShellFixture::TearDown();
    }

    // One definition line as the settings editor writes it: TAB, line number, TAB, each field + TAB.
    static std::string Line(int number, const std::vector<std::string>& fields)
    {
        // A short vector gives a line that ends early, not one padded with empty fields: {"True",
        // "Short"} with number 8 becomes TAB 8 TAB True TAB Short TAB CR LF.
        std::string line = "\t" + std::to_string(number) + "\t";
        for (const std::string& f : fields)
            line += f + "\t";
        return line + "\r\n";
    }
};

TEST_F(SpecialFieldsTest, LoadsTheNamedSetThenTheSavedDefaults)
{
    const std::string items = WriteAppFile("combo/items.txt", "a\r\nb\r\n");
    WriteAppFile("combo/anna.txt", "x\r\n");
    // Row and the item are values that a load from the file leaves at 0 and empty, so finding them
    // in the last entry shows that the saved record came through whole. Its EntryNumber of 1 must
    // not survive, because three file entries come before it.
    TSpecialDataEntryField saved;
    saved.InUse = 1;
    saved.Label = "Default";
    saved.EntryNumber = 1;
    saved.Row = 4;
    saved.Title = "saved title";
    saved.Items.Add("kept item");
    SpecialFields.SavedSpecialDataEntryFields = {saved};

    const std::string appDir = pf::AppDir();
    WriteAppFile("runfiles/dd4.txt",
                 Line(1, {"True", "Customer", "Left", "desc", items, "Title", ",", "2", "5", "6"}) +
                     Line(2, {"False", "Off", "Left", "", items, "", "", "", "", ""}) +
                     Line(3, {"True", "", "Left", "", items, "", "", "", "", ""}) +
                     Line(4, {"True", "NoPath", "Left", "", "", "", "", "", "", ""}) +
                     Line(5, {"True", "Missing", "Top", "", appDir + "/combo/none.txt", "", "", "", "", ""}) +
                     Line(6, {"True", "Later", "Top", "", "$PATH\\combo\\list.txt", "", "", "x", "", ""}) +
                     Line(7, {"True", "User", "Top", "", appDir + "/combo/$log.txt", "", ";", "", "", ""}) +
                     Line(8, {"True", "Short"}) + "\r\n" +
                     Line(9, {"True", "AfterBlank", "Left", "", items, "", "", "", "", ""}));

    // The letter case differs from the stored "DDset4" on purpose: set names match without regard
    // to case.
    LoadSpecialDataEntryFields("ddSET4");
    const auto& defs = SpecialFields.SpecialDataEntryFields;
    ASSERT_EQ(SpecialFields.DDdefCount, 4);
    ASSERT_EQ(defs.size(), 4u);

    EXPECT_EQ(defs[0].InUse, 1);
    EXPECT_EQ(defs[0].EntryNumber, 1);
    EXPECT_EQ(defs[0].Label, "Customer");
    EXPECT_EQ(defs[0].LabelPosition, "Left");
    EXPECT_EQ(defs[0].SourcePath, items);
    EXPECT_EQ(defs[0].Title, "Title");
    EXPECT_EQ(defs[0].Delimiter, ",");
    EXPECT_EQ(defs[0].IgnoreLines, 2);
    EXPECT_EQ(defs[0].Row, 0);  // search row and column are not part of this load
    EXPECT_EQ(defs[0].Items.Count(), 0);

    EXPECT_EQ(defs[1].Label, "Later");  // kept although missing: "$path" is filled in later
    // The field holds "x", and text that is no number counts as 0 lines to ignore.
    EXPECT_EQ(defs[1].IgnoreLines, 0);
    EXPECT_EQ(defs[2].Label, "User");
    // $log in the path became the current user name, and the existence check passes because
    // combo/anna.txt was written above.
    EXPECT_EQ(defs[2].SourcePath, appDir + "/combo/anna.txt");
    EXPECT_EQ(defs[2].EntryNumber, 3);

    EXPECT_EQ(defs[3].Label, "Default");  // the saved defaults follow, renumbered
    EXPECT_EQ(defs[3].EntryNumber, 4);
    EXPECT_EQ(defs[3].Row, 4);
    EXPECT_EQ(defs[3].Title, "saved title");
    EXPECT_EQ(defs[3].Items[0], "kept item");
}

TEST_F(SpecialFieldsTest, AUserNameThatWouldLeadThePathElsewhereDropsTheDefinition)
{
    const std::string appDir = pf::AppDir();
    WriteAppFile("combo/anna.txt", "x\r\n");
    // This file sits exactly where "/combo/../secret.txt" leads. A check for a missing file would
    // therefore not drop the definition, so the empty table must come from the user name itself.
    WriteAppFile("secret.txt", "x\r\n");
    WriteAppFile("runfiles/dd4.txt",
                 Line(1, {"True", "User", "Top", "", appDir + "/combo/$log.txt", "", ";", "", "", ""}));
    SessionState.CurrentUserName = "../secret";
    LoadSpecialDataEntryFields("DDset4");
    EXPECT_TRUE(SpecialFields.SpecialDataEntryFields.empty());
    // The same definition file loads once the name is plain, which rules out a faulty line as the
    // cause of the empty result.
    SessionState.CurrentUserName = "anna";
    LoadSpecialDataEntryFields("DDset4");
    ASSERT_EQ(SpecialFields.SpecialDataEntryFields.size(), 1u);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[0].SourcePath, appDir + "/combo/anna.txt");
}

TEST_F(SpecialFieldsTest, UnknownNamesAndMissingFilesChangeNothing)
{
    TSpecialDataEntryField existing;
    existing.Label = "Existing";
    SpecialFields.SpecialDataEntryFields = {existing};
    // The count is a field of its own beside the vector, so the test has to set both to describe a
    // table with one entry.
    SpecialFields.DDdefCount = 1;

    LoadSpecialDataEntryFields("DDset9");  // no such set
    LoadSpecialDataEntryFields("");        // empty names of unused pairs are no match either
    LoadSpecialDataEntryFields("DDset4");  // its file is missing
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[0].Label, "Existing");
}

TEST_F(SpecialFieldsTest, ReadingEndsAtALineWithoutTabAndAtTheTableSize)
{
    const std::string items = WriteAppFile("combo/items.txt", "a\r\n");
    // These lines stop after the source path, the fifth field. That is enough for a definition to
    // be accepted. "Two" is valid as well but stands behind the line without a TAB.
    WriteAppFile("runfiles/dd4.txt", Line(1, {"True", "One", "Left", "", items}) + "garbage line\r\n" +
                                         Line(2, {"True", "Two", "Left", "", items}));
    LoadSpecialDataEntryFields("DDset4");
    ASSERT_EQ(SpecialFields.DDdefCount, 1);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[0].Label, "One");

    std::string many;
    for (int i = 1; i <= MaxSpecialDataEntryFields + 50; ++i)
        many += Line(i, {"True", "L" + std::to_string(i), "Left", "", items});
    WriteAppFile("runfiles/dd4.txt", many);
    // The file alone fills the table, so the three saved defaults find no room. The last label
    // stays L2000 instead of an empty one from these records.
    SpecialFields.SavedSpecialDataEntryFields.resize(3);
    LoadSpecialDataEntryFields("DDset4");
    EXPECT_EQ(SpecialFields.DDdefCount, MaxSpecialDataEntryFields);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields.back().Label, "L2000");
}

TEST_F(SpecialFieldsTest, AnEmptyFileLeavesOnlyTheSavedDefaults)
{
    // An empty file differs from a missing one: it counts as loaded, and the table is rebuilt from
    // the saved defaults alone. Those are kept here without any source path having been set.
    WriteAppFile("runfiles/dd4.txt", "");
    SpecialFields.SavedSpecialDataEntryFields.resize(2);
    SpecialFields.SavedSpecialDataEntryFields[1].Label = "second";
    LoadSpecialDataEntryFields("DDset4");
    ASSERT_EQ(SpecialFields.DDdefCount, 2);
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[1].Label, "second");
    EXPECT_EQ(SpecialFields.SpecialDataEntryFields[1].EntryNumber, 2);
}

}  // namespace
