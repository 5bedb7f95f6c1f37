/*
 * Checks how file names are told apart as absolute or relative, resolved against a base folder,
 * copied, and how folders are read from a family's ini file. The fixture clears the variables and
 * the folder records before and after a test, because both are shared state that the tests change.
 * Name rules are checked as tables of input and expected text. The copy and ini tests put real
 * files in the application folder and look at the outcome.
 */
#include "support/shell_fixture.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/paths.h"
#include "services/variables.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class PathsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetVariablesForTests();
        ResetFoldersForTests();
    }
    void TearDown() override
    {
        ResetVariablesForTests();
        ResetFoldersForTests();
        ShellFixture::TearDown();
    }
};

TEST_F(PathsTest, AbsoluteNames)
{
    struct Case
    {
        std::string path;
        bool absolute;
    };
    // A drive letter, a double backslash or a leading slash makes a name absolute. One leading
    // backslash does not, and neither does an empty name.
    const std::vector<Case> cases = {
        {"C:\\data\\a.htm", true},
        {"\\\\server\\share\\a.htm", true},
        {"/opt/selvane/a.htm", true},
        {"runfiles\\menu.htm", false},
        {"menu.htm", false},
        {"\\runfiles\\menu.htm", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST_F(PathsTest, ResolvePathTable)
{
    SetQLvariable("Drive", "D:\\shared");
    SetQLvariable("Sub", "orders");
    const std::string app = pf::AppDir();
    struct Case
    {
        std::string path;
        std::string base;
        std::string expected;
    };
    // Variables are filled in before the name is judged: %%Drive%% gives D:\shared\a.htm, which is
    // absolute, so the base is dropped, while %%Sub%% gives orders\a.htm, which is joined to
    // C:\data. An unknown variable stays as text. A base that already ends in either kind of slash
    // gets no second one.
    const std::vector<Case> cases = {
        {"<APPDIR>\\html\\a.htm", "", app + "\\html\\a.htm"},
        {"<appdir>\\html\\a.htm", "C:\\data", app + "\\html\\a.htm"},
        {"<AppDir>\\x<APPdir>", "", app + "\\x" + app},
        {"menu.htm", "C:\\data", "C:\\data\\menu.htm"},
        {"menu.htm", "C:\\data\\", "C:\\data\\menu.htm"},
        {"menu.htm", "/srv/html/", "/srv/html/menu.htm"},
        {"menu.htm", "", "menu.htm"},
        {"runfiles\\menu.htm", app, app + "\\runfiles\\menu.htm"},
        {"\\\\server\\share\\a.htm", "C:\\data", "\\\\server\\share\\a.htm"},
        {"E:\\a.htm", "C:\\data", "E:\\a.htm"},
        {"%%Drive%%\\a.htm", "C:\\data", "D:\\shared\\a.htm"},
        {"%%Sub%%\\a.htm", "C:\\data", "C:\\data\\orders\\a.htm"},
        {"%%Unknown%%\\a.htm", "C:\\data", "C:\\data\\%%Unknown%%\\a.htm"},
        {"", "C:\\data", "C:\\data\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.path, c.base), c.expected) << c.path << " | " << c.base;
}

TEST_F(PathsTest, ButtonGraphicPathPutsRelativeNamesInTheFolder)
{
    // The folder carries its closing backslash, so the expected results are plain joins. Absolute
    // names ignore the folder.
    Folders.ButtonGraphicFolder = "C:\\pics\\";
    EXPECT_EQ(ButtonGraphicPath("ok.bmp"), "C:\\pics\\ok.bmp");
    EXPECT_EQ(ButtonGraphicPath("sub\\ok.bmp"), "C:\\pics\\sub\\ok.bmp");
    EXPECT_EQ(ButtonGraphicPath("E:\\ok.bmp"), "E:\\ok.bmp");
    EXPECT_EQ(ButtonGraphicPath("/srv/ok.bmp"), "/srv/ok.bmp");
}

TEST_F(PathsTest, CopyResolvedFileResults)
{
    // Stored as Source.txt but asked for as source.TXT, so the copy succeeds only if the lookup
    // ignores case.
    WriteAppFile("runfiles/Source.txt", "payload");
    // Relative target: beside the source.
    EXPECT_EQ(CopyResolvedFile("runfiles\\source.TXT", "copy.txt"), 0);
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/copy.txt")), "payload");
    // The application-folder token and an absolute target; an existing target is replaced.
    WriteAppFile("out/old.txt", "old");
    EXPECT_EQ(CopyResolvedFile("<APPDIR>\\runfiles\\Source.txt", AppPath("out/old.txt")), 0);
    EXPECT_EQ(ReadWholeFile(AppPath("out/old.txt")), "payload");

    // Result 1 means the source was not found, and no target may be left behind. Result 2 means
    // the target could not be written: its folder is missing or it is the source itself.
    EXPECT_EQ(CopyResolvedFile("runfiles\\missing.txt", "copy2.txt"), 1);
    EXPECT_FALSE(std::filesystem::exists(AppPath("runfiles/copy2.txt")));
    EXPECT_EQ(CopyResolvedFile("runfiles\\Source.txt", "no-such-folder\\copy.txt"), 2);
    EXPECT_EQ(CopyResolvedFile("runfiles\\Source.txt", "Source.txt"), 2);  // onto itself
}

TEST_F(PathsTest, FamilyIniFolders)
{
    using Getter = std::string (*)(const std::string&);
    struct Case
    {
        Getter get;
        const char* key;
        const char* defaultFolder;
    };
    const std::vector<Case> cases = {
        {GetHTMLFolder, "HTML", "\\html\\"},
        {GetButtonGraphicFolder, "BUTTONGRAPHIC", "\\buttongraphic\\"},
        {GetComboFolder, "COMBO", "\\combo\\"},
        {GetFormFolder, "FORM", "\\custom\\"},
    };
    const std::string app = pf::AppDir();
    const std::string ini = AppPath("family.ini");
    for (const Case& c : cases) {
        // The previous pass leaves an ini with an empty key, so it has to go before the default
        // can be checked.
        std::filesystem::remove(ini);
        EXPECT_EQ(c.get(ini), app + c.defaultFolder) << c.key << " without the file";
        // HTML stands in a foreign section here; a lookup that ignored sections would return x.
        WriteAppFile("family.ini", "[Other]\r\nHTML=x\r\n");
        EXPECT_EQ(c.get(ini), app + c.defaultFolder) << c.key << " without the key";
        // The section name is in lower case and still matches, and the getter adds the closing
        // backslash.
        WriteAppFile("family.ini", std::string("[quillon]\r\n") + c.key + "=C:\\family\\files\r\n");
        EXPECT_EQ(c.get(ini), "C:\\family\\files\\") << c.key << " closed";
        WriteAppFile("family.ini", std::string("[Quillon]\r\n") + c.key + "=C:\\family\\files\\\r\n");
        EXPECT_EQ(c.get(ini), "C:\\family\\files\\") << c.key << " already closed";
        // A key with no value differs from a missing key: the result is empty, with neither the
        // default folder nor a backslash.
        WriteAppFile("family.ini", std::string("[Quillon]\r\n") + c.key + "=\r\n");
        EXPECT_EQ(c.get(ini), "") << c.key << " empty";
    }
}

}  // namespace
