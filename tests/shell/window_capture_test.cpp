// Window image capture: a request waits 500 ms, then the intro form takes the image of a real window,
// writes it as a BMP with its page and starts the print program with "Preview=" and the setting.
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_panel.h"
#include "platform/app/application.h"
#include "platform/app/process.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <stdexcept>

#include <filesystem>

namespace {

// Puts a real intro form and main window into the global Forms record and drives the wait with a
// fake clock, so that a whole capture runs without real delay. What the print program would
// receive is checked through a RecordingProgram, which a test sets up before it captures.
class WindowCaptureTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        // The empty file is there for the sake of its folder, since the image and its page are
        // written to runfiles.
        WriteAppFile("runfiles/keep.txt", "");
        // The global pointers refer to members of this fixture, so TearDown has to clear them
        // before the members are destroyed.
        Forms.IntroForm = &intro;
        Forms.GUIform = &window;
        // A size unlike the screen's, so that an image of the window can be told from one of the
        // whole screen.
        window.resize(320, 240);
        window.show();
        // The clipboard is shared by the whole process. An image left by an earlier test would
        // satisfy the request-only test without any capture.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Print programs run as processes of their own, so they get time to end before the fixture
        // is taken down.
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
        // Stopping at 499 ms and then adding 1 pins the wait to exactly 500 ms.
        clock.Advance(499);
        EXPECT_TRUE(ScreenCapture.CapturePending);
        clock.Advance(1);
        EXPECT_FALSE(ScreenCapture.CapturePending);
        // The end of the wait clears CapturePending but only posts the capture message. The image
        // is taken when that message is delivered here, so a test must not look for files any
        // earlier.
        QCoreApplication::processEvents();
    }
    std::string Image() const { return AppPath("runfiles/WindowImage.bmp"); }
    std::string Page() const { return AppPath("runfiles/WindowImage.htm"); }

    // Declared ahead of the forms, so it is there before they are constructed and is destroyed
    // after them.
    FakeClock clock;
    TIntroForm intro;
    TGUIform window;
};

TEST_F(WindowCaptureTest, TheWindowInFrontIsWrittenAsBmpWithItsPageAndPrinted)
{
    for (const char* preview : {"True", "False"}) {
        SCOPED_TRACE(preview);
        WriteConfig(std::string("[Application]\r\nshowPrintPreviewForm=") + preview + "\r\n");
        // Without this the second pass could find the image of the first and pass without a
        // capture.
        std::filesystem::remove(Image());
        // Set up anew in each pass and before the capture, so that the program is there to be
        // started and its arguments belong to this pass.
        RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
        Capture(false);
        EXPECT_TRUE(Logged("WindowImageCapture-False"));
        EXPECT_TRUE(Logged("End-WindowImageCapture"));
        ASSERT_TRUE(std::filesystem::exists(Image()));
        // The two letters that open every BMP file.
        EXPECT_EQ(ReadWholeFile(Image()).substr(0, 2), "BM");
        const QImage image(QString::fromStdString(Image()), "BMP");
        // Compared with a grab of the same window, not with 320 by 240, so the check also holds on
        // a scaled display.
        EXPECT_EQ(image.size(), window.grab().size());
        EXPECT_NE(ReadWholeFile(Page()).find("<IMG SRC=\"WindowImage.bmp\">"), std::string::npos);
        // The arguments can be read only once the separate process has run.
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
    // The mode is true when exactly one of the two flags is set. With PrintKey2000 on, a request
    // for the window (false) gives true and one for the whole screen (true) gives false.
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                          Case{true, true, false}}) {
        MainWindowSettings.PrintKey2000 = c.PrintKey2000;
        RequestScreenCapture(c.WholeScreen);
        EXPECT_EQ(ScreenCapture.CaptureKeyMode, c.KeyMode);
    }
    // The clock is not advanced here, so the last request would otherwise stay marked as pending
    // after the test.
    ScreenCapture.CapturePending = false;
}

// A second request within the wait starts the 500 ms again.
TEST_F(WindowCaptureTest, ASecondRequestRestartsTheWait)
{
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    RequestScreenCapture(false);
    clock.Advance(400);
    RequestScreenCapture(false);
    // 800 ms have now passed since the first request but only 400 since the second, so the capture
    // must still be waiting. The 100 ms below complete the second request's 500.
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
    // The program is provided although it must not run, so that a print started by mistake would
    // be recorded.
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
    // The first two cases leave the key out and show the default, True in general and False for
    // the Wynd family. In the third a written key wins over the family, and in the fourth a value
    // that is neither True nor False is passed on unchanged.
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
        // Called directly, since the argument does not depend on an image having been taken.
        window.CallQLscreenPrint();
        ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
        EXPECT_EQ(printer.Arguments(), std::vector<std::string>{c.argument});
    }
    // The switch is global and the last case need not be the one that leaves it off, so it is put
    // back by hand.
    Families.WyndSwitch = false;
}

