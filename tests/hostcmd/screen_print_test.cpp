// Printing from the main window: the system menu's captures, the hand-off of a captured page to the
// desktop's browser, and the print server's start.
#include "hostcmd/following_windows.h"
#include "platform/app/process.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"
#include "support/dialog_recorder.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

class ScreenPrintTest : public TextLogFixture
{
};

// One system-menu command under one configuration. Consumed stands for two results: the command
// was taken, and a capture now waits.
struct SysCommandCase
{
    const char* Config;
    int Command;
    bool Consumed;
    const char* Logged;  // "" when nothing is logged
    bool WholeScreen;
};

TEST_F(ScreenPrintTest, TheSystemMenuCommandsAskForACapture)
{
    // The low four bits are masked off before comparing: 0x103 becomes 0x100, which is 256. 272 is
    // 0x110, so it stays a different command after masking.
    const SysCommandCase cases[] = {
        {"", 256, true, "TGUIForm-SC_PRINTSCREEN", true},
        {"", 0x103, true, "TGUIForm-SC_PRINTSCREEN", true},  // the low four bits are the system's own
        {"", 272, true, "TGUIForm-SC_PRINTWINDOW", false},
        {"[Menus]\naddPrintScreenToSystemMenu=False\n", 256, false, "", false},
        {"[Menus]\naddPrintScreenToSystemMenu=False\n", 272, false, "", false},
        {"", 0xF140, false, "", false},
    };
    for (const SysCommandCase& c : cases) {
        // The later rows expect no print line in the log, so every case has to begin without the
        // lines of the rows before it.
        SetUp();
        WriteConfig(c.Config);
        TGUIform form;
        form.FormCreate();
        SCOPED_TRACE(std::string(c.Config) + std::to_string(c.Command));
        EXPECT_EQ(MainWindowSysCommand(c.Command), c.Consumed);
        EXPECT_EQ(ScreenCapture.CapturePending, c.Consumed);
        if (c.Consumed) {
            EXPECT_TRUE(Logged(c.Logged));
            EXPECT_EQ(ScreenCapture.CaptureKeyMode, c.WholeScreen);
        } else {
            // The common beginning of both log lines, so this rules out either capture.
            EXPECT_FALSE(Logged("TGUIForm-SC_PRINT"));
        }
        // A request left pending would make the next case look as if its command had been taken.
        ResetScreenCaptureForTests();
    }
}

TEST_F(ScreenPrintTest, ThePrintButtonAsksForAWindowCapture)
{
    TGUIform form;
    form.PrintBtnClick();
    EXPECT_TRUE(ScreenCapture.CapturePending);
    EXPECT_FALSE(ScreenCapture.CaptureKeyMode);
    ResetScreenCaptureForTests();
}

TEST_F(ScreenPrintTest, ThePageGoesToTheBrowserAndAMissingOneIsTold)
{
    WriteConfig("[Application]\nshowPrintScreenInDefaultBrowser=True\n");
    // The file that is opened is the page, so an image alone still counts as a missing file.
    WriteAppFile("runfiles/WindowImage.bmp", "BM");  // the capture wrote its image but not the page
    DialogRecorder dialogs;
    TGUIform form;
    form.CallQLscreenPrint();
    EXPECT_TRUE(Logged("CallQLscreenPrint2"));
    EXPECT_TRUE(Logged("CallQLscreenPrint6-EFresult=2"));
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "File Not Found: ExecuteFile(" + pf::AppDir() + "\\runfiles\\WindowImage.htm");
}

TEST_F(ScreenPrintTest, WithoutAProgramForThePageTheMessageSaysSo)
{
    WriteConfig("[Application]\nshowPrintScreenInDefaultBrowser=True\n");
    WriteAppFile("runfiles/WindowImage.htm", "<img src=\"WindowImage.bmp\">");
    // No desktop opener can be found.
    const QByteArray path = qgetenv("PATH");
    // The search for an opener is sent to the test's own folder. The old path comes back right
    // after the call, before any check can fail, because the variable belongs to the whole
    // process.
    qputenv("PATH", dir.path().toLocal8Bit());
    DialogRecorder dialogs;
    TGUIform form;
    form.CallQLscreenPrint();
    qputenv("PATH", path);
    // With the page present the log shows step 3 here; the test with the missing page sees step 2.
    EXPECT_TRUE(Logged("CallQLscreenPrint3"));
    EXPECT_TRUE(Logged("CallQLscreenPrint6-EFresult=31"));
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "There is no application associated with the given file name extension: ExecuteFile(" + pf::AppDir() +
                  "\\runfiles\\WindowImage.htm");
}

TEST_F(ScreenPrintTest, ThePrintServerStartsWithoutArguments)
{
    RecordingProgram server("printserver", 0, dir.path().toStdString());
    DialogRecorder dialogs;
    TGUIform form;
    form.PrintServerBtnClick();
    // The button does not wait for the program, so the test must, before it asks whether it ran
    // and with what.
    ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    EXPECT_TRUE(server.Ran());
    EXPECT_TRUE(server.Arguments().empty());
    // A missing one is nobody's business but its own.
    std::filesystem::remove(server.Path());
    // Unlike a missing page, a missing server raises no message.
    form.PrintServerBtnClick();
    EXPECT_EQ(dialogs.Count(), 0);
}

}  // namespace
