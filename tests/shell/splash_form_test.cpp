/*
 * Runs the splash window against a fake clock, so its timer and transition deadlines are checked
 * to the millisecond without real waiting. Each splash test sets the effects switch before
 * FormCreate, because the window's shape is already fixed there; Show then makes the window
 * visible and ShowWithEffect starts the countdown or the opening transition. Picture and config
 * files written beforehand decide the window's size. The last test stands apart from the fixture
 * and checks that the update status form's button ends the application.
 */
#include "support/fake_clock.h"
#include "support/shell_fixture.h"

#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "services/app_switches.h"
#include "services/records/families.h"
#include "shell/splash_form.h"
#include "shell/update_status_form.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

// Resets the shared application object before and after each test, inside the base fixture's
// lifetime, so a termination flag cannot carry over from one test to the next.
class SplashFormTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        pf::Application().Reset();
    }
    void TearDown() override
    {
        pf::Application().Reset();
        ShellFixture::TearDown();
    }
    // The encoder follows from the extension in the name, as save is given no format. QImage::save
    // makes no directories, so the empty file written first must bring runfiles into being,
    // notably after the table test has removed it.
    void WritePicture(const char* name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        WriteAppFile(std::string("runfiles/") + name, "");
        ASSERT_TRUE(picture.save(QString::fromStdString(AppPath(std::string("runfiles/") + name))));
    }

    // As a fixture member it is built before SetUp and outlives every splash declared in a test
    // body.
    FakeClock clock;
};

TEST_F(SplashFormTest, WithoutEffectsItClosesAfterFiveSeconds)
{
    AppSwitches.SplashEffectsOn = false;
    TFormNewSplash splash;
    splash.FormCreate();
    EXPECT_EQ(splash.size(), QSize(550, 350));
    EXPECT_TRUE(splash.mask().isEmpty()) << "a plain rectangle";
    EXPECT_EQ(splash.Panel->text(), QStringLiteral("Quillon"));
    splash.Show();
    EXPECT_TRUE(splash.isVisible()) << "missing pictures leave the image empty; the window still shows";
    EXPECT_FALSE(splash.Timer->Enabled()) << "the timer waits for ShowWithEffect";
    splash.ShowWithEffect();
    EXPECT_TRUE(splash.Timer->Enabled());
    EXPECT_EQ(splash.Timer->Interval(), 5000);
    // Stopping one millisecond short and then adding the last one pins the deadline from both
    // sides.
    clock.Advance(4999);
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer->Enabled());
}

TEST_F(SplashFormTest, WithEffectsTheTimerKeepsTwoSecondsAfterTheFuse)
{
    AppSwitches.SplashEffectsOn = true;
    TFormNewSplash splash;
    splash.FormCreate();
    EXPECT_FALSE(splash.mask().isEmpty()) << "an elliptic window";
    EXPECT_FALSE(splash.mask().contains(QPoint(2, 2))) << "the corners are cut off";
    // The centre of the 550 by 350 window, which the ellipse must keep.
    EXPECT_TRUE(splash.mask().contains(QPoint(275, 175)));
    splash.Show();
    splash.ShowWithEffect();
    EXPECT_TRUE(splash.TransitionRunning());
    EXPECT_FALSE(splash.Timer->Enabled());
    clock.Advance(749);
    EXPECT_FALSE(splash.Timer->Enabled()) << "the timer starts after the 750 ms transition";
    clock.Advance(1);
    EXPECT_FALSE(splash.TransitionRunning());
    EXPECT_TRUE(splash.Timer->Enabled());
    EXPECT_EQ(splash.Timer->Interval(), 2000);
    clock.Advance(1999);
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(1);
    // The clock stands at 750 + 2000 = 2750 ms; the wipe takes another 600, so the window goes at
    // 3350.
    EXPECT_TRUE(splash.TransitionRunning()) << "the wipe runs";
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(599);
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(splash.isVisible()) << "the wipe's end hides the window";
    EXPECT_FALSE(splash.TransitionRunning());
}

TEST_F(SplashFormTest, AClickOnThePictureTakesTheSplashDown)
{
    AppSwitches.SplashEffectsOn = false;
    TFormNewSplash splash;
    splash.FormCreate();
    splash.Show();
    splash.ShowWithEffect();
    // Fatal, because a click on a hidden picture would prove nothing about closing.
    ASSERT_TRUE(splash.ImageFAST->isVisible());
    QTest::mouseClick(splash.ImageFAST, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer->Enabled()) << "no second close from the timer";
}

