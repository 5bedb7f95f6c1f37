/*
 * Exercises the lookup of application files, the creation of the default HTML page, the loading of
 * the custom HTML mapping and the start of the product video. The tests put files into the
 * application folder through the fixture, call a service and compare the returned name, the text
 * on disk or the filled table. Folders and CustomHTMLMapping are globals, so tests that change
 * them assign a fresh value before or after use.
 */
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "platform/fs/files.h"
#include "services/file_helpers.h"
#include "services/paths.h"

#include <fstream>
#include <sstream>

namespace {

using FileHelpersTest = ShellFixture;

TEST_F(FileHelpersTest, ResolveAppFileLooksInTheApplicationFolder)
{
    const std::string full = WriteAppFile("runfiles/Menu.htm", "<html/>");
    // Slashes and letter case differ from the file on disk. A hit replaces the name with the real
    // full path, a miss leaves it as it was.
    std::string name = "RUNFILES\\menu.HTM";
    EXPECT_TRUE(ResolveAppFile(name));
    EXPECT_EQ(name, full);

    std::string absolute = full;
    EXPECT_TRUE(ResolveAppFile(absolute));
    std::string missing = "runfiles\\none.htm";
    EXPECT_FALSE(ResolveAppFile(missing));
    EXPECT_EQ(missing, "runfiles\\none.htm");
}

TEST_F(FileHelpersTest, EnsureDefaultHTMLPageWritesThePageOnce)
{
    Folders.HTMLFolder = AppPath("html") + "\\";
    const std::string page = EnsureDefaultHTMLPage();
    const std::string written = ReadWholeFile(pf::ResolveName(page));
    EXPECT_EQ(written, "<HTML>\r\n<HEAD>\r\n<TITLE>Quillon</TITLE>\r\n</HEAD>\r\n<BODY><p align=center>\r\n"
                       "<a href=\"selectMe\">Select Me</a>\r\n</p></BODY>\r\n</HTML>\r\n");
    // Different content makes a second write visible: it would replace "mine".
    WriteAppFile("html/wbDefault.htm", "mine");
    EnsureDefaultHTMLPage();
    EXPECT_EQ(ReadWholeFile(AppPath("html/wbDefault.htm")), "mine");
    Folders = TFolders{};
}

TEST_F(FileHelpersTest, CustomHTMLMappingReadsKeyBarValueLines)
{
    WriteAppFile("runfiles/CustomHTMLfileMapping", "ORDERS|orders.htm\r\nno bar here\r\nSTOCK|a|b\r\n");
    CustomHTMLMapping = TCustomHTMLMapping{};
    LoadCustomHTMLfileMapping();
    EXPECT_FALSE(CustomHTMLMapping.Map[0].InUse);  // the switch is off

    CustomHTMLMapping.UseQadrikCustomHTML = true;
    LoadCustomHTMLfileMapping();
    EXPECT_TRUE(CustomHTMLMapping.Map[0].InUse);
    EXPECT_EQ(CustomHTMLMapping.Map[0].Key, "ORDERS");
    EXPECT_EQ(CustomHTMLMapping.Map[0].Value, "orders.htm");
    // The line without a bar takes no slot, so STOCK lands at index 1. Only its first bar splits,
    // which leaves "a|b" as the value.
    EXPECT_EQ(CustomHTMLMapping.Map[1].Key, "STOCK");
    EXPECT_EQ(CustomHTMLMapping.Map[1].Value, "a|b");
    EXPECT_FALSE(CustomHTMLMapping.Map[2].InUse);
}

TEST_F(FileHelpersTest, CustomHTMLMappingStopsAtTheTableSize)
{
    std::string lines;
    // Writes 20 lines more than there are slots. Line i goes to slot i, so K499 in the last slot
    // means a table of 500.
    for (int i = 0; i < MaxCustomHTMLMappings + 20; ++i)
        lines += "K" + std::to_string(i) + "|v\r\n";
    WriteAppFile("runfiles/CustomHTMLfileMapping", lines);
    CustomHTMLMapping = TCustomHTMLMapping{};
    CustomHTMLMapping.UseQadrikCustomHTML = true;
    LoadCustomHTMLfileMapping();
    EXPECT_EQ(CustomHTMLMapping.Map[MaxCustomHTMLMappings - 1].Key, "K499");
}

TEST_F(FileHelpersTest, ProductVideoWithoutADiscTellsTheUser)
{
    if (!FindCDROMDrive().empty()) GTEST_SKIP() << "an optical disc is mounted";
    DialogRecorder dialogs;
    const int result = PlayProductVideo();
    EXPECT_LE(result, 32);
    ASSERT_EQ(dialogs.Count(), 1);
    // The drive part is empty here, so the reported path starts at the slash.
    EXPECT_TRUE(dialogs.Last().text.startsWith(QStringLiteral("Path Not Found: /video/quillon.mpg")) ||
                dialogs.Last().text.startsWith(QStringLiteral("File Not Found: /video/quillon.mpg")));
}

}  // namespace
