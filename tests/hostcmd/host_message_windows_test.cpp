// The host message windows on real widgets: the OK message, the continue strip and the report menu's
// buttons, and the keys each sends to the host (the port double).
#include "hostcmd/continue_form.h"
#include "hostcmd/dynamic_msg_form.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/ok_dialog_form.h"

#include "dataentry/input/de_type_ahead.h"
#include "hostcmd/dialog_steps.h"
#include "screen/host_prompts.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"

#include "screen/lookup_form_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the three message windows against the port double. Their state is kept in globals outside
// the windows, so it is reset both before and after a test; otherwise a remembered position, a
// pending flag or a queued key would carry over into the next one.
class HostMessageWindowsTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        ResetOKDialogForTests();
        ResetHostPromptsForTests();
        ResetTypeAheadForTests();
        DataArrival.OKDialogOKPressed = false;
        LatePending.ContinueFormShowing = false;
        SetScreenText({});
    }
    void TearDown() override
    {
        // Deleting null does nothing, so these lines also serve tests that never opened the window
        // concerned. They run before the base fixture takes the main form down.
        delete ExistingOKDialogForm();
        delete pf::Application().FindForm<TContinueForm>();
        delete pf::Application().FindForm<TdynamicMsgForm>();
        Families = TFamilySwitches{};
        ResetOKDialogForTests();
        ResetHostPromptsForTests();
        ResetTypeAheadForTests();
        DataArrival.OKDialogOKPressed = false;
        LatePending.ContinueFormShowing = false;
        LookupFormFixture::TearDown();
    }
    // The ContinueForm functions take no window argument, so the strip must be adopted by the
    // application before they are called. TearDown deletes it unless the test has done so itself.
    static TContinueForm& Strip()
    {
        auto* form = new TContinueForm();
        pf::Application().AdoptForm(form);
        return *form;
    }
};

// ---- the OK message -----------------------------------------------------------------------------------

TEST_F(HostMessageWindowsTest, TheOKMessageAnswersCRAndKeepsItsFirstPlace)
{
    TypeAhead.KeyStrokeQueuing = true;
    // One key is waiting before the message appears. The count of 0 further down shows that the
    // message drops keys typed ahead, so they cannot answer it.
    ASSERT_TRUE(QueueKeys('A', 0));
    EXPECT_FALSE(OKDialogVisible());
    OKDialogShowMsg("Program cannot be run without valid password.");
    TOKDialogForm& ok = *ExistingOKDialogForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ok));
    EXPECT_TRUE(OKDialogVisible());
    EXPECT_EQ(ok.TheMsgLabel->text(), QStringLiteral("Program cannot be run without valid password."));
    EXPECT_TRUE(Logged("OKDlg-start"));
    EXPECT_EQ(TypeAheadCount(), 0);
    EXPECT_TRUE(OKDialogState.OKDialogPositioned);
    // The user moved it; the next message keeps that place.
    ok.move(321, 123);
    // The position is read back after the move, since a window system may adjust what was asked
    // for.
    const QPoint moved = ok.pos();
    OKDialogShowMsg("Second");
    EXPECT_EQ(ok.pos(), moved);
    EXPECT_EQ(ok.TheMsgLabel->text(), QStringLiteral("Second"));
    // Escape does not close it: only OK answers the host.
    QTest::keyClick(ok.BitBtn1, Qt::Key_Escape);
    EXPECT_TRUE(ok.isVisible());
    // Forgets what was sent earlier, so the check below sees only what OK sends.
    port->Sent.clear();
    QTest::keyClick(ok.BitBtn1, Qt::Key_Return);
    EXPECT_EQ(TakeSent(), "\r");
    EXPECT_FALSE(ok.isVisible());
    EXPECT_TRUE(DataArrival.OKDialogOKPressed);
    EXPECT_TRUE(Logged("OKDlg-close"));
}

// ---- the continue strip --------------------------------------------------------------------------------

