/*
 * Checks the file helpers that let a program use backslashes and any letter case on a POSIX file
 * system. ResolveName turns a written name into the one on disk, component by component, and the
 * query, read, write, copy, rename and folder helpers are called with names that only work after
 * that step. The name helpers, by contrast, work on the text alone. Fixtures build a small tree in
 * a temporary folder with known spelling, and results are checked through that folder's own path,
 * so a wrong match is not hidden by the code under test.
 */
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using pftest::TempDir;

// Turns a real path into the form a program would write; only the separators change.
std::string Backslashed(std::string s)
{
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so it is sorted. The order is by byte,
    // which puts capitals before small letters: "Old" comes before "main.ini".
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AppFolder, StoresPosixFormWithoutTrailingSeparator)
{
    // The folder is shared by the whole process, so it is put back at the end. The loop uses
    // EXPECT, which carries on after a failure, so the restore is still reached.
    const std::string saved = pf::AppDir();
    struct Case
    {
        std::string given, stored;
    };
    // Backslashes become slashes and one trailing separator goes, except for the root, which would
    // otherwise become empty.
    const std::vector<Case> cases = {
        {"/opt/selvane", "/opt/selvane"},
        {"/opt/selvane/", "/opt/selvane"},
        {"\\opt\\selvane\\", "/opt/selvane"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        pf::SetAppDir(c.given);
        EXPECT_EQ(pf::AppDir(), c.stored) << "given " << c.given;
    }
    pf::SetAppDir(saved);
}

class ResolveNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("RunFiles/Keys/VKeys.txt", "k");
        // Two names that differ in case only, so the fixture needs a case-sensitive file system.
        dir.Write("RunFiles/Data.ini", "upper");
        dir.Write("RunFiles/data.ini", "lower");
        // A single byte above 0x7F, not valid UTF-8, so names have to be handled as bytes.
        dir.Write("RunFiles/caf\xC9.txt", "8bit");
        dir.Write("RunFiles/2024/notes", "n");
    }
    TempDir dir;
};

TEST_F(ResolveNameTest, MatchesEachComponentIgnoringCase)
{
    const std::string root = Backslashed(dir.Path());
    struct Case
    {
        std::string written, resolved;
    };
    // Doubled separators, "." and ".." stay as written; only the spelling of the components
    // changes. For DATA.INI neither file matches exactly, so Data.ini is taken, as D (0x44) sorts
    // before d (0x64).
    const std::vector<Case> cases = {
        {"\\RunFiles\\Keys\\VKeys.txt", "/RunFiles/Keys/VKeys.txt"},
        {"\\runfiles\\keys\\vkeys.txt", "/RunFiles/Keys/VKeys.txt"},
        {"\\RUNFILES\\kEyS\\VKEYS.TXT", "/RunFiles/Keys/VKeys.txt"},
        {"\\runfiles/keys\\vkeys.TXT", "/RunFiles/Keys/VKeys.txt"},
        {"\\runfiles\\keys\\", "/RunFiles/Keys/"},
        {"\\runfiles\\\\keys", "/RunFiles//Keys"},
        {"\\runfiles\\.\\keys\\..\\KEYS\\vkeys.txt", "/RunFiles/./Keys/../Keys/VKeys.txt"},
        // A missing tail keeps the letters the program wrote; the folders above it are the real ones.
        {"\\runfiles\\keys\\New.TXT", "/RunFiles/Keys/New.TXT"},
        {"\\runfiles\\NewDir\\Sub\\vkeys.txt", "/RunFiles/NewDir/Sub/vkeys.txt"},
        {"\\runfiles\\keys\\vkeys.txt\\below", "/RunFiles/Keys/VKeys.txt/below"},
        {"\\runfiles\\2024\\NOTES", "/RunFiles/2024/notes"},
        // The exact name wins; otherwise the lowest in byte order of the names that differ in case only.
        {"\\runfiles\\data.ini", "/RunFiles/data.ini"},
        {"\\runfiles\\Data.ini", "/RunFiles/Data.ini"},
        {"\\runfiles\\DATA.INI", "/RunFiles/Data.ini"},
        // Only ASCII letters fold: 0xC9 and 0xE9 are different bytes.
        {"\\runfiles\\CAF\xC9.TXT", "/RunFiles/caf\xC9.txt"},
        {"\\runfiles\\caf\xE9.txt", "/RunFiles/caf\xE9.txt"},
    };
    // The temporary folder's own path goes in with its real spelling, so it comes back with
    // slashes and otherwise unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(pf::ResolveName(root + c.written), dir.Path() + c.resolved) << c.written;
}

