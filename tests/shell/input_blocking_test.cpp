// Input blocking: with the event filter, keys and mouse buttons are swallowed (keys and left-button
// releases beep) while blocked and reach their widgets again after; the overlay covers the window in
// front; calls do not nest; a message box ends the blocking.
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/beep.h"
#include "services/input_blocking.h"
#include "services/message_boxes.h"
#include "shell/intro_form.h"
#include "shell/intro_form_blocking.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class InputBlockingTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        pf::SetBeepListener([this] { ++beeps; });
    }
    void TearDown() override
    {
        ResetInputBlockingForTests();
        pf::SetBeepListener({});
        Forms.IntroForm = nullptr;
        Forms.BrowseForm = nullptr;
        Forms.DataEntryForm = nullptr;
        TextLogFixture::TearDown();
    }

    int beeps = 0;
};

// A small window with a text box and a button, as the user would type and click in it.
struct TargetWindow
{
    TargetWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        edit->setFocus();
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Go"));
    int clicks = 0;
};

TEST_F(InputBlockingTest, FilterSwallowsKeysAndClicksWhileBlockedAndDeliversAfter)
{
    IniVariables1.UseTransparentDisableUIForm = false;
    TargetWindow target;
    DisableScreen();
    EXPECT_TRUE(InputBlocking.ScreenDisabled);
    EXPECT_TRUE(InputBlocking.InputDisabled);
    EXPECT_TRUE(Logged("DisableScreen"));

    QTest::keyClick(target.edit, Qt::Key_A);
    EXPECT_EQ(target.edit->text(), QString());
    EXPECT_EQ(beeps, 2);  // the key's press and its release
    beeps = 0;
    QTest::mouseMove(target.button);
    EXPECT_EQ(beeps, 0);  // moving beeps not
    QTest::mouseClick(target.button, Qt::LeftButton);
    QTest::mouseClick(target.button, Qt::LeftButton);
    EXPECT_EQ(target.clicks, 0);
    EXPECT_EQ(beeps, 2);  // once per release of the left button
    beeps = 0;
    QTest::mouseClick(target.button, Qt::RightButton);
    EXPECT_EQ(beeps, 0);

    EnableScreen();
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
    EXPECT_FALSE(InputBlocking.InputDisabled);
    QTest::keyClick(target.edit, Qt::Key_A);
    EXPECT_EQ(target.edit->text(), QStringLiteral("a"));
    QTest::mouseClick(target.button, Qt::LeftButton);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(beeps, 0);
}

TEST_F(InputBlockingTest, CallsDoNotNest)
{
    IniVariables1.UseTransparentDisableUIForm = false;
    TargetWindow target;
    DisableScreen();
    DisableScreen();
    EXPECT_TRUE(Logged("DisableScreen-ignored"));
    EnableScreen();  // one ends both
    QTest::keyClick(target.edit, Qt::Key_B);
    EXPECT_EQ(target.edit->text(), QStringLiteral("b"));

    // Without a blocking only the custom forms' mark is cleared.
    InputBlocking.InputDisabled = true;
    EnableScreen();
    EXPECT_TRUE(Logged("EnableScreen-ignored"));
    EXPECT_FALSE(InputBlocking.InputDisabled);
}

TEST_F(InputBlockingTest, HideTransparentFormLeavesTheFilterInstalled)
{
    IniVariables1.UseTransparentDisableUIForm = false;
    TargetWindow target;
    DisableScreen();
    HideTransparentForm();
    EXPECT_TRUE(Logged("HideTransparentForm"));
    EXPECT_TRUE(InputBlocking.ScreenDisabled);
    QTest::keyClick(target.edit, Qt::Key_C);
    EXPECT_EQ(target.edit->text(), QString());
    EnableScreen();
}

// The overlay covers the menu browser before the data-entry form; a click or a key on it beeps; it goes
// with EnableScreen or HideTransparentForm.
TEST_F(InputBlockingTest, OverlayCoversTheWindowInFront)
{
    IniVariables1.UseTransparentDisableUIForm = true;
    TDataEntryForm de;
    TBrowseForm browser;
    Forms.DataEntryForm = &de;
    Forms.BrowseForm = &browser;
    de.setGeometry(100, 100, 500, 400);
    browser.setGeometry(50, 60, 300, 200);
    de.show();
    browser.show();

    DisableScreen();
    TTransparentForm* overlay = TransparentForm();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), browser.frameGeometry());
    EXPECT_EQ(overlay->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(Logged("TransparentFormOverBrowser"));
    QTest::mouseClick(overlay, Qt::LeftButton);
    QTest::keyClick(overlay, Qt::Key_X);
    EXPECT_EQ(beeps, 2);
    EnableScreen();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(Logged("TransparentForm.Hide"));

    browser.hide();
    DisableScreen();
    EXPECT_EQ(TransparentForm(), overlay);  // made once, kept
    EXPECT_EQ(overlay->geometry(), de.frameGeometry());
    EXPECT_TRUE(Logged("TransparentFormOverDEform"));
    HideTransparentForm();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
    EXPECT_FALSE(InputBlocking.InputDisabled);
}

// With nothing to cover the overlay hides itself at once, and the blocking stays on formally.
TEST_F(InputBlockingTest, OverlayWithNothingToCoverHidesItself)
{
    IniVariables1.UseTransparentDisableUIForm = true;
    DisableScreen();
    ASSERT_NE(TransparentForm(), nullptr);
    EXPECT_FALSE(TransparentForm()->isVisible());
    EXPECT_TRUE(Logged("TransparentForm.FormShow-ignored"));
    EXPECT_TRUE(InputBlocking.ScreenDisabled);
    EnableScreen();
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
}

// A box shown while blocked asks the intro form to end the blocking; the request arrives through the
// event loop.
TEST_F(InputBlockingTest, AMessageBoxEndsTheBlocking)
{
    IniVariables1.UseTransparentDisableUIForm = false;
    TIntroForm intro;
    Forms.IntroForm = &intro;
    DisableScreen();
    DialogRecorder boxes;
    ShowMessageText("Host says hello");
    EXPECT_EQ(boxes.Count(), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
    EXPECT_TRUE(Logged("EnableScreen"));
}

}  // namespace
