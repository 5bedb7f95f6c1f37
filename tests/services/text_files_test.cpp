// Text files read line by line and the one routine that opens them.
#include "support/shell_fixture.h"

#include "platform/fs/app_folder.h"
#include "services/logging.h"
#include "services/text_files.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

class TextFilesTest : public TextLogFixture
{
protected:
    static std::vector<std::string> AllLines(TTextFile& f)
    {
        // Reads from the current position, not from the start, and leaves the file at its end. The
        // caller's next ReadLn relies on that to test reading past the end.
        std::vector<std::string> lines;
        while (!f.Eof()) lines.push_back(f.ReadLn());
        return lines;
    }
};

TEST_F(TextFilesTest, LinesEndAtEveryKindOfLineBreak)
{
    struct Case
    {
        const char* label;
        std::string text;
        std::vector<std::string> lines;
    };
    // A break ends a line and does not start another: "one\r\ntwo\r\n" has two lines, and a lone
    // break gives one empty line where an empty file gives none. The last row passes its length of
    // 4 explicitly, since the zero byte would otherwise cut the string short.
    const std::vector<Case> cases = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"no final break", "one\r\ntwo", {"one", "two"}},
        {"LF and lone CR", "a\nb\rc", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"a lone break", "\r\n", {""}},
        {"empty file", "", {}},
        {"bytes pass", std::string("\x80\xFF\0z", 4), {std::string("\x80\xFF\0z", 4)}},
    };
    for (const Case& c : cases) {
        TTextFile f;
        bool ok = false;
        assignAndResetTextFile(f, WriteAppFile("runfiles/lines.txt", c.text), ok);
        ASSERT_TRUE(ok) << c.label;
        EXPECT_EQ(AllLines(f), c.lines) << c.label;
        EXPECT_EQ(f.ReadLn(), "") << c.label;  // reading past the end gives nothing
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
}

TEST_F(TextFilesTest, OpensProgramStyleNamesAndLogsTheName)
{
    WriteAppFile("runfiles/Menu.htm", "<html>\r\n");
    TTextFile f;
    bool ok = false;
    // The file was written as runfiles/Menu.htm, so this name opens only if backslashes are
    // accepted and letter case is ignored. FileName and the log still show the name as given, not
    // the one found on disk.
    const std::string name = pf::AppDir() + "\\RUNFILES\\menu.HTM";
    assignAndResetTextFile(f, name, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f.FileName(), name);
    EXPECT_EQ(f.ReadLn(), "<html>");
    EXPECT_NE(Log().find("A&R_File-" + name), std::string::npos);
    EXPECT_EQ(Log().find("FileError-"), std::string::npos);
}

TEST_F(TextFilesTest, MissingFileOrFolderGivesFalseAndTheErrorNumber)
{
    struct Case
    {
        std::string name;
        int error;
    };
    WriteAppFile("runfiles/x.htm", "x");
    // A missing folder reports the same number as a missing file. A name that leads to a folder
    // has an error of its own.
    const std::vector<Case> cases = {
        {pf::AppDir() + "\\runfiles\\missing.htm", ENOENT},
        {pf::AppDir() + "\\nofolder\\missing.htm", ENOENT},
        {pf::AppDir() + "\\runfiles\\", EISDIR},
    };
    for (const Case& c : cases) {
        // The file starts out open with a line unread, and ok starts as true. A failed open must
        // therefore close the earlier text and write false, not merely leave both alone.
        TTextFile f = TTextFile::FromText("earlier.htm", "earlier\r\n");
        bool ok = true;
        assignAndResetTextFile(f, c.name, ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(f.IsOpen()) << c.name;
        EXPECT_TRUE(f.Eof()) << c.name;
        EXPECT_EQ(f.ReadLn(), "") << c.name;
        EXPECT_NE(Log().find("FileError-" + c.name + ":IOresult=" + std::to_string(c.error)), std::string::npos)
            << c.name;
    }
}

TEST_F(TextFilesTest, EmptyNameLeavesTheFileAlone)
{
    // The opposite of a failed open: an empty name is refused before the file is touched, so even
    // the reading position stays and the next line is "second".
    TTextFile f = TTextFile::FromText("held.htm", "first\r\nsecond\r\n");
    EXPECT_EQ(f.ReadLn(), "first");
    bool ok = true;
    assignAndResetTextFile(f, "", ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.FileName(), "held.htm");
    EXPECT_EQ(f.ReadLn(), "second");
    EXPECT_NE(Log().find("NoFileNameSpecified"), std::string::npos);
}

TEST_F(TextFilesTest, NothingIsLoggedWhileLoggingIsOff)
{
    LogState.LoggingEnabled = false;
    TTextFile f;
    bool ok = true;
    assignAndResetTextFile(f, pf::AppDir() + "\\missing.txt", ok);
    EXPECT_FALSE(ok);
    // LogState is global, so the flag is put back after the one call that must stay silent.
    LogState.LoggingEnabled = true;
    EXPECT_EQ(Log().find("missing.txt"), std::string::npos);
}

}  // namespace
