// Window image capture: a request waits 500 ms, then the intro form takes the image of a real window,
// writes it as a BMP with its page and starts the print program with "Preview=" and the setting.
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include "dataentry/build/de_appearance.h"
#include "platform/app/application.h"
#include "platform/app/process.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"
#include "shell/intro_form.h"
#include "shell/startup.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>

#include <stdexcept>

#include <filesystem>

namespace {

class WindowCaptureTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        WriteAppFile("runfiles/keep.txt", "");
        Forms.IntroForm = &intro;
        Forms.GUIform = &window;
        window.resize(320, 240);
        window.show();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        pf::WaitForStartedPrograms(5000);
        Forms.IntroForm = nullptr;
        Forms.GUIform = nullptr;
        TextLogFixture::TearDown();
    }
    // A request, its 500 ms and the capture message delivered.
    void Capture(bool wholeScreen)
    {
        RequestScreenCapture(wholeScreen);
        EXPECT_TRUE(ScreenCapture.CapturePending);
        clock.Advance(499);
        EXPECT_TRUE(ScreenCapture.CapturePending);
        clock.Advance(1);
        EXPECT_FALSE(ScreenCapture.CapturePending);
        QCoreApplication::processEvents();
    }
    std::string Image() const { return AppPath("runfiles/WindowImage.bmp"); }
    std::string Page() const { return AppPath("runfiles/WindowImage.htm"); }

    FakeClock clock;
    TIntroForm intro;
    TGUIform window;
};

TEST_F(WindowCaptureTest, TheWindowInFrontIsWrittenAsBmpWithItsPageAndPrinted)
{
    for (const char* preview : {"True", "False"}) {
        SCOPED_TRACE(preview);
        WriteConfig(std::string("[Application]\r\nshowPrintPreviewForm=") + preview + "\r\n");
        std::filesystem::remove(Image());
        RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
        Capture(false);
        EXPECT_TRUE(Logged("WindowImageCapture-False"));
        EXPECT_TRUE(Logged("End-WindowImageCapture"));
        ASSERT_TRUE(std::filesystem::exists(Image()));
        EXPECT_EQ(ReadWholeFile(Image()).substr(0, 2), "BM");
        const QImage image(QString::fromStdString(Image()), "BMP");
        EXPECT_EQ(image.size(), window.grab().size());
        EXPECT_NE(ReadWholeFile(Page()).find("<IMG SRC=\"WindowImage.bmp\">"), std::string::npos);
        ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
        EXPECT_EQ(printer.Arguments(), std::vector<std::string>{std::string("Preview=") + preview});
    }
}

// The installation's own page is kept.
TEST_F(WindowCaptureTest, AnExistingPageIsKept)
{
    WriteAppFile("runfiles/WindowImage.htm", "<p>ours</p>");
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    EXPECT_TRUE(std::filesystem::exists(Image()));
    EXPECT_EQ(ReadWholeFile(Page()), "<p>ours</p>");
}

TEST_F(WindowCaptureTest, PrintKey2000InvertsTheChoice)
{
    struct Case
    {
        bool PrintKey2000, WholeScreen, KeyMode;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                          Case{true, true, false}}) {
        MainWindowSettings.PrintKey2000 = c.PrintKey2000;
        RequestScreenCapture(c.WholeScreen);
        EXPECT_EQ(ScreenCapture.CaptureKeyMode, c.KeyMode);
    }
    ScreenCapture.CapturePending = false;
}

// A second request within the wait starts the 500 ms again.
TEST_F(WindowCaptureTest, ASecondRequestRestartsTheWait)
{
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    RequestScreenCapture(false);
    clock.Advance(400);
    RequestScreenCapture(false);
    clock.Advance(400);
    EXPECT_TRUE(ScreenCapture.CapturePending);
    clock.Advance(100);
    EXPECT_FALSE(ScreenCapture.CapturePending);
    QCoreApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(Image()));
}

// Only the request: the image stays on the clipboard and no file is written or printed.
TEST_F(WindowCaptureTest, RequestOnlyLeavesTheImageOnTheClipboard)
{
    MainWindowSettings.PrintScreenRequestOnly = true;
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    EXPECT_TRUE(Logged("PrintScreenRequestOnly-exit"));
    EXPECT_FALSE(std::filesystem::exists(Image()));
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_FALSE(printer.Ran());
}

// "Preview=" carries the setting as read; without it the Wynd family previews nothing.
TEST_F(WindowCaptureTest, ThePreviewArgumentIsTheSettingAsRead)
{
    struct Case
    {
        const char* config;
        bool wynd;
        const char* argument;
    };
    const Case cases[] = {
        {"", false, "Preview=True"},
        {"", true, "Preview=False"},
        {"[Application]\r\nshowPrintPreviewForm=True\r\n", true, "Preview=True"},
        {"[Application]\r\nshowPrintPreviewForm=maybe\r\n", false, "Preview=maybe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.wynd ? " wynd" : ""));
        WriteConfig(c.config);
        Families.WyndSwitch = c.wynd;
        RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
        window.CallQLscreenPrint();
        ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
        EXPECT_EQ(printer.Arguments(), std::vector<std::string>{c.argument});
    }
    Families.WyndSwitch = false;
}

TEST_F(WindowCaptureTest, AMissingPrintProgramIsTold)
{
    DialogRecorder boxes;
    Capture(false);
    EXPECT_TRUE(std::filesystem::exists(Image()));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("File Not Found: ")));
}

// With the data-entry form hidden, the white background changes no colour.
TEST_F(WindowCaptureTest, WhiteBackgroundWithTheFormHiddenChangesNothing)
{
    Families.ForceWhiteBG4ScreenPrint = true;
    DEAppearance.DEFormColor = clSilver;
    DEAppearance.AttribColors[0] = clNavy;
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    EXPECT_EQ(DEAppearance.DEFormColor, clSilver);
    EXPECT_EQ(DEAppearance.AttribColors[0], clNavy);
}

}  // namespace

namespace {

// The focus logging and the application's activation.
class FocusTrackingTest : public TextLogFixture
{
protected:
    TIntroForm intro;
};

TEST_F(FocusTrackingTest, ControlsAndFormsAreLoggedByClassAndName)
{
    intro.ActiveControlChange(nullptr);
    EXPECT_TRUE(Logged("ACC_:_nil"));
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("Edit1"));
    intro.ActiveControlChange(&edit);
    EXPECT_TRUE(Logged("AC_class:_QLineEdit"));
    EXPECT_TRUE(Logged("AC_name:_Edit1"));

    intro.ActiveFormChange();  // nothing has the focus
    EXPECT_TRUE(Logged("AF_:_nil"));
}

TEST_F(FocusTrackingTest, ActivationIsLoggedUnlessShuttingDown)
{
    intro.AppDeactivate();
    EXPECT_TRUE(Logged("AppDeactivate"));
    LogState.ShuttingDown = true;
    intro.AppActivate();
    EXPECT_FALSE(Logged("AppActivate"));
    LogState.ShuttingDown = false;
    intro.AppActivate();
    EXPECT_TRUE(Logged("AppActivate"));
}

// Without the main window an error that left a handler is still logged.
TEST_F(FocusTrackingTest, AnErrorWithoutTheMainWindowIsLogged)
{
    const std::runtime_error error("bad step");
    intro.AppException(&error);
    EXPECT_TRUE(Logged("bad step"));
}

}  // namespace
