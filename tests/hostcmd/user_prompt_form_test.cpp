// The user prompt window on real widgets: the response sent as typed with CR, the report window's yes/no
// question answered and steered, Cancel with the system mode's cancel keys, the host's output in the
// window's own terminal, and a close that the user takes back.
#include "hostcmd/user_prompt_form.h"

#include "hostcmd/host_dialogs.h"
#include "platform/app/modal_forms.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/terminal_buffer.h"
#include "session/terminal_window.h"

#include "screen/lookup_form_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class UserPromptFormTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        DataArrival.ReportWindowState = 0;
        LogOn.CancelKeySequence.clear();
        SessionState.EmergencyExit = false;
        prompt = &FindOrCreateUserPromptForm();
        prompt->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
    }
    void TearDown() override
    {
        delete prompt;
        pf::SetFormResponder({});
        DataArrival.ReportWindowState = 0;
        LogOn.CancelKeySequence.clear();
        SessionState.EmergencyExit = false;
        LookupFormFixture::TearDown();
    }
    void Answer(const char* text)
    {
        QTest::keyClicks(prompt->ResponseString, QString::fromLatin1(text));
        QTest::keyClick(prompt->ResponseString, Qt::Key_Return);
    }
    TUserPromptForm* prompt = nullptr;
};

TEST_F(UserPromptFormTest, ResponsesAndTheReportWindowsQuestion)
{
    struct Case
    {
        int State;
        const char* Typed;
        const char* Sent;
        int StateAfter;
    };
    const Case cases[] = {
        {0, "lpt1", "lpt1\r", 0},
        {0, "", "\r", 0},
        {0, "YES", "YES\r", 0},
        {7, "YES", "y\r", 0},
        {7, "y", "y\r", 0},
        {7, "No", "n\r", 8},
        {7, "N", "n\r", 8},
        // No match with a blank before it: sent as typed, and the report window still waits.
        {7, " no", " no\r", 7},
        {7, "maybe", "maybe\r", 7},
    };
    for (const Case& c : cases) {
        DataArrival.ReportWindowState = c.State;
        port->Sent.clear();
        Answer(c.Typed);
        EXPECT_EQ(TakeSent(), c.Sent) << c.Typed;
        EXPECT_EQ(DataArrival.ReportWindowState, c.StateAfter) << c.Typed;
        EXPECT_TRUE(prompt->ResponseString->text().isEmpty());
        EXPECT_TRUE(prompt->ResponseString->hasFocus());
    }
    // The button answers the same way.
    QTest::keyClicks(prompt->ResponseString, QStringLiteral("x"));
    QTest::mouseClick(prompt->EnterResponseBtn, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "x\r");
}

TEST_F(UserPromptFormTest, CancelSendsTheCancelKeysAndEndsThePrompt)
{
    QTest::mouseClick(prompt->CancelBtn, Qt::LeftButton);
    // System mode 0: no cancel keys.
    EXPECT_EQ(TakeSent(), "");
    LogOn.CancelKeySequence = "\x1b\x1b";
    QTest::mouseClick(prompt->CancelBtn, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "\x1b\x1b");
}

TEST_F(UserPromptFormTest, TheHostsOutputGoesToItsOwnTerminal)
{
    prompt->WriteTerminal("Enter printer name:");
    ASSERT_NE(prompt->UserPromptTerm->Buffer(), nullptr);
    std::string row;
    for (int c = 0; c < 19; ++c)
        row += static_cast<char>(prompt->UserPromptTerm->Buffer()->CharAt(0, c));
    EXPECT_EQ(row, "Enter printer name:");
    SetUserPromptDateAndClock("18/12/26", "04:40");
    EXPECT_EQ(prompt->DateEdit->text(), QStringLiteral("18/12/26"));
    EXPECT_EQ(prompt->ClockEdit->text(), QStringLiteral("04:40"));
}

TEST_F(UserPromptFormTest, ClosingAndChoosingToReturnKeepsTheWindow)
{
    int asked = 0;
    pf::SetFormResponder([&asked](QDialog& d) {
        ++asked;
        d.reject();
    });
    prompt->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prompt->isVisible());
}

}  // namespace