TEST_F(WindowCaptureTest, AMissingPrintProgramIsTold)
{
    // No RecordingProgram is set up, so there is no print program to find. The image must still
    // exist, as it is written before the print is tried.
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
    // Both colours differ from white and from each other, so a change left behind would show in
    // the checks below.
    DEAppearance.DEFormColor = clSilver;
    DEAppearance.AttribColors[0] = clNavy;
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    EXPECT_EQ(DEAppearance.DEFormColor, clSilver);
    EXPECT_EQ(DEAppearance.AttribColors[0], clNavy);
}

// [Colors] ForceWhiteBG4ScreenPrint: the captured data-entry form shows its host screen on white; its own
// colours are back afterwards.
TEST_F(WindowCaptureTest, TheDataEntryFormIsCapturedOnWhite)
{
    // The pass without the setting shows that the panel is not white anyway, which gives the check
    // of the first pass its meaning.
    for (const bool white : {true, false}) {
        SCOPED_TRACE(white);
        WriteConfig(white ? "[Colors]\r\nForceWhiteBG4ScreenPrint=True\r\n" : "");
        // Takes the setting over from the configuration just written, so it has to follow
        // WriteConfig in each pass.
        window.SetUpAppType();
        // The panels are held in a global record, which must let go of the last pass's panels
        // before a new form builds its own.
        ResetDEFormForTests();
        TDataEntryForm de;
        de.FormCreate();
        Forms.DataEntryForm = &de;
        DEAppearance.DEFormColor = clSilver;
        DEAppearance.AttribColors[0] = clNavy;
        DEForm.DEPanels[1]->SetColor(clSilver);
        // Hidden so that the data-entry form is the window in front and is the one captured.
        window.hide();
        de.DEPanel->show();
        de.show();
        de.activateWindow();
        // The capture takes the active window, and activation arrives through events, so it has to
        // be waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&de));
        RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
        std::filesystem::remove(Image());
        Capture(false);
        const QImage image(QString::fromStdString(Image()), "BMP");
        ASSERT_FALSE(image.isNull());
        const QWidget* panel = DEForm.DEPanels[1];
        // The image shows the whole form, so the centre of the panel is converted to the form's
        // coordinates before its pixel is read.
        const QPoint middle = panel->mapTo(&de, panel->rect().center());
        EXPECT_EQ(image.pixelColor(middle) == QColor(Qt::white), white);
        // The white is only for the image. The form's colour, the attribute colour and the panel's
        // own colour must each be silver or navy again.
        EXPECT_EQ(DEAppearance.DEFormColor, clSilver);
        EXPECT_EQ(DEAppearance.AttribColors[0], clNavy);
        EXPECT_EQ(DEForm.DEPanels[1]->Color(), clSilver);
        // The form is local to this pass, so the global pointer is cleared before it goes out of
        // scope.
        Forms.DataEntryForm = nullptr;
        de.hide();
        ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    }
    // The last pass's form is gone by now, so the record must not keep its panels for later tests.
    ResetDEFormForTests();
}

// The darkest pixel of a disabled label's text in a captured window.
QColor DarkestIn(const QImage& image, const QRect& area)
{
    // Starting from white means that an area without darker pixels gives white.
    QColor darkest(Qt::white);
    // QRect's bottom and right lie inside the rectangle, so the loops include them. For a top of
    // 10 and a height of 80 the last row is 89.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < darkest.lightness()) darkest = image.pixelColor(x, y);
    return darkest;
}

// [Colors] ForceDisabledTextBlack: disabled text is captured black, and has its own colour again after.
TEST_F(WindowCaptureTest, DisabledTextIsCapturedBlack)
{
    for (const bool black : {true, false}) {
        SCOPED_TRACE(black);
        WriteConfig(black ? "[Colors]\r\nForceDisabledTextBlack=True\r\n" : "");
        // Makes the main window's initialization run again, so that it reads this pass's
        // configuration.
        ResetMainWindowInitForTests();
        window.InitializationStuff();
        // The palette belongs to the whole application, so blackening it for the image would
        // change every window unless it is put back. The value is kept for the comparison at the
        // end of the pass.
        const QColor before = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        QWidget front;
        front.resize(300, 100);
        auto* label = new QLabel(QStringLiteral("WWWW"), &front);
        QFont big = label->font();
        // Small text may consist of blended edge pixels only. Large bold letters have solid
        // strokes, so the darkest pixel is the text's real colour.
        big.setPixelSize(40);
        big.setBold(true);
        label->setFont(big);
        label->setGeometry(10, 10, 280, 80);
        label->setEnabled(false);
        front.show();
        front.activateWindow();
        // The label's window has to be the active one, or the capture would take the fixture's
        // main window instead.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
        RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
        std::filesystem::remove(Image());
        Capture(false);
        const QImage image(QString::fromStdString(Image()), "BMP");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(DarkestIn(image, label->geometry()) == QColor(Qt::black), black);
        EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText), before);
        ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    }
}

