/*
 * Checks that edits made through TIniFile change an ini file byte for byte as expected, and that
 * reads follow changes made by others. The first tests are tables: a row holds the bytes before,
 * one edit and the bytes after, and RunEditCases plays each row in a folder of its own. The later
 * tests keep one TIniFile object over several steps, so what it remembers from an earlier read
 * could show. The fixture at the end alters the file behind that object by rewriting or renaming
 * it, and sets its times to hide the change.
 */
#include "platform/fs/temp_dir.h"
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pftest::TempDir;

using Edit = std::function<bool(pf::TIniFile&)>;

// Packs one WriteString call for a table row, to be run later by RunEditCases on the object it
// opens for that row.
Edit Write(const std::string& section, const std::string& key, const std::string& value)
{
    // Captures by copy, so the edit does not depend on how long the caller's strings live.
    return [=](pf::TIniFile& ini) { return ini.WriteString(section, key, value); };
}

// One row of a table. The whole file is compared with the last field, so a row also proves that
// the lines it does not mention stayed as they were.
struct EditCase
{
    const char* what;
    std::string before;  // "<none>": no file
    Edit edit;
    std::string after;
};

// A file as people write them by hand: comments, odd spacing, blank lines, quoted values.
const std::string kHandmade = "; settings\r\n"
                              "[Main]\r\n"
                              "  FontSize = 9 \r\n"
                              "Caption=\"Selvane  \"\r\n"
                              "\r\n"
                              "; colours follow\r\n"
                              "[Colours]\r\n"
                              "Back=$FF\t; blue\r\n"
                              "\r\n"
                              "\r\n";

// Every edit in a table must return true, also one that finds nothing to change, such as deleting
// a missing key. An edit that should be refused cannot be a row here; it needs a test of its own.
void RunEditCases(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        // Names the row in each failure message up to the end of the loop body, as the checks
        // below are shared by all rows.
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.before != "<none>") dir.Write("test.ini", c.before);
        pf::TIniFile ini(dir / "test.ini");
        EXPECT_TRUE(c.edit(ini));
        EXPECT_EQ(dir.Read("test.ini"), c.after);
    }
}

