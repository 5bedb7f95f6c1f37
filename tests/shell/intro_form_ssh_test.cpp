// The SSH branch of the log-on: the log-in dialog, answered as a user would, hands the user id and the
// password to the SSH session, or ends the log-on.
#include "hostcmd/single_id_password_form.h"
#include "platform/app/application.h"
#include "platform/comm/tcp_port.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "session/ssh_relay.h"
#include "shell/intro_form.h"
#include "support/dialog_recorder.h"
#include "support/form_answerer.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <string>

namespace {

// Runs the SSH preparation of the log-on with a dialog that is filled in by key presses or button
// clicks, and checks what reaches the GUI form, the SSH session and the log. SetUp must come
// first: it writes a configuration with the host ssh.example and a free local relay port, and
// makes gui known to the application. A test then queues its answer in a FormAnswerer before it
// calls PrepareSSHLogOn, because the dialog is answered inside that call. TearDown destroys the
// SSH form and the log-in form, so that the next test starts with neither.
class IntroSshLogOnTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Each test has its own instance group, apart from every other test process.
        ASSERT_TRUE(runtime.isValid());
        // The variable belongs to the whole process, so its value is kept here and put back in
        // TearDown.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        ResetSessionPortsForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // Listening on port 0 lets the system pick a free port. Its number has to be read while
        // the probe still listens, and the probe must close before the relay can listen there
        // itself.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        relayPort = probe.serverPort();
        probe.close();
        WriteConfig("[Connection]\r\nConnectionType=ssh\r\n[IP Addresses]\r\nServerAddress=ssh.example:22\r\n"
                    "SSHclientPort=" +
                    std::to_string(relayPort) + "\r\n[Login]\r\nFormCaption=Host Log-in\r\n");
        pf::Application().AdoptForm(&gui);
    }
    void TearDown() override
    {
        DestroySSHformForTests();
        // The log-in form outlives PrepareSSHLogOn and is deleted here. Deleting a null pointer
        // does nothing, so a search that finds no form does no harm.
        delete pf::Application().FindForm<TsingleIDpasswordForm>();
        ResetSessionRoadForTests();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        ShellFixture::TearDown();
    }

    // Types the id, moves on to the password, types it and presses Enter there, as a user does.
    static std::function<void(QDialog&)> LogInAs(const char* id, const char* password)
    {
        // The two texts are captured as pointers, so they must outlive the queued answer; string
        // literals do. An ASSERT that fails in here leaves only the lambda, not the test that
        // queued it.
        return [id, password](QDialog& d) {
            auto& form = dynamic_cast<TsingleIDpasswordForm&>(d);
            form.activateWindow();
            // A widget has the keyboard focus only in an active window, so the focus checks below
            // would fail without this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            ASSERT_TRUE(form.UserID->hasFocus()) << "the dialog starts in the user id";
            QTest::keyClicks(form.UserID, QString::fromLatin1(id));
            QTest::keyClick(form.UserID, Qt::Key_Return);  // on to the password, not yet OK
            EXPECT_TRUE(form.isVisible());
            ASSERT_TRUE(form.Password->hasFocus());
            QTest::keyClicks(form.Password, QString::fromLatin1(password));
            QTest::keyClick(form.Password, Qt::Key_Return);
        };
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    int relayPort = 0;
    TGUIform gui;
};

TEST_F(IntroSshLogOnTest, OKPassesTheIdAndPasswordOnToTheSSHSession)
{
    TIntroForm intro;
    intro.FormCreate();
    FormAnswerer forms;
    // The space and the semicolon show that the password arrives unchanged, neither trimmed nor
    // split.
    forms.Queue(LogInAs("alice", "pa ss;word"));
    ASSERT_TRUE(intro.PrepareSSHLogOn());
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_EQ(forms.Captions()[0], "Host Log-in");
    EXPECT_EQ(gui.UserID, "alice");
    EXPECT_EQ(gui.UserPassword, "pa ss;word");
    EXPECT_EQ(SSHRelayUserID(), "alice");
    EXPECT_EQ(SSHRelayHostName(), "ssh.example") << "the address without its port";
    ASSERT_NE(SSHform(), nullptr);
    EXPECT_TRUE(SSHform()->ListenerOpen());
    EXPECT_EQ(SSHform()->LocalPort(), relayPort);
    // The password goes to the SSH session, not into the log.
    EXPECT_EQ(ReadWholeFile(TextLogFileName()).find("pa ss;word"), std::string::npos);
}

TEST_F(IntroSshLogOnTest, CancelStopsTheLogOn)
{
    TIntroForm intro;
    intro.FormCreate();
    FormAnswerer forms;
    // Both fields are filled before the dialog is cancelled, so the empty values below come from
    // the cancel and not from empty input.
    forms.Queue([](QDialog& d) {
        auto& form = dynamic_cast<TsingleIDpasswordForm&>(d);
        form.UserID->setText(QStringLiteral("alice"));
        form.Password->setText(QStringLiteral("typed"));
        ClickButton(d, "ExitBtn");
    });
    EXPECT_FALSE(intro.PrepareSSHLogOn());
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_TRUE(gui.UserID.empty()) << "nothing is passed on";
    EXPECT_TRUE(gui.UserPassword.empty());
    EXPECT_EQ(SSHRelayUserID(), "");
    EXPECT_TRUE(intro.isVisible()) << "the intro form is back";
    EXPECT_FALSE(SessionState.SessionConnected);
    // The whole log-on stops there too: no session is started.
    FormAnswerer again;
    again.QueueClick("ExitBtn");
    intro.LogOnBtnClick();
    EXPECT_EQ(again.Count(), 1);
    // The port object may not exist at all, which also counts as no session; hence the pointer is
    // tested before IsOpen.
    EXPECT_FALSE(SessionPorts.ApdWinsockPort1 && SessionPorts.ApdWinsockPort1->IsOpen());
    intro.hide();
}

TEST_F(IntroSshLogOnTest, ARelayPortOutOfRangeEndsTheLogOnAtOnceInsteadOfWrapping)
{
    // 65536 is one above the highest port. Cut to 16 bits it would become 0, with which a listener
    // takes any free port, so the log-on has to refuse the number before it listens.
    WriteConfig("[Connection]\r\nConnectionType=ssh\r\nSSHRelayOpenTimeout=1\r\n[IP Addresses]\r\n"
                "ServerAddress=ssh.example:22\r\nSSHclientPort=65536\r\n");
    TIntroForm intro;
    intro.FormCreate();
    FormAnswerer forms;
    forms.Queue(LogInAs("alice", "secret"));
    DialogRecorder dialogs;
    EXPECT_FALSE(intro.PrepareSSHLogOn());
    // The instance number is added to the configured port: instance 0 gives 65536, instance 1
    // would give 65537. The message and the log line are expected to show this sum, not the
    // configured value.
    const int port = 65536 + pf::StrToIntDef(LogOn.InstanceNumber, 0);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "The SSH relay port " + std::to_string(port) +
                  " ([IP Addresses] SSHclientPort plus the instance number) is no port number.\r"
                  "Choose an SSHclientPort from 1 to 65535, then restart.");
    EXPECT_NE(ReadWholeFile(TextLogFileName()).find("SSHrelay:PortOutOfRange=" + std::to_string(port)),
              std::string::npos);
    ASSERT_NE(SSHform(), nullptr);
    EXPECT_FALSE(SSHform()->ListenerOpen()) << "no port 0, nor any other, was taken in its place";
    EXPECT_TRUE(intro.isVisible());
    intro.hide();
}

}  // namespace