// The whole screen is the screen's size, whatever window is in front.
TEST_F(WindowCaptureTest, TheWholeScreenIsGrabbed)
{
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(true);
    EXPECT_TRUE(Logged("WindowImageCapture-True"));
    const QImage image(QString::fromStdString(Image()), "BMP");
    ASSERT_FALSE(image.isNull());
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(image.size(), screen->grabWindow(0).size());
    // Makes sure that the sizes differ at all. If window and screen were equally large, the check
    // above would prove nothing.
    EXPECT_NE(image.size(), window.grab().size());
}

// No window to take: the time-out's message, no file and no print.
TEST_F(WindowCaptureTest, NoImageIsTheTimeOut)
{
    window.hide();
    DialogRecorder boxes;
    // With the program in place, the one box counted below can only come from the time-out and not
    // from a missing print program.
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    EXPECT_TRUE(ScreenCapture.CaptureTimedOut);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Screen capture timed out."));
    EXPECT_FALSE(std::filesystem::exists(Image()));
    EXPECT_FALSE(printer.Ran());
}

// An image that cannot be written: the error's message and log line, no print.
TEST_F(WindowCaptureTest, AnImageThatCannotBeWrittenIsTold)
{
    std::filesystem::create_directories(Image());  // a folder where the file would go
    DialogRecorder boxes;
    RecordingProgram printer("QLscreenPrint", 0, dir.path().toStdString());
    Capture(false);
    // The error is caught within the capture, which still reaches its closing log line and leaves
    // the print out.
    EXPECT_TRUE(Logged("Error:Exception-in-ScreenCapture"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("An error occurred in attempting screen capture"));
    EXPECT_TRUE(Logged("End-WindowImageCapture"));
    EXPECT_FALSE(printer.Ran());
}

}  // namespace

namespace {

// The focus logging and the application's activation.
class FocusTrackingTest : public TextLogFixture
{
protected:
    // The first test calls its handlers directly. They reach the focus hooks only after
    // FormCreate, which the test with real focus changes calls itself.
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

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    // Counts matches that do not overlap, since each search goes on behind the last match: "aa" is
    // found twice in "aaaa". The part must not be empty, or the position would never advance.
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// With the focus hooks installed, every focus change logs the control, but the form only when the active
// form changes.
TEST_F(FocusTrackingTest, TheFormIsLoggedOnlyWhenTheActiveFormChanges)
{
    WriteConfig("");
    // Installs the focus hooks, so it has to come before the windows below take the focus.
    intro.FormCreate();
    QWidget first;
    first.setObjectName(QStringLiteral("FirstForm"));
    auto* one = new QLineEdit(&first);
    one->setObjectName(QStringLiteral("EditOne"));
    auto* two = new QLineEdit(&first);
    two->setObjectName(QStringLiteral("EditTwo"));
    two->move(0, 40);
    first.show();
    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    // The focus goes to each field twice while the same form stays active. The field must
    // therefore be logged at least twice, since activation may add entries, but the form exactly
    // once.
    for (QLineEdit* edit : {one, two, one, two}) {
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(Occurrences(Log(), "AC_name:_EditTwo"), 2u);
    EXPECT_EQ(Occurrences(Log(), "AF_name:_FirstForm"), 1u);

    QWidget second;
    second.setObjectName(QStringLiteral("SecondForm"));
    auto* three = new QLineEdit(&second);
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    three->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Occurrences(Log(), "AF_name:_SecondForm"), 1u);
    // Still one, so changing to the second form did not log the first one again.
    EXPECT_EQ(Occurrences(Log(), "AF_name:_FirstForm"), 1u);
}

TEST_F(FocusTrackingTest, ActivationIsLoggedUnlessShuttingDown)
{
    intro.AppDeactivate();
    EXPECT_TRUE(Logged("AppDeactivate"));
    // Suppresses the log line but not the call. "AppActivate" is not contained in "AppDeactivate",
    // so the line logged above cannot be mistaken for it.
    LogState.ShuttingDown = true;
    intro.AppActivate();
    EXPECT_FALSE(Logged("AppActivate"));
    // The flag is global, so clearing it allows the last check and also leaves it off for later
    // tests.
    LogState.ShuttingDown = false;
    intro.AppActivate();
    EXPECT_TRUE(Logged("AppActivate"));
}

// Without the main window an error that left a handler is still logged.
TEST_F(FocusTrackingTest, AnErrorWithoutTheMainWindowIsLogged)
{
    // This fixture, unlike the capture one, puts no main window into Forms, so the handler has to
    // manage with the log alone.
    const std::runtime_error error("bad step");
    intro.AppException(&error);
    EXPECT_TRUE(Logged("bad step"));
}

}  // namespace