// Names match without regard to case, and an existing key keeps the file's spelling: writing
// "fontsize" turns "  FontSize = 9 " into "FontSize=10", without the old blanks. A missing final
// line end is supplied only where more text follows. "[A]\r\nx=1" plus a new section gets two line
// ends, one to close x=1 and one for the blank line, while plus a key it becomes
// "[A]\r\nx=1\r\ny=2", again without an end.
TEST(IniWrite, ChangesOnlyWhatItMust)
{
    RunEditCases({
        {"existing key: its line only, spelling kept", kHandmade, Write("MAIN", "fontsize", "10"),
         "; settings\r\n[Main]\r\nFontSize=10\r\nCaption=\"Selvane  \"\r\n\r\n; colours follow\r\n"
         "[Colours]\r\nBack=$FF\t; blue\r\n\r\n\r\n"},
        {"new key: after the section's last key, before blank lines and comments", kHandmade,
         Write("Main", "Width", "80"),
         "; settings\r\n[Main]\r\n  FontSize = 9 \r\nCaption=\"Selvane  \"\r\nWidth=80\r\n\r\n; colours "
         "follow\r\n"
         "[Colours]\r\nBack=$FF\t; blue\r\n\r\n\r\n"},
        {"new key in the last section", kHandmade, Write("colours", "Fore", "0"),
         "; settings\r\n[Main]\r\n  FontSize = 9 \r\nCaption=\"Selvane  \"\r\n\r\n; colours follow\r\n"
         "[Colours]\r\nBack=$FF\t; blue\r\nFore=0\r\n\r\n\r\n"},
        {"new section: the file ends with a blank line already", kHandmade, Write("Keys", "Enter", "13,10"),
         kHandmade + "[Keys]\r\nEnter=13,10\r\n"},
        {"new section: a blank line goes before it", "[A]\r\nx=1\r\n", Write("B", "y", "2"),
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section: file without a final line end", "[A]\r\nx=1", Write("B", "y", "2"),
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key: file without a final line end", "[A]\r\nx=1", Write("A", "y", "2"), "[A]\r\nx=1\r\ny=2"},
        {"new key: section without keys", "[A]\r\n; nothing yet\r\n[B]\r\n", Write("A", "k", "v"),
         "[A]\r\nk=v\r\n; nothing yet\r\n[B]\r\n"},
        {"new key: duplicated section, the first one", "[A]\r\nx=1\r\n[B]\r\n[a]\r\nz=3\r\n",
         Write("A", "y", "2"), "[A]\r\nx=1\r\ny=2\r\n[B]\r\n[a]\r\nz=3\r\n"},
        {"duplicated key: the first one", "[A]\r\nx=1\r\nX=2\r\n", Write("A", "x", "9"),
         "[A]\r\nx=9\r\nX=2\r\n"},
        {"8-bit bytes pass through", "[A]\r\nk=\xE9\r\n", Write("A", "k", "\xFF\x80"),
         "[A]\r\nk=\xFF\x80\r\n"},
        {"empty value", "[A]\r\nk=1\r\n", Write("A", "k", ""), "[A]\r\nk=\r\n"},
        {"new file", "<none>", Write("Main", "k", "v"), "[Main]\r\nk=v\r\n"},
        {"empty file", "", Write("Main", "k", "v"), "[Main]\r\nk=v\r\n"},
        {"bytes before the first section stay", "\xEF\xBB\xBFk=0\r\n[A]\r\n", Write("A", "k", "1"),
         "\xEF\xBB\xBFk=0\r\n[A]\r\nk=1\r\n"},
        {"integer", "[A]\r\n", [](pf::TIniFile& ini) { return ini.WriteInteger("A", "n", -42); },
         "[A]\r\nn=-42\r\n"},
    });
}

// New lines take their ending from the file, and existing endings are not converted. In
// "[A]\nx=1\r\n" a single CR LF is enough for the added line to end in CR LF, yet the bare LF
// after [A] stays. A file with no line end at all gets CR LF.
TEST(IniWrite, KeepsTheLineEndingStyle)
{
    RunEditCases({
        {"LF", "[A]\nx=1\n", Write("A", "y", "2"), "[A]\nx=1\ny=2\n"},
        {"LF, new section", "[A]\nx=1\n", Write("B", "y", "2"), "[A]\nx=1\n\n[B]\ny=2\n"},
        {"CR", "[A]\rx=1\r", Write("A", "y", "2"), "[A]\rx=1\ry=2\r"},
        {"CR LF", "[A]\r\nx=1\r\n", Write("A", "y", "2"), "[A]\r\nx=1\r\ny=2\r\n"},
        {"any CR LF makes it CR LF", "[A]\nx=1\r\n", Write("A", "y", "2"), "[A]\nx=1\r\ny=2\r\n"},
        {"no line end yet", "[A]", Write("A", "y", "2"), "[A]\r\ny=2"},
    });
}

// The two calls differ in reach. DeleteKey removes every copy of the key, but only in the first
// section of that name, so x=4 under the second [a] stays. EraseSection removes all sections of
// the name. It cuts up to the next header, so erasing Main also takes the "; colours follow"
// comment that stands above [Colours].
TEST(IniWrite, DeleteKeyAndEraseSection)
{
    auto deleteKey = [](const std::string& section, const std::string& key) -> Edit {
        return [=](pf::TIniFile& ini) { return ini.DeleteKey(section, key); };
    };
    auto erase = [](const std::string& section) -> Edit {
        return [=](pf::TIniFile& ini) { return ini.EraseSection(section); };
    };
    RunEditCases({
        {"key line goes, the rest stays", kHandmade, deleteKey("main", "CAPTION"),
         "; settings\r\n[Main]\r\n  FontSize = 9 \r\n\r\n; colours follow\r\n[Colours]\r\nBack=$FF\t; "
         "blue\r\n\r\n\r\n"},
        {"every copy of the key in the first section", "[A]\r\nx=1\r\ny=2\r\nX=3\r\n[a]\r\nx=4\r\n",
         deleteKey("A", "x"), "[A]\r\ny=2\r\n[a]\r\nx=4\r\n"},
        {"last line without line end", "[A]\r\nx=1", deleteKey("A", "x"), "[A]\r\n"},
        {"missing key", "[A]\r\nx=1\r\n", deleteKey("A", "y"), "[A]\r\nx=1\r\n"},
        {"missing section", "[A]\r\nx=1\r\n", deleteKey("B", "x"), "[A]\r\nx=1\r\n"},
        {"section up to the next header", kHandmade, erase("MAIN"),
         "; settings\r\n[Colours]\r\nBack=$FF\t; blue\r\n\r\n\r\n"},
        {"last section", kHandmade, erase("colours"),
         "; settings\r\n[Main]\r\n  FontSize = 9 \r\nCaption=\"Selvane  \"\r\n\r\n; colours follow\r\n"},
        {"every occurrence", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n", erase("a"), "[B]\r\ny=2\r\n"},
        {"missing section", "[A]\r\nx=1\r\n", erase("B"), "[A]\r\nx=1\r\n"},
    });
}

// Reads and writes alternate on one object, so a value remembered from before a write would show
// up in the read after it.
TEST(IniWrite, NextReadSeesTheWrite)
{
    TempDir dir;
    dir.Write("test.ini", "[A]\r\nx=1\r\n");
    pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    // The quotes go in as part of the value and the next read takes them off, so the text read
    // back is not always the text written.
    ASSERT_TRUE(ini.WriteString("A", "x", "'quoted'"));
    EXPECT_EQ(ini.ReadString("A", "x", ""), "quoted");
    ASSERT_TRUE(ini.WriteInteger("B", "n", 31));
    EXPECT_EQ(ini.ReadInteger("b", "N", 0), 31);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(ini.DeleteKey("A", "x"));
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    ASSERT_TRUE(ini.EraseSection("B"));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(dir.Read("test.ini"), "[A]\r\n\r\n");  // the blank line written before [B] stays
}

// Each of these texts would change the structure of the file or not come back as written. The
// value "1\r\n[B]" would add a section header, and the key "k=x" would give the line "k=x=v",
// where the end of the key is lost. The call must return false and leave the file untouched.
TEST(IniWrite, RefusesWhatCannotBeWrittenOrReadBack)
{
    TempDir dir;
    const std::string content = "[A]\r\nx=1\r\n";
    dir.Write("test.ini", content);
    pf::TIniFile ini(dir / "test.ini");
    struct Case
    {
        const char* what;
        std::string section, key, value;
    };
    const std::vector<Case> cases = {
        {"empty section", "", "k", "v"},
        {"section holding ']'", "a]b", "k", "v"},
        {"section with blanks around", " A", "k", "v"},
        {"section with a line break", "A\r\n[B", "k", "v"},
        {"empty key", "A", "", "v"},
        {"key holding '='", "A", "k=x", "v"},
        {"key starting a comment", "A", ";k", "v"},
        {"key starting a section", "A", "[k", "v"},
        {"key with a blank after it", "A", "k ", "v"},
        {"key with a line break", "A", "k\nj", "v"},
        {"value with a line break", "A", "x", "1\r\n[B]"},
        {"value with a lone CR", "A", "x", "1\r2"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.what;
        // Compared after each row and not once at the end, so the message names the row that
        // changed the file.
        EXPECT_EQ(dir.Read("test.ini"), content) << c.what;
    }
}

// A missing file and an unusable one are told apart. Deleting from a path where nothing exists
// succeeds, as the key is already absent; deleting from a path that is a folder fails, as does
// writing to it.
TEST(IniWrite, FailsSafelyWhereTheFileCannotBeWritten)
{
    TempDir dir;
    // The backslashes have to count as folder separators. As ordinary characters of a Linux file
    // name they would name one file in a folder that does exist, and the write could succeed.
    pf::TIniFile inMissingFolder(dir.Path() + "\\missing\\test.ini");
    EXPECT_FALSE(inMissingFolder.WriteString("A", "k", "v"));
    EXPECT_FALSE(dir.Exists("missing"));
    EXPECT_TRUE(inMissingFolder.DeleteKey("A", "k"));  // nothing to delete: nothing to write
    EXPECT_TRUE(inMissingFolder.EraseSection("A"));
    EXPECT_FALSE(dir.Exists("missing"));

    dir.MakeDir("folder.ini");
    pf::TIniFile onDirectory(dir / "folder.ini");
    EXPECT_FALSE(onDirectory.WriteString("A", "k", "v"));
    EXPECT_FALSE(onDirectory.DeleteKey("A", "k"));
    EXPECT_FALSE(onDirectory.EraseSection("A"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

// Someone else edits the file between two reads; the edit must show, even when the file keeps its size.
class IniExternalChangeTest : public ::testing::Test
{
protected:
    // The value is a single digit, so tests can swap it for another and keep the file at 10 bytes;
    // the size then gives no hint of the change.
    void SetUp() override { dir.Write("test.ini", "[A]\r\nx=1\r\n"); }

    // Rewrites the file in place (same inode), as an editor that saves over the old file does.
    void RewriteInPlace(const std::string& bytes) const
    {
        // O_TRUNC empties the existing file and keeps its inode. Without O_CREAT the open fails if
        // the file is missing, so a new file cannot slip in unnoticed.
        const int fd = ::open((dir / "test.ini").c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    // Writes a new file and renames it over the old one (new inode), as most editors save.
    void ReplaceByRename(const std::string& bytes) const
    {
        // The new file is written beside the old one, which keeps the rename within one file
        // system, where it replaces the target in a single step.
        dir.Write("test.ini.swp", bytes);
        std::filesystem::rename(dir / "test.ini.swp", dir / "test.ini");
    }
    // Dates the file an hour back, out of the window in which its timestamps are not trusted.
    void MakeOld(timespec* stamp = nullptr) const
    {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        // utimensat takes the access time first and the modification time second; both get the
        // same value here.
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "test.ini").c_str(), times, 0), 0);
        if (stamp != nullptr) *stamp = times[1];
    }
    // Puts back a time taken from MakeOld. It has to run after the rewrite or rename, which leaves
    // a newer modification time. The change time cannot be set this way: the kernel moves it to
    // the present.
    void SetModified(const timespec& stamp) const
    {
        const timespec times[2] = {stamp, stamp};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "test.ini").c_str(), times, 0), 0);
    }

    TempDir dir;
};

// The steps follow each other so fast that the file times may be equal, and the size is the same
// too. The second rewrite checks that a reread after one change does not hide the next.
TEST_F(IniExternalChangeTest, SameSizeRewriteInPlaceAtOnce)
{
    const pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    RewriteInPlace("[A]\r\nx=2\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    RewriteInPlace("[A]\r\nx=3\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "3");
}

TEST_F(IniExternalChangeTest, SameSizeReplaceByRenameAtOnce)
{
    const pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    ReplaceByRename("[A]\r\nx=2\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    ReplaceByRename("[A]\r\nx=3\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "3");
}

TEST_F(IniExternalChangeTest, OldFileRewrittenWithItsTimestampPutBack)
{
    timespec stamp{};
    MakeOld(&stamp);
    const pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");  // served from the parsed content
    RewriteInPlace("[A]\r\nx=2\r\n");
    SetModified(stamp);  // same inode, size and modification time: only the change time differs
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
}

TEST_F(IniExternalChangeTest, OldFileReplacedByRenameWithTheSameTimestamp)
{
    timespec stamp{};
    MakeOld(&stamp);
    const pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    ReplaceByRename("[A]\r\nx=2\r\n");
    SetModified(stamp);  // as an unpacker that keeps file times would leave it: only the inode tells
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
}

// A file that disappears reads as empty, with no sections and the caller's default for a value.
// The object must also pick up the new file once it is there.
TEST_F(IniExternalChangeTest, FileDeletedAndCreatedAgain)
{
    const pf::TIniFile ini(dir / "test.ini");
    EXPECT_TRUE(ini.SectionExists("A"));
    std::filesystem::remove(dir / "test.ini");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("A", "x", "def"), "def");
    dir.Write("test.ini", "[B]\r\n");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"B"});
}

// The object has read the file before y=5 was added from outside. A write built on that earlier
// content would drop y; instead z has to land after it.
TEST_F(IniExternalChangeTest, WriteStartsFromTheFileAsItIsNow)
{
    pf::TIniFile ini(dir / "test.ini");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    RewriteInPlace("[A]\r\nx=1\r\ny=5\r\n");
    ASSERT_TRUE(ini.WriteString("A", "z", "6"));
    EXPECT_EQ(dir.Read("test.ini"), "[A]\r\nx=1\r\ny=5\r\nz=6\r\n");
}

}  // namespace
