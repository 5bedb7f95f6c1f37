// CopyFiles copies the files its folder's fileList.txt names into runfiles: names trimmed, an existing
// file replaced, a missing one logged while the rest go on, and no name leading out of either folder.
#include "support/shell_fixture.h"

#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "services/file_helpers.h"
#include "services/records/session_settings.h"

#include <filesystem>

namespace {

class CopyFilesTest : public TextLogFixture
{
protected:
    std::string From() const { return pf::AppDir() + "\\runfiles\\largescreen"; }
};

TEST_F(CopyFilesTest, CopiesTheListedFilesIntoRunfiles)
{
    WriteAppFile("runfiles/largescreen/fileList.txt",
                 "  menu.css \r\nlogo.bmp\r\n\r\nmissing.htm\r\n..\\..\\secret.txt\r\n/etc/hostname\r\nlast.txt\r\n");
    WriteAppFile("runfiles/largescreen/menu.css", "large css");
    WriteAppFile("runfiles/largescreen/logo.bmp", "BMlarge");
    WriteAppFile("runfiles/largescreen/last.txt", "last");
    WriteAppFile("secret.txt", "secret");
    WriteAppFile("runfiles/menu.css", "small css");

    CopyFiles(From(), pf::AppDir() + "\\runfiles");

    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/menu.css")), "large css");  // trimmed and replaced
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/logo.bmp")), "BMlarge");
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/last.txt")), "last");  // the loop went on
    EXPECT_TRUE(Logged("CopyFiles=" + From() + "_to_" + pf::AppDir() + "\\runfiles"));
    EXPECT_TRUE(Logged("ErrorCopying-" + From() + "\\missing.htm"));
    EXPECT_TRUE(Logged("ErrorCopying-" + From() + "\\..\\..\\secret.txt"));
    EXPECT_TRUE(Logged("ErrorCopying-" + From() + "\\/etc/hostname"));
    EXPECT_FALSE(std::filesystem::exists(AppPath("runfiles/missing.htm")));
    EXPECT_FALSE(std::filesystem::exists(AppPath("../secret.txt")));
}

// The target folder is only logged: the files go to runfiles whatever it says.
TEST_F(CopyFilesTest, TheTargetIsAlwaysRunfiles)
{
    WriteAppFile("runfiles/smallscreen/fileList.txt", "a.txt\r\n");
    WriteAppFile("runfiles/smallscreen/a.txt", "A");
    CopyFiles(pf::AppDir() + "\\runfiles\\smallscreen", pf::AppDir() + "\\elsewhere");
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/a.txt")), "A");
    EXPECT_FALSE(std::filesystem::exists(AppPath("elsewhere")));
}

TEST_F(CopyFilesTest, AMissingListIsLogged)
{
    CopyFiles(From(), "T");
    EXPECT_TRUE(Logged(From() + "\\fileList.txt-DoesNotExist"));
}

}  // namespace