TEST_F(ResolveNameTest, NamesWithoutFoldersToResolve)
{
    struct Case
    {
        std::string written, resolved;
    };
    // A drive prefix is left unresolved, with at most its separators changed, and a missing top
    // folder keeps its spelling, as there is nothing on disk to match.
    const std::vector<Case> cases = {
        {"", ""},
        {"\\", "/"},
        {"C:\\Program Files\\Sub\\x.ini", "C:/Program Files/Sub/x.ini"},  // drive: as written
        {"c:relative.txt", "c:relative.txt"},
        {"\\no-such-top-folder-here\\Sub", "/no-such-top-folder-here/Sub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::ResolveName(c.written), c.resolved) << c.written;
}

TEST_F(ResolveNameTest, RelativeNameStaysRelative)
{
    const std::string saved = std::filesystem::current_path().string();
    // The working folder belongs to the whole process and is restored below. Only EXPECT checks
    // stand in between, so a failed one does not skip the restore.
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    EXPECT_EQ(pf::ResolveName("runfiles\\KEYS\\vkeys.txt"), "RunFiles/Keys/VKeys.txt");
    EXPECT_EQ(pf::ResolveName(".\\runfiles\\missing\\X"), "./RunFiles/missing/X");
    EXPECT_TRUE(pf::FileExists("RUNFILES\\keys\\vkeys.TXT"));
    ASSERT_EQ(::chdir(saved.c_str()), 0);
}

TEST_F(ResolveNameTest, SeesFilesThatAppearAndDisappear)
{
    const std::string name = Backslashed(dir.Path()) + "\\runfiles\\LATE.txt";
    // The same name is resolved three times as the file comes and goes, so an answer kept from an
    // earlier call would be wrong. While the file is missing, the last part keeps the written
    // capitals.
    EXPECT_EQ(pf::ResolveName(name), dir / "RunFiles/LATE.txt");
    dir.Write("RunFiles/late.txt", "x");
    EXPECT_EQ(pf::ResolveName(name), dir / "RunFiles/late.txt");
    std::filesystem::remove(dir / "RunFiles/late.txt");
    EXPECT_EQ(pf::ResolveName(name), dir / "RunFiles/LATE.txt");
}

// The last separator of either kind ends the path part, and the extension starts at the last dot
// after it. The dot in "/opt/app.d\readme" belongs to a folder, so that name has no extension.
// ".profile" is all extension, so changing it leaves just ".bak".
TEST(FileNames, HelpersAcceptBothSeparators)
{
    struct Case
    {
        std::string name, path, file, ext, changed;
    };
    // changed: ChangeFileExt(name, ".bak")
    const std::vector<Case> cases = {
        {"C:\\app\\runfiles\\vkeys.txt", "C:\\app\\runfiles\\", "vkeys.txt", ".txt",
         "C:\\app\\runfiles\\vkeys.bak"},
        {"/opt/app/runfiles/vkeys.txt", "/opt/app/runfiles/", "vkeys.txt", ".txt",
         "/opt/app/runfiles/vkeys.bak"},
        {"/opt/app\\runfiles/a.b.c", "/opt/app\\runfiles/", "a.b.c", ".c", "/opt/app\\runfiles/a.b.bak"},
        {"/opt/app.d\\readme", "/opt/app.d\\", "readme", "", "/opt/app.d\\readme.bak"},
        {"dir.x/", "dir.x/", "", "", "dir.x/.bak"},
        {"plain", "", "plain", "", "plain.bak"},
        {".profile", "", ".profile", ".profile", ".bak"},
        {"", "", "", "", ".bak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(pf::ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(pf::ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(pf::ChangeFileExt(c.name, ".bak"), c.changed) << c.name;
    }
    // An empty extension removes the old one together with its dot.
    EXPECT_EQ(pf::ChangeFileExt("a\\b.txt", ""), "a\\b");
}

// The separator that is added follows the name: "/opt/app" gets a slash, "/opt\app" a backslash,
// and a name without any separator a backslash as well. One that is already there, of either kind,
// is kept and not doubled. Excluding leaves a lone "/" as it is, since without it the root would
// be lost.
TEST(FileNames, TrailingDelimiters)
{
    struct Case
    {
        std::string name, included, excluded;
    };
    const std::vector<Case> cases = {
        {"C:\\app", "C:\\app\\", "C:\\app"},
        {"C:\\app\\", "C:\\app\\", "C:\\app"},
        {"/opt/app", "/opt/app/", "/opt/app"},
        {"/opt/app/", "/opt/app/", "/opt/app"},
        {"/opt\\app", "/opt\\app\\", "/opt\\app"},
        {"/opt/app\\", "/opt/app\\", "/opt/app"},
        {"runfiles", "runfiles\\", "runfiles"},
        {"/", "/", "/"},
        {"", "\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::IncludeTrailingPathDelimiter(c.name), c.included) << c.name;
        EXPECT_EQ(pf::ExcludeTrailingPathDelimiter(c.name), c.excluded) << c.name;
    }
}

class FileHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The length is given because the content holds a zero byte, where a plain literal would
        // end. Mixed case in the names makes the lookups below depend on name resolution.
        dir.Write("Conf/Main.INI", std::string("a\0b\x80\xFF", 5));
        dir.MakeDir("Conf/Old");
        base = Backslashed(dir.Path());
    }
    TempDir dir;
    std::string base;
};

TEST_F(FileHelpersTest, QueriesResolveNamesAndTellFilesFromFolders)
{
    EXPECT_TRUE(pf::FileExists(base + "\\conf\\main.ini"));
    // A folder is not a file, even though the name exists; FileSize treats it the same way and
    // gives -1.
    EXPECT_FALSE(pf::FileExists(base + "\\conf\\old"));
    EXPECT_FALSE(pf::FileExists(base + "\\conf\\none.ini"));
    EXPECT_TRUE(pf::DirectoryExists(base + "\\CONF\\OLD\\"));
    EXPECT_FALSE(pf::DirectoryExists(base + "\\conf\\main.ini"));
    EXPECT_EQ(pf::FileSize(base + "\\CONF\\MAIN.INI"), 5);
    EXPECT_EQ(pf::FileSize(base + "\\conf\\old"), -1);
    EXPECT_EQ(pf::FileSize(base + "\\conf\\none.ini"), -1);

    // Filled beforehand to show that a failed read empties the buffer and does not leave the old
    // content in it.
    std::string bytes = "stale";
    EXPECT_TRUE(pf::ReadFileBytes(base + "\\conf\\main.ini", bytes));
    EXPECT_EQ(bytes, std::string("a\0b\x80\xFF", 5));
    EXPECT_FALSE(pf::ReadFileBytes(base + "\\conf\\old", bytes));
    EXPECT_EQ(bytes, "");
    bytes = "stale";
    EXPECT_FALSE(pf::ReadFileBytes(base + "\\conf\\none.ini", bytes));
    EXPECT_EQ(bytes, "");

    // The reason, for callers that report it.
    int error = -1;
    EXPECT_TRUE(pf::ReadFileBytes(base + "\\conf\\main.ini", bytes, &error));
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(pf::ReadFileBytes(base + "\\conf\\none.ini", bytes, &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(pf::ReadFileBytes(base + "\\conf\\old", bytes, &error));
    // Opening a folder for reading can succeed on POSIX, so a folder has to be told apart from an
    // empty file; it is reported as EISDIR.
    EXPECT_EQ(error, EISDIR);
    EXPECT_FALSE(pf::ReadFileBytes("", bytes, &error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(FileHelpersTest, DeleteRemovesFilesOnly)
{
    EXPECT_FALSE(pf::DeleteFile(base + "\\conf\\old"));
    EXPECT_TRUE(dir.Exists("Conf/Old"));
    EXPECT_TRUE(pf::DeleteFile(base + "\\CONF\\main.ini"));
    EXPECT_FALSE(dir.Exists("Conf/Main.INI"));
    // The file is gone by now, and deleting a missing file counts as a failure.
    EXPECT_FALSE(pf::DeleteFile(base + "\\conf\\main.ini"));
}

TEST_F(FileHelpersTest, CopyHonoursFailIfExists)
{
    dir.Write("Conf/Other.ini", "other");
    EXPECT_TRUE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\conf\\Copy.ini", true));
    EXPECT_EQ(dir.Read("Conf/Copy.ini"), dir.Read("Conf/Main.INI"));

    // The check for an existing target uses the resolved name, so OTHER.INI collides with
    // Other.ini.
    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\conf\\OTHER.INI", true));
    EXPECT_EQ(dir.Read("Conf/Other.ini"), "other");
    // Overwriting goes into the file that exists and keeps its spelling; no second file appears
    // beside it.
    EXPECT_TRUE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\conf\\OTHER.INI", false));
    EXPECT_EQ(dir.Read("Conf/Other.ini"), dir.Read("Conf/Main.INI"));
    EXPECT_FALSE(dir.Exists("Conf/OTHER.INI"));

    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\CONF\\MAIN.INI", false));  // onto itself
    // Opening the target for writing would empty the source here, so the copy onto itself has to
    // be refused before that.
    EXPECT_EQ(dir.Read("Conf/Main.INI").size(), 5u);
    // The remaining failures in turn: missing source, folder as source, folder as target, and a
    // target whose folder does not exist.
    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\none.ini", base + "\\conf\\x.ini", false));
    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\old", base + "\\conf\\x.ini", false));
    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\conf\\old", false));
    EXPECT_FALSE(pf::CopyFile(base + "\\conf\\main.ini", base + "\\nofolder\\x.ini", false));
}

TEST_F(FileHelpersTest, RenameRefusesToReplaceButChangesLetterCase)
{
    dir.Write("Conf/Other.ini", "other");
    // The target resolves to another file, so the rename is refused and that file's content
    // survives.
    EXPECT_FALSE(pf::RenameFile(base + "\\conf\\main.ini", base + "\\conf\\other.ini"));
    EXPECT_EQ(dir.Read("Conf/Other.ini"), "other");

    // Here the target resolves to the source itself, which is no collision, and the new spelling
    // is taken from the name as written.
    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\MAIN.INI", base + "\\conf\\main.ini"));  // letter case only
    EXPECT_EQ(Entries(dir / "Conf"), (std::vector<std::string>{"Old", "Other.ini", "main.ini"}));
    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\main.ini", base + "\\conf\\main.ini"));
    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\main.ini", base + "\\conf\\main.ini.new"));
    EXPECT_TRUE(dir.Exists("Conf/main.ini.new"));
    // No main.ini exists at this point, so nothing matches and the file gets the letters given.
    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\MAIN.INI.NEW", base + "\\conf\\Main.Ini"));
    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\main.ini", base + "\\conf\\MAIN.ini"));
    EXPECT_EQ(Entries(dir / "Conf"), (std::vector<std::string>{"MAIN.ini", "Old", "Other.ini"}));

    EXPECT_TRUE(pf::RenameFile(base + "\\conf\\old", base + "\\conf\\Older"));
    EXPECT_TRUE(dir.Exists("Conf/Older"));
    EXPECT_FALSE(pf::RenameFile(base + "\\conf\\none", base + "\\conf\\x"));
}

TEST_F(FileHelpersTest, CreatingFolders)
{
    EXPECT_TRUE(pf::CreateDir(base + "\\conf\\New"));
    EXPECT_TRUE(dir.Exists("Conf/New"));
    EXPECT_FALSE(pf::CreateDir(base + "\\CONF\\NEW"));   // exists already
    EXPECT_FALSE(pf::CreateDir(base + "\\conf\\A\\B"));  // one level only
    EXPECT_FALSE(dir.Exists("Conf/A"));
    // Existing parts are matched to Conf and Old, and the missing A and B are created together.
    EXPECT_TRUE(
        pf::ForceDirectories(base + "\\CONF\\old\\A\\B\\"));  // real folders above, new ones as written
    EXPECT_TRUE(dir.Exists("Conf/Old/A/B"));
    // Folders that are already there count as success, unlike with CreateDir, and the lower-case
    // names must not create a second branch.
    EXPECT_TRUE(pf::ForceDirectories(base + "\\conf\\old\\a\\b"));
    EXPECT_EQ(Entries(dir / "Conf/Old"), std::vector<std::string>{"A"});
    // A file stands where a folder is needed, so nothing can be made below it.
    EXPECT_FALSE(pf::ForceDirectories(base + "\\conf\\main.ini\\sub"));
    EXPECT_FALSE(pf::ForceDirectories(""));
}

TEST_F(FileHelpersTest, WriteReplacesContentAndLeavesNoTemporaryFile)
{
    // Sets permissions that a newly created file would not normally have. A write that swaps in a
    // new file has to carry them over.
    ASSERT_EQ(::chmod((dir / "Conf/Main.INI").c_str(), 0640), 0);
    const std::string bytes("new\0\r\n\xFE", 7);
    EXPECT_TRUE(pf::WriteFileBytes(base + "\\conf\\main.ini", bytes));
    EXPECT_EQ(dir.Read("Conf/Main.INI"), bytes);
    struct stat st;
    ASSERT_EQ(::stat((dir / "Conf/Main.INI").c_str(), &st), 0);
    // The mask leaves the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Empty content still creates the file.
    EXPECT_TRUE(pf::WriteFileBytes(base + "\\conf\\Fresh.ini", ""));
    EXPECT_TRUE(dir.Exists("Conf/Fresh.ini"));
    EXPECT_EQ(dir.Read("Conf/Fresh.ini"), "");
    EXPECT_EQ(Entries(dir / "Conf"), (std::vector<std::string>{"Fresh.ini", "Main.INI", "Old"}));
}

TEST_F(FileHelpersTest, WriteFailsWithoutTouchingAnything)
{
    EXPECT_FALSE(pf::WriteFileBytes(base + "\\nofolder\\x.ini", "x"));
    EXPECT_FALSE(dir.Exists("nofolder"));
    EXPECT_FALSE(pf::WriteFileBytes(base + "\\conf\\old", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Conf/Old"));
    // Ends in a separator, so there is no file name to write to.
    EXPECT_FALSE(pf::WriteFileBytes(base + "\\conf\\", "x"));
    EXPECT_FALSE(pf::WriteFileBytes(base + "\\conf\\main.ini\\x", "x"));
    // The failed writes must not leave a partial or temporary file behind either.
    EXPECT_EQ(Entries(dir / "Conf"), (std::vector<std::string>{"Main.INI", "Old"}));
}

TEST_F(FileHelpersTest, WriteGoesThroughSymbolicLink)
{
    std::filesystem::create_symlink(dir / "Conf/Main.INI", dir / "Link.ini");
    EXPECT_TRUE(pf::WriteFileBytes(base + "\\link.ini", "through"));
    // The link has to stay a link. Replacing the file by the link's own name would put a plain
    // file there and leave the target with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Link.ini"));
    EXPECT_EQ(dir.Read("Conf/Main.INI"), "through");
}

TEST_F(FileHelpersTest, ReaderSeesOldOrNewContentNeverAMix)
{
    // The two contents share neither length nor letter, so a cut-off or mixed read matches neither
    // of them.
    const std::string older(100000, 'o');
    const std::string newer(150001, 'n');
    const std::string name = base + "\\conf\\main.ini";
    ASSERT_TRUE(pf::WriteFileBytes(name, older));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    // Reads as fast as it can while the main thread replaces the file, and counts any content that
    // is not exactly one of the two, which includes an empty or missing file.
    std::thread reader([&] {
        while (!done) {
            const std::string seen = dir.Read("Conf/Main.INI");
            if (seen != older && seen != newer) ++torn;
            ++reads;
        }
    });
    // In the loop the write stands to the left of &&, so it still runs after an earlier one has
    // failed.
    bool allWritten = true;
    for (int i = 0; i < 300; ++i)
        allWritten = pf::WriteFileBytes(name, i % 2 == 0 ? newer : older) && allWritten;
    // The writes may finish before the reader has done much. Waiting for 50 reads keeps the test
    // from passing with hardly any made.
    while (reads < 50)
        std::this_thread::yield();
    done = true;
    // The thread uses local variables by reference, so it must have ended before they go out of
    // scope and before torn is checked.
    reader.join();
    EXPECT_TRUE(allWritten);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(Entries(dir / "Conf"), (std::vector<std::string>{"Main.INI", "Old"}));
}

}  // namespace