TEST_F(HostMessageWindowsTest, ContinueSendsCRAndTheStripStaysUntilTheRowChanges)
{
    TContinueForm& strip = Strip();
    // The second argument picks the buttons: true shows Continue alone, false shows Yes and No.
    ContinueFormSetMessage("Press any key to continue", true);
    ContinueFormSetBounds(100, 100, 300, 45);
    ContinueFormShow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    EXPECT_TRUE(strip.ContinueBtn->isVisible());
    EXPECT_FALSE(strip.YesBtn->isVisible());
    EXPECT_FALSE(strip.NoBtn->isVisible());
    // The button is centred: half of the 300 width less half of the 75 button width is 150 - 37.5
    // = 112.5.
    EXPECT_EQ(strip.ContinueBtn->x(), 112);  // 112.5 to the even neighbour
    EXPECT_EQ(strip.msg->text(), QStringLiteral("Press any key to continue"));
    EXPECT_EQ(ContinueFormHeight(), 45);
    QTest::mouseClick(strip.ContinueBtn, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "\r");
    EXPECT_TRUE(strip.isVisible());
    // The flag stays set together with the window, because the click only sends the key and leaves
    // the closing to something else.
    EXPECT_TRUE(LatePending.ContinueFormShowing);
}

TEST_F(HostMessageWindowsTest, YesAndNoSendTheLetterAloneAndClose)
{
    struct Case
    {
        bool Yes;
        const char* Sent;
        const char* Log;
    };
    for (const Case& c : {Case{true, "y", "MQmsg23-Yes"}, Case{false, "n", "MQmsg23-No"}}) {
        TContinueForm& strip = Strip();
        ContinueFormSetMessage("Post the batch?", false);
        // An odd width makes the half a fraction, which puts the rounding to the test. Yes then
        // starts at 46 and No at 131, 5 pixels either side of the middle at 126.
        ContinueFormSetBounds(50, 50, 251, 45);
        ContinueFormShow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        EXPECT_FALSE(strip.ContinueBtn->isVisible());
        // Half of 251 is 125.5, taken to 126.
        EXPECT_EQ(strip.YesBtn->x(), 126 - 75 - 5);
        EXPECT_EQ(strip.NoBtn->x(), 126 + 5);
        QTest::mouseClick(c.Yes ? strip.YesBtn : strip.NoBtn, Qt::LeftButton);
        // The letter goes out without a carriage return, unlike the report menu's answers.
        EXPECT_EQ(TakeSent(), c.Sent);
        EXPECT_FALSE(strip.isVisible());
        EXPECT_TRUE(Logged(c.Log));
        // The strip is removed before the next pass makes its own, so the ContinueForm functions
        // find just one.
        delete &strip;
    }
}

// ---- the report menu ----------------------------------------------------------------------------------

TEST_F(HostMessageWindowsTest, TheReportMenuButtonsAnswerOnlyForTheBrenikFamily)
{
    FormAnswerer answerer;
    // Buttons are numbered from 1, so entry 0 is only a filler that lets n index both the button
    // and its key.
    const char* const sent[] = {"", "F\r", "B\r", "D\r", "C\r"};
    for (int n = 1; n <= 4; ++n) {
        Families.BrenikSwitch = true;
        // The report name runs from AR101 to AR104, so no two passes put the same prompt on the
        // row.
        SetScreenRow(23, "REPORT #: AR10" + std::to_string(n) +
                             " [F]oreground, [B]ackground, [D]ebug, or [C]ancel?");
        // Starts at a value no button gives, so a window that never opened shows up as a failure.
        int result = -1;
        // The answer is queued before the call because the window is modal: the click has to
        // happen while the call is still waiting. The references stay valid, since the call
        // returns before the locals go.
        answerer.Queue([&](QDialog& f) {
            static_cast<TdynamicMsgForm&>(f).Button(n)->click();
            // Read here, while the dialog still exists, and not after the call.
            result = f.result();
        });
        main->checkBrenikmsgOnRptMenu();
        EXPECT_EQ(TakeSent(), sent[n]) << n;
        // The four buttons close with the same result, so only the key sent tells the choices
        // apart.
        EXPECT_EQ(result, 1) << n;
    }
    // Without the switch a click sends nothing and leaves the window open.
    Families.BrenikSwitch = false;
    SetScreenRow(23, "REPORT #: GL7 [F]oreground, [D]ebug, or [C]ancel?");
    bool stayed = false;
    answerer.Queue([&](QDialog& f) {
        static_cast<TdynamicMsgForm&>(f).Button(1)->click();
        stayed = f.isVisible();
        // The click left the dialog open, so the test hides it to end the modal wait and let the
        // call return.
        f.hide();
    });
    main->checkBrenikmsgOnRptMenu();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TakeSent(), "");
    // Four answers in the loop and one here: the window did open without the switch, and only its
    // buttons stayed silent.
    EXPECT_EQ(answerer.Count(), 5);
}

}  // namespace