TEST_F(SplashFormTest, AClickDuringTheFuseWipesAtOnce)
{
    AppSwitches.SplashEffectsOn = true;
    TFormNewSplash splash;
    splash.FormCreate();
    splash.Show();
    splash.ShowWithEffect();
    clock.Advance(300);
    // At 300 of 750 ms the handler is called directly; the wipe counts its 600 ms from here and
    // ends at 900.
    splash.ImageClick();
    clock.Advance(599);
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(splash.isVisible());
    clock.Advance(5000);
    EXPECT_FALSE(splash.Timer->Enabled()) << "the fuse that was cut short starts no timer";
}

TEST_F(SplashFormTest, ThePictureSetsTheSize)
{
    const struct
    {
        const char* name;
        const char* ini;
        const char* picture;
        QSize pictureSize;
        QSize window;
        // False only skips the geometry check; it does not demand that the picture differ from the
        // panel.
        bool pictureFillsPanel;
    } cases[] = {
        {"Halbek without a picture", "[Connection]\r\nHalbek=True\r\n", nullptr, {}, {530, 340}, true},
        {"jpg sizes the window", "", "splash.jpg", {320, 200}, {320, 200}, false},
        {"AutoSize with the jpg",
         "[Splash]\r\nAutoSize=True\r\n",
         "splash.jpg",
         {300, 120},
         {300, 120},
         false},
        {"bmp fills the panel", "", "splash.bmp", {100, 80}, {550, 350}, true},
        {"AutoSize ignores the bmp",
         "[Splash]\r\nAutoSize=True\r\n",
         "splash.bmp",
         {100, 80},
         {550, 350},
         false},
    };
    for (const auto& c : cases) {
        // Rows share one directory and one family state, so the jpg of one row or the Halbek
        // setting of the first would otherwise leak into later rows.
        std::filesystem::remove_all(AppPath("runfiles"));
        ResetFamiliesForTests();
        AppSwitches.SplashEffectsOn = false;
        WriteConfig(c.ini);
        if (c.picture) WritePicture(c.picture, c.pictureSize.width(), c.pictureSize.height());
        TFormNewSplash splash;
        splash.FormCreate();
        EXPECT_EQ(splash.size(), c.window) << c.name;
        // The splash is never shown in this test, so isVisible would be false; isVisibleTo asks
        // whether the picture would appear with its parent.
        EXPECT_TRUE(splash.ImageFAST->isVisibleTo(&splash)) << c.name;
        if (c.pictureFillsPanel) {
            EXPECT_EQ(splash.ImageFAST->geometry(), splash.Panel->rect()) << c.name;
        }
        if (c.picture) {
            // Expects a null pixmap for that one row and a loaded one for the others with a
            // picture. The match is on the row's text, so renaming the row means changing it here
            // too.
            EXPECT_EQ(splash.ImageFAST->pixmap().isNull(), std::string(c.name) == "AutoSize ignores the bmp")
                << c.name;
        }
    }
}

TEST_F(SplashFormTest, ThePelkFamilyTakesThePicturesSizeOnShow)
{
    AppSwitches.SplashEffectsOn = false;
    WritePicture("splash.bmp", 200, 90);
    Families.Pelkapp = true;
    TFormNewSplash splash;
    splash.FormCreate();
    // FormCreate still gives the default size; only Show shrinks the window to the 200 by 90
    // bitmap.
    EXPECT_EQ(splash.size(), QSize(550, 350));
    splash.Show();
    EXPECT_EQ(splash.size(), QSize(200, 90));
}

TEST(UpdateStatusFormTest, ItsOkButtonEndsTheApplication)
{
    pf::Application().Reset();
    // On the heap, so the test can delete it and then check that the global pointer was cleared.
    auto* form = new TUpdateStatusForm();
    UpdateStatusForm = form;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Update Status"));
    EXPECT_EQ(form->ProgressBar1->minimum(), 0);
    EXPECT_EQ(form->ProgressBar1->maximum(), 100);
    EXPECT_EQ(form->theStatus->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_FALSE(form->OKbtn->isVisibleTo(form));
    form->show();
    form->OKbtn->show();
    // Checked just before the click, so the termination seen afterwards can only come from the
    // button.
    EXPECT_FALSE(pf::Application().Terminated());
    form->OKbtn->click();
    EXPECT_TRUE(pf::Application().Terminated());
    delete form;
    EXPECT_EQ(UpdateStatusForm, nullptr) << "the form variable does not outlive the form";
    pf::Application().Reset();
}

}  // namespace
