// The log-in dialogs of the host message protocol on real widgets: Enter moves through the boxes, OK
// stores what was typed in the main window and raises the send, the new-password dialog refuses a
// mismatched or blank password by starting again, and leaving without OK closes the connection. No
// password reaches the log.
#include "hostcmd/login_forms.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "support/fake_port.h"
#include "hostcmd/host_messages.h"
#include "support/shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts a main window and an open port double behind the log-in dialogs. A test passes ShowAnswered
// a function that plays the user. It runs while the dialog is modal, and the test then checks the
// main window's fields, the port and the log.
class LoginFormsTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        ResetSessionPortsForTests();
        LatePending.SendUserIDPending = false;
        main = new TGUIform();
        pf::Application().RegisterForm(main);
        main->setGeometry(100, 100, 800, 600);
        main->show();
        auto fake = std::make_unique<FakeTcpPort>();
        // The plain pointer is taken before ownership moves to SessionPorts. It is good until the
        // ports are reset in TearDown.
        port = fake.get();
        SessionPorts.ApdWinsockPort1 = std::move(fake);
        // Opened here so that a closed port later on can only be the work of a dialog.
        port->Open();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds this fixture's address, so it is removed before the fixture goes.
        selvane::SetNotYetBuiltObserver({});
        // Covers tests that leave early and so never clear their own responder.
        pf::SetFormResponder({});
        LatePending.SendUserIDPending = false;
        pf::Application().Reset();
        ResetSessionPortsForTests();
        TextLogFixture::TearDown();
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    // Shows the form modally; the user's part runs on the shown form.
    static int ShowAnswered(QDialog& form, const std::function<void(QDialog&)>& user)
    {
        // The function is copied into the responder, but what it captured by reference stays with
        // the caller. That holds because ShowModalForm returns before the caller's variables end.
        pf::SetFormResponder([user](QDialog& f) {
            // Qt gives keyboard focus only to the active window, so the hasFocus checks and typed
            // keys would fail without this wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            user(f);
        });
        const int result = pf::ShowModalForm(form);
        pf::SetFormResponder({});
        return result;
    }
    // Ends with Return, which is the step under test: it moves to the next box, or accepts from
    // the last one.
    static void Type(QLineEdit* box, const char* text)
    {
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }

    TGUIform* main = nullptr;
    FakeTcpPort* port = nullptr;
    std::vector<std::string> reached;
};

TEST_F(LoginFormsTest, TheLogInFormMovesOnWithEnterAndAcceptsFromThePassword)
{
    TIDandPasswordForm form;
    EXPECT_EQ(form.size(), QSize(400, 284));
    EXPECT_EQ(form.Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.IDlabel->text(), QStringLiteral("User ID:"));
    EXPECT_EQ(form.PasswordLabel->text(), QStringLiteral("Password:"));
    // Something to clear, so the empty box seen after the show is proof that the show step emptied
    // it.
    form.UserID->setText(QStringLiteral("left over"));
    bool stayedAfterUserID = false;
    const int result = ShowAnswered(form, [&](QDialog&) {
        // The show step emptied both boxes and focused the user id, centred over the main window.
        EXPECT_EQ(form.UserID->text(), QString());
        EXPECT_TRUE(form.UserID->hasFocus());
        // Centred over the 800 by 600 main window: (800 - 400) / 2 = 200 across and (600 - 284) /
        // 2 = 158 down.
        EXPECT_EQ(form.pos(), QPoint(main->x() + 200, main->y() + 158));
        Type(form.UserID, "alice");
        // Noted while the dialog is open, since the next Return closes it and both values would be
        // lost.
        stayedAfterUserID = form.isVisible() && form.Password->hasFocus();
        Type(form.Password, "s3cret");
    });
    EXPECT_TRUE(stayedAfterUserID);
    EXPECT_EQ(result, pf::mrOk);
    EXPECT_EQ(main->UserID, "alice");
    EXPECT_EQ(main->UserPassword, "s3cret");
    EXPECT_TRUE(LatePending.SendUserIDPending);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_TRUE(Logged("IDandPasswordForm.formclose"));
    // Leaving by Exit writes this text and OK does not, so its absence confirms which way the
    // dialog closed.
    EXPECT_FALSE(Logged("ModalResult="));
    EXPECT_FALSE(Logged("s3cret"));
    // The form object outlives the dialog's run, so the password must not stay in its box.
    EXPECT_EQ(form.Password->text(), QString());
}

TEST_F(LoginFormsTest, NewPasswordCases)
{
    struct Case
    {
        const char* Name;
        const char* New;
        const char* Confirm;
        bool Accepted;
    };
    const Case cases[] = {
        {"different", "abc", "abd", false},
        {"blanks", "   ", "   ", false},
        {"empty", "", "", false},
        {"the same", "abc", "abc", true},
    };
    // The dialog belongs to a host that speaks the message protocol: its answer is message 776.
    HostMessages.MQMsgRawMode = false;
    for (const Case& c : cases) {
        reached.clear();
        main->UserPassword = "old";
        // The port double keeps adding to Sent over the four cases, so each case looks only at
        // what follows this offset.
        const std::size_t sentBefore = port->Sent.size();
        TgetNewPasswordForm form;
        EXPECT_EQ(form.size(), QSize(400, 317));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Password Expired"));
        bool refusedAndEmptied = false;
        const int result = ShowAnswered(form, [&](QDialog& f) {
            Type(form.oldPasswordEdit, "old");
            EXPECT_TRUE(form.newPasswordEdit->hasFocus()) << c.Name;
            Type(form.newPasswordEdit, c.New);
            EXPECT_TRUE(form.confirmNewPasswordEdit->hasFocus()) << c.Name;
            Type(form.confirmNewPasswordEdit, c.Confirm);
            // The last Return has already accepted the dialog here, so there is no refusal to look
            // at and nothing to cancel.
            if (c.Accepted) return;
            // A refusal leaves the dialog open, empties the three boxes and puts the focus back on
            // the first, so the user types the old password again too.
            refusedAndEmptied = f.isVisible() && form.oldPasswordEdit->text().isEmpty() &&
                                form.newPasswordEdit->text().isEmpty() &&
                                form.confirmNewPasswordEdit->text().isEmpty() &&
                                form.oldPasswordEdit->hasFocus();
            // A refused dialog would wait for ever, so the test cancels it. This also counts as
            // leaving without OK, which the closed port below confirms.
            f.done(pf::mrCancel);
        });
        if (c.Accepted) {
            EXPECT_EQ(result, pf::mrOk) << c.Name;
            EXPECT_EQ(main->UserPassword, c.New) << c.Name;
            // Message 776: the old and the new password as its text.
            const std::string sent = port->Sent.substr(sentBefore);
            // Twenty bytes is the header alone. More than that means text follows, and it keeps
            // the substr calls below within range.
            ASSERT_GT(sent.size(), 20u) << c.Name;
            // 776 is 3 * 256 + 8, sent high byte first, after the two bytes of the message id.
            EXPECT_EQ(sent.substr(2, 2), std::string("\x03\x08", 2)) << c.Name;
            // The two passwords run together with no separator between them.
            EXPECT_EQ(sent.substr(sent.size() - 6), "oldabc") << c.Name;
            EXPECT_TRUE(port->IsOpen()) << c.Name;
        } else {
            EXPECT_TRUE(refusedAndEmptied) << c.Name;
            EXPECT_EQ(port->Sent.size(), sentBefore) << c.Name;
            EXPECT_EQ(main->UserPassword, "old") << c.Name;
            // Leaving without OK closes the connection.
            EXPECT_FALSE(port->IsOpen()) << c.Name;
            // The cancel closed the port, and the next case has to start with it open.
            port->Open();
        }
        EXPECT_TRUE(Logged("getNewPasswordForm.formclose")) << c.Name;
    }
    // Checked after the loop, so it covers the log of the accepted case and of the refused ones.
    EXPECT_FALSE(Logged("abc"));
    EXPECT_FALSE(Logged("abd"));
}

TEST_F(LoginFormsTest, ExitInEitherFormDisconnects)
{
    TIDandPasswordForm login;
    // The button is looked up by its object name, so renaming it in the form breaks this test at
    // run time and not when it is compiled.
    EXPECT_EQ(ShowAnswered(login, [](QDialog& f) { f.findChild<QPushButton*>("ExitBtn")->click(); }),
              pf::mrCancel);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(Logged("ModalResult=" + std::to_string(pf::mrCancel)));
    EXPECT_FALSE(LatePending.SendUserIDPending);
    // Reopened so that the second dialog has a connection to close.
    port->Open();
    TgetNewPasswordForm newPassword;
    EXPECT_EQ(ShowAnswered(newPassword, [](QDialog& f) { f.findChild<QPushButton*>("ExitBtn")->click(); }),
              pf::mrCancel);
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(LoginFormsTest, TheMainWindowShowsTheProtocolLogInAndItsAnswerIsSent)
{
    // The boxes are filled directly and OK is clicked, so this test does not depend on Enter or on
    // an active window.
    pf::SetFormResponder([](QDialog& f) {
        auto* form = qobject_cast<TIDandPasswordForm*>(&f);
        // Inside the lambda a failed ASSERT only returns from the lambda. It guards the casts
        // below in case another dialog was shown.
        ASSERT_NE(form, nullptr);
        form->UserID->setText(QStringLiteral("bob"));
        form->Password->setText(QStringLiteral("pw"));
        form->OKBtn->click();
    });
    // Returns once the responder has closed the dialog, so the main window's fields can be checked
    // straight away.
    main->mqGetUserIDandPassword();
    pf::SetFormResponder({});
    EXPECT_EQ(main->UserID, "bob");
    EXPECT_EQ(main->UserPassword, "pw");
    EXPECT_TRUE(LatePending.SendUserIDPending);
}

}  // namespace
